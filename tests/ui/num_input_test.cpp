// The numeric input and the text field as widgets, driven by QTest under the
// German locale (the separator stays "."): typing, Enter, Escape, paste, leaving
// the field, validation and its events.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <clocale>
#include <vector>

#include "foundation/geometry_utils.h"
#include "foundation/user_strings.h"
#include "platform/qt/modal_run.h"
#include "platform/qt/message_service.h"
#include "support/scripted_messages.h"
#include "ui/controls/line_edit.h"
#include "ui/controls/num_input.h"

namespace {

// A window with two number fields and a text field, shown and active, so that the
// focus moves as it does for the user.
class TVeskNumInputTest : public ::testing::Test {
protected:
  void SetUp() override {
    GermanLocale = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    auto* Layout = new QVBoxLayout(&Window);
    First = new TVeskNumInput(&Window);
    Second = new TVeskNumInput(&Window);
    Text = new TVeskLineEdit(&Window);
    Layout->addWidget(First);
    Layout->addWidget(Second);
    Layout->addWidget(Text);
    First->OnBeforeSetValue = [this](QObject*) { Events.push_back("before " + First->text().toStdString()); };
    First->OnAfterSetValue = [this](QObject*) { Events.push_back("after " + First->text().toStdString()); };
    Window.show();
    Window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Window));
    Text->setFocus(Qt::OtherFocusReason);  // the number fields start unentered
  }
  void TearDown() override {
    QLocale::setDefault(QLocale::c());
    std::setlocale(LC_ALL, "C");
  }
  // Enters the first field by keyboard (which selects its text) and clears it.
  void EnterAndClear() {
    Second->setFocus(Qt::TabFocusReason);
    First->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(First->hasFocus());
    QTest::keyClick(First, Qt::Key_Backspace);
    ASSERT_EQ(First->text(), "");
  }
  void Leave() { QTest::keyClick(First, Qt::Key_Tab); }
  void SetRange(long double Min, long double Max) {
    First->SetMax(Max);
    First->SetMin(Min);
  }

  bool GermanLocale = false;
  QWidget Window;
  TVeskNumInput* First = nullptr;
  TVeskNumInput* Second = nullptr;
  TVeskLineEdit* Text = nullptr;
  std::vector<std::string> Events;
  TScriptedMessages Messages;
};

TEST_F(TVeskNumInputTest, UnderTheGermanLocaleTheSeparatorIsAFullStop) {
  EXPECT_TRUE(GermanLocale) << "locale de_DE.UTF-8 is not installed";
  EXPECT_EQ(First->text(), "0.00");
  EXPECT_EQ(TVeskNumInput().width(), 85);
  First->SetValue(3.14159L);
  EXPECT_EQ(First->text(), "3.14");
  EXPECT_EQ(First->GetValue(), 3.14L);
  EnterAndClear();
  QTest::keyClicks(First, "2,5.75");
  EXPECT_EQ(First->text(), "25.75");
}

TEST_F(TVeskNumInputTest, TypingTheTenthDigitGivesTheSeparatorAndTwoDecimalsFollow) {
  EnterAndClear();
  QTest::keyClicks(First, "1234567890");
  EXPECT_EQ(First->text(), "123456789.");
  QTest::keyClicks(First, "567");
  EXPECT_EQ(First->text(), "123456789.56");
  Leave();
  EXPECT_EQ(First->GetValue(), 123456789.56L);
}

TEST_F(TVeskNumInputTest, ALongValueSetInCodeReadsBackWhole) {
  First->SetValue(-123456789.12L);
  EXPECT_EQ(First->text(), "-123456789.12");
  EXPECT_EQ(First->GetValue(), -123456789.12L);
  EXPECT_EQ(First->maxLength(), 32767) << "the text is never cut";
}

TEST_F(TVeskNumInputTest, ValidationFiresTheEventsOnlyWhenItChangesTheValue) {
  SetRange(1, 10);
  First->SetValidate(true);
  First->SetValue(10);
  First->SetValue(5);
  EXPECT_TRUE(Events.empty()) << "values set in code within the range fire nothing";
  First->SetValue(10);
  Events.clear();
  First->SetValue(12);
  EXPECT_EQ(First->GetValue(), 10.0L);
  EXPECT_TRUE(Events.empty());
  First->SetValue(5);
  First->SetValue(12);
  EXPECT_EQ(Events, (std::vector<std::string>{"before 5.00", "after 10.00"}));
  EXPECT_TRUE(Messages.Shown.empty()) << "no message without OutOfRangeMessage";
}

TEST_F(TVeskNumInputTest, SwitchingValidationOnClampsToTheNearerBound) {
  SetRange(1, 10);
  First->SetValue(12);
  First->SetValidate(true);
  EXPECT_EQ(First->text(), "10.00");
  First->SetValidate(false);
  First->SetValue(-3);
  First->SetValidate(true);
  EXPECT_EQ(First->text(), "1.00");
}

TEST_F(TVeskNumInputTest, AnOutOfRangeValueIsReportedClampedAndKeepsTheFocus) {
  SetRange(1, 10);
  First->SetValidate(true);
  First->SetOutOfRangeMessage(true);
  EnterAndClear();
  QTest::keyClicks(First, "20");
  Leave();
  ASSERT_EQ(Messages.Shown.size(), 1u);
  EXPECT_EQ(Messages.Shown[0].Text, "Value must be between 1.00 and 10.00");
  EXPECT_EQ(Messages.Shown[0].DlgType, mtError);
  EXPECT_EQ(First->text(), "10.00");
  EXPECT_TRUE(First->hasFocus());
  EXPECT_EQ(First->selectedText(), "10.00");
  Leave();
  EXPECT_TRUE(Second->hasFocus()) << "the clamped value may leave";
  EXPECT_EQ(Messages.Shown.size(), 1u);
}

// The message box opens while the focus is moving; once it has closed and the
// window is active again, the focus is back in the field.
TEST_F(TVeskNumInputTest, ARealMessageBoxWhileLeavingGivesTheFocusBack) {
  SetRange(1, 10);
  First->SetValidate(true);
  First->SetOutOfRangeMessage(true);
  InstallQtMessageService();
  int Shown = 0;
  const TScopedModalRunner Runner([&Shown](QDialog& Dialog) {
    ++Shown;
    QTimer::singleShot(0, &Dialog, [&Dialog] { Dialog.done(mrOk); });
    return Dialog.exec();
  });
  EnterAndClear();
  QTest::keyClicks(First, "20");
  Leave();
  // The window manager gives the window back its activation (offscreen, the test).
  Window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&Window));
  SetMessageDialogService(&Messages);
  EXPECT_EQ(Shown, 1);
  EXPECT_EQ(First->text(), "10.00");
  EXPECT_TRUE(First->hasFocus());
  Leave();
  EXPECT_TRUE(Second->hasFocus());
  EXPECT_EQ(Shown, 1);
}

TEST_F(TVeskNumInputTest, ATypedTextThatIsNoNumberIsReportedAndChangesNothing) {
  First->SetValue(7);
  EnterAndClear();
  QTest::keyClicks(First, "1-2");
  ASSERT_EQ(First->text(), "12") << "a minus behind the first character is refused";
  First->setText("1-2");  // as a cut or an undo could leave it
  QTest::keyClick(First, Qt::Key_Return);
  ASSERT_EQ(Messages.Shown.size(), 1u);
  EXPECT_EQ(Messages.Shown[0].Text, "'1-2' " + Userstring(207) + ".");
  EXPECT_TRUE(Events.empty());
  Leave();
  ASSERT_EQ(Messages.Shown.size(), 2u);
  EXPECT_EQ(Messages.Shown[1].Text, "'1-2' " + Userstring(207) + ".");
  EXPECT_TRUE(First->hasFocus());
  EXPECT_TRUE(Events.empty());
  First->setText("-");
  QTest::keyClick(First, Qt::Key_Return);
  ASSERT_EQ(Messages.Shown.size(), 3u);
  EXPECT_EQ(Messages.Shown[2].Text, "'-' " + Userstring(207) + ".");
  EXPECT_TRUE(Events.empty());
}

TEST_F(TVeskNumInputTest, EnterStoresTheValueFiresAfterOnlyAndIsConsumed) {
  QDialog Dialog;
  auto* Layout = new QVBoxLayout(&Dialog);
  auto* Field = new TVeskNumInput(&Dialog);
  auto* Ok = new QPushButton("OK", &Dialog);
  Ok->setDefault(true);
  Layout->addWidget(Field);
  Layout->addWidget(Ok);
  QObject::connect(Ok, &QPushButton::clicked, &Dialog, &QDialog::accept);
  std::vector<std::string> Fired;
  Field->OnBeforeSetValue = [&](QObject*) { Fired.push_back("before"); };
  Field->OnAfterSetValue = [&](QObject*) { Fired.push_back("after"); };
  Dialog.show();
  Dialog.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&Dialog));
  ASSERT_TRUE(Field->hasFocus());
  EXPECT_EQ(Field->selectedText(), "0.00") << "entered when the dialog opened";
  QTest::keyClicks(Field, "42");
  QTest::keyClick(Field, Qt::Key_Return);
  EXPECT_EQ(Field->text(), "42.00");
  EXPECT_EQ(Fired, (std::vector<std::string>{"after"}));
  EXPECT_TRUE(Dialog.isVisible()) << "Enter never reaches the default button";
  EXPECT_EQ(Dialog.result(), 0);
}

TEST_F(TVeskNumInputTest, TabOnEnterMovesOnBetweenTheEvents) {
  First->SetTabOnEnterKey(true);
  EnterAndClear();
  QTest::keyClicks(First, "3");
  QTest::keyClick(First, Qt::Key_Return);
  EXPECT_TRUE(Second->hasFocus());
  // Leaving stored the typed value inside the pair of Enter.
  EXPECT_EQ(Events, (std::vector<std::string>{"before 3", "before 3", "after 3", "after 3.00"}));
}

TEST_F(TVeskNumInputTest, RelativeValuesOnEnterAndTheMarkDroppedOnLeaving) {
  First->SetAllowRelativeValues(true);
  EnterAndClear();
  QTest::keyClicks(First, "@5");
  QTest::keyClick(First, Qt::Key_Return);
  EXPECT_EQ(First->GetValue(), 5.0L);
  First->SetValue(1);
  EnterAndClear();
  QTest::keyClicks(First, "@5");
  QTest::keyClick(First, Qt::Key_Return);
  EXPECT_TRUE(First->IsRelativeValue());
  EXPECT_EQ(First->text(), "5.00");

  EnterAndClear();
  QTest::keyClicks(First, "@7");
  Leave();
  EXPECT_EQ(First->text(), "7.00");
  EXPECT_FALSE(First->IsRelativeValue());
}

TEST_F(TVeskNumInputTest, LeavingAnEmptiedFieldStoresZero) {
  First->SetValue(8);
  EnterAndClear();
  Leave();
  EXPECT_EQ(First->text(), "0.00");
  EXPECT_EQ(Events, (std::vector<std::string>{"before 0", "after 0"}));
}

TEST_F(TVeskNumInputTest, DeleteInFrontOfTheSeparatorFollowsTheBackspaceRule) {
  First->SetValue(123456789.56L);
  First->setFocus(Qt::TabFocusReason);
  First->setCursorPosition(9);
  QTest::keyClick(First, Qt::Key_Delete);
  EXPECT_EQ(First->text(), "123456789.56");
  First->setCursorPosition(10);
  QTest::keyClick(First, Qt::Key_Backspace);
  EXPECT_EQ(First->text(), "123456789.56");
  First->setCursorPosition(12);
  QTest::keyClick(First, Qt::Key_Backspace);
  EXPECT_EQ(First->text(), "123456789.5");
}

TEST_F(TVeskNumInputTest, EscapeBringsBackTheTextOfEntering) {
  First->SetValue(4);
  First->setFocus(Qt::TabFocusReason);
  QTest::keyClicks(First, "9");
  EXPECT_EQ(First->text(), "9");
  QTest::keyClick(First, Qt::Key_Escape);
  EXPECT_EQ(First->text(), "4.00");
  EXPECT_EQ(First->selectedText(), "4.00");
}

TEST_F(TVeskNumInputTest, PastingANumberStoresItAndAnythingElseIsUndone) {
  First->SetValue(4);
  First->setFocus(Qt::TabFocusReason);
  QApplication::clipboard()->setText("abc");
  QTest::keyClick(First, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(First->text(), "4.00");
  QApplication::clipboard()->setText("1234567890123");
  QTest::keyClick(First, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(First->text(), "4.00") << "longer than the field";
  QApplication::clipboard()->setText("2.5");
  First->selectAll();
  QTest::keyClick(First, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(First->text(), "2.50");
  EXPECT_EQ(First->GetValue(), 2.5L);
}

TEST_F(TVeskNumInputTest, GetAsInteger) {
  First->SetValue(3e9L);
  EXPECT_EQ(First->GetAsInteger(), 0);
  First->SetValue(-2.5L);
  EXPECT_EQ(First->GetAsInteger(), -2);
}

TEST_F(TVeskNumInputTest, IntegerFieldsRoundHalvesToEven) {
  First->SetDataType(dtInteger);
  EXPECT_EQ(First->GetDecimals(), 0);
  First->SetValue(2.5L);
  EXPECT_EQ(First->text(), "2");
  First->SetValue(3.5L);
  EXPECT_EQ(First->text(), "4");
  First->SetValue(1e12L);
  First->SetMax(1e12L);
  EXPECT_EQ(First->GetMax(), 2147483647.0L);
}

TEST_F(TVeskNumInputTest, TabbingThroughARightAlignedFieldKeepsItRightAligned) {
  First->SetAlignment(taRightJustify);
  int Exits = 0;
  First->OnExit = [&](QObject*) { ++Exits; };
  EXPECT_TRUE(First->alignment() & Qt::AlignRight);
  First->setFocus(Qt::TabFocusReason);
  EXPECT_TRUE(First->alignment() & Qt::AlignLeft) << "edited left-aligned";
  Leave();
  EXPECT_TRUE(Second->hasFocus());
  EXPECT_TRUE(First->alignment() & Qt::AlignRight);
  EXPECT_EQ(Exits, 1);
  EXPECT_TRUE(Events.empty());
}

TEST_F(TVeskNumInputTest, AMessageBoxTakingTheFocusIsNoLeaving) {
  First->setFocus(Qt::TabFocusReason);
  QTest::keyClicks(First, "5");
  QFocusEvent Out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
  QApplication::sendEvent(First, &Out);
  EXPECT_TRUE(Events.empty());
  EXPECT_EQ(First->text(), "5");
}

TEST_F(TVeskNumInputTest, ArrowKeysMoveTheFocusAfterTheKey) {
  First->setFocus(Qt::TabFocusReason);
  QTest::keyClick(First, Qt::Key_Down);
  EXPECT_TRUE(First->hasFocus()) << "posted, not at once";
  QApplication::processEvents();
  EXPECT_TRUE(Second->hasFocus());
  QTest::keyClick(Second, Qt::Key_Up);
  QApplication::processEvents();
  EXPECT_TRUE(First->hasFocus());
}

class TVeskLineEditTest : public TVeskNumInputTest {};

TEST_F(TVeskLineEditTest, EnterAndEveryLeavingFireAfterEdit) {
  int Edits = 0;
  Text->OnAfterEdit = [&](QObject* Sender) {
    EXPECT_EQ(Sender, Text);
    ++Edits;
  };
  Text->setFocus(Qt::TabFocusReason);
  QTest::keyClicks(Text, "Hull");
  QTest::keyClick(Text, Qt::Key_Return);
  EXPECT_EQ(Edits, 1);
  QTest::keyClick(Text, Qt::Key_Tab);
  EXPECT_EQ(Edits, 2);
  Text->setFocus(Qt::TabFocusReason);
  First->setFocus(Qt::MouseFocusReason);
  EXPECT_EQ(Edits, 3) << "leaving without typing fires too";
  EXPECT_EQ(Text->text(), "Hull");
}

TEST_F(TVeskLineEditTest, EscapeUndoesTheLastEdit) {
  Text->setFocus(Qt::TabFocusReason);
  QTest::keyClicks(Text, "Keel");
  QTest::keyClick(Text, Qt::Key_Escape);
  EXPECT_EQ(Text->text(), "");
  EXPECT_TRUE(Text->hasFocus());
}

}  // namespace
