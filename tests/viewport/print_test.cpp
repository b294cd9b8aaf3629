// Printing a view to scale on a scripted printer: the proposed scale, the
// answers that print nothing, the line factor, and a view that comes back exactly
// as it was however the print ends.

#include <gtest/gtest.h>

#include <stdexcept>

#include "foundation/unit_conversion.h"
#include "platform/recording_canvas.h"
#include "support/scripted_input_query.h"
#include "support/scripted_messages.h"
#include "support/scripted_printer.h"
#include "viewport/viewport.h"
#include "viewport_fixture.h"

namespace {

// The box has no depth in Y. In the profile view it is 10 units wide and 2 high, so its width
// decides the scale on the pages used here.
const T3DCoordinate BoxMin{0, 0, 0}, BoxMax{10, 0, 2};

// Everything a print must give back.
struct TViewState {
  float Scale, Zoom, LineFactor;
  TPoint Pan, Centre;
  Canvas* DrawingCanvas;
  int FrameWidth, FrameHeight, Dpi;
  bool Printing;
  // Reads the state through the public getters. A field added above must be filled here as well,
  // or the comparison would read an indeterminate value.
  explicit TViewState(const TVeskViewport& V)
      : Scale(V.GetScale()),
        Zoom(V.GetZoom()),
        LineFactor(V.GetPrintLineFactor()),
        Pan(V.GetPan()),
        Centre(V.GetScreenCenter()),
        DrawingCanvas(V.GetDrawingCanvas()),
        FrameWidth(V.GetFrameWidth()),
        FrameHeight(V.GetFrameHeight()),
        Dpi(V.GetPrinterDpi()),
        Printing(V.GetPrinting()) {}
  // Compares member by member and the floats exactly, so a scale or zoom that is computed anew and
  // differs in the last bit counts as changed.
  bool operator==(const TViewState&) const = default;
};

class PrintTest : public ::testing::Test {
protected:
  // Zoom and pan are moved off their defaults, so a print that merely reset them would not pass
  // for one that restored them.
  void SetUp() override {
    FitBox(View, fvProfile, BoxMin, BoxMax, 300, 200);
    View.ZoomInBy(1.5f);
    View.SetPan(7, -3);
    // A 10 m drawing filling a page 0.25 m wide: 2500 pixels at 254 dpi.
    Printer.Page = TPrinterMetrics{254, 254, 2500, 3000};
    View.OnRedraw = [this](TVeskViewport* V) {
      ++Frames;
      PrintingSeen = V->IsPrinting();
      LineFactorSeen = V->GetPrintLineFactor();
      Left = V->ProjectToScreen(BoxMin);
      // Z = 0 matches BoxMin, so both points lie on the lower edge and Right.X - Left.X is the
      // printed width of the box in pixels.
      Right = V->ProjectToScreen(T3DCoordinate{BoxMax.X, 0, 0});
      V->GetDrawingCanvas()->MoveTo(Left.X, Left.Y);
      V->GetDrawingCanvas()->LineTo(Right.X, Right.Y);
    };
  }

  TScriptedMessages Messages;
  TScriptedInputQuery Query;
  TScriptedPrinter Printer;
  TVeskViewport View;
  int Frames = 0;
  bool PrintingSeen = false;
  float LineFactorSeen = 0;
  TPoint Left, Right;
};

}  // namespace

TEST_F(PrintTest, ProposesTheNextWholeScaleAndPrintsAtTheOneChosen) {
  // Answers are queued before Print, which asks its question during the call. The proposal of 41
  // comes from 10 m / 0.25 m = 40, and the answer 100 replaces it.
  Query.Answer("100");
  const TViewState Before(View);
  View.Print(usMetric, true, "KORVAline Profile view.");
  ASSERT_EQ(Query.Asked.size(), 1u);
  EXPECT_EQ(Query.Asked[0].Caption, "Print scale");
  EXPECT_EQ(Query.Asked[0].Prompt, "Enter the printscale 1:");
  EXPECT_EQ(Query.Asked[0].Proposed, "41") << "n = 40 exactly proposes Trunc(40) + 1";
  ASSERT_EQ(Printer.Sheets.size(), 1u);
  EXPECT_EQ(Printer.JobTitles, std::vector<std::string>{"KORVAline Profile view."});
  EXPECT_TRUE(PrintingSeen);
  // 10 m at 1:100 is 100 mm: 1000 pixels at 254 dpi, centred on the page.
  EXPECT_NEAR(Right.X - Left.X, 1000, 1);
  EXPECT_NEAR((Left.X + Right.X) / 2, 1250, 1);
  EXPECT_TRUE(Messages.Shown.empty());
  EXPECT_TRUE(TViewState(View) == Before);
}

TEST_F(PrintTest, AFractionalFittingScaleIsRoundedUp) {
  // With usImperial the 10 units of the box count as feet, which is why the page width is turned
  // into feet below.
  Printer.Page = TPrinterMetrics{300, 300, 2300, 3000};
  View.Print(usImperial, true, "T");
  ASSERT_EQ(Query.Asked.size(), 1u);
  // 2300 pixels at 300 dpi are 7.67 inches, 0.639 ft: n = 15.65.
  EXPECT_EQ(Query.Asked[0].Proposed, "16");
}

TEST_F(PrintTest, CancelZeroNegativeAndNonNumbersPrintNothing) {
  struct TCase {
    const char* Answer;  // nullptr: Cancel
    bool Message;
  };
  // Cancel, a negative number and zero end the print silently; only text that is not a number
  // brings up a message.
  for (const TCase& Case : {TCase{nullptr, false}, TCase{"-1", false}, TCase{"0", false}, TCase{"abc", true}}) {
    SCOPED_TRACE(Case.Answer ? Case.Answer : "Cancel");
    Messages.Shown.clear();
    if (Case.Answer)
      Query.Answer(Case.Answer);
    else
      Query.Cancel();
    // Taken anew in each pass, so a change is pinned to the answer that caused it.
    const TViewState Before(View);
    View.Print(usMetric, true, "T");
    EXPECT_TRUE(Printer.Sheets.empty());
    // No title was recorded either, so the job was not even started.
    EXPECT_TRUE(Printer.JobTitles.empty());
    EXPECT_EQ(Frames, 0);
    EXPECT_TRUE(TViewState(View) == Before);
    ASSERT_EQ(Messages.Shown.size(), Case.Message ? 1u : 0u);
    if (Case.Message) {
      EXPECT_EQ(Messages.Shown[0].Text, "'abc' is not a valid floating point value");
    }
  }
}

TEST_F(PrintTest, WithoutAPrinterOnlyTheMessageIsShown) {
  Printer.IsInstalled = false;
  View.Print(usMetric, true, "T");
  ASSERT_EQ(Messages.Shown.size(), 1u);
  EXPECT_EQ(Messages.Shown[0].Text, "No printer assigned!");
  EXPECT_EQ(Messages.Shown[0].DlgType, mtError);
  // The missing printer is noticed before the scale is asked for, so the user does not answer a
  // question in vain.
  EXPECT_TRUE(Query.Asked.empty());
  EXPECT_EQ(Frames, 0);
}

TEST_F(PrintTest, WithoutTheQuestionTheDrawingFillsThePageWithItsLineFactor) {
  // 600 dpi, and the drawing spans 8000 printer pixels: (600 / 200) × (8000 / 4000).
  EXPECT_FLOAT_EQ(TVeskViewport::PrintLineFactorFor(600, 8000), 6.0f);
  // The same numbers as in the direct call above. The page is square and the box five times as
  // wide as high, so the width fills all 8000 pixels.
  Printer.Page = TPrinterMetrics{600, 600, 8000, 8000};
  View.Print(usMetric, false, "T");
  EXPECT_TRUE(Query.Asked.empty());
  ASSERT_EQ(Frames, 1);
  EXPECT_NEAR(Right.X - Left.X, 8000, 1);
  // The factor seen while drawing comes from the fitted scale in float arithmetic, hence the
  // tolerance. The two checks after it show that line factor and dpi are back at 1 once the print
  // is over.
  EXPECT_NEAR(LineFactorSeen, 6.0f, 1e-3f);
  EXPECT_EQ(View.GetPrintLineFactor(), 1.0f);
  EXPECT_EQ(View.GetPrinterDpi(), 1);
}

TEST_F(PrintTest, AFailingDrawingOrUnitLeavesTheViewAsItWas) {
  const TViewState Before(View);
  // 7 is not a unit system of the program. The conversion error reaches the caller, and the state
  // must be intact all the same.
  EXPECT_THROW(View.Print(static_cast<TVeskUnitSystem>(7), false, "T"), EUnitConversionError);
  EXPECT_TRUE(TViewState(View) == Before);
  // This failure comes later, from inside the drawing, when the view is already set up for the
  // page. The exception has to pass through Print after the view is restored and the job dropped.
  View.OnRedraw = [](TVeskViewport*) { throw std::runtime_error("drawing failed"); };
  EXPECT_THROW(View.Print(usMetric, false, "T"), std::runtime_error);
  EXPECT_TRUE(Printer.Sheets.empty()) << "the job was thrown away";
  EXPECT_TRUE(TViewState(View) == Before);
}

TEST_F(PrintTest, ADrawingFlatInOneDirectionFillsThePageInTheOther) {
  // The height is zero, so only the width can give a scale: 10 units over 2500 pixels. The
  // callback measures at Z = 0 rather than 1, which does not alter the horizontal distance.
  FitBox(View, fvProfile, T3DCoordinate{0, 0, 1}, T3DCoordinate{10, 0, 1}, 300, 200);
  View.Print(usMetric, false, "T");
  ASSERT_EQ(Frames, 1);
  EXPECT_NEAR(Right.X - Left.X, 2500, 1);
  // A single point has no size to print at.
  FitBox(View, fvProfile, T3DCoordinate{1, 1, 1}, T3DCoordinate{1, 1, 1}, 300, 200);
  // Asks for the scale this time, yet the question never appears: the print stops before it, and
  // Frames stays at 1 from the print above.
  View.Print(usMetric, true, "T");
  EXPECT_EQ(Frames, 1);
  EXPECT_TRUE(Query.Asked.empty());
}

// The page gets the faces as polygons; the frame bitmap, depth buffer and the
// transparency buffer of the screen are not touched.
TEST_F(PrintTest, AShadedViewPrintsItsFacesOnThePage) {
  View.SetViewportMode(vmShade);
  const Bitmap FrameBefore = View.GetFrameBitmap();
  // The two triangles together cover the 10 × 2 rectangle, one with 255 as its last value and one
  // with 128. Both have to arrive on the page as polygons, and the depth line as a plain line.
  View.OnRedraw = [](TVeskViewport* V) {
    V->DrawShadedTriangle(T3DCoordinate{0, 0, 0}, T3DCoordinate{10, 0, 0}, T3DCoordinate{10, 0, 2}, 200, 100, 50, 255);
    V->DrawShadedTriangle(T3DCoordinate{0, 0, 0}, T3DCoordinate{10, 0, 2}, T3DCoordinate{0, 0, 2}, 200, 100, 50, 128);
    V->DrawDepthLine(3, T3DCoordinate{0, 0, 0}, T3DCoordinate{10, 0, 2}, 0, 0, 0);
  };
  View.Print(usMetric, false, "T");
  ASSERT_EQ(Printer.Sheets.size(), 1u);
  int Polygons = 0, Lines = 0;
  for (const std::string& Call : Printer.Sheets[0]) {
    // The sheet holds its canvas calls as text. rfind with position 0 matches only at the start of
    // the string, and the comparison adds 1 for each match.
    Polygons += Call.rfind("Polygon(", 0) == 0;
    Lines += Call.rfind("LineTo(", 0) == 0;
  }
  EXPECT_EQ(Polygons, 2);
  EXPECT_EQ(Lines, 1);
  EXPECT_TRUE(View.GetFrameBitmap() == FrameBefore);
}
