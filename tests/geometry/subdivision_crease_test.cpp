#include <gtest/gtest.h>

#include "subdivision_fixture.h"

namespace {

class SubdivisionCrease : public ::testing::Test {
protected:
  void SetUp() override { AddGrid(S, 3, 3); }
  TVeskSubdivisionControlEdge* Spoke(float X, float Y) { return EdgeBetween(S, C(1, 1, 0), C(X, Y, 0)); }
  TVeskSubdivisionControlPoint* Middle() { return PointAt(S, C(1, 1, 0)); }
  TVeskSubdivisionSurface S;
};

TEST_F(SubdivisionCrease, CreaseEdgesAtAPointGiveItsType) {
  struct Step {
    float X, Y;
    bool Crease;
    TVeskVertexType Expected;
  };
  // A corner stays a corner until it has two faces or more and exactly two creases.
  const Step steps[] = {{1, 0, true, vtDart},  {1, 2, true, vtCrease}, {0, 1, true, vtCorner},
                        {2, 1, true, vtCorner}, {2, 1, false, vtCorner}, {0, 1, false, vtCrease},
                        {1, 2, false, vtDart},  {1, 0, false, vtRegular}};
  EXPECT_EQ(Middle()->VertexType, vtRegular);
  for (const Step& step : steps) {
    Spoke(step.X, step.Y)->FSetCrease(step.Crease);
    EXPECT_EQ(Middle()->VertexType, step.Expected) << step.X << "," << step.Y << " " << step.Crease;
    EXPECT_CONSISTENT(S);
  }
}

TEST_F(SubdivisionCrease, CornerWithOneFaceStaysACorner) {
  TVeskSubdivisionControlPoint* corner = PointAt(S, C(0, 0, 0));
  ASSERT_EQ(corner->VertexType, vtCorner);
  TVeskSubdivisionControlEdge* wire = S.AddControlEdge(corner, S.AddControlPoint(C(-1, -1, 0)));
  wire->FSetCrease(true);
  wire->FSetCrease(false);
  EXPECT_EQ(corner->VertexType, vtCorner);
}

TEST_F(SubdivisionCrease, BoundaryEdgeStaysACreaseAndLeavesTypesAlone) {
  TVeskSubdivisionControlEdge* boundary = EdgeBetween(S, C(0, 0, 0), C(1, 0, 0));
  const TVeskVertexType before = PointAt(S, C(1, 0, 0))->VertexType;
  boundary->FSetCrease(false);
  EXPECT_TRUE(boundary->Crease);
  EXPECT_EQ(PointAt(S, C(1, 0, 0))->VertexType, before);
}

TEST_F(SubdivisionCrease, SettingTheSameFlagKeepsTheBuild) {
  S.Rebuild();
  ASSERT_TRUE(S.FGetBuild());
  Spoke(1, 0)->FSetCrease(false);
  EXPECT_TRUE(S.FGetBuild());
  Spoke(1, 0)->FSetCrease(true);
  EXPECT_FALSE(S.FGetBuild());
}

TEST_F(SubdivisionCrease, EdgeLeftWithOneFaceBecomesACrease) {
  TVeskSubdivisionControlEdge* spoke = Spoke(1, 0);
  ASSERT_EQ(spoke->FGetNumberOfFaces(), 2);
  static_cast<TVeskSubdivisionControlFace*>(spoke->FGetFace(0))->Delete();
  EXPECT_TRUE(spoke->Crease);
  // The deleted quad had two spokes; both are open now.
  EXPECT_EQ(Middle()->VertexType, vtCrease);
  EXPECT_CONSISTENT(S);
}

TEST_F(SubdivisionCrease, DeletingACreaseEdgeRecountsItsEnds) {
  Spoke(1, 0)->FSetCrease(true);
  Spoke(1, 2)->FSetCrease(true);
  ASSERT_EQ(Middle()->VertexType, vtCrease);
  // A wire edge, so that deleting it takes no faces along.
  TVeskSubdivisionControlEdge* wire = S.AddControlEdge(Middle(), S.AddControlPoint(C(1, 1, 5)));
  wire->FSetCrease(true);
  ASSERT_EQ(Middle()->VertexType, vtCorner);
  Spoke(1, 2)->FSetCrease(false);
  EXPECT_EQ(Middle()->VertexType, vtCrease);  // a corner with four faces and two creases
  wire->Delete();
  EXPECT_EQ(Middle()->VertexType, vtDart);
  EXPECT_CONSISTENT(S);
}

TEST(SubdivisionEdgeColour, EdgeOfThreeFacesIsLimeUnlessSelected) {
  TVeskSubdivisionSurface s;
  AddFace(s, {C(0, 0, 0), C(1, 0, 0), C(0.5f, 1, 0)});
  AddFace(s, {C(1, 0, 0), C(0, 0, 0), C(0.5f, 0, 1)});
  AddFace(s, {C(0, 0, 0), C(1, 0, 0), C(0.5f, -1, 0.2f)});
  TVeskSubdivisionControlEdge* shared = EdgeBetween(s, C(0, 0, 0), C(1, 0, 0));
  ASSERT_EQ(shared->FGetNumberOfFaces(), 3);
  EXPECT_EQ(shared->FGetColor(), 0x00FF00u);
  shared->FSetSelected(true);
  EXPECT_EQ(shared->FGetColor(), s.SelectColor);
  EXPECT_CONSISTENT(s);
}

TEST(SubdivisionLeak, OpenEdgeOfASymmetricHullOnTheCentrePlaneIsNoLeak) {
  TVeskSubdivisionSurface s;
  AddFace(s, {C(0, 0, 0), C(1, 0, 0), C(1, 1, 0), C(0, 1, 0)});
  TVeskSubdivisionControlEdge* centre = EdgeBetween(s, C(0, 0, 0), C(1, 0, 0));
  TVeskSubdivisionControlEdge* side = EdgeBetween(s, C(1, 0, 0), C(1, 1, 0));
  EXPECT_FALSE(centre->FGetIsLeak());
  EXPECT_TRUE(side->FGetIsLeak());
  EXPECT_FALSE(PointAt(s, C(0, 0, 0))->FGetIsLeak());
  s.FGetLayer(0)->FSetSymmetric(false);
  EXPECT_TRUE(centre->FGetIsLeak());
  EXPECT_TRUE(PointAt(s, C(0, 0, 0))->FGetIsLeak());
  s.FGetLayer(0)->FSetSymmetric(true);
  PointAt(s, C(1, 0, 0))->FSetCoordinate(C(1, 0.01f, 0));
  EXPECT_TRUE(centre->FGetIsLeak());
}

}  // namespace
