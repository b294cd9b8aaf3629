#pragma once
// The canvas factory of the running program: every canvas is a QtCanvas. Printer
// pages and windows reach the core as the two wrappers below, which the Qt code
// that owns the printer or the widget makes around it.

#include <memory>

#include "platform/canvas_factory.h"

class QPrinter;
class QWidget;

class TPrinterPage {
public:
  explicit TPrinterPage(QPrinter& Printer) : Printer(Printer) {}
  QPrinter& Printer;
};

// A widget inside its paint event.
class TWindowSurface {
public:
  explicit TWindowSurface(QWidget& Widget) : Widget(Widget) {}
  QWidget& Widget;
};

class TQtCanvasFactory final : public TCanvasFactory {
public:
  std::unique_ptr<Canvas> ForBitmap(Bitmap& Target) override;
  std::unique_ptr<Canvas> ForPrinterPage(TPrinterPage& Page) override;
  std::unique_ptr<Canvas> ForWindow(TWindowSurface& Window) override;
};

// Makes every canvas a QtCanvas; needs a QGuiApplication for fonts.
void InstallQtCanvasFactory();
