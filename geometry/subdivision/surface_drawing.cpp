// Drawing and picking of the control net and of the refined edges. In the shaded
// views the faces are drawn by surface_shading.cpp and the net is depth-tested
// against them.
// In the body plan, geometry at x at or below the surface's SplitSectionLocation is
// shown with y negated, so that aft sections appear on the left of the centre line.

#include <algorithm>
#include <cmath>

#include "foundation/geometry_utils.h"
#include "geometry/subdivision/surface.h"
#include "viewport/shading.h"
#include "viewport/viewport.h"

namespace {

constexpr int32_t FarAway = 1000000;

T3DCoordinate Mirrored(T3DCoordinate P) {
  P.Y = -P.Y;
  return P;
}

T3DCoordinate Transformed(const TVeskSubdivisionSurface& Surface, const T3DCoordinate& P) {
  if (!Surface.OnTransformPoint) return P;
  T3DCoordinate result = P;
  Surface.OnTransformPoint(P, result);
  return result;
}

void Line(TVeskViewport& Viewport, const T3DCoordinate& A, const T3DCoordinate& B) {
  Canvas* canvas = Viewport.GetDrawingCanvas();
  if (!canvas) return;
  const TPoint a = Viewport.ProjectToScreen(A);
  const TPoint b = Viewport.ProjectToScreen(B);
  canvas->MoveTo(a.X, a.Y);
  canvas->LineTo(b.X, b.Y);
}

struct TPiece {
  T3DCoordinate A, B;
};

// The pieces of the edge A B as the body plan shows it. With Cut, an edge crossing
// the split location is cut there and the part on the aft side mirrored; otherwise
// every end at or below the split location is mirrored and the edge stays whole.
int BodyPlanPieces(const T3DCoordinate& A, const T3DCoordinate& B, float Split, bool Cut, TPiece (&Pieces)[2]) {
  const bool crosses = (A.X < Split && B.X > Split) || (A.X > Split && B.X < Split);
  if (Cut && crosses) {
    const long double t = (static_cast<long double>(Split) - A.X) / (static_cast<long double>(B.X) - A.X);
    const T3DCoordinate m = SetCoordinate(static_cast<float>(A.X + t * (B.X - static_cast<long double>(A.X))),
                                          static_cast<float>(A.Y + t * (B.Y - static_cast<long double>(A.Y))),
                                          static_cast<float>(A.Z + t * (B.Z - static_cast<long double>(A.Z))));
    const T3DCoordinate& fore = A.X > Split ? A : B;
    const T3DCoordinate& aft = A.X > Split ? B : A;
    Pieces[0] = {fore, m};
    Pieces[1] = {Mirrored(aft), Mirrored(m)};
    return 2;
  }
  Pieces[0] = {A.X <= Split ? Mirrored(A) : A, B.X <= Split ? Mirrored(B) : B};
  return 1;
}

// The rounded pixel distance to the nearest piece, with P on that piece.
int32_t DistanceToPieces(const TPiece* Pieces, int Count, int32_t X, int32_t Y, const TVeskViewport& Viewport,
                         T3DCoordinate& P) {
  int32_t best = FarAway;
  for (int i = 0; i < Count; ++i) {
    const TPoint a = Viewport.ProjectToScreen(Pieces[i].A);
    const TPoint b = Viewport.ProjectToScreen(Pieces[i].B);
    float t = 0;
    const float d = ScreenDistanceToSegment(a.X, a.Y, b.X, b.Y, X, Y, t);
    if (d >= FarAway) continue;
    const auto rounded = static_cast<int32_t>(std::nearbyint(d));
    if (rounded < best) {
      best = rounded;
      P = InterpolatePoint(Pieces[i].A, Pieces[i].B, t);
    }
  }
  return best;
}

bool InBodyPlan(const TVeskViewport& Viewport) { return Viewport.GetViewType() == fvBodyplan; }

// In a shaded view a point shows only where no face lies in front of it; its own
// depth then hides what is drawn behind it later.
bool ClaimShadedPixel(TVeskViewport& Viewport, const T3DCoordinate& P) {
  TVeskZBuffer& depths = Viewport.GetZBuffer();
  if (!depths.IsPointVisible(P)) return false;
  if (Viewport.IsPrinting()) return true;
  TVeskProjectedVertex v;
  Viewport.ProjectWithDepth(P, v);
  if (v.X >= 0 && v.Y >= 0 && v.X < depths.Width && v.Y < depths.Height) depths.Row(v.Y)[v.X] = v.Depth;
  return true;
}

TColor Darkened(TColor Colour) {
  auto part = [](uint8_t V) { return static_cast<uint8_t>(std::nearbyint(V * 0.6)); };
  return RGBColor(part(GetRValue(Colour)), part(GetGValue(Colour)), part(GetBValue(Colour)));
}

}  // namespace

// ---------------------------------------------------------------------------
// Points

void TVeskSubdivisionControlPoint::Draw(TVeskViewport& Viewport) const {
  Canvas* canvas = Viewport.GetDrawingCanvas();
  if (!canvas) return;
  const int s = Owner->ControlPointSize + (FSelected ? 1 : 0);
  T3DCoordinate p = FCoordinate;
  if (InBodyPlan(Viewport) && p.X <= Owner->SplitSectionLocation) p = Mirrored(p);
  if (Viewport.GetViewportMode() != vmWireFrame && !ClaimShadedPixel(Viewport, p)) return;
  const TPoint pt = Viewport.ProjectToScreen(p);
  const TColor colour = FGetColor();
  Viewport.SetPenWidth(1);
  Viewport.SetPenStyle(psSolid);
  Viewport.SetPenColor(clBlack);
  Viewport.SetBrushColor(colour);
  Viewport.SetBrushStyle(bsSolid);
  canvas->Rectangle(pt.X - s, pt.Y - s, pt.X + s, pt.Y + s);
  if (!FSelected) return;
  Viewport.SetPenColor(colour);
  Viewport.SetBrushStyle(bsClear);
  canvas->Rectangle(pt.X - s - 1, pt.Y - s - 1, pt.X + s + 1, pt.Y + s + 1);
}

int32_t TVeskSubdivisionControlPoint::DistanceToCursor(int32_t X, int32_t Y, const TVeskViewport& Viewport) const {
  T3DCoordinate p = FCoordinate;
  if (InBodyPlan(Viewport) && p.X <= Owner->SplitSectionLocation) p = Mirrored(p);
  const TPoint pt = Viewport.ProjectToScreen(p);
  if (pt.X < 0 || pt.X > Viewport.ClientWidth() || pt.Y < 0 || pt.Y > Viewport.ClientHeight()) return FarAway;
  const double dx = static_cast<double>(pt.X) - X, dy = static_cast<double>(pt.Y) - Y;
  return static_cast<int32_t>(std::nearbyint(std::sqrt(dx * dx + dy * dy)));
}

// ---------------------------------------------------------------------------
// Edges

void TVeskSubdivisionEdge::Draw(bool Mirror, TVeskViewport& Viewport) const {
  const TVeskSubdivisionSurface& s = *Owner;
  const T3DCoordinate a = Transformed(s, StartPoint->FGetCoordinate());
  const T3DCoordinate b = Transformed(s, EndPoint->FGetCoordinate());
  if (Mirror || !InBodyPlan(Viewport) || s.DrawMirror) {
    Line(Viewport, a, b);
    if (Mirror)
      Line(Viewport, Transformed(s, Mirrored(StartPoint->FGetCoordinate())),
           Transformed(s, Mirrored(EndPoint->FGetCoordinate())));
    return;
  }
  TPiece pieces[2];
  const int n = BodyPlanPieces(a, b, s.SplitSectionLocation, true, pieces);
  for (int i = 0; i < n; ++i) Line(Viewport, pieces[i].A, pieces[i].B);
}

int32_t TVeskSubdivisionEdge::DistanceToCursor(int32_t X, int32_t Y, const TVeskViewport& Viewport,
                                               T3DCoordinate& P) const {
  TPiece pieces[2] = {{StartPoint->FGetCoordinate(), EndPoint->FGetCoordinate()}, {}};
  int n = 1;
  if (InBodyPlan(Viewport)) n = BodyPlanPieces(pieces[0].A, pieces[0].B, Owner->SplitSectionLocation, true, pieces);
  return DistanceToPieces(pieces, n, X, Y, Viewport, P);
}

void TVeskSubdivisionControlEdge::Draw(bool, TVeskViewport& Viewport) const {
  if (!FGetVisible()) return;
  if (Viewport.GetViewportMode() != vmWireFrame) {
    const TColor colour = FGetColor();
    Viewport.DrawDepthLine(Crease ? 2 : 1, StartPoint->FGetCoordinate(), EndPoint->FGetCoordinate(),
                           GetRValue(colour), GetGValue(colour), GetBValue(colour));
    return;
  }
  Viewport.SetPenColor(FGetColor());
  Viewport.SetPenWidth(Crease ? 2 : 1);
  TPiece pieces[2] = {{StartPoint->FGetCoordinate(), EndPoint->FGetCoordinate()}, {}};
  int n = 1;
  if (InBodyPlan(Viewport)) n = BodyPlanPieces(pieces[0].A, pieces[0].B, Owner->SplitSectionLocation, true, pieces);
  for (int i = 0; i < n; ++i) Line(Viewport, pieces[i].A, pieces[i].B);
}

int32_t TVeskSubdivisionControlEdge::DistanceToCursor(int32_t X, int32_t Y, const TVeskViewport& Viewport,
                                                      T3DCoordinate& P) const {
  TPiece pieces[2] = {{StartPoint->FGetCoordinate(), EndPoint->FGetCoordinate()}, {}};
  int n = 1;
  if (InBodyPlan(Viewport))
    n = BodyPlanPieces(pieces[0].A, pieces[0].B, Owner->SplitSectionLocation, !Owner->DrawMirror, pieces);
  return DistanceToPieces(pieces, n, X, Y, Viewport, P);
}

// ---------------------------------------------------------------------------
// Faces and layers

void TVeskSubdivisionControlFace::Draw(TVeskViewport& Viewport) const {
  if (Viewport.GetViewportMode() != vmWireFrame) {
    DrawShaded(Viewport);
    return;
  }
  const TVeskSubdivisionSurface& s = *Owner;
  const TColor layerColour = TVeskSubdivisionLayer::FGetColor(FLayer);
  const bool mirror = FLayer && FLayer->FGetSymmetric() && s.DrawMirror;
  Viewport.SetPenWidth(1);
  Viewport.SetPenStyle(psSolid);
  Viewport.SetPenColor(FSelected ? s.SelectColor : layerColour);
  for (const TVeskSubdivisionEdge* edge : InteriorEdges) edge->Draw(mirror, Viewport);
  if (!FSelected) Viewport.SetPenColor(Darkened(layerColour));
  for (const TVeskSubdivisionEdge* edge : ControlEdgeEdges) edge->Draw(mirror, Viewport);
  if (!FSelected || !s.ShowNormals) return;

  const float length = std::max(0.0075f * static_cast<float>(Viewport.ClientWidth()), 10.0f);
  Viewport.SetPenColor(s.NormalColor);
  auto drawNormal = [&](const T3DCoordinate& P, const T3DCoordinate& N) {
    const TPoint a = Viewport.ProjectToScreen(P);
    const TPoint b = Viewport.ProjectToScreen(AddVector(P, N));
    const float projected = std::hypot(static_cast<float>(b.X - a.X), static_cast<float>(b.Y - a.Y));
    if (projected <= 0) return;
    Line(Viewport, P, AddVector(P, ScaleVector(N, length / projected)));
  };
  for (const TVesksubdivisionPoint* p : RefinedPoints) {
    T3DCoordinate position = p->FGetCoordinate();
    T3DCoordinate normal = p->FGetVertexNormal();
    if (InBodyPlan(Viewport) && !s.DrawMirror && position.X <= s.SplitSectionLocation) {
      position = Mirrored(position);
      normal = Mirrored(normal);
    }
    drawNormal(position, normal);
    if (mirror) drawNormal(Mirrored(position), Mirrored(normal));
  }
}

int32_t TVeskSubdivisionControlFace::DistanceToCursor(int32_t X, int32_t Y, const TVeskViewport& Viewport,
                                                      T3DCoordinate& P) const {
  const TVeskSubdivisionSurface& s = *Owner;
  if (!s.ShowInteriorEdges) return FarAway;
  const bool mirror = FLayer && FLayer->FGetSymmetric() && s.DrawMirror;
  int32_t best = FarAway;
  for (const TVeskSubdivisionEdge* edge : InteriorEdges) {
    TPiece pieces[2] = {{edge->StartPoint->FGetCoordinate(), edge->EndPoint->FGetCoordinate()}, {}};
    int n = 1;
    if (InBodyPlan(Viewport) && !s.DrawMirror) {
      n = BodyPlanPieces(pieces[0].A, pieces[0].B, s.SplitSectionLocation, true, pieces);
    } else if (mirror) {
      pieces[1] = {Mirrored(pieces[0].A), Mirrored(pieces[0].B)};
      n = 2;
    }
    T3DCoordinate foot;
    const int32_t d = DistanceToPieces(pieces, n, X, Y, Viewport, foot);
    if (d < best) {
      best = d;
      P = foot;
    }
  }
  return best;
}

void TVeskSubdivisionLayer::Draw(TVeskViewport& Viewport) const {
  if (!FVisible || FFaces.Count() == 0) return;
  if (Viewport.GetViewportMode() == vmShadeGauss) {
    for (const TVeskSubdivisionControlFace* face : FFaces)
      face->DrawCurvature(Viewport, Surface->MaxGaussCurvature, Surface->MinGaussCurvature);
    return;
  }
  if (Viewport.GetViewportMode() != vmWireFrame) {
    for (const TVeskSubdivisionControlFace* face : FFaces) face->Draw(Viewport);
    return;
  }
  if (Surface->ShowInteriorEdges) {
    Viewport.SetPenWidth(1);
    Viewport.SetPenColor(FColor);
    for (const TVeskSubdivisionControlFace* face : FFaces) face->Draw(Viewport);
  }
  Viewport.SetPenWidth(1);
  Viewport.SetPenStyle(psSolid);
  Viewport.SetPenColor(Surface->CreaseColor);
  const bool mirror = Surface->DrawMirror && FSymmetric;
  for (const TVeskSubdivisionControlFace* face : FFaces)
    for (const TVeskSubdivisionEdge* edge : face->ControlEdgeEdges)
      if (edge->Crease) edge->Draw(mirror, Viewport);
}

// ---------------------------------------------------------------------------
// The surface

void TVeskSubdivisionSurface::Draw(TVeskViewport& Viewport) {
  if (!Build) Rebuild();
  const TVeskViewportmode mode = Viewport.GetViewportMode();
  if (mode == vmWireFrame) TVeskEntity::Draw(Viewport);
  // The values are looked up by binary search in the point list, which must
  // therefore still be in the order they were computed in.
  const bool curvatureShown = mode == vmShadeGauss || mode == vmShadeDevelopable;
  if (curvatureShown && (!FGetGaussCurvatureValid() || !Points.Sorted())) CalculateGaussianCurvature();
  for (const TVeskSubdivisionLayer* layer : FLayers) layer->Draw(Viewport);
  if (ShowControlNet) {
    for (const TVeskSubdivisionControlEdge* edge : FControlEdges) edge->Draw(false, Viewport);
    for (const TVeskSubdivisionControlPoint* point : FControlPoints)
      if (point->FGetVisible()) point->Draw(Viewport);
  }
  for (TVeskSubdivisionControlCurve* curve : FControlCurves)
    if (curve->FGetVisible()) curve->Draw(Viewport);
}
