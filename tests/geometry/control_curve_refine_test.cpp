// Control curves following the refinement of the net.

#include <gtest/gtest.h>

#include "geometry/curves/spline.h"
#include "geometry/subdivision_fixture.h"

namespace {

TVeskSubdivisionControlCurve* AddCurve(TVeskSubdivisionSurface& S, std::initializer_list<T3DCoordinate> Points) {
  auto* curve = new TVeskSubdivisionControlCurve(&S);
  for (const T3DCoordinate& p : Points) curve->AddPoint(PointAt(S, p));
  S.AddControlCurve(curve);
  curve->AttachToEdges();
  return curve;
}

}  // namespace

TEST(ControlCurveRefine, CurveOverThreePointsRunsThroughFiveRefinedPointsAfterOneLevel) {
  TVeskSubdivisionSurface s;
  AddGrid(s, 3, 3);
  TVeskSubdivisionControlCurve* curve = AddCurve(s, {C(0, 1, 0), C(1, 1, 0), C(2, 1, 0)});
  s.FSetDesiredSubdivisionLevel(1);
  s.Rebuild();
  ASSERT_EQ(curve->RefinedPoints.Count(), 5);
  EXPECT_TRUE(curve->Build);
  EXPECT_EQ(curve->Spline->FGetNumberOfPoints(), 5);
  // The data slots hold the vertex points that now stand for the control points.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(curve->Points.GetData(i), curve->RefinedPoints[2 * i]);
  // The refined edges along the curve carry it.
  for (int i = 1; i < 5; ++i) {
    const TVeskSubdivisionEdge* e = TVeskSubdivisionSurface::EdgeExists(curve->RefinedPoints[i - 1], curve->RefinedPoints[i]);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->Curve, curve);
  }
  s.FSetDesiredSubdivisionLevel(3);
  s.Rebuild();
  EXPECT_EQ(curve->RefinedPoints.Count(), 17);
}

TEST(ControlCurveRefine, CurveFollowsAMovedPoint) {
  TVeskSubdivisionSurface s;
  AddGrid(s, 3, 3);
  TVeskSubdivisionControlCurve* curve = AddCurve(s, {C(0, 1, 0), C(1, 1, 0), C(2, 1, 0)});
  s.FSetDesiredSubdivisionLevel(2);
  s.Rebuild();
  PointAt(s, C(1, 1, 0))->FSetCoordinate(C(1, 1, 1));
  s.Rebuild();
  ASSERT_EQ(curve->RefinedPoints.Count(), 9);
  EXPECT_GT(curve->Spline->FGetPoint(4).Z, 0.3f);
  EXPECT_EQ(curve->Spline->FGetPoint(4), curve->RefinedPoints[4]->FGetCoordinate());
}

TEST(ControlCurveRefine, KnucklesWhereTheCurveCrossesACreaseOrPassesACorner) {
  TVeskSubdivisionSurface s;
  AddGrid(s, 3, 3);
  for (int j = 1; j < 3; ++j) EdgeBetween(s, C(float(j - 1), 1, 0), C(float(j), 1, 0))->FSetCrease(true);
  TVeskSubdivisionControlCurve* across = AddCurve(s, {C(1, 0, 0), C(1, 1, 0), C(1, 2, 0)});
  TVeskSubdivisionControlCurve* along = AddCurve(s, {C(0, 1, 0), C(1, 1, 0), C(2, 1, 0)});
  TVeskSubdivisionControlCurve* corner = AddCurve(s, {C(1, 0, 0), C(0, 0, 0), C(0, 1, 0)});
  s.FSetDesiredSubdivisionLevel(1);
  s.Rebuild();
  ASSERT_EQ(across->Spline->FGetNumberOfPoints(), 5);
  EXPECT_TRUE(across->Spline->FGetKnuckle(2));
  for (int i = 1; i < 4; ++i) EXPECT_FALSE(along->Spline->FGetKnuckle(i)) << i;
  EXPECT_TRUE(corner->Spline->FGetKnuckle(2));
}

TEST(ControlCurveRefine, CurveAddedToABuiltSurfaceIsRefinedOnTheKeptMesh) {
  TVeskSubdivisionSurface s;
  AddGrid(s, 3, 3);
  s.FSetDesiredSubdivisionLevel(2);
  s.Rebuild();
  const uint64_t serial = s.Points[0]->Serial();
  TVeskSubdivisionControlCurve* curve = AddCurve(s, {C(0, 1, 0), C(1, 1, 0), C(2, 1, 0)});
  s.Rebuild();
  EXPECT_EQ(s.Points[0]->Serial(), serial);
  ASSERT_EQ(curve->RefinedPoints.Count(), 9);
  for (int i = 1; i < 9; ++i)
    EXPECT_EQ(TVeskSubdivisionSurface::EdgeExists(curve->RefinedPoints[i - 1], curve->RefinedPoints[i])->Curve, curve);
  curve->Delete();
  s.Rebuild();
  for (const TVeskSubdivisionEdge* e : s.Edges) EXPECT_EQ(e->Curve, nullptr);
}
