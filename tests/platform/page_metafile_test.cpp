// The page display list: calls recorded with their arguments and played back
// scaled into any rectangle; fonts set by pixel height keep their proportions.

#include <gtest/gtest.h>

#include "platform/canvas_factory.h"
#include "platform/page_metafile.h"
#include "platform/recording_canvas.h"

namespace {

TEST(PageMetafile, PlaysBackScaledIntoARectangle) {
  TMetafile Page(1000, 2000);
  Bitmap Picture(4, 4, clRed);
  {
    TMetafileCanvas Canvas(Page);
    EXPECT_EQ(Canvas.DpiX(), 96) << "text is measured on the screen";
    Canvas.SetFontSize(8);
    EXPECT_EQ(Canvas.GetFontHeight(), 11);
    Canvas.SetFontHeight(34);
    Canvas.SetPenWidth(4);
    Canvas.MoveTo(100, 200);
    Canvas.LineTo(300, 400);
    Canvas.SetPenWidth(1);
    Canvas.Rectangle(0, 0, 1000, 2000);
    Canvas.TextOut(500, 1000, "Page 1");
    Canvas.TextOutRotated(100, 1000, "Side", 90);
    Canvas.StretchBitmap(TRect{10, 10, 110, 110}, Picture);
    Canvas.SetClipRect(TRect{0, 0, 500, 500});
  }
  Picture.Fill(clBlue);  // the page keeps its own copy
  RecordingCanvas Target(800, 800);
  Target.SetPenColor(clGreen);
  Page.Play(Target, TRect{10, 20, 510, 1020});
  const std::string Calls = Target.Text();
  EXPECT_NE(Calls.find("SetPenColor(0x000000)"), std::string::npos) << "every page starts from the same state";
  EXPECT_NE(Calls.find("SetFontHeight(17)"), std::string::npos) << Calls;
  EXPECT_NE(Calls.find("SetPenWidth(2)\nMoveTo(60,120)\nLineTo(160,220)\nSetPenWidth(1)\nRectangle(10,20,510,1020)\n"
                       "TextOut(260,520,\"Page 1\")\nTextOutRotated(60,520,90,\"Side\")\nDrawBitmapRect(15,25,65,75,4x4,0,0,4,4)\n"),
            std::string::npos)
      << Calls;
  EXPECT_EQ(Target.Calls.back(), "RemoveClip()") << "no clip is left behind";
  const auto& Records = Page.Records();
  const auto Stored = std::find_if(Records.begin(), Records.end(), [](const TMetafileRecord& R) { return R.Picture; });
  ASSERT_NE(Stored, Records.end());
  EXPECT_EQ(Stored->Picture->GetPixel(0, 0), clRed);
}

TEST(PageMetafile, FontsByPixelHeightScaleTheirWidths) {
  Bitmap Surface(10, 10);
  const std::unique_ptr<Canvas> Canvas = CreateBitmapCanvas(Surface);
  Canvas->SetFontName("Arial");
  Canvas->SetFontHeight(100);
  EXPECT_EQ(Canvas->GetFontHeight(), 100);
  const std::string Text = "Hydrostatics over a range of drafts 1234";
  const int Small = Canvas->TextWidth(Text);
  Canvas->SetFontHeight(400);
  const int Large = Canvas->TextWidth(Text);
  EXPECT_NEAR(double(Large) / Small, 4.0, 0.02) << Small << " " << Large;
  Canvas->SetFontSize(12);
  EXPECT_EQ(Canvas->GetFontHeight(), 16) << "a point size gives up the pixel height";
}

}  // namespace
