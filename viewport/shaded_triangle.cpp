#include "viewport/viewport.h"

void TVeskViewport::DrawShadedTriangle(const T3DCoordinate& P1, const T3DCoordinate& P2, const T3DCoordinate& P3,
                                       uint8_t R, uint8_t G, uint8_t B, uint8_t Alpha) {
  Canvas* canvas = GetDrawingCanvas();
  // A fully transparent face shows nothing.
  if (!canvas || Alpha == 0) return;
  const TPoint corners[3] = {ProjectToScreen(P1), ProjectToScreen(P2), ProjectToScreen(P3)};
  const TColor color = RGBColor(R, G, B);
  SetPenColor(color);
  SetPenStyle(psSolid);
  SetBrushColor(color);
  SetBrushStyle(bsSolid);
  canvas->Polygon(corners, 3);
}
