// A report of one table of 500 rows and six columns, as the producers write it:
// parsed, and parsed and laid out onto pages, with the Qt canvas measuring text;
// beside it QTextDocument laying out the same lines onto pages of the same size.

#include <QTextDocument>
#include <benchmark/benchmark.h>

#include "foundation/html_writer.h"
#include "reports/html_viewer.h"

namespace {

std::vector<std::string> LongReport() {
  std::vector<std::string> Lines{"<html>", "<body>", "<H2>Hydrostatics over a range of drafts.</H2>",
                                 HTMLFontFaceTag("Times New Roman")};
  THTMLStringArray Head, Body;
  AddHTMLRow(HTMLTableRow(0x00DDDDDD, {"Draft", "Volume", "Displ.", "LCB", "VCB", "KMt"}, {}, {"center"}), Head);
  for (int Row = 0; Row < 500; ++Row) {
    const std::string N = std::to_string(Row);
    AddHTMLRow(HTMLTableRow(-1, {"0." + N, N + ".125", N + ".5", "3." + N, "0.4" + N, HTMLItalic("m")}, {}, {"right"}),
               Body);
  }
  HTMLTable(Lines, "100%", 1, 7, "groups", 8, Head, Body, {});
  Lines.insert(Lines.end(), {"</font>", "</body>", "</html>"});
  return Lines;
}

void BM_ReportParse(benchmark::State& State) {
  const std::vector<std::string> Lines = LongReport();
  for (auto _ : State) {
    TVeskHTMLViewer Viewer;
    benchmark::DoNotOptimize(Viewer.LoadFromStrings("Hydrostatics", Lines));
  }
}
BENCHMARK(BM_ReportParse)->Unit(benchmark::kMillisecond);

void BM_ReportParseAndPaginate(benchmark::State& State) {
  const std::vector<std::string> Lines = LongReport();
  size_t Pages = 0;
  for (auto _ : State) {
    TVeskHTMLViewer Viewer;
    Viewer.LoadFromStrings("Hydrostatics", Lines);
    TPageList List;
    Viewer.BuildPages(List);
    Pages = List.size();
  }
  State.counters["pages"] = static_cast<double>(Pages);
}
BENCHMARK(BM_ReportParseAndPaginate)->Unit(benchmark::kMillisecond);

void BM_QTextDocumentLayout(benchmark::State& State) {
  QString Html;
  for (const std::string& Line : LongReport()) Html += QString::fromStdString(Line) + "\r\n";
  int Pages = 0;
  for (auto _ : State) {
    QTextDocument Document;
    Document.setHtml(Html);
    Document.setPageSize(QSizeF(DefaultReportPage.PageWidth, DefaultReportPage.PageHeight));
    Pages = Document.pageCount();
  }
  State.counters["pages"] = Pages;
}
BENCHMARK(BM_QTextDocumentLayout)->Unit(benchmark::kMillisecond);

}  // namespace
