#pragma once
// Small nets for the subdivision surface tests, and the consistency check that the
// tests run after every operation.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/file_buffer.h"
#include "geometry/subdivision/surface.h"
#include "support/scripted_messages.h"

#define EXPECT_CONSISTENT(Surface)                          \
  do {                                                      \
    std::string problem_;                                   \
    EXPECT_TRUE((Surface).CheckConsistency(&problem_)) << problem_; \
  } while (0)

inline T3DCoordinate C(float X, float Y, float Z) { return SetCoordinate(X, Y, Z); }

inline TVeskSubdivisionControlFace* AddFace(TVeskSubdivisionSurface& S, const TVeskCoordinateArray& Corners) {
  return S.AddControlFace(Corners, static_cast<int>(Corners.size()));
}

// The unit square in the plane z = 0, counter-clockwise seen from +z.
inline TVeskSubdivisionControlFace* AddUnitSquare(TVeskSubdivisionSurface& S, float Y = 0) {
  return AddFace(S, {C(0, Y, 0), C(1, Y, 0), C(1, Y, 1), C(0, Y, 1)});
}

// A closed unit cube of six outward-facing quads.
inline void AddCube(TVeskSubdivisionSurface& S) {
  const TVeskCoordinateArray v = {C(0, 0, 0), C(1, 0, 0), C(1, 1, 0), C(0, 1, 0),
                                  C(0, 0, 1), C(1, 0, 1), C(1, 1, 1), C(0, 1, 1)};
  const int quads[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
  for (const auto& q : quads) AddFace(S, {v[q[0]], v[q[1]], v[q[2]], v[q[3]]});
}

// Rows x Columns grid points in the plane z = 0 with unit spacing.
inline TVeskCoordinateGrid PlaneGrid(int Rows, int Columns) {
  TVeskCoordinateGrid grid(Rows);
  for (int i = 0; i < Rows; ++i)
    for (int j = 0; j < Columns; ++j) grid[i].push_back(C(static_cast<float>(j), static_cast<float>(i), 0));
  return grid;
}

inline void AddGrid(TVeskSubdivisionSurface& S, int Rows, int Columns) {
  S.ImportGrid(PlaneGrid(Rows, Columns), Columns, false, nullptr, Rows);
}

// The control point at a coordinate (nil when none).
inline TVeskSubdivisionControlPoint* PointAt(const TVeskSubdivisionSurface& S, const T3DCoordinate& P) {
  for (TVeskSubdivisionControlPoint* p : S.ControlPoints())
    if (SquaredDistance(p->FGetCoordinate(), P) < 1e-10f) return p;
  return nullptr;
}

inline TVeskSubdivisionControlEdge* EdgeBetween(const TVeskSubdivisionSurface& S, const T3DCoordinate& A,
                                               const T3DCoordinate& B) {
  return S.ControlEdgeExists(PointAt(S, A), PointAt(S, B));
}

inline TVeskByteArray SavedBytes(TVeskSubdivisionSurface& S, TVeskFileVersion Version = fv320) {
  TVeskFileBuffer buffer;
  buffer.SetVersion(Version);
  S.SaveBinary(buffer);
  return TVeskByteArray(buffer.Data(), buffer.Data() + buffer.Count());
}

inline void LoadBytes(TVeskSubdivisionSurface& S, const TVeskByteArray& Bytes, TVeskFileVersion Version = fv320) {
  TVeskFileBuffer buffer;
  buffer.SetVersion(Version);
  buffer.WriteBytes(Bytes.data(), static_cast<int>(Bytes.size()));
  buffer.ResetPosition();
  S.LoadBinary(buffer);
}

// Every prefix of Bytes, read by Read into a surface that holds a unit square, is
// refused with one message and leaves the square as it was.
inline void ExpectEveryPrefixRefused(const TVeskByteArray& Bytes, void (TVeskSubdivisionSurface::*Read)(TVeskFileBuffer&)) {
  for (size_t length = 0; length < Bytes.size(); ++length) {
    TScriptedMessages messages;
    TVeskSubdivisionSurface s;
    AddUnitSquare(s);
    const TVeskByteArray before = SavedBytes(s);
    TVeskFileBuffer buffer;
    buffer.SetVersion(fv320);
    buffer.WriteBytes(Bytes.data(), static_cast<int>(length));
    buffer.ResetPosition();
    EXPECT_THROW((s.*Read)(buffer), ESubdivisionReadError) << length;
    EXPECT_EQ(messages.Shown.size(), 1u) << length;
    EXPECT_EQ(SavedBytes(s), before) << length;
  }
}
