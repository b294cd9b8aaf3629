#include "platform/busy_cursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace {

TBusyCursorService* GService = nullptr;

// Override cursors stack in Qt, so nested long operations restore correctly.
class TQtBusyCursorService final : public TBusyCursorService {
public:
  void Begin() override { QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
  void End() override { QGuiApplication::restoreOverrideCursor(); }
};

}  // namespace

void SetBusyCursorService(TBusyCursorService* Service) { GService = Service; }
TBusyCursorService* GetBusyCursorService() { return GService; }

TBusyCursor::TBusyCursor() : FService(GService) {
  if (FService) FService->Begin();
}

TBusyCursor::~TBusyCursor() {
  if (FService) FService->End();
}

void InstallQtBusyCursor() {
  static TQtBusyCursorService Service;
  SetBusyCursorService(&Service);
}
