#include "platform/qt/canvas.h"

#include <gtest/gtest.h>

#include <QPrinter>
#include <algorithm>

#include "support/test_paths.h"

namespace {

// Number of pixels of one colour inside a rectangle.
int CountColour(const Bitmap& B, const TRect& R, TColor Colour) {
  int N = 0;
  for (int Y = R.Top; Y < R.Bottom; ++Y)
    for (int X = R.Left; X < R.Right; ++X) N += B.GetPixel(X, Y) == Colour;
  return N;
}

}  // namespace

TEST(QtCanvas, ColoursReachTheBitmapInTheRightChannels) {
  Bitmap B(4, 4, clWhite);
  {
    QtCanvas C(B);
    C.SetPixel(0, 0, clRed);
    C.SetPixel(1, 0, clBlue);
    C.SetPixel(2, 0, RGBColor(1, 2, 3));
  }
  EXPECT_EQ(B.GetPixel(0, 0), clRed);
  EXPECT_EQ(B.GetPixel(1, 0), clBlue);
  EXPECT_EQ(B.GetPixel(2, 0), RGBColor(1, 2, 3));
  EXPECT_EQ(ToQColor(clRed), QColor(255, 0, 0));
  EXPECT_EQ(FromQColor(QColor(0, 0, 255)), clBlue);
}

TEST(QtCanvas, RectangleCoversLeftTopUpToButNotIncludingRightBottom) {
  Bitmap B(10, 10, clWhite);
  {
    QtCanvas C(B);
    C.SetPenColor(clBlack);
    C.SetBrushColor(clRed);
    C.Rectangle(2, 2, 7, 6);
  }
  for (int X = 2; X < 7; ++X) {
    EXPECT_EQ(B.GetPixel(X, 2), clBlack) << X;
    EXPECT_EQ(B.GetPixel(X, 5), clBlack) << X;
  }
  EXPECT_EQ(B.GetPixel(2, 4), clBlack);
  EXPECT_EQ(B.GetPixel(6, 4), clBlack);
  EXPECT_EQ(CountColour(B, TRect{3, 3, 6, 5}, clRed), 6);
  EXPECT_EQ(B.GetPixel(7, 4), clWhite);
  EXPECT_EQ(B.GetPixel(4, 6), clWhite);
  EXPECT_EQ(CountColour(B, TRect{0, 0, 10, 10}, clWhite), 100 - 20);
}

TEST(QtCanvas, ClearBrushAndClearPen) {
  Bitmap B(10, 10, clWhite);
  {
    QtCanvas C(B);
    C.SetBrushStyle(bsClear);
    C.Rectangle(0, 0, 10, 10);
    C.SetBrushStyle(bsSolid);
    C.SetBrushColor(clLime);
    C.SetPenStyle(psClear);
    C.Rectangle(4, 4, 6, 6);
  }
  EXPECT_EQ(B.GetPixel(0, 0), clBlack);
  EXPECT_EQ(B.GetPixel(2, 2), clWhite);
  EXPECT_EQ(CountColour(B, TRect{4, 4, 6, 6}, clLime), 4);
}

TEST(QtCanvas, LineToLeavesOutTheEndPixelAndMovesThePen) {
  Bitmap B(10, 3, clWhite);
  {
    QtCanvas C(B);
    C.MoveTo(1, 1);
    C.LineTo(6, 1);
    EXPECT_EQ(C.GetPenPos(), (TPoint{6, 1}));
  }
  EXPECT_EQ(CountColour(B, TRect{0, 0, 10, 3}, clBlack), 5);
  EXPECT_EQ(B.GetPixel(1, 1), clBlack);
  EXPECT_EQ(B.GetPixel(5, 1), clBlack);
  EXPECT_EQ(B.GetPixel(6, 1), clWhite);
}

TEST(QtCanvas, ClippingDiscardsOutsideUntilRemoved) {
  Bitmap B(10, 10, clWhite);
  {
    QtCanvas C(B);
    C.SetPenStyle(psClear);
    C.SetBrushColor(clRed);
    C.SetClipRect(TRect{0, 0, 5, 5});
    C.FillRect(TRect{0, 0, 10, 10});
    C.RemoveClip();
    C.SetBrushColor(clBlue);
    C.FillRect(TRect{8, 8, 10, 10});
  }
  EXPECT_EQ(CountColour(B, TRect{0, 0, 10, 10}, clRed), 25);
  EXPECT_EQ(CountColour(B, TRect{0, 0, 10, 10}, clBlue), 4);
}

TEST(QtCanvas, DrawsAndStretchesBitmaps) {
  Bitmap Source(2, 2, clRed);
  Source.SetPixel(1, 1, clBlue);
  Bitmap B(8, 8, clWhite);
  {
    QtCanvas C(B);
    C.DrawBitmap(1, 1, Source);
    C.StretchBitmap(TRect{4, 4, 8, 8}, Source);
  }
  EXPECT_EQ(B.GetPixel(1, 1), clRed);
  EXPECT_EQ(B.GetPixel(2, 2), clBlue);
  EXPECT_EQ(B.GetPixel(3, 3), clWhite);
  EXPECT_EQ(CountColour(B, TRect{4, 4, 8, 8}, clBlue), 4);
  EXPECT_EQ(CountColour(B, TRect{4, 4, 8, 8}, clRed), 12);
}

TEST(QtCanvas, TextUsesTheFontColourAndHasMetrics) {
  Bitmap B(80, 30, clWhite);
  int Width = 0, Height = 0;
  {
    QtCanvas C(B);
    C.SetFontName("Arial");
    C.SetFontSize(12);
    C.SetFontColor(clRed);
    C.SetBrushStyle(bsClear);
    Width = C.TextWidth("HH");
    Height = C.TextHeight("HH");
    C.TextOut(2, 2, "HH");
  }
  EXPECT_GT(Width, 8);
  EXPECT_GT(Height, 8);
  EXPECT_GT(CountColour(B, TRect{0, 0, 80, 30}, clRed), 10);
  EXPECT_EQ(CountColour(B, TRect{0, 0, 80, 30}, clBlack), 0);
}

// Turned by 90 degrees the text reads upwards from its corner: it lies above and
// to the right of (X, Y) and is taller than wide.
TEST(QtCanvas, RotatedTextReadsUpwardsFromItsCorner) {
  Bitmap B(60, 120, clWhite);
  int Width = 0, Height = 0;
  {
    QtCanvas C(B);
    C.SetFontName("Arial");
    C.SetFontHeight(16);
    C.SetFontColor(clBlue);
    C.SetBrushStyle(bsClear);
    Width = C.TextWidth("HHHHH");
    Height = C.TextHeight("HHHHH");
    C.TextOutRotated(20, 100, "HHHHH", 90);
  }
  int Left = 60, Right = -1, Top = 120, Bottom = -1;
  for (int Y = 0; Y < 120; ++Y)
    for (int X = 0; X < 60; ++X)
      if (B.GetPixel(X, Y) == clBlue) {
        Left = std::min(Left, X), Right = std::max(Right, X);
        Top = std::min(Top, Y), Bottom = std::max(Bottom, Y);
      }
  ASSERT_GE(Right, 0) << "nothing painted";
  EXPECT_GE(Left, 20);
  EXPECT_LE(Right, 20 + Height);
  EXPECT_LE(Bottom, 100);
  EXPECT_GE(Top, 100 - Width);
  EXPECT_GT(Bottom - Top, 2 * (Right - Left));
}

TEST(QtCanvas, KnowsAPrinterPage) {
  QPrinter Printer(QPrinter::HighResolution);
  Printer.setOutputFormat(QPrinter::PdfFormat);
  Printer.setOutputFileName(QString::fromStdString((TestOutputDir() / "qt_canvas_page.pdf").string()));
  QtCanvas C(Printer);
  EXPECT_TRUE(C.IsPrinter());
  EXPECT_GT(C.DpiX(), 96);
  EXPECT_GT(C.Width(), 1000);
  Bitmap B(4, 4);
  EXPECT_FALSE(QtCanvas(B).IsPrinter());
}
