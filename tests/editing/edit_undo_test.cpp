// The undo history command with scripted answers: the current state joins the
// list while it is shown, a chosen entry is restored, Cancel and a failed dialog
// leave the list as it was.

#include "edit_fixture.h"

namespace {

class EditUndoTest : public EditTest {
protected:
  // Two moves of point 9: states A (before), B, C (now).
  void MakeHistory() {
    MakeGrid();
    StateA = Record();
    CreateUndoObject(*Model, Userstring(190), true);
    Point(9)->FSetCoordinate({7, 7, 7});
    StateB = Record();
    CreateUndoObject(*Model, Userstring(190), true);
    Point(9)->FSetCoordinate({8, 8, 8});
    StateC = Record();
  }
  std::vector<uint8_t> StateA, StateB, StateC;
};

}  // namespace

TEST_F(EditUndoTest, ChosenEntryIsRestoredWithItsNeighboursForUndoAndRedo) {
  MakeHistory();
  Dialogs.UndoEntries.push_back(1);
  Edit->ShowUndoHistory();
  ASSERT_EQ(Dialogs.UndoEntriesListed, std::vector<int>{3});  // with the current state
  EXPECT_EQ(Record(), StateB);
  EXPECT_EQ(Model->UndoPosition, 1);
  ASSERT_TRUE(Undo(*Model));
  EXPECT_EQ(Record(), StateA);
  ASSERT_TRUE(Redo(*Model));
  ASSERT_TRUE(Redo(*Model));
  EXPECT_EQ(Record(), StateC);
}

TEST_F(EditUndoTest, CancelKeepsTheListAndItsPosition) {
  MakeHistory();
  Dialogs.UndoEntries.push_back(std::nullopt);
  Edit->ShowUndoHistory();
  EXPECT_EQ(Model->GetUndoCount(), 2);
  EXPECT_EQ(Model->UndoPosition, 2);
  EXPECT_EQ(Record(), StateC);
}

TEST_F(EditUndoTest, AFailedDialogIsACancelledOne) {
  MakeHistory();
  Dialogs.UndoHistoryFails = true;
  EXPECT_THROW(Edit->ShowUndoHistory(), std::runtime_error);
  EXPECT_EQ(Model->GetUndoCount(), 2);
  EXPECT_EQ(Model->UndoPosition, 2);
  EXPECT_EQ(Record(), StateC);
}
