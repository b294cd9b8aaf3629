#include "platform/recording_canvas.h"

#include <gtest/gtest.h>

#include "platform/bitmap.h"

TEST(RecordingCanvas, WritesEveryCallAsALine) {
  RecordingCanvas C(100, 50);
  C.SetPenColor(clRed);
  C.MoveTo(1, 2);
  C.LineTo(3, 4);
  const TPoint Points[] = {{0, 0}, {5, 0}, {5, 5}};
  C.Polygon(Points, 3);
  C.Rectangle(-1, -1, 102, 52);
  C.SetBrushStyle(bsClear);
  C.TextOut(3, 2, "X=1");
  C.TextOutRotated(7, 40, "Up", 90);
  C.SetClipRect(TRect{0, 0, 100, 50});
  C.RemoveClip();
  C.DrawBitmap(0, 0, Bitmap(4, 3));
  EXPECT_EQ(C.Text(),
            "SetPenColor(0x0000FF)\n"
            "MoveTo(1,2)\n"
            "LineTo(3,4)\n"
            "Polygon((0,0),(5,0),(5,5))\n"
            "Rectangle(-1,-1,102,52)\n"
            "SetBrushStyle(1)\n"
            "TextOut(3,2,\"X=1\")\n"
            "TextOutRotated(7,40,90,\"Up\")\n"
            "SetClipRect(0,0,100,50)\n"
            "RemoveClip()\n"
            "DrawBitmap(0,0,4x3)\n");
  EXPECT_EQ(C.Count("SetPenColor("), 1);
  EXPECT_EQ(C.Count("Line"), 1);
}

TEST(RecordingCanvas, KeepsStateLikeARealCanvas) {
  RecordingCanvas C;
  C.SetPenColor(clBlue);
  C.SetPenWidth(3);
  C.SetBrushColor(clYellow);
  C.SetFontName("Courier New");
  C.SetFontSize(10);
  C.LineTo(7, 8);
  EXPECT_EQ(C.GetPenColor(), clBlue);
  EXPECT_EQ(C.GetPenWidth(), 3);
  EXPECT_EQ(C.GetBrushColor(), clYellow);
  EXPECT_EQ(C.GetFontName(), "Courier New");
  EXPECT_EQ(C.GetPenPos(), (TPoint{7, 8}));
  EXPECT_EQ(C.TextWidth("abcd"), 24);
  EXPECT_EQ(C.TextHeight("abcd"), 13);
  EXPECT_FALSE(C.IsPrinter());
  EXPECT_TRUE(RecordingCanvas(10, 10, true).IsPrinter());
}
