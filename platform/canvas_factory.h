#pragma once
// Where drawing code gets a canvas: for one of our bitmaps, for a printer page or
// for a window inside its paint event. The code below the platform layer never
// names a toolkit; the program installs the Qt factory at start-up
// (InstallQtServices) and the test programs that paint install it in their main.
// Without a factory (headless use) a bitmap gets a blank canvas: it keeps its
// state and measures text with fixed metrics, but leaves the pixels as they are.

#include <memory>

#include "platform/canvas.h"

class Bitmap;
// A printer page and a window as the platform layer knows them; the layers below
// only pass them on, so they are declared here and defined in the layer that
// makes them.
class TPrinterPage;
class TWindowSurface;

class TCanvasFactory {
public:
  virtual ~TCanvasFactory() = default;
  // Each canvas paints until it is destroyed; only then are the pixels of a
  // bitmap target complete, and only then may the target be resized or copied.
  virtual std::unique_ptr<Canvas> ForBitmap(Bitmap& Target) = 0;
  virtual std::unique_ptr<Canvas> ForPrinterPage(TPrinterPage& Page) = 0;
  virtual std::unique_ptr<Canvas> ForWindow(TWindowSurface& Window) = 0;
};

// nullptr restores the headless default.
void SetCanvasFactory(TCanvasFactory* Factory);
TCanvasFactory* GetCanvasFactory();

std::unique_ptr<Canvas> CreateBitmapCanvas(Bitmap& Target);
// Printer pages and windows exist only where a factory made them; without one
// these throw std::logic_error.
std::unique_ptr<Canvas> CreatePrinterCanvas(TPrinterPage& Page);
std::unique_ptr<Canvas> CreateWindowCanvas(TWindowSurface& Window);
