// The exact text of the report writing routines: every producer's report and the
// viewer's parser meet in these strings.

#include <gtest/gtest.h>

#include "foundation/day_clock.h"
#include "foundation/geometry_utils.h"
#include "foundation/html_writer.h"

namespace {

struct TRowCase {
  const char* Name;
  THTMLColor Color;
  std::vector<std::string> Cells;
  std::vector<int32_t> Spans;
  std::vector<std::string> Aligns;
  const char* Expected;
};

TEST(HtmlWriter, RowsCellByCell) {
  const TRowCase Cases[] = {
      {"one alignment for all, empty cell", -1, {"a", ""}, {}, {"center"},
       R"(<TR><td align="center">a</td><td align="center">&nbsp</td></TR>)"},
      {"a span without alignment", -1, {"a", "b"}, {2}, {}, "<TR><td  colspan=2>a</td><td >b</td></TR>"},
      {"one cell, one alignment", -1, {"a"}, {}, {"right"}, R"(<TR><td align="right">a</td></TR>)"},
      {"two alignments, three cells", -1, {"a", "b", "c"}, {}, {"left", "right"},
       R"(<TR><td align="left">a</td><td align="right">b</td><td >c</td></TR>)"},
      {"pure red background", 255, {"x"}, {}, {}, R"(<TR><td  style="background: #FF0000;">x</td></TR>)"},
      {"span 1 is not written", -1, {"x"}, {1}, {}, "<TR><td >x</td></TR>"},
      {"everything", 0x00DDDDDD, {"x"}, {3}, {"center"},
       R"(<TR><td align="center" style="background: #DDDDDD;" colspan=3>x</td></TR>)"},
      {"no cells", -1, {}, {}, {}, "<TR></TR>"},
  };
  for (const TRowCase& C : Cases) EXPECT_EQ(HTMLTableRow(C.Color, C.Cells, C.Spans, C.Aligns), C.Expected) << C.Name;
}

TEST(HtmlWriter, TablesLeaveOutEmptySectionsAndAttributes) {
  std::vector<std::string> Lines;
  HTMLTable(Lines, "", 0, 7, "", 0, {}, {}, {});
  EXPECT_EQ(Lines, (std::vector<std::string>{R"(<table border="0" cellspacing="0" frame="Box">)", "</table>"}));

  Lines.clear();
  THTMLStringArray Head, Body, Foot;
  AddHTMLRow("<TR>h</TR>", Head);
  AddHTMLRow("<TR>b1</TR>", Body);
  AddHTMLRow("<TR>b2</TR>", Body);
  AddHTMLRow("<TR>f</TR>", Foot);
  HTMLTable(Lines, "100%", 1, 7, "groups", 8, Head, Body, Foot);
  EXPECT_EQ(Lines, (std::vector<std::string>{
                       R"(<table width="100%" border="1" cellspacing="0" frame="Box" rules="groups" STYLE="font-size: 8pt;">)",
                       "<THEAD>", "<TR>h</TR>", "</THEAD>", "<TBODY>", "<TR>b1</TR>", "<TR>b2</TR>", "</TBODY>",
                       "<TFOOT>", "<TR>f</TR>", "</TFOOT>", "</table>"}));

  Lines.clear();
  HTMLTable(Lines, "50%", 0, 3, "none", 7, {}, Body, {});
  EXPECT_EQ(Lines.front(), R"(<table width="50%" border="0" cellspacing="0" frame="HSides" rules="none" STYLE="font-size: 7pt;">)");
  EXPECT_EQ(Lines.size(), 6u);
}

TEST(HtmlWriter, FontsEmphasisAndFrames) {
  EXPECT_EQ(HTMLFontFaceTag("Times New Roman"), R"(<font FACE="Times New Roman" size="1">)");
  EXPECT_EQ(HTMLFontTag("+1", -1, "Total"), R"(<font size="+1">Total</font>)");
  EXPECT_EQ(HTMLFontTag("", 255, "x"), "<font color=#FF0000>x</font>");
  EXPECT_EQ(HTMLFontTag("2", 0x123456, "x"), R"(<font size="2" color=#563412>x</font>)");
  EXPECT_EQ(HTMLFontTag("", -1, "x"), "<font>x</font>");
  EXPECT_EQ(HTMLBold("a"), "<b>a</b>");
  EXPECT_EQ(HTMLItalic("m"), "<i>m</i>");
  const char* Frames[] = {"Void", "Above", "Below", "HSides", "Lhs", "Rhs", "VSides", "Box", "border", "border"};
  for (uint8_t I = 0; I < 10; ++I) EXPECT_EQ(HTMLFrameName(I), Frames[I]) << int(I);
  EXPECT_EQ(HTMLFrameName(255), "border");
}

TEST(HtmlWriter, ColoursBothWays) {
  EXPECT_EQ(HTMLToColor("#00ff80"), 0x80FF00u);
  EXPECT_EQ(HTMLToColor("#00FF80"), 0x80FF00u);
  EXPECT_EQ(ColorToHTML(0x80FF00), "#00FF80");
  EXPECT_EQ(ColorToHTML(255), "#FF0000");
  EXPECT_EQ(HTMLToColor("red"), 0xC0C0C0u);
  EXPECT_EQ(HTMLToColor(""), 0xC0C0C0u);
  EXPECT_EQ(HTMLToColor("#00FF8"), 0xC0C0C0u);
  EXPECT_EQ(HTMLToColor("x0a0B0c"), 0x0C0B0Au) << "the first character may be anything";
  for (const uint32_t C : {0u, 0xFFFFFFu, 0x0195C3u, 0x00A1B2u}) EXPECT_EQ(HTMLToColor(ColorToHTML(C)), C);
  try {
    HTMLToColor("#00zz80");
    FAIL() << "no error";
  } catch (const EConvertError& E) {
    EXPECT_NE(std::string(E.what()).find("#00zz80"), std::string::npos) << E.what();
  }
}

TEST(HtmlWriter, PictureNamesFromTheClockNeverRepeat) {
  double Now = 45000.5;
  SetReportClock([&Now] { return Now; });
  EXPECT_EQ(UniqueImageName("sectional area curve"), "sectional area curve 450005.jpg");
  Now = 45001.0;
  EXPECT_EQ(UniqueImageName("Resistance curve"), "Resistance curve 45001.jpg");
  EXPECT_EQ(UniqueImageName("Resistance curve"), "Resistance curve 4500100000001.jpg") << "same instant";
  Now = 44000.25;
  EXPECT_EQ(UniqueImageName("x"), "x 4500100000002.jpg") << "a clock going back";
  Now = 45002.125;
  EXPECT_EQ(UniqueImageName("graph.old"), "graph.jpg") << "the extension rule of file names";
  SetReportClock({});
  EXPECT_NE(UniqueImageName("a"), UniqueImageName("a"));
}

TEST(HtmlWriter, ExtensionsAndDayCounts) {
  EXPECT_EQ(ChangeFileExt("Stability 1.5 m", ".html"), "Stability 1.html");
  EXPECT_EQ(ChangeFileExt("report", ".html"), "report.html");
  EXPECT_EQ(ChangeFileExt("/tmp/a.b/report", ".html"), "/tmp/a.b/report.html");
  EXPECT_EQ(DayCountDigits(2.5), "25");
  EXPECT_EQ(DayCountDigits(45000.0), "45000");
  EXPECT_EQ(DayCountDigits(45000.12345678), "4500012345678");
  EXPECT_EQ(DayCountToText(45000.5), "2023-03-15 12:00");
  EXPECT_EQ(DayCountToText(2.75), "1900-01-01 18:00");
}

}  // namespace
