#pragma once
// What every patch of ExtractPatches and every grid of BuildPatchGrid must be, for
// the geometry tests and the example designs alike.

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "geometry/subdivision/surface.h"

// Rows x Columns cells, each a quad, and cells side by side sharing a side.
inline void ExpectRectangularPatch(const TVeskFaceGrid& Patch) {
  ASSERT_EQ(static_cast<int>(Patch.Faces.size()), Patch.Rows);
  for (const auto& row : Patch.Faces) {
    ASSERT_EQ(static_cast<int>(row.size()), Patch.Columns);
    for (const TVeskSubdivisionControlFace* face : row) ASSERT_NE(face, nullptr);
  }
  if (Patch.Rows * Patch.Columns == 1) return;
  auto sharedPoints = [](const TVeskSubdivisionFace* A, const TVeskSubdivisionFace* B) {
    int n = 0;
    for (const TVesksubdivisionPoint* p : A->Points) n += B->IndexOfPoint(p) >= 0;
    return n;
  };
  for (int r = 0; r < Patch.Rows; ++r)
    for (int c = 0; c < Patch.Columns; ++c) {
      EXPECT_EQ(Patch.Faces[r][c]->FGetNumberOfPoints(), 4);
      if (c + 1 < Patch.Columns) EXPECT_EQ(sharedPoints(Patch.Faces[r][c], Patch.Faces[r][c + 1]), 2);
      if (r + 1 < Patch.Rows) EXPECT_EQ(sharedPoints(Patch.Faces[r][c], Patch.Faces[r + 1][c]), 2);
    }
}

// The grid holds the refined points of the patch, each once (a patch closed round on
// itself repeats its seam), neighbours are joined by refined edges, and the first row
// runs in the point order of the face of the first cell.
inline void ExpectGridOverPatch(const TVeskFaceGrid& Patch, const TVeskSubdivisionGrid& Grid, int Columns, int Rows) {
  ASSERT_EQ(static_cast<int>(Grid.size()), Rows);
  ASSERT_GE(Rows, 2);
  std::set<const TVesksubdivisionPoint*> inGrid;
  for (const auto& row : Grid) {
    ASSERT_EQ(static_cast<int>(row.size()), Columns);
    inGrid.insert(row.begin(), row.end());
  }
  std::set<const TVesksubdivisionPoint*> refined;
  for (const auto& row : Patch.Faces)
    for (const TVeskSubdivisionControlFace* face : row)
      for (const TVeskSubdivisionFace* child : face->Children) refined.insert(child->Points.begin(), child->Points.end());
  EXPECT_EQ(inGrid, refined);
  const bool closedAcross = Grid[0].front() == Grid[0].back();
  const bool closedAlong = Grid.front()[0] == Grid.back()[0];
  const size_t entries = static_cast<size_t>(Rows - (closedAlong ? 1 : 0)) * (Columns - (closedAcross ? 1 : 0));
  EXPECT_EQ(inGrid.size(), entries);
  for (int r = 0; r < Rows; ++r)
    for (int c = 0; c < Columns; ++c) {
      if (c + 1 < Columns) EXPECT_NE(TVeskSubdivisionSurface::EdgeExists(Grid[r][c], Grid[r][c + 1]), nullptr);
      if (r + 1 < Rows) EXPECT_NE(TVeskSubdivisionSurface::EdgeExists(Grid[r][c], Grid[r + 1][c]), nullptr);
    }
  bool oriented = false;
  for (const TVeskSubdivisionFace* face : Grid[0][0]->Faces) {
    if (face->IndexOfPoint(Grid[0][1]) < 0 || face->IndexOfPoint(Grid[1][1]) < 0 || face->IndexOfPoint(Grid[1][0]) < 0)
      continue;
    const int n = face->FGetNumberOfPoints();
    oriented = face->FGetPoint((face->IndexOfPoint(Grid[0][0]) + 1) % n) == Grid[0][1];
  }
  EXPECT_TRUE(oriented);
}
