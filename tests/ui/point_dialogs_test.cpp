// The cylinder and box dialogs: points in and out of their number fields, and
// the cylinder's number of points held between 4 and 50.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>

#include "dialog_fixture.h"
#include "ui/controls/num_input.h"
#include "ui/dialogs/point_dialogs.h"

namespace {

using TVeskCylinderDialogTest = DialogTest;
using TVeskAddBoxDialogTest = DialogTest;

}  // namespace

TEST_F(TVeskCylinderDialogTest, PresetsReadBackAndTheCountIsHeld) {
  TVeskCylinderValues Values;
  Script([](QDialog& D) {
    auto& Dialog = As<TVeskCylinderDialog>(D);
    EXPECT_EQ(Dialog.windowTitle(), "Add a cylinder.");
    EXPECT_EQ(Dialog.Input5->text(), "1.000");
    EXPECT_EQ(Dialog.Input7->text(), "1.000");
    EXPECT_EQ(Dialog.Input8->text(), "6");
    EXPECT_EQ(Dialog.findChild<QLabel*>("_Label9")->text(), "m");
    Dialog.Input8->SetValue(80);
    EXPECT_EQ(Dialog.Input8->text(), "50");
    Dialog.Input8->SetValue(2);
    EXPECT_EQ(Dialog.Input8->text(), "4");
    Dialog.Input3->SetValue(-2.5L);
    Dialog.Input7->SetValue(0.75L);
    Dialog.CheckBox1->setChecked(true);
    Click(D, "BitBtn1");
  });
  ASSERT_TRUE(Dialogs.ExecuteCylinder("m", Values));
  EXPECT_EQ(Values.StartPoint, (T3DCoordinate{0, 0, -2.5f}));
  EXPECT_EQ(Values.EndPoint, (T3DCoordinate{0, 1, 0}));
  EXPECT_FLOAT_EQ(Values.Radius, 0.75f);
  EXPECT_EQ(Values.NumberOfPoints, 4);
  EXPECT_TRUE(Values.CreateNewLayer);
}

TEST_F(TVeskAddBoxDialogTest, CornersReadBack) {
  TVeskBoxValues Values;
  Script([](QDialog& D) {
    auto& Dialog = As<TVeskAddBoxDialog>(D);
    EXPECT_EQ(Dialog.windowTitle(), "Add a box.");
    EXPECT_EQ(Dialog.findChild<QLabel*>("_Label6")->text(), "ft");
    EXPECT_EQ(Dialog.findChild<QLabel*>("_Label9"), nullptr);
    Dialog.Input4->SetValue(3.25L);
    Click(D, "BitBtn1");
  });
  ASSERT_TRUE(Dialogs.ExecuteBox("ft", Values));
  EXPECT_EQ(Values.StartPoint, (T3DCoordinate{0, 0, 0}));
  EXPECT_EQ(Values.EndPoint, (T3DCoordinate{3.25f, 1, 1}));
  EXPECT_FALSE(Values.CreateNewLayer);
}
