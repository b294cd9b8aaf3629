#include <gtest/gtest.h>

#include <string>

#include "geometry/curves/polyline.h"
#include "geometry/curves/spline.h"
#include "plan_view_fixture.h"

namespace {

class CurveDrawing : public TPlanViewTest {
protected:
  // The number of points of the last polyline drawn.
  int LastPolylinePoints() const {
    for (auto it = Recorder.Calls.rbegin(); it != Recorder.Calls.rend(); ++it) {
      if (it->rfind("Polyline(", 0) == 0) return static_cast<int>(std::count(it->begin(), it->end(), ',') + 1) / 2;
    }
    return 0;
  }
};

TEST_F(CurveDrawing, PolylineIsDrawnThroughEveryPointInItsPen) {
  TVeskPolyLine line;
  for (int i = 0; i < 7; ++i) line.Add({static_cast<float>(i), static_cast<float>(i % 2), 0});
  line.Color = clRed;
  line.LineWidth = 3;
  line.PenStyle = psDash;
  line.Draw(Viewport);
  EXPECT_EQ(Recorder.Count("Polyline("), 1);
  EXPECT_EQ(LastPolylinePoints(), 7);
  EXPECT_EQ(Recorder.GetPenColor(), clRed);
  EXPECT_EQ(Recorder.GetPenWidth(), 3);
  EXPECT_EQ(Recorder.GetPenStyle(), psDash);
}

TEST_F(CurveDrawing, SplineIsDrawnThroughItsKnotsAndFragments) {
  TVeskSpline spline;
  for (T3DCoordinate P : {T3DCoordinate{0, 0, 0}, {1, 3, 0}, {5, 4, 0}, {9, 1, 0}}) spline.Add(P);
  spline.FSetFragments(50);
  spline.Draw(Viewport);
  EXPECT_EQ(LastPolylinePoints(), static_cast<int>(spline.BuildParameterList().size()));
}

TEST_F(CurveDrawing, CurvaturePlotAndPointLabels) {
  TVeskSpline spline;
  for (T3DCoordinate P : {T3DCoordinate{0, 0, 0}, {3, 4, 0}, {6, 5, 0}, {9, 4, 0}}) spline.Add(P);
  spline.FSetFragments(12);
  spline.ShowCurvature = true;
  spline.ShowPoints = true;
  spline.Draw(Viewport);
  const int samples = static_cast<int>(spline.BuildParameterList().size());
  // Whiskers at both ends and at every fourth sample, the plot, then the curve.
  int whiskers = 0;
  for (int i = 0; i < samples; ++i) whiskers += i == 0 || i == samples - 1 || (i + 1) % 4 == 0;
  EXPECT_EQ(Recorder.Count("LineTo("), whiskers);
  EXPECT_EQ(Recorder.Count("Polyline("), 2);
  EXPECT_EQ(Recorder.Count("Ellipse("), 4);
  EXPECT_EQ(Recorder.Count("TextOut("), 4);
  EXPECT_NE(Recorder.Text().find("\"4\""), std::string::npos);
}

TEST_F(CurveDrawing, ShadedViewsDrawDepthLinesWithoutPlotOrLabels) {
  TVeskPolyLine line;
  line.Add({0, 0, 0});
  line.Add({5, 5, 0});
  line.Add({9, 1, 0});
  line.Color = clRed;
  line.LineWidth = 2;
  line.ShowPoints = true;
  line.ShowCurvature = true;
  Viewport.SetViewportMode(vmShade);
  PrintOnPage();
  line.Draw(Viewport);
  EXPECT_EQ(Page.Count("LineTo("), 2);
  EXPECT_EQ(Page.Count("Polyline("), 0);
  EXPECT_EQ(Page.Count("TextOut("), 0);
  EXPECT_EQ(Page.Count("Ellipse("), 0);
  EXPECT_EQ(Page.GetPenColor(), clRed);
}

TEST_F(CurveDrawing, PolygonDrawsItsOutlineOrItsTriangles) {
  TVeskPolygon polygon;
  for (T3DCoordinate P : {T3DCoordinate{0, 0, 0}, {3, 0, 0}, {3, 1, 0}, {1, 1, 0}, {1, 3, 0}, {0, 3, 0}}) polygon.Add(P);
  polygon.Color = clGreen;
  polygon.Draw(Viewport);
  EXPECT_EQ(LastPolylinePoints(), 7);  // closed by its rebuild
  EXPECT_EQ(Recorder.Count("Polygon("), 0);

  Viewport.SetViewportMode(vmShade);
  PrintOnPage();
  polygon.Draw(Viewport);
  EXPECT_EQ(Page.Count("Polygon("), 4);
  EXPECT_EQ(Page.Count("Polyline("), 0);
}

TEST_F(CurveDrawing, PickingMeasuresToTheNearestDrawnSegment) {
  TVeskPolyLine line;
  line.Add({0, 5, 0});
  line.Add({10, 5, 0});
  const TPoint a = Viewport.ProjectToScreen({0, 5, 0});
  const TPoint b = Viewport.ProjectToScreen({10, 5, 0});
  const TPoint mid{(a.X + b.X) / 2, (a.Y + b.Y) / 2};
  EXPECT_EQ(line.DistanceToCursor(mid.X, mid.Y, Viewport), 0);
  EXPECT_EQ(line.DistanceToCursor(mid.X, mid.Y + 7, Viewport), 7);
  EXPECT_EQ(line.DistanceToCursor(-1, 5, Viewport), 1000000);

  TVeskPolyLine single;
  single.Add({0, 5, 0});
  EXPECT_EQ(single.DistanceToCursor(a.X + 3, a.Y + 4, Viewport), 5);
  TVeskEntity base;
  EXPECT_EQ(base.DistanceToCursor(mid.X, mid.Y, Viewport), 1000000);
}

}  // namespace
