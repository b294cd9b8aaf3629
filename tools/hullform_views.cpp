#include "tools/hullform_views.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "model/craft.h"
#include "model/intersection.h"
#include "platform/canvas.h"
#include "tools/linesplan/layout.h"
#include "viewport/viewport.h"

namespace {

// Every curve copy is drawn finely, whatever its own setting.
constexpr int CopyFragments = 400;

// A box grown point by point; Empty until the first point.
struct TBox {
  T3DCoordinate Min{FLT_MAX, FLT_MAX, FLT_MAX}, Max{-FLT_MAX, -FLT_MAX, -FLT_MAX};
  bool Empty() const { return Min.X > Max.X; }
  void Add(const T3DCoordinate& P) { UpdateMinMax(P, Min, Max); }
  void Add(TVeskSpline& Curve) {
    if (Curve.FGetNumberOfPoints() > 0) Curve.Extents(Min, Max);
  }
  void Add(const TVeskSplineList& List) {
    for (const std::unique_ptr<TVeskSpline>& Curve : List) Add(*Curve);
  }
  // (-1, -1, -1) .. (1, 1, 1) when nothing was added.
  void Answer(T3DCoordinate& AMin, T3DCoordinate& AMax) const {
    AMin = Empty() ? SetCoordinate(-1, -1, -1) : Min;
    AMax = Empty() ? SetCoordinate(1, 1, 1) : Max;
  }
};

void Line(TVeskViewport& Viewport, const T3DCoordinate& P, const T3DCoordinate& Q) {
  Canvas* Target = Viewport.GetDrawingCanvas();
  if (!Target) return;
  const TPoint A = Viewport.ProjectToScreen(P), B = Viewport.ProjectToScreen(Q);
  Target->MoveTo(A.X, A.Y);
  Target->LineTo(B.X, B.Y);
}

void DrawCreases(TVeskViewport& Viewport, TVeskCraft& Model) {
  Viewport.SetPenWidth(1);
  Viewport.SetPenStyle(psSolid);
  Viewport.SetPenColor(clGray);
  ForEachLinesplanCrease(Model, [&](const T3DCoordinate& P, const T3DCoordinate& Q) { Line(Viewport, P, Q); });
}

void DrawCurve(TVeskViewport& Viewport, TVeskSpline& Curve, TColor Color, TPenStyle Style) {
  if (Curve.FGetNumberOfPoints() < 2) return;
  Curve.Color = Color;
  Curve.PenStyle = Style;
  Curve.FSetFragments(CopyFragments);
  Curve.Draw(Viewport);
}

void DrawCurves(TVeskViewport& Viewport, const TVeskSplineList& List, TColor Color, TPenStyle Style) {
  for (const std::unique_ptr<TVeskSpline>& Curve : List) DrawCurve(Viewport, *Curve, Color, Style);
}

// Text at the curve's middle.
void Label(TVeskViewport& Viewport, TVeskSpline& Curve, const std::string& Text) {
  Canvas* Target = Viewport.GetDrawingCanvas();
  if (!Target || Curve.FGetNumberOfPoints() < 2) return;
  const TPoint At = Viewport.ProjectToScreen(Curve.Value(0.5L));
  Target->TextOut(At.X, At.Y, Text);
}

std::unique_ptr<TVeskSpline> CopyOf(TVeskSpline& Curve) {
  auto Copy = std::make_unique<TVeskSpline>();
  Copy->Assign(Curve);
  return Copy;
}

// The curve of sectional areas as the plan view shows it.
std::unique_ptr<TVeskSpline> Shown(TVeskSpline& AreaCurve, float Scale) {
  std::unique_ptr<TVeskSpline> Copy = CopyOf(AreaCurve);
  for (int32_t i = 0; i < Copy->FGetNumberOfPoints(); ++i) {
    T3DCoordinate P = Copy->FGetPoint(i);
    P.Y *= Scale;
    Copy->FSetPoint(i, P);
  }
  return Copy;
}

}  // namespace

void CopyStations(TVeskCraft& Model, float SplitLocation, TVeskSplineList& List) {
  List.clear();
  for (TVeskIntersection* Station : Model.Stations) {
    if (!Station->GetBuild()) Station->Rebuild();
    for (TVeskSpline* Curve : Station->Items) {
      std::unique_ptr<TVeskSpline> Copy = CopyOf(*Curve);
      if (Copy->FGetNumberOfPoints() > 0 && Copy->FGetMax().X <= SplitLocation)
        for (int32_t i = 0; i < Copy->FGetNumberOfPoints(); ++i) {
          T3DCoordinate P = Copy->FGetPoint(i);
          P.Y = -P.Y;
          Copy->FSetPoint(i, P);
        }
      List.push_back(std::move(Copy));
    }
  }
}

void CopyDesignWaterline(TVeskCraft& Model, float Draft, TVeskSplineList& List) {
  List.clear();
  TVeskIntersection Waterline(&Model);
  Waterline.IntersectionType = fiWaterline;
  Waterline.Plane = SetPlane(0, 0, 1, -Draft);
  Waterline.Rebuild();
  for (TVeskSpline* Curve : Waterline.Items) List.push_back(CopyOf(*Curve));
}

void BodyPlanExtents(TVeskCraft& Model, TVeskHullformCurves& Curves, T3DCoordinate& Min, T3DCoordinate& Max) {
  TBox Box;
  ForEachLinesplanCrease(Model, [&](const T3DCoordinate& P, const T3DCoordinate& Q) {
    Box.Add(P);
    Box.Add(Q);
  });
  if (!Box.Empty()) {
    const float Half = std::max(std::fabs(Box.Min.Y), std::fabs(Box.Max.Y));
    Box.Min.Y = -Half;
    Box.Max.Y = Half;
  }
  Box.Add(Curves.StationsBefore);
  Box.Answer(Min, Max);
}

void DrawBodyPlan(TVeskViewport& Viewport, TVeskCraft& Model, const TVeskHullformCurves& Curves) {
  DrawCreases(Viewport, Model);
  DrawCurves(Viewport, Curves.StationsAfter, clRed, psDot);
  DrawCurves(Viewport, Curves.StationsBefore, clBlack, psSolid);
  Viewport.SetPenStyle(psSolid);
  Viewport.SetPenColor(clBlack);
  Line(Viewport, SetCoordinate(0, 0, Viewport.GetMin().Z), SetCoordinate(0, 0, Viewport.GetMax().Z));
}

float AreaCurveScale(int ClientWidth, int ClientHeight, float MinX, float MaxX) {
  if (ClientWidth <= 0 || ClientHeight <= 0) return 1;
  return static_cast<float>(ClientHeight * 0.95 * (MaxX - MinX) / ClientWidth);
}

void PlanViewExtents(TVeskCraft& Model, TVeskHullformCurves& Curves, T3DCoordinate& Min, T3DCoordinate& Max) {
  if (Curves.AreaCurveBefore.FGetNumberOfPoints() == 0) {
    TBox().Answer(Min, Max);
    return;
  }
  TBox Box;
  ForEachLinesplanCrease(Model, [&](const T3DCoordinate& P, const T3DCoordinate& Q) {
    Box.Add(P);
    Box.Add(Q);
  });
  Box.Add(*Shown(Curves.AreaCurveBefore, Curves.AreaScale));
  Box.Add(*Shown(Curves.AreaCurveAfter, Curves.AreaScale));
  Box.Add(Curves.WaterlinesBefore);
  Box.Add(Curves.WaterlinesAfter);
  Box.Answer(Min, Max);
}

void DrawPlanView(TVeskViewport& Viewport, TVeskCraft& Model, TVeskHullformCurves& Curves) {
  if (Curves.AreaCurveBefore.FGetNumberOfPoints() == 0) return;
  Viewport.SetFontName("Arial");
  Viewport.SetFontSize(7);
  Viewport.SetFontColor(clBlack);
  Viewport.SetBrushStyle(bsClear);
  DrawCreases(Viewport, Model);
  Viewport.SetPenStyle(psDot);
  Viewport.SetPenColor(clBlack);
  const float Xs = Curves.SplitLocation;
  Line(Viewport, SetCoordinate(Xs, Viewport.GetMin().Y, 0), SetCoordinate(Xs, Viewport.GetMax().Y, 0));
  DrawCurve(Viewport, *Shown(Curves.AreaCurveAfter, Curves.AreaScale), clRed, psDot);
  DrawCurves(Viewport, Curves.WaterlinesAfter, clRed, psDot);
  const std::unique_ptr<TVeskSpline> Before = Shown(Curves.AreaCurveBefore, Curves.AreaScale);
  DrawCurve(Viewport, *Before, clBlack, psSolid);
  Label(Viewport, *Before, "SAC");
  DrawCurves(Viewport, Curves.WaterlinesBefore, clBlack, psSolid);
  for (const std::unique_ptr<TVeskSpline>& Curve : Curves.WaterlinesBefore) Label(Viewport, *Curve, "DWL");
  Viewport.SetPenStyle(psSolid);
  Viewport.SetPenColor(clBlack);
  Line(Viewport, SetCoordinate(Viewport.GetMin().X, 0, 0), SetCoordinate(Viewport.GetMax().X, 0, 0));
}
