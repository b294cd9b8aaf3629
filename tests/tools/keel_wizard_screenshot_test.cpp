// Pictures of the keel and rudder wizard on an X server, for a person to look at:
// the default keel's wireframe preview and its lift and drag chart. The test only
// runs on the xcb platform with a display (CI runs it under Xvfb).

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QScreen>
#include <QTabWidget>
#include <QTest>

#include "platform/qt/modal_run.h"
#include "support/picture_compare.h"
#include "support/screenshot.h"
#include "tool_fixture.h"
#include "tools/keel_wizard_dialog.h"

namespace {

QImage Grab(QDialog& Shown) {
  QTest::qWait(300);  // let the server finish painting
  return Shown.screen()->grabWindow(Shown.winId()).toImage();
}

void Save(const QImage& Image, const char* Name) {
  ASSERT_FALSE(Image.isNull());
  EXPECT_TRUE(HasContent(Image));
  SaveScreenshot(Image, Name);
}

TEST(KeelWizardScreenshot, TheDefaultKeelInBothPages) {
  if (!OnXDisplay()) GTEST_SKIP() << "needs an X display and QT_QPA_PLATFORM=xcb";
  auto Craft = MakeToolCraft();
  TVeskKeelWizardDialog Wizard;
  QImage Preview, Chart;
  const TScopedModalRunner Runner([&](QDialog& Shown) {
    Shown.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&Shown));
    Wizard._ComboBox2->setCurrentText("0012");
    Preview = Grab(Shown);
    Wizard.PageControl->setCurrentIndex(1);
    Chart = Grab(Shown);
    Shown.hide();
    return 0;
  });
  Wizard.Execute(*Craft);
  Save(Preview, "keel_wizard_preview.png");
  Save(Chart, "keel_wizard_chart.png");
}

}  // namespace
