// The OK/Cancel base dialog: its buttons and close box give the modal results,
// the buttons keep to the right edge, and a close query holds OK back.

#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QFrame>
#include <QTest>
#include <QToolButton>

#include "dialog_fixture.h"
#include "foundation/message_dialog.h"
#include "ui/dialogs/standard_dialog.h"

namespace {

class TRefusingDialog final : public TVeskStandardDialog {
public:
  int Asked = 0;
  bool Agree = false;

protected:
  bool CloseQuery() override {
    ++Asked;
    return Agree;
  }
};

using TVeskStandardDialogTest = DialogTest;

}  // namespace

TEST_F(TVeskStandardDialogTest, ButtonsAndCloseBoxGiveTheirResults) {
  TVeskStandardDialog Dialog;
  EXPECT_EQ(Dialog.OKButton->text(), "&Ok");
  EXPECT_EQ(Dialog.OKButton->toolTip(), "Close dialog.");
  EXPECT_EQ(Dialog.CancelButton->text(), "&Cancel");
  EXPECT_EQ(Dialog.CancelButton->toolTip(), "Cancel operation.");
  const struct {
    const char* What;
    std::function<void(QDialog&)> Run;
    bool Ok;
  } Cases[] = {
      {"OK", [](QDialog& D) { Click(D, "OKButton"); }, true},
      {"Cancel", [](QDialog& D) { Click(D, "CancelButton"); }, false},
      {"close box", [](QDialog& D) { D.close(); }, false},
      {"Escape", [](QDialog& D) { QTest::keyClick(&D, Qt::Key_Escape); }, false},
  };
  for (const auto& Case : Cases) {
    Script(Case.Run);
    EXPECT_EQ(Dialog.ExecuteModal(), Case.Ok) << Case.What;
    EXPECT_EQ(Dialog.result(), Case.Ok ? mrOk : mrCancel) << Case.What;
    EXPECT_FALSE(Dialog.isVisible()) << Case.What;
  }
}

TEST_F(TVeskStandardDialogTest, ButtonsKeepToTheRightEdgeAlsoWithCancelHidden) {
  TVeskStandardDialog Dialog;
  Dialog.show();
  EXPECT_EQ(Dialog.CancelButton->geometry().right() + 1, Dialog.width() - 5);
  EXPECT_EQ(Dialog.OKButton->geometry().right() + 1, Dialog.CancelButton->x());
  Dialog.CancelButton->hide();
  Dialog.resize(500, 300);
  QTest::qWait(0);
  EXPECT_EQ(Dialog.OKButton->geometry().right() + 1, 500 - 5);
  EXPECT_EQ(Dialog.Panel1->height(), 26);
  EXPECT_EQ(Dialog.Panel3->height(), 13);
}

TEST_F(TVeskStandardDialogTest, CloseQueryHoldsOkBackButNotCancel) {
  TRefusingDialog Dialog;
  Script([&](QDialog& D) {
    Click(D, "OKButton");
    EXPECT_TRUE(D.isVisible());  // refused
    Dialog.Agree = true;
    Click(D, "OKButton");
  });
  EXPECT_TRUE(Dialog.ExecuteModal());
  EXPECT_EQ(Dialog.Asked, 2);
  Script([&](QDialog& D) { D.close(); });
  EXPECT_FALSE(Dialog.ExecuteModal());
  EXPECT_EQ(Dialog.Asked, 2);
}
