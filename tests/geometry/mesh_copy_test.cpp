// Copying the refined hull surface into a polygon mesh, one side or both.

#include <gtest/gtest.h>

#include <cmath>

#include "geometry/mesh_fixture.h"

namespace {

// Half a box, open in the centre plane y = 0: the starboard half of a closed body.
void AddHalfBox(TVeskSubdivisionSurface& S) {
  AddFace(S, {C(0, 0, 0), C(0, 1, 0), C(2, 1, 0), C(2, 0, 0)});  // bottom
  AddFace(S, {C(0, 0, 1), C(2, 0, 1), C(2, 1, 1), C(0, 1, 1)});  // deck
  AddFace(S, {C(0, 1, 0), C(0, 1, 1), C(2, 1, 1), C(2, 1, 0)});  // side
  AddFace(S, {C(0, 0, 0), C(0, 0, 1), C(0, 1, 1), C(0, 1, 0)});  // transom
  AddFace(S, {C(2, 0, 0), C(2, 1, 0), C(2, 1, 1), C(2, 0, 1)});  // bow
}

int ChildCount(const TVeskSubdivisionSurface& S) {
  int n = 0;
  for (const TVeskSubdivisionControlFace* f : S.ControlFaces()) n += f->FGetNumberOfChildren();
  return n;
}

TEST(MeshCopy, BothSidesOfASymmetricLayerCloseAtTheCentrePlane) {
  TVeskSubdivisionSurface surface;
  AddHalfBox(surface);
  surface.FSetDesiredSubdivisionLevel(2);
  TVeskPolyMesh mesh;
  mesh.CopySubdivisionMesh(true, surface.ControlFaces());
  const int children = ChildCount(surface);
  ASSERT_GT(children, 5);
  EXPECT_EQ(mesh.FGetNumberOfFaces(), 2 * children);
  EXPECT_MESH_CONSISTENT(mesh);
  for (const TVeskPolyMeshFace* f : mesh.Faces()) EXPECT_TRUE(f->ShellFace);
  // No open seam: the points in the centre plane are shared by both halves.
  EXPECT_TRUE(mesh.FGetIsClosed());
  for (const TVeskPolyMeshPoint* p : mesh.Points()) EXPECT_GT(p->FGetNumberOfEdges(), 0);
  TVeskMeshProperties p;
  mesh.CalculateProperties(p);
  EXPECT_GT(p.Volume, 0.5f);
  EXPECT_LT(p.Volume, 2.0f);
  EXPECT_NEAR(p.VolumeCenter.Y, 0, 1e-5);
  EXPECT_NEAR(p.VolumeCenter.X, 1, 1e-4);
}

TEST(MeshCopy, OneSideIsAnOpenShellWithOutlinedBoundary) {
  TVeskSubdivisionSurface surface;
  AddHalfBox(surface);
  TVeskPolyMesh mesh;
  mesh.CopySubdivisionMesh(false, surface.ControlFaces());
  EXPECT_EQ(mesh.FGetNumberOfFaces(), ChildCount(surface));
  EXPECT_EQ(mesh.FGetNumberOfPoints(), surface.Points.Count());
  EXPECT_MESH_CONSISTENT(mesh);
  EXPECT_FALSE(mesh.FGetIsClosed());
  int boundary = 0;
  for (const TVeskPolyMeshEdge* e : mesh.Edges()) {
    if (e->FGetNumberOfFaces() >= 2) continue;
    ++boundary;
    EXPECT_TRUE(e->Crease);
    EXPECT_NEAR(e->StartPoint->FGetCoordinate().Y, 0, 1e-6);
  }
  EXPECT_GT(boundary, 0);
}

TEST(MeshCopy, LayerThatIsNotSymmetricIsCopiedOnce) {
  TVeskSubdivisionSurface surface;
  AddHalfBox(surface);
  surface.FGetLayer(0)->FSetSymmetric(false);
  TVeskPolyMesh mesh;
  mesh.CopySubdivisionMesh(true, surface.ControlFaces());
  EXPECT_EQ(mesh.FGetNumberOfFaces(), ChildCount(surface));
  EXPECT_EQ(mesh.FGetNumberOfPoints(), surface.Points.Count());
}

// Crease edges away from the centre plane, on either side.
int OffCentreCreases(bool WithChine) {
  TVeskSubdivisionSurface surface;
  AddHalfBox(surface);
  if (WithChine) {
    TVeskSubdivisionControlEdge* chine = EdgeBetween(surface, C(0, 1, 1), C(2, 1, 1));
    EXPECT_TRUE(chine);
    chine->FSetCrease(true);
  }
  TVeskPolyMesh mesh;
  mesh.CopySubdivisionMesh(true, surface.ControlFaces());
  int creases = 0;
  for (const TVeskPolyMeshEdge* e : mesh.Edges()) {
    const float y = e->StartPoint->FGetCoordinate().Y + e->EndPoint->FGetCoordinate().Y;
    if (e->Crease && std::fabs(y) > 1) ++creases;
  }
  return creases;
}

TEST(MeshCopy, CreasesOfTheHullAreOutlines) {
  EXPECT_EQ(OffCentreCreases(false), 0);
  const int chine = OffCentreCreases(true);
  EXPECT_GT(chine, 0);
  EXPECT_EQ(chine % 2, 0);  // both sides
}

TEST(MeshCopy, EmptyListClearsTheMesh) {
  TVeskPolyMesh mesh;
  AddBox(mesh, C(0, 0, 0), C(1, 1, 1));
  mesh.CopySubdivisionMesh(true, TFasterList<TVeskSubdivisionControlFace>());
  EXPECT_EQ(mesh.FGetNumberOfPoints(), 0);
  EXPECT_EQ(mesh.FGetNumberOfFaces(), 0);
}

TEST(MeshCopy, CopyOfTheHullCutAtTheWaterline) {
  TVeskSubdivisionSurface surface;
  AddHalfBox(surface);
  surface.FSetDesiredSubdivisionLevel(3);
  TVeskPolyMesh hull;
  hull.CopySubdivisionMesh(true, surface.ControlFaces());
  TVeskMeshProperties below;
  hull.CalculateVolumeBelowPlane(HorizontalPlane(0.4f), false, below);
  std::unique_ptr<TVeskPolyMesh> tank = hull.CutByPlane(HorizontalPlane(0.4f));
  ASSERT_TRUE(tank);
  EXPECT_EQ(hull.FGetLastCutFailures(), 0);
  EXPECT_TRUE(tank->FGetIsClosed());
  TVeskMeshProperties p;
  tank->CalculateProperties(p);
  EXPECT_NEAR(p.Volume, below.Volume, 1e-4);
  EXPECT_NEAR(p.VolumeCenter.Z, below.VolumeCenter.Z, 1e-4);
}

}  // namespace
