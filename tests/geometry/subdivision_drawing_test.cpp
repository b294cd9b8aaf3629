#include <gtest/gtest.h>

#include <string>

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

TEST_F(SubdivisionDrawing, HiddenNetAndShadedViewsDrawNoNet) {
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

}  // namespace
