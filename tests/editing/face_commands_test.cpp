// The face commands and the subdivision of the whole net, headless.

#include <cmath>

#include "net_fixture.h"
#include "model/project_settings.h"

namespace {

class FaceCommands : public NetTest {};

TEST_F(FaceCommands, RemoveNegativeTakesFacesOnTheCentrePlaneAndLoosePointsOnStarboard) {
  Face({NewPoint({0, 0, 0}), NewPoint({1, 0, 0}), NewPoint({1, 0, 1}), NewPoint({0, 0, 1})});
  Face({NewPoint({2, 0, 0}), NewPoint({3, 0, 0}), NewPoint({3, 0.001f, 1})});
  NewPoint({5, -0.00005f, 0});
  NewPoint({6, -1, 0});
  Model->SetFileChanged(false);
  const std::vector<uint8_t> Before = Record();
  Edit->RemoveNegative();
  EXPECT_EQ(LastMessage(), "1 " + Userstring(80) + "\r\n1 " + Userstring(81));
  EXPECT_EQ(FaceCount(), 1);
  EXPECT_EQ(PointCount(), 4);
  ExpectOneEntryThatUndoes(79, Before);
}

TEST_F(FaceCommands, RemoveNegativeOfLoosePointsOnlyHasOneLine) {
  MakePatch(2, 2, [](int r, int c) { return T3DCoordinate{float(c), 1, float(r)}; });
  NewPoint({6, -1, 0});
  Model->SetFileChanged(false);
  Edit->RemoveNegative();
  EXPECT_EQ(LastMessage(), "1 " + Userstring(81));
}

TEST_F(FaceCommands, RemoveNegativeWithNothingToRemoveSaysSo) {
  MakePatch(2, 2, [](int r, int c) { return T3DCoordinate{float(c), 1, float(r)}; });
  const std::vector<uint8_t> Before = Record();
  Edit->RemoveNegative();
  EXPECT_EQ(LastMessage(), Userstring(82));
  ExpectUntouched(Before);
}

TEST_F(FaceCommands, InvertTurnsTheSelectedFacesWhichStaySelected) {
  MakePatch(2, 3, [](int r, int c) { return T3DCoordinate{float(c), 1, float(r)}; });
  TVeskSubdivisionControlFace* Turned = Surface().FGetControlFace(0);
  const T3DCoordinate Normal = Turned->FGetFaceNormal();
  const T3DCoordinate Other = Surface().FGetControlFace(1)->FGetFaceNormal();
  Turned->FSetSelected(true);
  const std::vector<uint8_t> Before = Record();
  Edit->InvertFace();
  const T3DCoordinate Now = Turned->FGetFaceNormal();
  EXPECT_NEAR(Now.X, -Normal.X, 1e-6f);
  EXPECT_NEAR(Now.Y, -Normal.Y, 1e-6f);
  EXPECT_NEAR(Now.Z, -Normal.Z, 1e-6f);
  EXPECT_EQ(Surface().FGetControlFace(1)->FGetFaceNormal(), Other);
  EXPECT_TRUE(Turned->FGetSelected());
  ExpectOneEntryThatUndoes(83, Before);
}

TEST_F(FaceCommands, InvertWithoutSelectedFacesMakesNoEntry) {
  MakePatch(2, 3, [](int r, int c) { return T3DCoordinate{float(c), 1, float(r)}; });
  const std::vector<uint8_t> Before = Record();
  Edit->InvertFace();
  ExpectUntouched(Before);
}

TEST_F(FaceCommands, NewFaceNeedsThreePoints) {
  NewPoint({0, 0, 0})->FSetSelected(true);
  NewPoint({1, 0, 0})->FSetSelected(true);
  Model->SetFileChanged(false);
  const std::vector<uint8_t> Before = Record();
  Edit->NewFace();
  EXPECT_EQ(LastMessage(), Userstring(95));
  EXPECT_EQ(Messages.Shown.back().DlgType, mtInformation);
  ExpectUntouched(Before);
}

TEST_F(FaceCommands, NewFaceOnAnInvisibleLayerAsksFirst) {
  for (const T3DCoordinate& P : {T3DCoordinate{0, 1, 0}, T3DCoordinate{1, 1, 0}, T3DCoordinate{1, 1, 1}})
    NewPoint(P)->FSetSelected(true);
  Surface().FGetActiveLayer()->FSetVisible(false);
  Model->SetFileChanged(false);
  const std::vector<uint8_t> Before = Record();
  Messages.Answer(mrNo);
  Edit->NewFace();
  EXPECT_EQ(LastMessage(), Userstring(409) + "\r\n" + Userstring(87));
  EXPECT_EQ(Messages.Shown.back().DlgType, mtWarning);
  ExpectUntouched(Before);

  Messages.Answer(mrYes);
  Edit->NewFace();
  EXPECT_EQ(FaceCount(), 1);
  EXPECT_EQ(Surface().FGetNumberOfSelectedControlPoints(), 0);
  ExpectOneEntryThatUndoes(94, Before);
}

TEST_F(FaceCommands, NewFaceOnTheSamePointsTwiceMakesOneFace) {
  std::vector<TVeskSubdivisionControlPoint*> Points;
  for (const T3DCoordinate& P : {T3DCoordinate{0, 1, 0}, T3DCoordinate{1, 1, 0}, T3DCoordinate{1, 1, 1}})
    Points.push_back(NewPoint(P));
  for (TVeskSubdivisionControlPoint* P : Points) P->FSetSelected(true);
  Edit->NewFace();
  for (TVeskSubdivisionControlPoint* P : Points) P->FSetSelected(true);
  Edit->NewFace();
  EXPECT_EQ(FaceCount(), 1);
  EXPECT_EQ(Model->GetUndoCount(), 1);
  ExpectSound();
}

class SubdivideControlNet : public NetTest {
protected:
  void SetUp() override {
    NetTest::SetUp();
    MakePatch(3, 3, [](int r, int c) { return T3DCoordinate{float(c), 1, float(r)}; });
  }
};

TEST_F(SubdivideControlNet, QuartersTheQuadsAndLowersThePrecision) {
  Model->SetPrecision(fpHigh);
  Model->SetFileChanged(false);
  const std::vector<uint8_t> Before = Record();
  Edit->SubdivideControlNet();
  EXPECT_EQ(FaceCount(), 16);
  EXPECT_EQ(Model->GetPrecision(), fpMedium);
  EXPECT_TRUE(Surface().UseLimitPoints);
  ExpectOneEntryThatUndoes(448, Before);
  EXPECT_EQ(Model->GetPrecision(), fpMedium);
}

TEST_F(SubdivideControlNet, AtLowPrecisionStaysLow) {
  Model->SetPrecision(fpLow);
  Edit->SubdivideControlNet();
  EXPECT_EQ(Model->GetPrecision(), fpLow);
}

TEST_F(SubdivideControlNet, ChecksTheNetFirstUnlessTheProjectDisablesIt) {
  Surface().FGetControlFace(0)->FlipNormal();
  Edit->SubdivideControlNet();
  ASSERT_EQ(Model->GetUndoCount(), 2);
  EXPECT_EQ(UndoText(0), Userstring(448));
  EXPECT_EQ(UndoText(1), Userstring(148));
  ExpectSound();

  Model->ClearUndo();
  Model->GetProjectSettings().SetDisableSurfaceCheck(true);
  Surface().FGetControlFace(0)->FlipNormal();
  Edit->SubdivideControlNet();
  ASSERT_EQ(Model->GetUndoCount(), 1);
  EXPECT_EQ(UndoText(0), Userstring(448));
}

// A half hull in the centre plane: keel on y = 0, chine creased, a corner at the
// aft end of the sheer and a locked point at its fore end.
class MirrorFace : public NetTest {
protected:
  void SetUp() override {
    NetTest::SetUp();
    static constexpr float Y[] = {0, 1, 1.2f}, Z[] = {0, 0.3f, 1};
    G = MakePatch(3, 4, [](int r, int c) { return T3DCoordinate{float(c), Y[r], Z[r]}; });
    for (int c = 0; c + 1 < 4; ++c) Edge(G[1][c], G[1][c + 1])->FSetCrease(true);
    G[2][0]->VertexType = vtCorner;
    G[2][3]->FSetLocked(true);
    Model->SetFileChanged(false);
  }

  TVeskSubdivisionControlPoint* At(const T3DCoordinate& P) const {
    for (TVeskSubdivisionControlPoint* Q : Surface().ControlPoints())
      if (PointDistance(P, Q->FGetCoordinate()) < 1e-6f) return Q;
    return nullptr;
  }

  void SelectAllFaces() {
    for (TVeskSubdivisionControlFace* F : Surface().ControlFaces()) F->FSetSelected(true);
  }

  void Answer(bool Connect) {
    Dialogs.MirrorPlanes.push_back(TScriptedEditDialogs::TMirrorAnswer{PrincipalPlane(ipVertical, 0), Connect});
  }

  // Both faces of every edge on the centre plane run along it in opposite directions.
  void ExpectCentreLineJoinedConsistently() const {
    int Joined = 0;
    for (const TVeskSubdivisionControlEdge* E : Surface().ControlEdges()) {
      if (std::fabs(E->StartPoint->FGetCoordinate().Y) > 1e-6f || std::fabs(E->EndPoint->FGetCoordinate().Y) > 1e-6f)
        continue;
      ++Joined;
      ASSERT_EQ(E->FGetNumberOfFaces(), 2);
      int Forward = 0;
      for (const TVeskSubdivisionFace* F : E->Faces) {
        const int i = F->IndexOfPoint(E->StartPoint);
        Forward += F->FGetPoint((i + 1) % F->FGetNumberOfPoints()) == E->EndPoint;
      }
      EXPECT_EQ(Forward, 1);
    }
    EXPECT_EQ(Joined, 3);
  }

  std::vector<std::vector<TVeskSubdivisionControlPoint*>> G;
};

TEST_F(MirrorFace, ConnectedTheCentreLineIsShared) {
  SelectAllFaces();
  Answer(true);
  const std::vector<uint8_t> Before = Record();
  Edit->MirrorFace();
  EXPECT_EQ(PointCount(), 20);
  EXPECT_EQ(FaceCount(), 12);
  ExpectCentreLineJoinedConsistently();
  for (int c = 0; c + 1 < 4; ++c) {
    const TVeskSubdivisionControlEdge* Chine = Edge(At({float(c), -1, 0.3f}), At({c + 1.0f, -1, 0.3f}));
    ASSERT_NE(Chine, nullptr);
    EXPECT_TRUE(Chine->Crease);
  }
  // The image of a smooth edge is smooth, although it was made as a new edge.
  ASSERT_NE(Edge(At({1, -1, 0.3f}), At({1, -1.2f, 1})), nullptr);
  EXPECT_FALSE(Edge(At({1, -1, 0.3f}), At({1, -1.2f, 1}))->Crease);
  EXPECT_EQ(At({0, -1.2f, 1})->VertexType, vtCorner);
  EXPECT_TRUE(At({3, -1.2f, 1})->Locked);
  EXPECT_EQ(Surface().FGetNumberOfSelectedControlFaces(), 0);
  for (const TVeskSubdivisionControlFace* F : Surface().ControlFaces())
    EXPECT_EQ(F->FGetLayer(), Surface().FGetLayer(0));
  ExpectOneEntryThatUndoes(84, Before);
}

TEST_F(MirrorFace, UnconnectedEveryPointHasAnImageOfItsOwn) {
  SelectAllFaces();
  Answer(false);
  Edit->MirrorFace();
  EXPECT_EQ(PointCount(), 24);
  EXPECT_EQ(FaceCount(), 12);
  ExpectSound();
}

TEST_F(MirrorFace, WithoutSelectedFacesTheLayersAreChosen) {
  TScriptedEditDialogs::TLayerTicks Ticks;
  for (TVeskSubdivisionControlFace* F : Surface().FGetLayer(0)->Faces()) Ticks.Selection.Faces.Add(F);
  Dialogs.LayerSelections.push_back(Ticks);
  Answer(true);
  Edit->MirrorFace();
  EXPECT_EQ(Dialogs.LayerSelectionModes, std::vector<TVeskSelectLayersMode>{slmFaces});
  EXPECT_EQ(FaceCount(), 12);
  EXPECT_EQ(Surface().FGetNumberOfSelectedControlFaces(), 0);
}

TEST_F(MirrorFace, CancelledLayerChoiceDeselectsWhatWasTicked) {
  TScriptedEditDialogs::TLayerTicks Ticks;
  for (TVeskSubdivisionControlFace* F : Surface().FGetLayer(0)->Faces()) Ticks.Selection.Faces.Add(F);
  Ticks.Ok = false;
  Dialogs.LayerSelections.push_back(Ticks);
  const std::vector<uint8_t> Before = Record();
  Edit->MirrorFace();
  EXPECT_EQ(Surface().FGetNumberOfSelectedControlFaces(), 0);
  ExpectUntouched(Before);
}

TEST_F(MirrorFace, CancelledMirrorDialogMakesNoEntry) {
  SelectAllFaces();
  const std::vector<uint8_t> Before = Record();
  Edit->MirrorFace();
  ExpectUntouched(Before);
}

}  // namespace
