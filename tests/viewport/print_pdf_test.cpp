// A view printed to scale into a PDF file through the program's Qt printer,
// read back by poppler: one A4 page, and at 254 dpi a 10 m box at 1:100 is 1000
// pixels (100 mm) wide.

#include <gtest/gtest.h>

#include <QPageSize>
#include <filesystem>
#include <fstream>

#include "platform/qt/printer.h"
#include "support/independent_reader.h"
#include "support/scripted_input_query.h"
#include "support/scripted_messages.h"
#include "support/test_paths.h"
#include "viewport/viewport.h"
#include "viewport_fixture.h"

namespace fs = std::filesystem;

namespace {

// The first and last column of a binary PGM raster that hold a dark pixel.
bool DarkColumns(const fs::path& Pgm, int& First, int& Last) {
  std::ifstream In(Pgm, std::ios::binary);
  std::string Magic;
  int W = 0, H = 0, Max = 0;
  In >> Magic >> W >> H >> Max;
  In.get();
  if (Magic != "P5" || W <= 0 || H <= 0 || Max != 255) return false;
  std::vector<unsigned char> Pixels(static_cast<size_t>(W) * H);
  In.read(reinterpret_cast<char*>(Pixels.data()), static_cast<std::streamsize>(Pixels.size()));
  First = W, Last = -1;
  for (int Y = 0; Y < H; ++Y)
    for (int X = 0; X < W; ++X)
      if (Pixels[static_cast<size_t>(Y) * W + X] < 128) First = std::min(First, X), Last = std::max(Last, X);
  return Last >= First;
}

}  // namespace

TEST(PrintPdf, ATenMetreBoxAtOneToHundredIsTenCentimetresOnA4) {
  TScriptedMessages Messages;
  TScriptedInputQuery Query;
  Query.Answer("100");
  TQtPrinterService Printer;
  SetPrinterService(&Printer);
  const fs::path Pdf = TestOutputDir() / "view_1_100.pdf";
  fs::remove(Pdf);
  Printer.SetOutputFile(Pdf.string());
  Printer.Printer().setPageSize(QPageSize(QPageSize::A4));
  Printer.SetOrientation(TPrinterOrientation::Portrait);

  TVeskViewport View;
  const T3DCoordinate Min{0, 0, 0}, Max{10, 0, 2};
  FitBox(View, fvProfile, Min, Max, 400, 300);
  View.OnRedraw = [&](TVeskViewport* V) {
    V->SetPenColor(clBlack);
    V->SetPenWidth(1);
    const TPoint Corners[5] = {V->ProjectToScreen(Min), V->ProjectToScreen(T3DCoordinate{10, 0, 0}),
                               V->ProjectToScreen(Max), V->ProjectToScreen(T3DCoordinate{0, 0, 2}),
                               V->ProjectToScreen(Min)};
    V->GetDrawingCanvas()->Polyline(Corners, 5);
  };
  View.Print(usMetric, true, "KORVAline Profile view.");
  SetPrinterService(nullptr);
  ASSERT_TRUE(Messages.Shown.empty()) << Messages.Shown[0].Text;
  ASSERT_TRUE(fs::exists(Pdf));

  const std::string Info = CommandOutput("pdfinfo \"" + Pdf.string() + "\"");
  EXPECT_NE(Info.find("Pages:           1\n"), std::string::npos) << Info;
  EXPECT_NE(Info.find("(A4)"), std::string::npos) << Info;
  const fs::path Stem = TestOutputDir() / "view_1_100";
  // Without smoothing a hairline still lands on one pixel column.
  CommandOutput("pdftoppm -r 254 -gray -aa no -aaVector no -singlefile \"" + Pdf.string() + "\" \"" + Stem.string() + "\"");
  int First = 0, Last = 0;
  ASSERT_TRUE(DarkColumns(Stem.string() + ".pgm", First, Last));
  EXPECT_NEAR(Last - First, 1000, 3) << First << " .. " << Last;
}
