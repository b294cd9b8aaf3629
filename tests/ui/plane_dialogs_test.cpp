// The insert-plane and mirror dialogs: the plane coding, the limits shown for
// the model's extents, the key filter and a distance that is no number.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QTest>

#include "dialog_fixture.h"
#include "foundation/user_strings.h"
#include "ui/controls/num_input.h"
#include "ui/dialogs/number_text_box.h"
#include "ui/dialogs/plane_dialogs.h"

namespace {

using TVeskInsertPlaneDialogTest = DialogTest;
using TVeskMirrorPlaneDialogTest = DialogTest;

}  // namespace

TEST_F(TVeskInsertPlaneDialogTest, LimitsFollowThePlaneAndTheVerticalPlaneCodesY) {
  TVeskInsertPlaneValues Values;
  Script([](QDialog& D) {
    auto& Dialog = As<TVeskInsertPlaneDialog>(D);
    EXPECT_TRUE(Dialog.RadioButton1->isChecked());
    EXPECT_EQ(Dialog.Label3->text(), "-4.9999");
    EXPECT_EQ(Dialog.Label4->text(), "10.0001");
    Dialog.RadioButton2->setChecked(true);
    EXPECT_EQ(Dialog.Label3->text(), "-0.9999");
    EXPECT_EQ(Dialog.Label4->text(), "3.0001");
    Dialog.RadioButton3->setChecked(true);
    EXPECT_EQ(Dialog.Label3->text(), "0.0001");
    EXPECT_EQ(Dialog.Edit1->text(), "0.000");
    Dialog.Edit1->clear();
    QTest::keyClicks(Dialog.Edit1, "2x.5");  // the letter is dropped
    EXPECT_EQ(Dialog.Edit1->text(), "2.5");
    TVeskPlane Plane;
    Dialog.GetPlane(Plane);
    EXPECT_EQ(Plane, (TVeskPlane{0, 1, 0, -2.5f}));
    Dialog.CheckBox1->setChecked(false);
    Click(D, "BitBtn1");
  });
  ASSERT_TRUE(Dialogs.ExecuteInsertPlane({-5, 0, -1}, {10, 2, 3}, Values));
  EXPECT_EQ(Values.Kind, ipVertical);
  EXPECT_FLOAT_EQ(Values.Distance, 2.5f);
  EXPECT_FALSE(Values.AddControlCurve);
  EXPECT_EQ(PrincipalPlane(Values.Kind, Values.Distance), (TVeskPlane{0, 1, 0, -2.5f}));
}

TEST_F(TVeskInsertPlaneDialogTest, ADistanceThatIsNoNumberKeepsTheDialogOpen) {
  TVeskInsertPlaneValues Values;
  Script([&](QDialog& D) {
    auto& Dialog = As<TVeskInsertPlaneDialog>(D);
    Dialog.Edit1->setText("1-2");
    Click(D, "BitBtn1");
    EXPECT_TRUE(D.isVisible());
    ASSERT_EQ(Messages.Shown.size(), 1u);
    EXPECT_EQ(Messages.Shown[0].Text, "'1-2' " + Userstring(207) + ".");
    Dialog.Edit1->setText("-1");
    Click(D, "BitBtn1");
  });
  ASSERT_TRUE(Dialogs.ExecuteInsertPlane({0, 0, 0}, {1, 1, 1}, Values));
  EXPECT_EQ(Values.Kind, ipTransverse);
  EXPECT_FLOAT_EQ(Values.Distance, -1);
  EXPECT_TRUE(Values.AddControlCurve);
}

TEST_F(TVeskMirrorPlaneDialogTest, VerticalPlaneAtFirstAndTheDistanceFromItsField) {
  TVeskPlane Plane;
  bool Connect = false;
  Script([](QDialog& D) {
    auto& Dialog = As<TVeskMirrorPlaneDialog>(D);
    EXPECT_EQ(Dialog.windowTitle(), "Mirror");
    EXPECT_TRUE(Dialog.RadioButton3->isChecked());
    EXPECT_EQ(Dialog.Edit1->text(), "0.0000");
    EXPECT_EQ(Dialog.CheckBox1->text(), "Connect to existing points");
    Dialog.Edit1->SetValue(2.5L);
    Click(D, "BitBtn1");
  });
  ASSERT_TRUE(Dialogs.ExecuteMirrorPlane(Plane, Connect));
  EXPECT_EQ(Plane, (TVeskPlane{0, 1, 0, -2.5f}));
  EXPECT_TRUE(Connect);

  Script([](QDialog& D) {
    auto& Dialog = As<TVeskMirrorPlaneDialog>(D);
    Dialog.RadioButton1->setChecked(true);
    Dialog.CheckBox1->setChecked(false);
    Click(D, "BitBtn1");
  });
  ASSERT_TRUE(Dialogs.ExecuteMirrorPlane(Plane, Connect));
  EXPECT_EQ(Plane, (TVeskPlane{1, 0, 0, 0}));
  EXPECT_FALSE(Connect);
}
