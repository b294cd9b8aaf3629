// The copy-values and project-points dialogs, alone and through the command
// object: unticked boxes copy nothing and the ticks persist between uses.

#include <gtest/gtest.h>

#include <QCheckBox>

#include "dialog_fixture.h"
#include "ui/dialogs/axis_ticks_dialogs.h"

namespace {

using TVeskCopyPointValuesDialogTest = DialogTest;
using TVeskProjectPointsDialogTest = DialogTest;

QStringList Captions(const TVeskAxisTicksDialog& Dialog) {
  return {Dialog.CheckBox1->text(), Dialog.CheckBox2->text(), Dialog.CheckBox3->text()};
}

}  // namespace

TEST_F(TVeskCopyPointValuesDialogTest, CaptionsAndTicksAtFirst) {
  TVeskCopyPointValuesDialog Dialog;
  EXPECT_STREQ(Dialog.metaObject()->className(), "TVeskCopyPointValuesDialog");
  EXPECT_EQ(Dialog.windowTitle(), "Copy values.");
  EXPECT_EQ(Captions(Dialog), QStringList({"Copy X - coordinate", "Copy Y - coordinate", "Copy Z - coordinate"}));
  const TVeskAxisTicks Ticks = Dialog.GetTicks();
  EXPECT_TRUE(Ticks.X && Ticks.Y && Ticks.Z);
  EXPECT_EQ(Dialog.CheckBox1->layoutDirection(), Qt::LeftToRight);
}

TEST_F(TVeskCopyPointValuesDialogTest, UntickedBoxesCopyNothingAndTheTicksPersist) {
  MakeTwoLayers();
  PointAt({0, 0, 0})->FSetSelected(true);
  PointAt({2, 1, 0})->FSetSelected(true);
  const std::vector<uint8_t> Before = Record();
  std::vector<TVeskAxisTicks> Shown;
  Script([&](QDialog& D) {
    auto& Dialog = As<TVeskCopyPointValuesDialog>(D);
    Shown.push_back(Dialog.GetTicks());
    for (QCheckBox* Box : {Dialog.CheckBox1, Dialog.CheckBox2, Dialog.CheckBox3}) Box->setChecked(false);
    Click(D, "OKButton");
  });
  Edit->CopyValues();
  EXPECT_EQ(Record(), Before);
  Edit->CopyValues();
  ASSERT_EQ(Shown.size(), 2u);
  EXPECT_TRUE(Shown[0].X && Shown[0].Y && Shown[0].Z);
  EXPECT_FALSE(Shown[1].X || Shown[1].Y || Shown[1].Z);
  EXPECT_EQ(Record(), Before);

  // Cancel keeps the previous choice.
  Script([](QDialog& D) {
    As<TVeskCopyPointValuesDialog>(D).CheckBox2->setChecked(true);
    Click(D, "CancelButton");
  });
  Edit->CopyValues();
  EXPECT_FALSE(Edit->CopyValuesTicks.Y);
}

TEST_F(TVeskProjectPointsDialogTest, CaptionsOnTheLeftAndTicksReadBack) {
  TVeskAxisTicks Ticks;
  Script([](QDialog& D) {
    auto& Dialog = As<TVeskProjectPointsDialog>(D);
    EXPECT_EQ(Dialog.windowTitle(), "Project points on a line.");
    EXPECT_EQ(Captions(Dialog), QStringList({"Adjust X-coordinate", "Adjust Y-coordinate", "Adjust Z-coordinate"}));
    EXPECT_EQ(Dialog.CheckBox1->layoutDirection(), Qt::RightToLeft);
    Dialog.CheckBox2->setChecked(false);
    Click(D, "OKButton");
  });
  ASSERT_TRUE(Dialogs.ExecutePointAlign(Ticks));
  EXPECT_TRUE(Ticks.X);
  EXPECT_FALSE(Ticks.Y);
  EXPECT_TRUE(Ticks.Z);
}
