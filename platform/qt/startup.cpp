#include "platform/qt/startup.h"

#include <QGuiApplication>
#include <QScreen>

#include "foundation/geometry_utils.h"
#include "platform/qt/busy_cursor.h"
#include "platform/qt/canvas_factory.h"
#include "platform/qt/file_dialogs.h"
#include "platform/qt/message_service.h"
#include "platform/qt/printer.h"
#include "platform/qt/query_services.h"

void InstallQtServices() {
  InstallQtMessageService();
  InstallQtBusyCursor();
  InstallQtQueryServices();
  InstallQtFileDialogs();
  InstallQtCanvasFactory();
  InstallQtPrinterService();
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    SetScreenSize(screen->geometry().width(), screen->geometry().height());
}
