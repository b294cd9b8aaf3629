// Printing through the program's own printer service to a PDF file, read back by
// poppler's pdfinfo and pdftotext: pages 2 to 3 of 5 are two sheets with the
// title and their page numbers.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "platform/qt/printer.h"
#include "reports/report_output.h"
#include "support/independent_reader.h"
#include "support/scripted_messages.h"
#include "support/test_paths.h"

namespace {

TEST(ReportPdf, PagesTwoToThreeOfFive) {
  TScriptedMessages Messages;
  TQtPrinterService Printer;
  SetPrinterService(&Printer);
  const std::filesystem::path Pdf = TestOutputDir() / "report_pages_2_3.pdf";
  std::filesystem::remove(Pdf);
  Printer.SetOutputFile(Pdf.string());
  ASSERT_TRUE(Printer.Installed()) << "a printer that writes a PDF file";
  const TPrinterMetrics Page = Printer.Metrics();
  EXPECT_GT(Page.DpiX, 0);
  EXPECT_GT(Page.PageHeight, Page.PageWidth);

  std::vector<std::string> Lines{"<body>"};
  for (int I = 1; I <= 5; ++I) Lines.push_back("<p>Sheet" + std::to_string(I) + "</p><img width=10 height=838>");
  Lines.push_back("</body>");
  TVeskHTMLViewer Viewer;
  ASSERT_TRUE(Viewer.LoadFromStrings("Stability of the hull", Lines));
  TPageList Pages;
  Viewer.BuildPages(Pages);
  ASSERT_EQ(Pages.size(), 5u);
  EXPECT_EQ(Pages[0]->Width(), Page.PageWidth) << "pages of the printer's printable area";
  EXPECT_TRUE(PrintPages(Viewer, Pages, 2, 3));
  SetPrinterService(nullptr);
  ASSERT_TRUE(std::filesystem::exists(Pdf));

  const std::string Info = CommandOutput("pdfinfo \"" + Pdf.string() + "\"");
  EXPECT_NE(Info.find("Pages:           2\n"), std::string::npos) << Info;
  const std::string Text = CommandOutput("pdftotext -layout \"" + Pdf.string() + "\" -");
  EXPECT_NE(Text.find("Stability of the hull"), std::string::npos) << Text;
  EXPECT_NE(Text.find("Page 2"), std::string::npos) << Text;
  EXPECT_NE(Text.find("Page 3"), std::string::npos) << Text;
  EXPECT_NE(Text.find("Sheet3"), std::string::npos) << "the text below the second picture";
  EXPECT_EQ(Text.find("Page 1"), std::string::npos) << Text;
  EXPECT_EQ(Text.find("Page 4"), std::string::npos) << Text;
  EXPECT_TRUE(Messages.Shown.empty());
}

TEST(ReportPdf, RangesAreKeptToThePages) {
  TQtPrinterService Printer;
  SetPrinterService(&Printer);
  const std::filesystem::path Pdf = TestOutputDir() / "report_range_clamped.pdf";
  std::filesystem::remove(Pdf);
  Printer.SetOutputFile(Pdf.string());
  TVeskHTMLViewer Viewer;
  ASSERT_TRUE(Viewer.LoadFromStrings("T", {"<body>x</body>"}));
  TPageList Pages;
  Viewer.BuildPages(Pages);
  EXPECT_FALSE(PrintPages(Viewer, Pages, 2, 9)) << "nothing beyond the last page";
  EXPECT_FALSE(std::filesystem::exists(Pdf));
  EXPECT_TRUE(PrintPages(Viewer, Pages, -3, 9));
  SetPrinterService(nullptr);
  EXPECT_NE(CommandOutput("pdfinfo \"" + Pdf.string() + "\"").find("Pages:           1\n"), std::string::npos);
}

}  // namespace
