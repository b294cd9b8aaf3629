// Pictures of real message windows on an X server, for a person to look at: the
// test only runs on the xcb platform with a display (CI runs it under Xvfb).
#include <gtest/gtest.h>

#include <QImage>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include "platform/qt/message_form.h"
#include "support/picture_compare.h"
#include "support/screenshot.h"

namespace {

struct TShot {
  const char* File;
  const char* Text;
  TMsgDlgType DlgType;
  TMsgDlgButtons Buttons;
};

TEST(MessageScreenshot, ErrorAndConfirmationDialogs) {
  if (!OnXDisplay()) GTEST_SKIP() << "needs an X display and QT_QPA_PLATFORM=xcb";
  const TShot shots[] = {
      {"message_error.png", "The file \"Hull & Keel.vsk\" could not be read:\nunexpected end of file.", mtError,
       {mbOK}},
      {"message_confirmation.png", "The model has been changed.\nDo you want to save the changes?",
       mtConfirmation, {mbYes, mbNo, mbCancel}},
  };
  for (const TShot& shot : shots) {
    SCOPED_TRACE(shot.File);
    const auto form = CreateMessageForm(shot.Text, shot.DlgType, shot.Buttons);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    QTest::qWait(200);  // let the server finish painting
    const QImage image = form->screen()->grabWindow(form->winId()).toImage();
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), form->size() * form->devicePixelRatio());
    EXPECT_TRUE(HasContent(image));
    SaveScreenshot(image, shot.File);
    form->close();
  }
}

}  // namespace
