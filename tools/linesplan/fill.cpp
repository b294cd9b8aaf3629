/*
 * Collects the refined faces of the shown layers as flat coloured triangles, ready to be sorted by
 * depth and lit. BuildFillTriangles sets the colours for each layer, and AddFace sends its faces
 * to the underwater or above-water array, cutting only where the control face reaches the
 * waterplane. Everything ends in AddTriangle, whose Count, not the vector's size, tells how many
 * triangles are valid.
 */
#include "tools/linesplan/fill.h"

#include <algorithm>
#include <cmath>

#include "foundation/geometry_utils.h"
#include "geometry/subdivision/face.h"
#include "geometry/subdivision/layer.h"
#include "geometry/subdivision/point.h"
#include "geometry/subdivision/surface.h"
#include "model/craft.h"
#include "model/project_settings.h"

namespace {

constexpr int32_t GrowthStep = 50;

float Coordinate(const T3DCoordinate& P, int Axis) { return Axis == 0 ? P.X : Axis == 1 ? P.Y : P.Z; }

// The fan (P0, Pi-1, Pi) of a polygon.
template <class PointAt>
void AddFan(TriangleArray& Array, int Count, PointAt&& Point, TColor Color, bool Symmetric) {
  // Four points give (0, 1, 2) and (0, 2, 3). Fewer than three give nothing, so an empty side of a
  // split needs no check.
  for (int i = 2; i < Count; ++i) AddTriangle(Array, Point(0), Point(i - 1), Point(i), Color, Symmetric);
}

// Where the fill of one layer goes.
struct TLayerFill {
  TriangleArray& Underwater;
  TriangleArray& AboveWater;
  TColor UnderwaterColor, Color;
  bool Symmetric;
};

void AddSplitTriangle(const TLayerFill& Fill, const TVeskPlane& Waterplane, const T3DCoordinate& P1,
                      const T3DCoordinate& P2, const T3DCoordinate& P3) {
  TVeskCoordinateArray Below, Above;
  int BelowCount = 0, AboveCount = 0;
  // The piece on either side can have more than three corners, so both are fanned again.
  SplitTriangleByPlane(P1, P2, P3, Waterplane, Below, BelowCount, Above, AboveCount);
  AddFan(Fill.Underwater, BelowCount, [&](int i) { return Below[i]; }, Fill.UnderwaterColor, Fill.Symmetric);
  AddFan(Fill.AboveWater, AboveCount, [&](int i) { return Above[i]; }, Fill.Color, Fill.Symmetric);
}

void AddFace(const TLayerFill& Fill, const TVeskSubdivisionControlFace& Face, const TVeskPlane& Waterplane,
             float Draft) {
  for (const TVeskSubdivisionFace* Child : Face.Children) {
    auto Point = [&](int i) { return Child->FGetPoint(i)->FGetCoordinate(); };
    const int Count = Child->FGetNumberOfPoints();
    // The control face's z range decides for all its children at once: with Draft 2, a Max.Z of
    // 1.5 is under water and a Min.Z of 2.5 above. A range that touches Draft takes the split.
    if (Face.Max.Z < Draft)
      AddFan(Fill.Underwater, Count, Point, Fill.UnderwaterColor, Fill.Symmetric);
    else if (Face.Min.Z > Draft)
      AddFan(Fill.AboveWater, Count, Point, Fill.Color, Fill.Symmetric);
    else
      for (int i = 2; i < Count; ++i) AddSplitTriangle(Fill, Waterplane, Point(0), Point(i - 1), Point(i));
  }
}

}  // namespace

void AddTriangle(TriangleArray& Array, const T3DCoordinate& P1, const T3DCoordinate& P2, const T3DCoordinate& P3,
                 TColor Color, bool Symmetric) {
  if (Array.Count >= Array.Capacity) {
    Array.Capacity += GrowthStep;
    // The vector is as long as Capacity, so the slots from Count on hold default triangles.
    Array.Triangles.resize(static_cast<size_t>(Array.Capacity));
  }
  TLinesplanTriangle& T = Array.Triangles[static_cast<size_t>(Array.Count++)];
  T.Corners[0] = P1;
  T.Corners[1] = P2;
  T.Corners[2] = P3;
  T.Center = SetCoordinate((P1.X + P2.X + P3.X) / 3, (P1.Y + P2.Y + P3.Y) / 3, (P1.Z + P2.Z + P3.Z) / 3);
  T.Color = Color;
  T.Symmetric = Symmetric;
}

void BuildFillTriangles(TVeskCraft& Model, float Draft, TriangleArray& Underwater, TriangleArray& AboveWater) {
  TVeskSubdivisionSurface& Surface = Model.GetSurface();
  if (!Surface.FGetBuild()) Surface.Rebuild();
  const TVeskProjectSettings& Project = Model.GetProjectSettings();
  const TVeskPlane Waterplane = SetPlane(0, 0, 1, -Draft);
  for (const TVeskSubdivisionLayer* Layer : Surface.Layers()) {
    if (!Layer->FGetShowInLinesplan()) continue;
    const TColor Color = Layer->FGetColor();
    const TLayerFill Fill{Underwater, AboveWater, Project.GetShadeUnderwater() ? Project.GetUnderwaterColor() : Color,
                          Color, Layer->FGetSymmetric()};
    for (const TVeskSubdivisionControlFace* Face : Layer->Faces()) AddFace(Fill, *Face, Waterplane, Draft);
  }
}

void SortTriangles(TriangleArray& Array, int Axis) {
  // Stops at Count; sorting the whole vector would mix the unused slots in among the real
  // triangles.
  std::sort(Array.Triangles.begin(), Array.Triangles.begin() + Array.Count,
            [Axis](const TLinesplanTriangle& A, const TLinesplanTriangle& B) {
              return Coordinate(A.Center, Axis) < Coordinate(B.Center, Axis);
            });
}

TColor ShadeTriangle(const T3DCoordinate& Normal, TColor Color, const TLinesplanLight& Light) {
  // The absolute value makes the winding of the corners irrelevant.
  const float c = std::fabs(DotProduct(Normal, Light.Direction));
  // With factor 1.4 and exponent 1, a triangle edge-on to the light (c = 0) gets 0.4, so a channel
  // of 200 becomes 80; at c = 0.5 the sum 1.1 is capped to 1. The cap also keeps a channel within
  // its byte.
  const float f = std::min(1.0f, Light.Factor * std::pow(c, Light.Exponent) + (Light.Factor - 1));
  auto Lit = [f](uint8_t Channel) { return static_cast<uint8_t>(std::nearbyint(Channel * f)); };
  return RGBColor(Lit(GetRValue(Color)), Lit(GetGValue(Color)), Lit(GetBValue(Color)));
}

TColor ShadeTriangle(const TLinesplanTriangle& Triangle, const TLinesplanLight& Light) {
  return ShadeTriangle(TriangleNormal(Triangle.Corners[0], Triangle.Corners[1], Triangle.Corners[2]), Triangle.Color,
                       Light);
}
