#include "geometry/entity.h"
#include "viewport/viewport.h"

int32_t TVeskEntity::DistanceToCursor(int32_t, int32_t, TVeskViewport&) { return 1000000; }

void TVeskEntity::Draw(TVeskViewport& Viewport) {
  if (!Build) Rebuild();
  if (Viewport.GetViewportMode() != vmWireFrame) return;
  Viewport.SetPenColor(Color);
  Viewport.SetPenStyle(PenStyle);
  Viewport.SetPenWidth(PenWidth);
}
