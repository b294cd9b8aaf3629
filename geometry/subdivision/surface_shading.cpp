// The control faces in the shaded views: flat shading with the part under the
// waterline in its own colour, zebra stripes, the developability check and the
// Gaussian-curvature colours. Every refined face is drawn as the fan of triangles
// from its first point, and again mirrored in the centre plane when its layer is
// symmetric and the surface shows both sides.

#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/geometry_utils.h"
#include "geometry/subdivision/curvature.h"
#include "geometry/subdivision/surface.h"
#include "platform/canvas.h"
#include "viewport/viewport.h"

namespace {

struct TRGB {
  uint8_t R, G, B;
};

TRGB Channels(TColor Colour) { return {GetRValue(Colour), GetGValue(Colour), GetBValue(Colour)}; }

// Where a point of a face is drawn: mirrored in the centre plane for the second
// side, then through the surface's transformation (a heeled hull, say).
class TPlacement {
public:
  TPlacement(const TVeskSubdivisionSurface& Surface, bool Mirror) : FSurface(Surface), FMirror(Mirror) {}

  bool Mirrored() const { return FMirror; }

  T3DCoordinate operator()(T3DCoordinate P) const {
    if (FMirror) P.Y = -P.Y;
    if (!FSurface.OnTransformPoint) return P;
    T3DCoordinate result = P;
    FSurface.OnTransformPoint(P, result);
    return result;
  }

  // The unit normal N at P, carried along with the point.
  T3DCoordinate Normal(const T3DCoordinate& P, T3DCoordinate N) const {
    if (FSurface.OnTransformPoint) return NormalizeVector(SubtractVector((*this)(AddVector(P, N)), (*this)(P)));
    if (FMirror) N.Y = -N.Y;
    return N;
  }

private:
  const TVeskSubdivisionSurface& FSurface;
  bool FMirror;
};

// The fan triangles (q0, q(m-1), qm) of every refined face of the control face.
template <class Visit>
void ForEachFanTriangle(const TVeskSubdivisionControlFace& Face, Visit&& Triangle) {
  for (const TVeskSubdivisionFace* child : Face.Children) {
    const TFasterList<TVesksubdivisionPoint>& q = child->Points;
    for (int m = 2; m < q.Count(); ++m) Triangle(*q[0], *q[m - 1], *q[m]);
  }
}

// Once, or twice with the second pass mirrored.
template <class Draw>
void ForEachSide(const TVeskSubdivisionSurface& Surface, bool Mirror, Draw&& Pass) {
  Pass(TPlacement(Surface, false));
  if (Mirror) Pass(TPlacement(Surface, true));
}

// ---------------------------------------------------------------------------
// Under water

struct TWaterColours {
  TRGB Above, Below;
  uint8_t Alpha;
};

// A plane cuts a triangle into convex parts of at most four corners.
constexpr int MaxPartCorners = 4;

// A fan over a part of a fan triangle on one side of the waterline. The mirrored
// part runs the other way round so that it still faces outward. The part under
// water shows the under-water colour on its outer side: hull faces point out of
// the hull, and the inside of the plating keeps the layer colour.
void DrawWaterPart(TVeskViewport& Viewport, const TPlacement& Place, const T3DCoordinate* Polygon, int Count,
                   bool UnderWater, const TWaterColours& C) {
  if (Count < 3) return;
  Count = std::min(Count, MaxPartCorners);
  T3DCoordinate placed[MaxPartCorners];
  for (int i = 0; i < Count; ++i) placed[i] = Place(Polygon[Place.Mirrored() ? Count - 1 - i : i]);
  for (int m = 2; m < Count; ++m) {
    if (UnderWater)
      Viewport.DrawTwoSidedTriangle(placed[0], placed[m - 1], placed[m], C.Below.R, C.Below.G, C.Below.B, C.Above.R,
                                    C.Above.G, C.Above.B, C.Alpha);
    else
      Viewport.DrawShadedTriangle(placed[0], placed[m - 1], placed[m], C.Above.R, C.Above.G, C.Above.B, C.Alpha);
  }
}

void ShadeWithWaterline(const TVeskSubdivisionControlFace& Face, TVeskViewport& Viewport, bool Mirror,
                        const TWaterColours& Colours) {
  const TVeskSubdivisionSurface& s = *Face.Owner;
  TVeskSurfaceClassification side = scOnPlane;
  const bool cut = BoxPlaneSide(Face.Min, Face.Max, s.WaterlinePlane, side);
  TVeskCoordinateArray back, front;
  ForEachSide(s, Mirror, [&](const TPlacement& Place) {
    ForEachFanTriangle(Face, [&](const TVesksubdivisionPoint& A, const TVesksubdivisionPoint& B,
                                 const TVesksubdivisionPoint& C) {
      if (!cut) {
        const T3DCoordinate whole[3] = {A.FGetCoordinate(), B.FGetCoordinate(), C.FGetCoordinate()};
        DrawWaterPart(Viewport, Place, whole, 3, side == scBack, Colours);
        return;
      }
      int backCount = 0, frontCount = 0;
      SplitTriangleByPlane(A.FGetCoordinate(), B.FGetCoordinate(), C.FGetCoordinate(), s.WaterlinePlane, back,
                           backCount, front, frontCount);
      DrawWaterPart(Viewport, Place, front.data(), std::min(frontCount, static_cast<int>(front.size())), false,
                    Colours);
      DrawWaterPart(Viewport, Place, back.data(), std::min(backCount, static_cast<int>(back.size())), true, Colours);
    });
  });
}

// ---------------------------------------------------------------------------
// Zebra stripes

// Stripe k holds the values k .. k+1 times the width; the odd ones are dark.
constexpr long double StripeWidth = 0.025L;
constexpr int LastStripe = 40;
constexpr long double StripeTolerance = 1e-6L;

struct TZebraColours {
  TRGB Even, Odd;
  uint8_t Alpha;
};

struct TZebraPoint {
  T3DCoordinate P;
  long double Value;
};

// How squarely the surface at a corner faces the eye: 0 edge-on, 1 head-on.
long double ZebraValue(const T3DCoordinate& Eye, const T3DCoordinate& Corner, const T3DCoordinate& Normal) {
  const long double v = std::fabs(static_cast<long double>(DotProduct(NormalizeVector(SubtractVector(Eye, Corner)), Normal)));
  return v >= 0 ? std::min(v, 1.0L) : 0;  // a degenerate corner (not a number) counts as edge-on
}

T3DCoordinate Between(const TZebraPoint& A, const TZebraPoint& B, long double Value) {
  const long double t = (Value - A.Value) / (B.Value - A.Value);
  return SetCoordinate(static_cast<float>(A.P.X + t * (static_cast<long double>(B.P.X) - A.P.X)),
                       static_cast<float>(A.P.Y + t * (static_cast<long double>(B.P.Y) - A.P.Y)),
                       static_cast<float>(A.P.Z + t * (static_cast<long double>(B.P.Z) - A.P.Z)));
}

// Buffers kept from one triangle to the next.
struct TZebraScratch {
  std::vector<TZebraPoint> Ring;
  std::vector<const TZebraPoint*> Polygon;
};

// The corners in order with, after each, the points of its side where the value
// passes a stripe boundary: the outline of the triangle cut at every boundary.
void StripeRing(const TZebraPoint (&Corner)[3], std::vector<TZebraPoint>& ring) {
  ring.clear();
  for (int i = 0; i < 3; ++i) {
    const TZebraPoint& a = Corner[i];
    const TZebraPoint& b = Corner[(i + 1) % 3];
    ring.push_back(a);
    if (a.Value < b.Value) {
      for (long double m = std::floor(a.Value / StripeWidth) + 1; m * StripeWidth < b.Value; ++m)
        ring.push_back({Between(a, b, m * StripeWidth), m * StripeWidth});
    } else if (a.Value > b.Value) {
      for (long double m = std::ceil(a.Value / StripeWidth) - 1; m * StripeWidth > b.Value; --m)
        ring.push_back({Between(a, b, m * StripeWidth), m * StripeWidth});
    }
  }
}

void DrawStripe(TVeskViewport& Viewport, const std::vector<const TZebraPoint*>& Polygon, const TRGB& C,
                uint8_t Alpha) {
  for (size_t m = 2; m < Polygon.size(); ++m)
    Viewport.DrawShadedTriangle(Polygon[0]->P, Polygon[m - 1]->P, Polygon[m]->P, C.R, C.G, C.B, Alpha);
}

void DrawZebraTriangle(TVeskViewport& Viewport, const T3DCoordinate& Eye, const T3DCoordinate (&P)[3],
                       const T3DCoordinate (&N)[3], const TZebraColours& Colours, TZebraScratch& Scratch) {
  TZebraPoint corner[3];
  for (int i = 0; i < 3; ++i) corner[i] = {P[i], ZebraValue(Eye, P[i], N[i])};
  const long double lowest = std::min({corner[0].Value, corner[1].Value, corner[2].Value});
  const long double highest = std::max({corner[0].Value, corner[1].Value, corner[2].Value});
  const int lo = std::max(static_cast<int>(std::trunc(lowest / StripeWidth)), 0);
  const int hi = std::min(static_cast<int>(std::trunc(highest / StripeWidth)), LastStripe);
  auto colour = [&Colours](int Stripe) -> const TRGB& { return Stripe % 2 ? Colours.Odd : Colours.Even; };
  if (lo >= hi) {
    const TRGB& c = colour(std::min(lo, LastStripe));
    Viewport.DrawShadedTriangle(P[0], P[1], P[2], c.R, c.G, c.B, Colours.Alpha);
    return;
  }
  StripeRing(corner, Scratch.Ring);
  std::vector<const TZebraPoint*>& polygon = Scratch.Polygon;
  for (int k = lo; k <= hi; ++k) {
    const long double bottom = k * StripeWidth - StripeTolerance, top = (k + 1) * StripeWidth + StripeTolerance;
    polygon.clear();
    for (const TZebraPoint& q : Scratch.Ring)
      if (q.Value >= bottom && q.Value <= top) polygon.push_back(&q);
    DrawStripe(Viewport, polygon, colour(k), Colours.Alpha);
  }
}

// At a crease or corner the surface has no single normal: each triangle there
// takes its own.
T3DCoordinate ZebraNormal(const TPlacement& Place, const TVesksubdivisionPoint& Point, const T3DCoordinate& Facet) {
  if (Point.VertexType == vtCrease || Point.VertexType == vtCorner) return Facet;
  return Place.Normal(Point.FGetCoordinate(), Point.FGetVertexNormal());
}

void ShadeZebra(const TVeskSubdivisionControlFace& Face, TVeskViewport& Viewport, bool Mirror,
                const TZebraColours& Colours) {
  T3DCoordinate eye;
  Viewport.RotateFromCamera(Viewport.GetCameraLocation(), eye);
  TZebraScratch scratch;
  ForEachSide(*Face.Owner, Mirror, [&](const TPlacement& Place) {
    ForEachFanTriangle(Face, [&](const TVesksubdivisionPoint& A, const TVesksubdivisionPoint& B,
                                 const TVesksubdivisionPoint& C) {
      const T3DCoordinate p[3] = {Place(A.FGetCoordinate()), Place(B.FGetCoordinate()), Place(C.FGetCoordinate())};
      const T3DCoordinate facet = TriangleNormal(p[0], p[1], p[2]);
      const T3DCoordinate n[3] = {ZebraNormal(Place, A, facet), ZebraNormal(Place, B, facet),
                                  ZebraNormal(Place, C, facet)};
      DrawZebraTriangle(Viewport, eye, p, n, Colours, scratch);
    });
  });
}

// ---------------------------------------------------------------------------
// Flat shading and the developability check

void ShadeFlat(const TVeskSubdivisionControlFace& Face, TVeskViewport& Viewport, bool Mirror, const TRGB& C,
               uint8_t Alpha) {
  ForEachSide(*Face.Owner, Mirror, [&](const TPlacement& Place) {
    ForEachFanTriangle(Face, [&](const TVesksubdivisionPoint& A, const TVesksubdivisionPoint& B,
                                 const TVesksubdivisionPoint& D) {
      Viewport.DrawShadedTriangle(Place(A.FGetCoordinate()), Place(B.FGetCoordinate()), Place(D.FGetCoordinate()),
                                  C.R, C.G, C.B, Alpha);
    });
  });
}

void ShadeDevelopability(const TVeskSubdivisionControlFace& Face, TVeskViewport& Viewport, bool Mirror) {
  const TVeskSubdivisionSurface& s = *Face.Owner;
  ForEachSide(s, Mirror, [&](const TPlacement& Place) {
    ForEachFanTriangle(Face, [&](const TVesksubdivisionPoint& A, const TVesksubdivisionPoint& B,
                                 const TVesksubdivisionPoint& C) {
      Viewport.DrawDevelopabilityTriangle(Place(A.FGetCoordinate()), Place(B.FGetCoordinate()),
                                          Place(C.FGetCoordinate()), GaussCurvatureOf(s, &A), GaussCurvatureOf(s, &B),
                                          GaussCurvatureOf(s, &C));
    });
  });
}

TRGB CurvatureColour(const TVeskSubdivisionSurface& Surface, const TVesksubdivisionPoint& P, float MaxValue,
                     float MinValue) {
  TRGB c;
  SpectrumColor(CurvatureSpectrumFraction(GaussCurvatureOf(Surface, &P), MaxValue, MinValue), c.R, c.G, c.B);
  return c;
}

}  // namespace

void TVeskSubdivisionControlFace::DrawShaded(TVeskViewport& Viewport) const {
  const TVeskSubdivisionSurface& s = *Owner;
  const bool mirror = FLayer && FLayer->FGetSymmetric() && s.DrawMirror;
  const TRGB layer = Channels(TVeskSubdivisionLayer::FGetColor(FLayer));
  const uint8_t alpha = FLayer ? FLayer->AlphaBlend : 255;
  switch (Viewport.GetViewportMode()) {
    case vmWireFrame: return;
    case vmShadeZebra: ShadeZebra(*this, Viewport, mirror, {layer, Channels(s.ZebraStripeColor), alpha}); return;
    case vmShadeDevelopable: ShadeDevelopability(*this, Viewport, mirror); return;
    case vmShadeGauss: DrawCurvature(Viewport, s.MaxGaussCurvature, s.MinGaussCurvature); return;
    default:
      if (s.ShadeUnderWater && FLayer && FLayer->FGetUseForHydrostatics())
        ShadeWithWaterline(*this, Viewport, mirror, {layer, Channels(s.UnderWaterColor), alpha});
      else
        ShadeFlat(*this, Viewport, mirror, layer, alpha);
  }
}

void TVeskSubdivisionControlFace::DrawCurvature(TVeskViewport& Viewport, float MaxValue, float MinValue) const {
  const TVeskSubdivisionSurface& s = *Owner;
  const bool mirror = FLayer && FLayer->FGetSymmetric() && s.DrawMirror;
  ForEachSide(s, mirror, [&](const TPlacement& Place) {
    ForEachFanTriangle(*this, [&](const TVesksubdivisionPoint& A, const TVesksubdivisionPoint& B,
                                  const TVesksubdivisionPoint& C) {
      const TRGB a = CurvatureColour(s, A, MaxValue, MinValue), b = CurvatureColour(s, B, MaxValue, MinValue),
                 c = CurvatureColour(s, C, MaxValue, MinValue);
      Viewport.DrawGouraudTriangle(Place(A.FGetCoordinate()), Place(B.FGetCoordinate()), Place(C.FGetCoordinate()),
                                   a.R, a.G, a.B, b.R, b.G, b.B, c.R, c.G, c.B);
    });
  });
}
