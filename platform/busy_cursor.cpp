#include "platform/busy_cursor.h"

namespace {

TBusyCursorService* GService = nullptr;

}  // namespace

void SetBusyCursorService(TBusyCursorService* Service) { GService = Service; }
TBusyCursorService* GetBusyCursorService() { return GService; }

TBusyCursor::TBusyCursor() : FService(GService) {
  if (FService) FService->Begin();
}

TBusyCursor::~TBusyCursor() {
  if (FService) FService->End();
}
