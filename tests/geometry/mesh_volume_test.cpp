// Volumes, areas and centres of closed meshes against closed forms.

#include <gtest/gtest.h>

#include <cmath>

#include "mesh_fixture.h"

namespace {

const long double Pi = std::acos(-1.0L);

TEST(MeshVolume, UnitCubeBelowMidplane) {
  TVeskPolyMesh mesh;
  AddBox(mesh, C(0, 0, 0), C(1, 1, 1));
  TVeskMeshProperties p;
  mesh.CalculateVolumeBelowPlane(SetPlane(0, 0, 1, -0.5f), false, p);
  EXPECT_NEAR(p.Volume, 0.5, 1e-6);
  EXPECT_NEAR(p.VolumeCenter.X, 0.5, 1e-6);
  EXPECT_NEAR(p.VolumeCenter.Y, 0.5, 1e-6);
  EXPECT_NEAR(p.VolumeCenter.Z, 0.25, 1e-6);
  // The faces below: the bottom and half of each side.
  EXPECT_NEAR(p.Area, 3.0, 1e-6);
  EXPECT_NEAR(p.AreaCenter.Z, (0.25 * 2) / 3.0, 1e-6);

  mesh.CalculateVolumeBelowPlane(SetPlane(0, 0, 1, -0.5f), true, p);
  EXPECT_NEAR(p.Volume, 0.5, 1e-6);
  EXPECT_EQ(p.Area, 0);
  EXPECT_EQ(p.AreaCenter, ZERO);
}

struct BoxCase {
  T3DCoordinate Lo, Hi;
  TVeskPlane Plane;
  double Volume;
  T3DCoordinate Center;  // meaningful when Volume > 0
};

class MeshBoxVolume : public ::testing::TestWithParam<BoxCase> {};

TEST_P(MeshBoxVolume, MatchesClosedForm) {
  const BoxCase& c = GetParam();
  TVeskPolyMesh mesh;
  AddBox(mesh, c.Lo, c.Hi);
  TVeskMeshProperties p;
  mesh.CalculateVolumeBelowPlane(c.Plane, false, p);
  const double scale = std::max(1.0, c.Volume);
  EXPECT_NEAR(p.Volume, c.Volume, 2e-6 * scale);
  if (c.Volume > 0) {
    EXPECT_NEAR(p.VolumeCenter.X, c.Center.X, 1e-4);
    EXPECT_NEAR(p.VolumeCenter.Y, c.Center.Y, 1e-4);
    EXPECT_NEAR(p.VolumeCenter.Z, c.Center.Z, 1e-4);
  } else {
    EXPECT_EQ(p.VolumeCenter, ZERO);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, MeshBoxVolume,
    ::testing::Values(
        // a box far from the origin, water at 1 above its bottom
        BoxCase{C(10, -3, 2), C(14, 1, 5), SetPlane(0, 0, 1, -3), 16, C(12, -1, 2.5f)},
        // the plane above the box: all of it
        BoxCase{C(10, -3, 2), C(14, 1, 5), SetPlane(0, 0, 1, -100), 48, C(12, -1, 3.5f)},
        // the plane below the box: nothing
        BoxCase{C(10, -3, 2), C(14, 1, 5), SetPlane(0, 0, 1, 100), 0, ZERO},
        // normal pointing down: "below" is above the plane
        BoxCase{C(0, 0, 0), C(2, 3, 4), SetPlane(0, 0, -1, 1), 18, C(1, 1.5f, 2.5f)},
        // a vertical plane across the length
        BoxCase{C(-5, -1, -1), C(5, 1, 1), SetPlane(1, 0, 0, -2), 28, C(-1.5f, 0, 0)},
        // a thin slab
        BoxCase{C(0, 0, 0), C(100, 20, 0.01f), SetPlane(0, 0, 1, -0.005f), 10, C(50, 10, 0.0025f)},
        // the plane through the bottom face: on it, nothing below
        BoxCase{C(0, 0, 1), C(1, 1, 2), SetPlane(0, 0, 1, -1), 0, ZERO},
        // an oblique plane through the centre of a cube halves it
        BoxCase{C(-1, -1, -1), C(1, 1, 1), SetPlane(0.6f, 0, 0.8f, 0), 4, C(-0.25f, 0, -0.40625f)}));

TEST(MeshVolume, PropertiesOfClosedMeshArePositiveAndStayPositiveWhenMirrored) {
  TVeskPolyMesh mesh;
  AddBox(mesh, C(1, 2, 3), C(2, 4, 6));
  // Turn some faces inward: building must orient them.
  mesh.FGetFace(0)->FlipNormal();
  mesh.FGetFace(3)->FlipNormal();
  mesh.FSetBuild(false);
  TVeskMeshProperties p;
  mesh.CalculateProperties(p);
  EXPECT_NEAR(p.Volume, 6, 1e-5);
  EXPECT_NEAR(p.VolumeCenter.Y, 3, 1e-5);
  EXPECT_NEAR(p.Area, 2 * (2 + 3 + 6), 1e-5);
  mesh.Mirror();
  EXPECT_EQ(mesh.FGetMin().Y, -4);
  EXPECT_EQ(mesh.FGetMax().Y, -2);
  mesh.Rebuild();
  mesh.CalculateProperties(p);
  EXPECT_NEAR(p.Volume, 6, 1e-5);
  EXPECT_NEAR(p.VolumeCenter.Y, -3, 1e-5);
}

TEST(MeshVolume, TinyVolumeHasZeroCentre) {
  TVeskPolyMesh mesh;
  AddBox(mesh, C(0, 0, 0), C(1, 1, 1));
  TVeskMeshProperties p;
  // Only a sliver lies below: the centre must be zero, not the raw moment.
  mesh.CalculateVolumeBelowPlane(HorizontalPlane(1e-9f), false, p);
  EXPECT_LT(std::fabs(p.Volume), 1e-8);
  EXPECT_EQ(p.VolumeCenter, ZERO);
  // A flat patch through the origin has area but no volume.
  TVeskPolyMesh patch;
  TMeshBuilder b(patch);
  b.Point(C(3, 3, 0));
  b.Point(C(4, 3, 0));
  b.Point(C(4, 4, 0));
  b.Face({0, 1, 2});
  patch.CalculateProperties(p);
  EXPECT_EQ(p.Volume, 0);
  EXPECT_EQ(p.VolumeCenter, ZERO);
  EXPECT_NEAR(p.Area, 0.5, 1e-6);
  EXPECT_NEAR(p.AreaCenter.X, 11.0 / 3, 1e-5);
}

TEST(MeshVolume, SphereConvergesToExactVolume) {
  const float r = 2.5f;
  const T3DCoordinate centre = C(3, -1, 0.5f);
  const long double exact = 4.0L / 3.0L * Pi * r * r * r;
  double previous = 1;
  for (int rings : {4, 8, 16, 32, 64}) {
    TVeskPolyMesh mesh;
    AddSphere(mesh, centre, r, rings);
    ASSERT_TRUE(mesh.FGetIsClosed()) << rings;
    TVeskMeshProperties p;
    mesh.CalculateProperties(p);
    const double error = std::fabs(static_cast<double>((p.Volume - exact) / exact));
    EXPECT_LT(error, previous) << rings;
    EXPECT_NEAR(p.VolumeCenter.X, centre.X, 1e-4);
    EXPECT_NEAR(p.VolumeCenter.Y, centre.Y, 1e-4);
    EXPECT_NEAR(p.VolumeCenter.Z, centre.Z, 1e-4);
    previous = error;
  }
  EXPECT_LT(previous, 0.005);
}

TEST(MeshVolume, HemisphereBelowPlaneThroughCentre) {
  const float r = 1.5f;
  TVeskPolyMesh mesh;
  AddSphere(mesh, C(0, 0, 4), r, 64);
  TVeskMeshProperties p;
  mesh.CalculateVolumeBelowPlane(HorizontalPlane(4), false, p);
  const long double half = 2.0L / 3.0L * Pi * r * r * r;
  EXPECT_NEAR(p.Volume, static_cast<double>(half), static_cast<double>(half) * 0.005);
  EXPECT_NEAR(p.VolumeCenter.Z, 4 - 3.0 * r / 8, 0.005);
  EXPECT_NEAR(p.Area, static_cast<double>(2 * Pi * r * r), static_cast<double>(2 * Pi * r * r) * 0.005);
}

}  // namespace

TEST(MeshVolume, OpeningsAreCappedIntoAClosedBody) {
  TVeskPolyMesh mesh;
  AddBox(mesh, C(0, -1, 0), C(4, 1, 2));
  mesh.FGetFace(1)->Delete();  // the top
  mesh.FGetFace(0)->Delete();  // and the bottom
  ASSERT_FALSE(mesh.FGetIsClosed());
  EXPECT_EQ(mesh.CloseOpenings(), 0);
  EXPECT_TRUE(mesh.FGetIsClosed());
  TVeskMeshProperties p;
  mesh.CalculateProperties(p);
  EXPECT_NEAR(p.Volume, 16, 1e-5);
  EXPECT_NEAR(p.VolumeCenter.Z, 1, 1e-5);
  EXPECT_EQ(mesh.CloseOpenings(), 0) << "nothing left to cap";
  EXPECT_EQ(mesh.FGetNumberOfFaces(), 4 + 2 * 4);
}

TEST(MeshVolume, ACapOverARimThatIsNotPlaneKeepsTheRimsSymmetry) {
  // A tray whose rim rises towards one end and to the sides unevenly along its
  // length, mirror symmetric in y = 0.
  TVeskPolyMesh mesh;
  TMeshBuilder b(mesh);
  const float X[3] = {0, 1, 3}, Rim[3] = {1, 1.2f, 2};
  for (int i = 0; i < 3; ++i) {
    b.Point(C(X[i], -1, 0));
    b.Point(C(X[i], 1, 0));
    b.Point(C(X[i], -1, Rim[i]));
    b.Point(C(X[i], 1, Rim[i]));
  }
  const auto P = [](int Section, int Corner) { return 4 * Section + Corner; };
  for (int i = 0; i < 2; ++i) {
    b.Face({P(i, 0), P(i, 1), P(i + 1, 1), P(i + 1, 0)});  // bottom
    b.Face({P(i, 0), P(i + 1, 0), P(i + 1, 2), P(i, 2)});  // starboard side
    b.Face({P(i, 1), P(i, 3), P(i + 1, 3), P(i + 1, 1)});  // port side
  }
  b.Face({P(0, 0), P(0, 2), P(0, 3), P(0, 1)});
  b.Face({P(2, 0), P(2, 1), P(2, 3), P(2, 2)});
  EXPECT_EQ(mesh.CloseOpenings(), 0);
  ASSERT_TRUE(mesh.FGetIsClosed());
  TVeskMeshProperties p;
  mesh.CalculateProperties(p);
  EXPECT_GT(p.Volume, 2 * 3 * 1.0f);
  EXPECT_LT(p.Volume, 2 * 3 * 2.0f);
  EXPECT_NEAR(p.VolumeCenter.Y, 0, 1e-6);
}
