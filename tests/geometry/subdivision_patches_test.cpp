// Rectangular patches of a layer's quads (ExtractPatches) and the grids of refined
// points over them (BuildPatchGrid).

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "subdivision_fixture.h"
#include "support/patch_checks.h"
#include "support/scripted_messages.h"

namespace {

struct TPatchCase {
  const char* Name;
  std::function<void(TVeskSubdivisionSurface&)> Build;
  int MinPatches, MaxPatches;
};

// Quads of a Rows x Columns grid of unit cells in the plane z = 0.
void AddQuads(TVeskSubdivisionSurface& S, int Rows, int Columns) { AddGrid(S, Rows + 1, Columns + 1); }

void CreaseAcross(TVeskSubdivisionSurface& S) {
  AddQuads(S, 2, 4);
  for (float y : {0.f, 1.f}) EdgeBetween(S, C(2, y, 0), C(2, y + 1, 0))->FSetCrease(true);
}

void TriangleAmongQuads(TVeskSubdivisionSurface& S) {
  AddQuads(S, 2, 2);
  AddFace(S, {C(2, 0, 0), C(3, 0, 0), C(2, 1, 0)});
}

void LShape(TVeskSubdivisionSurface& S) {
  for (auto [x, y] : std::vector<std::pair<float, float>>{{0, 0}, {1, 0}, {2, 0}, {0, 1}, {0, 2}})
    AddFace(S, {C(x, y, 0), C(x + 1, y, 0), C(x + 1, y + 1, 0), C(x, y + 1, 0)});
}

void HiddenLayerBesideQuads(TVeskSubdivisionSurface& S) {
  AddQuads(S, 1, 2);
  S.AddNewLayer()->FSetVisible(false);
  AddFace(S, {C(2, 0, 0), C(3, 0, 0), C(3, 1, 0), C(2, 1, 0)});
}

const TPatchCase PatchCases[] = {
    {"ThreeByTwoQuads", [](TVeskSubdivisionSurface& S) { AddQuads(S, 2, 3); }, 1, 1},
    {"CreaseAcross", CreaseAcross, 2, 8},
    {"TriangleAmongQuads", TriangleAmongQuads, 2, 5},
    {"LShape", LShape, 2, 5},
    {"HiddenLayerBesideQuads", HiddenLayerBesideQuads, 1, 1},
    {"Cube", AddCube, 2, 6},
};

TVeskFaceArray PatchesOf(TVeskSubdivisionSurface& S) {
  int32_t count = -1;
  TVeskFaceArray patches;
  S.ExtractPatches(S.Layers(), count, patches);
  EXPECT_EQ(count, static_cast<int32_t>(patches.size()));
  return patches;
}

class SubdivisionPatches : public testing::TestWithParam<TPatchCase> {};

TEST_P(SubdivisionPatches, EveryVisibleFaceLiesInOneRectangularPatch) {
  TScriptedMessages messages;
  TVeskSubdivisionSurface s;
  GetParam().Build(s);
  const TVeskFaceArray patches = PatchesOf(s);
  EXPECT_GE(static_cast<int>(patches.size()), GetParam().MinPatches);
  EXPECT_LE(static_cast<int>(patches.size()), GetParam().MaxPatches);

  std::map<const TVeskSubdivisionControlFace*, int> seen;
  for (const TVeskFaceGrid& patch : patches) {
    ExpectRectangularPatch(patch);
    for (const auto& row : patch.Faces)
      for (const TVeskSubdivisionControlFace* face : row) ++seen[face];
  }
  for (const TVeskSubdivisionControlFace* face : s.ControlFaces())
    EXPECT_EQ(seen.count(face) ? seen[face] : 0, face->FGetLayer()->FGetVisible() ? 1 : 0) << GetParam().Name;
  EXPECT_EQ(seen.size(), static_cast<size_t>(std::count_if(s.ControlFaces().begin(), s.ControlFaces().end(),
                                                           [](auto* F) { return F->FGetLayer()->FGetVisible(); })));

  // Every patch of quads is one grid of refined points at every level (a face of
  // another kind is written on its own).
  for (int level = 1; level <= 3; ++level) {
    s.FSetDesiredSubdivisionLevel(level);
    s.Rebuild();
    for (const TVeskFaceGrid& patch : patches) {
      if (patch.Faces[0][0]->FGetNumberOfPoints() != 4) continue;
      int32_t columns = 0, rows = 0;
      TVeskSubdivisionGrid grid;
      EXPECT_TRUE(s.BuildPatchGrid(patch, columns, grid, rows)) << GetParam().Name << " level " << level;
      ExpectGridOverPatch(patch, grid, columns, rows);
    }
  }
  EXPECT_TRUE(messages.Shown.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, SubdivisionPatches, testing::ValuesIn(PatchCases),
                         [](const testing::TestParamInfo<TPatchCase>& Info) { return std::string(Info.param.Name); });

TEST(SubdivisionPatchGrid, ThreeByTwoQuadsGiveOnePatchAndAGridOfTheirRefinedPoints) {
  TScriptedMessages messages;
  TVeskSubdivisionSurface s;
  AddQuads(s, 2, 3);
  const TVeskFaceArray patches = PatchesOf(s);
  ASSERT_EQ(patches.size(), 1u);
  const TVeskFaceGrid& patch = patches[0];
  EXPECT_EQ(std::set<int>({patch.Columns, patch.Rows}), std::set<int>({2, 3}));
  for (int level = 1; level <= 3; ++level) {
    s.FSetDesiredSubdivisionLevel(level);
    s.Rebuild();
    int32_t columns = 0, rows = 0;
    TVeskSubdivisionGrid grid;
    ASSERT_TRUE(s.BuildPatchGrid(patch, columns, grid, rows));
    const int along = 3 * (1 << level) + 1, across = 2 * (1 << level) + 1;
    EXPECT_EQ(std::set<int>({columns, rows}), std::set<int>({along, across})) << "level " << level;
  }
}

TEST(SubdivisionPatchGrid, TriangleIsAPatchOfOneCell) {
  TVeskSubdivisionSurface s;
  TriangleAmongQuads(s);
  const TVeskFaceArray patches = PatchesOf(s);
  const auto triangle = std::find_if(patches.begin(), patches.end(), [](const TVeskFaceGrid& P) {
    return P.Faces[0][0] && P.Faces[0][0]->FGetNumberOfPoints() == 3;
  });
  ASSERT_NE(triangle, patches.end());
  EXPECT_EQ(triangle->Columns, 1);
  EXPECT_EQ(triangle->Rows, 1);
}

TEST(SubdivisionPatchGrid, CreaseSeparatesTheFacesOnItsSides) {
  TVeskSubdivisionSurface s;
  CreaseAcross(s);
  const TVeskFaceArray patches = PatchesOf(s);
  for (const TVeskFaceGrid& patch : patches) {
    std::set<bool> sides;
    for (const auto& row : patch.Faces)
      for (const TVeskSubdivisionControlFace* face : row) sides.insert(face->FGetFaceCenter().X < 2);
    EXPECT_EQ(sides.size(), 1u);
  }
}

TEST(SubdivisionPatchGrid, PatchThatNoGridCoversIsToldOnceAndSaysSo) {
  TScriptedMessages messages;
  TVeskSubdivisionSurface s;
  TVeskSubdivisionControlFace* a = AddUnitSquare(s, 0);
  TVeskSubdivisionControlFace* b = AddFace(s, {C(5, 0, 0), C(6, 0, 0), C(6, 0, 1), C(5, 0, 1)});
  s.Rebuild();
  const TVeskFaceGrid apart{{{a, b}}, 2, 1};
  int32_t columns = 0, rows = 0;
  TVeskSubdivisionGrid grid;
  EXPECT_FALSE(s.BuildPatchGrid(apart, columns, grid, rows));
  ASSERT_EQ(messages.Shown.size(), 1u);
  EXPECT_EQ(messages.Shown[0].Text, "Could not establish the entire grid!");
  // The part it did establish: one face's points.
  EXPECT_EQ(rows * columns, static_cast<int>(a->RefinedPoints.Count()));
}

TEST(SubdivisionPatchGrid, PatchWithoutCellsLeavesTheGridAsItWas) {
  TVeskSubdivisionSurface s;
  AddUnitSquare(s);
  TVeskSubdivisionGrid grid{{nullptr}};
  int32_t columns = 7, rows = 7;
  EXPECT_FALSE(s.BuildPatchGrid(TVeskFaceGrid{}, columns, grid, rows));
  EXPECT_EQ(columns, 0);
  EXPECT_EQ(rows, 0);
  EXPECT_EQ(grid.size(), 1u);
}

TEST(SubdivisionPatchGrid, LargePatchIsBuiltWithinTheAttemptLimit) {
  TScriptedMessages messages;
  TVeskSubdivisionSurface s;
  AddQuads(s, 12, 30);
  s.FSetDesiredSubdivisionLevel(4);
  const TVeskFaceArray patches = PatchesOf(s);
  ASSERT_EQ(patches.size(), 1u);
  int32_t columns = 0, rows = 0;
  TVeskSubdivisionGrid grid;
  ASSERT_TRUE(s.BuildPatchGrid(patches[0], columns, grid, rows));
  EXPECT_EQ(std::set<int>({columns, rows}), std::set<int>({30 * 16 + 1, 12 * 16 + 1}));
  ExpectGridOverPatch(patches[0], grid, columns, rows);
}

}  // namespace
