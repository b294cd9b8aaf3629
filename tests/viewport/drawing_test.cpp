#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "platform/recording_canvas.h"
#include "viewport/viewport.h"
#include "viewport_fixture.h"

namespace {

const T3DCoordinate BoxMin{0, -2, 0}, BoxMax{10, 2, 3};

// Draws one line through the viewport, as the owner's drawing code does.
void DrawOneLine(TVeskViewport* V) {
  V->SetPenColor(clRed);
  V->SetPenColor(clRed);
  V->SetFontName("arial");
  const TPoint A = V->ProjectToScreen(BoxMin), B = V->ProjectToScreen(BoxMax);
  V->GetDrawingCanvas()->MoveTo(A.X, A.Y);
  V->GetDrawingCanvas()->LineTo(B.X, B.Y);
}

class RecordingPasses : public TVeskShadingPasses {
public:
  explicit RecordingPasses(std::string& Log) : FLog(Log) {}
  void PrepareFrame(TVeskViewport&) override { FLog += "P"; }
  void BlendFragments(TVeskViewport&) override { FLog += "B"; }

private:
  std::string& FLog;
};

}  // namespace

// Off screen in wireframe without the double buffer, the owner draws straight
// onto the target: clip, clear, scene, unclip.
TEST(ViewportDrawing, WireframeFrameDrawsStraightOnTheTarget) {
  TVeskViewport V;
  FitBox(V, fvProfile, BoxMin, BoxMax);
  V.SetDoubleBuffer(false);
  V.SetColor(clSilver);
  V.OnRedraw = DrawOneLine;
  RecordingCanvas C(200, 100);
  V.RenderToCanvas(C, 200, 100);
  const TPoint A = V.ProjectToScreen(BoxMin), B = V.ProjectToScreen(BoxMax);
  EXPECT_EQ(C.Text(), "SetClipRect(0,0,200,100)\n"
                      "SetPenColor(0xC0C0C0)\n"
                      "SetBrushColor(0xC0C0C0)\n"
                      "Rectangle(-1,-1,202,102)\n"
                      "SetPenColor(0x0000FF)\n"
                      "MoveTo(" + std::to_string(A.X) + "," + std::to_string(A.Y) + ")\n"
                      "LineTo(" + std::to_string(B.X) + "," + std::to_string(B.Y) + ")\n"
                      "RemoveClip()\n");
  EXPECT_EQ(V.GetDrawingCanvas(), nullptr);
}

TEST(ViewportDrawing, DoubleBufferedFrameReachesTheTargetAsOneBitmap) {
  TVeskViewport V;
  FitBox(V, fvProfile, BoxMin, BoxMax);
  V.OnRedraw = DrawOneLine;
  RecordingCanvas C(120, 80);
  V.RenderToCanvas(C, 120, 80);
  EXPECT_EQ(C.Text(), "DrawBitmap(0,0,120x80)\n");
  EXPECT_EQ(V.GetFrameBitmap().Width(), 120);
  EXPECT_EQ(V.GetFrameBitmap().GetPixel(0, 0), clWhite);
}

TEST(ViewportDrawing, ShadedModesAlwaysUseTheFrameAndRunThePassesAroundTheScene) {
  TVeskViewport V;
  FitBox(V, fvProfile, BoxMin, BoxMax);
  V.SetDoubleBuffer(false);
  std::string Log;
  V.SetShadingPasses(std::make_unique<RecordingPasses>(Log));
  V.OnRedraw = [&Log](TVeskViewport*) { Log += "R"; };
  RecordingCanvas C(100, 50);
  V.RenderToCanvas(C, 100, 50);
  EXPECT_EQ(Log, "R");
  EXPECT_EQ(C.Count("DrawBitmap("), 0);
  Log.clear();
  C.ClearCalls();
  V.SetViewportMode(vmShade);
  V.RenderToCanvas(C, 100, 50);
  EXPECT_EQ(Log, "PRB");
  EXPECT_EQ(C.Text(), "DrawBitmap(0,0,100x50)\n");
}

TEST(ViewportDrawing, ShadedFramesPlaceTheLightsForTheBox) {
  TVeskViewport V;
  FitBox(V, fvProfile, T3DCoordinate{0, 0, 0}, T3DCoordinate{3, 4, 0});
  V.Lights[1].Normalize = false;
  V.SetViewportMode(vmShade);
  RecordingCanvas C(50, 50);
  V.RenderToCanvas(C, 50, 50);
  const T3DCoordinate P = V.Lights[0].WorldPosition;
  EXPECT_NEAR(std::sqrt(P.X * P.X + P.Y * P.Y + P.Z * P.Z), 15 * 5, 1e-3);
  EXPECT_NEAR(P.X / P.Y, 50.0 / 20.0, 1e-5);
  EXPECT_EQ(V.Lights[1].WorldPosition, V.Lights[1].Position);
}

TEST(ViewportDrawing, APrinterFrameOnlyDrawsTheScene) {
  TVeskViewport V;
  FitBox(V, fvProfile, BoxMin, BoxMax);
  bool PrintingSeen = false;
  V.OnRedraw = [&PrintingSeen](TVeskViewport* Sender) {
    PrintingSeen = Sender->IsPrinting();
    DrawOneLine(Sender);
  };
  RecordingCanvas Page(2000, 1000, true);
  V.RenderToCanvas(Page, 2000, 1000);
  EXPECT_TRUE(PrintingSeen);
  EXPECT_EQ(Page.Count("SetClipRect("), 0);
  EXPECT_EQ(Page.Count("Rectangle("), 0);
  EXPECT_EQ(Page.Count("DrawBitmap("), 0);
  EXPECT_EQ(Page.Count("LineTo("), 1);
  EXPECT_FALSE(V.IsPrinting());
}

TEST(ViewportDrawing, CanvasSettersChangeTheCanvasOnlyForNewValues) {
  TVeskViewport V;
  RecordingCanvas C;
  V.SetDrawingCanvas(&C);
  V.SetPenColor(clBlue);
  V.SetPenColor(clBlue);
  V.SetPenWidth(1);
  V.SetLineWidth(3);
  V.SetPenWidth(3);
  V.SetPenStyle(psSolid);
  V.SetBrushColor(clWhite);
  V.SetBrushStyle(bsClear);
  V.SetFontColor(clBlack);
  V.SetFontName("ARIAL");
  V.SetFontName("Courier New");
  V.SetFontSize(8);
  V.SetFontSize(12);
  EXPECT_EQ(C.Text(), "SetPenColor(0xFF0000)\n"
                      "SetPenWidth(3)\n"
                      "SetBrushStyle(1)\n"
                      "SetFontName(Courier New)\n"
                      "SetFontSize(12)\n");
  EXPECT_EQ(V.GetPenColor(), clBlue);
  EXPECT_EQ(V.GetBrushColor(), clWhite);
  EXPECT_FALSE(V.IsPrinting());
  V.SetDrawingCanvas(nullptr);
  V.SetPenColor(clRed);  // between frames there is nothing to draw on
}

TEST(ViewportDrawing, AViewportWithoutAWindowDoesNotPaint) {
  TVeskViewport V;
  int Frames = 0;
  V.OnRedraw = [&Frames](TVeskViewport*) { ++Frames; };
  V.Paint();
  V.Refresh();
  EXPECT_EQ(Frames, 0);
}

TEST(ViewportDrawing, PaintRendersThePanelFrameAtTheClientSize) {
  TVeskViewport V;
  TCountingHost Host;
  Host.Width = 60;
  Host.Height = 40;
  V.SetHost(&Host);
  V.SetColor(clNavy);
  int Frames = 0;
  V.OnRedraw = [&Frames](TVeskViewport* Sender) {
    ++Frames;
    EXPECT_EQ(Sender->GetFrameWidth(), 60);
  };
  V.Paint();
  EXPECT_EQ(Frames, 1);
  EXPECT_EQ(V.GetPanelBitmap().Width(), 60);
  EXPECT_EQ(V.GetPanelBitmap().GetPixel(59, 39), clNavy);
  EXPECT_EQ(V.GetDrawingCanvas(), nullptr);
  V.SetHost(nullptr);
}

TEST(ViewportDrawing, RenderingOffScreenKeepsTheWindowProjection) {
  TVeskViewport V;
  FitBox(V, fvPlan, BoxMin, BoxMax);
  const float Scale = V.GetScale();
  const TPoint Centre = V.GetScreenCenter();
  const Bitmap Picture = V.RenderToBitmap(800, 400);
  EXPECT_EQ(Picture.Width(), 800);
  EXPECT_FLOAT_EQ(V.GetScale(), Scale);
  EXPECT_EQ(V.GetScreenCenter(), Centre);
  EXPECT_EQ(V.GetFrameWidth(), 200);
}
