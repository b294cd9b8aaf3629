// The extrusion and rotate dialogs: the key filter, leaving and Enter rewrite a
// box, a text that is no number is told and changes nothing, OK reads back.

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>
#include <QToolButton>

#include "dialog_fixture.h"
#include "foundation/user_strings.h"
#include "ui/dialogs/vector_dialogs.h"

namespace {

using TVeskExtrudeDialogTest = DialogTest;
using TVeskRotateDialogTest = DialogTest;

}  // namespace

TEST_F(TVeskExtrudeDialogTest, LettersAreDroppedAndAClearedBoxShowsZero) {
  T3DCoordinate Vector{1, 2.5f, -3};
  Script([&](QDialog& D) {
    auto& Dialog = As<TVeskExtrudeDialog>(D);
    EXPECT_EQ(Dialog.windowTitle(), "Extrusion vector");
    EXPECT_EQ(Dialog.Edit1->text(), "1.0000");
    EXPECT_EQ(Dialog.Edit3->text(), "-3.0000");
    EXPECT_EQ(Dialog.UnitLabels[0]->objectName(), "_Label3");
    EXPECT_EQ(Dialog.UnitLabels[2]->text(), "ft");
    Activate(D);
    Dialog.Edit1->setFocus();
    Dialog.Edit1->selectAll();
    QTest::keyClick(Dialog.Edit1, Qt::Key_Backspace);
    QTest::keyClicks(Dialog.Edit1, "a");
    EXPECT_EQ(Dialog.Edit1->text(), "");
    Dialog.Edit2->setFocus();  // leaving the cleared box
    EXPECT_EQ(Dialog.Edit1->text(), "0.0000");
    Dialog.Edit2->selectAll();
    QTest::keyClicks(Dialog.Edit2, "4.25");
    QTest::keyClick(Dialog.Edit2, Qt::Key_Return);  // Enter rewrites here
    EXPECT_EQ(Dialog.Edit2->text(), "4.2500");
    Click(D, "BitBtn1");
  });
  ASSERT_TRUE(Dialogs.ExecuteExtrusionVector("ft", Vector));
  EXPECT_EQ(Vector, (T3DCoordinate{0, 4.25f, -3}));
  EXPECT_TRUE(Messages.Shown.empty());
}

TEST_F(TVeskExtrudeDialogTest, EnterOnAMinusSignIsToldAndChangesNothing) {
  T3DCoordinate Vector{0, 0, 0};
  Script([&](QDialog& D) {
    auto& Dialog = As<TVeskExtrudeDialog>(D);
    Dialog.Edit3->setFocus();
    Dialog.Edit3->selectAll();
    QTest::keyClicks(Dialog.Edit3, "-");
    QTest::keyClick(Dialog.Edit3, Qt::Key_Return);
    ASSERT_EQ(Messages.Shown.size(), 1u);
    EXPECT_EQ(Messages.Shown[0].Text, "'-' " + Userstring(207) + ".");
    EXPECT_EQ(Dialog.Edit3->text(), "-");
    Click(D, "BitBtn1");  // still no number: the dialog stays
    EXPECT_TRUE(D.isVisible());
    Click(D, "BitBtn2");
  });
  EXPECT_FALSE(Dialogs.ExecuteExtrusionVector("m", Vector));
  EXPECT_EQ(Messages.Shown.size(), 2u);
}

TEST_F(TVeskRotateDialogTest, CaptionUnitsAndValues) {
  T3DCoordinate Values{1, 1, 1};
  Script([](QDialog& D) {
    auto& Dialog = As<TVeskRotateDialog>(D);
    EXPECT_EQ(Dialog.windowTitle(), "Scale vector");
    EXPECT_EQ(Dialog.UnitLabels[1]->objectName(), "Label6");
    EXPECT_EQ(Dialog.UnitLabels[1]->text(), "");
    EXPECT_EQ(Dialog.OKButton->text(), "&Ok");
    EXPECT_EQ(Dialog.OKButton->toolTip(), "Close dialog.");
    EXPECT_EQ(Dialog.Edit2->text(), "1.0000");
    Dialog.Edit2->setFocus();
    Dialog.Edit2->selectAll();
    QTest::keyClicks(Dialog.Edit2, "2");
    QTest::keyClick(Dialog.Edit2, Qt::Key_Return);  // no rewrite on Enter here
    EXPECT_EQ(Dialog.Edit2->text(), "2");
    Dialog.Edit3->clear();
    Click(D, "OKButton");
  });
  ASSERT_TRUE(Dialogs.ExecuteRotate("Scale vector", "", Values));
  EXPECT_EQ(Values, (T3DCoordinate{1, 2, 0}));
}
