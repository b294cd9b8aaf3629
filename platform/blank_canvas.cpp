#include "platform/blank_canvas.h"

#include <algorithm>

TBlankCanvas::TBlankCanvas(int Width, int Height, bool Printer) : FWidth(Width), FHeight(Height), FPrinter(Printer) {}

void TBlankCanvas::SetPenWidth(int Width) { FPenWidth = std::max(Width, 0); }

int TBlankCanvas::TextWidth(const std::string& Text) const {
  return static_cast<int>(Text.size()) * std::max(FFontSize * 6 / 10, 1);
}

int TBlankCanvas::TextHeight(const std::string&) const { return FFontSize * 4 / 3; }
