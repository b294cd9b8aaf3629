#pragma once
// The two pictures of the hull-form transformation dialog, drawn through the
// viewport: the body plan with the stations before (black) and after (red,
// dotted) a transformation, and the plan view with the curve of sectional areas
// and the design waterline before and after. The hull itself shows as its crease
// lines in grey. No window here: the dialog's viewports call these.

#include <memory>
#include <vector>

#include "foundation/vector_math.h"
#include "geometry/curves/spline.h"

class TVeskCraft;
class TVeskViewport;

using TVeskSplineList = std::vector<std::unique_ptr<TVeskSpline>>;

// What the pictures show beside the hull.
struct TVeskHullformCurves {
  TVeskSplineList StationsBefore, StationsAfter;
  TVeskSplineList WaterlinesBefore, WaterlinesAfter;
  // Sectional areas as (x, area / midship area, 0), shown AreaScale times as high.
  TVeskSpline AreaCurveBefore, AreaCurveAfter;
  float AreaScale = 1;
  float SplitLocation = 0;
};

// Copies of the curves of the model's stations (built first when needed). An aft
// section, one whose largest x is at most SplitLocation, is copied to the
// starboard side, as a body plan shows it.
void CopyStations(TVeskCraft& Model, float SplitLocation, TVeskSplineList& List);
// Copies of the curves in which the layers used in intersections meet z = Draft.
void CopyDesignWaterline(TVeskCraft& Model, float Draft, TVeskSplineList& List);

// Both sides of the hull's crease lines and the stations before.
void BodyPlanExtents(TVeskCraft& Model, TVeskHullformCurves& Curves, T3DCoordinate& Min, T3DCoordinate& Max);
void DrawBodyPlan(TVeskViewport& Viewport, TVeskCraft& Model, const TVeskHullformCurves& Curves);
// The scale that makes a curve of sectional areas 95 % as high as a plan view of
// ClientWidth x ClientHeight pixels showing the length from MinX to MaxX.
float AreaCurveScale(int ClientWidth, int ClientHeight, float MinX, float MaxX);
// The crease lines, both curves of sectional areas and both waterlines.
void PlanViewExtents(TVeskCraft& Model, TVeskHullformCurves& Curves, T3DCoordinate& Min, T3DCoordinate& Max);
void DrawPlanView(TVeskViewport& Viewport, TVeskCraft& Model, TVeskHullformCurves& Curves);
