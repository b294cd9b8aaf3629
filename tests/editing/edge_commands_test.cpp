// The edge commands, headless: selections and scripted answers in, the net, its
// selection and the undo list out.

#include "net_fixture.h"
#include "model/project_settings.h"

namespace {

class EdgeCommands : public NetTest {
protected:
  // 3 x 3 points in the plane x = 0 (y 1 .. 3, z 0 .. 2), four quads.
  void SetUp() override {
    NetTest::SetUp();
    G = MakePatch(3, 3, [](int r, int c) { return T3DCoordinate{0, 1.0f + c, float(r)}; });
  }

  TVeskSubdivisionControlEdge* Select(TVeskSubdivisionControlPoint* A, TVeskSubdivisionControlPoint* B) {
    TVeskSubdivisionControlEdge* E = Edge(A, B);
    E->FSetSelected(true);
    return E;
  }

  std::vector<std::vector<TVeskSubdivisionControlPoint*>> G;
};

TEST_F(EdgeCommands, WithoutSelectedEdgesNothingHappens) {
  const std::vector<uint8_t> Before = Record();
  Edit->EdgeCollapse();
  Edit->EdgeCrease();
  Edit->EdgeSplit();
  ExpectUntouched(Before);
}

TEST_F(EdgeCommands, CollapseOfBoundaryEdgesMakesNoEntry) {
  Select(G[0][0], G[0][1]);
  Select(G[0][1], G[0][2]);
  const std::vector<uint8_t> Before = Record();
  Edit->EdgeCollapse();
  ExpectUntouched(Before);
}

TEST_F(EdgeCommands, CollapseMergesTheFacesOfAnInnerEdge) {
  Select(G[1][0], G[1][1]);
  const std::vector<uint8_t> Before = Record();
  Edit->EdgeCollapse();
  EXPECT_EQ(FaceCount(), 3);
  EXPECT_EQ(Edge(G[1][0], G[1][1]), nullptr);
  ExpectOneEntryThatUndoes(73, Before);
}

// Every edge at once: collapses take neighbouring points and selected edges with
// them while the walk goes on.
TEST_F(EdgeCommands, CollapseOfEveryEdgeLeavesASoundNet) {
  MakePatch(4, 5, [](int r, int c) { return T3DCoordinate{5, 1.0f + c, float(r)}; });
  Edit->SelectAll();
  Model->SetActiveControlPoint(Point(4));
  const std::vector<uint8_t> Before = Record();
  Edit->EdgeCollapse();
  ExpectSound();
  const TVeskSubdivisionControlPoint* Active = Model->GetActiveControlPoint();
  EXPECT_TRUE(Active == nullptr || Surface().ControlPointExists(Active));
  EXPECT_LT(FaceCount(), 16);
  ExpectOneEntryThatUndoes(73, Before);
}

TEST_F(EdgeCommands, CreaseTogglesEachSelectedEdgeByItself) {
  TVeskSubdivisionControlEdge* Creased = Select(G[1][0], G[1][1]);
  TVeskSubdivisionControlEdge* Smooth = Select(G[1][1], G[1][2]);
  Creased->FSetCrease(true);
  Model->SetFileChanged(false);
  const std::vector<uint8_t> Before = Record();
  Edit->EdgeCrease();
  EXPECT_FALSE(Creased->Crease);
  EXPECT_TRUE(Smooth->Crease);
  EXPECT_TRUE(Creased->FGetSelected() && Smooth->FGetSelected());
  ExpectOneEntryThatUndoes(75, Before);
}

TEST_F(EdgeCommands, ExtrudeTakesBoundaryEdgesOnlyAndSelectsTheNewOuterEdges) {
  Select(G[2][0], G[2][1]);
  Select(G[1][0], G[1][1]);
  Dialogs.Vectors.push_back(T3DCoordinate{0, 0, 1});
  const std::vector<uint8_t> Before = Record();
  Edit->EdgeExtrude();
  ASSERT_EQ(Dialogs.VectorQuestions.size(), 1u);
  EXPECT_EQ(Dialogs.VectorQuestions[0].UnitText, "m");
  EXPECT_EQ(Dialogs.VectorQuestions[0].Preset, (T3DCoordinate{0, 0, 0}));
  EXPECT_EQ(PointCount(), 11);
  EXPECT_EQ(FaceCount(), 5);
  ASSERT_EQ(Surface().FGetNumberOfSelectedControlEdges(), 1);
  const TVeskSubdivisionControlEdge* Outer = Surface().FGetSelectedControlEdge(0);
  EXPECT_EQ(Outer->StartPoint->FGetCoordinate().Z, 3.0f);
  EXPECT_EQ(Outer->EndPoint->FGetCoordinate().Z, 3.0f);
  ExpectOneEntryThatUndoes(76, Before);
}

TEST_F(EdgeCommands, ExtrudeWithoutBoundaryEdgeTellsAndDeselects) {
  Select(G[1][0], G[1][1]);
  Dialogs.Vectors.push_back(T3DCoordinate{0, 0, 1});
  Edit->EdgeExtrude();
  EXPECT_EQ(LastMessage(), Userstring(77));
  EXPECT_EQ(Messages.Shown.back().DlgType, mtError);
  EXPECT_EQ(Surface().FGetNumberOfSelectedControlEdges(), 0);
  EXPECT_EQ(PointCount(), 9);
  ExpectNoEntry();
}

TEST_F(EdgeCommands, ExtrudeAsksInFeetForAnImperialProjectAndStopsOnCancel) {
  Model->GetProjectSettings().SetUnits(usImperial);
  Model->SetFileChanged(false);
  Select(G[2][0], G[2][1]);
  const std::vector<uint8_t> Before = Record();
  Edit->EdgeExtrude();
  ASSERT_EQ(Dialogs.VectorQuestions.size(), 1u);
  EXPECT_EQ(Dialogs.VectorQuestions[0].UnitText, "ft");
  ExpectUntouched(Before);
  EXPECT_EQ(Surface().FGetNumberOfSelectedControlEdges(), 1);
}

TEST_F(EdgeCommands, SplitSelectsTheMidpointsAndMakesTheLastOneActive) {
  Select(G[0][0], G[0][1]);
  Select(G[1][1], G[1][2]);
  Select(G[2][1], G[2][2]);
  const std::vector<uint8_t> Before = Record();
  Edit->EdgeSplit();
  EXPECT_EQ(PointCount(), 12);
  EXPECT_EQ(Surface().FGetNumberOfSelectedControlEdges(), 0);
  std::vector<T3DCoordinate> Selected;
  for (int i = 0; i < Surface().FGetNumberOfSelectedControlPoints(); ++i)
    Selected.push_back(Surface().FGetSelectedControlPoint(i)->FGetCoordinate());
  // The edges are walked from the last selected, so the first one's midpoint comes last.
  EXPECT_EQ(Selected, (std::vector<T3DCoordinate>{{0, 2.5f, 2}, {0, 2.5f, 1}, {0, 1.5f, 0}}));
  ASSERT_NE(Model->GetActiveControlPoint(), nullptr);
  EXPECT_EQ(Model->GetActiveControlPoint()->FGetCoordinate(), (T3DCoordinate{0, 1.5f, 0}));
  ExpectOneEntryThatUndoes(78, Before);
}

TEST_F(EdgeCommands, NewEdgeSplitsTheFaceTheTwoPointsShare) {
  G[0][0]->FSetSelected(true);
  G[1][1]->FSetSelected(true);
  const std::vector<uint8_t> Before = Record();
  Edit->NewEdge();
  EXPECT_NE(Edge(G[0][0], G[1][1]), nullptr);
  EXPECT_EQ(FaceCount(), 5);
  ExpectOneEntryThatUndoes(74, Before);
}

TEST_F(EdgeCommands, NewEdgeBetweenJoinedPointsMakesNoEntry) {
  G[0][0]->FSetSelected(true);
  G[0][1]->FSetSelected(true);
  Edit->NewEdge();
  EXPECT_EQ(LastMessage(), Userstring(202) + "!");
  EXPECT_EQ(EdgeCount(), 12);
  ExpectNoEntry();
}

}  // namespace
