// Drawing the lines plan sheet on a recording canvas: label placement and size,
// the order of the passes, pens on paper, monochrome, which body plan a station
// and a knuckle line go to, and the layers the lines plan leaves out.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "geometry/subdivision/layer.h"
#include "model/preferences.h"
#include "platform/recording_canvas.h"
#include "linesplan_fixture.h"
#include "tools/linesplan/drawing.h"
#include "viewport/viewport.h"

namespace {

constexpr TColor StationColor = 0x000011, ButtockColor = 0x000022, WaterlineColor = 0x000033,
                 DiagonalColor = 0x000044, CreaseColor = 0x000055, HullColor = 0x00AA00;

std::string Pen(TColor Color) {
  char Text[32];
  std::snprintf(Text, sizeof Text, "SetPenColor(0x%06X)", static_cast<unsigned>(Color));
  return Text;
}

// A plan view of Width x Height pixels without a window, fitted to Min-Max.
void FitView(TVeskViewport& View, int Width, int Height, const T3DCoordinate& Min, const T3DCoordinate& Max) {
  View.SetFrameSize(Width, Height);
  View.SetViewType(fvPlan);
  View.OnRequestExtents = [Min, Max](TVeskViewport*, T3DCoordinate& AMin, T3DCoordinate& AMax) {
    AMin = Min;
    AMax = Max;
  };
  View.ZoomExtents();
}

int Points(const std::string& Call) { return static_cast<int>(std::count(Call.begin(), Call.end(), '(')) - 1; }

// A viewport of 800 x 600 pixels without a window, fitted to the model's sheet,
// drawing on a recording canvas (a printer page when asked).
class TSheetRecording {
public:
  TSheetRecording(TVeskCraft& Model, const TLinesplanOptions& Options, float PrintLineFactor = 0)
      : Canvas(800, 600, PrintLineFactor > 0) {
    Layout = LayoutLinesplan(Model, Options.MirrorPlanView);
    View.SetMargin(1);
    FitView(View, 800, 600, Layout.SheetMin, Layout.SheetMax);
    View.SetDrawingCanvas(&Canvas);
    if (PrintLineFactor > 0) {
      View.SetPrinting(true);
      View.SetPrintLineFactor(PrintLineFactor);
    }
    DrawLinesplan(View, Model, Layout, Options);
    View.SetDrawingCanvas(nullptr);
  }

  int Index(const std::string& Call) const {
    const auto At = std::find(Canvas.Calls.begin(), Canvas.Calls.end(), Call);
    return At == Canvas.Calls.end() ? -1 : static_cast<int>(At - Canvas.Calls.begin());
  }
  int FirstStartingWith(const std::string& Prefix) const {
    for (size_t i = 0; i < Canvas.Calls.size(); ++i)
      if (Canvas.Calls[i].rfind(Prefix, 0) == 0) return static_cast<int>(i);
    return -1;
  }
  // The polylines drawn in each pen colour, with their point counts.
  std::map<std::string, std::vector<int>> PolylinesByPen() const {
    std::map<std::string, std::vector<int>> Result;
    std::string Current = Pen(clBlack);
    for (const std::string& Call : Canvas.Calls) {
      if (Call.rfind("SetPenColor(", 0) == 0) Current = Call;
      if (Call.rfind("Polyline(", 0) == 0) Result[Current].push_back(Points(Call));
    }
    return Result;
  }
  // The pen width in force at each polyline drawn in Colour.
  std::vector<int> WidthsOf(TColor Colour) const {
    std::vector<int> Widths;
    std::string Current;
    int Width = 1;
    for (const std::string& Call : Canvas.Calls) {
      if (Call.rfind("SetPenColor(", 0) == 0) Current = Call;
      if (Call.rfind("SetPenWidth(", 0) == 0) Width = std::stoi(Call.substr(12));
      if (Call.rfind("Polyline(", 0) == 0 && Current == Pen(Colour)) Widths.push_back(Width);
    }
    return Widths;
  }

  TLinesplanLayout Layout;
  TVeskViewport View;
  RecordingCanvas Canvas;
};

// The box with a station at the split section (x = 5), a buttock, a waterline
// and, when asked, a diagonal; every kind in a colour of its own and the fill
// unlit.
std::unique_ptr<TVeskCraft> ColouredBox(bool Diagonal) {
  auto Model = MakeBoxCraft();
  TVeskPreferences& P = Model->GetPreferences();
  P.StationColor = StationColor;
  P.ButtockColor = ButtockColor;
  P.WaterlineColor = WaterlineColor;
  P.DiagonalColor = DiagonalColor;
  P.CreaseColor = CreaseColor;
  Model->GetSurface().FGetLayer(0)->FSetColor(HullColor);
  Model->GetProjectSettings().SetShadeUnderwater(false);
  AddStation(*Model, 5);
  AddButtock(*Model, 1);
  AddWaterline(*Model, 1);
  if (Diagonal) AddDiagonal(*Model, 2);
  return Model;
}

TLinesplanOptions Unlit() {
  TLinesplanOptions Options;
  Options.UseLights = false;
  return Options;
}

TEST(LinesplanDrawing, GridLabelPlacement) {
  TPoint First, Second;
  PlaceGridLabels({100, 50}, {300, 50}, false, 20, First, Second);
  EXPECT_EQ(First, (TPoint{300, 50}));
  EXPECT_EQ(Second, (TPoint{80, 50}));
  PlaceGridLabels({100, 400}, {100, 50}, true, 20, First, Second);
  EXPECT_EQ(First, (TPoint{90, 400}));
  EXPECT_EQ(Second, (TPoint{90, 50}));
  // A vertical line not centred: both labels start at its x.
  PlaceGridLabels({100, 400}, {100, 50}, false, 20, First, Second);
  EXPECT_EQ(First, (TPoint{100, 400}));
  EXPECT_EQ(Second, (TPoint{100, 50}));
}

TEST(LinesplanDrawing, GridLineThroughTheViewport) {
  TVeskViewport View;
  FitView(View, 400, 400, SetCoordinate(0, 0, 0), SetCoordinate(10, 10, 0));
  RecordingCanvas Canvas(400, 400);
  View.SetDrawingCanvas(&Canvas);
  DrawGridLine(View, SetCoordinate(1, 1, 0), SetCoordinate(0, 2, 0), SetCoordinate(4, 2, 0), false, "ABCDE");
  const TPoint a = View.ProjectToScreen(SetCoordinate(1, 3, 0)), b = View.ProjectToScreen(SetCoordinate(5, 3, 0));
  ASSERT_EQ(a.Y, b.Y);
  ASSERT_LT(a.X, b.X) << "the sheet's u runs to the right";
  const std::vector<std::string> Expected{
      "MoveTo(" + std::to_string(a.X) + "," + std::to_string(a.Y) + ")",
      "LineTo(" + std::to_string(b.X) + "," + std::to_string(b.Y) + ")",
      "TextOut(" + std::to_string(b.X) + "," + std::to_string(a.Y) + ",\"ABCDE\")",
      "TextOut(" + std::to_string(a.X - 20) + "," + std::to_string(b.Y) + ",\"ABCDE\")"};
  EXPECT_EQ(Canvas.Calls, Expected);
  EXPECT_LT(View.ProjectToScreen(SetCoordinate(1, 5, 0)).Y, a.Y) << "the sheet's v runs up";
}

TEST(LinesplanDrawing, LabelFontStopsAtFive) {
  TVeskViewport View;
  FitView(View, 100, 100, SetCoordinate(0, 0, 0), SetCoordinate(1000, 1000, 0));
  TLinesplanLayout Layout;
  Layout.ModelBoxMax = SetCoordinate(1, 1, 1);
  RecordingCanvas Canvas(100, 100);
  View.SetDrawingCanvas(&Canvas);
  EXPECT_EQ(FitLabelFont(View, Layout), 5);
  EXPECT_EQ(Canvas.Count("SetFontSize("), 3) << Canvas.Text();
  EXPECT_EQ(Canvas.Calls.back(), "SetFontSize(5)");

  // A large enough sheet keeps size 8: the letter height of 10 pixels fits.
  FitView(View, 100, 100, SetCoordinate(0, 0, 0), SetCoordinate(1, 1, 0));
  Layout.ModelBoxMax = SetCoordinate(100, 100, 100);
  EXPECT_EQ(FitLabelFont(View, Layout), 8);
}

TEST(LinesplanDrawing, PassesInTheirOrder) {
  auto Model = ColouredBox(true);
  const TSheetRecording R(*Model, Unlit());
  const int Fill = R.FirstStartingWith("Polygon("), Grid = R.FirstStartingWith("TextOut(");
  const int Knuckles = R.Index(Pen(CreaseColor)), Stations = R.Index(Pen(StationColor));
  const int Buttocks = R.Index(Pen(ButtockColor)), Waterlines = R.Index(Pen(WaterlineColor));
  const int Diagonals = R.Index(Pen(DiagonalColor));
  EXPECT_GE(Fill, 0);
  EXPECT_LT(Fill, Grid);
  EXPECT_LT(Grid, Knuckles);
  EXPECT_LT(Knuckles, Stations);
  EXPECT_LT(Stations, Buttocks);
  EXPECT_LT(Buttocks, Waterlines);
  EXPECT_LT(Waterlines, Diagonals);
  EXPECT_EQ(R.Index(Pen(clRed)), -1) << "grid lines are silver, red is for their labels";
  const int RedLabels = R.Index("SetFontColor(0x0000FF)");
  EXPECT_GT(RedLabels, Fill);
  EXPECT_LT(RedLabels, Grid);
  // The band of the background along the waterline lies between the fill and the grids.
  const int Band = R.Index("SetPenWidth(5)");
  EXPECT_GT(Band, Fill);
  EXPECT_LT(Band, Grid);
  // Unlit, every triangle is drawn in the layer's colour, pen and brush alike.
  EXPECT_EQ(R.Index("SetBrushColor(0x00AA00)"), R.Index(Pen(HullColor)) + 1);
}

TEST(LinesplanDrawing, PensOnPaperScaleWithTheLineFactor) {
  auto Model = ColouredBox(true);
  const TSheetRecording Screen(*Model, Unlit());
  const TSheetRecording Paper(*Model, Unlit(), 3.4f);
  // Base lines, design waterlines and centrelines 2 lf, the others lf, the band 5 lf.
  EXPECT_GE(Paper.Index("SetPenWidth(6)"), 0);
  EXPECT_GE(Paper.Index("SetPenWidth(15)"), 0);
  EXPECT_EQ(Paper.WidthsOf(StationColor), std::vector<int>(Paper.WidthsOf(StationColor).size(), 3));
  EXPECT_EQ(Paper.WidthsOf(CreaseColor).front(), 3) << "knuckle lines lf with the fill";
  // Developed diagonals stay one pixel wide on paper.
  const std::vector<int> Diagonals = Paper.WidthsOf(DiagonalColor);
  ASSERT_FALSE(Diagonals.empty());
  for (int Width : Diagonals) EXPECT_EQ(Width, 1);
  // 1251 samples a curve on paper, 201 on screen.
  for (const auto* R : {&Screen, &Paper}) {
    const std::vector<int> Stations = R->PolylinesByPen().at(Pen(StationColor));
    ASSERT_FALSE(Stations.empty());
    for (int Count : Stations) EXPECT_EQ(Count, R == &Paper ? 1251 : 201);
  }
  EXPECT_EQ(Screen.WidthsOf(StationColor).front(), 1);
}

TEST(LinesplanDrawing, MonochromeIsBlackWithSilverGrids) {
  auto Model = ColouredBox(true);
  TLinesplanOptions Options;
  Options.ShowMonochrome = true;
  const TSheetRecording R(*Model, Options);
  EXPECT_EQ(R.FirstStartingWith("Polygon("), -1) << "no fill";
  for (const std::string& Call : R.Canvas.Calls) {
    if (Call.rfind("SetPenColor(", 0) == 0) EXPECT_TRUE(Call == Pen(clBlack) || Call == Pen(clSilver)) << Call;
    if (Call.rfind("SetFontColor(", 0) == 0) EXPECT_EQ(Call, "SetFontColor(0x000000)");
  }
  EXPECT_GE(R.Index(Pen(clSilver)), 0);
  // Knuckle lines 2 lf without the fill switch.
  TLinesplanOptions Outline;
  Outline.ShowFillColor = false;
  const TSheetRecording O(*Model, Outline);
  EXPECT_EQ(O.WidthsOf(CreaseColor).front(), 2);
  EXPECT_EQ(O.FirstStartingWith("Polygon("), -1);
}

TEST(LinesplanDrawing, StationAtTheSplitSectionInBothBodyPlans) {
  auto Model = ColouredBox(false);
  ASSERT_FLOAT_EQ(Model->GetProjectSettings().GetSplitSectionLocation(), 5);
  const TSheetRecording AtSplit(*Model, Unlit());
  EXPECT_EQ(AtSplit.PolylinesByPen().at(Pen(StationColor)).size(), 4u) << "two body plans, two sides";
  Model->GetStation(0)->Plane = SetPlane(1, 0, 0, -3);
  Model->GetStation(0)->SetBuild(false);
  const TSheetRecording Aft(*Model, Unlit());
  EXPECT_EQ(Aft.PolylinesByPen().at(Pen(StationColor)).size(), 2u);
}

// The box's knuckle lines: the creases at the transom go to the aft body plan
// only, those at the bow to the fore one only, the long ones along the bottom and
// the deck edge split at x = 5 into both.
TEST(LinesplanDrawing, KnuckleLinesByTheirEnds) {
  auto Model = ColouredBox(false);
  int Aft = 0, Fore = 0, Total = 0;
  ForEachLinesplanCrease(*Model, [&](const T3DCoordinate& A, const T3DCoordinate& B) {
    ++Total;
    Aft += A.X <= 5 && B.X <= 5;
    Fore += A.X >= 5 && B.X >= 5;
  });
  ASSERT_GT(Total, 0);
  const TSheetRecording R(*Model, Unlit());
  // Profile and plan once each (no mirror), the body plans on both sides.
  EXPECT_EQ(R.PolylinesByPen().at(Pen(CreaseColor)).size(), static_cast<size_t>(2 * Total + 2 * Aft + 2 * Fore));
  TLinesplanOptions Mirrored = Unlit();
  Mirrored.MirrorPlanView = true;
  const TSheetRecording M(*Model, Mirrored);
  EXPECT_EQ(M.PolylinesByPen().at(Pen(CreaseColor)).size(), static_cast<size_t>(3 * Total + 2 * Aft + 2 * Fore));
}

TEST(LinesplanDrawing, LayerNotShownContributesNothing) {
  auto Model = ColouredBox(false);
  Model->GetSurface().FGetLayer(0)->FSetShowInLinesplan(false);
  const TSheetRecording R(*Model, Unlit());
  EXPECT_EQ(R.FirstStartingWith("Polygon("), -1);
  const auto Lines = R.PolylinesByPen();
  EXPECT_EQ(Lines.count(Pen(CreaseColor)), 0u);
  EXPECT_EQ(Lines.count(Pen(HullColor)), 0u);
  // The sections are drawn whatever the layers.
  EXPECT_EQ(Lines.at(Pen(StationColor)).size(), 4u);
  EXPECT_EQ(Lines.at(Pen(ButtockColor)).size(), 1u);
}

}  // namespace
