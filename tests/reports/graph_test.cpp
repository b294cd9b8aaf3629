// The graph's layout, axes and series, checked on recording canvases (fixed text
// metrics: characters 9/20 of the font height wide, lines one height high).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "reports/graph.h"
#include "support/recording_canvas_factory.h"

namespace {

std::vector<TPoint> ParsePoints(const std::string& Call) {
  std::vector<TPoint> Result;
  const char* P = Call.c_str();
  int X, Y, Used;
  while ((P = std::strchr(P, '(')) != nullptr) {
    if (std::sscanf(P, "(%d,%d)%n", &X, &Y, &Used) == 2) {
      Result.push_back(TPoint{X, Y});
      P += Used;
    } else {
      ++P;
    }
  }
  return Result;
}

// The calls starting with Prefix.
std::vector<std::string> CallsOf(const TRecordingCanvasFactory& Log, const std::string& Prefix) {
  std::vector<std::string> Result;
  for (const std::string& Call : Log.Calls)
    if (Call.compare(0, Prefix.size(), Prefix) == 0) Result.push_back(Call);
  return Result;
}

double DistanceToPolyline(const TPoint& P, const std::vector<TPoint>& Line) {
  double Best = std::numeric_limits<double>::infinity();
  for (size_t I = 0; I + 1 < Line.size(); ++I) {
    const double Ax = Line[I].X, Ay = Line[I].Y, Bx = Line[I + 1].X, By = Line[I + 1].Y;
    const double L2 = (Bx - Ax) * (Bx - Ax) + (By - Ay) * (By - Ay);
    const double T = L2 > 0 ? std::clamp(((P.X - Ax) * (Bx - Ax) + (P.Y - Ay) * (By - Ay)) / L2, 0.0, 1.0) : 0;
    Best = std::min(Best, std::hypot(P.X - (Ax + T * (Bx - Ax)), P.Y - (Ay + T * (By - Ay))));
  }
  return Best;
}

// Where a data value lands on the bitmap after the last layout.
TPoint ScreenOf(const TVeskGraph& Graph, float X, float Y) {
  const TVeskGraphAxis& XA = *Graph.GetXAxis(0);
  const TVeskGraphAxis& YA = *Graph.GetYAxis(0);
  return TPoint{static_cast<int>(std::nearbyint((X - XA.Minimum) * XA.ScaleFactor)) + Graph.GetPlotRect().Left,
                Graph.GetPlotRect().Bottom - static_cast<int>(std::nearbyint((Y - YA.Minimum) * YA.ScaleFactor))};
}

}  // namespace

TEST(Graph, ANewGraphHasTheReportSizeAndFontsForItsHeight) {
  TVeskGraph Graph;
  EXPECT_EQ(Graph.GetWidth(), 1260);
  EXPECT_EQ(Graph.GetHeight(), 920);
  EXPECT_EQ(Graph.GetXAxis(0)->LabelFont.Size, 13);
  EXPECT_EQ(Graph.GetYAxis(0)->TitleFont.Size, 15);
  EXPECT_EQ(Graph.GetOptions().TitleFont.Size, 18);
  EXPECT_EQ(Graph.GetXAxis(0)->Title, "X-axis");
  EXPECT_EQ(Graph.GetYAxis(0)->Title, "Y-axis");
  EXPECT_EQ(Graph.GetXAxis(1), nullptr);
  EXPECT_EQ(Graph.SizeSum(), 2180);
  EXPECT_EQ(Graph.AxisGap(), 14);
  EXPECT_EQ(Graph.TickLength(), 17);
  EXPECT_EQ(Graph.BackgroundColor, clWhite);

  Graph.SetHeight(630);
  EXPECT_EQ(Graph.GetXAxis(0)->LabelFont.Size, 9);
  EXPECT_EQ(Graph.GetYAxis(0)->LabelFont.Size, 9);
  EXPECT_EQ(Graph.GetXAxis(0)->TitleFont.Size, 10);
  EXPECT_EQ(Graph.GetOptions().TitleFont.Size, 12);
  Graph.SetHeight(100);  // the smallest fonts stay readable
  EXPECT_EQ(Graph.GetXAxis(0)->LabelFont.Size, 6);
  EXPECT_EQ(Graph.GetXAxis(0)->TitleFont.Size, 7);
  EXPECT_EQ(Graph.GetOptions().TitleFont.Size, 8);
}

TEST(Graph, TheLayoutLeavesRoomForTitleAndAxes) {
  TRecordingCanvasFactory Log;
  TVeskGraph Graph;
  Graph.Draw();
  // Title 18 pt = 24 px: top 5 + round(26.4). X axis: 2 x 14 + 17, labels 17 px,
  // title 20 px x 0.8. Y axis: the same plus "1.00" of 4 x 7 px.
  EXPECT_EQ(Graph.GetPlotRect(), (TRect{5 + 89, 5 + 26, 1255, 915 - 78}));
  EXPECT_TRUE(Log.Has("FillRect(0,0,1260,920)"));
  EXPECT_TRUE(Log.Has("Rectangle(93,30,1256,838)"));
  EXPECT_TRUE(Log.Has("SetClipRect(94,31,1255,837)"));
  // The title centred over the plot, its top at a tenth of its height.
  const int TitleWidth = 11 * (24 * 9 / 20);
  EXPECT_TRUE(Log.Has("TextOut(" + std::to_string((94 + 1255) / 2 - TitleWidth / 2) + ",2,\"Graph title\")"));
  // The Y title reads upwards, centred along the plot.
  const int YTitleWidth = 6 * (20 * 9 / 20);
  EXPECT_TRUE(Log.Has("TextOutRotated(9," + std::to_string((31 + 837) / 2 + YTitleWidth / 2) + ",90,\"Y-axis\")"));
}

TEST(Graph, AxesWithoutPointsRunFromZeroToOne) {
  TRecordingCanvasFactory Log;
  TVeskGraph Graph;
  TVeskGraphSeries::Create(Graph);
  Graph.Draw();
  for (const TVeskGraphAxis* Axis : {Graph.GetXAxis(0), Graph.GetYAxis(0)}) {
    EXPECT_EQ(Axis->Minimum, 0);
    EXPECT_EQ(Axis->Maximum, 1);
    EXPECT_FLOAT_EQ(Axis->Step, 0.1f);
    EXPECT_EQ(Axis->Decimals, 2);
  }
  EXPECT_FLOAT_EQ(Graph.GetXAxis(0)->ScaleFactor, (1255 - 94 - 2) / 1.0f);
  EXPECT_TRUE(Log.Has("TextOut(" + std::to_string(94 - 14) + ",865,\"0.00\")"));
}

TEST(Graph, RangesWidenByThreePercentAndGetRoundSteps) {
  struct Case {
    float Low, High, Width, Step;
    int Decimals;
  };
  for (const Case& C : {Case{0, 100, 103, 10, 0}, Case{0, 3, 3.09f, 0.2f, 2}, Case{-2, 2, 4.12f, 0.5f, 2},
                        Case{1000, 1010, 10.3f, 1, 1}, Case{0, 0.5f, 0.515f, 0.1f, 2}}) {
    TRecordingCanvasFactory Log;
    TVeskGraph Graph;
    TVeskGraphSeries* Series = TVeskGraphSeries::Create(Graph);
    Series->AddPoint(C.Low, C.Low);
    Series->AddPoint(C.High, C.High);
    Graph.Draw();
    const TVeskGraphAxis& X = *Graph.GetXAxis(0);
    EXPECT_NEAR(X.Maximum - X.Minimum, C.Width, C.Width * 1e-5) << C.High;
    EXPECT_NEAR((X.Maximum + X.Minimum) / 2, (C.Low + C.High) / 2, C.Width * 1e-5) << C.High;
    EXPECT_FLOAT_EQ(X.Step, C.Step) << C.High;
    EXPECT_EQ(X.Decimals, C.Decimals) << C.High;
    EXPECT_FLOAT_EQ(Graph.GetYAxis(0)->Step, C.Step) << C.High;
  }
}

TEST(Graph, EqualValuesGiveTheSmallestScaleAtThePlotEdges) {
  TRecordingCanvasFactory Log;
  TVeskGraph Graph;
  TVeskGraphSeries* Series = TVeskGraphSeries::Create(Graph);
  Series->LineType = ltPoints;
  Series->AddPoint(5, 7);
  Series->AddPoint(5, 7);
  Graph.Draw();
  EXPECT_FLOAT_EQ(Graph.GetXAxis(0)->ScaleFactor, 1e-6f);
  EXPECT_FLOAT_EQ(Graph.GetYAxis(0)->ScaleFactor, 1e-6f);
  const TRect& Plot = Graph.GetPlotRect();
  // Square markers of half-size round(2180 x 0.00225) = 5 at the corner.
  EXPECT_EQ(Log.Count("Rectangle(" + std::to_string(Plot.Left - 5) + "," + std::to_string(Plot.Bottom - 5) + "," +
                      std::to_string(Plot.Left + 5) + "," + std::to_string(Plot.Bottom + 5) + ")"),
            2);
}

TEST(Graph, AutomaticColoursSkipSeriesWithTheirOwn) {
  TVeskGraph Graph;
  TVeskGraphSeries* First = TVeskGraphSeries::Create(Graph);
  TVeskGraphSeries* Own = TVeskGraphSeries::Create(Graph);
  Own->SetColor(clBlue);
  TVeskGraphSeries* Second = TVeskGraphSeries::Create(Graph);
  TVeskGraphSeries* Third = TVeskGraphSeries::Create(Graph);
  EXPECT_EQ(First->GetColor(), RGBColor(255, 0, 0));
  EXPECT_EQ(Own->GetColor(), clBlue);
  EXPECT_EQ(Second->GetColor(), RGBColor(0, 180, 192));
  EXPECT_EQ(Third->GetColor(), RGBColor(0, 192, 0));
  for (int I = 0; I < 5; ++I) TVeskGraphSeries::Create(Graph);
  // The eighth automatic one starts the seven colours again.
  EXPECT_EQ(Graph.GetSeries(8)->GetColor(), RGBColor(255, 0, 0));
  Own->Destroy();
  EXPECT_EQ(Graph.SeriesCount(), 8);
  EXPECT_EQ(Second->GetColor(), RGBColor(0, 180, 192));
}

TEST(Graph, MarkerStylesFollowTheSeriesCount) {
  TVeskGraph Graph;
  std::vector<int> Styles;
  for (int I = 0; I < 7; ++I) Styles.push_back(TVeskGraphSeries::Create(Graph)->MarkerStyle);
  EXPECT_EQ(Styles, (std::vector<int>{0, 1, 2, 3, 4, 5, 0}));
}

TEST(Graph, PenWidthsFollowTheGraphSizeUnlessSet) {
  TVeskGraph Graph;
  TVeskGraphSeries* Series = TVeskGraphSeries::Create(Graph);
  EXPECT_EQ(Series->GetPenWidth(), 2);
  Series->PenWidth = 4;
  EXPECT_EQ(Series->GetPenWidth(), 4);
  Series->PenStyle = psDash;
  EXPECT_EQ(Series->GetPenWidth(), 1);
}

TEST(Graph, ASplinePassesThroughItsPoints) {
  TRecordingCanvasFactory Log;
  TVeskGraph Graph;
  TVeskGraphSeries* Series = TVeskGraphSeries::Create(Graph);
  const float Xs[] = {0, 1, 1.5f, 4, 7, 8};
  for (float X : Xs) Series->AddPoint(X, std::sin(X) * 10);
  Series->AddPoint(8, 3);  // a repeated x with another y: the curve turns back
  Graph.Draw();
  const std::vector<std::string> Lines = CallsOf(Log, "Polyline(");
  ASSERT_EQ(Lines.size(), 1u);
  const std::vector<TPoint> Curve = ParsePoints(Lines[0]);
  ASSERT_EQ(Curve.size(), 250u);
  for (const TVeskSeriesPoint& P : Series->GetPoints())
    EXPECT_LE(DistanceToPolyline(ScreenOf(Graph, P.X, P.Y), Curve), 1.5) << P.X << " " << P.Y;
  EXPECT_EQ(Curve.front(), ScreenOf(Graph, 0, 0));
  EXPECT_EQ(Curve.back(), ScreenOf(Graph, 8, 3));
}

TEST(Graph, ASplineOfTwoPointsIsAStraightLineAndOfOnePointOnlyMarkers) {
  {
    TRecordingCanvasFactory Log;
    TVeskGraph Graph;
    TVeskGraphSeries* Series = TVeskGraphSeries::Create(Graph);
    Series->AddPoint(0, 0);
    Series->AddPoint(10, 5);
    Graph.Draw();
    const std::vector<TPoint> Curve = ParsePoints(CallsOf(Log, "Polyline(").at(0));
    ASSERT_EQ(Curve.size(), 250u);
    for (const TPoint& P : Curve)
      EXPECT_LE(DistanceToPolyline(P, {Curve.front(), Curve.back()}), 1.0) << P.X << "," << P.Y;
  }
  TRecordingCanvasFactory Log;
  TVeskGraph Graph;
  TVeskGraphSeries* Series = TVeskGraphSeries::Create(Graph);
  Series->AddPoint(3, 4);
  Series->ShowMarkers = true;
  Graph.Draw();
  EXPECT_TRUE(Log.Has("Polyline()"));
  EXPECT_EQ(Log.Count("Rectangle("), 2);  // the frame and the one marker
}

TEST(Graph, MarkerShapesAroundThePoint) {
  TRecordingCanvasFactory Log;
  TVeskGraph Graph;
  TVeskGraphSeries* Series = TVeskGraphSeries::Create(Graph);
  Series->LineType = ltPoints;
  Series->AddPoint(0, 0);
  Series->AddPoint(10, 10);
  Graph.Draw();
  const TPoint P = ScreenOf(Graph, 0, 0);
  const auto At = [&](int Dx, int Dy) { return std::to_string(P.X + Dx) + "," + std::to_string(P.Y + Dy); };
  const std::string Expected[7] = {
      "Rectangle(" + At(-5, -5) + "," + At(5, 5) + ")",
      "Ellipse(" + At(-5, -5) + "," + At(5, 5) + ")",
      "Polygon((" + At(-5, 5) + "),(" + At(5, 5) + "),(" + At(0, -5) + "))",
      "Polygon((" + At(-5, -5) + "),(" + At(5, -5) + "),(" + At(0, 5) + "))",
      "LineTo(" + At(0, 5) + ")",
      "LineTo(" + At(5, -5) + ")",
      "Polygon((" + At(-5, 0) + "),(" + At(0, 5) + "),(" + At(5, 0) + "),(" + At(0, -5) + "))"};
  for (uint8_t Style = 0; Style < 7; ++Style) {
    Series->MarkerStyle = Style;
    Log.Calls.clear();
    Graph.Draw();
    EXPECT_TRUE(Log.Has(Expected[Style])) << int(Style);
  }
}

TEST(Graph, PointLabelsOfTheSecondSeriesSitAboveTheirPoints) {
  TRecordingCanvasFactory Log;
  TVeskGraph Graph;
  for (int I = 0; I < 2; ++I) {
    TVeskGraphSeries* Series = TVeskGraphSeries::Create(Graph);
    Series->LineType = ltPoints;
    Series->AddLabeledPoint(2, 2, I == 0 ? "below" : "above");
    Series->AddPoint(0, 0);
    Series->AddPoint(4, 4);
  }
  Graph.Draw();
  const TPoint P = ScreenOf(Graph, 2, 2);
  // 14 px labels: round(2180 x 0.00625); 6 px per character.
  EXPECT_TRUE(Log.Has("SetFontHeight(14)"));
  EXPECT_TRUE(Log.Has("SetFontColor(0x005A5A)"));
  EXPECT_TRUE(Log.Has("TextOut(" + std::to_string(P.X - 15) + "," + std::to_string(P.Y) + ",\"below\")"));
  EXPECT_TRUE(Log.Has("TextOut(" + std::to_string(P.X - 15) + "," + std::to_string(P.Y - 17) + ",\"above\")"));
}

TEST(Graph, SeriesNamesSitOnTheirCurves) {
  TRecordingCanvasFactory Log;
  TVeskGraph Graph;
  TVeskGraphSeries* Series = TVeskGraphSeries::Create(Graph);
  Series->LineType = ltLines;
  Series->Name = "Kaper";
  Series->ShowName = true;
  Series->AddPoint(0, 0);
  Series->AddPoint(10, 10);
  Graph.Draw();
  // The only series of one: at half its length; 19 px font, 8 px characters.
  const TPoint P = ScreenOf(Graph, 5, 5);
  EXPECT_TRUE(Log.Has("TextOut(" + std::to_string(P.X - 20) + "," + std::to_string(P.Y - 19) + ",\"Kaper\")"));
  Series->Visible = false;
  Log.Calls.clear();
  Graph.Draw();
  EXPECT_EQ(Log.Count("TextOut(" + std::to_string(P.X - 20)), 0);
}

TEST(Graph, AreasAreDrawnBeforeTheOtherSeries) {
  TRecordingCanvasFactory Log;
  TVeskGraph Graph;
  TVeskGraphSeries* Line = TVeskGraphSeries::Create(Graph);
  Line->LineType = ltLines;
  TVeskGraphSeries* Area = TVeskGraphSeries::Create(Graph);
  Area->LineType = ltArea;
  for (TVeskGraphSeries* S : {Line, Area}) {
    S->AddPoint(0, 0);
    S->AddPoint(5, 5);
    S->AddPoint(10, 0);
  }
  Graph.Draw();
  size_t PolygonAt = 0, PolylineAt = 0;
  for (size_t I = 0; I < Log.Calls.size(); ++I) {
    if (Log.Calls[I].rfind("Polygon(", 0) == 0) PolygonAt = I;
    if (Log.Calls[I].rfind("Polyline(", 0) == 0) PolylineAt = I;
  }
  EXPECT_LT(PolygonAt, PolylineAt);
  EXPECT_TRUE(Log.Has("RemoveClip()"));
}

TEST(Graph, EmphasisedZeroIsASolidBlackLine) {
  TRecordingCanvasFactory Log;
  TVeskGraph Graph;
  TVeskGraphSeries* Series = TVeskGraphSeries::Create(Graph);
  Series->AddPoint(0, -1);
  Series->AddPoint(1, 1);
  Graph.GetYAxis(0)->EmphasizeZero = true;
  Graph.GetYAxis(0)->ShowGrid = false;
  Graph.GetXAxis(0)->ShowGrid = false;
  Graph.Draw();
  const int Y = ScreenOf(Graph, 0, 0).Y;
  const TRect& Plot = Graph.GetPlotRect();
  EXPECT_TRUE(Log.Has("LineTo(" + std::to_string(Plot.Right) + "," + std::to_string(Y) + ")"));
  EXPECT_EQ(Log.Count("SetPenStyle(2)"), 0);  // no dotted grid at all
}

TEST(Graph, WildDataNeverHangsOrOverflows) {
  TRecordingCanvasFactory Log;
  TVeskGraph Graph;
  TVeskGraphSeries* Series = TVeskGraphSeries::Create(Graph);
  Series->LineType = ltArea;
  Series->FillTransparency = 100;
  Series->AddPoint(-1e30f, 0);
  Series->AddPoint(1e30f, 1e30f);
  Series->AddPoint(std::numeric_limits<float>::quiet_NaN(), 1);
  Series->AddPoint(std::numeric_limits<float>::infinity(), -1e30f);
  TVeskGraphAxis& X = *Graph.GetXAxis(0);
  Graph.Draw();
  // A hand-set axis whose steps are far too many draws no steps at all.
  X.Automatic = false;
  X.Minimum = 0;
  X.Maximum = 1e9f;
  X.Step = 1;
  Log.Calls.clear();
  Graph.Draw();
  const TRect& Plot = Graph.GetPlotRect();
  int XLabels = 0;
  for (const std::string& Call : CallsOf(Log, "TextOut("))
    XLabels += Call.find("," + std::to_string(Plot.Bottom + 14 + 14) + ",") != std::string::npos;
  EXPECT_EQ(XLabels, 0);
  EXPECT_LT(Log.Calls.size(), 2000u);
}

TEST(Graph, RenderBitmapIsACopyOfTheGraphSize) {
  TVeskGraph Graph;
  Graph.SetWidth(300);
  Graph.SetHeight(200);
  const std::unique_ptr<Bitmap> Picture = Graph.RenderBitmap();
  EXPECT_EQ(Picture->Width(), 300);
  EXPECT_EQ(Picture->Height(), 200);
  EXPECT_EQ(Graph.GetBitmap().Width(), 300);
}

TEST(Graph, BlendingMixesByTheTransparency) {
  EXPECT_EQ(BlendColor(RGBColor(255, 0, 0), clWhite, 128), RGBColor(254, 126, 126));
  EXPECT_EQ(BlendColor(RGBColor(0, 0, 255), RGBColor(100, 100, 100), 0), RGBColor(99, 99, 99));
  EXPECT_EQ(BlendColor(RGBColor(10, 20, 30), clBlack, 255), RGBColor(9, 19, 29));
}

TEST(Graph, ClearDestroysTheSeries) {
  TVeskGraph Graph;
  for (int I = 0; I < 3; ++I) TVeskGraphSeries::Create(Graph);
  Graph.BackgroundColor = clRed;
  Graph.Clear();
  EXPECT_EQ(Graph.SeriesCount(), 0);
  EXPECT_EQ(Graph.BackgroundColor, clWhite);
}
