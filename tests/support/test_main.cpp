// Main of the test programs that use Qt: a QApplication exists for every test, on
// the offscreen platform unless the caller chose one (the screenshot tests run
// under Xvfb), and canvases come from the Qt factory as in the program. The other
// services stay headless: each test installs the scripted ones it needs. Test
// programs without Qt use gtest's own main (see korva_tests).
#include <QApplication>
#include <QDir>
#include <gtest/gtest.h>

#include "platform/qt/canvas_factory.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  const bool noDisplay = qEnvironmentVariableIsEmpty("DISPLAY");
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || (noDisplay && qgetenv("QT_QPA_PLATFORM") == "xcb"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
    const QString runtime = QDir::tempPath() + "/korva-test-runtime";
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", runtime.toUtf8());
  }
  QApplication app(argc, argv);
  InstallQtCanvasFactory();
  return RUN_ALL_TESTS();
}
