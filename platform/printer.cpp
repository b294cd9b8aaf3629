#include "platform/printer.h"

namespace {
TPrinterService* GService = nullptr;
}  // namespace

void SetPrinterService(TPrinterService* Service) { GService = Service; }
TPrinterService* GetPrinterService() { return GService; }
TPrinterService* InstalledPrinter() { return GService && GService->Installed() ? GService : nullptr; }
