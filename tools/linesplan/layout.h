#pragma once
// The sheet of the lines plan, without Qt: four views of the hull laid out on one
// plane, the profile at the top, the aft and the fore body plan side by side below
// it and the half-breadth plan at the bottom, with the developed diagonals (or the
// mirrored half) under the plan's centreline. A sheet point (u, v) is handed to
// the viewport as the model point (u, v, 0) of a plan view.

#include <cstdint>
#include <functional>

#include "foundation/vector_math.h"

class TVeskCraft;

// The views, as bits of a set.
enum TLinesplanView : uint8_t { lvProfile = 1, lvAftBody = 2, lvForeBody = 4, lvPlan = 8 };
using TLinesplanViews = uint8_t;

struct TLinesplanLayout {
  float SheetLength = 0;    // usable sheet width
  float SheetDepth = 0;     // z1 - z0 of the model box
  float SheetBeam = 0;      // 2 y1
  float DiagonalWidth = 0;  // largest developed distance of a diagonal point; 0 without diagonals
  T3DCoordinate ModelBoxMin, ModelBoxMax;
  T3DCoordinate ProfileOrigin;   // P0
  T3DCoordinate AftBodyOrigin;   // P1: centreline and base of the aft body plan
  T3DCoordinate ForeBodyOrigin;  // P2
  T3DCoordinate PlanOrigin;      // P3: centreline of the plan
  // The sheet box the viewport fits, margins included.
  T3DCoordinate SheetMin, SheetMax;
};

// The layout of a model box. HasDiagonals leaves room under the plan for the
// developed diagonals (DiagonalWidth wide); otherwise MirrorPlanView leaves room
// for the mirrored half.
TLinesplanLayout LayoutSheet(const T3DCoordinate& BoxMin, const T3DCoordinate& BoxMax, float DiagonalWidth,
                             bool HasDiagonals, bool MirrorPlanView);

// The box of the faces of the layers shown in the lines plan and of every
// station, buttock, waterline and diagonal (built first where needed); the box
// (-1, -1, -1)-(1, 1, 1) when there is nothing to show.
void LinesplanModelBox(TVeskCraft& Model, T3DCoordinate& Min, T3DCoordinate& Max);
// The largest distance, measured in its plane from where it crosses the centre
// plane, of a point of a diagonal's curves; 0 without diagonals.
float DiagonalWidthOf(TVeskCraft& Model);
// The whole layout of the model's lines plan.
TLinesplanLayout LayoutLinesplan(TVeskCraft& Model, bool MirrorPlanView);

// The mirrored half is shown under the plan only when there are no diagonals,
// which take its place.
bool MirrorShown(const TVeskCraft& Model, bool MirrorPlanView);

// The developed distance of a diagonal point from the diagonal's centreline
// crossing, for the diagonal plane (0, c, c, d) with c = sqrt(1/2).
float DevelopedDistance(const T3DCoordinate& P, const TVeskPlane& Plane);

// The trace of a diagonal in the body plans, from its innermost to its outermost
// point (Smallest and Largest developed distance), as (y, z) of the body plan;
// false for a plane that does not cross the centre plane at a height.
bool DiagonalTrace(const TVeskPlane& Plane, float Smallest, float Largest, T2DCoordinate& Inner, T2DCoordinate& Outer);

// Where a model point lands on the sheet in a view; Mirror gives the copy on the
// other side of the view's centreline (the body plans, and the plan).
T3DCoordinate SheetPoint(const TLinesplanLayout& Layout, TLinesplanView View, const T3DCoordinate& P,
                         bool Mirror = false);
// A point of a view given relative to its origin (u, v) on the sheet.
T3DCoordinate ViewOrigin(const TLinesplanLayout& Layout, TLinesplanView View);

// Every refined edge that lies on a control edge and is a crease, of the faces of
// the layers shown in the lines plan (the surface built first when needed).
using TVeskSegmentVisit = std::function<void(const T3DCoordinate& Start, const T3DCoordinate& End)>;
void ForEachLinesplanCrease(TVeskCraft& Model, const TVeskSegmentVisit& Visit);
