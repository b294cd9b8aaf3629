#pragma once
// Drawing the lines plan sheet through a viewport, without Qt: the flat fill, the
// grids of the intersection planes with their positions, the knuckle lines, the
// stations, buttocks, waterlines and the developed diagonals, on screen or on a
// printer page (pens then scale with the print line factor).

#include <string>

#include "platform/canvas.h"

#include "foundation/vector_math.h"
#include "tools/linesplan/layout.h"

class TVeskCraft;
class TVeskIntersection;
class TVeskViewport;

// The switches of the lines plan window.
struct TLinesplanOptions {
  bool ShowFillColor = true;
  bool UseLights = true;
  bool ShowMonochrome = false;
  bool MirrorPlanView = false;
};

// Samples per curve on screen and on paper.
inline constexpr int ScreenSamples = 200;
inline constexpr int PrintSamples = 1250;

// Where the two labels of the grid line from screen point A to B go (their
// top-left corners) for a text TextWidth wide: a vertical Centred line carries
// the text centred under each end; otherwise the text starts at B's x on A's
// line and, on a horizontal line, ends at A's x on B's line, both hanging below.
void PlaceGridLabels(const TPoint& A, const TPoint& B, bool Centred, int TextWidth, TPoint& First, TPoint& Second);
// Draws the segment from Origin + A to Origin + B on the sheet and, unless Text
// is empty, labels both ends.
void DrawGridLine(TVeskViewport& Viewport, const T3DCoordinate& Origin, const T3DCoordinate& A,
                  const T3DCoordinate& B, bool Centred, const std::string& Text);

// Sets the largest label size from 8 points down to 5 whose letter height stays
// within 1/140 of the model box's diagonal on the sheet; answers the size.
int FitLabelFont(TVeskViewport& Viewport, const TLinesplanLayout& Layout);

// The curves of Intersection in the views of Views (a station in a body plan only
// when it lies wholly on that plan's side of Split), each sampled at Samples + 1
// points; both sides in the body plans, in the plan with PlanMirror.
void DrawCurveInViews(TVeskViewport& Viewport, const TLinesplanLayout& Layout, TVeskIntersection& Intersection,
                      TLinesplanViews Views, bool PlanMirror, float Split, int Samples);

// The whole sheet, as the viewport's redraw asks for it.
void DrawLinesplan(TVeskViewport& Viewport, TVeskCraft& Model, const TLinesplanLayout& Layout,
                   const TLinesplanOptions& Options);
