#pragma once
// The caps that close a compartment cut out of the hull: each bounding plane's
// section of the hull becomes a polygon of cap vertices, which the other planes
// clip to the compartment's box. Every vertex remembers what it lies on, so that
// the compartment can join it to the hull's own points (on the hull) or to the
// corners the caps share (on the planes only).

#include <cstdint>
#include <vector>

#include "foundation/vector_math.h"

class TVeskSpline;

// What a cap vertex lies on: bit 0 the hull surface, bit k (1 to 6) bounding
// plane k, bit 7 the segment that closes an open section.
inline constexpr uint8_t csHull = 1u << 0;
inline constexpr uint8_t csClosingSegment = 1u << 7;
inline constexpr uint8_t csPlane(int K) { return static_cast<uint8_t>(1u << K); }

struct TVeskCapVertex {
  T3DCoordinate P;
  uint8_t OnSurfaces = 0;
};

using TVeskCapPolygon = std::vector<TVeskCapVertex>;

// The section's points as vertices on the hull. With ToCentrePlane (the aft and
// fore planes) a section whose ends lie apart is first carried down to the centre
// plane from each end that lies off it (y > 0); those new ends lie on the closing
// segment, not on the hull. A section whose ends then lie more than 1e-4 apart is
// open: its last vertex also lies on the closing segment, and a vertex on that
// segment alone closes it at the middle of the two ends, in the centre plane when
// the ends are each other's mirror images.
TVeskCapPolygon CapPolygonFromSection(const TVeskSpline& Section, bool ToCentrePlane);

// Keeps the part of Polygon, which lies on bounding plane S, that is behind or on
// plane K (Plane). A vertex made where an edge crosses K lies on K and on what both
// ends of the edge lie on, but not on the hull when the two ends also lie on the
// same bounding planes (the edge then runs across those planes, off the hull); on a
// polygon of its own plane (K = S) such a vertex lies on nothing. A vertex already
// on K (within 1e-5) is marked as lying on it.
void ClipCapPolygon(TVeskCapPolygon& Polygon, const TVeskPlane& Plane, int K, int S);
