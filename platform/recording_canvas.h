#pragma once
// RecordingCanvas: a Canvas that draws nothing and writes down every call as one
// readable line, e.g. "SetPenColor(0x0000FF)", "LineTo(10,20)",
// "TextOut(3,2,\"X=1\")". State and text metrics are those of the blank canvas:
// code that reads the state back behaves as it would on screen, and tests do not
// depend on installed fonts.

#include <string>
#include <vector>

#include "platform/blank_canvas.h"

class RecordingCanvas : public BlankCanvas {
public:
  explicit RecordingCanvas(int Width = 640, int Height = 480, bool Printer = false);

  std::vector<std::string> Calls;
  void ClearCalls() { Calls.clear(); }
  // All calls, one per line.
  std::string Text() const;
  // Number of calls whose line starts with Prefix (e.g. "SetPenColor(").
  int Count(const std::string& Prefix) const;

  void SetPenColor(TColor Color) override;
  void SetPenWidth(int Width) override;
  void SetPenStyle(TPenStyle Style) override;
  void SetBrushColor(TColor Color) override;
  void SetBrushStyle(TBrushStyle Style) override;
  void SetFontName(const std::string& Name) override;
  void SetFontSize(int Points) override;
  void SetFontHeight(int Pixels) override;
  void SetFontColor(TColor Color) override;
  void SetFontStyle(TFontStyles Style) override;

  void MoveTo(int X, int Y) override;
  void LineTo(int X, int Y) override;
  void Polyline(const TPoint* Points, int Count) override;
  void Polygon(const TPoint* Points, int Count) override;
  void Rectangle(int X1, int Y1, int X2, int Y2) override;
  void Ellipse(int X1, int Y1, int X2, int Y2) override;
  void FillRect(const TRect& R) override;
  void SetPixel(int X, int Y, TColor Color) override;

  void TextOut(int X, int Y, const std::string& Text) override;
  // Written as "TextOutRotated(x,y,degrees,"text")".
  void TextOutRotated(int X, int Y, const std::string& Text, int Degrees) override;

  void SetClipRect(const TRect& R) override;
  void RemoveClip() override;

  void DrawBitmap(int X, int Y, const Bitmap& Source) override;
  void StretchBitmap(const TRect& Dest, const Bitmap& Source) override;
  void DrawBitmapRect(const TRect& Dest, const Bitmap& Source, const TRect& SourceRect) override;

private:
  void Record(const std::string& Name, const std::string& Arguments);
};
