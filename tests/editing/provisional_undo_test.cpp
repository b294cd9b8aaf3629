// Commands that decide after their change whether there is anything to undo: when
// the change fails, the model and its undo list are as they were before the
// command, redo entries included; no snapshot is left over.

#include <stdexcept>

#include "edit_fixture.h"

namespace {

enum TProvisionalCommand {
  pcPointCollapse, pcRemoveUnusedPoints, pcInsertPlane, pcPointAlign, pcAddFlowline, pcEdgeCollapse, pcNewEdge,
  pcEdgeExtrude, pcEdgeSplit, pcRemoveNegative, pcNewFace, pcDeleteEmptyLayers, pcCheckModel, pcIntersectionDialog
};

struct TFailingCase {
  const char* Name;
  TProvisionalCommand Command;
  bool MakesAnEntry;  // when nothing fails
};

class FailingChange : public EditTest, public testing::WithParamInterface<TFailingCase> {
protected:
  void TearDown() override {
    TVeskProvisionalUndo::ChangeTestHook = nullptr;
    EditTest::TearDown();
  }

  // A grid whose loose points 9 and 10 are locked in turn, the second lock undone:
  // an undo list with a redo entry and a last state.
  void MakeHistory() {
    MakeGrid();
    Select({9});
    Edit->PointsLock();
    Edit->DeselectAll();
    Select({10});
    Edit->PointsLock();
    ASSERT_TRUE(Undo(*Model));
    ASSERT_EQ(Model->GetUndoCount(), 3);
  }

  void Prepare() {
    Edit->DeselectAll();
    switch (GetParam().Command) {
      case pcPointCollapse: Select({0}); break;
      case pcInsertPlane: Dialogs.Planes.push_back(TVeskInsertPlaneValues{ipHorizontal, 0.5f, true}); break;
      case pcPointAlign:
        Select({0, 1, 8});
        Dialogs.Ticks.push_back(TVeskAxisTicks{true, true, true});
        break;
      case pcEdgeCollapse: SelectEdge(3, 4); break;
      case pcNewEdge: Select({0, 4}); break;
      case pcEdgeExtrude:
        SelectEdge(0, 1);
        Dialogs.Vectors.push_back(T3DCoordinate{1, 0, 0});
        break;
      case pcEdgeSplit: SelectEdge(0, 1); break;
      case pcRemoveNegative: Surface().AddControlPoint({0, -1, 0}); break;
      case pcNewFace: Select({9, 10, 0}); break;
      case pcDeleteEmptyLayers: Surface().AddNewLayer(); break;
      case pcCheckModel: AddTurnedPair(); break;
      case pcIntersectionDialog:
        Dialogs.IntersectionRuns.push_back(
            [](TVeskCraft&, const TVeskAddIntersection& Add) { return Add(2, 0.5f) != nullptr; });
        break;
      default: break;
    }
  }

  // Two faces side by side, the second against the first. Made once: the points
  // are found again and the faces are not made twice.
  void AddTurnedPair() {
    TVeskSubdivisionSurface& S = Surface();
    TVeskSubdivisionControlPoint* A = S.AddControlPoint({10, 0, 0});
    TVeskSubdivisionControlPoint* B = S.AddControlPoint({11, 0, 0});
    TVeskSubdivisionControlPoint* C = S.AddControlPoint({11, 0, 1});
    TVeskSubdivisionControlPoint* D = S.AddControlPoint({10, 0, 1});
    TVeskSubdivisionControlPoint* E = S.AddControlPoint({12, 0, 0});
    TVeskSubdivisionControlPoint* F = S.AddControlPoint({12, 0, 1});
    AddFace({A, B, C, D});
    AddFace({B, C, F, E});
  }

  void SelectEdge(int From, int To) { Surface().ControlEdgeExists(Point(From), Point(To))->FSetSelected(true); }

  void Run() {
    switch (GetParam().Command) {
      case pcPointCollapse: Edit->PointCollapse(); break;
      case pcRemoveUnusedPoints: Edit->RemoveUnusedPoints(); break;
      case pcInsertPlane: Edit->InsertPlane(); break;
      case pcPointAlign: Edit->PointAlign(); break;
      case pcAddFlowline: Edit->AddFlowline(T2DCoordinate{100, 100}, 1); break;
      case pcEdgeCollapse: Edit->EdgeCollapse(); break;
      case pcNewEdge: Edit->NewEdge(); break;
      case pcEdgeExtrude: Edit->EdgeExtrude(); break;
      case pcEdgeSplit: Edit->EdgeSplit(); break;
      case pcRemoveNegative: Edit->RemoveNegative(); break;
      case pcNewFace: Edit->NewFace(); break;
      case pcDeleteEmptyLayers: Edit->DeleteEmptyLayers(false); break;
      case pcCheckModel: Edit->CheckModel(true); break;
      case pcIntersectionDialog: Edit->IntersectionDialog(); break;
    }
  }

  std::vector<TVeskUndoObject*> Entries() const {
    std::vector<TVeskUndoObject*> List;
    for (int i = 0; i < Model->GetUndoCount(); ++i) List.push_back(Model->GetUndoObject(i));
    return List;
  }
};

TEST_P(FailingChange, LeavesTheModelAndItsUndoListAsTheyWere) {
  MakeHistory();
  Prepare();
  const std::vector<uint8_t> Start = Record();
  const std::vector<TVeskUndoObject*> Before = Entries();
  const int32_t Position = Model->UndoPosition, Previous = Model->PreviousUndoPosition;
  const bool Changed = Model->GetFileChanged();

  TVeskProvisionalUndo::ChangeTestHook = [] { throw std::runtime_error("the change failed"); };
  EXPECT_THROW(Run(), std::runtime_error);
  TVeskProvisionalUndo::ChangeTestHook = nullptr;
  EXPECT_EQ(Entries(), Before);
  EXPECT_EQ(Model->UndoPosition, Position);
  EXPECT_EQ(Model->PreviousUndoPosition, Previous);
  EXPECT_EQ(Record(), Start);
  EXPECT_EQ(Model->GetFileChanged(), Changed);
  EXPECT_EQ(Model->GetFlowlineCount(), 0);

  // The same command, not failing, does change the model.
  Prepare();
  Run();
  EXPECT_EQ(Model->GetUndoCount(), GetParam().MakesAnEntry ? 2 : 3);
  EXPECT_EQ(Record() != Start, GetParam().MakesAnEntry);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, FailingChange,
    testing::Values(TFailingCase{"PointCollapse", pcPointCollapse, true},
                    TFailingCase{"RemoveUnusedPoints", pcRemoveUnusedPoints, true},
                    TFailingCase{"InsertPlane", pcInsertPlane, true}, TFailingCase{"PointAlign", pcPointAlign, true},
                    TFailingCase{"AddFlowlineMissingTheHull", pcAddFlowline, false},
                    TFailingCase{"EdgeCollapse", pcEdgeCollapse, true}, TFailingCase{"NewEdge", pcNewEdge, true},
                    TFailingCase{"EdgeExtrude", pcEdgeExtrude, true}, TFailingCase{"EdgeSplit", pcEdgeSplit, true},
                    TFailingCase{"RemoveNegative", pcRemoveNegative, true}, TFailingCase{"NewFace", pcNewFace, true},
                    TFailingCase{"DeleteEmptyLayers", pcDeleteEmptyLayers, true},
                    TFailingCase{"CheckModel", pcCheckModel, true},
                    TFailingCase{"IntersectionDialog", pcIntersectionDialog, true}),
    [](const testing::TestParamInfo<TFailingCase>& Info) { return std::string(Info.param.Name); });

}  // namespace
