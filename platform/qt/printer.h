#pragma once
// The printer service of the running program: one QPrinter for the whole session
// (so the set-up the user chose stays), the system's printers or a PDF file, and
// the page set-up and print dialogs run through RunModal.

#include <QPrinter>
#include <memory>

#include "platform/printer.h"

class TQtPrinterService final : public TPrinterService {
public:
  TQtPrinterService();

  bool Installed() const override;
  TPrinterMetrics Metrics() const override;
  TPrinterOrientation GetOrientation() const override;
  void SetOrientation(TPrinterOrientation Orientation) override;
  void SetOutputFile(const std::string& FileName) override;
  bool SetupDialog() override;
  bool PrintDialog(TPrintRange& Range) override;
  std::unique_ptr<TPrintJob> BeginJob(const std::string& Title) override;

  QPrinter& Printer() { return FPrinter; }

private:
  QPrinter FPrinter;
};

// Installs the session's printer service; needs a QApplication.
void InstallQtPrinterService();
