#pragma once
// BlankCanvas: a Canvas that keeps the pen, brush and font state and the pen
// position like a real one, so that code reading the state back behaves as it
// would on screen, but draws nothing. Text metrics are fixed (see TextWidth), so
// results never depend on installed fonts. It is the canvas of headless use (no
// canvas factory installed) and the base of the recording canvas of the tests.

#include <algorithm>
#include <string>

#include "platform/canvas.h"

class BlankCanvas : public StatefulCanvas {
public:
  explicit BlankCanvas(int Width = 640, int Height = 480, bool Printer = false);

  int Width() const override { return FWidth; }
  int Height() const override { return FHeight; }
  bool IsPrinter() const override { return FPrinter; }
  int DpiX() const override { return FPrinter ? 600 : 96; }

  void SetPenColor(TColor Color) override { FState.PenColor = Color; }
  void SetPenWidth(int Width) override;
  void SetPenStyle(TPenStyle Style) override { FState.PenStyle = Style; }
  void SetBrushColor(TColor Color) override { FState.BrushColor = Color; }
  void SetBrushStyle(TBrushStyle Style) override { FState.BrushStyle = Style; }
  void SetFontName(const std::string& Name) override { FState.FontName = Name; }
  void SetFontSize(int Points) override {
    FState.FontSize = Points;
    FState.FontHeight = 0;
  }
  void SetFontHeight(int Pixels) override { FState.FontHeight = std::max(Pixels, 1); }
  void SetFontColor(TColor Color) override { FState.FontColor = Color; }
  void SetFontStyle(TFontStyles Style) override { FState.FontStyle = Style; }

  void MoveTo(int X, int Y) override { FState.PenPos = TPoint{X, Y}; }
  void LineTo(int X, int Y) override { FState.PenPos = TPoint{X, Y}; }
  void Polyline(const TPoint*, int) override {}
  void Polygon(const TPoint*, int) override {}
  void Rectangle(int, int, int, int) override {}
  void Ellipse(int, int, int, int) override {}
  void FillRect(const TRect&) override {}
  void SetPixel(int, int, TColor) override {}

  void TextOut(int, int, const std::string&) override {}
  void TextOutRotated(int, int, const std::string&, int) override {}
  // Every character is (font size × 6) / 10 pixels wide (at least 1); the line is
  // (font size × 4) / 3 pixels high. A font set by its pixel height H has
  // characters (H × 9) / 20 wide (at least 1) and lines H high: the same
  // proportions at any height.
  int TextWidth(const std::string& Text) const override;
  int TextHeight(const std::string& Text) const override;

  void SetClipRect(const TRect&) override {}
  void RemoveClip() override {}

  void DrawBitmap(int, int, const Bitmap&) override {}
  void StretchBitmap(const TRect&, const Bitmap&) override {}
  void DrawBitmapRect(const TRect&, const Bitmap&, const TRect&) override {}

private:
  int FWidth, FHeight;
  bool FPrinter;
};
