#include "platform/blank_canvas.h"

#include <algorithm>

BlankCanvas::BlankCanvas(int Width, int Height, bool Printer) : FWidth(Width), FHeight(Height), FPrinter(Printer) {}

void BlankCanvas::SetPenWidth(int Width) { FState.PenWidth = std::max(Width, 0); }

int BlankCanvas::TextWidth(const std::string& Text) const {
  const int CharWidth = FState.FontHeight > 0 ? FState.FontHeight * 9 / 20 : FState.FontSize * 6 / 10;
  return static_cast<int>(Text.size()) * std::max(CharWidth, 1);
}

int BlankCanvas::TextHeight(const std::string&) const {
  return FState.FontHeight > 0 ? FState.FontHeight : FState.FontSize * 4 / 3;
}
