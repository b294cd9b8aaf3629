#include "platform/qt/printer.h"

#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinterInfo>

#include "platform/qt/canvas.h"
#include "platform/qt/modal_run.h"

namespace {

class TQtPrintJob final : public TPrintJob {
public:
  explicit TQtPrintJob(QPrinter& Printer) : FPrinter(Printer), FCanvas(Printer) {
    if (!FCanvas.Painter().isActive())
      throw EPrinterError("The printer \"" + Printer.printerName().toStdString() + "\" could not be started.");
  }
  Canvas& PageCanvas() override { return FCanvas; }
  void NewPage() override {
    if (!FPrinter.newPage()) throw EPrinterError("The printer could not start a new page.");
  }
  void Abort() override { FPrinter.abort(); }

private:
  QPrinter& FPrinter;
  QtCanvas FCanvas;
};

}  // namespace

TQtPrinterService::TQtPrinterService() : FPrinter(QPrinter::HighResolution) {}

bool TQtPrinterService::Installed() const {
  if (FPrinter.outputFormat() == QPrinter::PdfFormat && !FPrinter.outputFileName().isEmpty()) return true;
  return !QPrinterInfo::availablePrinterNames().isEmpty();
}

TPrinterMetrics TQtPrinterService::Metrics() const {
  return TPrinterMetrics{FPrinter.logicalDpiX(), FPrinter.logicalDpiY(), FPrinter.width(), FPrinter.height()};
}

TPrinterOrientation TQtPrinterService::GetOrientation() const {
  return FPrinter.pageLayout().orientation() == QPageLayout::Landscape ? TPrinterOrientation::Landscape
                                                                       : TPrinterOrientation::Portrait;
}

void TQtPrinterService::SetOrientation(TPrinterOrientation Orientation) {
  FPrinter.setPageOrientation(Orientation == TPrinterOrientation::Landscape ? QPageLayout::Landscape
                                                                            : QPageLayout::Portrait);
}

void TQtPrinterService::SetOutputFile(const std::string& FileName) {
  if (FileName.empty()) {
    FPrinter.setOutputFileName(QString());
    FPrinter.setOutputFormat(QPrinter::NativeFormat);
  } else {
    FPrinter.setOutputFormat(QPrinter::PdfFormat);
    FPrinter.setOutputFileName(QString::fromStdString(FileName));
  }
}

bool TQtPrinterService::SetupDialog() {
  QPageSetupDialog Dialog(&FPrinter);
  return RunModal(Dialog) == QDialog::Accepted;
}

bool TQtPrinterService::PrintDialog(TPrintRange& Range) {
  QPrintDialog Dialog(&FPrinter);
  Dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
  Dialog.setMinMax(Range.MinPage, Range.MaxPage);
  FPrinter.setFromTo(Range.FromPage, Range.ToPage);
  if (RunModal(Dialog) != QDialog::Accepted) return false;
  if (FPrinter.printRange() == QPrinter::PageRange && FPrinter.fromPage() > 0) {
    Range.FromPage = FPrinter.fromPage();
    Range.ToPage = FPrinter.toPage();
  } else {
    Range.FromPage = Range.MinPage;
    Range.ToPage = Range.MaxPage;
  }
  return true;
}

std::unique_ptr<TPrintJob> TQtPrinterService::BeginJob(const std::string& Title) {
  FPrinter.setDocName(QString::fromStdString(Title));
  return std::make_unique<TQtPrintJob>(FPrinter);
}

// The printer lives as long as the process: destroying a QPrinter after the
// application object is gone is not safe.
void InstallQtPrinterService() {
  static TQtPrinterService* const Service = new TQtPrinterService();
  SetPrinterService(Service);
}
