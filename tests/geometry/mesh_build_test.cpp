// Building and editing polygon meshes: snapping, merging, rejected faces, the
// deletion cascades, splitting edges and faces, rebuilding, copies and chains.

#include <gtest/gtest.h>

#include "mesh_fixture.h"

namespace {

TVeskPolyMeshFace* Quad(TVeskPolyMesh& Mesh, float X0, float X1) {
  return Mesh.AddFace({C(X0, 0, 0), C(X1, 0, 0), C(X1, 1, 0), C(X0, 1, 0)}, 4);
}

TEST(MeshBuild, ClearGivesTheDefaults) {
  TVeskPolyMesh mesh;
  mesh.Precision = 2;
  mesh.EdgeColor = clBlue;
  mesh.Alpha = 3;
  AddBox(mesh, C(0, 0, 0), C(1, 1, 1));
  mesh.Rebuild();
  mesh.Clear();
  EXPECT_EQ(mesh.FGetNumberOfPoints(), 0);
  EXPECT_EQ(mesh.FGetNumberOfEdges(), 0);
  EXPECT_EQ(mesh.FGetNumberOfFaces(), 0);
  EXPECT_EQ(mesh.Precision, 4);
  EXPECT_EQ(mesh.EdgeColor, clRed);
  EXPECT_EQ(mesh.Alpha, 255);
  EXPECT_EQ(mesh.FGetLastCreaseEdge(), -1);
  EXPECT_FALSE(mesh.FGetBuild());
}

TEST(MeshBuild, AddPointSnapsOnlyWithinTheDistance) {
  TVeskPolyMesh mesh;
  ASSERT_TRUE(Quad(mesh, 0, 1));
  TVeskPolyMeshPoint* corner = mesh.FGetPoint(1);
  EXPECT_EQ(mesh.AddPoint(C(1.00005f, 0, 0)), corner);
  TVeskPolyMeshPoint* fresh = mesh.AddPoint(C(1.0002f, 0, 0));
  EXPECT_NE(fresh, corner);
  EXPECT_EQ(mesh.FGetNumberOfPoints(), 5);
  // A loose point is found again.
  EXPECT_EQ(mesh.AddPoint(C(1.0002f, 0.00001f, 0)), fresh);
}

TEST(MeshBuild, NeighbouringFacesShareTheirSide) {
  TVeskPolyMesh mesh;
  ASSERT_TRUE(Quad(mesh, 0, 1));
  ASSERT_TRUE(Quad(mesh, 1, 2));
  EXPECT_MESH_CONSISTENT(mesh);
  EXPECT_EQ(mesh.FGetNumberOfPoints(), 6);
  EXPECT_EQ(mesh.FGetNumberOfEdges(), 7);
  const TVeskPolyMeshEdge* shared = TVeskPolyMesh::EdgeExists(mesh.FGetPoint(1), mesh.FGetPoint(2));
  ASSERT_TRUE(shared);
  EXPECT_EQ(shared->FGetNumberOfFaces(), 2);
}

TEST(MeshBuild, PrecisionSetsTheMergingDistance) {
  TVeskPolyMesh mesh;
  mesh.Precision = 2;
  TVeskPolyMeshFace* f = mesh.AddFace({C(0, 0, 0), C(0.009f, 0, 0), C(1, 0, 0), C(1, 1, 0)}, 4);
  ASSERT_TRUE(f);
  EXPECT_EQ(f->FGetNumberOfPoints(), 3);
  EXPECT_FALSE(mesh.AddFace({C(5, 0, 0), C(5.005f, 0, 0), C(5, 0.005f, 0)}, 3));
  EXPECT_MESH_CONSISTENT(mesh);
}

TEST(MeshBuild, FaceOnOnePointTwiceIsUndoneWithoutTraces) {
  TVeskPolyMesh mesh;
  mesh.Precision = 6;
  ASSERT_TRUE(Quad(mesh, 0, 1));
  const int points = mesh.FGetNumberOfPoints(), edges = mesh.FGetNumberOfEdges();
  // Two corners further apart than the merging distance snap onto one point.
  EXPECT_FALSE(mesh.AddFace({C(1, 0, 0), C(1.00002f, 0, 0), C(2, 0, 0), C(2, 1, 0)}, 4));
  EXPECT_EQ(mesh.FGetNumberOfPoints(), points);
  EXPECT_EQ(mesh.FGetNumberOfEdges(), edges);
  EXPECT_EQ(mesh.FGetNumberOfFaces(), 1);
  EXPECT_MESH_CONSISTENT(mesh);
  for (const TVeskPolyMeshEdge* e : mesh.Edges()) EXPECT_EQ(e->FGetNumberOfFaces(), 1);
}

TEST(MeshBuild, FaceFromPointsOnlyOnce) {
  TVeskPolyMesh mesh;
  TMeshBuilder b(mesh);
  for (int i = 0; i < 4; ++i) b.Point(C(static_cast<float>(i & 1), static_cast<float>(i >> 1), 0));
  TVeskPolyMeshPointList list;
  for (int i : {0, 1, 3}) list.Add(b.At(i));
  EXPECT_TRUE(mesh.AddFaceFromPoints(list));
  EXPECT_FALSE(mesh.AddFaceFromPoints(list));
  TVeskPolyMeshPointList twice;
  for (int i : {0, 1, 0}) twice.Add(b.At(i));
  EXPECT_FALSE(mesh.AddFaceFromPoints(twice));
  TVeskPolyMeshPointList two;
  two.Add(b.At(0));
  two.Add(b.At(2));
  EXPECT_FALSE(mesh.AddFaceFromPoints(two));
  EXPECT_EQ(mesh.FGetNumberOfFaces(), 1);
  EXPECT_MESH_CONSISTENT(mesh);
}

TEST(MeshBuild, RebuildPutsCreaseEdgesFirstAndTellsClosedness) {
  TVeskPolyMesh mesh;
  AddBox(mesh, C(0, 0, 0), C(1, 1, 1));
  mesh.Rebuild();
  EXPECT_TRUE(mesh.FGetIsClosed());
  EXPECT_EQ(mesh.FGetLastCreaseEdge(), -1);
  TVeskPolyMeshEdge* late = mesh.FGetEdge(7);
  TVeskPolyMeshEdge* later = mesh.FGetEdge(9);
  late->Crease = true;
  later->Crease = true;
  mesh.FSetBuild(false);
  mesh.Rebuild();
  EXPECT_EQ(mesh.FGetLastCreaseEdge(), 1);
  EXPECT_EQ(mesh.FGetEdge(0), late);
  EXPECT_EQ(mesh.FGetEdge(1), later);
  EXPECT_EQ(mesh.FGetMin(), C(0, 0, 0));
  EXPECT_EQ(mesh.FGetMax(), C(1, 1, 1));
}

TEST(MeshBuild, OnlyOneFacedEdgeIsACreaseMeshIsOpen) {
  TVeskPolyMesh mesh;
  ASSERT_TRUE(mesh.AddFace({C(0, 0, 0), C(1, 0, 0), C(0, 1, 0)}, 3));
  // The triangle's side 0-1 is closed by a second triangle; the others are left.
  ASSERT_TRUE(mesh.AddFace({C(1, 0, 0), C(0, 0, 0), C(0, 0, 1)}, 3));
  for (TVeskPolyMeshEdge* e : mesh.Edges()) e->Crease = false;
  TVeskPolyMeshEdge* rim = mesh.FGetEdge(4);
  rim->Crease = true;
  mesh.Rebuild();
  EXPECT_FALSE(mesh.FGetIsClosed());
  EXPECT_EQ(mesh.FGetEdge(0), rim);
  EXPECT_EQ(mesh.FGetLastCreaseEdge(), 0);
}

TEST(MeshBuild, DeletingAnEdgeTakesItsFacesAndWhatIsLeftBare) {
  TVeskPolyMesh mesh;
  ASSERT_TRUE(Quad(mesh, 0, 1));
  ASSERT_TRUE(Quad(mesh, 1, 2));
  ASSERT_TRUE(Quad(mesh, 2, 3));
  TVeskPolyMeshEdge* shared = TVeskPolyMesh::EdgeExists(mesh.FGetPoint(1), mesh.FGetPoint(2));
  ASSERT_TRUE(shared);
  shared->Delete();
  // Both quads beside the edge go; the third stays with its four points.
  EXPECT_EQ(mesh.FGetNumberOfFaces(), 1);
  EXPECT_EQ(mesh.FGetNumberOfPoints(), 4);
  EXPECT_EQ(mesh.FGetNumberOfEdges(), 4);
  EXPECT_MESH_CONSISTENT(mesh);
  // Deleting a point of the last face takes the face and so everything.
  mesh.FGetPoint(0)->Delete();
  EXPECT_EQ(mesh.FGetNumberOfFaces(), 0);
  EXPECT_EQ(mesh.FGetNumberOfEdges(), 0);
  EXPECT_EQ(mesh.FGetNumberOfPoints(), 0);
}

TEST(MeshBuild, DeletingAFaceLeavesOutlinesAsCreases) {
  TVeskPolyMesh mesh;
  AddBox(mesh, C(0, 0, 0), C(1, 1, 1));
  mesh.FGetFace(1)->Delete();
  EXPECT_EQ(mesh.FGetNumberOfFaces(), 5);
  EXPECT_EQ(mesh.FGetNumberOfEdges(), 12);
  int rim = 0;
  for (const TVeskPolyMeshEdge* e : mesh.Edges()) rim += e->FGetNumberOfFaces() == 1 && e->Crease;
  EXPECT_EQ(rim, 4);
  EXPECT_MESH_CONSISTENT(mesh);
  EXPECT_FALSE(mesh.FGetIsClosed());
}

TEST(MeshBuild, DeletingFromABuiltMeshMakesItStale) {
  TVeskPolyMesh mesh;
  AddBox(mesh, C(0, 0, 0), C(1, 1, 1));
  ASSERT_TRUE(mesh.FGetIsClosed());
  mesh.FGetFace(1)->Delete();
  EXPECT_FALSE(mesh.FGetIsClosed());
  mesh.FGetEdge(0)->Delete();
  EXPECT_LE(mesh.FGetLastCreaseEdge(), mesh.FGetNumberOfEdges() - 1);
  EXPECT_MESH_CONSISTENT(mesh);
}

TEST(MeshBuild, InsertPointSplitsTheEdgeInBothFaces) {
  TVeskPolyMesh mesh;
  ASSERT_TRUE(Quad(mesh, 0, 1));
  ASSERT_TRUE(Quad(mesh, 1, 2));
  TVeskPolyMeshEdge* shared = TVeskPolyMesh::EdgeExists(mesh.FGetPoint(1), mesh.FGetPoint(2));
  shared->Crease = true;
  TVeskPolyMeshPoint* p = shared->InsertPoint(C(1, 0.5f, 0));
  ASSERT_TRUE(p);
  EXPECT_MESH_CONSISTENT(mesh);
  EXPECT_EQ(p->FGetNumberOfFaces(), 2);
  EXPECT_EQ(p->FGetNumberOfEdges(), 2);
  for (const TVeskPolyMeshFace* f : mesh.Faces()) EXPECT_EQ(f->FGetNumberOfPoints(), 5);
  for (const TVeskPolyMeshEdge* e : p->Edges) EXPECT_TRUE(e->Crease);
  TVeskMeshProperties props;
  mesh.CalculateVolume(mesh.Faces(), props);
  EXPECT_NEAR(props.Area, 2, 1e-6);
}

TEST(MeshBuild, SplitMakesTwoFacesAlongANewEdge) {
  TVeskPolyMesh mesh;
  TVeskPolyMeshFace* quad = Quad(mesh, 0, 1);
  quad->ShellFace = true;
  TVeskPolyMeshPoint* a = mesh.FGetPoint(0);
  TVeskPolyMeshPoint* c = mesh.FGetPoint(2);
  // Neighbours are not split.
  EXPECT_EQ(quad->Split(a, mesh.FGetPoint(1)), TVeskPolyMesh::EdgeExists(a, mesh.FGetPoint(1)));
  EXPECT_EQ(mesh.FGetNumberOfFaces(), 1);
  TVeskPolyMeshEdge* diagonal = quad->Split(a, c);
  ASSERT_TRUE(diagonal);
  EXPECT_EQ(diagonal->FGetNumberOfFaces(), 2);
  EXPECT_EQ(mesh.FGetNumberOfFaces(), 2);
  for (const TVeskPolyMeshFace* f : mesh.Faces()) {
    EXPECT_EQ(f->FGetNumberOfPoints(), 3);
    EXPECT_TRUE(f->ShellFace);
  }
  EXPECT_MESH_CONSISTENT(mesh);
}

TEST(MeshBuild, AssignCopiesEverythingIndependently) {
  TVeskPolyMesh mesh;
  AddBox(mesh, C(0, 0, 0), C(2, 1, 1));
  mesh.FGetFace(3)->ShellFace = true;
  mesh.FGetEdge(2)->Crease = true;
  mesh.Precision = 3;
  mesh.Color = clBlue;
  mesh.Rebuild();
  TVeskPolyMesh copy;
  copy.Assign(mesh);
  EXPECT_MESH_CONSISTENT(copy);
  EXPECT_EQ(copy.FGetNumberOfPoints(), 8);
  EXPECT_EQ(copy.FGetNumberOfEdges(), 12);
  EXPECT_EQ(copy.FGetNumberOfFaces(), 6);
  EXPECT_EQ(copy.Precision, 3);
  EXPECT_EQ(copy.Color, clBlue);
  EXPECT_TRUE(copy.FGetBuild());
  EXPECT_TRUE(copy.FGetIsClosed());
  EXPECT_EQ(copy.FGetLastCreaseEdge(), mesh.FGetLastCreaseEdge());
  EXPECT_TRUE(copy.FGetFace(3)->ShellFace);
  EXPECT_EQ(copy.FGetEdge(0)->Crease, mesh.FGetEdge(0)->Crease);
  mesh.Clear();
  TVeskMeshProperties p;
  copy.CalculateProperties(p);
  EXPECT_NEAR(p.Volume, 2, 1e-6);
  std::unique_ptr<TVeskEntity> again = copy.Duplicate();
  ASSERT_TRUE(dynamic_cast<TVeskPolyMesh*>(again.get()));
  EXPECT_EQ(static_cast<TVeskPolyMesh*>(again.get())->FGetNumberOfFaces(), 6);
}

TEST(MeshBuild, PolygonClosesALoopWithCreasedRim) {
  TVeskPolyMesh mesh;
  TMeshBuilder b(mesh);
  const float ring[6][2] = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
  TVeskPolyMeshPointList loop;
  for (const auto& p : ring) loop.Add(b.At(b.Point(C(p[0], p[1], 0))));
  TVeskPolyMeshPointList closedLoop = loop;
  closedLoop.Add(loop[0]);
  EXPECT_TRUE(mesh.AddPolygon(closedLoop, true));
  EXPECT_EQ(mesh.FGetNumberOfFaces(), 4);
  TVeskMeshProperties p;
  mesh.CalculateVolume(mesh.Faces(), p);
  EXPECT_NEAR(p.Area, 3, 1e-6);
  for (const TVeskPolyMeshEdge* e : mesh.Edges()) EXPECT_EQ(e->Crease, e->FGetNumberOfFaces() == 1);
  EXPECT_MESH_CONSISTENT(mesh);

  // A loop without area cannot be closed, and nothing is added.
  TVeskPolyMesh line;
  TMeshBuilder l(line);
  TVeskPolyMeshPointList flat;
  for (int i = 0; i < 4; ++i) flat.Add(l.At(l.Point(C(static_cast<float>(i), 0, 0))));
  EXPECT_FALSE(line.AddPolygon(flat, true));
  EXPECT_EQ(line.FGetNumberOfFaces(), 0);
  EXPECT_EQ(line.FGetNumberOfEdges(), 0);
}

TEST(MeshBuild, ChainsOfEdges) {
  TVeskPolyMesh mesh;
  AddBox(mesh, C(0, 0, 0), C(1, 1, 1));
  // The four sides of the top, listed out of order and pointing every way, and a
  // lone edge of the bottom.
  TVeskPolyMeshEdgeList edges;
  for (TVeskPolyMeshEdge* e : mesh.Edges())
    if (e->StartPoint->FGetCoordinate().Z == 1 && e->EndPoint->FGetCoordinate().Z == 1) edges.Add(e);
  ASSERT_EQ(edges.Count(), 4);
  edges.Exchange(1, 3);
  edges[2]->SwapEnds();
  edges.Add(mesh.FGetEdge(0));
  TVeskPolyMeshPointChains chains;
  mesh.ExtractPointChains(edges, chains);
  EXPECT_EQ(edges.Count(), 0);
  ASSERT_EQ(chains.size(), 1u);  // the single edge is too short a chain
  const TVeskPolyMeshPointList& loop = chains[0];
  ASSERT_EQ(loop.Count(), 5);
  EXPECT_EQ(loop[0], loop[4]);
  for (int i = 1; i < 5; ++i) EXPECT_TRUE(TVeskPolyMesh::EdgeExists(loop[i - 1], loop[i]));
}

TEST(MeshBuild, SortEdgesHeadToTail) {
  TVeskPolyMesh mesh;
  TMeshBuilder b(mesh);
  for (int i = 0; i < 4; ++i) b.Point(C(static_cast<float>(i), 0, 0));
  b.Point(C(0, 1, 0));
  b.Face({0, 1, 4});
  b.Face({1, 2, 4});
  b.Face({2, 3, 4});
  TVeskPolyMeshEdgeList chain;
  chain.Add(TVeskPolyMesh::EdgeExists(b.At(0), b.At(1)));
  chain.Add(TVeskPolyMesh::EdgeExists(b.At(1), b.At(2)));
  chain.Add(TVeskPolyMesh::EdgeExists(b.At(2), b.At(3)));
  for (TVeskPolyMeshEdge* e : chain) e->SwapEnds();
  chain[1]->SwapEnds();
  mesh.SortEdges(chain);
  for (int i = 1; i < chain.Count(); ++i) EXPECT_EQ(chain[i - 1]->EndPoint, chain[i]->StartPoint);
  TVeskPolyMeshEdgeList one;
  one.Add(chain[0]);
  TVeskPolyMeshPoint* start = chain[0]->StartPoint;
  mesh.SortEdges(one);
  EXPECT_EQ(one[0]->StartPoint, start);
}

}  // namespace
