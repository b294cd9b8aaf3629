#include "geometry/plates/developed_patch.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "geometry/curves/spline.h"
#include "geometry/subdivision/point.h"

TVeskDevelopedPatch::TVeskDevelopedPatch(TVeskSubdivisionLayer* ALayer) : FLayer(ALayer) { Clear(); }

TVeskDevelopedPatch::~TVeskDevelopedPatch() = default;

void TVeskDevelopedPatch::DestroyLines() {
  FStations.clear();
  FWaterlines.clear();
  FButtocks.clear();
  FDiagonals.clear();
}

void TVeskDevelopedPatch::Clear() {
  Name.clear();
  FPoints.Clear();
  FEdges.Clear();
  FFaces.Clear();
  FPlateFaces.Clear();
  FLayoutOrder.clear();
  FIndex = {};
  FHull.clear();
  FBoundaryEdges.Clear();
  FCornerPoints.Clear();
  DestroyLines();
  FSetRotation(0);
  FMin2D = {};
  FMax2D = {};
  FTranslation = {};
  GridSpacingX = 1;
  GridSpacingY = 1;
  FPoints2D.clear();
  FEdgeErrors.clear();
  Visible = true;
  ShowFillColor = true;
  ShowPartName = true;
  Selected = false;
  ShowInteriorEdges = true;
  ShowStations = true;
  ShowButtocks = true;
  ShowDiagonals = true;
  ShowWaterlines = true;
  ShowErrorEdges = true;
  ShowDimensions = true;
  FMirror = false;
  ShowSubmergedArea = true;
  NumberOfIterations = 0;
}

void TVeskDevelopedPatch::Assign(const TVeskDevelopedPatch& Source, bool FlipY) {
  if (&Source == this) return;
  Name = Source.Name;
  ShowFillColor = Source.ShowFillColor;
  ShowPartName = Source.ShowPartName;
  Selected = Source.Selected;
  ShowInteriorEdges = Source.ShowInteriorEdges;
  ShowStations = Source.ShowStations;
  ShowButtocks = Source.ShowButtocks;
  ShowDiagonals = Source.ShowDiagonals;
  ShowWaterlines = Source.ShowWaterlines;
  ShowErrorEdges = Source.ShowErrorEdges;
  ShowDimensions = Source.ShowDimensions;
  ShowSubmergedArea = Source.ShowSubmergedArea;
  FBoundaryEdges = Source.FBoundaryEdges;
  FPoints = Source.FPoints;
  FEdges = Source.FEdges;
  FCornerPoints = Source.FCornerPoints;
  FFaces = Source.FFaces;
  FPlateFaces = Source.FPlateFaces;
  FLayoutOrder = Source.FLayoutOrder;
  FIndex = Source.FIndex;
  FHull = Source.FHull;  // a reflection keeps the hull
  FSetRotation(-Source.FRotation);
  FTranslation = Source.FTranslation;
  NumberOfIterations = Source.NumberOfIterations;
  FMirror = Source.FMirror;
  FPoints2D.clear();
  if (Source.FGetHasLayout()) {
    FPoints2D = Source.FPoints2D;
    if (FlipY)
      for (T2DCoordinate& P : FPoints2D) P.Y = -P.Y;
    SetBoxOfPoints2D();
  }
  FEdgeErrors = Source.FEdgeErrors;
  MaxAreaError = Source.MaxAreaError;
  TotalAreaError = Source.TotalAreaError;
}

bool TVeskDevelopedPatch::FGetHasLayout() const {
  return FPoints.Count() > 0 && FPoints2D.size() == static_cast<size_t>(FPoints.Count());
}

int TVeskDevelopedPatch::PositionIndex(const TVesksubdivisionPoint* P) const {
  const int Index = FPoints.SortedIndexOf(P);
  return Index >= 0 && static_cast<size_t>(Index) < FPoints2D.size() ? Index : -1;
}

std::span<const int> TVeskDevelopedPatch::FGetFaceCorners(int Face) const {
  if (Face < 0 || static_cast<size_t>(Face) >= FLayoutOrder.size()) return {};
  const int Plate = FLayoutOrder[Face];
  const int First = FIndex.CornerStart[Plate];
  return {FIndex.Corners.data() + First, static_cast<size_t>(FIndex.CornerStart[Plate + 1] - First)};
}

std::pair<int, int> TVeskDevelopedPatch::FGetEdgeEnds(int Edge) const {
  if (Edge < 0 || 2 * static_cast<size_t>(Edge) + 1 >= FIndex.EdgeEnds.size()) return {-1, -1};
  return {FIndex.EdgeEnds[2 * Edge], FIndex.EdgeEnds[2 * Edge + 1]};
}

void TVeskDevelopedPatch::SetBoxOfPoints2D() {
  if (FPoints2D.empty()) return;
  FMin2D = FMax2D = FPoints2D.front();
  for (const T2DCoordinate& P : FPoints2D) {
    FMin2D = {std::min(FMin2D.X, P.X), std::min(FMin2D.Y, P.Y)};
    FMax2D = {std::max(FMax2D.X, P.X), std::max(FMax2D.Y, P.Y)};
  }
}

double TVeskDevelopedPatch::FGetMaxEdgeError() const {
  return FEdgeErrors.empty() ? 0 : *std::max_element(FEdgeErrors.begin(), FEdgeErrors.end());
}

double TVeskDevelopedPatch::FGetMinEdgeError() const {
  return FEdgeErrors.empty() ? 0 : *std::min_element(FEdgeErrors.begin(), FEdgeErrors.end());
}

// ---- layout transform ------------------------------------------------------------------------

T2DCoordinate TVeskDevelopedPatch::FGetCenter() const {
  return {static_cast<float>(0.5L * (static_cast<long double>(FMin2D.X) + FMax2D.X)),
          static_cast<float>(0.5L * (static_cast<long double>(FMin2D.Y) + FMax2D.Y))};
}

T3DCoordinate TVeskDevelopedPatch::PlacePoint(const T2DCoordinate& P) const {
  const T2DCoordinate M = FGetCenter();
  const long double DX = static_cast<long double>(P.X) - M.X, DY = static_cast<long double>(P.Y) - M.Y;
  return SetCoordinate(static_cast<float>(M.X + DX * FRotationCos - DY * FRotationSin + FTranslation.X),
                       static_cast<float>(M.Y + DX * FRotationSin + DY * FRotationCos + FTranslation.Y), 0);
}

T3DCoordinate TVeskDevelopedPatch::PlaceWithMirrorRule(T2DCoordinate P) const {
  if (FMirror && !FJoinedWithMirror) P.Y = -P.Y;
  return PlacePoint(P);
}

T2DCoordinate TVeskDevelopedPatch::MirrorOf(const T2DCoordinate& P) const {
  const T3DCoordinate M = MirrorInPlane(SetCoordinate(P.X, P.Y, 0), FMirrorPlane);
  return {M.X, M.Y};
}

T3DCoordinate TVeskDevelopedPatch::FGetPlacedPoint(int Index) const {
  return PlaceWithMirrorRule(FPoints2D.at(static_cast<size_t>(Index)));
}

T3DCoordinate TVeskDevelopedPatch::FGetPlacedMirrorPoint(int Index) const {
  return PlaceWithMirrorRule(MirrorOf(FPoints2D.at(static_cast<size_t>(Index))));
}

void TVeskDevelopedPatch::FSetRotation(float Degrees) {
  FRotation = Degrees;
  const long double Radians = static_cast<long double>(Degrees) * std::numbers::pi_v<long double> / 180;
  FRotationCos = static_cast<float>(std::cos(Radians));
  FRotationSin = static_cast<float>(std::sin(Radians));
}

namespace {
// The middle height of a plate's laid-out box.
long double BoxMiddleY(const TVeskDevelopedPatch& Patch) {
  T3DCoordinate Min, Max;
  Patch.Extents(Min, Max);
  return 0.5L * (static_cast<long double>(Min.Y) + Max.Y);
}
}  // namespace

void TVeskDevelopedPatch::FSetMirror(bool Value) {
  if (Value == FMirror || FJoinedWithMirror) return;
  const long double Before = BoxMiddleY(*this);
  FMirror = Value;
  const float MinY = FMin2D.Y;
  FMin2D.Y = -FMax2D.Y;
  FMax2D.Y = -MinY;
  FSetRotation(-FRotation);
  // The reflection above is about the line through the translation; moving the
  // plate back by the shift of its box's middle flips it in its place on the sheet.
  FTranslation.Y = static_cast<float>(FTranslation.Y + Before - BoxMiddleY(*this));
}

void TVeskDevelopedPatch::Extents(T3DCoordinate& AMin, T3DCoordinate& AMax) const {
  if (!FGetHasLayout()) {
    AMin = SetCoordinate(-1, -1, 0);
    AMax = SetCoordinate(1, 1, 0);
    return;
  }
  // The extremes of every turned, moved or mirrored layout lie on the hull.
  AMin = AMax = FGetPlacedPoint(FHull.empty() ? 0 : FHull.front());
  auto Widen = [&](int i) {
    UpdateMinMax(FGetPlacedPoint(i), AMin, AMax);
    if (FJoinedWithMirror) UpdateMinMax(FGetPlacedMirrorPoint(i), AMin, AMax);
  };
  if (FHull.empty())
    for (int i = 0; i < FPoints.Count(); ++i) Widen(i);
  else
    for (const int i : FHull) Widen(i);
}
