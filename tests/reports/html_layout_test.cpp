// Page layout with the fixed text metrics of the headless canvas and no printer:
// the default page (A4 at 300 dpi), block breaks, font sizes, tables and their
// page breaks, pictures. Text of em height H is (H · 9) / 20 pixels a character.

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/recording_canvas.h"
#include "reports/html_viewer.h"
#include "reports/resample.h"
#include "support/scripted_messages.h"

namespace {

struct TTextPlace {
  int X = -1, Y = -1, FontHeight = 0;
};

class HtmlLayout : public ::testing::Test {
protected:
  // Lays out a report of these lines.
  void Build(const std::vector<std::string>& Lines, std::vector<std::unique_ptr<Bitmap>> Pictures = {}) {
    ASSERT_TRUE(Viewer.LoadFromStrings("Layout test", Lines, std::move(Pictures)));
    Pages.clear();
    Viewer.BuildPages(Pages);
  }
  // The calls of page N (0-based) replayed at its own size.
  std::vector<std::string> Calls(size_t N) const {
    RecordingCanvas Canvas(Pages.at(N)->Width(), Pages.at(N)->Height(), true);
    Pages.at(N)->Play(Canvas, TRect{0, 0, Pages.at(N)->Width(), Pages.at(N)->Height()});
    return Canvas.Calls;
  }
  // Where Text is written on page N, and at which font height.
  TTextPlace Place(size_t N, const std::string& Text) const {
    TTextPlace Result;
    int Height = 0;
    for (const TMetafileRecord& R : Pages.at(N)->Records()) {
      if (R.Op == TMetafileOp::FontHeight) Height = R.A;
      if (R.Op == TMetafileOp::Text && R.Text == Text) return TTextPlace{R.A, R.B, Height};
    }
    return Result;
  }
  static bool Has(const std::vector<std::string>& Calls, const std::string& Call) {
    return std::find(Calls.begin(), Calls.end(), Call) != Calls.end();
  }

  TScriptedMessages Messages;
  TVeskHTMLViewer Viewer;
  TPageList Pages;
};

TEST_F(HtmlLayout, TheDefaultPageWithoutAPrinter) {
  Build({"<body></body>"});
  ASSERT_EQ(Pages.size(), 1u) << "an empty body still gives a page with header and footer";
  EXPECT_EQ(Pages[0]->Width(), 2399);
  EXPECT_EQ(Pages[0]->Height(), 3349);
  EXPECT_EQ(Viewer.PageFrame, (TRect{216, 151, 2183, 3198}));
  EXPECT_FLOAT_EQ(Viewer.ScreenFactor, 0.32f);
  EXPECT_FLOAT_EQ(Viewer.ScaleFactor, 1.0f) << "only while pages are built";
  // 8 points at 96 dpi are 11 pixels, times 3.125; the header is two lines high.
  EXPECT_EQ(Place(0, "Layout test").FontHeight, 34);
  EXPECT_EQ(Place(0, "Layout test").Y, 151);
  EXPECT_EQ(Place(0, "Page 1").FontHeight, 28);
  EXPECT_EQ(Place(0, "Page 1").Y, 3198 - 28);
  EXPECT_EQ(Place(0, "Page 1").X, 2183 - 12 - 6 * 12) << "ends a blank before the frame";
  EXPECT_EQ(Viewer.Content, (TRect{216, 151 + 68, 2183, 3198 - 56}));
  const auto C = Calls(0);
  EXPECT_TRUE(Has(C, "MoveTo(216,199)")) << "the header rule at 0.7 of its height";
  EXPECT_TRUE(Has(C, "MoveTo(216,3159)")) << "the footer rule";
  EXPECT_TRUE(Has(C, "Rectangle(216,219,2183,3142)")) << "the body's background";
  EXPECT_TRUE(Messages.Shown.empty());
}

TEST_F(HtmlLayout, NoBodyNoPages) {
  ASSERT_TRUE(Viewer.LoadFromStrings("T", {"<p>text</p>"}));
  Viewer.BuildPages(Pages);
  EXPECT_TRUE(Pages.empty());
  ASSERT_EQ(Messages.Shown.size(), 1u);
  EXPECT_EQ(Messages.Shown[0].Text, "HTMLbody not found!");
  EXPECT_EQ(Messages.Shown[0].DlgType, mtError);
}

TEST_F(HtmlLayout, HeadingsAfterHeadingsAddNoEmptyLineAfterPicturesThey) {
  Build({"<body><h2>A.</h2><h3>B</h3><img width=10 height=10><h3>C</h3></body>"});
  // H2 is 18 points: 24 pixels times 3.125 = 75; a line of it advances 90.
  EXPECT_EQ(Place(0, "A.").Y, 219);
  EXPECT_EQ(Place(0, "A.").FontHeight, 75);
  // The heading's own line, then a line of the body font (34: 41).
  EXPECT_EQ(Place(0, "B").Y, 219 + 90 + 41);
  EXPECT_EQ(Place(0, "B").FontHeight, 59);
  // H3's line (59: 71) and its body line, the picture of 31 and 12 below it, then
  // the empty line of the block break in the heading's font.
  const int PictureTop = 219 + 90 + 41 + 71 + 41;
  EXPECT_TRUE(Has(Calls(0), "Rectangle(217," + std::to_string(PictureTop) + ",248," + std::to_string(PictureTop + 31) + ")"));
  EXPECT_EQ(Place(0, "C").Y, PictureTop + 31 + 12 + 71);
}

TEST_F(HtmlLayout, FontSizeClasses) {
  Build({"<body><font size=+1>a</font><font size=-3>b</font><font size=5>c</font><font size=0>d</font>"
         "<font size=10>e</font><font size=8pt>f</font><font size=4><font size=+1>g</font></font>"
         "<font size=7><font size=+3>h</font></font><font size=0pt>i</font></body>"});
  const std::pair<const char*, int> Cases[] = {
      {"a", 41},  // class 1 + 1 = 10 points
      {"b", 34},  // clamped to class 1, 8 points
      {"c", 75},  // 18 points
      {"d", 34},  // the current size
      {"e", 41},  // 10 points as they stand
      {"f", 34},  // 8 points
      {"g", 75},  // 14 points are class 4, + 1 = 18 points
      {"h", 150}, // 36 points, class 7 stays 7
      {"i", 3},   // points below 1 count as 1
  };
  for (const auto& [Text, Height] : Cases) EXPECT_EQ(Place(0, Text).FontHeight, Height) << Text;
}

TEST_F(HtmlLayout, TableCellsFrameAndRowGaps) {
  Build({"<body><table border=1 cellspacing=0 cellpadding=1>",
         "<tr><td width=100 height=20>a</td><td width=100 height=20>b</td><td width=100 height=20>c</td></tr>",
         "<tr><td height=20>d</td><td>e</td><td>f</td></tr>", "<tr><td height=20>g</td><td>h</td><td>i</td></tr>",
         "</table><p>after</p></body>"});
  const auto C = Calls(0);
  // Columns of 312 + 19, three of them + 12; rows of 62 + 6, two gaps of 6, the
  // border of 3 above and below.
  const int Width = 3 * 331 + 12, Height = 3 + 3 * 68 + 2 * 6 + 3;
  const auto Frame = std::find(C.begin(), C.end(), "Rectangle(216,219," + std::to_string(216 + Width) + "," +
                                                       std::to_string(219 + Height) + ")");
  ASSERT_NE(Frame, C.end()) << "the frame";
  EXPECT_EQ(*(Frame - 4), "SetPenColor(0xC0C0C0)");
  EXPECT_EQ(*(Frame - 3), "SetPenWidth(3)");
  // The first row touches the second, the gap of 6 comes before the third.
  EXPECT_TRUE(Has(C, "Rectangle(219,222,550,290)"));
  EXPECT_TRUE(Has(C, "Rectangle(550,222,887,290)"));
  EXPECT_TRUE(Has(C, "Rectangle(887,222,1224,290)"));
  EXPECT_TRUE(Has(C, "Rectangle(219,290,550,358)"));
  EXPECT_TRUE(Has(C, "Rectangle(219,364,550,432)"));
  // Text starts g(padding + 1) inside the cell.
  EXPECT_EQ(Place(0, "a").X, 219 + 6);
  EXPECT_EQ(Place(0, "a").Y, 222 + 6);
  // After the table and the paragraph's empty line.
  EXPECT_EQ(Place(0, "after").Y, 219 + Height + 41);
}

TEST_F(HtmlLayout, AStarColumnTakesTheRestAndPercentagesTheTable) {
  Build({"<body><table width=\"50%\" border=0 cellspacing=0 cellpadding=0><tr><td>a</td><td width=*>b</td></tr>",
         "</table></body>"});
  const auto C = Calls(0);
  // 50 % of 1967 is 984 (rounded to even): the two columns of 12 + 31 grow by
  // (984 - 43 - 0) div 2; then the star cell takes what is left of 1967.
  const int First = 31 + (984 - 62 - 0) / 2;
  EXPECT_EQ(Place(0, "b").X, 216 + First + 3) << "and g(padding + 1) into the cell";
  EXPECT_TRUE(std::any_of(C.begin(), C.end(), [](const std::string& L) { return L.rfind("Rectangle(", 0) == 0; }));
}

TEST_F(HtmlLayout, ATableThatWouldStartInTheLastEighthMovesToTheNextPage) {
  std::string Rows;
  for (int I = 0; I < 30; ++I) Rows += "<tr><td height=20>r" + std::to_string(I) + "</td></tr>";
  // A picture of 838 screen pixels leaves the cursor at 219 + 2619 + 12 = 2850:
  // 292 of 2923 pixels are left, less than an eighth.
  Build({"<body><img width=10 height=838><table>" + Rows + "</table></body>"});
  ASSERT_GE(Pages.size(), 2u);
  EXPECT_EQ(Place(0, "r0").Y, -1);
  EXPECT_EQ(Place(1, "r0").Y, 219 + 6 + 6) << "border + spacing, then padding + 1";
}

TEST_F(HtmlLayout, ATableThatStartsOnThePageBreaksBetweenRowsAndDrawsItsFrameAgain) {
  std::string Rows;
  for (int I = 0; I < 10; ++I) Rows += "<tr><td height=20>r" + std::to_string(I) + "</td></tr>";
  // The cursor at 219 + 2469 + 12 = 2700: 442 pixels left, more than an eighth.
  Build({"<body><img width=10 height=790><table>" + Rows + "</table></body>"});
  ASSERT_EQ(Pages.size(), 2u);
  // The default border and spacing of 1 are 6 pixels above the first row; rows
  // of 68, the gap of 7 (2 · 3.125 + 1) from the second gap on; the first row
  // whose cell would end within a line of the bottom (3142) starts the next page.
  const int FirstTop = 2700 + 6;
  int Top = FirstTop, Row = 0;
  while (Top + 68 + 34 <= 3142 && Top + 2 * 34 <= 3142) {
    EXPECT_EQ(Place(0, "r" + std::to_string(Row)).Y, Top + 6) << Row;
    Top += 68 + (Row >= 1 ? 7 : 0);
    ++Row;
  }
  ASSERT_GT(Row, 2);
  EXPECT_EQ(Place(0, "r" + std::to_string(Row)).Y, -1);
  EXPECT_EQ(Place(1, "r" + std::to_string(Row)).Y, 219 + 6) << "at the top of the new page";
  const auto C = Calls(1);
  const int Frames = static_cast<int>(std::count_if(C.begin(), C.end(), [](const std::string& L) {
    return L.rfind("Rectangle(", 0) == 0 && L.find(",219,") != std::string::npos && L.rfind("Rectangle(216,", 0) == 0;
  }));
  EXPECT_EQ(Frames, 2) << "the body's background and the frame drawn again";
}

TEST_F(HtmlLayout, GradientCellsDarkenDownwards) {
  Build({"<body><table><tr><td style=\"background: #009500;\" height=40>a</td>",
         "<td style=\"background: #DDDDDD;\" height=40>b</td><td background=#000000>c</td></tr></table></body>"});
  std::vector<TColor> Green;
  TColor Brush = 0;
  for (const TMetafileRecord& R : Pages[0]->Records()) {
    if (R.Op == TMetafileOp::BrushColor) Brush = static_cast<TColor>(R.A);
    if (R.Op == TMetafileOp::FillRect && GetRValue(Brush) == 0 && GetBValue(Brush) == 0) Green.push_back(Brush);
  }
  ASSERT_GE(Green.size(), 30u);
  EXPECT_EQ(GetGValue(Green.front()), 149);
  EXPECT_EQ(GetGValue(Green.back()), 89) << "0.6 of the colour at the bottom";
  EXPECT_TRUE(std::is_sorted(Green.rbegin(), Green.rend(), [](TColor A, TColor B) { return GetGValue(A) < GetGValue(B); }));
}

TEST_F(HtmlLayout, PicturesAreKeptToTheContentWidthAndResampledWhenSmaller) {
  std::vector<std::unique_ptr<Bitmap>> Pictures;
  Pictures.push_back(std::make_unique<Bitmap>(1260, 630, clRed));
  Pictures.push_back(std::make_unique<Bitmap>(3000, 1500, clBlue));
  Build({"<body><img border=0 src=\"a.jpg\" width=\"630\" height=\"315\">",
         "<img border=0 src=\"b.jpg\" width=\"630\" height=\"315\"></body>"},
        std::move(Pictures));
  std::vector<const TMetafileRecord*> Drawn;
  for (const TMetafileRecord& R : Pages[0]->Records())
    if (R.Op == TMetafileOp::Picture) Drawn.push_back(&R);
  ASSERT_EQ(Drawn.size(), 2u);
  // 1969 × 984 once scaled, then kept to the 1967 pixels of the content.
  EXPECT_EQ(TRect({Drawn[0]->A, Drawn[0]->B, Drawn[0]->C, Drawn[0]->D}), (TRect{217, 219, 217 + 1967, 219 + 983}));
  EXPECT_EQ(Drawn[0]->Picture->Width(), 1260) << "a smaller picture is stretched as it is";
  EXPECT_EQ(Drawn[1]->Picture->Width(), 1967) << "a larger one goes in resampled";
  EXPECT_EQ(Drawn[1]->Picture->Height(), 983);
  EXPECT_EQ(Drawn[1]->Picture->GetPixel(500, 500), clBlue);
  EXPECT_EQ(Drawn[1]->B, 219 + 983 + 12);
}

TEST_F(HtmlLayout, CenterCentresPicturesButNotText) {
  Build({"<body><center><img align=right width=100 height=10>text</center></body>"});
  const int Width = Round(100 * 3.125);
  EXPECT_TRUE(Has(Calls(0), "Rectangle(" + std::to_string((216 + 2183 - Width) / 2) + ",219," +
                                std::to_string((216 + 2183 + Width) / 2) + ",250)"));
  EXPECT_EQ(Place(0, "text").X, 216);
}

TEST_F(HtmlLayout, TextWrapsWithinTheContent) {
  std::string Words;
  for (int I = 0; I < 200; ++I) Words += "word" + std::to_string(I % 10) + " ";
  Build({"<body><p>" + Words + "</p></body>"});
  int Lines = 0;
  for (const TMetafileRecord& R : Pages[0]->Records())
    if (R.Op == TMetafileOp::Text && R.Text.rfind("word", 0) == 0) {
      ++Lines;
      EXPECT_LT(R.A + 15 * static_cast<int>(R.Text.size()), 2183) << R.Text;
      EXPECT_EQ(R.A, 216);
    }
  // 1967 pixels hold 131 characters: 21 words of 5 with their blanks.
  EXPECT_EQ(Lines, (200 + 21) / 22);
}

TEST(Resample, ThreeByThreeToTwoByTwoAndBack) {
  Bitmap Source(3, 3);
  const TColor Colors[3][3] = {{RGBColor(0, 0, 0), RGBColor(100, 10, 1), RGBColor(200, 20, 2)},
                               {RGBColor(10, 0, 0), RGBColor(110, 10, 1), RGBColor(210, 20, 2)},
                               {RGBColor(20, 0, 0), RGBColor(120, 10, 1), RGBColor(220, 20, 3)}};
  for (int Y = 0; Y < 3; ++Y)
    for (int X = 0; X < 3; ++X) Source.SetPixel(X, Y, Colors[Y][X]);
  const Bitmap Small = ResampleBilinear(Source, 2, 2);
  // The corners of the target sample the corners of the source.
  EXPECT_EQ(Small.GetPixel(0, 0), Colors[0][0]);
  EXPECT_EQ(Small.GetPixel(1, 0), Colors[0][2]);
  EXPECT_EQ(Small.GetPixel(0, 1), Colors[2][0]);
  EXPECT_EQ(Small.GetPixel(1, 1), Colors[2][2]);
  // Three columns from two: the middle one halfway, rounded to even.
  Bitmap Two(2, 1);
  Two.SetPixel(0, 0, RGBColor(0, 1, 10));
  Two.SetPixel(1, 0, RGBColor(255, 4, 20));
  const Bitmap Three = ResampleBilinear(Two, 3, 1);
  EXPECT_EQ(Three.GetPixel(1, 0), RGBColor(128, 2, 15)) << "127.5 gives 128, 2.5 gives 2";
  EXPECT_EQ(ResampleBilinear(Source, 1, 1).GetPixel(0, 0), Colors[0][0]) << "a target of one pixel";
}

}  // namespace
