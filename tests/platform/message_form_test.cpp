#include "platform/qt/message_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include "language_fixture.h"
#include "platform/qt/modal_run.h"
#include "platform/qt/message_service.h"

namespace {

const std::string Divider = std::string(27, '-') + "\r\n";

QStringList ButtonTexts(const TMessageForm& Form) {
  QStringList texts;
  for (const QPushButton* button : Form.Buttons()) texts << button->text();
  return texts;
}

// Runs the dialog for real (exec) and presses a key in it once it is up, where the
// keyboard would deliver it: to the focused button, which passes Escape on.
int PressAndRun(QDialog& Dialog, Qt::Key Key) {
  QTimer::singleShot(0, &Dialog, [&Dialog, Key] {
    QWidget* target = Dialog.focusWidget() ? Dialog.focusWidget() : &Dialog;
    QTest::keyClick(target, Key);
  });
  return Dialog.exec();
}

class MessageFormTest : public ::testing::Test {
protected:
  void SetUp() override {
    ReleaseLanguage();
    InstallQtMessageService();
  }
  void TearDown() override { SetMessageDialogService(nullptr); }
};

TEST_F(MessageFormTest, ErrorWithOkHasOneOkButtonThatIsDefaultAndCancel) {
  const auto form = CreateMessageForm("Cannot read the file", mtError, {mbOK});
  EXPECT_EQ(form->windowTitle(), "Error");
  ASSERT_EQ(ButtonTexts(*form), QStringList{"Ok"});
  QPushButton* ok = form->Buttons()[0];
  EXPECT_EQ(ok->objectName(), "OK");
  EXPECT_EQ(form->DefaultButton(), ok);
  EXPECT_EQ(form->CancelButton(), ok);
  EXPECT_TRUE(ok->isDefault());
  ASSERT_NE(form->findChild<QLabel*>("Image"), nullptr);
  EXPECT_EQ(form->Message->objectName(), "Message");
  EXPECT_EQ(form->Message->text(), "Cannot read the file");
}

struct TEscapeCase {
  TMsgDlgButtons Buttons;
  const char* DefaultName;
  const char* CancelName;
  int EscapeResult;
};

class MessageFormEscape : public MessageFormTest, public ::testing::WithParamInterface<TEscapeCase> {};

TEST_P(MessageFormEscape, DefaultAndCancelButtonsAndWhatEscapeReturns) {
  const TEscapeCase& c = GetParam();
  const auto form = CreateMessageForm("Save the changes?", mtConfirmation, c.Buttons);
  EXPECT_EQ(form->windowTitle(), "Confirmation");
  ASSERT_NE(form->DefaultButton(), nullptr);
  ASSERT_NE(form->CancelButton(), nullptr);
  EXPECT_EQ(form->DefaultButton()->objectName(), c.DefaultName);
  EXPECT_EQ(form->CancelButton()->objectName(), c.CancelName);
  EXPECT_EQ(PressAndRun(*form, Qt::Key_Escape), c.EscapeResult);

  // The same through the message service and the modal seam.
  const TScopedModalRunner runner([](QDialog& Dialog) { return PressAndRun(Dialog, Qt::Key_Escape); });
  EXPECT_EQ(ShowMessageDialog("Save the changes?", mtConfirmation, c.Buttons), c.EscapeResult);
}

INSTANTIATE_TEST_SUITE_P(Buttons, MessageFormEscape,
                         ::testing::Values(TEscapeCase{{mbOK}, "OK", "OK", mrOk},
                                           TEscapeCase{{mbYes, mbNo, mbCancel}, "Yes", "Cancel", mrCancel},
                                           TEscapeCase{{mbYes, mbNo}, "Yes", "No", mrNo},
                                           TEscapeCase{{mbOK, mbCancel}, "OK", "Cancel", mrCancel}));

TEST_F(MessageFormTest, EnterPressesTheDefaultButton) {
  const auto form = CreateMessageForm("Overwrite?", mtConfirmation, {mbYes, mbNo, mbCancel});
  EXPECT_EQ(PressAndRun(*form, Qt::Key_Return), mrYes);
}

TEST_F(MessageFormTest, WithoutCancelButtonEscapeDoesNothing) {
  const auto form = CreateMessageForm("Disk not ready", mtWarning, {mbAbort, mbRetry, mbIgnore});
  EXPECT_EQ(form->DefaultButton()->objectName(), "Retry");
  EXPECT_EQ(form->CancelButton(), nullptr);
  form->show();
  QTest::keyClick(form.get(), Qt::Key_Escape);
  EXPECT_TRUE(form->isVisible());
  form->close();  // the close box answers Cancel
  EXPECT_EQ(form->result(), mrCancel);
}

TEST_F(MessageFormTest, ButtonsInBitOrderWithTheirCaptionsAndResults) {
  const TMsgDlgButtons all{mbYes,   mbNo,  mbOK,      mbCancel,   mbAbort, mbRetry,
                           mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp};
  const auto form = CreateMessageForm("All of them", mtInformation, all);
  EXPECT_EQ(form->windowTitle(), "Information");
  EXPECT_EQ(ButtonTexts(*form), (QStringList{"Yes", "No", "Ok", "Cancel", "Abort", "Retry", "Ignore", "All",
                                             "No to all", "Yes to all", "Help"}));
  const char* names[] = {"Yes",    "No",  "OK",      "Cancel",   "Abort", "Retry",
                         "Ignore", "All", "NoToAll", "YesToAll", "Help"};
  const int results[] = {mrYes, mrNo, mrOk, mrCancel, mrAbort, mrRetry, mrIgnore, mrAll, mrNoToAll, mrYesToAll};
  for (int kind = 0; kind < 11; ++kind) {
    QPushButton* button = form->Buttons()[kind];
    EXPECT_EQ(button->objectName(), names[kind]);
    form->show();
    form->setResult(-1);
    button->click();
    if (kind == mbHelp) {
      EXPECT_TRUE(form->isVisible()) << "Help does not close the dialog";
    } else {
      EXPECT_EQ(form->result(), results[kind]) << names[kind];
      EXPECT_FALSE(form->isVisible());
    }
  }
  EXPECT_EQ(ButtonCaption(11), "Oops");
  EXPECT_EQ(ButtonCaption(-1), "Oops");
  EXPECT_EQ(ButtonModalResult(mbHelp), mrNone);
}

TEST_F(MessageFormTest, LayoutCentresEqualButtonsBelowIconAndText) {
  const auto form = CreateMessageForm("Some text", mtWarning, {mbYes, mbNo, mbCancel});
  const QLabel* image = form->findChild<QLabel*>("Image");
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->size(), QSize(32, 32));
  const int hMargin = image->x(), vMargin = image->y();
  EXPECT_GT(hMargin, 0);
  EXPECT_EQ(form->Message->y(), vMargin);
  EXPECT_GT(form->Message->x(), image->geometry().right());
  EXPECT_LE(form->Message->geometry().right() + 1 + hMargin, form->width());

  const auto& buttons = form->Buttons();
  ASSERT_EQ(buttons.size(), 3u);
  const int spacing = buttons[1]->x() - buttons[0]->geometry().right() - 1;
  EXPECT_GT(spacing, 0);
  for (size_t i = 0; i < buttons.size(); ++i) {
    EXPECT_EQ(buttons[i]->size(), buttons[0]->size());
    EXPECT_EQ(buttons[i]->y(), buttons[0]->y());
    if (i > 0) {
      EXPECT_EQ(buttons[i]->x() - buttons[i - 1]->geometry().right() - 1, spacing);
    }
  }
  const int left = buttons.front()->x(), right = form->width() - buttons.back()->geometry().right() - 1;
  EXPECT_LE(std::abs(left - right), 1) << "the button row is centred";
  EXPECT_EQ(buttons[0]->geometry().bottom() + 1 + vMargin, form->height());
  EXPECT_GE(buttons[0]->y(), std::max(form->Message->geometry().bottom(), image->geometry().bottom()) + vMargin);
  EXPECT_EQ(form->minimumSize(), form->maximumSize()) << "fixed border";
}

TEST_F(MessageFormTest, CustomTypeHasNoIconAndTheApplicationTitle) {
  QGuiApplication::setApplicationDisplayName("KORVAline");
  const auto form = CreateMessageForm("Plain", mtCustom, {mbOK});
  EXPECT_EQ(form->windowTitle(), "KORVAline");
  EXPECT_EQ(form->findChild<QLabel*>("Image"), nullptr);
  const QFontMetrics metrics(form->font());
  const int ax = metrics.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") / 52;
  EXPECT_EQ(form->Message->x(), (10 * ax + 2) / 4) << "the text starts at the margin";
}

TEST_F(MessageFormTest, LongTextWrapsAtHalfTheScreen) {
  std::string text;
  for (int i = 0; i < 200; ++i) text += "word ";
  const auto form = CreateMessageForm(text, mtInformation, {mbOK});
  const int halfScreen = QGuiApplication::primaryScreen()->availableGeometry().width() / 2;
  EXPECT_LE(form->Message->width(), halfScreen);
  EXPECT_GT(form->Message->height(), 3 * form->Message->fontMetrics().height());
}

TEST_F(MessageFormTest, CtrlCCopiesTheWholeMessage) {
  const auto form = CreateMessageForm("Failure", mtError, {mbOK});
  form->show();
  QGuiApplication::clipboard()->setText("untouched");
  QTest::keyClick(form.get(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "untouched") << "only Ctrl alone with C copies";
  // Pressed while the OK button has the focus, as a user would.
  QWidget* focused = form->focusWidget() ? form->focusWidget() : form.get();
  QTest::keyClick(focused, Qt::Key_C, Qt::ControlModifier);
  const std::string expected = Divider + "Error\r\n" + Divider + "Failure\r\n" + Divider + "Ok   \r\n" + Divider;
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), expected);
  EXPECT_EQ(form->ClipboardText(), expected);
  EXPECT_TRUE(form->isVisible());
}

TEST_F(MessageFormTest, TranslatedCaptionsAndTitleKeepTheirMnemonicOnlyOnScreen) {
  const TCurrentLanguage language(
      "Deutsch", {{"User", {{"User0514", "Fehler"}, {"User0520", "&Okay"}, {"User0519", "Abb&rechen"},
                            {"User0518", "Nein, auf keinen Fall speichern"}}}});
  ASSERT_NE(language.Language, nullptr);
  const auto form = CreateMessageForm("Kaputt", mtError, {mbOK, mbCancel});
  EXPECT_EQ(form->windowTitle(), "Fehler");
  EXPECT_EQ(ButtonTexts(*form), (QStringList{"&Okay", "Abb&rechen"}));
  EXPECT_EQ(form->ClipboardText(),
            Divider + "Fehler\r\n" + Divider + "Kaputt\r\n" + Divider + "Okay   Abbrechen   \r\n" + Divider);

  // A long translated caption widens every button of the row.
  const auto question = CreateMessageForm("Speichern?", mtConfirmation, {mbYes, mbNo});
  const QPushButton* no = question->Buttons()[1];
  EXPECT_GE(no->width(), no->fontMetrics().horizontalAdvance(no->text()) + 8);
  EXPECT_EQ(question->Buttons()[0]->width(), no->width());
}

TEST_F(MessageFormTest, MarkupAndAmpersandsInTheTextAreShownLiterally) {
  const std::string text = "<b>x</b> & y";
  const auto form = CreateMessageForm(text, mtInformation, {mbOK});
  EXPECT_EQ(form->Message->textFormat(), Qt::PlainText);
  EXPECT_EQ(form->Message->text().toStdString(), text);
  // Room for the tags themselves: the text was measured as it is, not as markup.
  const QFontMetrics metrics(form->Message->font());
  EXPECT_GE(form->Message->width(), metrics.horizontalAdvance(QString::fromStdString(text)));
  EXPECT_NE(form->ClipboardText().find(Divider + text + "\r\n"), std::string::npos);

  // The painted label matches plain text drawn with the same font, not the bold "x".
  form->show();
  QImage shown = form->Message->grab().toImage();
  QImage plain(shown.size(), shown.format());
  plain.setDevicePixelRatio(shown.devicePixelRatio());
  plain.fill(form->Message->palette().color(form->Message->backgroundRole()));
  {
    QPainter painter(&plain);
    painter.setFont(form->Message->font());
    painter.setPen(form->Message->palette().color(form->Message->foregroundRole()));
    painter.drawText(form->Message->rect(), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, QString::fromStdString(text));
  }
  EXPECT_EQ(shown, plain);
}

TEST_F(MessageFormTest, PositionHelpAndThePlainBox) {
  QPoint position;
  int helpContext = -1;
  bool plainBox = false;
  const TScopedModalRunner runner([&](QDialog& Dialog) {
    position = Dialog.pos();
    if (auto* form = qobject_cast<TMessageForm*>(&Dialog)) helpContext = form->HelpContext;
    if (auto* box = qobject_cast<QMessageBox*>(&Dialog)) plainBox = box->textFormat() == Qt::PlainText;
    return static_cast<int>(mrYes);
  });
  EXPECT_EQ(ShowMessageDialogPos("Here", mtConfirmation, {mbYes, mbNo}, 42, 10, 20, "help.chm"), mrYes);
  EXPECT_EQ(position, QPoint(10, 20));
  EXPECT_EQ(helpContext, 42);
  ShowStandardMessage("Plain <i>box</i>", mtError);
  EXPECT_TRUE(plainBox);
}

}  // namespace
