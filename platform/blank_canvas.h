#pragma once
// TBlankCanvas: a Canvas that keeps the pen, brush and font state and the pen
// position like a real one, so that code reading the state back behaves as it
// would on screen, but draws nothing. Text metrics are fixed (see TextWidth), so
// results never depend on installed fonts. It is the canvas of headless use (no
// canvas factory installed) and the base of the recording canvas of the tests.

#include <string>

#include "platform/canvas.h"

class TBlankCanvas : public Canvas {
public:
  explicit TBlankCanvas(int Width = 640, int Height = 480, bool Printer = false);

  int Width() const override { return FWidth; }
  int Height() const override { return FHeight; }
  bool IsPrinter() const override { return FPrinter; }
  int DpiX() const override { return FPrinter ? 600 : 96; }

  void SetPenColor(TColor Color) override { FPenColor = Color; }
  void SetPenWidth(int Width) override;
  void SetPenStyle(TPenStyle Style) override { FPenStyle = Style; }
  void SetBrushColor(TColor Color) override { FBrushColor = Color; }
  void SetBrushStyle(TBrushStyle Style) override { FBrushStyle = Style; }
  void SetFontName(const std::string& Name) override { FFontName = Name; }
  void SetFontSize(int Points) override { FFontSize = Points; }
  void SetFontColor(TColor Color) override { FFontColor = Color; }
  void SetFontStyle(TFontStyles Style) override { FFontStyle = Style; }

  TColor GetPenColor() const override { return FPenColor; }
  int GetPenWidth() const override { return FPenWidth; }
  TPenStyle GetPenStyle() const override { return FPenStyle; }
  TColor GetBrushColor() const override { return FBrushColor; }
  TBrushStyle GetBrushStyle() const override { return FBrushStyle; }
  std::string GetFontName() const override { return FFontName; }
  int GetFontSize() const override { return FFontSize; }
  TColor GetFontColor() const override { return FFontColor; }
  TFontStyles GetFontStyle() const override { return FFontStyle; }

  void MoveTo(int X, int Y) override { FPenPos = TPoint{X, Y}; }
  void LineTo(int X, int Y) override { FPenPos = TPoint{X, Y}; }
  TPoint GetPenPos() const override { return FPenPos; }
  void Polyline(const TPoint*, int) override {}
  void Polygon(const TPoint*, int) override {}
  void Rectangle(int, int, int, int) override {}
  void Ellipse(int, int, int, int) override {}
  void FillRect(const TRect&) override {}
  void SetPixel(int, int, TColor) override {}

  void TextOut(int, int, const std::string&) override {}
  // Every character is (font size × 6) / 10 pixels wide (at least 1); the line is
  // (font size × 4) / 3 pixels high.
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
  TColor FPenColor = clBlack;
  int FPenWidth = 1;
  TPenStyle FPenStyle = psSolid;
  TColor FBrushColor = clWhite;
  TBrushStyle FBrushStyle = bsSolid;
  std::string FFontName = "Arial";
  int FFontSize = 8;
  TColor FFontColor = clBlack;
  TFontStyles FFontStyle = 0;
  TPoint FPenPos;
};
