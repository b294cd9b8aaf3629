#include "platform/qt/busy_cursor.h"

#include <QCursor>
#include <QGuiApplication>

#include "platform/busy_cursor.h"

namespace {

// Override cursors stack in Qt, so nested long operations restore correctly.
class TQtBusyCursorService final : public TBusyCursorService {
public:
  void Begin() override { QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
  void End() override { QGuiApplication::restoreOverrideCursor(); }
};

}  // namespace

void InstallQtBusyCursor() {
  static TQtBusyCursorService Service;
  SetBusyCursorService(&Service);
}
