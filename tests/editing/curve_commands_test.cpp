// The control-curve commands and the stations, buttocks, waterlines and diagonals
// of the model, headless.

#include <algorithm>

#include "analysis/hydrostatic_calc.h"
#include "geometry/curves/spline.h"
#include "model/display.h"
#include "model/intersection.h"
#include "model/marker.h"
#include "net_fixture.h"

namespace {

class CurveCommands : public NetTest {
protected:
  void SetUp() override {
    NetTest::SetUp();
    G = MakePatch(3, 4, [](int r, int c) { return T3DCoordinate{float(c), 1, float(r)}; });
  }
  std::vector<std::vector<TVeskSubdivisionControlPoint*>> G;
};

TEST_F(CurveCommands, NewCurveMakesOneCurvePerChainOfSelectedEdges) {
  Edge(G[0][1], G[0][2])->FSetSelected(true);
  Edge(G[2][2], G[2][3])->FSetSelected(true);
  Edge(G[0][0], G[0][1])->FSetSelected(true);
  Model->GetDisplay().SetShowControlCurves(false);
  Model->SetFileChanged(false);
  const std::vector<uint8_t> Before = Record();
  Edit->NewCurve();
  ASSERT_EQ(Surface().FGetNumberOfControlCurves(), 2);
  std::vector<int> Lengths;
  for (const TVeskSubdivisionControlCurve* C : Surface().ControlCurves())
    Lengths.push_back(C->FGetNumberOfControlPoints());
  std::sort(Lengths.begin(), Lengths.end());
  EXPECT_EQ(Lengths, (std::vector<int>{2, 3}));
  for (const auto& [A, B] : {std::pair{G[0][0], G[0][1]}, std::pair{G[0][1], G[0][2]}, std::pair{G[2][2], G[2][3]}}) {
    const TVeskSubdivisionControlEdge* E = Edge(A, B);
    ASSERT_NE(E->Curve, nullptr);
    EXPECT_GE(E->Curve->Points.IndexOf(A), 0);
    EXPECT_GE(E->Curve->Points.IndexOf(B), 0);
    EXPECT_FALSE(E->FGetSelected());
  }
  EXPECT_TRUE(Model->GetDisplay().GetShowControlCurves());
  ExpectOneEntryThatUndoes(72, Before);
}

TEST_F(CurveCommands, NewCurveOnEdgesOfCurvesDoesNothing) {
  Edge(G[0][0], G[0][1])->FSetSelected(true);
  Edit->NewCurve();
  Model->ClearUndo();
  Model->SetFileChanged(false);
  Edge(G[0][0], G[0][1])->FSetSelected(true);
  const std::vector<uint8_t> Before = Record();
  Edit->NewCurve();
  EXPECT_EQ(Surface().FGetNumberOfControlCurves(), 1);
  ExpectUntouched(Before);
}

TEST_F(CurveCommands, ConvertToMarkerCopiesTheCurvesAsTheyAreNowWithoutUndo) {
  Edge(G[1][0], G[1][1])->FSetSelected(true);
  Edge(G[1][1], G[1][2])->FSetSelected(true);
  Edit->NewCurve();
  Model->ClearUndo();
  Edit->ConvertToMarker();
  EXPECT_EQ(Model->GetMarkerCount(), 0);

  // Moved after the curve was made: the marker follows the net of now.
  G[1][1]->FSetCoordinate({1, 1.5f, 1});
  Model->GetDisplay().SetShowMarkers(false);
  Model->SetFileChanged(false);
  TVeskSubdivisionControlCurve* Curve = Surface().FGetControlCurve(0);
  Curve->FSetSelected(true);
  Edit->ConvertToMarker();
  ASSERT_EQ(Model->GetMarkerCount(), 1);
  const TVeskSpline& Copy = Model->GetMarker(0)->GetCurve();
  ASSERT_EQ(Copy.FGetNumberOfPoints(), Curve->Spline->FGetNumberOfPoints());
  ASSERT_GT(Copy.FGetNumberOfPoints(), 2);
  for (int i = 0; i < Copy.FGetNumberOfPoints(); ++i) EXPECT_EQ(Copy.FGetPoint(i), Curve->Spline->FGetPoint(i));
  EXPECT_GT(Copy.FGetPoint(Copy.FGetNumberOfPoints() / 2).Y, 1.1f);
  EXPECT_FALSE(Copy.ShowCurvature);
  EXPECT_EQ(Model->GetUndoCount(), 0);
  EXPECT_TRUE(Model->GetFileChanged());
  EXPECT_TRUE(Model->GetDisplay().GetShowMarkers());
  EXPECT_EQ(Surface().FGetNumberOfControlCurves(), 1);
}

// A side of the hull in the plane y = 0.5: x from 0 to 6, z from 0 to 2.
class IntersectionCommands : public NetTest {
protected:
  void SetUp() override {
    NetTest::SetUp();
    MakePatch(3, 7, [](int r, int c) { return T3DCoordinate{float(c), 0.5f, float(r)}; });
  }
};

TEST_F(IntersectionCommands, AStationWithin1e5OfAnotherIsTheSame) {
  EXPECT_NE(Edit->AddIntersection(fiStation, 5.0f), nullptr);
  EXPECT_EQ(Edit->AddIntersection(fiStation, 5.0f), nullptr);
  EXPECT_EQ(Edit->AddIntersection(fiStation, 5.000001f), nullptr);
  EXPECT_EQ(Model->GetStationCount(), 1);
  EXPECT_EQ(Model->GetUndoCount(), 0);
  EXPECT_FALSE(Model->GetFileChanged());
}

TEST_F(IntersectionCommands, ADiagonalIsTheUnitPlaneOfYPlusZ) {
  TVeskIntersection* Diagonal = Edit->AddIntersection(fiDiagonal, 1.0f);
  ASSERT_NE(Diagonal, nullptr);
  EXPECT_EQ(Diagonal->Plane.a, 0.0f);
  EXPECT_EQ(Diagonal->Plane.b, 0.70710677f);
  EXPECT_EQ(Diagonal->Plane.c, 0.70710677f);
  EXPECT_EQ(Diagonal->Plane.d, -0.70710677f);
  EXPECT_GT(Diagonal->GetCount(), 0);
  EXPECT_EQ(Edit->AddIntersection(fiDiagonal, 1.0f), nullptr);
  EXPECT_EQ(Model->GetDiagonalCount(), 1);
}

TEST_F(IntersectionCommands, EachListStaysInOrderOfDistance) {
  for (float X : {3.0f, 1.0f, 2.0f}) ASSERT_NE(Edit->AddIntersection(fiStation, X), nullptr);
  ASSERT_EQ(Model->GetStationCount(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Model->GetStation(i)->Plane.d, -(i + 1.0f));
  EXPECT_EQ(Model->GetStation(0)->IntersectionType, fiStation);
}

TEST_F(IntersectionCommands, AListReadOutOfOrderIsSortedWhole) {
  for (float X : {4.0f, 2.0f}) {
    auto* Station = new TVeskIntersection(Model.get());
    Station->IntersectionType = fiStation;
    Station->Plane = TVeskPlane{1, 0, 0, -X};
    Model->Stations.Add(Station);
  }
  ASSERT_NE(Edit->AddIntersection(fiStation, 3.0f), nullptr);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Model->GetStation(i)->Plane.d, -(i + 2.0f));
}

TEST_F(IntersectionCommands, APlaneMissingTheHullGivesNothing) {
  EXPECT_EQ(Edit->AddIntersection(fiStation, 10.0f), nullptr);
  EXPECT_EQ(Edit->AddIntersection(fiWaterline, 5.0f), nullptr);
  EXPECT_EQ(Model->GetStationCount() + Model->GetWaterlineCount(), 0);
}

TEST_F(IntersectionCommands, TheDialogsChangesAreKeptOnCloseAndUndoneOtherwise) {
  TVeskHydrostaticCalc Calc(Model.get());
  const auto AddStation = [](bool Close) {
    return [Close](TVeskCraft&, const TVeskAddIntersection& Add) { return Add(fiStation, 2.0f) != nullptr && Close; };
  };
  Calc.SetCalculated(true);
  const std::vector<uint8_t> Before = Record();
  Dialogs.IntersectionRuns.push_back(AddStation(false));
  Edit->IntersectionDialog();
  EXPECT_EQ(Model->GetStationCount(), 0);
  EXPECT_EQ(Model->GetUndoCount(), 0);
  EXPECT_EQ(Record(), Before);
  EXPECT_FALSE(Calc.GetCalculated());

  Calc.SetCalculated(true);
  Dialogs.IntersectionRuns.push_back(AddStation(true));
  Edit->IntersectionDialog();
  EXPECT_EQ(Model->GetStationCount(), 1);
  ASSERT_EQ(Model->GetUndoCount(), 1);
  EXPECT_EQ(UndoText(0), Userstring(370));
  EXPECT_FALSE(Calc.GetCalculated());
  ASSERT_TRUE(Undo(*Model));
  EXPECT_EQ(Record(), Before);
}

}  // namespace
