// Drawing and picking developed plates, on a recording canvas: colours, the
// switch combinations, error edges, grid and coordinate texts, the text size, the
// selection frame, the submerged split and the distance to the cursor.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "plates_fixture.h"
#include "platform/recording_canvas.h"
#include "viewport/viewport.h"

namespace {

constexpr TColor LayerColour = RGBColor(240, 100, 0);

// A recorded call with the pen and brush that were current when it was made.
struct TDrawn {
  std::string Call;
  TColor Pen = clBlack, Brush = clWhite;
  int BrushStyle = bsSolid, PenWidth = 1, FontSize = 8;
};

TColor ColourOf(const std::string& Call) {
  return static_cast<TColor>(std::stoul(Call.substr(Call.find("0x") + 2), nullptr, 16));
}
int NumberOf(const std::string& Call) { return std::stoi(Call.substr(Call.find('(') + 1)); }

// The shape and text calls of the recording, each with the state it drew in.
std::vector<TDrawn> Replay(const RecordingCanvas& Recorder) {
  std::vector<TDrawn> Result;
  TDrawn State;
  auto Is = [](const std::string& Call, const char* Prefix) { return Call.rfind(Prefix, 0) == 0; };
  for (const std::string& Call : Recorder.Calls) {
    if (Is(Call, "SetPenColor(")) State.Pen = ColourOf(Call);
    else if (Is(Call, "SetBrushColor(")) State.Brush = ColourOf(Call);
    else if (Is(Call, "SetBrushStyle(")) State.BrushStyle = NumberOf(Call);
    else if (Is(Call, "SetPenWidth(")) State.PenWidth = NumberOf(Call);
    else if (Is(Call, "SetFontSize(")) State.FontSize = NumberOf(Call);
    else if (Is(Call, "Polygon(") || Is(Call, "LineTo(") || Is(Call, "TextOut(") || Is(Call, "Polyline(") ||
             Is(Call, "Rectangle(")) {
      State.Call = Call;
      Result.push_back(State);
    }
  }
  return Result;
}

std::vector<TDrawn> Only(const std::vector<TDrawn>& Drawn, const char* Prefix) {
  std::vector<TDrawn> Result;
  for (const TDrawn& D : Drawn)
    if (D.Call.rfind(Prefix, 0) == 0) Result.push_back(D);
  return Result;
}

class DrawingTest : public PlatesTest {
protected:
  void SetUp() override {
    PlatesTest::SetUp();
    Layer().FSetColor(LayerColour);
    ShowView(400, 10);
  }
  void TearDown() override { Viewport.SetDrawingCanvas(nullptr); }

  // A plan view of the square 0 .. Size on a Pixels x Pixels frame.
  void ShowView(int Pixels, float Size) {
    Viewport.SetFrameSize(Pixels, Pixels);
    Viewport.OnRequestExtents = [Size](TVeskViewport*, T3DCoordinate& A, T3DCoordinate& B) {
      A = {0, 0, 0};
      B = {Size, Size, 0};
    };
    Viewport.SetViewType(fvPlan);
    Viewport.ZoomExtents();
    Viewport.SetDrawingCanvas(&Recorder);
  }

  // The 1.1 x 0.5 plate laid out on 0.95 .. 2.05 x 0 .. 0.5, every switch off.
  std::unique_ptr<TVeskDevelopedPatch> Strip(int Level = 1) {
    AddNet(FlatGrid(2, 2, 1.1, 0.5));
    auto Patch = Unrolled(Level);
    T3DCoordinate Min, Max;
    Patch->Extents(Min, Max);
    const T2DCoordinate T = Patch->FGetTranslation();
    Patch->FSetTranslation({T.X + 0.95f - Min.X, T.Y - Min.Y});
    SwitchOff(*Patch);
    return Patch;
  }
  static void SwitchOff(TVeskDevelopedPatch& Patch) {
    for (bool* Switch : {&Patch.ShowFillColor, &Patch.ShowPartName, &Patch.ShowInteriorEdges, &Patch.ShowStations,
                         &Patch.ShowButtocks, &Patch.ShowDiagonals, &Patch.ShowWaterlines, &Patch.ShowErrorEdges,
                         &Patch.ShowDimensions, &Patch.ShowSubmergedArea})
      *Switch = false;
  }
  std::vector<TDrawn> Draw(TVeskDevelopedPatch& Patch) {
    Recorder.ClearCalls();
    Patch.DrawDevelopedPatch(Viewport);
    return Replay(Recorder);
  }
  std::string TextAt(float X, float Y, const std::string& Text, int FontSize) const {
    const TPoint S = Viewport.ProjectToScreen(SetCoordinate(X, Y, 0));
    const int Width = static_cast<int>(Text.size()) * std::max(FontSize * 6 / 10, 1);
    return "TextOut(" + std::to_string(S.X - Width / 2) + "," + std::to_string(S.Y) + ",\"" + Text + "\")";
  }

  TVeskViewport Viewport;
  RecordingCanvas Recorder{400, 400};
};

TEST_F(DrawingTest, TheLayerColourGivesADarkerEdgeAndALighterFill) {
  const auto Patch = Strip();
  Patch->ShowInteriorEdges = true;
  Patch->ShowFillColor = true;
  const std::vector<TDrawn> Faces = Only(Draw(*Patch), "Polygon(");
  ASSERT_FALSE(Faces.empty());
  for (const TDrawn& Face : Faces) {
    EXPECT_EQ(Face.Pen, RGBColor(216, 90, 0));
    EXPECT_EQ(Face.Brush, RGBColor(255, 110, 0));
    EXPECT_EQ(Face.BrushStyle, bsSolid);
  }
}

struct TSwitchCase {
  const char* Name;
  bool Fill, Interior;
  // What the faces are drawn with; no faces when FacePen is 1.
  TColor FacePen;
  int FaceBrushStyle;
  bool Outline;
};

class SwitchTest : public DrawingTest, public testing::WithParamInterface<TSwitchCase> {};

TEST_P(SwitchTest, FillAndInteriorEdgesDecideFacesAndOutline) {
  const TSwitchCase& Case = GetParam();
  const auto Patch = Strip();
  Patch->ShowFillColor = Case.Fill;
  Patch->ShowInteriorEdges = Case.Interior;
  const std::vector<TDrawn> Drawn = Draw(*Patch);
  const std::vector<TDrawn> Faces = Only(Drawn, "Polygon(");
  if (Case.FacePen == 1) {
    EXPECT_TRUE(Faces.empty());
  } else {
    EXPECT_EQ(Faces.size(), 4u);
    for (const TDrawn& Face : Faces) {
      EXPECT_EQ(Face.Pen, Case.FacePen);
      EXPECT_EQ(Face.BrushStyle, Case.FaceBrushStyle);
    }
  }
  const std::vector<TDrawn> Lines = Only(Drawn, "LineTo(");
  EXPECT_EQ(Lines.size(), Case.Outline ? 8u : 0u);  // two refined edges per side
  for (const TDrawn& Line : Lines) EXPECT_EQ(Line.Pen, RGBColor(216, 90, 0));
}

INSTANTIATE_TEST_SUITE_P(
    Switches, SwitchTest,
    testing::Values(TSwitchCase{"fill", true, false, RGBColor(255, 110, 0), bsSolid, true},
                    TSwitchCase{"interior", false, true, RGBColor(216, 90, 0), bsClear, false},
                    TSwitchCase{"both", true, true, RGBColor(216, 90, 0), bsSolid, false},
                    TSwitchCase{"neither", false, false, 1, bsClear, true}),
    [](const auto& Info) { return std::string(Info.param.Name); });

class ErrorEdgeTest : public DrawingTest, public testing::WithParamInterface<std::pair<bool, bool>> {};

// A closed tube unrolled into one piece tears open along its seam.
TEST_P(ErrorEdgeTest, StretchedAndCompressedEdgesShowOnlyWithInteriorEdges) {
  const float Y[4] = {2, 5, 4, 2}, Z[4] = {0, 0, 1, 1};
  for (int k = 0; k < 4; ++k)
    Surface.AddControlFace({SetCoordinate(0, Y[k], Z[k]), SetCoordinate(0, Y[(k + 1) % 4], Z[(k + 1) % 4]),
                            SetCoordinate(6, Y[(k + 1) % 4], Z[(k + 1) % 4]), SetCoordinate(6, Y[k], Z[k])},
                           4);
  const auto Patch = Unrolled(2);
  const std::vector<double>& Errors = Patch->FGetEdgeErrors();
  const auto Visible = std::count_if(Errors.begin(), Errors.end(), [](double E) { return std::fabs(E) > 1e-4; });
  ASSERT_GT(Visible, 0);
  SwitchOff(*Patch);
  Patch->ShowInteriorEdges = GetParam().first;
  Patch->ShowErrorEdges = GetParam().second;
  int Red = 0, Blue = 0;
  for (const TDrawn& Line : Only(Draw(*Patch), "LineTo(")) {
    if (Line.PenWidth != 2) continue;
    Red += Line.Pen == clRed;
    Blue += Line.Pen == clBlue;
  }
  EXPECT_EQ(Red + Blue, GetParam().first && GetParam().second ? Visible : 0);
}

INSTANTIATE_TEST_SUITE_P(Switches, ErrorEdgeTest,
                         testing::Values(std::pair{true, true}, std::pair{false, true}, std::pair{true, false}));

TEST_F(DrawingTest, AnEdgeGetsTheOtherCoordinateWhereItCrossesTheGrid) {
  const auto Patch = Strip();
  Patch->ShowDimensions = true;
  const std::vector<TDrawn> Texts = Only(Draw(*Patch), "TextOut(");
  ASSERT_FALSE(Texts.empty());
  const int Size = Texts.front().FontSize;
  std::vector<std::string> Zeros, All;
  for (const TDrawn& Text : Texts) {
    All.push_back(Text.Call);
    if (Text.Call.find(",\"0\")") != std::string::npos) Zeros.push_back(Text.Call);
  }
  // The lower edge at y = 0 crosses x = 1 and x = 2; along it y does not change.
  EXPECT_EQ(Zeros, (std::vector<std::string>{TextAt(1, 0, "0", Size), TextAt(2, 0, "0", Size)}));
  // The upper edge, the crossings of the sides with y = 0, and the corners.
  for (const std::string& Expected :
       {TextAt(1, 0.5f, "500", Size), TextAt(2, 0.5f, "500", Size), TextAt(0.95f, 0, "950", Size),
        TextAt(2.05f, 0, "2050", Size), TextAt(0.95f, 0, "(950 / 0)", Size), TextAt(2.05f, 0.5f, "(2050 / 500)", Size)})
    EXPECT_NE(std::find(All.begin(), All.end(), Expected), All.end()) << Expected;
}

struct TSpacingCase {
  const char* Name;
  float X, Y;
  int Texts;  // besides the four corner coordinates
};

class SpacingTest : public DrawingTest, public testing::WithParamInterface<TSpacingCase> {};

TEST_P(SpacingTest, ASpacingThatIsNoPositiveNumberOrTooFineGivesNoGridTexts) {
  const auto Patch = Strip();
  Patch->ShowDimensions = true;
  Patch->GridSpacingX = GetParam().X;
  Patch->GridSpacingY = GetParam().Y;
  EXPECT_EQ(Only(Draw(*Patch), "TextOut(").size(), 4u + GetParam().Texts);
}

INSTANTIATE_TEST_SUITE_P(Spacings, SpacingTest,
                         testing::Values(TSpacingCase{"both", 1, 1, 6}, TSpacingCase{"zero_x", 0, 1, 2},
                                         TSpacingCase{"negative_y", 1, -1, 4},
                                         TSpacingCase{"nan_x", std::nanf(""), 1, 2},
                                         TSpacingCase{"infinite_y", 1, INFINITY, 4},
                                         TSpacingCase{"too_fine", 1e-5f, 1e-5f, 0}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(DrawingTest, TheTextSizeFollowsTheDrawingsSizeOnScreenFrom8DownTo2) {
  const auto Patch = Strip();
  Patch->ShowDimensions = true;
  for (const auto& [Pixels, Size, Font] : {std::tuple{1500, 10.0f, 8}, {750, 10.0f, 5}, {100, 1000.0f, 2}}) {
    ShowView(Pixels, Size);
    const std::vector<TDrawn> Texts = Only(Draw(*Patch), "TextOut(");
    ASSERT_FALSE(Texts.empty());
    for (const TDrawn& Text : Texts) EXPECT_EQ(Text.FontSize, Font) << Pixels << " " << Size;
  }
}

TEST_F(DrawingTest, TheSelectionFrameIsNotPrinted) {
  const auto Patch = Strip();
  Patch->Selected = true;
  Draw(*Patch);
  EXPECT_EQ(Recorder.Count("SetPenStyle(2)"), 1);
  EXPECT_EQ(Recorder.Count("Polygon("), 1);
  RecordingCanvas Page(400, 400, true);
  Viewport.SetDrawingCanvas(&Page);
  Viewport.SetPrinting(true);
  Patch->DrawDevelopedPatch(Viewport);
  Viewport.SetPrinting(false);
  EXPECT_EQ(Page.Count("SetPenStyle(2)"), 0);
  EXPECT_EQ(Page.Count("Polygon("), 0);
}

TEST_F(DrawingTest, ThePartNameStandsOnABoxAtTheCentre) {
  const auto Patch = Strip();
  Patch->ShowPartName = true;
  Patch->Name = "Bottom";
  const std::vector<TDrawn> Drawn = Draw(*Patch);
  const TPoint Centre = Viewport.ProjectToScreen(SetCoordinate(1.5f, 0.25f, 0));
  const int Half = Surface.ControlPointSize;
  EXPECT_EQ(Only(Drawn, "Rectangle(").at(0).Call,
            "Rectangle(" + std::to_string(Centre.X - Half) + "," + std::to_string(Centre.Y - Half) + "," +
                std::to_string(Centre.X + Half) + "," + std::to_string(Centre.Y + Half) + ")");
  EXPECT_EQ(Only(Drawn, "TextOut(").at(0).Call, TextAt(1.5f, 0.25f, "Bottom", 7));
}

TEST_F(DrawingTest, TheSubmergedPartTakesTheUnderWaterColour) {
  // A plate rising from z = 0 to z = 1 across the waterline z = 0.3.
  TVeskCoordinateGrid Grid = FlatGrid(2, 2, 2, 1);
  for (auto& Row : Grid)
    for (T3DCoordinate& P : Row) P.Z = P.Y - 2;
  AddNet(Grid);
  Surface.WaterlinePlane = {0, 0, 1, -0.3f};
  Surface.UnderWaterColor = RGBColor(0, 0, 128);
  const auto Patch = Unrolled(1);
  SwitchOff(*Patch);
  Patch->ShowFillColor = true;
  Patch->ShowSubmergedArea = true;
  int Above = 0, Below = 0;
  for (const TDrawn& Triangle : Only(Draw(*Patch), "Polygon(")) {
    EXPECT_EQ(std::count(Triangle.Call.begin(), Triangle.Call.end(), '('), 4) << Triangle.Call;
    EXPECT_EQ(Triangle.Pen, Triangle.Brush);
    Above += Triangle.Brush == LayerColour;
    Below += Triangle.Brush == RGBColor(0, 0, 128);
  }
  // Two rows of two quads; the waterline splits the lower row's triangles.
  EXPECT_GT(Above, 4);
  EXPECT_GT(Below, 4);
  EXPECT_EQ(Above + Below, 16);
}

TEST_F(DrawingTest, TheCursorIsNearEveryEdgeInteriorOnesToo) {
  const auto Patch = Strip();
  // The middle of the plate lies on two interior edges.
  const TPoint Middle = Viewport.ProjectToScreen(SetCoordinate(1.5f, 0.25f, 0));
  EXPECT_EQ(Patch->DistanceToCursor(Middle.X, Middle.Y, Viewport), 0);
  const TPoint Below = Viewport.ProjectToScreen(SetCoordinate(1.5f, -1, 0));
  const TPoint Edge = Viewport.ProjectToScreen(SetCoordinate(1.5f, 0, 0));
  EXPECT_EQ(Patch->DistanceToCursor(Below.X, Below.Y, Viewport), Below.Y - Edge.Y);
}

}  // namespace
