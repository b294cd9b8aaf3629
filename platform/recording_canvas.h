#pragma once
// RecordingCanvas: a Canvas that draws nothing and writes down every call as one
// readable line, e.g. "SetPenColor(0x0000FF)", "LineTo(10,20)",
// "TextOut(3,2,\"X=1\")". It keeps the pen, brush and font state like a real
// canvas, so code that reads the state back behaves as it would on screen. Text
// metrics are fixed (see TextWidth), so tests do not depend on installed fonts.

#include <string>
#include <vector>

#include "platform/canvas.h"

class RecordingCanvas : public Canvas {
public:
  explicit RecordingCanvas(int Width = 640, int Height = 480, bool Printer = false);

  std::vector<std::string> Calls;
  void ClearCalls() { Calls.clear(); }
  // All calls, one per line.
  std::string Text() const;
  // Number of calls whose line starts with Prefix (e.g. "SetPenColor(").
  int Count(const std::string& Prefix) const;

  int Width() const override { return FWidth; }
  int Height() const override { return FHeight; }
  bool IsPrinter() const override { return FPrinter; }
  int DpiX() const override { return FPrinter ? 600 : 96; }

  void SetPenColor(TColor Color) override;
  void SetPenWidth(int Width) override;
  void SetPenStyle(TPenStyle Style) override;
  void SetBrushColor(TColor Color) override;
  void SetBrushStyle(TBrushStyle Style) override;
  void SetFontName(const std::string& Name) override;
  void SetFontSize(int Points) override;
  void SetFontColor(TColor Color) override;
  void SetFontStyle(TFontStyles Style) override;

  TColor GetPenColor() const override { return FPenColor; }
  int GetPenWidth() const override { return FPenWidth; }
  TPenStyle GetPenStyle() const override { return FPenStyle; }
  TColor GetBrushColor() const override { return FBrushColor; }
  TBrushStyle GetBrushStyle() const override { return FBrushStyle; }
  std::string GetFontName() const override { return FFontName; }
  int GetFontSize() const override { return FFontSize; }
  TColor GetFontColor() const override { return FFontColor; }
  TFontStyles GetFontStyle() const override { return FFontStyle; }

  void MoveTo(int X, int Y) override;
  void LineTo(int X, int Y) override;
  TPoint GetPenPos() const override { return FPenPos; }
  void Polyline(const TPoint* Points, int Count) override;
  void Polygon(const TPoint* Points, int Count) override;
  void Rectangle(int X1, int Y1, int X2, int Y2) override;
  void Ellipse(int X1, int Y1, int X2, int Y2) override;
  void FillRect(const TRect& R) override;
  void SetPixel(int X, int Y, TColor Color) override;

  void TextOut(int X, int Y, const std::string& Text) override;
  // Every character is (font size × 6) / 10 pixels wide (at least 1); the line is
  // (font size × 4) / 3 pixels high.
  int TextWidth(const std::string& Text) const override;
  int TextHeight(const std::string& Text) const override;

  void SetClipRect(const TRect& R) override;
  void RemoveClip() override;

  void DrawBitmap(int X, int Y, const Bitmap& Source) override;
  void StretchBitmap(const TRect& Dest, const Bitmap& Source) override;
  void DrawBitmapRect(const TRect& Dest, const Bitmap& Source, const TRect& SourceRect) override;

private:
  void Record(const std::string& Name, const std::string& Arguments);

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
