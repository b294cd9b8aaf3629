#include <gtest/gtest.h>

#include "subdivision_fixture.h"
#include "support/scripted_messages.h"

namespace {

TEST(SubdivisionEdit, SplittingACreaseEdgeKeepsTheCreaseOnBothHalves) {
  TVeskSubdivisionSurface s;
  AddGrid(s, 2, 3);
  TVeskSubdivisionControlEdge* middle = EdgeBetween(s, C(1, 0, 0), C(1, 1, 0));
  middle->FSetCrease(true);
  TVeskSubdivisionControlPoint* p = middle->InsertControlPoint(C(1, 0.5f, 0));
  EXPECT_CONSISTENT(s);
  EXPECT_EQ(p->VertexType, vtCrease);
  EXPECT_EQ(p->FGetNumberOfFaces(), 2);
  TVeskSubdivisionControlEdge* lower = EdgeBetween(s, C(1, 0, 0), C(1, 0.5f, 0));
  TVeskSubdivisionControlEdge* upper = EdgeBetween(s, C(1, 0.5f, 0), C(1, 1, 0));
  ASSERT_TRUE(lower && upper);
  EXPECT_TRUE(lower->Crease && upper->Crease);
  EXPECT_EQ(upper->FGetNumberOfFaces(), 2);
  for (const TVeskSubdivisionFace* f : p->Faces) {
    const int n = f->FGetNumberOfPoints();
    const int i = f->IndexOfPoint(p);
    const auto* prev = f->FGetPoint((i + n - 1) % n);
    const auto* next = f->FGetPoint((i + 1) % n);
    EXPECT_TRUE((prev == PointAt(s, C(1, 0, 0)) && next == PointAt(s, C(1, 1, 0))) ||
                (prev == PointAt(s, C(1, 1, 0)) && next == PointAt(s, C(1, 0, 0))));
  }
}

TEST(SubdivisionEdit, CollapsingTheEdgeBetweenTwoQuadsGivesAHexagon) {
  TVeskSubdivisionSurface s;
  AddGrid(s, 2, 3);
  EdgeBetween(s, C(1, 0, 0), C(1, 1, 0))->Collapse();
  EXPECT_CONSISTENT(s);
  ASSERT_EQ(s.FGetNumberOfControlFaces(), 1);
  EXPECT_EQ(s.FGetControlFace(0)->FGetNumberOfPoints(), 6);
  EXPECT_EQ(s.FGetNumberOfControlEdges(), 6);
  EXPECT_EQ(EdgeBetween(s, C(1, 0, 0), C(1, 1, 0)), nullptr);
  EXPECT_NEAR(s.FGetControlFace(0)->FGetArea(), 2.0f, 1e-6f);
}

TEST(SubdivisionEdit, CollapseNeedsTwoFacesAndEndsWithMoreThanTwoEdges) {
  TVeskSubdivisionSurface s;
  AddUnitSquare(s);
  s.FGetControlEdge(0)->Collapse();
  EXPECT_EQ(s.FGetNumberOfControlEdges(), 4);
  EXPECT_CONSISTENT(s);
}

TEST(SubdivisionEdit, CollapsingABoundaryPointMergesItsFacesAndJoinsItsNeighbours) {
  TVeskSubdivisionSurface s;
  AddGrid(s, 2, 3);
  PointAt(s, C(1, 0, 0))->Collapse();
  EXPECT_CONSISTENT(s);
  EXPECT_EQ(PointAt(s, C(1, 0, 0)), nullptr);
  ASSERT_EQ(s.FGetNumberOfControlFaces(), 1);
  EXPECT_EQ(s.FGetControlFace(0)->FGetNumberOfPoints(), 5);
  TVeskSubdivisionControlEdge* joined = EdgeBetween(s, C(0, 0, 0), C(2, 0, 0));
  ASSERT_NE(joined, nullptr);
  EXPECT_TRUE(joined->Crease);
}

TEST(SubdivisionEdit, CollapsingAnInteriorPointClosesTheHoleWithOneFace) {
  TVeskSubdivisionSurface s;
  TVeskSubdivisionLayer* layer = s.AddNewLayer();
  s.ImportGrid(PlaneGrid(3, 3), 3, false, layer, 3);
  PointAt(s, C(1, 1, 0))->Collapse();
  EXPECT_CONSISTENT(s);
  ASSERT_EQ(s.FGetNumberOfControlFaces(), 1);
  EXPECT_EQ(s.FGetControlFace(0)->FGetNumberOfPoints(), 8);
  EXPECT_EQ(s.FGetControlFace(0)->FGetLayer(), layer);
  EXPECT_EQ(s.FGetNumberOfControlPoints(), 8);
  EXPECT_EQ(s.FGetNumberOfControlEdges(), 8);
}

TEST(SubdivisionEdit, DeletingAFaceTakesTheEdgesAndPointsOnlyItUsed) {
  TVeskSubdivisionSurface s;
  AddGrid(s, 2, 3);
  PointAt(s, C(0, 0, 0))->FSetSelected(true);
  auto* first = static_cast<TVeskSubdivisionControlFace*>(PointAt(s, C(0, 0, 0))->FGetFace(0));
  ASSERT_NE(first, nullptr);
  first->FSetSelected(true);
  first->Delete();
  EXPECT_CONSISTENT(s);
  EXPECT_EQ(s.FGetNumberOfControlFaces(), 1);
  EXPECT_EQ(s.FGetNumberOfControlPoints(), 4);
  EXPECT_EQ(s.FGetNumberOfControlEdges(), 4);
  EXPECT_EQ(s.FGetNumberOfSelectedControlPoints(), 0);
  EXPECT_EQ(s.FGetNumberOfSelectedControlFaces(), 0);
  EXPECT_TRUE(EdgeBetween(s, C(1, 0, 0), C(1, 1, 0))->Crease);
}

TEST(SubdivisionEdit, DeletingAPointTakesItsEdgesAndFaces) {
  TVeskSubdivisionSurface s;
  AddGrid(s, 2, 3);
  PointAt(s, C(0, 0, 0))->Delete();
  EXPECT_CONSISTENT(s);
  EXPECT_EQ(s.FGetNumberOfControlFaces(), 1);
  AddGrid(s, 3, 3);
  PointAt(s, C(1, 1, 0))->Delete();
  EXPECT_CONSISTENT(s);
}

TEST(SubdivisionEdit, DeleteSelectedLeavesALockedPointSelected) {
  TVeskSubdivisionSurface s;
  AddGrid(s, 2, 3);
  TVeskSubdivisionControlPoint* locked = PointAt(s, C(2, 1, 0));
  locked->FSetLocked(true);
  locked->FSetSelected(true);
  PointAt(s, C(0, 0, 0))->FSetSelected(true);
  s.DeleteSelected();
  EXPECT_CONSISTENT(s);
  EXPECT_EQ(PointAt(s, C(2, 1, 0)), locked);
  EXPECT_TRUE(locked->FGetSelected());
  EXPECT_EQ(PointAt(s, C(0, 0, 0)), nullptr);
}

TEST(SubdivisionEdit, DeleteSelectedCopesWithCascades) {
  TVeskSubdivisionSurface s;
  AddGrid(s, 4, 4);
  for (TVeskSubdivisionControlEdge* e : s.ControlEdges()) e->FSetSelected(true);
  for (TVeskSubdivisionControlFace* f : s.ControlFaces()) f->FSetSelected(true);
  for (TVeskSubdivisionControlPoint* p : s.ControlPoints()) p->FSetSelected(true);
  s.DeleteSelected();
  EXPECT_CONSISTENT(s);
  EXPECT_EQ(s.FGetNumberOfControlPoints(), 0);
  EXPECT_EQ(s.FGetNumberOfControlEdges(), 0);
}

TEST(SubdivisionEdit, InsertingAnEdgeSplitsAFaceOnlyAcrossIt) {
  TVeskSubdivisionSurface s;
  TVeskSubdivisionLayer* layer = s.AddNewLayer();
  TVeskSubdivisionControlFace* quad = AddUnitSquare(s);
  ASSERT_EQ(quad->FGetLayer(), layer);
  auto* a = PointAt(s, C(0, 0, 0));
  auto* b = PointAt(s, C(1, 0, 0));
  auto* c = PointAt(s, C(1, 0, 1));
  EXPECT_EQ(quad->InsertEdge(a, b), nullptr);
  TVeskSubdivisionControlEdge* diagonal = quad->InsertEdge(a, c);
  ASSERT_NE(diagonal, nullptr);
  EXPECT_FALSE(diagonal->Crease);
  EXPECT_EQ(diagonal->FGetNumberOfFaces(), 2);
  ASSERT_EQ(s.FGetNumberOfControlFaces(), 2);
  for (const TVeskSubdivisionControlFace* f : s.ControlFaces()) {
    EXPECT_EQ(f->FGetNumberOfPoints(), 3);
    EXPECT_EQ(f->FGetLayer(), layer);
  }
  EXPECT_CONSISTENT(s);
}

TEST(SubdivisionEdit, SelectingConnectedFacesStopsAtCreases) {
  TVeskSubdivisionSurface s;
  AddGrid(s, 2, 4);
  EdgeBetween(s, C(2, 0, 0), C(2, 1, 0))->FSetCrease(true);
  TVeskSubdivisionControlFace* first = static_cast<TVeskSubdivisionControlFace*>(PointAt(s, C(0, 0, 0))->FGetFace(0));
  first->FSetSelected(true);
  first->SelectConnected();
  EXPECT_EQ(s.FGetNumberOfSelectedControlFaces(), 2);
  EXPECT_CONSISTENT(s);
}

TEST(SubdivisionEdit, ExtrudingABoundaryEdgeAddsAFaceAndReturnsTheNewEdge) {
  TVeskSubdivisionSurface s;
  AddUnitSquare(s);
  TVeskSubdivisionLayer* active = s.AddNewLayer();
  TFasterList<TVeskSubdivisionControlEdge> edges;
  edges.Add(EdgeBetween(s, C(0, 0, 0), C(1, 0, 0)));
  s.ExtrudeEdges(edges, C(0, 0, -1));
  EXPECT_CONSISTENT(s);
  EXPECT_EQ(s.FGetNumberOfControlPoints(), 6);
  EXPECT_EQ(s.FGetNumberOfControlFaces(), 2);
  EXPECT_EQ(s.FGetNumberOfControlEdges(), 7);
  ASSERT_EQ(edges.Count(), 1);
  EXPECT_EQ(edges[0], EdgeBetween(s, C(0, 0, -1), C(1, 0, -1)));
  EXPECT_EQ(active->FGetNumberOfFaces(), 1);
  EXPECT_TRUE(EdgeBetween(s, C(0, 0, 0), C(1, 0, 0))->Crease);
  EXPECT_EQ(PointAt(s, C(0, 0, -1))->VertexType, vtCorner);
}

TEST(SubdivisionEdit, ConnectingTwoJoinedPointsWarnsOnceAndDeselects) {
  TScriptedMessages messages;
  TVeskSubdivisionSurface s;
  AddUnitSquare(s);
  PointAt(s, C(0, 0, 0))->FSetSelected(true);
  PointAt(s, C(1, 0, 0))->FSetSelected(true);
  s.ConnectSelectedPoints();
  ASSERT_EQ(messages.Shown.size(), 1u);
  EXPECT_EQ(messages.Shown[0].Text, "Edge already exists!");
  EXPECT_EQ(s.FGetNumberOfSelectedControlPoints(), 0);
}

TEST(SubdivisionEdit, ConnectingOppositeCornersSplitsTheQuad) {
  TScriptedMessages messages;
  TVeskSubdivisionSurface s;
  AddUnitSquare(s);
  PointAt(s, C(0, 0, 0))->FSetSelected(true);
  PointAt(s, C(1, 0, 1))->FSetSelected(true);
  s.ConnectSelectedPoints();
  EXPECT_TRUE(messages.Shown.empty());
  EXPECT_EQ(s.FGetNumberOfControlFaces(), 2);
  EXPECT_NE(EdgeBetween(s, C(0, 0, 0), C(1, 0, 1)), nullptr);
  EXPECT_EQ(s.FGetNumberOfSelectedControlPoints(), 0);
  EXPECT_CONSISTENT(s);
}

TEST(SubdivisionEdit, EdgeLoopRunsStraightThroughRegularPoints) {
  TVeskSubdivisionSurface s;
  AddGrid(s, 4, 4);
  TVeskSubdivisionControlEdge* first = EdgeBetween(s, C(0, 1, 0), C(1, 1, 0));
  first->FSetSelected(true);
  first->SelectEdgeLoop();
  EXPECT_EQ(s.FGetNumberOfSelectedControlEdges(), 3);
  EXPECT_TRUE(EdgeBetween(s, C(2, 1, 0), C(3, 1, 0))->FGetSelected());
  EXPECT_CONSISTENT(s);
}

class SubdivisionCurveEdit : public ::testing::Test {
protected:
  TVeskSubdivisionControlCurve* AddCurve(std::initializer_list<T3DCoordinate> Points) {
    auto* curve = new TVeskSubdivisionControlCurve(&S);
    for (const T3DCoordinate& p : Points) curve->AddPoint(PointAt(S, p));
    S.AddControlCurve(curve);
    curve->AttachToEdges();
    return curve;
  }
  void SetUp() override { AddGrid(S, 3, 4); }
  TVeskSubdivisionSurface S;
};

TEST_F(SubdivisionCurveEdit, CollapsingTheMiddleEdgeSplitsTheCurveInTwo) {
  AddCurve({C(0, 1, 0), C(1, 1, 0), C(2, 1, 0), C(3, 1, 0)})->FSetSelected(true);
  EdgeBetween(S, C(1, 1, 0), C(2, 1, 0))->Collapse();
  EXPECT_CONSISTENT(S);
  ASSERT_EQ(S.FGetNumberOfControlCurves(), 2);
  for (const TVeskSubdivisionControlCurve* c : S.ControlCurves()) {
    EXPECT_EQ(c->FGetNumberOfControlPoints(), 2);
    EXPECT_TRUE(c->FGetSelected());
  }
  EXPECT_EQ(EdgeBetween(S, C(0, 1, 0), C(1, 1, 0))->Curve, S.FGetControlCurve(0));
}

TEST_F(SubdivisionCurveEdit, DeletingTheFirstEdgeLeavesTheRest) {
  AddCurve({C(0, 1, 0), C(1, 1, 0), C(2, 1, 0)});
  EdgeBetween(S, C(0, 1, 0), C(1, 1, 0))->Delete();
  EXPECT_CONSISTENT(S);
  ASSERT_EQ(S.FGetNumberOfControlCurves(), 1);
  EXPECT_EQ(S.FGetControlCurve(0)->FGetNumberOfControlPoints(), 2);
}

TEST_F(SubdivisionCurveEdit, SplittingAnEdgeOfTheCurvePutsThePointOnIt) {
  TVeskSubdivisionControlCurve* curve = AddCurve({C(0, 1, 0), C(1, 1, 0), C(2, 1, 0)});
  TVeskSubdivisionControlPoint* p = EdgeBetween(S, C(1, 1, 0), C(2, 1, 0))->InsertControlPoint(C(1.5f, 1, 0));
  ASSERT_EQ(curve->FGetNumberOfControlPoints(), 4);
  EXPECT_EQ(curve->FGetControlPoint(2), p);
  EXPECT_EQ(EdgeBetween(S, C(1.5f, 1, 0), C(2, 1, 0))->Curve, curve);
  EXPECT_CONSISTENT(S);
}

TEST_F(SubdivisionCurveEdit, DeletingAMiddlePointKeepsThePartBeyondIt) {
  AddCurve({C(0, 1, 0), C(1, 1, 0), C(2, 1, 0), C(3, 1, 0)});
  PointAt(S, C(1, 1, 0))->Delete();
  EXPECT_CONSISTENT(S);
  ASSERT_EQ(S.FGetNumberOfControlCurves(), 1);
  const TVeskSubdivisionControlCurve* rest = S.FGetControlCurve(0);
  ASSERT_EQ(rest->FGetNumberOfControlPoints(), 2);
  EXPECT_EQ(rest->FGetControlPoint(0), PointAt(S, C(2, 1, 0)));
  EXPECT_EQ(rest->FGetControlPoint(1), PointAt(S, C(3, 1, 0)));
}

TEST_F(SubdivisionCurveEdit, DeletingAPointOfTheCurveLeavesNoReferenceToIt) {
  AddCurve({C(0, 1, 0), C(1, 1, 0), C(2, 1, 0), C(3, 1, 0)});
  PointAt(S, C(3, 1, 0))->Delete();
  EXPECT_CONSISTENT(S);
  PointAt(S, C(1, 1, 0))->Delete();
  EXPECT_CONSISTENT(S);
}

}  // namespace
