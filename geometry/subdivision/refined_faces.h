#pragma once
// The refined faces of one control face as the refinement keeps them: corner
// indices into one flat array of positions. The face and point objects are made
// from these arrays, so they hold the same faces, corners and coordinates; an
// integration over every refined corner reads them here without following the
// objects scattered over memory.

#include <cstddef>

#include "foundation/vector_math.h"

struct TVeskRefinedFaces {
  // Face K (in the order of the control face's Children) has the corners
  // Corners[FaceStart[K]] .. Corners[FaceStart[K + 1] - 1], in the order of its Points.
  const int* FaceStart = nullptr;
  const int* Corners = nullptr;
  int FaceCount = 0;
  // The distinct points of the faces, in the order of the control face's RefinedPoints.
  const int* Points = nullptr;
  int PointCount = 0;
  // Three per point.
  const float* Positions = nullptr;

  int CornerCount(int Face) const { return FaceStart[Face + 1] - FaceStart[Face]; }
  T3DCoordinate Position(int Point) const {
    const float* P = Positions + 3 * static_cast<size_t>(Point);
    return T3DCoordinate{P[0], P[1], P[2]};
  }
  T3DCoordinate Corner(int Face, int K) const { return Position(Corners[FaceStart[Face] + K]); }
};
