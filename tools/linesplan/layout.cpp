#include "tools/linesplan/layout.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "geometry/curves/spline.h"
#include "geometry/subdivision/edge.h"
#include "geometry/subdivision/face.h"
#include "geometry/subdivision/layer.h"
#include "geometry/subdivision/point.h"
#include "geometry/subdivision/surface.h"
#include "model/craft.h"
#include "model/intersection.h"

namespace {

constexpr float MarginFraction = 0.03f;

template <class Visit>
void ForEachIntersection(TVeskCraft& Model, Visit&& Do) {
  for (TFasterList<TVeskIntersection>* List : {&Model.Stations, &Model.Buttocks, &Model.Waterlines, &Model.Diagonals})
    for (TVeskIntersection* Intersection : *List) Do(*Intersection);
}

}  // namespace

TLinesplanLayout LayoutSheet(const T3DCoordinate& BoxMin, const T3DCoordinate& BoxMax, float DiagonalWidth,
                             bool HasDiagonals, bool MirrorPlanView) {
  TLinesplanLayout S;
  S.ModelBoxMin = BoxMin;
  S.ModelBoxMax = BoxMax;
  S.DiagonalWidth = HasDiagonals ? DiagonalWidth : 0;
  const float x0 = BoxMin.X, z0 = BoxMin.Z, z1 = BoxMax.Z;
  const float H = z1 - z0, B = 2 * BoxMax.Y, m = 0.2f * H;
  float L = BoxMax.X - x0;
  if (2 * B + m > L) L = 2 * B + m;
  S.SheetDepth = H;
  S.SheetBeam = B;
  S.SheetLength = L;

  // The body plans share the base line m + H + z0 under the profile's, which puts
  // their tops m under the profile's base; the plan's centreline lies m + B/2
  // lower still. The sheet's top and bottom follow the views: the bottom of the
  // model box is where the views are, whatever its height.
  T3DCoordinate Min, Max;
  Min.X = x0 - 0.5f * m;
  Max.X = Min.X + L + 0.5f * m;
  Max.Y = z1 + 0.5f * m;
  const float PlanCentre = -2 * m - H - z0 - 0.5f * B;
  if (HasDiagonals)
    Min.Y = PlanCentre - 0.5f * m - m - S.DiagonalWidth;
  else if (MirrorPlanView)
    Min.Y = PlanCentre - 0.5f * B - 0.5f * m;
  else
    Min.Y = PlanCentre - 0.5f * m;

  // The room left and right of the body plans. A sheet widened for them has none
  // to spare: the plans then stand at its edges rather than off it.
  const float s = std::max(0.0f, (L - 2 * B - 3 * m) / 3);
  S.ProfileOrigin = SetCoordinate(0, 0, 0);
  S.AftBodyOrigin = SetCoordinate(Min.X + s + 0.5f * B, -m - H - z0, 0);
  S.ForeBodyOrigin = SetCoordinate(Max.X - s - 0.5f * B, S.AftBodyOrigin.Y, 0);
  S.PlanOrigin = SetCoordinate(0, S.AftBodyOrigin.Y - m - 0.5f * B, 0);

  const T3DCoordinate Grow = ScaleVector(SubtractVector(BoxMax, BoxMin), MarginFraction);
  S.SheetMin = SubtractVector(Min, Grow);
  S.SheetMax = AddVector(Max, Grow);
  return S;
}

void LinesplanModelBox(TVeskCraft& Model, T3DCoordinate& Min, T3DCoordinate& Max) {
  TVeskSubdivisionSurface& Surface = Model.GetSurface();
  if (!Surface.FGetBuild()) Surface.Rebuild();
  Min = SetCoordinate(FLT_MAX, FLT_MAX, FLT_MAX);
  Max = SetCoordinate(-FLT_MAX, -FLT_MAX, -FLT_MAX);
  for (const TVeskSubdivisionLayer* Layer : Surface.Layers()) {
    if (!Layer->FGetShowInLinesplan()) continue;
    for (const TVeskSubdivisionControlFace* Face : Layer->Faces()) {
      UpdateMinMax(Face->Min, Min, Max);
      UpdateMinMax(Face->Max, Min, Max);
    }
  }
  ForEachIntersection(Model, [&](TVeskIntersection& Intersection) { Intersection.Extents(Min, Max); });
  if (Min.X > Max.X) {
    Min = SetCoordinate(-1, -1, -1);
    Max = SetCoordinate(1, 1, 1);
  }
}

float DevelopedDistance(const T3DCoordinate& P, const TVeskPlane& Plane) {
  const float Root2 = std::sqrt(2.0f);
  return std::fabs(P.Y / Root2 - P.Z / Root2 - Plane.d);
}

bool DiagonalTrace(const TVeskPlane& Plane, float Smallest, float Largest, T2DCoordinate& Inner, T2DCoordinate& Outer) {
  if (std::fabs(Plane.c) < 1e-6f) return false;
  const float Sin45 = std::sqrt(0.5f), zc = -Plane.d / Plane.c;
  Inner = T2DCoordinate{Sin45 * Smallest, zc - Sin45 * Smallest};
  Outer = T2DCoordinate{Sin45 * Largest, zc - Sin45 * Largest};
  return true;
}

float DiagonalWidthOf(TVeskCraft& Model) {
  float D = 0;
  for (TVeskIntersection* Diagonal : Model.Diagonals) {
    if (!Diagonal->GetBuild()) Diagonal->Rebuild();
    for (TVeskSpline* Curve : Diagonal->Items)
      for (int32_t i = 0; i < Curve->FGetNumberOfPoints(); ++i)
        D = std::max(D, DevelopedDistance(Curve->FGetPoint(i), Diagonal->GetPlane()));
  }
  return D;
}

TLinesplanLayout LayoutLinesplan(TVeskCraft& Model, bool MirrorPlanView) {
  T3DCoordinate Min, Max;
  LinesplanModelBox(Model, Min, Max);
  return LayoutSheet(Min, Max, DiagonalWidthOf(Model), Model.GetDiagonalCount() > 0, MirrorPlanView);
}

bool MirrorShown(const TVeskCraft& Model, bool MirrorPlanView) {
  return MirrorPlanView && Model.GetDiagonalCount() == 0;
}

T3DCoordinate ViewOrigin(const TLinesplanLayout& Layout, TLinesplanView View) {
  switch (View) {
    case lvAftBody: return Layout.AftBodyOrigin;
    case lvForeBody: return Layout.ForeBodyOrigin;
    case lvPlan: return Layout.PlanOrigin;
    default: return Layout.ProfileOrigin;
  }
}

T3DCoordinate SheetPoint(const TLinesplanLayout& Layout, TLinesplanView View, const T3DCoordinate& P, bool Mirror) {
  const T3DCoordinate O = ViewOrigin(Layout, View);
  switch (View) {
    case lvAftBody:
    case lvForeBody: return SetCoordinate(Mirror ? O.X + P.Y : O.X - P.Y, O.Y + P.Z, 0);
    case lvPlan: return SetCoordinate(O.X + P.X, Mirror ? O.Y - P.Y : O.Y + P.Y, 0);
    default: return SetCoordinate(O.X + P.X, O.Y + P.Z, 0);
  }
}

void ForEachLinesplanCrease(TVeskCraft& Model, const TVeskSegmentVisit& Visit) {
  TVeskSubdivisionSurface& Surface = Model.GetSurface();
  if (!Surface.FGetBuild()) Surface.Rebuild();
  for (const TVeskSubdivisionLayer* Layer : Surface.Layers()) {
    if (!Layer->FGetShowInLinesplan()) continue;
    for (const TVeskSubdivisionControlFace* Face : Layer->Faces())
      for (const TVeskSubdivisionEdge* Edge : Face->ControlEdgeEdges)
        if (Edge->Crease) Visit(Edge->StartPoint->FGetCoordinate(), Edge->EndPoint->FGetCoordinate());
  }
}
