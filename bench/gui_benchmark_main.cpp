// Main of the benchmarks that paint: Qt's fonts, images and widgets need an
// application, which runs on the offscreen platform unless the caller chose one,
// and canvases come from the Qt factory, as in the program.
#include <QApplication>
#include <benchmark/benchmark.h>

#include "platform/qt/canvas_factory.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication App(argc, argv);
  InstallQtCanvasFactory();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
