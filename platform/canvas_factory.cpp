#include "platform/canvas_factory.h"

#include <stdexcept>

#include "platform/bitmap.h"
#include "platform/blank_canvas.h"

namespace {

TCanvasFactory* GFactory = nullptr;

TCanvasFactory& InstalledFactory() {
  if (!GFactory) throw std::logic_error("No canvas factory is installed");
  return *GFactory;
}

}  // namespace

void SetCanvasFactory(TCanvasFactory* Factory) { GFactory = Factory; }
TCanvasFactory* GetCanvasFactory() { return GFactory; }

std::unique_ptr<Canvas> CreateBitmapCanvas(Bitmap& Target) {
  if (!GFactory) return std::make_unique<BlankCanvas>(Target.Width(), Target.Height());
  return GFactory->ForBitmap(Target);
}

std::unique_ptr<Canvas> CreatePrinterCanvas(TPrinterPage& Page) { return InstalledFactory().ForPrinterPage(Page); }

std::unique_ptr<Canvas> CreateWindowCanvas(TWindowSurface& Window) { return InstalledFactory().ForWindow(Window); }
