// The blending and lighting dialogs of a view, run offscreen through the modal
// seam: what they show, every edit reaching the view at once, and Cancel giving
// back exactly what was there.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSlider>
#include <QTest>
#include <QToolButton>
#include <cmath>

#include "dialog_fixture.h"
#include "ui/controls/num_input.h"
#include "ui/dialogs/background_blend_dialog.h"
#include "ui/dialogs/lighting_dialog.h"
#include "ui/dialogs/qt_viewport_dialogs.h"
#include "viewport/background_image.h"
#include "viewport/viewport.h"

namespace {

// A view of a shaded unit box seen from the front.
class ViewportDialogsTest : public DialogTest {
protected:
  void SetUp() override {
    DialogTest::SetUp();
    InstallViewportDialogs();
    View.SetFrameSize(80, 60);
    View.OnRequestExtents = [](TVeskViewport*, T3DCoordinate& Min, T3DCoordinate& Max) {
      Min = T3DCoordinate{0, 0, 0};
      Max = T3DCoordinate{1, 1, 1};
    };
    View.SetViewType(fvBodyplan);
    View.ZoomExtents();
    View.SetViewportMode(vmShade);
    View.OnRedraw = [](TVeskViewport* V) {
      const T3DCoordinate A{1, 0, 0}, B{1, 1, 0}, C{1, 1, 1}, D{1, 0, 1};
      V->DrawShadedTriangle(A, B, C, 200, 180, 160, 255);
      V->DrawShadedTriangle(A, C, D, 200, 180, 160, 255);
    };
    View.OnChangeBackground = [this](TVeskViewport*) { ++Events; };
  }
  void TearDown() override {
    SetViewportDialogs(nullptr);
    DialogTest::TearDown();
  }
  TColor Centre() { return View.RenderToBitmap(80, 60).GetPixel(40, 30); }
  void Type(TVeskNumInput& Input, const char* Text) {
    Input.setFocus();
    Input.selectAll();
    QTest::keyClicks(&Input, Text);
    QTest::keyClick(&Input, Qt::Key_Return);
  }

  TVeskViewport View;
  int Events = 0;
};

bool SameLights(const TVeskLightsArray& A, const TVeskLightsArray& B) {
  if (A.size() != B.size()) return false;
  for (size_t I = 0; I < A.size(); ++I)
    if (!(A[I].Position == B[I].Position) || A[I].Intensity != B[I].Intensity || A[I].Normalize != B[I].Normalize ||
        A[I].Enabled != B[I].Enabled)
      return false;
  return true;
}

}  // namespace

TEST_F(ViewportDialogsTest, BlendingShowsThePercentageAndCancelGivesTheAlphaBackQuietly) {
  TVeskBackgroundImage& Image = View.GetBackgroundImage();
  Image.SetAlpha(128);
  for (const bool Ok : {false, true}) {
    SCOPED_TRACE(Ok);
    Events = 0;
    Script([&](QDialog& D) {
      auto& B = static_cast<TVeskBackgroundBlendDialog&>(D);
      EXPECT_EQ(B.windowTitle().toStdString(), "Background blending.");
      EXPECT_EQ(B.Label1->text().toStdString(), "Visibility of image");
      EXPECT_EQ(B.TrackBar->maximum(), 255);
      EXPECT_EQ(B.Label2->text().toStdString(), "50%");
      B.TrackBar->setValue(255);
      EXPECT_EQ(B.Label2->text().toStdString(), "100%");
      EXPECT_EQ(Image.GetAlpha(), 255) << "the view follows at once";
      B.TrackBar->setValue(64);
      (Ok ? B.OKButton : B.CancelButton)->click();
    });
    Image.ShowBlendingDialog();
    EXPECT_EQ(Image.GetAlpha(), Ok ? 64 : 128);
    EXPECT_EQ(Events, Ok ? 1 : 0);
    Image.SetAlpha(128);
  }
}

TEST_F(ViewportDialogsTest, LightingEditsReachTheViewAtOnceAndCancelRestoresThem) {
  const TVeskLightsArray Before = View.Lights;
  const Bitmap PictureBefore = View.RenderToBitmap(80, 60);
  ASSERT_NE(PictureBefore.GetPixel(40, 30), clBlack);
  Script([&](QDialog& D) {
    auto& L = static_cast<TVeskLightingDialog&>(D);
    L.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&L));
    EXPECT_EQ(L.windowTitle().toStdString(), "Lighting properties");
    ASSERT_EQ(L.ComboBox1->count(), 2);
    EXPECT_EQ(L.ComboBox1->itemText(0).toStdString(), "Light 1");
    EXPECT_EQ(L.ComboBox1->itemText(1).toStdString(), "Light 2");
    EXPECT_EQ(L.XInput->GetValue(), 50);
    L.CheckBox1->click();
    EXPECT_FALSE(View.Lights[0].Enabled);
    L.ComboBox1->setCurrentIndex(1);
    EXPECT_EQ(L.ZInput->GetValue(), -20);
    L.CheckBox1->click();
    EXPECT_FALSE(View.Lights[1].Enabled);
    EXPECT_EQ(Centre(), clBlack) << "no light, no colour";
    Type(*L.YInput, "7.5");
    EXPECT_EQ(View.Lights[1].Position.Y, 7.5f);
    Type(*L.IntensityInput, "300");
    EXPECT_EQ(View.Lights[1].Intensity, 255);
    Type(*L.IntensityInput, "0");
    EXPECT_EQ(View.Lights[1].Intensity, 1);
    L.CancelButton->click();
  });
  View.ShowLightingDialog();
  EXPECT_TRUE(SameLights(View.Lights, Before));
  EXPECT_TRUE(View.RenderToBitmap(80, 60) == PictureBefore);
}

TEST_F(ViewportDialogsTest, NormalizedLightsStandFifteenDiagonalsAwayAndOkKeepsTheEdit) {
  Script([&](QDialog& D) {
    auto& L = static_cast<TVeskLightingDialog&>(D);
    L.CheckBox2->click();
    EXPECT_FALSE(View.Lights[0].Normalize);
    View.RenderToBitmap(80, 60);
    EXPECT_EQ(View.Lights[0].WorldPosition, View.Lights[0].Position) << "the position itself";
    L.CheckBox2->click();
    L.OKButton->click();
  });
  View.ShowLightingDialog();
  ASSERT_TRUE(View.Lights[0].Normalize);
  View.RenderToBitmap(80, 60);
  const T3DCoordinate P = View.Lights[0].Position, W = View.Lights[0].WorldPosition;
  const double Length = std::sqrt(double(P.X) * P.X + double(P.Y) * P.Y + double(P.Z) * P.Z);
  const double Diagonal = std::sqrt(3.0);
  EXPECT_NEAR(W.X, P.X * 15 * Diagonal / Length, 1e-3);
  EXPECT_NEAR(W.Z, P.Z * 15 * Diagonal / Length, 1e-3);
}
