#include "platform/qt/startup.h"

#include <QGuiApplication>
#include <QScreen>

#include "foundation/geometry_utils.h"
#include "platform/busy_cursor.h"
#include "platform/qt/message_service.h"
#include "platform/qt/query_services.h"

void InstallQtServices() {
  InstallQtMessageService();
  InstallQtBusyCursor();
  InstallQtQueryServices();
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    SetScreenSize(screen->geometry().width(), screen->geometry().height());
}
