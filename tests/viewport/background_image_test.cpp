// The background picture of a view: placement, blending and transparency as
// drawn, the setters' repaints and events, the processed picture kept between
// frames, and the JPEG file it saves (read back by Pillow).

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/recording_canvas.h"
#include "support/independent_reader.h"
#include "support/scripted_file_dialogs.h"
#include "support/scripted_messages.h"
#include "support/scripted_viewport_dialogs.h"
#include "support/test_paths.h"
#include "viewport/background_image.h"
#include "viewport_fixture.h"

namespace fs = std::filesystem;

namespace {

constexpr TColor Gray = RGBColor(200, 200, 200);

// 32 × 16 pixels: the left half black, the right half gray. Gray and black blocks
// aligned to the JPEG's blocks come back exactly at quality 100.
TJpegImage TwoToneJpeg() {
  Bitmap B(32, 16, Gray);
  for (int Y = 0; Y < 16; ++Y)
    for (int X = 0; X < 16; ++X) B.SetPixel(X, Y, clBlack);
  return B.EncodeJpeg(100);
}

// A page that keeps a copy of the pictures it is given.
class TPaperCanvas final : public RecordingCanvas {
public:
  TPaperCanvas() : RecordingCanvas(200, 100, true) {}
  void DrawBitmapRect(const TRect& Dest, const Bitmap& Source, const TRect& SourceRect) override {
    RecordingCanvas::DrawBitmapRect(Dest, Source, SourceRect);
    Picture = Source;
    Part = SourceRect;
  }
  Bitmap Picture;
  TRect Part;
};

class BackgroundImageTest : public ::testing::Test {
protected:
  void SetUp() override {
    FitBox(View, fvProfile, T3DCoordinate{0, 0, 0}, T3DCoordinate{10, 0, 5}, 200, 100);
    View.SetColor(clSilver);
    View.OnChangeBackground = [this](TVeskViewport*) { ++Events; };
    Picture = TwoToneJpeg();
    TVeskBackgroundSettings S;
    S.ShowInView = fvProfile;
    S.Origin = TPoint{0, 16};
    S.Scale = 0.25f;  // 32 pixels span 8 m
    Image().AssignData(&Picture, S, true);
    Invalidates = 0;
  }
  TVeskBackgroundImage& Image() { return View.GetBackgroundImage(); }
  // The drawn colours at the centres of the picture's two halves.
  std::pair<TColor, TColor> DrawnHalves() {
    const Bitmap Frame = View.RenderToBitmap(200, 100);
    const TRect R = Image().PictureRect();
    const int Y = (R.Top + R.Bottom) / 2;
    return {Frame.GetPixel(R.Left + R.Width() / 4, Y), Frame.GetPixel(R.Left + 3 * R.Width() / 4, Y)};
  }

  TVeskViewport View;
  TJpegImage Picture;
  int Events = 0;
  int Invalidates = 0;
};

}  // namespace

TEST(BackgroundPlacement, ThePictureRectangleRoundsLikeTheScreen) {
  EXPECT_EQ(BackgroundPictureRect(TPoint{100, 50}, 12.375L, 80, 40, TPoint{8, 4}), (TRect{1, 0, 991, 495}));
  // Zoomed beyond any screen the rectangle stays within the pixel range.
  const TRect Far = BackgroundPictureRect(TPoint{0, 0}, 1e15L, 100, 100, TPoint{50, 50});
  EXPECT_LT(Far.Left, 0);
  EXPECT_GT(Far.Right, 0);
}

TEST(BackgroundPlacement, BlendingDividesBy255) {
  const struct {
    uint8_t Back, Channel, Alpha, Result;
  } Cases[] = {{255, 0, 128, 127}, {255, 255, 128, 255}, {255, 17, 255, 17}, {40, 17, 0, 40}, {0, 255, 255, 255}};
  for (const auto& C : Cases) EXPECT_EQ(BlendChannel(C.Back, C.Channel, C.Alpha), C.Result) << int(C.Alpha);
}

TEST_F(BackgroundImageTest, CreateAndClearGiveTheDefaults) {
  TVeskViewport Fresh;
  const TVeskBackgroundImage& New = Fresh.GetBackgroundImage();
  EXPECT_FALSE(New.HasPicture());
  EXPECT_EQ(New.ShowInView, fvBodyplan);
  EXPECT_EQ(New.GetTolerance(), 5);
  EXPECT_EQ(New.GetAlpha(), 255);
  EXPECT_TRUE(New.GetVisible());
  EXPECT_EQ(Fresh.GetBackgroundLayer(), &New);
  Image().SetVisible(false);
  Events = 0;
  Image().Clear();
  EXPECT_FALSE(Image().HasPicture());
  EXPECT_TRUE(Image().GetVisible());
  EXPECT_EQ(Image().Scale, 1.0f);
  EXPECT_EQ(Image().ShowInView, fvBodyplan);
  EXPECT_EQ(Image().GetTolerance(), 5);
  EXPECT_EQ(Events, 1);
}

TEST_F(BackgroundImageTest, TransparencyAndBlendingAsDrawn) {
  struct TCase {
    bool Transparent;
    TColor Key;
    uint8_t Tolerance, Alpha;
    TColor Left, Right;
  };
  const TColor Silver = clSilver;
  const TCase Cases[] = {
      {false, Gray, 255, 255, clBlack, Gray},  // unchanged whatever the colour and tolerance
      {true, clBlack, 0, 255, Silver, Gray},   // only the exact colour
      {true, RGBColor(1, 1, 1), 0, 255, clBlack, Gray},
      {true, RGBColor(9, 9, 9), 9, 255, Silver, Gray},
      {true, clBlack, 255, 255, Silver, Silver},  // every pixel
      {false, 0, 0, 0, Silver, Silver},           // alpha 0: the background
      {false, 0, 0, 128, RGBColor(96, 96, 96), RGBColor(196, 196, 196)},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(::testing::Message() << C.Transparent << " " << C.Key << " " << int(C.Tolerance) << " "
                                      << int(C.Alpha));
    Image().SetTransparent(C.Transparent);
    Image().SetTransparentColor(C.Key);
    Image().SetTolerance(C.Tolerance);
    Image().SetAlpha(C.Alpha);
    const auto [Left, Right] = DrawnHalves();
    EXPECT_EQ(Left, C.Left);
    EXPECT_EQ(Right, C.Right);
  }
}

TEST_F(BackgroundImageTest, OnPaperThePictureBlendsTowardWhite) {
  Image().SetAlpha(128);
  TPaperCanvas Page;
  View.RenderToCanvas(Page, 200, 100);
  ASSERT_FALSE(Page.Picture.Empty());
  EXPECT_EQ(Page.Picture.GetPixel(2, 2), RGBColor(127, 127, 127)) << "black halfway to the white paper";
}

TEST_F(BackgroundImageTest, OnlyItsViewTypeShowsAVisiblePicture) {
  RecordingCanvas C(200, 100, true);
  View.RenderToCanvas(C, 200, 100);
  EXPECT_EQ(C.Count("DrawBitmapRect("), 1);
  Image().SetVisible(false);
  C.ClearCalls();
  View.RenderToCanvas(C, 200, 100);
  EXPECT_EQ(C.Count("DrawBitmapRect("), 0);
  Image().SetVisible(true);
  View.SetViewType(fvBodyplan);
  C.ClearCalls();
  View.RenderToCanvas(C, 200, 100);
  EXPECT_EQ(C.Count("DrawBitmapRect("), 0) << "a profile picture is not drawn in the body plan";
}

TEST_F(BackgroundImageTest, ThePictureFollowsZoomAndPan) {
  const TRect Before = Image().PictureRect();
  View.SetPan(Before.Left + 10, Before.Top);
  const TRect Panned = Image().PictureRect();
  EXPECT_EQ(Panned.Width(), Before.Width());
  EXPECT_EQ(Panned.Left - Before.Left, View.GetPan().X);
  View.ZoomInBy(2.0f);
  EXPECT_NEAR(Image().PictureRect().Width(), Before.Width() * View.GetZoom(), 1);
}

TEST_F(BackgroundImageTest, ScreenToPictureAndAZeroScaleDivideByNothing) {
  const TRect R = Image().PictureRect();
  EXPECT_EQ(Image().ScreenToPicture(R.Left, R.Top), (TPoint{0, 0}));
  EXPECT_EQ(Image().ScreenToPicture(R.Right, R.Bottom), (TPoint{32, 16}));
  Image().Scale = 0;
  EXPECT_EQ(Image().PictureRect().Width(), 0);
  EXPECT_EQ(Image().ScreenToPicture(5, 5), (TPoint{0, 0}));
  RecordingCanvas C(200, 100, true);
  View.RenderToCanvas(C, 200, 100);
  EXPECT_EQ(C.Count("DrawBitmapRect("), 0);
}

TEST_F(BackgroundImageTest, TheProcessedPictureIsKeptUntilWhatItDependsOnChanges) {
  Image().SetAlpha(100);
  RecordingCanvas C(200, 100, false);
  View.RenderToCanvas(C, 200, 100);
  View.RenderToCanvas(C, 200, 100);
  EXPECT_EQ(Image().ProcessedCount(), 1);
  Image().SetAlpha(101);
  View.RenderToCanvas(C, 200, 100);
  EXPECT_EQ(Image().ProcessedCount(), 2);
  View.SetColor(clWhite);
  View.RenderToCanvas(C, 200, 100);
  EXPECT_EQ(Image().ProcessedCount(), 3);
  Image().AssignData(&Picture, Image().Settings(), true);  // the same picture again
  View.RenderToCanvas(C, 200, 100);
  EXPECT_EQ(Image().ProcessedCount(), 3);
}

TEST_F(BackgroundImageTest, ZoomedInOnlyTheVisiblePartIsStretched) {
  TPaperCanvas Page;
  View.ZoomInBy(8);
  View.RenderToCanvas(Page, 200, 100);
  ASSERT_EQ(Page.Count("DrawBitmapRect("), 1);
  EXPECT_LT(Page.Part.Width() * Page.Part.Height(), 32 * 16 / 4);
  EXPECT_GT(Page.Part.Width(), 0);
}

TEST_F(BackgroundImageTest, SettersRepaintAndReportAsTheyShould) {
  TCountingHost Host;
  View.SetHost(&Host);
  struct TStep {
    const char* Name;
    std::function<void(TVeskBackgroundImage&)> Set;
    int Repaints, Events;
  };
  const TStep Steps[] = {
      {"alpha", [](TVeskBackgroundImage& I) { I.SetAlpha(10); }, 1, 0},
      {"same alpha", [](TVeskBackgroundImage& I) { I.SetAlpha(10); }, 0, 0},
      {"tolerance, not transparent", [](TVeskBackgroundImage& I) { I.SetTolerance(9); }, 0, 1},
      {"transparent", [](TVeskBackgroundImage& I) { I.SetTransparent(true); }, 1, 1},
      {"tolerance", [](TVeskBackgroundImage& I) { I.SetTolerance(10); }, 1, 1},
      {"colour", [](TVeskBackgroundImage& I) { I.SetTransparentColor(clRed); }, 1, 1},
      {"the background's colour", [](TVeskBackgroundImage& I) { I.SetTransparentColor(clSilver); }, 1, 1},
      {"colour, not transparent", [](TVeskBackgroundImage& I) { I.SetTransparentColor(clBlue); }, 0, 1},
      {"hidden", [](TVeskBackgroundImage& I) { I.SetVisible(false); }, 1, 1},
      {"alpha while hidden", [](TVeskBackgroundImage& I) { I.SetAlpha(20); }, 0, 0},
  };
  for (const TStep& Step : Steps) {
    SCOPED_TRACE(Step.Name);
    Host.Invalidates = 0;
    Events = 0;
    Step.Set(Image());
    EXPECT_EQ(Host.Invalidates, Step.Repaints);
    EXPECT_EQ(Events, Step.Events);
  }
  EXPECT_FALSE(Image().GetTransparent()) << "the background's own colour switched it off";
  View.SetHost(nullptr);
}

TEST_F(BackgroundImageTest, AssignDataTakesEverythingButVisibleWithoutEvents) {
  TCountingHost Host;
  View.SetHost(&Host);
  Image().SetVisible(false);
  Events = 0;
  Host.Invalidates = 0;
  TVeskBackgroundSettings S;
  S.ShowInView = fvPlan;
  S.Origin = TPoint{3, 4};
  S.Scale = 2;
  S.Transparent = true;
  S.TransparentColor = clRed;
  S.Alpha = 50;
  S.Quality = 80;
  S.Tolerance = 7;
  Image().AssignData(nullptr, S, false);
  EXPECT_FALSE(Image().HasPicture());
  EXPECT_EQ(Image().Settings(), S);
  EXPECT_FALSE(Image().GetVisible());
  EXPECT_EQ(Events, 0);
  EXPECT_EQ(Host.Invalidates, 1) << "the picture went";
  Image().AssignData(nullptr, S, false);
  EXPECT_EQ(Host.Invalidates, 1) << "nothing changed";
  Image().AssignData(&Picture, S, true);
  EXPECT_EQ(Host.Invalidates, 1) << "no repaint asked";
  EXPECT_EQ(Image().PictureWidth(), 32);
  View.SetHost(nullptr);
}

TEST_F(BackgroundImageTest, TheBlendingDialogKeepsOrGivesBackTheAlpha) {
  TScriptedViewportDialogs Dialogs;
  Image().SetAlpha(200);
  for (const bool Ok : {false, true}) {
    Events = 0;
    Dialogs.Blending = [Ok](TVeskViewport& V) {
      V.GetBackgroundImage().SetAlpha(40);
      return Ok;
    };
    Image().ShowBlendingDialog();
    EXPECT_EQ(Image().GetAlpha(), Ok ? 40 : 200);
    EXPECT_EQ(Events, Ok ? 1 : 0);
  }
}

TEST_F(BackgroundImageTest, SaveImageWritesAJpegThatPillowReadsBack) {
  TScriptedMessages Messages;
  TScriptedFileDialogs Files;
  // A picture with detail: a diagonal gradient.
  Bitmap Detail(96, 64);
  for (int Y = 0; Y < 64; ++Y)
    for (int X = 0; X < 96; ++X) Detail.SetPixel(X, Y, RGBColor(X * 2, Y * 3, (X + Y) % 256));
  const TJpegImage Source = Detail.EncodeJpeg(100);
  TVeskBackgroundSettings S = Image().Settings();
  S.Quality = 100;
  Image().AssignData(&Source, S, true);
  const fs::path Chosen = TestOutputDir() / "background_saved.jpeg.txt";
  const fs::path Target = TestOutputDir() / "background_saved.jpeg.jpg";
  fs::remove(Target);
  Files.Answer(Chosen.string());
  Image().SaveImage();
  ASSERT_EQ(Files.Saved.size(), 1u);
  EXPECT_EQ(Files.Saved[0].FileName, "image.jpg");
  EXPECT_EQ(Files.Saved[0].Filter, "Jpeg files (*.jpg)|*.jpg");
  EXPECT_TRUE(Files.Saved[0].OverwritePrompt);
  ASSERT_TRUE(fs::exists(Target));

  const Bitmap& Shown = *Image().GetBitmap();
  const fs::path Raw = TestOutputDir() / "background_saved.rgb";
  WriteRawRgb(Shown, Raw);
  const std::string Script =
      "import math; from PIL import Image; im = Image.open('" + Target.string() +
      "'); a = im.convert('RGB').tobytes(); b = open('" + Raw.string() +
      "', 'rb').read(); mse = sum((x - y) ** 2 for x, y in zip(a, b)) / len(b); "
      "print(im.format, im.size[0], im.size[1], 'ok' if mse == 0 or 10 * math.log10(255 * 255 / mse) >= 30 else mse)";
  EXPECT_EQ(PythonOutput(Script), "JPEG 96 64 ok\n");
  EXPECT_TRUE(Messages.Shown.empty());
}
