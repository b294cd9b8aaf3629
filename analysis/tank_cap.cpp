#include "analysis/tank_cap.h"

#include <cmath>

#include "geometry/curves/spline.h"

namespace {

// A distance this small counts as lying on the clipping plane.
constexpr float OnPlaneTolerance = 1e-5f;
// Ends of a section this far apart leave it open.
constexpr float OpenSectionGap = 1e-4f;
// An aft or fore section whose ends lie this far apart is carried to the centre plane.
constexpr float SectionEndGap = 1e-5f;
// The ends of an open section mirror each other when they agree this closely.
constexpr float MirrorTolerance = 0.001f;

// The first element the crossing of an edge from P to C may keep: 0 (the hull)
// when one end lies on the hull alone, or when both lie on the hull and on
// different planes besides; 1 otherwise.
int FirstKeptElement(uint8_t P, uint8_t C) {
  if (P == csHull || C == csHull) return 0;
  if ((P & csHull) && (C & csHull) && P != C) return 0;
  return 1;
}

uint8_t CrossingSet(uint8_t P, uint8_t C, int K, int S) {
  if (K == S) return 0;
  const uint8_t kept = static_cast<uint8_t>(0xFFu << FirstKeptElement(P, C));
  return static_cast<uint8_t>((P & C & kept) | csPlane(K));
}

bool MirrorImages(const T3DCoordinate& A, const T3DCoordinate& B) {
  return std::fabs(A.X - B.X) <= MirrorTolerance && std::fabs(A.Z - B.Z) <= MirrorTolerance &&
         std::fabs(A.Y + B.Y) <= MirrorTolerance && std::fabs(A.Y - B.Y) > MirrorTolerance;
}

}  // namespace

TVeskCapPolygon CapPolygonFromSection(const TVeskSpline& Section, bool ToCentrePlane) {
  TVeskCapPolygon polygon;
  const int32_t n = Section.FGetNumberOfPoints();
  polygon.reserve(static_cast<size_t>(n) + 3);
  for (int32_t i = 0; i < n; ++i) polygon.push_back({Section.FGetPoint(i), csHull});
  if (n < 2) return polygon;
  if (ToCentrePlane && PointDistance(polygon.front().P, polygon.back().P) > SectionEndGap) {
    // The line down to the centre plane runs across the plane, off the hull: a
    // vertex on it taken for one on the hull would be joined to the nearest hull
    // point instead of the cap's own corner.
    const T3DCoordinate first = polygon.front().P, last = polygon.back().P;
    if (first.Y > 0) polygon.insert(polygon.begin(), {SetCoordinate(first.X, 0, first.Z), csClosingSegment});
    if (last.Y > 0) polygon.push_back({SetCoordinate(last.X, 0, last.Z), csClosingSegment});
  }
  const T3DCoordinate first = polygon.front().P, last = polygon.back().P;
  if (PointDistance(first, last) <= OpenSectionGap) return polygon;
  polygon.back().OnSurfaces |= csClosingSegment;
  T3DCoordinate closing = PointMidpoint(first, last);
  if (MirrorImages(first, last)) closing.Y = 0;
  polygon.push_back({closing, csClosingSegment});
  return polygon;
}

void ClipCapPolygon(TVeskCapPolygon& Polygon, const TVeskPlane& Plane, int K, int S) {
  if (Polygon.empty()) return;
  std::vector<float> distance(Polygon.size());
  for (size_t i = 0; i < Polygon.size(); ++i) {
    const float d = SignedPlaneDistance(Polygon[i].P, Plane);
    distance[i] = std::fabs(d) < OnPlaneTolerance ? 0.0f : d;
  }
  const uint8_t onK = K == S ? 0 : csPlane(K);
  TVeskCapPolygon clipped;
  clipped.reserve(Polygon.size() + 2);
  size_t previous = Polygon.size() - 1;
  for (size_t current = 0; current < Polygon.size(); previous = current++) {
    const float dp = distance[previous], dc = distance[current];
    const TVeskCapVertex& p = Polygon[previous];
    TVeskCapVertex c = Polygon[current];
    if ((dp < 0 && dc > 0) || (dp > 0 && dc < 0) || (dp != 0 && dc == 0)) {
      const float t = -dp / (dc - dp);
      clipped.push_back({InterpolatePoint(p.P, c.P, t), CrossingSet(p.OnSurfaces, c.OnSurfaces, K, S)});
      if (dc < 0) clipped.push_back(c);
      continue;
    }
    if (dc > 0) continue;
    if (dc == 0) c.OnSurfaces |= onK;
    clipped.push_back(c);
  }
  Polygon.swap(clipped);
}
