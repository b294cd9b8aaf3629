#pragma once
// Hulls for the tests of the model items, made as control nets in the model's
// surface: a box with creased edges (whose refined surface is exactly the box) and
// a fine net on a Wigley-type hull.

#include <cmath>
#include <functional>

#include "geometry/subdivision/surface.h"
#include "model/craft.h"
#include "model_fixture.h"

// Grid points P(u_i, v_j) for i < Rows, j < Columns, with u and v from 0 to 1.
inline void AddPatch(TVeskSubdivisionSurface& Surface, int Rows, int Columns,
                     const std::function<T3DCoordinate(float U, float V)>& P) {
  TVeskCoordinateGrid Grid(Rows);
  for (int i = 0; i < Rows; ++i)
    for (int j = 0; j < Columns; ++j)
      Grid[i].push_back(P(static_cast<float>(i) / (Rows - 1), static_cast<float>(j) / (Columns - 1)));
  Surface.ImportGrid(Grid, Columns, false, nullptr, Rows);
}

// The half of a box hull 0 <= x <= L, 0 <= y <= B/2, 0 <= z <= D on the positive
// side: bottom, side and both ends, every edge of the box a crease.
inline void AddBoxHull(TVeskSubdivisionSurface& Surface, float L, float B, float D) {
  const float H = B / 2;
  AddPatch(Surface, 5, 11, [=](float U, float V) { return SetCoordinate(V * L, U * H, 0); });
  AddPatch(Surface, 7, 11, [=](float U, float V) { return SetCoordinate(V * L, H, U * D); });
  AddPatch(Surface, 7, 5, [=](float U, float V) { return SetCoordinate(0, V * H, U * D); });
  AddPatch(Surface, 7, 5, [=](float U, float V) { return SetCoordinate(L, V * H, U * D); });
}

// y = (B/2)(1 - (2x/L)^2)(1 - ((z - T)/T)^2) for -L/2 <= x <= L/2, 0 <= z <= Top:
// the widest section at the waterline z = T, the keel at z = 0.
inline float WigleyHalfBreadth(float L, float B, float T, float X, float Z) {
  const double Xi = 2.0 * X / L, S = (Z - T) / double(T);
  return static_cast<float>(B / 2 * (1 - Xi * Xi) * (1 - S * S));
}

inline void AddWigleyHull(TVeskSubdivisionSurface& Surface, float L, float B, float T, float Top) {
  AddPatch(Surface, 25, 61, [=](float U, float V) {
    const float X = (V - 0.5f) * L, Z = U * Top;
    return SetCoordinate(X, WigleyHalfBreadth(L, B, T, X, Z), Z);
  });
}
