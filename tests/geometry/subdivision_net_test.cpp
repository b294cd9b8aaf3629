#include <gtest/gtest.h>

#include <stdexcept>

#include "subdivision_fixture.h"

namespace {

TEST(SubdivisionNet, ClearLeavesOneActiveDefaultLayerAndNoElements) {
  TVeskSubdivisionSurface s;
  s.LayerColor = 0x123456;
  AddUnitSquare(s);
  s.Clear();
  ASSERT_EQ(s.FGetNumberOfLayers(), 1);
  EXPECT_EQ(s.FGetLayer(0)->LayerID, 0);
  EXPECT_EQ(s.FGetActiveLayer(), s.FGetLayer(0));
  EXPECT_EQ(s.FGetLayer(0)->FGetColor(), 0x123456u);
  EXPECT_EQ(s.FGetNumberOfControlPoints(), 0);
  EXPECT_EQ(s.FGetDesiredSubdivisionLevel(), 1);
  EXPECT_EQ(s.CurrentSubdivisionLevel, 0);
  EXPECT_FALSE(s.Initialized);
  EXPECT_CONSISTENT(s);
}

TEST(SubdivisionNet, LayerIndexOutsideTheListRaises) {
  TVeskSubdivisionSurface s;
  try {
    s.FGetLayer(-1);
    FAIL() << "no exception";
  } catch (const std::out_of_range& e) {
    EXPECT_STREQ(e.what(), "Invalid layer index!");
  }
  EXPECT_THROW(s.FGetLayer(1), std::out_of_range);
}

TEST(SubdivisionNet, QuadHasFourBoundaryEdgesFoundFromEitherEnd) {
  TVeskSubdivisionSurface s;
  TVeskSubdivisionControlFace* face = AddUnitSquare(s);
  ASSERT_NE(face, nullptr);
  EXPECT_CONSISTENT(s);
  EXPECT_EQ(s.FGetNumberOfControlPoints(), 4);
  EXPECT_EQ(s.FGetNumberOfControlEdges(), 4);
  EXPECT_EQ(face->FGetLayer(), s.FGetActiveLayer());
  EXPECT_FLOAT_EQ(face->FGetArea(), 1.0f);
  for (const TVeskSubdivisionControlEdge* e : s.ControlEdges()) EXPECT_EQ(e->FGetNumberOfFaces(), 1);
  const auto* a = PointAt(s, C(0, 0, 0));
  const auto* b = PointAt(s, C(1, 0, 0));
  const auto* d = PointAt(s, C(1, 0, 1));
  EXPECT_NE(TVeskSubdivisionSurface::EdgeExists(a, b), nullptr);
  EXPECT_EQ(TVeskSubdivisionSurface::EdgeExists(a, b), TVeskSubdivisionSurface::EdgeExists(b, a));
  EXPECT_EQ(TVeskSubdivisionSurface::EdgeExists(a, d), nullptr);
}

TEST(SubdivisionNet, ClosedCubeSharesEveryEdgeBetweenTwoFaces) {
  TVeskSubdivisionSurface s;
  AddCube(s);
  EXPECT_CONSISTENT(s);
  EXPECT_EQ(s.FGetNumberOfControlPoints(), 8);
  EXPECT_EQ(s.FGetNumberOfControlEdges(), 12);
  EXPECT_EQ(s.FGetNumberOfControlFaces(), 6);
  for (const TVeskSubdivisionControlEdge* e : s.ControlEdges()) EXPECT_EQ(e->FGetNumberOfFaces(), 2);
  EXPECT_NEAR(PointAt(s, C(1, 1, 1))->FGetCurvature(), 90.0f, 1e-3f);
  // Outward normals: the bottom face looks down.
  EXPECT_NEAR(s.FGetControlFace(0)->FGetFaceNormal().Z, -1.0f, 1e-6f);
}

TEST(SubdivisionNet, FlatGridHasNoCurvatureInsideAndNoneOnTheBoundary) {
  TVeskSubdivisionSurface s;
  AddGrid(s, 3, 3);
  EXPECT_CONSISTENT(s);
  EXPECT_EQ(s.FGetNumberOfControlFaces(), 4);
  EXPECT_NEAR(PointAt(s, C(1, 1, 0))->FGetCurvature(), 0.0f, 1e-4f);
  EXPECT_EQ(PointAt(s, C(1, 0, 0))->FGetCurvature(), 0.0f);
  EXPECT_TRUE(PointAt(s, C(1, 1, 0))->FGetIsRegularPoint());
}

TEST(SubdivisionNet, NewPointSnapsOntoBoundaryPointsButNotOntoInteriorOnes) {
  TVeskSubdivisionSurface s;
  AddGrid(s, 3, 3);
  const int before = s.FGetNumberOfControlPoints();
  EXPECT_EQ(s.AddControlPoint(C(2, 0, 0.001f)), PointAt(s, C(2, 0, 0)));
  EXPECT_EQ(s.FGetNumberOfControlPoints(), before);
  TVeskSubdivisionControlPoint* inner = s.AddControlPoint(C(1, 1, 0));
  EXPECT_NE(inner, PointAt(s, C(1, 1, 0)));
  EXPECT_EQ(s.FGetNumberOfControlPoints(), before + 1);
  // The new point is loose, so the next one at the same place finds it.
  EXPECT_EQ(s.AddControlPoint(C(1, 1, 0.002f)), inner);
  EXPECT_CONSISTENT(s);
}

TEST(SubdivisionNet, SnappingFollowsAMovedPoint) {
  TVeskSubdivisionSurface s;
  TVeskSubdivisionControlPoint* p = s.AddControlPoint(C(0, 0, 0));
  p->FSetCoordinate(C(5, 5, 5));
  EXPECT_NE(s.AddControlPoint(C(0, 0, 0)), p);
  EXPECT_EQ(s.AddControlPoint(C(5, 5, 5.001f)), p);
  EXPECT_CONSISTENT(s);
}

TEST(SubdivisionNet, FaceWhoseCornersSnapTogetherIsRejectedWithoutLeftovers) {
  TVeskSubdivisionSurface s;
  AddUnitSquare(s);
  const int points = s.FGetNumberOfControlPoints();
  const int edges = s.FGetNumberOfControlEdges();
  // 0.001 apart: kept as two corners, but both snap onto the square's corner (1, 0, 1).
  EXPECT_EQ(AddFace(s, {C(1, 0, 1), C(1.001f, 0, 1), C(2, 0, 2), C(1, 0, 2)}), nullptr);
  EXPECT_CONSISTENT(s);
  EXPECT_EQ(s.FGetNumberOfControlPoints(), points);
  EXPECT_EQ(s.FGetNumberOfControlEdges(), edges);
  EXPECT_EQ(s.FGetNumberOfControlFaces(), 1);
}

TEST(SubdivisionNet, CornersCloserThanTheMergeDistanceBecomeOne) {
  TVeskSubdivisionSurface s;
  TVeskSubdivisionControlFace* f = AddFace(s, {C(0, 0, 0), C(1, 0, 0), C(1, 0, 0.00005f), C(0, 0, 1)});
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->FGetNumberOfPoints(), 3);
  EXPECT_EQ(AddFace(s, {C(5, 0, 0), C(5, 0, 0.00001f), C(6, 0, 0)}), nullptr);
  EXPECT_CONSISTENT(s);
}

TEST(SubdivisionNet, FaceFromPointsDropsAClosingRepeatAndRefusesDuplicates) {
  TVeskSubdivisionSurface s;
  auto* a = s.AddControlPoint(C(0, 0, 0));
  auto* b = s.AddControlPoint(C(1, 0, 0));
  auto* c = s.AddControlPoint(C(0, 1, 0));
  auto list = [](std::initializer_list<TVeskSubdivisionControlPoint*> Points) {
    TFasterList<TVeskSubdivisionControlPoint> l;
    for (auto* p : Points) l.Add(p);
    return l;
  };
  TVeskSubdivisionControlFace* tri = s.AddControlFaceFromPoints(list({a, b, c, a}), false);
  ASSERT_NE(tri, nullptr);
  EXPECT_EQ(tri->FGetNumberOfPoints(), 3);
  EXPECT_EQ(tri->FGetLayer(), s.FGetLayer(0));
  // Edges made here are creases.
  for (const TVeskSubdivisionControlEdge* e : s.ControlEdges()) EXPECT_TRUE(e->Crease);
  EXPECT_EQ(s.AddControlFaceFromPoints(list({a, b, a}), false), nullptr);
  EXPECT_EQ(s.AddControlFaceFromPoints(list({c, a, b}), false), nullptr);  // exists already
  auto* d = s.AddControlPoint(C(1, 1, 0));
  EXPECT_EQ(s.AddControlFaceFromPoints(list({b, d, b, c}), false), nullptr);
  EXPECT_EQ(s.FGetNumberOfControlFaces(), 1);
  EXPECT_CONSISTENT(s);
}

TEST(SubdivisionNet, DesiredLevelIsCappedAndAnUnchangedLevelKeepsTheBuild) {
  TVeskSubdivisionSurface s;
  AddUnitSquare(s);
  s.FSetDesiredSubdivisionLevel(7);
  EXPECT_EQ(s.FGetDesiredSubdivisionLevel(), 4);
  s.Rebuild();
  EXPECT_TRUE(s.FGetBuild());
  s.FSetDesiredSubdivisionLevel(4);
  EXPECT_TRUE(s.FGetBuild());
  s.FSetDesiredSubdivisionLevel(2);
  EXPECT_FALSE(s.FGetBuild());
}

TEST(SubdivisionNet, UnrefinedSurfaceServesTheControlNetAsItsMesh) {
  TVeskSubdivisionSurface s;
  AddUnitSquare(s);
  EXPECT_EQ(s.FGetNumberOfPoints(), s.FGetNumberOfControlPoints());
  EXPECT_EQ(s.FGetPoint(0), s.FGetControlPoint(0));
  EXPECT_EQ(s.FGetNumberOfEdges(), 4);
  EXPECT_EQ(s.FGetPoint(99), nullptr);
}

TEST(SubdivisionNet, RebuildPreparesTheNetAndComputesTheBox) {
  TVeskSubdivisionSurface s;
  AddCube(s);
  AddFace(s, {C(3, 0, 0), C(4, 0, 0), C(4, 0, 1)});
  s.Rebuild();
  EXPECT_TRUE(s.Initialized);
  EXPECT_EQ(s.FGetMin(), C(0, 0, 0));
  EXPECT_EQ(s.FGetMax(), C(4, 1, 1));
  // Open edges became creases, points with fewer than two faces corners.
  EXPECT_TRUE(EdgeBetween(s, C(3, 0, 0), C(4, 0, 0))->Crease);
  EXPECT_FALSE(EdgeBetween(s, C(0, 0, 0), C(1, 0, 0))->Crease);
  EXPECT_EQ(PointAt(s, C(3, 0, 0))->VertexType, vtCorner);
  EXPECT_EQ(PointAt(s, C(0, 0, 0))->VertexType, vtRegular);
  EXPECT_CONSISTENT(s);
}

TEST(SubdivisionNet, EmptySurfaceHasTheUnitBox) {
  TVeskSubdivisionSurface s;
  T3DCoordinate min = C(0.5f, 0.5f, 0.5f), max = min;
  s.Extents(min, max);
  EXPECT_EQ(min, C(0, 0, 0));
  EXPECT_EQ(max, C(1, 1, 1));
}

TEST(SubdivisionNet, InitializingRemovesEdgesWithoutFacesButKeepsTheirPoints) {
  TVeskSubdivisionSurface s;
  AddUnitSquare(s);
  auto* p = s.AddControlPoint(C(5, 0, 0));
  auto* q = s.AddControlPoint(C(6, 0, 0));
  s.AddControlEdge(p, q);
  EXPECT_EQ(s.FGetNumberOfControlEdges(), 5);
  s.InitializeNewElements(1, 1);
  EXPECT_EQ(s.FGetNumberOfControlEdges(), 4);
  EXPECT_EQ(s.FGetNumberOfControlPoints(), 6);
  EXPECT_EQ(p->VertexType, vtCorner);
  EXPECT_CONSISTENT(s);
  TVeskSubdivisionSurface t;
  t.InitializeNewElements(100, 100);
  EXPECT_TRUE(t.Initialized);
}

TEST(SubdivisionNet, GridCellsWithTwoDistinctPointsMakeNoFace) {
  TVeskSubdivisionSurface s;
  TVeskCoordinateGrid grid = {{C(0, 0, 0), C(1, 0, 0)}, {C(0, 0, 0), C(1, 0, 0)}};
  s.ImportGrid(grid, 2, true, nullptr, 2);
  EXPECT_EQ(s.FGetNumberOfControlFaces(), 0);
  EXPECT_EQ(s.FGetNumberOfControlPoints(), 2);
  EXPECT_CONSISTENT(s);
}

TEST(SubdivisionNet, GridGetsCreaseBoundaryAndCorners) {
  TVeskSubdivisionSurface s;
  TVeskSubdivisionLayer* second = s.AddNewLayer();
  s.ImportGrid(PlaneGrid(3, 4), 4, true, second, 3);
  EXPECT_CONSISTENT(s);
  EXPECT_EQ(s.FGetNumberOfControlFaces(), 6);
  EXPECT_EQ(second->FGetNumberOfFaces(), 6);
  EXPECT_TRUE(EdgeBetween(s, C(0, 0, 0), C(1, 0, 0))->Crease);
  EXPECT_TRUE(EdgeBetween(s, C(3, 1, 0), C(3, 2, 0))->Crease);
  EXPECT_FALSE(EdgeBetween(s, C(1, 1, 0), C(2, 1, 0))->Crease);
  EXPECT_EQ(PointAt(s, C(0, 0, 0))->VertexType, vtCorner);
  EXPECT_EQ(PointAt(s, C(3, 2, 0))->VertexType, vtCorner);
  EXPECT_EQ(PointAt(s, C(1, 0, 0))->VertexType, vtCrease);
  EXPECT_EQ(PointAt(s, C(1, 1, 0))->VertexType, vtRegular);
}

TEST(SubdivisionNet, SelectionIsMembershipAndIsReported) {
  TVeskSubdivisionSurface s;
  AddUnitSquare(s);
  std::vector<TVeskSubdivisionBase*> reported;
  s.OnSelectItem = [&](TVeskSubdivisionBase* Sender) { reported.push_back(Sender); };
  TVeskSubdivisionControlPoint* p = s.FGetControlPoint(0);
  p->FSetSelected(true);
  p->FSetSelected(true);
  s.FGetControlEdge(1)->FSetSelected(true);
  s.FGetControlFace(0)->FSetSelected(true);
  EXPECT_EQ(s.FGetNumberOfSelectedControlPoints(), 1);
  EXPECT_TRUE(p->FGetSelected());
  EXPECT_CONSISTENT(s);
  s.ClearSelection();
  EXPECT_FALSE(p->FGetSelected());
  EXPECT_EQ(s.FGetNumberOfSelectedControlEdges(), 0);
  ASSERT_FALSE(reported.empty());
  EXPECT_EQ(reported.back(), nullptr);
  EXPECT_CONSISTENT(s);
}

TEST(SubdivisionNet, CollectedPointsOfASelectionAreDistinctAndCountLocks) {
  TVeskSubdivisionSurface s;
  AddGrid(s, 2, 3);
  s.FGetControlFace(0)->FSetSelected(true);
  s.FGetControlFace(1)->FSetSelected(true);
  s.FGetControlPoint(0)->FSetSelected(true);
  s.FGetControlPoint(0)->FSetLocked(true);
  TFasterList<TVeskSubdivisionControlPoint> points;
  int locked = -1;
  s.CollectSelectedControlPoints(points, locked);
  EXPECT_EQ(points.Count(), 6);
  EXPECT_EQ(locked, 1);
}

TEST(SubdivisionNet, FaceOfAHiddenLayerIsVisibleWhileSelected) {
  TVeskSubdivisionSurface s;
  TVeskSubdivisionControlFace* f = AddUnitSquare(s);
  s.FGetLayer(0)->FSetVisible(false);
  EXPECT_FALSE(f->FGetVisible());
  f->FSetSelected(true);
  EXPECT_TRUE(f->FGetVisible());
}

TEST(SubdivisionNet, FaceOfTwoPointsHasNoArea) {
  TVeskSubdivisionSurface s;
  TVeskSubdivisionFace face(&s);
  TVesksubdivisionPoint a(&s), b(&s);
  b.FSetCoordinate(C(1, 0, 0));
  face.AddPoint(&a);
  face.AddPoint(&b);
  EXPECT_EQ(face.FGetArea(), 0);
}

TEST(SubdivisionNet, LockedPointIgnoresMoves) {
  TVeskSubdivisionSurface s;
  AddUnitSquare(s);
  TVeskSubdivisionControlPoint* p = s.FGetControlPoint(0);
  p->FSetLocked(true);
  p->FSetCoordinate(C(9, 9, 9));
  EXPECT_EQ(p->FGetCoordinate(), C(0, 0, 0));
}

}  // namespace
