// The colour swatch opens the colour chooser from its button only; the group
// box draws its slanted caption bar in the fading background colour.

#include <gtest/gtest.h>

#include <QImage>
#include <QTest>

#include "platform/qt/canvas.h"
#include "platform/qt/form_translation.h"
#include "support/scripted_color_chooser.h"
#include "ui/controls/color_swatch.h"
#include "ui/controls/gradient.h"
#include "ui/controls/group_box.h"

namespace {

class TVeskColorDialogTest : public ::testing::Test {
protected:
  void SetUp() override {
    Swatch.resize(80, 20);
    Swatch.SetColor(RGBColor(36, 166, 52));
    Swatch.OnSelectColor = [this](QObject* Sender) {
      EXPECT_EQ(Sender, &Swatch);
      ++Selected;
    };
  }
  void ClickButton() { QTest::mouseClick(&Swatch, Qt::LeftButton, Qt::NoModifier, Swatch.ButtonRect().center()); }

  TScriptedColorChooser Chooser;
  TVeskColorDialog Swatch;
  int Selected = 0;
};

TEST_F(TVeskColorDialogTest, TheButtonOpensTheChooserAtTheSwatchColour) {
  EXPECT_EQ(Swatch.ButtonRect(), QRect(64, 2, 14, 16));
  Chooser.Answer(RGBColor(29, 133, 42));
  ClickButton();
  ASSERT_EQ(Chooser.Presets.size(), 1u);
  EXPECT_EQ(Chooser.Presets[0], RGBColor(36, 166, 52));
  EXPECT_EQ(Swatch.GetColor(), RGBColor(29, 133, 42));
  EXPECT_EQ(Selected, 1);
}

TEST_F(TVeskColorDialogTest, CancelTheColourSwatchOrADisabledSwatchChangeNothing) {
  Chooser.Cancel();
  ClickButton();
  EXPECT_EQ(Swatch.GetColor(), RGBColor(36, 166, 52));
  QTest::mouseClick(&Swatch, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));  // the colour, not the button
  Swatch.setEnabled(false);
  ClickButton();
  QTest::mouseClick(&Swatch, Qt::RightButton, Qt::NoModifier, Swatch.ButtonRect().center());
  EXPECT_EQ(Chooser.Presets.size(), 1u);
  EXPECT_EQ(Selected, 0);
}

TEST_F(TVeskColorDialogTest, PaintsItsColourWithTheButton) {
  const QImage Image = Swatch.grab().toImage();
  EXPECT_EQ(FromQColor(Image.pixelColor(10, 10)), RGBColor(36, 166, 52));
  EXPECT_NE(FromQColor(Image.pixelColor(Swatch.ButtonRect().center())), RGBColor(36, 166, 52));
}

TEST(TVeskGroupbox, TheCaptionBarFadesLineByLineAndSlants) {
  TVeskGroupbox Box("Properties");
  Box.resize(200, 100);
  const QImage Image = Box.grab().toImage();
  const QFontMetrics Metrics(Box.GetCaptionFont());
  const int W = Metrics.horizontalAdvance("Properties") + 4, H = Metrics.height() + 4;
  for (int I = 0; I <= H; ++I) {
    EXPECT_EQ(FromQColor(Image.pixelColor(2, I + 2)), GradientColor(RGBColor(0, 149, 0), I, H)) << I;
    const int End = W + H - I + 4;
    EXPECT_EQ(FromQColor(Image.pixelColor(End, I + 2)), GradientColor(RGBColor(0, 149, 0), I, H)) << I;
    EXPECT_NE(FromQColor(Image.pixelColor(End + 1, I + 2)), GradientColor(RGBColor(0, 149, 0), I, H)) << I;
  }
  EXPECT_GE(Box.contentsRect().top(), H + 2) << "children start below the bar";
}

TEST(TVeskGroupbox, TheCaptionIsTranslatable) {
  TVeskGroupbox Box;
  EXPECT_TRUE(SetStringProperty(&Box, "Caption", "Oberflächeneigenschaften"));
  EXPECT_EQ(Box.GetCaption(), QString::fromUtf8("Oberflächeneigenschaften"));
  EXPECT_TRUE(Box.GetCaptionFont().bold());
}

}  // namespace
