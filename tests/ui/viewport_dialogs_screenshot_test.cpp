// The blending, save-image and lighting dialogs on an X server, saved as
// pictures for a person to look at (runs on the xcb platform under Xvfb only).

#include <gtest/gtest.h>

#include <QImage>
#include <QTest>
#include <set>

#include "platform/qt/modal_run.h"
#include "support/screenshot.h"
#include "ui/dialogs/background_blend_dialog.h"
#include "ui/dialogs/lighting_dialog.h"
#include "ui/dialogs/save_image_dialog.h"
#include "viewport/background_image.h"
#include "viewport/viewport.h"

namespace {

void Save(QDialog& Dialog, const char* Name) {
  Dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Dialog));
  QTest::qWait(200);
  const QImage Image = Dialog.grab().toImage();
  ASSERT_FALSE(Image.isNull());
  std::set<QRgb> Colours;
  for (int Y = 0; Y < Image.height(); Y += 2)
    for (int X = 0; X < Image.width(); X += 2) Colours.insert(Image.pixel(X, Y));
  EXPECT_GT(Colours.size(), 3u) << "texts and frames, not a blank window";
  SaveScreenshot(Image, Name);
  Dialog.hide();
}

}  // namespace

TEST(ViewportDialogsScreenshot, BlendingSaveImageAndLighting) {
  if (!OnXDisplay()) GTEST_SKIP() << "needs an X display and QT_QPA_PLATFORM=xcb";
  TVeskViewport View;
  View.GetBackgroundImage().SetAlpha(128);
  // Each dialog is pictured while its Execute shows it, then cancelled.
  const char* Name = "";
  const TScopedModalRunner Runner([&Name](QDialog& Dialog) {
    Save(Dialog, Name);
    return 0;
  });

  TVeskBackgroundBlendDialog Blend;
  Name = "background_blend_dialog.png";
  EXPECT_FALSE(Blend.Execute(View));

  TSaveImageDialog SaveImage;
  SaveImage.SetFileName("/home/user/exports/yacht.bmp");
  SaveImage.SetImageWidth(1000);
  SaveImage.SetImageHeight(800);
  Name = "save_image_dialog.png";
  EXPECT_FALSE(SaveImage.Execute());

  TVeskLightingDialog Lighting;
  Name = "lighting_dialog.png";
  EXPECT_FALSE(Lighting.Execute(View));
}
