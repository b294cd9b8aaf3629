// Views rendered off screen and saved as BMP pictures: the same part of the model
// at any size, the view given back unchanged, and a file that an independent
// reader (Pillow) opens with exactly the rendered pixels.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "support/independent_reader.h"
#include "support/scripted_messages.h"
#include "support/scripted_viewport_dialogs.h"
#include "support/test_paths.h"
#include "viewport/viewport.h"
#include "viewport_fixture.h"

namespace fs = std::filesystem;

namespace {

const T3DCoordinate BoxMin{0, -2, 0}, BoxMax{10, 2, 3};
const T3DCoordinate Marked{7, 0, 2.5f};

class PictureSaveTest : public ::testing::Test {
protected:
  // Host size and FitBox size agree at 200 × 100, so a pixel from ProjectToScreen is a window
  // pixel. In the profile view the Y range of the box drops out, leaving 10 × 3 units to fit.
  void SetUp() override {
    Host.Width = 200;
    Host.Height = 100;
    View.SetHost(&Host);
    FitBox(View, fvProfile, BoxMin, BoxMax, 200, 100);
    View.OnRedraw = [this](TVeskViewport* V) {
      // Seen keeps where Marked landed while the drawing ran. During RenderToBitmap that is a
      // pixel of the picture, not of the window, and it can still be read once the view is back to
      // its own size.
      Seen = V->ProjectToScreen(Marked);
      V->SetPenColor(clRed);
      const TPoint A = V->ProjectToScreen(BoxMin), B = V->ProjectToScreen(BoxMax);
      V->GetDrawingCanvas()->MoveTo(A.X, A.Y);
      V->GetDrawingCanvas()->LineTo(B.X, B.Y);
    };
  }
  void TearDown() override { View.SetHost(nullptr); }

  TCountingHost Host;
  TVeskViewport View;
  TPoint Seen;
};

}  // namespace

TEST_F(PictureSaveTest, TwiceTheSizeShowsTheSamePartOfTheModelPannedOrNot) {
  // Nothing is reset between the passes, so the second one zooms further in from the first. The
  // pan is read back after the zoom because the comparison needs the value that holds just before
  // rendering.
  for (const TPoint Pan : {TPoint{0, 0}, TPoint{23, -11}}) {
    SCOPED_TRACE(Pan.X);
    View.SetPan(Pan.X, Pan.Y);
    View.ZoomInBy(1.3f);
    const TPoint Panned = View.GetPan();
    const TPoint OnScreen = View.ProjectToScreen(Marked);
    const float Scale = View.GetScale();
    const TPoint Centre = View.GetScreenCenter();
    const Bitmap Picture = View.RenderToBitmap(400, 200);
    EXPECT_EQ(Picture.Width(), 400);
    // The window pixel is already a whole number, and doubling it doubles what was lost in
    // rounding, hence the tolerance of one pixel. A point at 70.4 is pixel 70 and doubles to 140,
    // while the picture has it at 140.8.
    EXPECT_NEAR(Seen.X, 2 * OnScreen.X, 1);
    EXPECT_NEAR(Seen.Y, 2 * OnScreen.Y, 1);
    EXPECT_EQ(View.GetScale(), Scale);
    EXPECT_EQ(View.GetScreenCenter(), Centre);
    EXPECT_EQ(View.GetPan(), Panned);
    EXPECT_FALSE(View.GetPrinting());
    EXPECT_EQ(View.GetDrawingCanvas(), nullptr);
  }
}

TEST_F(PictureSaveTest, AnEmptyWindowRendersAsAViewportWithoutOne) {
  // The host loses its width only after the fit, so there is no window size left to scale the
  // picture from. A division by that zero width would show up as a scale that is not finite.
  Host.Width = 0;
  const Bitmap Picture = View.RenderToBitmap(300, 150);
  EXPECT_EQ(Picture.Width(), 300);
  EXPECT_GT(Seen.X, 0);
  EXPECT_LT(Seen.X, 300);
  EXPECT_TRUE(std::isfinite(View.GetScale()));
}

TEST_F(PictureSaveTest, TheSavedBitmapHoldsExactlyTheRenderedPixels) {
  TScriptedMessages Messages;
  TScriptedViewportDialogs Dialogs;
  const fs::path Target = TestOutputDir() / "saved_view.bmp";
  // A file left by an earlier run would satisfy the exists check below, so it has to go first.
  fs::remove(Target);
  // The answer names a .png file while Target ends in .bmp. The odd width of 321 makes the rows
  // need padding.
  Dialogs.Answer(TImageAnswer{321, 123, (TestOutputDir() / "saved_view.png").string()});
  View.SaveAsBitmap("proposed.bmp", true);
  ASSERT_EQ(Dialogs.Proposed.size(), 1u);
  EXPECT_EQ(Dialogs.Proposed[0].Width, 200);
  EXPECT_EQ(Dialogs.Proposed[0].Height, 100);
  EXPECT_EQ(Dialogs.Proposed[0].FileName, "proposed.bmp");
  ASSERT_TRUE(fs::exists(Target)) << "the extension becomes .bmp";
  // 54 bytes of headers, then rows padded to a multiple of four: 3 × 321 = 963 becomes 964, and
  // 123 rows of 964 plus 54 give 118626 bytes.
  EXPECT_EQ(fs::file_size(Target), 54u + 123u * ((3u * 321u + 3u) & ~3u));

  // Rendering again at the saved size gives the same pixels only because saving left the view
  // unchanged.
  const Bitmap Expected = View.RenderToBitmap(321, 123);
  const fs::path Raw = TestOutputDir() / "saved_view.rgb";
  WriteRawRgb(Expected, Raw);
  const std::string Script = "from PIL import Image; im = Image.open('" + Target.string() +
                             "'); print(im.format, im.size[0], im.size[1], im.convert('RGB').tobytes() == open('" +
                             Raw.string() + "', 'rb').read())";
  EXPECT_EQ(PythonOutput(Script), "BMP 321 123 True\n");
  EXPECT_TRUE(Messages.Shown.empty());
}

TEST_F(PictureSaveTest, AnotherExistingFileIsAskedAboutAndCancelSavesNothing) {
  TScriptedMessages Messages;
  TScriptedViewportDialogs Dialogs;
  const fs::path Existing = TestOutputDir() / "existing_view.bmp";
  // The temporary stream closes at the end of the statement, so the four bytes are on disk before
  // the save looks at the file.
  std::ofstream(Existing) << "keep";
  Dialogs.Answer(TImageAnswer{50, 40, (TestOutputDir() / "existing_view.jpeg").string()});
  // The dialog answered with a .jpeg name, so the question can only come up if the existing file
  // is looked for after the extension has been changed.
  Messages.Answer(mrNo);
  View.SaveAsBitmap("x.bmp", true);
  ASSERT_EQ(Messages.Shown.size(), 1u);
  EXPECT_EQ(Messages.Shown[0].DlgType, mtConfirmation);
  EXPECT_EQ(fs::file_size(Existing), 4u) << "kept";
  // A matching extension in another case is kept as it is.
  const fs::path Upper = TestOutputDir() / "upper_view.BMP";
  fs::remove(Upper);
  Dialogs.Answer(TImageAnswer{50, 40, Upper.string()});
  View.SaveAsBitmap("x.bmp", true);
  EXPECT_TRUE(fs::exists(Upper));
  EXPECT_EQ(Messages.Shown.size(), 1u);
  // Cancelling the dialog renders nothing.
  Seen = TPoint{-99, -99};
  // No answer is queued for this call, which stands for Cancel. OnRedraw would overwrite Seen, so
  // the impossible point survives only if nothing was drawn.
  View.SaveAsBitmap("x.bmp", true);
  EXPECT_EQ(Seen, (TPoint{-99, -99}));
}
