// Plane sections of the polygon mesh: the faces are cut into segments, the
// segments chained into polylines and the polylines joined.

#include <algorithm>
#include <cmath>
#include <unordered_set>
#include <vector>

#include "geometry/curves/curve.h"
#include "geometry/curves/curve_join.h"
#include "geometry/mesh/poly_mesh.h"
#include "geometry/curves/polyline.h"

namespace {

constexpr float SectionTolerance = 1e-5f;
constexpr float JoinDistance = 1e-4f;

struct TCrossing {
  T3DCoordinate Point;
  const TVeskPolyMeshEdge* Edge = nullptr;
};

struct TSegment {
  TCrossing End1, End2;
};

bool Near(const T3DCoordinate& A, const T3DCoordinate& B) { return PointDistance(A, B) < JoinDistance; }

// An edge lying in the plane is a section line of its own where it bounds the
// shell or where the shell leaves the plane beside it.
bool EdgeMakesSection(const TVeskPolyMeshEdge* Edge) {
  if (Edge->FGetNumberOfFaces() == 1) return true;
  for (const TVeskPolyMeshFace* f : Edge->Faces)
    for (const TVeskPolyMeshPoint* p : f->Points)
      if (std::fabs(p->DistanceScratch) >= SectionTolerance) return true;
  return false;
}

// Duplicates (the same edge, the same place) come from a crossing found twice,
// once at each face side meeting at a corner.
void RemoveDuplicates(std::vector<TCrossing>& Entries) {
  if (Entries.size() < 2) return;
  if (Entries.back().Edge == Entries.front().Edge && Near(Entries.back().Point, Entries.front().Point))
    Entries.pop_back();
  for (size_t i = 1; i < Entries.size();) {
    if (Entries[i].Edge == Entries[i - 1].Edge && Near(Entries[i].Point, Entries[i - 1].Point))
      Entries.erase(Entries.begin() + static_cast<long>(i - 1));
    else ++i;
  }
}

// Pairs the crossings of one face into segments. Two are one segment; more (a face
// that is not convex) are ordered along their common line, where inside and
// outside alternate.
void PairCrossings(std::vector<TCrossing>& Entries, std::vector<TSegment>& Segments) {
  if (Entries.size() < 2) return;
  if (Entries.size() > 2) {
    const T3DCoordinate origin = Entries.front().Point;
    T3DCoordinate far = origin;
    for (const TCrossing& c : Entries)
      if (SquaredDistance(c.Point, origin) > SquaredDistance(far, origin)) far = c.Point;
    const T3DCoordinate direction = SubtractVector(far, origin);
    std::stable_sort(Entries.begin(), Entries.end(), [&](const TCrossing& A, const TCrossing& B) {
      return DotProduct(SubtractVector(A.Point, origin), direction) < DotProduct(SubtractVector(B.Point, origin), direction);
    });
  }
  for (size_t i = 0; i + 1 < Entries.size(); i += 2) Segments.push_back({Entries[i], Entries[i + 1]});
}

// Grows the open curve by one segment at its tail or head; false when none fits.
bool JoinSegment(TVeskPolyLine& Curve, TCrossing& Head, TCrossing& Tail, std::vector<TSegment>& Segments) {
  for (size_t i = 0; i < Segments.size(); ++i) {
    const TSegment& s = Segments[i];
    int end = 0;  // 1: S's first end meets the tail, 2: its second; 3, 4 the same at the head
    if (Tail.Edge == s.End1.Edge && Near(s.End1.Point, Tail.Point)) end = 1;
    else if (Tail.Edge == s.End2.Edge && Near(s.End2.Point, Tail.Point)) end = 2;
    else if (Head.Edge == s.End1.Edge && Near(s.End1.Point, Head.Point)) end = 3;
    else if (Head.Edge == s.End2.Edge && Near(s.End2.Point, Head.Point)) end = 4;
    else if (s.End1.Edge && s.End1.Edge == s.End2.Edge) {
      // A segment along an edge meets the curve at a point of the neighbouring edges.
      auto touches = [&](const TVeskPolyMeshEdge* E) {
        return E && (E->StartPoint->Edges.IndexOf(s.End1.Edge) >= 0 || E->EndPoint->Edges.IndexOf(s.End1.Edge) >= 0);
      };
      if (touches(Head.Edge) || touches(Tail.Edge)) {
        if (Near(s.End1.Point, Tail.Point)) end = 1;
        else if (Near(s.End2.Point, Tail.Point)) end = 2;
        else if (Near(s.End1.Point, Head.Point)) end = 3;
        else if (Near(s.End2.Point, Head.Point)) end = 4;
      }
    }
    if (end == 0) continue;
    const TCrossing other = (end == 1 || end == 3) ? s.End2 : s.End1;
    if (end <= 2) {
      Curve.Add(other.Point);
      Tail = other;
    } else {
      Curve.InsertPoint(0, other.Point);
      Head = other;
    }
    Segments.erase(Segments.begin() + static_cast<long>(i));
    return true;
  }
  return false;
}

void ChainSegments(std::vector<TSegment>& Segments, TVeskPolyLineList& Curves) {
  while (!Segments.empty()) {
    auto curve = std::make_unique<TVeskPolyLine>();
    curve->FSetCapacity(static_cast<int32_t>(Segments.size()) + 1);
    const TSegment start = Segments.back();
    Segments.pop_back();
    curve->Add(start.End1.Point);
    curve->Add(start.End2.Point);
    TCrossing head = start.End1, tail = start.End2;
    while (JoinSegment(*curve, head, tail, Segments)) {
    }
    Curves.push_back(std::move(curve));
  }
}

}  // namespace

bool TVeskPolyMesh::IntersectPlane(const TVeskPlane& Plane, TVeskPolyLineList& Curves) {
  if (!BoxIntersectsPlane(FGetMin(), FGetMax(), Plane)) return false;
  for (TVeskPolyMeshPoint* p : FPoints) p->DistanceScratch = static_cast<float>(PlaneValue(p->FCoordinate, Plane));
  std::vector<TSegment> segments;
  std::unordered_set<const TVeskPolyMeshEdge*> taken;
  std::vector<TCrossing> entries;
  for (const TVeskPolyMeshFace* face : FFaces) {
    entries.clear();
    const int n = face->Points.Count();
    const TVeskPolyMeshPoint* prev = n > 0 ? face->Points[n - 1] : nullptr;
    for (const TVeskPolyMeshPoint* p : face->Points) {
      const float d1 = prev->DistanceScratch, d2 = p->DistanceScratch;
      if ((d1 < -SectionTolerance && d2 > SectionTolerance) || (d1 > SectionTolerance && d2 < -SectionTolerance)) {
        const float t = -d1 / (d2 - d1);
        const T3DCoordinate& a = prev->FCoordinate;
        const T3DCoordinate& b = p->FCoordinate;
        entries.push_back({SetCoordinate(a.X + t * (b.X - a.X), a.Y + t * (b.Y - a.Y), a.Z + t * (b.Z - a.Z)),
                           EdgeExists(prev, p)});
      } else if (std::fabs(d1) <= SectionTolerance && std::fabs(d2) <= SectionTolerance) {
        const TVeskPolyMeshEdge* e = EdgeExists(prev, p);
        if (e && !taken.count(e) && EdgeMakesSection(e)) {
          taken.insert(e);
          segments.push_back({{prev->FCoordinate, e}, {p->FCoordinate, e}});
        }
      } else if (std::fabs(d2) < SectionTolerance) {
        entries.push_back({p->FCoordinate, EdgeExists(prev, p)});
      }
      prev = p;
    }
    RemoveDuplicates(entries);
    PairCrossings(entries, segments);
  }
  TVeskPolyLineList found;
  ChainSegments(segments, found);
  if (found.size() > 1) JoinPolyLines(false, found, 0.001f);
  if (IsClosed) {
    for (auto& curve : found) {
      const int last = curve->FGetNumberOfPoints() - 1;
      if (PointDistance(curve->FGetPoint(0), curve->FGetPoint(last)) > 0.001f) curve->Color = clRed;
    }
  }
  const bool any = !found.empty();
  for (auto& curve : found) Curves.push_back(std::move(curve));
  return any;
}
