// Drawing and picking of the polygon mesh and its elements.

#include <algorithm>
#include <cmath>

#include "foundation/geometry_utils.h"
#include "geometry/mesh/poly_mesh.h"
#include "viewport/viewport.h"

namespace {

// The point as the owner's transformation (a heeled frame, say) places it.
// The input and the result are separate, so a transformation may write its result
// while still reading the point.
T3DCoordinate Placed(const TVeskPolyMesh* Mesh, const T3DCoordinate& P) {
  if (!Mesh || !Mesh->OnTransformPoint) return P;
  T3DCoordinate Q = P;
  Mesh->OnTransformPoint(P, Q);
  return Q;
}

}  // namespace

void TVeskPolyMeshPoint::Draw(TVeskViewport& Viewport) const {
  Canvas* canvas = Viewport.GetDrawingCanvas();
  if (!canvas) return;
  const TPoint p = Viewport.ProjectToScreen(Placed(Owner, FCoordinate));
  TColor color = clRed;
  if (Edges.Count() == 0) color = clYellow;
  else if (Edges.Count() == 4) color = clLime;
  Viewport.SetPenColor(color);
  Viewport.SetPenWidth(2);
  canvas->Ellipse(p.X - 2, p.Y - 2, p.X + 2, p.Y + 2);
}

void TVeskPolyMeshEdge::ProjectEnds(TVeskViewport& Viewport, TPoint& A, TPoint& B) const {
  const TVeskPolyMesh* mesh = FGetOwner();
  A = Viewport.ProjectToScreen(Placed(mesh, StartPoint->FGetCoordinate()));
  B = Viewport.ProjectToScreen(Placed(mesh, EndPoint->FGetCoordinate()));
}

void TVeskPolyMeshEdge::Draw(TVeskViewport& Viewport) const {
  const TVeskPolyMesh* mesh = FGetOwner();
  const TColor color = (Faces.Count() > 1 || Crease) && mesh ? mesh->EdgeColor : clFuchsia;
  DrawInColor(Viewport, color);
}

void TVeskPolyMeshEdge::DrawInColor(TVeskViewport& Viewport, TColor Color) const {
  Canvas* canvas = Viewport.GetDrawingCanvas();
  const TVeskPolyMesh* mesh = FGetOwner();
  if (!canvas || !mesh) return;
  TPoint a, b;
  ProjectEnds(Viewport, a, b);
  Viewport.SetPenColor(Color);
  Viewport.SetPenWidth(mesh->PenWidth);
  canvas->MoveTo(a.X, a.Y);
  canvas->LineTo(b.X, b.Y);
}

int32_t TVeskPolyMeshEdge::DistanceToCursor(int32_t X, int32_t Y, TVeskViewport& Viewport) const {
  if (!StartPoint || !EndPoint) return 1000000;
  TPoint a, b;
  ProjectEnds(Viewport, a, b);
  float t = 0;
  return static_cast<int32_t>(std::nearbyint(ScreenDistanceToSegment(a.X, a.Y, b.X, b.Y, X, Y, t)));
}

void TVeskPolyMesh::Draw(TVeskViewport& Viewport) {
  TVeskEntity::Draw(Viewport);
  if (Viewport.GetViewportMode() != vmWireFrame) {
    const uint8_t r = GetRValue(Color), g = GetGValue(Color), b = GetBValue(Color);
    for (const TVeskPolyMeshFace* f : FFaces) {
      const int n = f->Points.Count();
      if (n < 3) continue;
      const T3DCoordinate first = Placed(this, f->Points[0]->FCoordinate);
      T3DCoordinate previous = Placed(this, f->Points[1]->FCoordinate);
      for (int i = 2; i < n; ++i) {
        const T3DCoordinate current = Placed(this, f->Points[i]->FCoordinate);
        Viewport.DrawShadedTriangle(first, previous, current, r, g, b, Alpha);
        previous = current;
      }
    }
    return;
  }
  if (CreaseEdgesOnly) {
    for (int i = 0; i <= LastCreaseEdge && i < FEdges.Count(); ++i) FEdges[i]->Draw(Viewport);
  } else {
    for (const TVeskPolyMeshEdge* e : FEdges) {
      if (e->Crease) {
        e->Draw(Viewport);
      } else if (std::any_of(e->Faces.begin(), e->Faces.end(), [](const TVeskPolyMeshFace* f) { return f->ShellFace; })) {
        e->DrawInColor(Viewport, clSilver);
      }
    }
  }
  Viewport.SetBrushStyle(bsClear);
  if (FEdges.Count() == 0)
    for (const TVeskPolyMeshPoint* p : FPoints) p->Draw(Viewport);
}

int32_t TVeskPolyMesh::DistanceToCursor(int32_t X, int32_t Y, TVeskViewport& Viewport) {
  int32_t result = 1000000;
  if (LastCreaseEdge < 0) return result;
  const int last = std::min(LastCreaseEdge, FEdges.Count() - 1);
  for (int i = 0; i <= last; ++i) result = std::min(result, FEdges[i]->DistanceToCursor(X, Y, Viewport));
  if (!CreaseEdgesOnly)
    for (int i = last; i < FEdges.Count(); ++i) result = std::min(result, FEdges[i]->DistanceToCursor(X, Y, Viewport));
  return result;
}
