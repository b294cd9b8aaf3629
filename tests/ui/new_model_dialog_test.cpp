// The new-model dialog: its stored texts shown in the program's notation, the
// point counts held to their range, and the values read back.

#include <gtest/gtest.h>

#include <QComboBox>

#include "dialog_fixture.h"
#include "foundation/user_strings.h"
#include "ui/dialogs/new_model_dialog.h"

namespace {

using TVeskNewModelDialogTest = DialogTest;

QStringList Texts(const TVeskNewModelDialog& Dialog) {
  return {Dialog.Edit1->text(), Dialog.Edit2->text(), Dialog.Edit3->text(), Dialog.Edit4->text(),
          Dialog.Edit5->text()};
}

}  // namespace

TEST_F(TVeskNewModelDialogTest, StoredTextsShowNormalisedAndAreReadBack) {
  TVeskNewModelValues Values;
  Values.Units = 1;
  Script([](QDialog& D) {
    auto& Dialog = As<TVeskNewModelDialog>(D);
    EXPECT_EQ(Texts(Dialog), QStringList({"6", "5", "12.000", "3.700", "0.500"}));
    EXPECT_EQ(Dialog.ComboBox1->currentText(), "Meters");
    Dialog.Edit1->setText("2");
    Dialog.Edit2->setText("5000");
    Dialog.Edit4->setText("4.25");
    Dialog.ComboBox1->setCurrentIndex(1);
    Click(D, "BitBtn1");
    EXPECT_EQ(Texts(Dialog), QStringList({"3", "1000", "12.000", "4.250", "0.500"}));
  });
  ASSERT_TRUE(Dialogs.ExecuteNewModel(Values));
  EXPECT_EQ(Values.LongitudinalPointCount, 3);
  EXPECT_EQ(Values.VerticalPointCount, 1000);
  EXPECT_FLOAT_EQ(Values.Length, 12);
  EXPECT_FLOAT_EQ(Values.Beam, 4.25f);
  EXPECT_FLOAT_EQ(Values.Draft, 0.5f);
  EXPECT_EQ(Values.Units, 1);
}

TEST_F(TVeskNewModelDialogTest, SettersHoldTheCountsAndShowThreeDecimals) {
  TVeskNewModelDialog Dialog;
  Dialog.SetLongitudinalPointCount(2);
  Dialog.SetVerticalPointCount(-7);
  Dialog.SetBeam(3.7f);
  EXPECT_EQ(Dialog.Edit1->text(), "3");
  EXPECT_EQ(Dialog.Edit2->text(), "3");
  EXPECT_EQ(Dialog.Edit4->text(), "3.700");
  Dialog.Edit1->setText("1234567");
  EXPECT_EQ(Dialog.GetLongitudinalPointCount(), 1000);
}

TEST_F(TVeskNewModelDialogTest, ATextThatIsNoNumberKeepsItOpen) {
  TVeskNewModelValues Values;
  Script([&](QDialog& D) {
    auto& Dialog = As<TVeskNewModelDialog>(D);
    Dialog.Edit2->setText("5.5");
    Click(D, "BitBtn1");
    EXPECT_TRUE(D.isVisible());
    ASSERT_EQ(Messages.Shown.size(), 1u);
    EXPECT_EQ(Messages.Shown[0].Text, "'5.5' " + Userstring(207) + ".");
    Click(D, "BitBtn2");
  });
  EXPECT_FALSE(Dialogs.ExecuteNewModel(Values));
}
