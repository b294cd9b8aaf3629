// The intersections dialog on a model of its own: adding one and a range through
// the input query and the interval dialog, deleting, markers, ticks and hints.

#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QTest>

#include "dialog_fixture.h"
#include "foundation/message_dialog.h"
#include "foundation/user_strings.h"
#include "model/display.h"
#include "platform/qt/form_translation.h"
#include "platform/language_fixture.h"
#include "support/scripted_input_query.h"
#include "ui/controls/num_input.h"
#include "ui/dialogs/intersection_dialog.h"
#include "ui/dialogs/intersection_interval_dialog.h"

namespace {

class TVeskIntersectionDialogTest : public DialogTest {
protected:
  void SetUp() override {
    DialogTest::SetUp();
    Dialog = std::make_unique<TVeskIntersectionDialog>();
    // Opened and left open: the tests drive it directly.
    Script([](QDialog&) {});
    Dialog->Execute(*Model, Adder());
  }
  void TearDown() override {
    Dialog.reset();
    DialogTest::TearDown();
  }
  // Answers the interval dialog with a range, or cancels it.
  void ScriptRange(float Start, float End, float Interval, bool Ok = true) {
    Script([=](QDialog& D) {
      auto& Interval_ = As<TVeskIntersectionIntervalDialog>(D);
      EXPECT_EQ(Interval_.VeskNumInput1->text(), "0.0000");
      EXPECT_EQ(Interval_.VeskNumInput2->text(), "1.0000");
      EXPECT_EQ(Interval_.VeskNumInput3->text(), "1.0000");
      Interval_.SetStartValue(Start);
      Interval_.SetEndValue(End);
      Interval_.SetIntervalValue(Interval);
      Click(D, Ok ? "OKButton" : "CancelButton");
    });
  }
  QStringList Entries() const {
    QStringList Texts;
    for (int i = 0; i < Dialog->ListBox->count(); ++i) Texts << Dialog->ListBox->item(i)->text();
    return Texts;
  }
  std::unique_ptr<TVeskIntersectionDialog> Dialog;
};

}  // namespace

TEST_F(TVeskIntersectionDialogTest, RangesAddByTheEndRule) {
  const struct {
    float Interval;
    int Count;
  } Cases[] = {{0.25f, 5}, {-0.25f, 5}, {0.3f, 4}, {0.1f, 11}};
  for (const auto& Case : Cases) {
    Dialog->DeleteAllExecute();
    ScriptRange(0, 1, Case.Interval);
    Dialog->AddRange->trigger();
    EXPECT_EQ(Model->GetStationCount(), Case.Count) << Case.Interval;
    EXPECT_EQ(Dialog->ListBox->count(), Case.Count) << Case.Interval;
  }
  EXPECT_TRUE(Messages.Shown.empty());
}

TEST_F(TVeskIntersectionDialogTest, AFineRangeEndsAndAnOverlongOneIsRefused) {
  ScriptRange(3000, 3001, 0);
  Dialog->AddRange->trigger();
  EXPECT_EQ(Model->GetStationCount(), 4097);

  Dialog->ViewWaterlines->trigger();
  ScriptRange(0, 2, 0);
  Dialog->AddRange->trigger();
  EXPECT_EQ(Model->GetWaterlineCount(), 0);
  ASSERT_EQ(Messages.Shown.size(), 1u);
  EXPECT_EQ(Messages.Shown[0].Text, Userstring(222) + "!");

  ScriptRange(0, 1, 0.5f, false);  // cancelled
  Dialog->AddRange->trigger();
  EXPECT_EQ(Model->GetWaterlineCount(), 0);
}

TEST_F(TVeskIntersectionDialogTest, AddOneAsksAndTellsATextThatIsNoNumber) {
  TScriptedInputQuery Query;
  Query.Answer("2.5");
  Query.Answer("1-2");
  Query.Answer("2.500001");  // within 1e-5 of the first
  for (int i = 0; i < 3; ++i) Dialog->AddOne->trigger();
  ASSERT_EQ(Query.Asked.size(), 3u);
  EXPECT_EQ(Query.Asked[0].Caption, Userstring(235));
  EXPECT_EQ(Query.Asked[0].Prompt, Userstring(236) + ":");
  EXPECT_EQ(Query.Asked[0].Proposed, "1.0");
  EXPECT_EQ(Model->GetStationCount(), 1);
  EXPECT_EQ(Entries(), QStringList{QString::fromStdString(Model->GetStation(0)->GetDescription())});
  ASSERT_EQ(Messages.Shown.size(), 1u);
  EXPECT_EQ(Messages.Shown[0].Text, "'1-2' " + Userstring(207) + ".");
}

TEST_F(TVeskIntersectionDialogTest, HintsAndEnabledStateFollowTheKind) {
  AddIntersection(fiStation, 1);
  Dialog->UpdateActions();
  EXPECT_TRUE(Dialog->DeleteAll->isEnabled());
  EXPECT_EQ(Dialog->AddOne->toolTip().toStdString(), Userstring(223) + ".");
  EXPECT_EQ(Dialog->ConvertToMarker->toolTip().toStdString(), Userstring(446) + ".");
  Dialog->ViewDiagonals->trigger();
  EXPECT_EQ(Dialog->Kind(), fiDiagonal);
  EXPECT_FALSE(Dialog->ViewStations->isChecked());
  EXPECT_EQ(Dialog->AddOne->toolTip().toStdString(), Userstring(232) + ".");
  EXPECT_EQ(Dialog->AddRange->toolTip().toStdString(), Userstring(233) + ".");
  EXPECT_EQ(Dialog->DeleteAll->toolTip().toStdString(), Userstring(234) + ".");
  EXPECT_FALSE(Dialog->DeleteAll->isEnabled());
  EXPECT_FALSE(Dialog->ConvertToMarker->isEnabled());
  EXPECT_EQ(Dialog->ListBox->count(), 0);
}

TEST_F(TVeskIntersectionDialogTest, DeleteKeySelectsTheEntryBeforeAndEmptiesTheList) {
  for (float D : {1.0f, 2.0f, 3.0f}) AddIntersection(fiButtock, D);
  Dialog->ViewButtocks->trigger();
  ASSERT_EQ(Dialog->ListBox->count(), 3);
  Dialog->ListBox->setCurrentRow(1);
  QTest::keyClick(Dialog->ListBox, Qt::Key_Delete);
  EXPECT_EQ(Model->GetButtockCount(), 2);
  EXPECT_EQ(Dialog->ListBox->currentRow(), 0);
  QTest::keyClick(Dialog->ListBox, Qt::Key_Delete);
  EXPECT_EQ(Dialog->ListBox->currentRow(), 0);
  QTest::keyClick(Dialog->ListBox, Qt::Key_Delete);
  EXPECT_EQ(Model->GetButtockCount(), 0);
  EXPECT_EQ(Dialog->ListBox->count(), 0);
  EXPECT_EQ(Dialog->ListBox->currentRow(), -1);
  EXPECT_FALSE(Dialog->DeleteAll->isEnabled());
}

TEST_F(TVeskIntersectionDialogTest, TicksAreTheCurvatureFlagsAndMarkersAreSwitchedOn) {
  TVeskIntersection* Station = AddIntersection(fiStation, 1);
  Station->ShowCurvature = false;
  Dialog->FillList();
  Dialog->UpdateActions();
  QListWidgetItem* Item = Dialog->ListBox->item(0);
  EXPECT_EQ(Item->checkState(), Qt::Unchecked);
  Model->SetFileChanged(false);
  Item->setCheckState(Qt::Checked);
  EXPECT_TRUE(Station->ShowCurvature);
  EXPECT_TRUE(Model->GetFileChanged());

  Model->GetDisplay().SetShowMarkers(false);
  const int Markers = Model->GetMarkerCount();
  Dialog->ConvertToMarker->trigger();
  EXPECT_TRUE(Model->GetDisplay().GetShowMarkers());
  EXPECT_EQ(Model->GetMarkerCount(), Markers);  // an empty hull has no curves to convert
  EXPECT_EQ(Model->GetStationCount(), 1);
}

TEST_F(TVeskIntersectionDialogTest, OnlyTheCloseActionGivesOk) {
  Script([](QDialog& D) { As<TVeskIntersectionDialog>(D).CloseDialog->trigger(); });
  EXPECT_TRUE(Dialogs.ExecuteIntersections(*Model, Adder()));
  Script([](QDialog& D) { D.close(); });
  EXPECT_FALSE(Dialogs.ExecuteIntersections(*Model, Adder()));
}

TEST_F(TVeskIntersectionDialogTest, TheIntervalDialogIsTranslated) {
  const TCurrentLanguage Language(
      "Test", {{"TVeskIntersectionIntervalDialog",
                {{"TVeskIntersectionIntervalDialog.Caption", "Schrittweite"},
                 {"TVeskIntersectionIntervalDialog.Label1.Caption", "Anfang"}}}});
  Script([](QDialog& D) {
    auto& Interval = As<TVeskIntersectionIntervalDialog>(D);
    EXPECT_EQ(Interval.windowTitle(), "Schrittweite");
    EXPECT_EQ(Interval.Label1->text(), "Anfang");
    Click(D, "CancelButton");
  });
  Dialog->AddRange->trigger();
}
