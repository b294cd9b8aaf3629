#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/geometry_utils.h"
#include "platform/recording_canvas.h"
#include "subdivision_fixture.h"
#include "viewport/viewport.h"

namespace {

// A 200 x 200 view of the box -2 .. 2 drawing on a recorder.
class SubdivisionDrawing : public ::testing::Test {
protected:
  void Show(TVeskViewType ViewType) {
    Viewport.SetFrameSize(200, 200);
    Viewport.OnRequestExtents = [](TVeskViewport*, T3DCoordinate& A, T3DCoordinate& B) {
      A = C(-2, -2, -2);
      B = C(2, 2, 2);
    };
    Viewport.SetViewType(ViewType);
    Viewport.ZoomExtents();
    Viewport.SetDrawingCanvas(&Recorder);
    SetScreenSize(1920, 1080);
  }
  void TearDown() override { Viewport.SetDrawingCanvas(nullptr); }

  TVeskSubdivisionSurface S;
  TVeskViewport Viewport;
  RecordingCanvas Recorder;
};

TEST_F(SubdivisionDrawing, WireframeShowsTheControlNetInItsColours) {
  Show(fvProfile);
  AddUnitSquare(S);
  S.Draw(Viewport);
  // The layer's crease lines (the quad's four sides, refined once into eight edges),
  // then the four control edges.
  EXPECT_EQ(Recorder.Count("LineTo("), 8 + 4);
  EXPECT_EQ(Recorder.Count("Rectangle("), 4);
  EXPECT_GE(Recorder.Count("SetPenColor(0xFF0000)"), 1);
  // Open edges are creases once the net is prepared: drawn red and two pixels wide.
  EXPECT_GE(Recorder.Count("SetPenColor(0x0000FF)"), 1);
  EXPECT_GE(Recorder.Count("SetPenWidth(2)"), 1);
}

TEST_F(SubdivisionDrawing, SelectedPointGetsASecondFrame) {
  Show(fvProfile);
  AddUnitSquare(S);
  S.FGetControlPoint(0)->FSetSelected(true);
  S.Draw(Viewport);
  EXPECT_EQ(Recorder.Count("Rectangle("), 5);
}

// Shaded views draw the net into the frame's depth buffer, never as canvas lines.
TEST_F(SubdivisionDrawing, HiddenNetDrawsOnlyCreasesAndShadedViewsNoCanvasLines) {
  Show(fvProfile);
  AddUnitSquare(S);
  S.ShowControlNet = false;
  S.Draw(Viewport);
  EXPECT_EQ(Recorder.Count("LineTo("), 8);  // the crease lines only
  EXPECT_EQ(Recorder.Count("Rectangle("), 0);
  S.ShowControlNet = true;
  Viewport.SetViewportMode(vmShade);
  Recorder.ClearCalls();
  S.Draw(Viewport);
  EXPECT_EQ(Recorder.Count("LineTo("), 0);
}

TEST_F(SubdivisionDrawing, BodyPlanCutsAnEdgeAtTheSplitSection) {
  Show(fvBodyplan);
  AddFace(S, {C(-1, 1, 0), C(1, 1, 0), C(1, 1, 1)});
  S.SplitSectionLocation = 0;
  TVeskSubdivisionControlEdge* crossing = EdgeBetween(S, C(-1, 1, 0), C(1, 1, 0));
  crossing->Draw(false, Viewport);
  EXPECT_EQ(Recorder.Count("LineTo("), 2);
  // Picked on the mirrored aft piece, left of the centre line.
  T3DCoordinate foot;
  const TPoint aft = Viewport.ProjectToScreen(C(-0.5f, -1, 0));
  EXPECT_EQ(crossing->DistanceToCursor(aft.X, aft.Y, Viewport, foot), 0);
  EXPECT_NEAR(foot.Y, -1, 1e-5);
}

TEST_F(SubdivisionDrawing, PointIsPickedWhereItIsDrawn) {
  Show(fvProfile);
  TVeskSubdivisionControlPoint* p = S.AddControlPoint(C(1, 0, 1));
  const TPoint at = Viewport.ProjectToScreen(p->FGetCoordinate());
  EXPECT_EQ(p->DistanceToCursor(at.X, at.Y, Viewport), 0);
  EXPECT_EQ(p->DistanceToCursor(at.X + 3, at.Y + 4, Viewport), 5);
  p->FSetCoordinate(C(100, 0, 100));
  EXPECT_EQ(p->DistanceToCursor(at.X, at.Y, Viewport), 1000000);
}

TEST_F(SubdivisionDrawing, FacesAreNotPickedWithoutInteriorEdges) {
  Show(fvProfile);
  TVeskSubdivisionControlFace* f = AddUnitSquare(S);
  T3DCoordinate foot;
  EXPECT_EQ(f->DistanceToCursor(100, 100, Viewport, foot), 1000000);
}

class SubdivisionCurveDrawing : public SubdivisionDrawing {
protected:
  // A curve along the middle row of a flat 3 x 5 grid from x = -2 to x = 2 at y = 1.
  TVeskSubdivisionControlCurve* AddCurve() {
    TVeskCoordinateGrid grid(3);
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 5; ++j) grid[i].push_back(C(static_cast<float>(j - 2), 1, static_cast<float>(i) - 1));
    S.ImportGrid(grid, 5, false, nullptr, 3);
    auto* curve = new TVeskSubdivisionControlCurve(&S);
    for (int j = 0; j < 5; ++j) curve->AddPoint(PointAt(S, C(static_cast<float>(j - 2), 1, 0)));
    S.AddControlCurve(curve);
    curve->AttachToEdges();
    S.Rebuild();
    return curve;
  }
  int Polylines() const { return Recorder.Count("Polyline("); }
};

TEST_F(SubdivisionCurveDrawing, CurveIsDrawnAsOneLineOutsideTheBodyPlan) {
  Show(fvProfile);
  TVeskSubdivisionControlCurve* curve = AddCurve();
  Recorder.ClearCalls();
  curve->Draw(Viewport);
  EXPECT_EQ(Polylines(), 1);
  const TPoint on = Viewport.ProjectToScreen(C(0.5f, 1, 0));
  EXPECT_LE(curve->DistanceToCursor(on.X, on.Y, Viewport), 1);
}

TEST_F(SubdivisionCurveDrawing, BodyPlanDrawsTheAftHalfMirroredWithoutAJoin) {
  Show(fvBodyplan);
  TVeskSubdivisionControlCurve* curve = AddCurve();
  S.SplitSectionLocation = 0;
  Recorder.ClearCalls();
  curve->Draw(Viewport);
  EXPECT_EQ(Polylines(), 2);
  const TPoint aft = Viewport.ProjectToScreen(C(-1, -1, 0));
  const TPoint fore = Viewport.ProjectToScreen(C(1, 1, 0));
  EXPECT_LE(curve->DistanceToCursor(aft.X, aft.Y, Viewport), 1);
  EXPECT_LE(curve->DistanceToCursor(fore.X, fore.Y, Viewport), 1);
}

TEST_F(SubdivisionCurveDrawing, SelectedCurveShowsItsCombAndTheSurfaceDrawsIt) {
  Show(fvProfile);
  TVeskSubdivisionControlCurve* curve = AddCurve();
  curve->FSetSelected(true);
  Recorder.ClearCalls();
  S.Draw(Viewport);
  EXPECT_GE(Recorder.Count("SetPenColor(0xFFFFFF)"), 1);  // the curvature comb
  EXPECT_GE(Polylines(), 1);
  std::vector<std::string> dxf;
  curve->ExportDXF(dxf);
  EXPECT_NE(std::find(dxf.begin(), dxf.end(), "8\r\nControl_curves"), dxf.end());
}

}  // namespace
