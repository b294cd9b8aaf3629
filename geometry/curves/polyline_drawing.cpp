#include "geometry/curves/polyline.h"
#include "viewport/viewport.h"

void TVeskPolygon::Draw(TVeskViewport& Viewport) {
  if (Viewport.GetViewportMode() == vmWireFrame) {
    TVeskPolyLine::Draw(Viewport);
    return;
  }
  if (Triangles.empty()) Triangulate(true);
  for (const TVeskPolygonTriangle& t : Triangles) {
    Viewport.DrawShadedTriangle(TrianglePoints[t.P1], TrianglePoints[t.P2], TrianglePoints[t.P3], GetRValue(Color),
                                GetGValue(Color), GetBValue(Color), 255);
  }
}
