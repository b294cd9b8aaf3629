#pragma once
// The flat fill of the lines plan, without Qt: the refined faces of the layers
// shown in the lines plan as triangles, split at the design waterline into an
// underwater and an above-water set, sorted for a painter's algorithm per view
// and lit by one light per view.

#include <cstdint>
#include <vector>

#include "foundation/vector_math.h"
#include "platform/canvas.h"

class TVeskCraft;

struct TLinesplanTriangle {
  T3DCoordinate Corners[3];
  T3DCoordinate Center;  // the mean of the corners
  TColor Color = 0;
  bool Symmetric = false;  // of the layer it came from
};

// Grows by 50 triangles whenever it is full.
struct TriangleArray {
  int32_t Capacity = 0;
  int32_t Count = 0;
  std::vector<TLinesplanTriangle> Triangles;
};

void AddTriangle(TriangleArray& Array, const T3DCoordinate& P1, const T3DCoordinate& P2, const T3DCoordinate& P3,
                 TColor Color, bool Symmetric);

// The fan triangles of every refined face of the layers shown in the lines plan:
// those under the waterplane z = Draft go to Underwater in the underwater colour
// (the project's when it shades underwater, else the layer's), the others to
// AboveWater in the layer's colour; faces across the waterplane are split by it.
void BuildFillTriangles(TVeskCraft& Model, float Draft, TriangleArray& Underwater, TriangleArray& AboveWater);

// Sorts the triangles ascending by one coordinate of their centres (0 x, 1 y,
// 2 z); the order of equal keys is not fixed.
void SortTriangles(TriangleArray& Array, int Axis);

// The light of a view: its direction, exponent and factor.
struct TLinesplanLight {
  T3DCoordinate Direction;
  float Exponent = 1;
  float Factor = 1;
};
inline constexpr TLinesplanLight ProfileLight{{0, -1, 0}, 1.5f, 1.1f};
inline constexpr TLinesplanLight AftBodyLight{{-1, 0, 0}, 1.0f, 1.4f};
inline constexpr TLinesplanLight ForeBodyLight{{1, 0, 0}, 1.0f, 1.4f};
inline constexpr TLinesplanLight PlanLight{{0, 0, -1}, 1.5f, 1.1f};

// Color lit as the triangle faces Light: each channel times k c^e + k - 1 (at
// most 1), c the cosine between the triangle's normal and the light.
TColor ShadeTriangle(const TLinesplanTriangle& Triangle, const TLinesplanLight& Light);
TColor ShadeTriangle(const T3DCoordinate& Normal, TColor Color, const TLinesplanLight& Light);
