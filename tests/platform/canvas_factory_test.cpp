// Where drawing code gets its canvases: the Qt factory the program installs, and
// the blank canvases of headless use.

#include "platform/canvas_factory.h"

#include <gtest/gtest.h>

#include <QPrinter>
#include <QWidget>

#include <stdexcept>

#include "platform/bitmap.h"
#include "platform/qt/bitmap_image.h"
#include "platform/qt/canvas_factory.h"
#include "support/test_paths.h"

namespace {

// Takes the installed factory away for one test and puts it back afterwards.
class HeadlessCanvasFactory : public ::testing::Test {
protected:
  void SetUp() override { SetCanvasFactory(nullptr); }
  void TearDown() override { SetCanvasFactory(Installed); }
  TCanvasFactory* const Installed = GetCanvasFactory();
};

// A window that paints a red square through the canvas the factory gives it.
class TSquareWindow : public QWidget {
protected:
  void paintEvent(QPaintEvent*) override {
    TWindowSurface Surface(*this);
    const std::unique_ptr<Canvas> C = CreateWindowCanvas(Surface);
    C->SetBrushColor(clRed);
    C->FillRect(TRect{0, 0, C->Width(), C->Height()});
  }
};

}  // namespace

TEST(CanvasFactory, TheTestMainInstallsTheQtOne) {
  EXPECT_NE(dynamic_cast<TQtCanvasFactory*>(GetCanvasFactory()), nullptr);
}

TEST(CanvasFactory, ABitmapCanvasPaintsIntoTheBitmap) {
  Bitmap B(6, 4, clWhite);
  {
    const std::unique_ptr<Canvas> C = CreateBitmapCanvas(B);
    EXPECT_EQ(C->Width(), 6);
    EXPECT_FALSE(C->IsPrinter());
    C->SetBrushColor(clBlue);
    C->FillRect(TRect{1, 1, 3, 3});
  }
  EXPECT_EQ(B.GetPixel(1, 1), clBlue);
  EXPECT_EQ(B.GetPixel(3, 3), clWhite);
}

TEST(CanvasFactory, AWindowCanvasPaintsTheWindow) {
  TSquareWindow Window;
  Window.resize(20, 10);
  const Bitmap Shown = BitmapFromImage(Window.grab().toImage());
  EXPECT_EQ(Shown.GetPixel(0, 0), clRed);
  EXPECT_EQ(Shown.GetPixel(19, 9), clRed);
}

TEST(CanvasFactory, APrinterCanvasKnowsItIsOnPaper) {
  QPrinter Printer(QPrinter::HighResolution);
  Printer.setOutputFormat(QPrinter::PdfFormat);
  Printer.setOutputFileName(QString::fromStdString((TestOutputDir() / "canvas_factory_page.pdf").string()));
  TPrinterPage Page(Printer);
  const std::unique_ptr<Canvas> C = CreatePrinterCanvas(Page);
  EXPECT_TRUE(C->IsPrinter());
  EXPECT_GT(C->DpiX(), 96);
}

TEST_F(HeadlessCanvasFactory, ABitmapGetsABlankCanvasThatLeavesItsPixels) {
  Bitmap B(5, 3, clWhite);
  const std::unique_ptr<Canvas> C = CreateBitmapCanvas(B);
  EXPECT_EQ(C->Width(), 5);
  EXPECT_EQ(C->Height(), 3);
  C->SetPenColor(clRed);
  C->SetFontSize(10);
  C->LineTo(4, 2);
  C->SetBrushColor(clBlue);
  C->FillRect(TRect{0, 0, 5, 3});
  EXPECT_EQ(B, Bitmap(5, 3, clWhite));
  // State and fixed metrics, as on a real canvas.
  EXPECT_EQ(C->GetPenColor(), clRed);
  EXPECT_EQ(C->GetPenPos(), (TPoint{4, 2}));
  EXPECT_EQ(C->TextWidth("abcd"), 24);
}

TEST_F(HeadlessCanvasFactory, PrinterPagesAndWindowsNeedAFactory) {
  QPrinter Printer;
  TPrinterPage Page(Printer);
  QWidget Widget;
  TWindowSurface Surface(Widget);
  EXPECT_THROW(CreatePrinterCanvas(Page), std::logic_error);
  EXPECT_THROW(CreateWindowCanvas(Surface), std::logic_error);
}
