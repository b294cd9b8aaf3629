// Cutting meshes by planes: the part kept, the caps that close it, and faces that
// cannot be cut.

#include <gtest/gtest.h>

#include <cmath>

#include "mesh_fixture.h"
#include "support/scripted_messages.h"

namespace {

const long double Pi = std::acos(-1.0L);

TVeskMeshProperties PropertiesOf(TVeskPolyMesh& Mesh) {
  TVeskMeshProperties p;
  Mesh.CalculateProperties(p);
  return p;
}

long double AreaOf(const TVeskPolyMesh& Mesh, const TVeskPolyMeshFaceList& Faces) {
  TVeskMeshProperties p;
  Mesh.CalculateVolume(Faces, p);
  return p.Area;
}

void ExpectClosedAndOutlined(TVeskPolyMesh& Mesh) {
  EXPECT_MESH_CONSISTENT(Mesh);
  EXPECT_TRUE(Mesh.FGetIsClosed());
  for (const TVeskPolyMeshEdge* e : Mesh.Edges()) EXPECT_EQ(e->FGetNumberOfFaces(), 2);
}

TEST(MeshCut, CubeThroughTheMiddleIsClosedWithACap) {
  TScriptedMessages messages;
  TVeskPolyMesh cube;
  AddBox(cube, C(0, 0, 0), C(1, 1, 1));
  cube.Rebuild();
  std::unique_ptr<TVeskPolyMesh> half = cube.CutByPlane(HorizontalPlane(0.5f));
  ASSERT_TRUE(half);
  EXPECT_EQ(cube.FGetLastCutFailures(), 0);
  EXPECT_TRUE(messages.Shown.empty());
  ExpectClosedAndOutlined(*half);
  const TVeskMeshProperties p = PropertiesOf(*half);
  EXPECT_NEAR(p.Volume, 0.5, 1e-6);
  EXPECT_NEAR(p.VolumeCenter.Z, 0.25, 1e-6);
  EXPECT_NEAR(half->FGetMax().Z, 0.5, 1e-6);
  const TVeskPolyMeshFaceList cap = FacesAtZ(*half, 0.5f);
  EXPECT_NEAR(AreaOf(*half, cap), 1.0, 1e-6);
  // The rim of the cut is an outline.
  for (const TVeskPolyMeshEdge* e : half->Edges()) {
    const bool rim = std::fabs(e->StartPoint->FGetCoordinate().Z - 0.5f) < 1e-6f &&
                     std::fabs(e->EndPoint->FGetCoordinate().Z - 0.5f) < 1e-6f &&
                     (e->StartPoint->FGetCoordinate().X == e->EndPoint->FGetCoordinate().X ||
                      e->StartPoint->FGetCoordinate().Y == e->EndPoint->FGetCoordinate().Y) &&
                     (std::fabs(e->StartPoint->FGetCoordinate().X - 0.5f) > 0.49f ||
                      std::fabs(e->StartPoint->FGetCoordinate().Y - 0.5f) > 0.49f);
    if (rim) {
      EXPECT_TRUE(e->Crease);
    }
  }
  // The source is untouched.
  EXPECT_EQ(cube.FGetNumberOfFaces(), 6);
  EXPECT_EQ(cube.FGetNumberOfPoints(), 8);
  EXPECT_MESH_CONSISTENT(cube);
}

TEST(MeshCut, PlaneMissingTheMeshGivesNothingOrAWholeCopy) {
  for (bool built : {false, true}) {
    TVeskPolyMesh cube;
    AddBox(cube, C(0, 0, 0), C(1, 1, 1));
    if (built) cube.Rebuild();
    EXPECT_FALSE(cube.CutByPlane(HorizontalPlane(-3))) << built;
    std::unique_ptr<TVeskPolyMesh> copy = cube.CutByPlane(HorizontalPlane(3));
    ASSERT_TRUE(copy) << built;
    EXPECT_EQ(copy->FGetNumberOfFaces(), 6);
    EXPECT_EQ(copy->FGetNumberOfEdges(), 12);
    EXPECT_NEAR(PropertiesOf(*copy).Volume, 1, 1e-6);
    EXPECT_MESH_CONSISTENT(*copy);
  }
}

TEST(MeshCut, PlaneOnTheTopFaceCopiesWithoutCaps) {
  TVeskPolyMesh cube;
  AddBox(cube, C(0, 0, 0), C(1, 1, 1));
  std::unique_ptr<TVeskPolyMesh> copy = cube.CutByPlane(HorizontalPlane(1));
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->FGetNumberOfFaces(), 6);
  ExpectClosedAndOutlined(*copy);
}

TEST(MeshCut, NonConvexCapOfAnLShapedPrism) {
  TScriptedMessages messages;
  TVeskPolyMesh prism;
  AddPrism(prism, {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, 1);
  std::unique_ptr<TVeskPolyMesh> lower = prism.CutByPlane(HorizontalPlane(0.5f));
  ASSERT_TRUE(lower);
  EXPECT_EQ(prism.FGetLastCutFailures(), 0);
  ExpectClosedAndOutlined(*lower);
  EXPECT_NEAR(AreaOf(*lower, FacesAtZ(*lower, 0.5f)), 3.0, 1e-5);
  const TVeskMeshProperties p = PropertiesOf(*lower);
  EXPECT_NEAR(p.Volume, 1.5, 1e-5);
  EXPECT_NEAR(p.VolumeCenter.Z, 0.25, 1e-5);
  EXPECT_NEAR(p.Area, 3 + 3 + 8 * 0.5, 1e-5);
  EXPECT_TRUE(messages.Shown.empty());
}

TEST(MeshCut, VerticalCutThroughNonConvexEndFaces) {
  // The ends of a U-shaped prism cross the plane four times each.
  TVeskPolyMesh prism;
  AddPrism(prism, {{0, 0}, {3, 0}, {3, 2}, {2, 2}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, 1);
  std::unique_ptr<TVeskPolyMesh> lower = prism.CutByPlane(SetPlane(0, 1, 0, -1.5f));
  ASSERT_TRUE(lower);
  EXPECT_EQ(prism.FGetLastCutFailures(), 0);
  ExpectClosedAndOutlined(*lower);
  const TVeskMeshProperties p = PropertiesOf(*lower);
  EXPECT_NEAR(p.Volume, 4.0, 1e-5);
  // Two caps of 1 x 1 where the legs are cut.
  EXPECT_NEAR(p.Area, 2 * 4 + 2 + 8, 1e-5);  // ends, caps, walls
}

TEST(MeshCut, RepeatedCutsBoundACompartment) {
  // A compartment: the prism behind a transverse plane and below a waterline.
  TVeskPolyMesh prism;
  AddPrism(prism, {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, 1);
  std::unique_ptr<TVeskPolyMesh> aft = prism.CutByPlane(SetPlane(1, 0, 0, -1.5f));
  ASSERT_TRUE(aft);
  std::unique_ptr<TVeskPolyMesh> tank = aft->CutByPlane(HorizontalPlane(0.5f));
  ASSERT_TRUE(tank);
  EXPECT_EQ(aft->FGetLastCutFailures(), 0);
  ExpectClosedAndOutlined(*tank);
  const TVeskMeshProperties p = PropertiesOf(*tank);
  EXPECT_NEAR(p.Volume, 1.25, 1e-5);
  EXPECT_NEAR(p.VolumeCenter.Z, 0.25, 1e-5);
  EXPECT_NEAR(AreaOf(*tank, FacesAtZ(*tank, 0.5f)), 2.5, 1e-5);
}

TEST(MeshCut, SphereCutAtItsCentre) {
  const float r = 1;
  TVeskPolyMesh sphere;
  AddSphere(sphere, C(0, 0, 0), r, 24);
  // Off the equator ring, so that edges are split.
  std::unique_ptr<TVeskPolyMesh> lower = sphere.CutByPlane(HorizontalPlane(0.1f));
  ASSERT_TRUE(lower);
  ExpectClosedAndOutlined(*lower);
  TVeskMeshProperties below;
  sphere.CalculateVolumeBelowPlane(HorizontalPlane(0.1f), true, below);
  const TVeskMeshProperties p = PropertiesOf(*lower);
  EXPECT_NEAR(p.Volume, below.Volume, 1e-5);
  EXPECT_NEAR(p.VolumeCenter.Z, below.VolumeCenter.Z, 1e-5);
  const long double capArea = Pi * (r * r - 0.01L);
  EXPECT_NEAR(AreaOf(*lower, FacesAtZ(*lower, 0.1f)), static_cast<double>(capArea), 0.05);
}

TEST(MeshCut, OpenMeshGetsNoCaps) {
  TVeskPolyMesh box;
  AddBox(box, C(0, 0, 0), C(1, 1, 1));
  box.FGetFace(1)->Delete();  // the top
  std::unique_ptr<TVeskPolyMesh> lower = box.CutByPlane(HorizontalPlane(0.5f));
  ASSERT_TRUE(lower);
  EXPECT_MESH_CONSISTENT(*lower);
  EXPECT_FALSE(lower->FGetIsClosed());
  EXPECT_TRUE(FacesAtZ(*lower, 0.5f).Count() == 0);
  for (const TVeskPolyMeshEdge* e : lower->Edges())
    if (e->FGetNumberOfFaces() == 1) {
      EXPECT_TRUE(e->Crease);
    }
}

TEST(MeshCut, CornersOnThePlaneAreCut) {
  // A tetrahedron-like wedge whose face has corners exactly on the plane and a
  // corner in front: no edge crosses strictly, yet the face must be cut there.
  TVeskPolyMesh wedge;
  AddPrism(wedge, {{0, 0}, {2, 0}, {2, 2}, {0, 2}}, 2);
  std::unique_ptr<TVeskPolyMesh> part = wedge.CutByPlane(SetPlane(1, 1, 0, -2));  // x + y = 2
  ASSERT_TRUE(part);
  ExpectClosedAndOutlined(*part);
  EXPECT_NEAR(PropertiesOf(*part).Volume, 4.0, 1e-5);
}

TEST(MeshCut, FaceThatCannotBeCutIsSkippedAndReported) {
  TScriptedMessages messages;
  // A twisted hexagon crossing the plane six times: its crossings cannot be paired
  // into cuts of one face.
  TVeskPolyMesh mesh;
  TMeshBuilder b(mesh);
  const int v[6][3] = {{-3, 4, -1}, {-1, -4, 2}, {2, 2, -3}, {1, -2, 1}, {2, -5, -2}, {1, 4, 1}};
  for (const auto& p : v) b.Point(C(static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2])));
  ASSERT_TRUE(b.Face({0, 1, 2, 3, 4, 5}));
  std::unique_ptr<TVeskPolyMesh> part = mesh.CutByPlane(HorizontalPlane(0));
  ASSERT_TRUE(part);
  EXPECT_EQ(mesh.FGetLastCutFailures(), 1);
  ASSERT_EQ(messages.Shown.size(), 1u);
  EXPECT_EQ(messages.Shown[0].Text, "Error in face 1");
  EXPECT_EQ(messages.Shown[0].DlgType, mtError);
  EXPECT_MESH_CONSISTENT(*part);
}

TEST(MeshCut, CapThatCannotBeTriangulatedIsCounted) {
  // Two cubes sharing a vertical edge: the section is two squares touching at a
  // corner, one chain of edges that is no simple polygon.
  TVeskPolyMesh mesh;
  TMeshBuilder b(mesh);
  std::vector<T3DCoordinate> made;
  auto point = [&](const T3DCoordinate& P) {
    for (size_t i = 0; i < made.size(); ++i)
      if (made[i] == P) return static_cast<int>(i);
    made.push_back(P);
    return b.Point(P);
  };
  for (const float o : {0.0f, 1.0f}) {
    int v[8];
    for (int i = 0; i < 8; ++i) v[i] = point(C(o + (i & 1), o + ((i >> 1) & 1), static_cast<float>((i >> 2) & 1)));
    b.Face({v[0], v[2], v[3], v[1]});
    b.Face({v[4], v[5], v[7], v[6]});
    b.Face({v[0], v[1], v[5], v[4]});
    b.Face({v[2], v[6], v[7], v[3]});
    b.Face({v[0], v[4], v[6], v[2]});
    b.Face({v[1], v[3], v[7], v[5]});
  }
  EXPECT_EQ(mesh.FGetNumberOfPoints(), 14);
  std::unique_ptr<TVeskPolyMesh> lower = mesh.CutByPlane(HorizontalPlane(0.5f));
  ASSERT_TRUE(lower);
  EXPECT_EQ(mesh.FGetLastCutFailures(), 1);
  EXPECT_MESH_CONSISTENT(*lower);
}

}  // namespace
