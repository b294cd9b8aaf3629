#include "platform/qt/canvas_factory.h"

#include "platform/qt/canvas.h"

std::unique_ptr<Canvas> TQtCanvasFactory::ForBitmap(Bitmap& Target) { return std::make_unique<QtCanvas>(Target); }

std::unique_ptr<Canvas> TQtCanvasFactory::ForPrinterPage(TPrinterPage& Page) {
  return std::make_unique<QtCanvas>(Page.Printer);
}

std::unique_ptr<Canvas> TQtCanvasFactory::ForWindow(TWindowSurface& Window) {
  return std::make_unique<QtCanvas>(Window.Widget);
}

void InstallQtCanvasFactory() {
  static TQtCanvasFactory Factory;
  SetCanvasFactory(&Factory);
}
