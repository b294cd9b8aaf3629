#include "analysis/cog_symbol.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "viewport/viewport.h"

namespace {

constexpr TColor CogGrey = 0x808080;

// Whole pixels, ties to even.
int RoundToInt(double Value) { return static_cast<int>(std::nearbyint(Value)); }

// The canvas has no pie primitive: a quarter disc is the centre and the arc from
// StartAngle through a quarter turn counter-clockwise (screen y grows downwards).
void DrawQuarterPie(Canvas& Target, int X, int Y, int Radius, double StartAngle) {
  const int Steps = std::clamp(Radius, 2, 32);
  std::vector<TPoint> Points;
  Points.reserve(Steps + 2);
  Points.push_back(TPoint{X, Y});
  for (int I = 0; I <= Steps; ++I) {
    const double Angle = StartAngle + (M_PI / 2) * I / Steps;
    Points.push_back(TPoint{X + RoundToInt(Radius * std::cos(Angle)), Y - RoundToInt(Radius * std::sin(Angle))});
  }
  Target.Polygon(Points.data(), static_cast<int>(Points.size()));
}

}  // namespace

void DrawCenterOfGravitySymbol(TVeskViewport& Viewport, const T3DCoordinate& P, const std::string& Text, int Size,
                               TColor FontColor) {
  Canvas* Target = Viewport.GetDrawingCanvas();
  if (!Target) return;
  const TPoint Point = Viewport.ProjectToScreen(P);
  const double RootZoom = std::sqrt(std::max(0.0, static_cast<double>(Viewport.GetZoom())));

  Viewport.SetFontName("Arial");
  Viewport.SetFontColor(FontColor);
  int FontSize = RoundToInt(RootZoom * 7);
  if (FontSize < 2) FontSize = 2;
  Viewport.SetFontSize(FontSize);
  Viewport.SetPenWidth(1);

  int Radius = std::max(1, RoundToInt(RootZoom * (Size + 1)));
  if (Viewport.GetPrinting()) Radius = std::max(1, RoundToInt(Radius * Viewport.GetPrinterDpi() / 150.0));

  Viewport.SetPenColor(CogGrey);
  Viewport.SetBrushStyle(bsSolid);
  Viewport.SetBrushColor(clWhite);
  Target->Ellipse(Point.X - Radius, Point.Y - Radius, Point.X + Radius, Point.Y + Radius);
  Viewport.SetBrushColor(clBlack);
  // Upper-left quarter from the top, lower-right quarter from the bottom.
  DrawQuarterPie(*Target, Point.X, Point.Y, Radius, M_PI / 2);
  DrawQuarterPie(*Target, Point.X, Point.Y, Radius, 3 * M_PI / 2);

  Viewport.SetBrushStyle(bsClear);
  Target->TextOut(Point.X + 2 * Radius, Point.Y, Text);
}
