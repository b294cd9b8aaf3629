#include "platform/recording_canvas.h"

#include <algorithm>
#include <cstdio>

#include "platform/bitmap.h"

namespace {

std::string Hex(TColor Color) {
  char Buffer[16];
  std::snprintf(Buffer, sizeof Buffer, "0x%06X", static_cast<unsigned>(Color));
  return Buffer;
}

std::string Ints(std::initializer_list<int> Values) {
  std::string Result;
  for (int V : Values) {
    if (!Result.empty()) Result += ',';
    Result += std::to_string(V);
  }
  return Result;
}

std::string RectText(const TRect& R) { return Ints({R.Left, R.Top, R.Right, R.Bottom}); }

std::string PointsText(const TPoint* Points, int Count) {
  std::string Result;
  for (int I = 0; I < Count; ++I) {
    if (I > 0) Result += ',';
    Result += "(" + Ints({Points[I].X, Points[I].Y}) + ")";
  }
  return Result;
}

std::string SizeText(const Bitmap& Source) {
  return std::to_string(Source.Width()) + "x" + std::to_string(Source.Height());
}

}  // namespace

RecordingCanvas::RecordingCanvas(int Width, int Height, bool Printer) : BlankCanvas(Width, Height, Printer) {}

void RecordingCanvas::Record(const std::string& Name, const std::string& Arguments) {
  Calls.push_back(Name + "(" + Arguments + ")");
}

std::string RecordingCanvas::Text() const {
  std::string Result;
  for (const std::string& Line : Calls) Result += Line + "\n";
  return Result;
}

int RecordingCanvas::Count(const std::string& Prefix) const {
  return static_cast<int>(std::count_if(Calls.begin(), Calls.end(), [&](const std::string& Line) {
    return Line.compare(0, Prefix.size(), Prefix) == 0;
  }));
}

void RecordingCanvas::SetPenColor(TColor Color) {
  BlankCanvas::SetPenColor(Color);
  Record("SetPenColor", Hex(Color));
}

void RecordingCanvas::SetPenWidth(int Width) {
  BlankCanvas::SetPenWidth(Width);
  Record("SetPenWidth", Ints({Width}));
}

void RecordingCanvas::SetPenStyle(TPenStyle Style) {
  BlankCanvas::SetPenStyle(Style);
  Record("SetPenStyle", Ints({Style}));
}

void RecordingCanvas::SetBrushColor(TColor Color) {
  BlankCanvas::SetBrushColor(Color);
  Record("SetBrushColor", Hex(Color));
}

void RecordingCanvas::SetBrushStyle(TBrushStyle Style) {
  BlankCanvas::SetBrushStyle(Style);
  Record("SetBrushStyle", Ints({Style}));
}

void RecordingCanvas::SetFontName(const std::string& Name) {
  BlankCanvas::SetFontName(Name);
  Record("SetFontName", Name);
}

void RecordingCanvas::SetFontSize(int Points) {
  BlankCanvas::SetFontSize(Points);
  Record("SetFontSize", Ints({Points}));
}

void RecordingCanvas::SetFontHeight(int Pixels) {
  BlankCanvas::SetFontHeight(Pixels);
  Record("SetFontHeight", Ints({Pixels}));
}

void RecordingCanvas::SetFontColor(TColor Color) {
  BlankCanvas::SetFontColor(Color);
  Record("SetFontColor", Hex(Color));
}

void RecordingCanvas::SetFontStyle(TFontStyles Style) {
  BlankCanvas::SetFontStyle(Style);
  Record("SetFontStyle", Ints({Style}));
}

void RecordingCanvas::MoveTo(int X, int Y) {
  BlankCanvas::MoveTo(X, Y);
  Record("MoveTo", Ints({X, Y}));
}

void RecordingCanvas::LineTo(int X, int Y) {
  BlankCanvas::LineTo(X, Y);
  Record("LineTo", Ints({X, Y}));
}

void RecordingCanvas::Polyline(const TPoint* Points, int Count) { Record("Polyline", PointsText(Points, Count)); }

void RecordingCanvas::Polygon(const TPoint* Points, int Count) { Record("Polygon", PointsText(Points, Count)); }

void RecordingCanvas::Rectangle(int X1, int Y1, int X2, int Y2) { Record("Rectangle", Ints({X1, Y1, X2, Y2})); }

void RecordingCanvas::Ellipse(int X1, int Y1, int X2, int Y2) { Record("Ellipse", Ints({X1, Y1, X2, Y2})); }

void RecordingCanvas::FillRect(const TRect& R) { Record("FillRect", RectText(R)); }

void RecordingCanvas::SetPixel(int X, int Y, TColor Color) { Record("SetPixel", Ints({X, Y}) + "," + Hex(Color)); }

void RecordingCanvas::TextOut(int X, int Y, const std::string& Text) {
  Record("TextOut", Ints({X, Y}) + ",\"" + Text + "\"");
}

void RecordingCanvas::TextOutRotated(int X, int Y, const std::string& Text, int Degrees) {
  Record("TextOutRotated", Ints({X, Y, Degrees}) + ",\"" + Text + "\"");
}

void RecordingCanvas::SetClipRect(const TRect& R) { Record("SetClipRect", RectText(R)); }

void RecordingCanvas::RemoveClip() { Record("RemoveClip", ""); }

void RecordingCanvas::DrawBitmap(int X, int Y, const Bitmap& Source) {
  Record("DrawBitmap", Ints({X, Y}) + "," + SizeText(Source));
}

void RecordingCanvas::StretchBitmap(const TRect& Dest, const Bitmap& Source) {
  Record("StretchBitmap", RectText(Dest) + "," + SizeText(Source));
}

void RecordingCanvas::DrawBitmapRect(const TRect& Dest, const Bitmap& Source, const TRect& SourceRect) {
  Record("DrawBitmapRect", RectText(Dest) + "," + SizeText(Source) + "," + RectText(SourceRect));
}
