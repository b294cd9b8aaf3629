// The undo history through the command object and the Qt dialog: the entries'
// texts, the preview that never touches the user's model or the entry, Select
// and Cancel.

#include <gtest/gtest.h>

#include <QListWidget>
#include <QToolButton>

#include "dialog_fixture.h"
#include "foundation/user_strings.h"
#include "model/undo.h"
#include "ui/dialogs/undo_history_dialog.h"
#include "viewport/widget/viewport_widget.h"

namespace {

class TVeskUndoHistoryDialogTest : public DialogTest {
protected:
  // A point moved, then a face added: states A (before), B, C (now).
  void MakeHistory() {
    MakeTwoLayers();
    StateA = Record();
    CreateUndoObject(*Model, Userstring(190), true);
    PointAt({0, 0, 0})->FSetCoordinate({0, 0, 1});
    StateB = Record();
    CreateUndoObject(*Model, Userstring(76), true);
    AddQuad(5, 5, LayerB);
    StateC = Record();
  }
  static std::vector<uint8_t> Bytes(const TVeskUndoObject& Entry) {
    return {Entry.Buffer.Data(), Entry.Buffer.Data() + Entry.Buffer.Count()};
  }
  std::vector<uint8_t> StateA, StateB, StateC;
};

}  // namespace

TEST_F(TVeskUndoHistoryDialogTest, EntriesArePaddedToTheLongestDescriptionAndTwo) {
  MakeHistory();
  TVeskUndoHistoryDialog Dialog;
  Script([](QDialog& D) { Click(D, "SpeedButton2"); });
  EXPECT_FALSE(Dialog.Execute(*Model));
  ASSERT_EQ(Dialog.UndoBox->count(), 2);
  const QString First = Dialog.UndoBox->item(0)->text();
  const QString Second = Dialog.UndoBox->item(1)->text();
  EXPECT_EQ(First.left(18), "Point move       (");
  EXPECT_EQ(Second.left(18), "Edge extrusion   (");
  EXPECT_EQ(First.mid(18), QString::fromStdString(Model->GetUndoObject(0)->GetTimeText()) + ")");
  EXPECT_EQ(Dialog.UndoBox->currentRow(), 1);  // the undo position less one
  EXPECT_EQ(Dialog.SelectedEntry(), Model->GetUndoObject(1));
}

TEST_F(TVeskUndoHistoryDialogTest, APreviewClickLeavesTheModelAndTheEntryAsTheyWere) {
  MakeHistory();
  TVeskUndoObject* Entry = Model->GetUndoObject(0);
  const std::vector<uint8_t> EntryBytes = Bytes(*Entry);
  TVeskUndoHistoryDialog Dialog;
  Script([&](QDialog& D) {
    Dialog.UndoBox->setCurrentRow(0);
    Click(D, "SpeedButton2");
  });
  Dialog.Execute(*Model);
  EXPECT_EQ(Record(), StateC);
  EXPECT_EQ(Bytes(*Entry), EntryBytes);
  EXPECT_TRUE(Entry->Buffer.Compressed());
  // The preview shows state A: the moved point is back at the origin.
  const TVeskSubdivisionSurface& Preview = Dialog.VeskCraft1->GetSurface();
  ASSERT_EQ(Preview.FGetNumberOfControlPoints(), 6);
  EXPECT_EQ(Preview.FGetControlPoint(0)->FGetCoordinate(), (T3DCoordinate{0, 0, 0}));
  EXPECT_EQ(Dialog.VeskCraft1->GetViewportCount(), 1);
  EXPECT_EQ(Dialog.Viewport->Viewport().GetViewType(), fvPerspective);
  EXPECT_EQ(Model->GetViewportCount(), 0);
}

TEST_F(TVeskUndoHistoryDialogTest, ChoosingAnEntryRestoresIt) {
  MakeHistory();
  int Listed = 0;
  Script([&](QDialog& D) {
    auto& Dialog = As<TVeskUndoHistoryDialog>(D);
    Listed = Dialog.UndoBox->count();
    EXPECT_EQ(Dialog.UndoBox->item(2)->text().left(10).toStdString(), "Last state");
    EXPECT_EQ(Dialog.UndoBox->currentRow(), 1);
    Dialog.UndoBox->setCurrentRow(0);
    Click(D, "SpeedButton1");
  });
  Edit->ShowUndoHistory();
  EXPECT_EQ(Listed, 3);  // with the current state
  EXPECT_EQ(Record(), StateA);
  EXPECT_EQ(Model->UndoPosition, 0);
  ASSERT_TRUE(Redo(*Model));
  EXPECT_EQ(Record(), StateB);
  ASSERT_TRUE(Redo(*Model));
  EXPECT_EQ(Record(), StateC);
}

TEST_F(TVeskUndoHistoryDialogTest, CancelKeepsTheCountAndThePosition) {
  MakeHistory();
  for (const char* Button : {"SpeedButton2", ""}) {
    Script([&](QDialog& D) {
      As<TVeskUndoHistoryDialog>(D).UndoBox->setCurrentRow(0);
      if (*Button) Click(D, Button);
      else D.close();
    });
    Edit->ShowUndoHistory();
    EXPECT_EQ(Model->GetUndoCount(), 2) << Button;
    EXPECT_EQ(Model->UndoPosition, 2) << Button;
    EXPECT_EQ(Record(), StateC) << Button;
  }
}
