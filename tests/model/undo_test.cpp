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

}  // namespace
