// A picture of the real plates viewer on an X server, for a person to look at:
// the hard-chine example's bottom and topsides developed by the command. The test
// only runs on the xcb platform with a display (CI runs it under Xvfb).

#include <gtest/gtest.h>

#include <QDialog>
#include <QImage>
#include <QScreen>
#include <QTest>

#include "hardchine_plates.h"
#include "platform/qt/modal_run.h"
#include "support/picture_compare.h"
#include "support/screenshot.h"

namespace {

TEST(PlatesViewerScreenshot, TheHardChineHullDeveloped) {
  if (!OnXDisplay()) GTEST_SKIP() << "needs an X display and QT_QPA_PLATFORM=xcb";
  THardChinePlates Hull;
  ASSERT_NO_FATAL_FAILURE(Hull.Load());
  QImage Image;
  const TScopedModalRunner Runner([&](QDialog& Shown) {
    Shown.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&Shown));
    QTest::qWait(300);  // let the server finish painting
    Image = Shown.screen()->grabWindow(Shown.winId()).toImage();
    Shown.hide();
    return 0;
  });
  Hull.Edit.DevelopLayers();
  ASSERT_FALSE(Image.isNull());
  EXPECT_TRUE(HasContent(Image));
  SaveScreenshot(Image, "plates_viewer.png");
  EXPECT_TRUE(Hull.Messages.Shown.empty());
}

}  // namespace
