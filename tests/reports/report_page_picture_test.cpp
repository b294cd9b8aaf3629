// A reference picture of a report page as the producers write reports: heading,
// project table, a results table with its head, body and foot, the gradient
// colours, a picture, a rule and emphasis, drawn through the Qt canvas at a
// quarter of its printed size.

#include <gtest/gtest.h>

#include "foundation/day_clock.h"
#include "foundation/geometry_utils.h"
#include "foundation/html_writer.h"
#include "platform/canvas_factory.h"
#include "reports/html_viewer.h"
#include "support/picture_compare.h"
#include "support/scripted_messages.h"
#include "support/test_paths.h"

namespace {

std::vector<std::string> SampleReport() {
  std::vector<std::string> Lines{"<html>", "<body>", "<H2>Design hydrostatics.</H2>", "<h3><u>Cruiser 36</u></h3>",
                                 HTMLFontFaceTag("Times New Roman")};
  HTMLTable(Lines, "", 0, 7, "none", 8, {},
            {HTMLTableRow(-1, {HTMLBold("Designer"), HTMLEscape("A. Smith & Sons")}, {}, {}),
             HTMLTableRow(-1, {HTMLBold("Filename"), "cruiser.vsk"}, {}, {})},
            {});
  Lines.push_back("</font>");
  Lines.push_back(R"(<hr STYLE="color: #000000;">)");
  Lines.push_back(HTMLFontFaceTag("Times New Roman"));
  THTMLStringArray Head, Body, Foot;
  AddHTMLRow(HTMLTableRow(RGBColor(221, 221, 221), {HTMLBold("Draft"), HTMLBold("Volume"), HTMLBold("Displacement")},
                          {2, 2, 2}, {"center"}),
             Head);
  const std::vector<std::string> Aligns{"right", "left", "right", "left", "right", "left"};
  for (int Row = 1; Row <= 6; ++Row)
    AddHTMLRow(HTMLTableRow(-1,
                            {FormatFloatFixed(3, Row * 0.25), HTMLItalic("m"), FormatFloatFixed(3, Row * 3.1),
                             HTMLItalic("m^3"), FormatFloatFixed(3, Row * 3.18), HTMLItalic("tonnes")},
                            {}, Aligns),
               Body);
  AddHTMLRow(HTMLTableRow(RGBColor(0, 149, 0), {"GM &gt;= 0.15 m", "passed"}, {4, 2}, {"left", "center"}), Foot);
  HTMLTable(Lines, "100%", 1, 7, "groups", 8, Head, Body, Foot);
  Lines.push_back("<br><center>");
  Lines.push_back(R"(<img border=0 src="sectional area curve 450005.jpg" alt="sectional area curve" width="630" height="315">)");
  Lines.push_back("</center><br>");
  Lines.push_back("Values in " + HTMLItalic("italics") + " are " + HTMLFontTag("+1", 255, "estimates") + ".");
  Lines.insert(Lines.end(), {"</font>", "</body>", "</html>"});
  return Lines;
}

// A smooth picture in place of a graph.
std::unique_ptr<Bitmap> SamplePicture() {
  auto Picture = std::make_unique<Bitmap>(1260, 630);
  for (int Y = 0; Y < Picture->Height(); ++Y)
    for (int X = 0; X < Picture->Width(); ++X)
      Picture->SetPixel(X, Y, RGBColor(static_cast<uint8_t>(X / 5), static_cast<uint8_t>(Y / 3), 200));
  return Picture;
}

TEST(ReportPagePicture, ASampleReportPage) {
  TScriptedMessages Messages;
  SetReportClock([] { return 45000.5; });
  TVeskHTMLViewer Viewer;
  std::vector<std::unique_ptr<Bitmap>> Pictures;
  Pictures.push_back(SamplePicture());
  ASSERT_TRUE(Viewer.LoadFromStrings("Design hydrostatics of Cruiser 36", SampleReport(), std::move(Pictures)));
  TPageList Pages;
  Viewer.BuildPages(Pages);
  SetReportClock({});
  ASSERT_EQ(Pages.size(), 1u);
  Bitmap Picture(600, 838);
  {
    const std::unique_ptr<Canvas> Canvas = CreateBitmapCanvas(Picture);
    Pages[0]->Play(*Canvas, TRect{0, 0, Picture.Width(), Picture.Height()});
  }
  ExpectMatchesReference(Picture, TestDataDir() / "reports" / "report_page.png", 600);
  EXPECT_TRUE(Messages.Shown.empty());
}

}  // namespace
