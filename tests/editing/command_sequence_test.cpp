// Long random runs of the edge, face, layer, curve, check and point commands with
// random selections and answers, on a small net and on an example hull. After each
// command the net is sound, and a command that left no undo entry left the model
// record as it was, while one that did is undone to the record of before and
// redone to the record of after. At the end undo all gives the start, redo all
// the end.

#include <filesystem>
#include <random>
#include <string>

#include "foundation/geometry_utils.h"
#include "model/preferences.h"
#include "net_fixture.h"

namespace {

enum TCommand {
  cEdgeCollapse,
  cNewEdge,
  cEdgeCrease,
  cEdgeExtrude,
  cEdgeSplit,
  cRemoveNegative,
  cInvertFace,
  cMirrorFace,
  cNewFace,
  cSubdivideControlNet,
  cNewCurve,
  cNewLayer,
  cDeleteEmptyLayers,
  cLayerAutoGroup,
  cLayerIntersection,
  cCheckModelShown,
  cCheckModelSilent,
  cIntersectionDialog,
  cPointCollapse,
  cCopyValues,
  cRemoveUnusedPoints,
  cInsertPlane,
  cPointsLock,
  cPointsUnlock,
  cPointsUnlockAll,
  cPointAlign,
  cDelete,
  cCommandCount
};

enum TStartNet { snSmallNet, snHardChine };

struct TSequenceCase {
  const char* Name;
  TStartNet Net;
  uint32_t Seed;
  int Steps;
};

class CommandSequence : public NetTest, public testing::WithParamInterface<TSequenceCase> {
protected:
  void SetUp() override {
    NetTest::SetUp();
    Model->GetPreferences().MaxUndoMemory = 1 << 20;
    Random.seed(GetParam().Seed);
    SeedRandom(GetParam().Seed);
  }

  // A curved side on the first layer and a flat sheet through it on a second.
  void MakeSmallNet() {
    MakePatch(4, 5, [](int r, int c) { return T3DCoordinate{float(c), 0.3f * r * r, 0.5f * r}; });
    TVeskSubdivisionLayer* Sheet = Surface().AddNewLayer();
    MakePatch(
        3, 3,
        [](int r, int c) {
          return T3DCoordinate{1.0f + c, 1.5f * r - 1, 0.8f};
        },
        Sheet);
    Model->SetFileChanged(false);
  }

  void OpenHardChine() {
    const std::filesystem::path File = TestDataDir().parent_path().parent_path() / "examples" / "hardchine.vsk";
    ASSERT_TRUE(Edit->FileOpen(File.string())) << File;
  }

  int Pick(int Count) { return Count <= 0 ? 0 : static_cast<int>(Random() % static_cast<uint32_t>(Count)); }
  bool Coin() { return Random() % 2 == 0; }
  float Between(float Low, float High) { return Low + (High - Low) * static_cast<float>(Random() % 1001) / 1000; }

  void SelectAtRandom() {
    Edit->DeselectAll();
    if (PointCount() > 0)
      for (int k = Pick(5); k > 0; --k) Point(Pick(PointCount()))->FSetSelected(true);
    if (EdgeCount() > 0)
      for (int k = Pick(4); k > 0; --k) Surface().FGetControlEdge(Pick(EdgeCount()))->FSetSelected(true);
    if (FaceCount() > 0)
      for (int k = Pick(3); k > 0; --k) Surface().FGetControlFace(Pick(FaceCount()))->FSetSelected(true);
  }

  std::vector<TVeskSubdivisionLayer*> LayersWithFaces() const {
    std::vector<TVeskSubdivisionLayer*> Layers;
    for (TVeskSubdivisionLayer* L : Surface().Layers())
      if (L->FGetNumberOfFaces() > 0) Layers.push_back(L);
    return Layers;
  }

  // One answer for each dialog and message the command may ask.
  void ScriptAnswers() {
    T3DCoordinate Min, Max;
    Model->Extents(Min, Max);
    Dialogs.Ticks = {TVeskAxisTicks{Coin(), Coin(), Coin()}};
    Dialogs.Planes = {
        TVeskInsertPlaneValues{static_cast<TVeskInsertPlaneKind>(Pick(3)), Between(Min.Z, Max.Z), Coin()}};
    Dialogs.Vectors = {T3DCoordinate{Between(-1, 1), Between(-1, 1), Between(-1, 1)}};
    Dialogs.MirrorPlanes = {TScriptedEditDialogs::TMirrorAnswer{
        PrincipalPlane(static_cast<TVeskInsertPlaneKind>(Pick(3)), Coin() ? 0 : Between(-1, 1)), Coin()}};
    TScriptedEditDialogs::TLayerTicks Ticks;
    for (int k = Pick(3); k > 0 && FaceCount() > 0; --k)
      Ticks.Selection.Faces.Add(Surface().FGetControlFace(Pick(FaceCount())));
    Ticks.Ok = Coin();
    Dialogs.LayerSelections = {Ticks};
    const std::vector<TVeskSubdivisionLayer*> Layers = LayersWithFaces();
    Dialogs.LayerPairs.clear();
    if (Layers.size() >= 2) {
      const int First = Pick(static_cast<int>(Layers.size()));
      const int Second = (First + 1 + Pick(static_cast<int>(Layers.size()) - 1)) % static_cast<int>(Layers.size());
      Dialogs.LayerPairs.push_back(TScriptedEditDialogs::TLayerPair{Layers[First], Layers[Second]});
    }
    const uint8_t Kind = static_cast<uint8_t>(1 + Pick(4));
    const float Distance = Between(Min.X, Max.X);
    const bool Close = Coin();
    Dialogs.IntersectionRuns = {[Kind, Distance, Close](TVeskCraft&, const TVeskAddIntersection& Add) {
      Add(Kind, Distance);
      return Close;
    }};
    Messages.Answer(Coin() ? mrYes : mrNo);
  }

  TCommand PickCommand() {
    for (;;) {
      const auto Command = static_cast<TCommand>(Pick(cCommandCount));
      // Once, and while the net is small: each run quadruples the faces.
      if (Command == cSubdivideControlNet && (Subdivided || FaceCount() > 400)) continue;
      return Command;
    }
  }

  void Run(TCommand Command) {
    switch (Command) {
      case cEdgeCollapse: Edit->EdgeCollapse(); break;
      case cNewEdge: Edit->NewEdge(); break;
      case cEdgeCrease: Edit->EdgeCrease(); break;
      case cEdgeExtrude: Edit->EdgeExtrude(); break;
      case cEdgeSplit: Edit->EdgeSplit(); break;
      case cRemoveNegative: Edit->RemoveNegative(); break;
      case cInvertFace: Edit->InvertFace(); break;
      case cMirrorFace: Edit->MirrorFace(); break;
      case cNewFace: Edit->NewFace(); break;
      case cSubdivideControlNet:
        Edit->SubdivideControlNet();
        Subdivided = true;
        break;
      case cNewCurve: Edit->NewCurve(); break;
      case cNewLayer: Edit->NewLayer(); break;
      case cDeleteEmptyLayers: Edit->DeleteEmptyLayers(false); break;
      case cLayerAutoGroup: Edit->LayerAutoGroup(); break;
      case cLayerIntersection: Edit->LayerIntersection(); break;
      case cCheckModelShown: Edit->CheckModel(true); break;
      case cCheckModelSilent: Edit->CheckModel(false); break;
      case cIntersectionDialog: Edit->IntersectionDialog(); break;
      case cPointCollapse: Edit->PointCollapse(); break;
      case cCopyValues: Edit->CopyValues(); break;
      case cRemoveUnusedPoints: Edit->RemoveUnusedPoints(); break;
      case cInsertPlane: Edit->InsertPlane(); break;
      case cPointsLock: Edit->PointsLock(); break;
      case cPointsUnlock: Edit->PointsUnlock(); break;
      case cPointsUnlockAll: Edit->PointsUnlockAll(); break;
      case cPointAlign: Edit->PointAlign(); break;
      case cDelete: Edit->Delete(); break;
      case cCommandCount: break;
    }
  }

  // The record with nothing selected and no active point. The file keeps both, and
  // they change without an undo entry: commands deselect what they have used, also
  // when they find nothing to do, the select-layers dialog selects faces before the
  // command takes its snapshot, and deselecting all drops the active point.
  std::vector<uint8_t> UnselectedRecord() {
    TVeskSubdivisionSurface& S = Surface();
    std::vector<TVeskSubdivisionControlPoint*> Points;
    std::vector<TVeskSubdivisionControlEdge*> Edges;
    std::vector<TVeskSubdivisionControlFace*> Faces;
    std::vector<TVeskSubdivisionControlCurve*> Curves;
    for (int i = 0; i < S.FGetNumberOfSelectedControlPoints(); ++i) Points.push_back(S.FGetSelectedControlPoint(i));
    for (int i = 0; i < S.FGetNumberOfSelectedControlEdges(); ++i) Edges.push_back(S.FGetSelectedControlEdge(i));
    for (int i = 0; i < S.FGetNumberOfSelectedControlFaces(); ++i) Faces.push_back(S.FGetSelectedControlFace(i));
    for (int i = 0; i < S.FGetNumberOfSelectedControlCurves(); ++i) Curves.push_back(S.FGetSelectedControlCurve(i));
    TVeskSubdivisionControlPoint* Active = Model->GetActiveControlPoint();
    S.ClearSelection();
    Model->SetActiveControlPoint(nullptr);
    const std::vector<uint8_t> Unselected = Record();
    Model->SetActiveControlPoint(Active);
    for (TVeskSubdivisionControlPoint* P : Points) P->FSetSelected(true);
    for (TVeskSubdivisionControlEdge* E : Edges) E->FSetSelected(true);
    for (TVeskSubdivisionControlFace* F : Faces) F->FSetSelected(true);
    for (TVeskSubdivisionControlCurve* C : Curves) C->FSetSelected(true);
    return Unselected;
  }

  // The record of a model rebuilt from its net. The file keeps what is derived
  // lazily: the vertex types that refinement settles, and the curves of the
  // stations and the other intersections, built when first drawn or measured.
  std::vector<uint8_t> SettledRecord() {
    Model->Rebuild();
    return UnselectedRecord();
  }

  // The entries of commands, without the current state kept for redo.
  int Entries() const {
    const int Count = Model->GetUndoCount();
    return Count > 0 && Model->GetUndoObject(Count - 1)->IsLastState ? Count - 1 : Count;
  }

  void Step(int Index) {
    SelectAtRandom();
    ScriptAnswers();
    const TCommand Command = PickCommand();
    SCOPED_TRACE("step " + std::to_string(Index) + ", command " + std::to_string(Command));
    const std::vector<uint8_t> Before = UnselectedRecord();
    const int EntriesBefore = Entries();
    Run(Command);
    std::string Problem;
    ASSERT_TRUE(Surface().CheckConsistency(&Problem)) << Problem;
    const std::vector<uint8_t> After = UnselectedRecord();
    const int Made = Entries() - EntriesBefore;
    ASSERT_GE(Made, 0);
    if (Made == 0) {
      ASSERT_EQ(After, Before) << "changed without an undo entry";
      return;
    }
    ++Undoable;
    for (int k = 0; k < Made; ++k) ASSERT_TRUE(Undo(*Model));
    ASSERT_EQ(UnselectedRecord(), Before) << "undo does not give the state of before";
    for (int k = 0; k < Made; ++k) ASSERT_TRUE(Redo(*Model));
    ASSERT_EQ(UnselectedRecord(), After) << "redo does not give the state of after";
  }

  std::mt19937 Random;
  bool Subdivided = false;
  int Undoable = 0;
};

TEST_P(CommandSequence, EveryStepUndoesAndTheWholeRunToo) {
  SCOPED_TRACE("seed " + std::to_string(GetParam().Seed));
  if (GetParam().Net == snSmallNet)
    MakeSmallNet();
  else
    ASSERT_NO_FATAL_FAILURE(OpenHardChine());
  const std::vector<uint8_t> Start = SettledRecord();
  for (int i = 0; i < GetParam().Steps; ++i) ASSERT_NO_FATAL_FAILURE(Step(i));
  EXPECT_GE(Undoable, GetParam().Steps / 3);
  const std::vector<uint8_t> End = SettledRecord();
  int Undone = 0;
  while (Undo(*Model)) ++Undone;
  EXPECT_EQ(SettledRecord(), Start) << Undone << " undone of " << Model->GetUndoCount() << " entries";
  while (Redo(*Model)) {
  }
  EXPECT_EQ(SettledRecord(), End);
}

INSTANTIATE_TEST_SUITE_P(Runs, CommandSequence,
                         testing::Values(TSequenceCase{"SmallNet", snSmallNet, 27, 260},
                                         TSequenceCase{"HardChine", snHardChine, 2705, 220}),
                         [](const testing::TestParamInfo<TSequenceCase>& Info) {
                           return std::string(Info.param.Name);
                         });

}  // namespace
