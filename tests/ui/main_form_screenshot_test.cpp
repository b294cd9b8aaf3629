// The main window on an X server with the example yacht, saved as a picture for a
// person to look at: the test only runs on the xcb platform with a display (CI
// runs it under Xvfb).

#include <QImage>
#include <QLabel>
#include <QScreen>
#include <set>

#include "main_form_fixture.h"
#include "support/screenshot.h"
#include "ui/status_texts.h"

namespace {

using TMainFormScreenshot = TMainFormTest;

TEST_F(TMainFormScreenshot, TheYachtInFourTiledWindows) {
  if (!OnXDisplay()) GTEST_SKIP() << "needs an X display and QT_QPA_PLATFORM=xcb";
  TMainForm& F = StartWith(ExampleFile("yacht"));
  ASSERT_EQ(F.HullWindows().size(), 4u);
  EXPECT_EQ(F.windowTitle().toStdString(), "KORVAline: yacht.vsk (not modified)");
  const TVeskSubdivisionSurface& S = F.Model().GetSurface();
  EXPECT_EQ(F.GeometryPanel().text().toStdString(),
            GeometryInfoText(S.FGetNumberOfControlFaces(), S.FGetNumberOfControlEdges(),
                             S.FGetNumberOfControlPoints(), S.FGetNumberOfControlCurves()));
  QTest::qWait(500);  // let the server finish painting
  // The window's own picture: other tests' windows on the same server may lie over it.
  const QImage Image = F.grab().toImage();
  ASSERT_FALSE(Image.isNull());
  EXPECT_EQ(Image.size(), F.size() * F.devicePixelRatio());
  // The four views each show the hull: none of them is one flat colour.
  for (const TVeskHullWindow* Window : F.HullWindows()) {
    const QRect R(Window->mapTo(&F, QPoint(0, 0)), Window->size());
    const QImage View = Image.copy(R);
    std::set<QRgb> Colours;
    for (int y = 0; y < View.height(); y += 3)
      for (int x = 0; x < View.width(); x += 3) Colours.insert(View.pixel(x, y));
    EXPECT_GT(Colours.size(), 4u) << Window->windowTitle().toStdString();
  }
  SaveScreenshot(Image, "main_window.png");
}

}  // namespace
