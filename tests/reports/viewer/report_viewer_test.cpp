// The report window offscreen, run through the modal seam: the zoom it opens with
// and returns, paging by keys and buttons, the page caption, which commands are
// enabled, shrink to fit, the mouse wheel, printing a range and a printer set-up
// that rebuilds the pages.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include "platform/qt/modal_run.h"
#include "reports/viewer/report_viewer.h"
#include "support/scripted_messages.h"
#include "support/scripted_printer.h"

namespace {

// A report of Count pages: each picture frame fills most of a page.
std::vector<std::string> PagesReport(int Count) {
  std::vector<std::string> Lines{"<body>"};
  for (int I = 1; I <= Count; ++I) Lines.push_back("<img width=10 height=838 alt=\"P" + std::to_string(I) + "\">");
  Lines.push_back("</body>");
  return Lines;
}

class ReportViewer : public ::testing::Test {
protected:
  void SetUp() override { InstallReportViewer(); }
  void TearDown() override { SetReportWindowService(nullptr); }

  // Previews a report of Count pages; Inspect runs while the window is open.
  int Preview(int Count, int ZoomIndex, const std::function<void(TVeskReportViewer&)>& Inspect) {
    TVeskHTMLViewer Viewer;
    EXPECT_TRUE(Viewer.LoadFromStrings("Viewer test", PagesReport(Count)));
    const TScopedModalRunner Runner([&](QDialog& Dialog) {
      auto& Window = dynamic_cast<TVeskReportViewer&>(Dialog);
      Window.show();
      EXPECT_TRUE(QTest::qWaitForWindowExposed(&Window));
      Inspect(Window);
      return Window.result();
    });
    Viewer.Preview(ZoomIndex);
    return ZoomIndex;
  }

  static std::string Caption(TVeskReportViewer& Window) {
    Window.grab();
    return Window.Label1->text().toStdString();
  }

  TScriptedMessages Messages;
};

TEST_F(ReportViewer, OpensWithTheZoomPreferenceAndReturnsTheOneChosen) {
  for (const int Preference : {-1, 20, 13}) {
    std::string Shown;
    EXPECT_EQ(Preview(2, Preference, [&](TVeskReportViewer& W) { Shown = W.ComboBox1->currentText().toStdString(); }),
              13);
    EXPECT_EQ(Shown, "Shrink to fit") << Preference;
  }
  std::string Shown;
  Preview(2, 5, [&](TVeskReportViewer& W) { Shown = W.ComboBox1->currentText().toStdString(); });
  EXPECT_EQ(Shown, "100%");
  EXPECT_EQ(Preview(2, 5,
                    [](TVeskReportViewer& W) {
                      W.ComboBox1->setCurrentIndex(3);
                      QTest::keyClick(&W, Qt::Key_Escape);
                      EXPECT_FALSE(W.isVisible()) << "Escape closes";
                      EXPECT_EQ(W.result(), QDialog::Accepted);
                    }),
            3);
}

TEST_F(ReportViewer, PagingKeysAndThePageCaption) {
  const TScriptedPrinter Printer;
  Preview(5, 13, [](TVeskReportViewer& W) {
    EXPECT_EQ(W.ComboBox1->count(), 14);
    EXPECT_EQ(Caption(W), "Page: 1/5");
    EXPECT_FALSE(W.FirstPage->isEnabled());
    EXPECT_FALSE(W.PreviousPage->isEnabled());
    EXPECT_TRUE(W.NextPage->isEnabled());
    QTest::keyClick(&W, Qt::Key_PageDown);
    EXPECT_EQ(Caption(W), "Page: 2/5");
    QTest::keyClick(&W, Qt::Key_End);
    EXPECT_EQ(Caption(W), "Page: 5/5");
    EXPECT_FALSE(W.NextPage->isEnabled());
    EXPECT_FALSE(W.LastPage->isEnabled());
    QTest::keyClick(&W, Qt::Key_PageDown);
    QTest::keyClick(&W, Qt::Key_A);
    EXPECT_EQ(Caption(W), "Page: 5/5");
    QTest::keyClick(&W, Qt::Key_PageUp);
    EXPECT_EQ(Caption(W), "Page: 4/5");
    QTest::keyClick(&W, Qt::Key_Home);
    EXPECT_EQ(Caption(W), "Page: 1/5");
    W.LastPage->trigger();
    EXPECT_EQ(W.ShownPage(), 4);
    W.PreviousPage->trigger();
    EXPECT_EQ(Caption(W), "Page: 4/5");
    EXPECT_TRUE(W.isVisible()) << "paging keys do not close";
    QTest::keyClick(&W, Qt::Key_Return);
    EXPECT_FALSE(W.isVisible());
  });
}

TEST_F(ReportViewer, OnePageDisablesPagingNoPrinterPrintAndSetup) {
  Preview(1, 13, [](TVeskReportViewer& W) {
    EXPECT_EQ(Caption(W), "Page: 1/1");
    for (QAction* A : {W.FirstPage, W.PreviousPage, W.NextPage, W.LastPage}) EXPECT_FALSE(A->isEnabled());
    EXPECT_FALSE(W.PrintDocument->isEnabled());
    EXPECT_FALSE(W.PrinterSetup->isEnabled());
    EXPECT_FALSE(W.SpeedButton7->isEnabled());
    EXPECT_TRUE(W.SaveDocument->isEnabled());
  });
  const TScriptedPrinter Printer;
  Preview(1, 13, [](TVeskReportViewer& W) {
    W.grab();
    EXPECT_TRUE(W.PrintDocument->isEnabled());
    EXPECT_TRUE(W.SpeedButton7->isEnabled());
  });
}

TEST_F(ReportViewer, ShrinkToFitAndTheWheel) {
  Preview(2, 13, [](TVeskReportViewer& W) {
    W.resize(800, 1000);
    QApplication::processEvents();
    const TReportViewMath M = W.Math();
    EXPECT_EQ(M.PanelHeight, 29);
    EXPECT_NEAR(M.ZoomFactor(), 0.2899, 5e-5);
    EXPECT_EQ(M.ScreenPageWidth(), 695);
    EXPECT_EQ(M.ScreenPageHeight(), 971);
    EXPECT_FALSE(W.VertBar->isVisible());
    EXPECT_FALSE(W.HorBar->isVisible());
    W.ComboBox1->setCurrentIndex(5);
    EXPECT_TRUE(W.VertBar->isVisible()) << "1072 pixels in 971";
    EXPECT_EQ(W.VertBar->maximum(), 1072 + 29 - 1000);
    QWheelEvent Down(QPointF(400, 500), W.mapToGlobal(QPointF(400, 500)), QPoint(), QPoint(0, -120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&W, &Down);
    EXPECT_EQ(W.VertBar->value(), 13) << "round(0.32 · 40)";
    QWheelEvent Up(QPointF(400, 500), W.mapToGlobal(QPointF(400, 500)), QPoint(), QPoint(0, 120), Qt::NoButton,
                   Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&W, &Up);
    EXPECT_EQ(W.VertBar->value(), 0);
  });
}

TEST_F(ReportViewer, PrintsTheChosenRangeInOneJob) {
  TScriptedPrinter Printer;
  Printer.Ranges.Answer({2, 3});
  Printer.Ranges.Cancel();
  Preview(5, 13, [](TVeskReportViewer& W) {
    W.PrintDocument->trigger();
    W.PrintDocument->trigger();
  });
  ASSERT_EQ(Printer.Asked.size(), 2u);
  EXPECT_EQ(Printer.Asked[0].MinPage, 1);
  EXPECT_EQ(Printer.Asked[0].MaxPage, 5);
  EXPECT_EQ(Printer.Asked[0].FromPage, 1);
  EXPECT_EQ(Printer.Asked[0].ToPage, 5);
  ASSERT_EQ(Printer.JobTitles, std::vector<std::string>{"Viewer test"});
  ASSERT_EQ(Printer.Sheets.size(), 2u);
  const auto Shows = [](const std::vector<std::string>& Sheet, const std::string& Text) {
    return std::any_of(Sheet.begin(), Sheet.end(), [&](const std::string& L) { return L.find(Text) != std::string::npos; });
  };
  EXPECT_TRUE(Shows(Printer.Sheets[0], "\"Page 2\""));
  EXPECT_TRUE(Shows(Printer.Sheets[1], "\"Page 3\""));
  EXPECT_FALSE(Shows(Printer.Sheets[1], "\"Page 4\""));
}

TEST_F(ReportViewer, ASetUpRebuildsThePagesAndKeepsTheShownPageWithinThem) {
  TScriptedPrinter Printer;
  Printer.Setups.Answer(TPrinterMetrics{150, 150, 2399, 3349});
  Printer.Setups.Cancel();
  Preview(5, 13, [&](TVeskReportViewer& W) {
    W.LastPage->trigger();
    EXPECT_EQ(Caption(W), "Page: 5/5");
    W.PrinterSetup->trigger();
    EXPECT_EQ(Caption(W), "Page: 3/3") << "two pictures a page at half the resolution";
    W.PrinterSetup->trigger();
    EXPECT_EQ(Caption(W), "Page: 3/3") << "a cancelled set-up keeps the pages";
  });
  EXPECT_EQ(Printer.SetupsShown, 2);
}

}  // namespace
