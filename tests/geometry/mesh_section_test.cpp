// Plane sections of polygon meshes.

#include <gtest/gtest.h>

#include <cmath>

#include "geometry/curves/polyline.h"
#include "mesh_fixture.h"

namespace {

const long double Pi = std::acos(-1.0L);

bool IsClosedCurve(const TVeskPolyLine& Curve) {
  return PointDistance(Curve.FGetPoint(0), Curve.FGetPoint(Curve.FGetNumberOfPoints() - 1)) <= 0.001f;
}

TEST(MeshSection, WaterlineOfABoxIsOneClosedLoop) {
  TVeskPolyMesh box;
  AddBox(box, C(0, 0, 0), C(2, 1, 1));
  TVeskPolyLineList curves;
  ASSERT_TRUE(box.IntersectPlane(HorizontalPlane(0.25f), curves));
  ASSERT_EQ(curves.size(), 1u);
  TVeskPolyLine& loop = *curves[0];
  EXPECT_EQ(loop.FGetNumberOfPoints(), 5);
  EXPECT_TRUE(IsClosedCurve(loop));
  EXPECT_EQ(loop.Color, clBlack);
  EXPECT_NEAR(static_cast<double>(loop.ChordLength(0, 1)), 6, 1e-5);
  for (int i = 0; i < loop.FGetNumberOfPoints(); ++i) EXPECT_NEAR(loop.FGetPoint(i).Z, 0.25, 1e-6);
}

TEST(MeshSection, PlaneMissingTheMeshGivesNothing) {
  TVeskPolyMesh box;
  AddBox(box, C(0, 0, 0), C(1, 1, 1));
  TVeskPolyLineList curves;
  curves.push_back(std::make_unique<TVeskPolyLine>());
  EXPECT_FALSE(box.IntersectPlane(HorizontalPlane(2), curves));
  EXPECT_EQ(curves.size(), 1u);
}

TEST(MeshSection, SphereSectionIsACircle) {
  TVeskPolyMesh sphere;
  AddSphere(sphere, C(1, 1, 1), 2, 32);
  TVeskPolyLineList curves;
  ASSERT_TRUE(sphere.IntersectPlane(SetPlane(0.6f, 0.8f, 0, -1.4f), curves));  // through the centre
  ASSERT_EQ(curves.size(), 1u);
  EXPECT_TRUE(IsClosedCurve(*curves[0]));
  EXPECT_NEAR(static_cast<double>(curves[0]->ChordLength(0, 1)), static_cast<double>(4 * Pi), 0.25);
}

TEST(MeshSection, NonConvexFacesGiveSeparateLoops) {
  // The legs of a U-shaped prism: its end faces cross the plane four times.
  TVeskPolyMesh prism;
  AddPrism(prism, {{0, 0}, {3, 0}, {3, 2}, {2, 2}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, 1);
  TVeskPolyLineList curves;
  ASSERT_TRUE(prism.IntersectPlane(SetPlane(0, 1, 0, -1.5f), curves));
  ASSERT_EQ(curves.size(), 2u);
  for (const auto& c : curves) {
    EXPECT_TRUE(IsClosedCurve(*c));
    EXPECT_NEAR(static_cast<double>(c->ChordLength(0, 1)), 4, 1e-5);
    EXPECT_EQ(c->Color, clBlack);
  }
}

TEST(MeshSection, OpenSectionOfAClosedMeshIsRed) {
  // The plane only touches the box along one vertical edge.
  TVeskPolyMesh box;
  AddBox(box, C(0, 0, 0), C(1, 1, 1));
  TVeskPolyLineList curves;
  ASSERT_TRUE(box.IntersectPlane(SetPlane(0.70710678f, 0.70710678f, 0, 0), curves));
  ASSERT_EQ(curves.size(), 1u);
  EXPECT_EQ(curves[0]->FGetNumberOfPoints(), 2);
  EXPECT_EQ(curves[0]->Color, clRed);
}

TEST(MeshSection, SectionsOfAnOpenMeshAreNeverRecoloured) {
  TVeskPolyMesh box;
  AddBox(box, C(0, 0, 0), C(1, 1, 1));
  box.FGetFace(1)->Delete();  // the top
  TVeskPolyLineList curves;
  ASSERT_TRUE(box.IntersectPlane(SetPlane(1, 0, 0, -0.5f), curves));
  ASSERT_EQ(curves.size(), 1u);
  EXPECT_FALSE(IsClosedCurve(*curves[0]));
  EXPECT_EQ(curves[0]->FGetNumberOfPoints(), 4);
  EXPECT_EQ(curves[0]->Color, clBlack);
  EXPECT_NEAR(static_cast<double>(curves[0]->ChordLength(0, 1)), 3, 1e-5);
}

TEST(MeshSection, BoundaryEdgeInThePlaneIsASection) {
  TVeskPolyMesh mesh;
  ASSERT_TRUE(mesh.AddFace({C(0, 0, 0), C(1, 0, 0), C(1, 1, 0), C(0, 1, 0)}, 4));
  TVeskPolyLineList curves;
  ASSERT_TRUE(mesh.IntersectPlane(SetPlane(0, 1, 0, 0), curves));
  ASSERT_EQ(curves.size(), 1u);
  EXPECT_EQ(curves[0]->FGetNumberOfPoints(), 2);
  EXPECT_NEAR(static_cast<double>(curves[0]->ChordLength(0, 1)), 1, 1e-6);
}

}  // namespace
