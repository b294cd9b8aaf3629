#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "analysis/cog_symbol.h"
#include "platform/recording_canvas.h"
#include "viewport/viewport.h"

namespace {

T3DCoordinate C(float X, float Y, float Z) { return T3DCoordinate{X, Y, Z}; }

// A 200 x 200 profile of the box -2 .. 2 drawing on a recorder.
class CogSymbol : public ::testing::Test {
protected:
  void SetUp() override {
    Viewport.SetFrameSize(200, 200);
    Viewport.OnRequestExtents = [](TVeskViewport*, T3DCoordinate& A, T3DCoordinate& B) {
      A = C(-2, -2, -2);
      B = C(2, 2, 2);
    };
    Viewport.SetViewType(fvProfile);
    Viewport.ZoomExtents();
    Viewport.SetDrawingCanvas(&Recorder);
  }
  void TearDown() override { Viewport.SetDrawingCanvas(nullptr); }

  // Index of the first call starting with Prefix at or after From, -1 if none.
  int Find(const std::string& Prefix, int From = 0) const {
    for (int I = From; I < static_cast<int>(Recorder.Calls.size()); ++I)
      if (Recorder.Calls[I].rfind(Prefix, 0) == 0) return I;
    return -1;
  }

  TVeskViewport Viewport;
  RecordingCanvas Recorder;
};

TEST_F(CogSymbol, CircleThenTwoBlackQuartersThenLabelBesideIt) {
  const TPoint At = Viewport.ProjectToScreen(C(0.5f, 0, 0.5f));
  DrawCenterOfGravitySymbol(Viewport, C(0.5f, 0, 0.5f), "Displ.=1.00", 2, 0x0000FF);
  const int R = static_cast<int>(std::nearbyint(std::sqrt(Viewport.GetZoom()) * 3));
  ASSERT_GE(R, 1);

  const int Circle = Find("Ellipse(");
  ASSERT_GE(Circle, 0);
  EXPECT_EQ(Recorder.Calls[Circle], "Ellipse(" + std::to_string(At.X - R) + "," + std::to_string(At.Y - R) + "," +
                                        std::to_string(At.X + R) + "," + std::to_string(At.Y + R) + ")");
  const int First = Find("Polygon(", Circle);
  const int Second = Find("Polygon(", First + 1);
  const int Label = Find("TextOut(", Second + 1);
  ASSERT_GT(First, Circle);
  ASSERT_GT(Second, First);
  ASSERT_GT(Label, Second);
  // The brush turns black between the white circle and the quarters.
  const int Black = Find("SetBrushColor(", Circle);
  EXPECT_TRUE(Black > Circle && Black < First);
  EXPECT_EQ(Recorder.GetFontName(), "Arial");
  EXPECT_EQ(Recorder.GetFontColor(), 0x0000FFu);
  EXPECT_EQ(Recorder.GetBrushStyle(), bsClear);
  EXPECT_EQ(Recorder.Calls[Label],
            "TextOut(" + std::to_string(At.X + 2 * R) + "," + std::to_string(At.Y) + ",\"Displ.=1.00\")");
  // Each quarter starts at the centre, the first towards the top, the second towards the bottom.
  const std::string Centre = std::to_string(At.X) + "," + std::to_string(At.Y);
  EXPECT_NE(Recorder.Calls[First].find(Centre), std::string::npos);
  EXPECT_NE(Recorder.Calls[First].find(std::to_string(At.X) + "," + std::to_string(At.Y - R)), std::string::npos);
  EXPECT_NE(Recorder.Calls[Second].find(std::to_string(At.X) + "," + std::to_string(At.Y + R)), std::string::npos);
}

TEST_F(CogSymbol, FontAndRadiusFollowTheZoomAndThePrinter) {
  struct Case {
    bool Printing;
    int Dpi;
    int Factor;
  };
  for (const Case& Each : {Case{false, 0, 1}, Case{true, 300, 2}, Case{true, 600, 4}}) {
    Recorder.ClearCalls();
    Viewport.SetPrinting(Each.Printing);
    Viewport.SetPrinterDpi(Each.Dpi);
    DrawCenterOfGravitySymbol(Viewport, C(0, 0, 0), "x", 4, 0);
    const TPoint At = Viewport.ProjectToScreen(C(0, 0, 0));
    const int R = static_cast<int>(std::nearbyint(std::sqrt(Viewport.GetZoom()) * 5)) * Each.Factor;
    EXPECT_EQ(Recorder.Calls[Find("TextOut(")], "TextOut(" + std::to_string(At.X + 2 * R) + "," +
                                                     std::to_string(At.Y) + ",\"x\")")
        << Each.Dpi;
    EXPECT_EQ(Recorder.GetFontSize(), std::max(2, static_cast<int>(std::nearbyint(std::sqrt(Viewport.GetZoom()) * 7))));
  }
  Viewport.SetPrinting(false);
}

TEST_F(CogSymbol, NothingWithoutACanvas) {
  Viewport.SetDrawingCanvas(nullptr);
  DrawCenterOfGravitySymbol(Viewport, C(0, 0, 0), "x", 2, 0);
  EXPECT_TRUE(Recorder.Calls.empty());
}

}  // namespace
