#include <stdexcept>
#include <vector>

#include "model/preferences.h"
#include "model/undo.h"
#include "model_file_fixture.h"

namespace {

using UndoTest = ModelFileTest;

float FirstX(TVeskCraft& Craft) { return Craft.GetSurface().FGetControlPoint(0)->FGetCoordinate().X; }

// A "command": snapshot, then move the first point to X.
void Command(TVeskCraft& Craft, float X) {
  CreateUndoObject(Craft, "move", true);
  TVeskSubdivisionControlPoint* P = Craft.GetSurface().FGetControlPoint(0);
  P->FSetCoordinate(SetCoordinate(X, P->FGetCoordinate().Y, P->FGetCoordinate().Z));
  Craft.SetFileChanged(true);
}

TEST_F(UndoTest, ThreeCommandsUndoneAndRedone) {
  AddHull(*Model);
  const float X0 = FirstX(*Model);
  Command(*Model, 10);
  Command(*Model, 20);
  Command(*Model, 30);
  const float Expected[] = {20, 10, X0};
  for (float X : Expected) {
    ASSERT_TRUE(Undo(*Model));
    EXPECT_EQ(FirstX(*Model), X);
  }
  EXPECT_FALSE(Undo(*Model));
  for (float X : {10.0f, 20.0f, 30.0f}) {
    ASSERT_TRUE(Redo(*Model));
    EXPECT_EQ(FirstX(*Model), X);
  }
  EXPECT_TRUE(Model->GetUndoObject(Model->GetUndoCount() - 1)->IsLastState);
}

TEST_F(UndoTest, NewCommandDropsRedoEntriesAndLastState) {
  AddHull(*Model);
  Command(*Model, 10);
  Command(*Model, 20);
  Undo(*Model);
  Undo(*Model);
  Command(*Model, 40);
  EXPECT_EQ(Model->GetUndoCount(), 1);
  EXPECT_FALSE(Model->GetUndoObject(0)->IsLastState);
}

TEST_F(UndoTest, MemoryLimitKeepsTwo) {
  Model->GetPreferences().MaxUndoMemory = 0;
  AddHull(*Model);
  for (int i = 0; i < 6; ++i) Command(*Model, float(i));
  EXPECT_EQ(Model->GetUndoCount(), 2);
  EXPECT_EQ(Model->UndoPosition, 2);
}

TEST_F(UndoTest, RestoresVersionPreviewSettingNameAndChangedFlag) {
  AddHull(*Model);
  Model->SetFileVersion(fv260);
  Model->GetProjectSettings().SetSavePreview(false);
  Model->SetFilename("/ships/Old.vsk");
  Model->SetFileChanged(false);
  Command(*Model, 10);
  Model->SetFileVersion(fv320);
  Model->GetProjectSettings().SetSavePreview(true);
  ASSERT_TRUE(Undo(*Model));
  EXPECT_EQ(Model->GetFileVersion(), fv260);
  EXPECT_FALSE(Model->GetProjectSettings().GetSavePreview());
  EXPECT_EQ(Model->GetFilename(), "/ships/Old.vsk");
  EXPECT_FALSE(Model->GetFileChanged());
  ASSERT_TRUE(Redo(*Model));
  EXPECT_EQ(Model->GetFileVersion(), fv320);
  EXPECT_TRUE(Model->GetProjectSettings().GetSavePreview());
  EXPECT_TRUE(Model->GetFileChanged());
}

TEST_F(UndoTest, SnapshotLeavesTheChangedFlag) {
  AddHull(*Model);
  Model->SetFileChanged(true);
  CreateUndoObject(*Model, "x", true);
  EXPECT_TRUE(Model->GetFileChanged());
}

TEST_F(UndoTest, MemoryUsedCountsTextsAndBuffer) {
  TVeskUndoObject Snapshot(Model.get());
  Snapshot.Description = "abc";
  Snapshot.Filename = "0123456789";
  const std::vector<uint8_t> Data(1000);
  Snapshot.Buffer.WriteBytes(Data.data(), 1000);
  EXPECT_EQ(Snapshot.GetMemoryUsed(), 1021);
}

TEST_F(UndoTest, HistoryJumpAndCancel) {
  AddHull(*Model);
  const float X0 = FirstX(*Model);
  Command(*Model, 10);
  Command(*Model, 20);
  const bool Made = BeginUndoHistory(*Model);
  EXPECT_TRUE(Made);
  EndUndoHistory(*Model, nullptr, Made);
  EXPECT_EQ(Model->GetUndoCount(), 2);
  EXPECT_EQ(Model->UndoPosition, 2);
  const bool Made2 = BeginUndoHistory(*Model);
  EndUndoHistory(*Model, Model->GetUndoObject(1), Made2);
  EXPECT_EQ(FirstX(*Model), 10);
  ASSERT_TRUE(Undo(*Model));
  EXPECT_EQ(FirstX(*Model), X0);
  ASSERT_TRUE(Redo(*Model));
  EXPECT_EQ(FirstX(*Model), 10);
}

// After a jump to entry b of the history, Undo shows entry b - 1 and Redo entry
// b + 1, each only when that entry exists; a refused step changes nothing. The
// main window offers Undo while UndoPosition >= 1 and Redo while it is below the
// number of entries, so those must say the same.
class HistoryJump : public UndoTest, public testing::WithParamInterface<int> {
protected:
  // Entries after three commands and the history's last state.
  static constexpr int Entries = 4;

  void Step(bool (*Command)(TVeskCraft&), int Target) {
    const int32_t Position = Model->UndoPosition, Previous = Model->PreviousUndoPosition;
    const bool Exists = Target >= 0 && Target < Entries;
    EXPECT_EQ(Command(*Model), Exists) << "to " << Target;
    if (Exists) {
      Shown = Target;
    } else {
      EXPECT_EQ(Model->UndoPosition, Position) << "refused towards " << Target;
      EXPECT_EQ(Model->PreviousUndoPosition, Previous) << "refused towards " << Target;
    }
    ASSERT_EQ(Model->GetUndoCount(), Entries);
    EXPECT_EQ(FirstX(*Model), X[Shown]) << "after the step towards " << Target;
    EXPECT_EQ(Model->UndoPosition >= 1, Shown > 0) << "Undo offered";
    EXPECT_EQ(Model->UndoPosition < Entries, Shown + 1 < Entries) << "Redo offered";
  }
  void StepUndo() { Step(Undo, Shown - 1); }
  void StepRedo() { Step(Redo, Shown + 1); }

  float X[Entries] = {};
  int Shown = 0;
};

TEST_P(HistoryJump, RedoAndUndoGoToTheNeighboursOfTheChosenEntry) {
  AddHull(*Model);
  X[0] = FirstX(*Model);
  for (int i = 1; i < Entries; ++i) {
    X[i] = 10.0f * i;
    Command(*Model, X[i]);
  }
  for (bool RedoFirst : {true, false}) {
    const bool Made = BeginUndoHistory(*Model);
    Shown = GetParam();
    EndUndoHistory(*Model, Model->GetUndoObject(Shown), Made);
    ASSERT_EQ(Model->GetUndoCount(), Entries);
    EXPECT_EQ(FirstX(*Model), X[Shown]);
    if (RedoFirst) {
      StepRedo();
      StepUndo();
      StepUndo();
    } else {
      StepUndo();
      StepRedo();
      StepRedo();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Entries, HistoryJump, testing::Values(0, 1, 2, 3),
                         [](const testing::TestParamInfo<int>& Info) {
                           return std::string(Info.param == 0 ? "First" : Info.param == 3 ? "Last" : "Middle") +
                                  std::to_string(Info.param);
                         });

}  // namespace

namespace {

// Three commands, two of them undone: an undo list with redo entries and a last state.
std::vector<TVeskUndoObject*> HistoryWithRedo(TVeskCraft& Craft) {
  Command(Craft, 10);
  Command(Craft, 20);
  Command(Craft, 30);
  Undo(Craft);
  Undo(Craft);
  std::vector<TVeskUndoObject*> Entries;
  for (TVeskUndoObject* Entry : Craft.UndoList) Entries.push_back(Entry);
  return Entries;
}

std::vector<TVeskUndoObject*> Entries(TVeskCraft& Craft) {
  return {Craft.UndoList.begin(), Craft.UndoList.end()};
}

}  // namespace

TEST_F(UndoTest, ADialogThatIsUndoneLeavesTheListAsItWasWithItsRedoEntries) {
  AddHull(*Model);
  const std::vector<TVeskUndoObject*> Before = HistoryWithRedo(*Model);
  const int32_t Position = Model->UndoPosition, Previous = Model->PreviousUndoPosition;
  const float X = FirstX(*Model);
  {
    TVeskDialogUndo Bracket(*Model, "layer properties");
    // A command inside the dialog makes an entry of its own, which drops no redo entry.
    EXPECT_EQ(Model->GetUndoCount(), 0);
    Command(*Model, 99);
    EXPECT_EQ(Model->GetUndoCount(), 1);
    Bracket.Restore();
  }
  EXPECT_EQ(Entries(*Model), Before);
  EXPECT_EQ(Model->UndoPosition, Position);
  EXPECT_EQ(Model->PreviousUndoPosition, Previous);
  EXPECT_EQ(FirstX(*Model), X);
  ASSERT_TRUE(Redo(*Model));
  EXPECT_EQ(FirstX(*Model), 20);
}

TEST_F(UndoTest, ADialogKeptWithAChangeIsOneEntryAndUndoGoesBackBeforeIt) {
  AddHull(*Model);
  Command(*Model, 10);
  const float X = FirstX(*Model);
  {
    TVeskDialogUndo Bracket(*Model, "layer properties");
    Command(*Model, 50);
    Command(*Model, 60);
    Bracket.Keep(true);
  }
  ASSERT_EQ(Model->GetUndoCount(), 2);
  EXPECT_EQ(Model->GetUndoObject(1)->GetUndoText(), "layer properties");
  EXPECT_EQ(FirstX(*Model), 60);
  ASSERT_TRUE(Undo(*Model));
  EXPECT_EQ(FirstX(*Model), X);
}

TEST_F(UndoTest, ADialogKeptWithoutAChangeAddsNoEntry) {
  AddHull(*Model);
  Command(*Model, 10);
  const std::vector<TVeskUndoObject*> Before = Entries(*Model);
  {
    TVeskDialogUndo Bracket(*Model, "layer properties");
    Bracket.Keep(false);
  }
  EXPECT_EQ(Entries(*Model), Before);
}

TEST_F(UndoTest, ADialogLeftByAnExceptionPutsTheModelBack) {
  AddHull(*Model);
  Command(*Model, 10);
  const std::vector<TVeskUndoObject*> Before = Entries(*Model);
  try {
    TVeskDialogUndo Bracket(*Model, "layer properties");
    Command(*Model, 70);
    throw std::runtime_error("window failed");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(Entries(*Model), Before);
  EXPECT_EQ(FirstX(*Model), 10);
}
