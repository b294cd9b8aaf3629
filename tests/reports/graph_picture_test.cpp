// Graphs painted through the Qt canvas: translucent areas, the turned Y title and
// a reference picture.
#include <gtest/gtest.h>

#include <cmath>

#include "reports/graph.h"
#include "support/picture_compare.h"
#include "support/test_paths.h"

namespace {

TEST(GraphPicture, AHalfTransparentRedAreaOnWhiteIsPink) {
  TVeskGraph Graph;
  Graph.GetXAxis(0)->ShowGrid = false;
  Graph.GetYAxis(0)->ShowGrid = false;
  TVeskGraphSeries* Area = TVeskGraphSeries::Create(Graph);
  Area->LineType = ltArea;
  Area->FillTransparency = 128;
  Area->AddPoint(0, 0);
  Area->AddPoint(0, 10);
  Area->AddPoint(10, 10);
  Area->AddPoint(10, 0);
  const std::unique_ptr<Bitmap> Picture = Graph.RenderBitmap();
  const TRect& Plot = Graph.GetPlotRect();
  EXPECT_EQ(Picture->GetPixel((Plot.Left + Plot.Right) / 2, (Plot.Top + Plot.Bottom) / 2), RGBColor(254, 126, 126));
  // Outside the plot nothing is blended.
  EXPECT_EQ(Picture->GetPixel(2, 2), clWhite);
}

TEST(GraphPicture, TheYTitleIsWrittenUpwardsBesideTheAxis) {
  TVeskGraph Graph;
  Graph.GetYAxis(0)->Title = "Resistance kN";
  Graph.GetOptions().TitleVisible = false;
  Graph.GetXAxis(0)->Visible = false;
  const std::unique_ptr<Bitmap> Picture = Graph.RenderBitmap();
  const TRect& Plot = Graph.GetPlotRect();
  // The title's strip: from the left edge to a third of the axis space.
  const int StripRight = 5 + (Plot.Left - 5) / 3;
  int Top = Picture->Height(), Bottom = -1, Left = StripRight, Right = -1;
  for (int Y = 0; Y < Picture->Height(); ++Y)
    for (int X = 0; X < StripRight; ++X)
      if (Picture->GetPixel(X, Y) == clBlack) {
        Top = std::min(Top, Y), Bottom = std::max(Bottom, Y);
        Left = std::min(Left, X), Right = std::max(Right, X);
      }
  ASSERT_GE(Bottom, 0) << "no title drawn";
  EXPECT_GT(Bottom - Top, 4 * (Right - Left));
  EXPECT_NEAR((Top + Bottom) / 2.0, (Plot.Top + Plot.Bottom) / 2.0, 10);
}

// Three series in one picture: an opaque spline with markers and labelled points,
// a straight line, and a translucent area under both.
TEST(GraphPicture, ThreeSeriesOneTranslucent) {
  TVeskGraph Graph;
  Graph.SetWidth(630);
  Graph.SetHeight(460);
  Graph.GetOptions().SetTitle("Three series");
  Graph.GetXAxis(0)->Title = "Speed [knots]";
  Graph.GetYAxis(0)->Title = "Resistance kN";
  Graph.GetYAxis(0)->EmphasizeZero = true;
  TVeskGraphSeries* Area = TVeskGraphSeries::Create(Graph);
  Area->LineType = ltArea;
  Area->FillTransparency = 96;
  Area->SetColor(RGBColor(0, 35, 235));
  Area->AddPoint(0, 0);
  for (int I = 0; I <= 10; ++I) Area->AddPoint(static_cast<float>(I), 2 + std::sin(I * 0.6f));
  Area->AddPoint(10, 0);
  TVeskGraphSeries* Curve = TVeskGraphSeries::Create(Graph);
  Curve->ShowMarkers = true;
  Curve->Name = "Spline";
  Curve->ShowName = true;
  for (int I = 0; I <= 10; ++I) Curve->AddLabeledPoint(static_cast<float>(I), 0.04f * I * I - 1, I % 5 == 0 ? "p" : "");
  TVeskGraphSeries* Line = TVeskGraphSeries::Create(Graph);
  Line->LineType = ltLines;
  Line->ShowMarkers = true;
  Line->AddPoint(0, 3.5f);
  Line->AddPoint(5, 1);
  Line->AddPoint(10, 4);
  const std::unique_ptr<Bitmap> Picture = Graph.RenderBitmap();
  ExpectMatchesReference(*Picture, TestDataDir() / "reports" / "graph_three_series.png", 60);
}

}  // namespace
