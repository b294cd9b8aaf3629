// Sections of the refined surface by a plane, chained into splines; points that a
// plane inserts into the control net; crease lines of the refined mesh.

#include <algorithm>
#include <cmath>
#include <deque>
#include <unordered_map>
#include <unordered_set>

#include "geometry/curves/curve_join.h"
#include "geometry/curves/spline.h"
#include "geometry/subdivision/detail/refine.h"
#include "geometry/subdivision/surface.h"

namespace {

constexpr float OnPlane = 1e-5f;
constexpr float SamePoint = 1e-4f;

// One place where a refined face meets the plane.
struct TCrossing {
  T3DCoordinate Point;
  bool Knuckle = false;
  const TVeskSubdivisionEdge* Edge = nullptr;
  bool Tangent = false;  // a corner on the plane with both its neighbours on one side
  // The corner of the mesh the crossing lies on, when it lies on one: the faces
  // around a corner name different edges for it, but the same corner.
  const TVesksubdivisionPoint* Vertex = nullptr;
};

struct TSegment {
  TCrossing End[2];
};

using TEdgeSet = std::unordered_set<const TVeskSubdivisionEdge*>;

inline bool Near(const T3DCoordinate& A, const T3DCoordinate& B) { return SquaredDistance(A, B) < SamePoint * SamePoint; }

inline T3DCoordinate Mirrored(const T3DCoordinate& P, bool Mirror) { return Mirror ? SetCoordinate(P.X, -P.Y, P.Z) : P; }

inline bool Crossing(float D1, float D2) { return (D1 < -OnPlane && D2 > OnPlane) || (D1 > OnPlane && D2 < -OnPlane); }

// An edge lying in the plane makes a section of its own when it is on the rim of
// the net or when a face on it leaves the plane.
bool EdgeGivesSection(const TVeskSubdivisionEdge* Edge, const TVeskPlane& Plane, bool Mirror) {
  if (Edge->FGetNumberOfFaces() == 1) return true;
  for (const TVeskSubdivisionFace* face : Edge->Faces)
    for (const TVesksubdivisionPoint* p : face->Points)
      if (std::fabs(PlaneDistance(Mirrored(p->FGetCoordinate(), Mirror), Plane)) > OnPlane) return true;
  return false;
}

bool EndKnuckle(const TVeskSubdivisionEdge* Edge, const TVesksubdivisionPoint* End) {
  return Edge->Crease ? End->VertexType == vtCorner : End->VertexType != vtRegular;
}

// Removes crossings that repeat their neighbour on the same edge.
void DropRepeats(std::vector<TCrossing>& Entries) {
  if (Entries.size() < 2) return;
  if (Entries.back().Edge == Entries.front().Edge && Near(Entries.back().Point, Entries.front().Point))
    Entries.pop_back();
  for (size_t i = 1; i < Entries.size();) {
    if (Entries[i].Edge == Entries[i - 1].Edge && Near(Entries[i].Point, Entries[i - 1].Point))
      Entries.erase(Entries.begin() + static_cast<long>(i) - 1);
    else
      ++i;
  }
}

// Pairs the crossings of one face into the pieces of the section inside it. Two
// crossings make one piece; a face met more often (folded or tangent to the plane)
// is read along the section line, where inside and outside alternate.
void PairCrossings(std::vector<TCrossing>& Entries, std::vector<TSegment>& Segments) {
  if (Entries.size() > 2)
    Entries.erase(std::remove_if(Entries.begin(), Entries.end(), [](const TCrossing& C) { return C.Tangent; }),
                  Entries.end());
  if (Entries.size() < 2) return;
  if (Entries.size() > 2) {
    size_t far = 0;
    float best = -1;
    for (size_t i = 1; i < Entries.size(); ++i) {
      const float d = SquaredDistance(Entries[0].Point, Entries[i].Point);
      if (d > best) best = d, far = i;
    }
    const T3DCoordinate origin = Entries[0].Point;
    const T3DCoordinate axis = SubtractVector(Entries[far].Point, origin);
    auto along = [&](const TCrossing& C) { return DotProduct(SubtractVector(C.Point, origin), axis); };
    std::stable_sort(Entries.begin(), Entries.end(),
                     [&](const TCrossing& A, const TCrossing& B) { return along(A) < along(B); });
  }
  for (size_t i = 0; i + 1 < Entries.size(); i += 2) Segments.push_back({{Entries[i], Entries[i + 1]}});
}

// The edge along a side of a refined face. The refinement's arrays name it
// without a search through the edges of its ends, which lie all over memory;
// a face they do not hold has its edge looked up.
class TSideEdges {
public:
  explicit TSideEdges(const subdivision_detail::TRefinementCache* Cache) : FCache(Cache) {}

  // The side from corner Side of Face, which is A, to the next, B.
  const TVeskSubdivisionEdge* Of(const TVeskSubdivisionFace* Face, int Side, const TVesksubdivisionPoint* A,
                                 const TVesksubdivisionPoint* B) const {
    const int F = FCache ? FCache->LastLevelFace(Face) : -1;
    if (F >= 0) {
      const subdivision_detail::TRefinementLevel& L = FCache->Levels.back();
      const TVeskSubdivisionEdge* E = FCache->Objects->Edge(L.FaceEdges[static_cast<size_t>(L.FaceStart[F] + Side)]);
      if ((E->StartPoint == A && E->EndPoint == B) || (E->StartPoint == B && E->EndPoint == A)) return E;
    }
    return TVeskSubdivisionSurface::EdgeExists(A, B);
  }

private:
  const subdivision_detail::TRefinementCache* FCache;
};

// Walks one refined face (mirrored in y = 0 when asked) and adds its pieces. Its
// corners come from Corners, indices into Positions, where the caller has them:
// the point objects, all over memory, are then visited only where the plane
// meets the face.
void CutFace(const TVeskSubdivisionFace* Face, const float* Positions, const int* Corners, const TVeskPlane& Plane,
             bool Mirror, const TSideEdges& Sides, TEdgeSet& Taken, std::vector<TCrossing>& Entries,
             std::vector<TSegment>& Segments) {
  const int n = Face->FGetNumberOfPoints();
  if (n < 2) return;
  Entries.clear();
  // Refined faces have three or four corners; anything larger takes the slow road.
  constexpr int Few = 8;
  T3DCoordinate smallCorners[Few];
  float smallDistances[Few];
  std::vector<T3DCoordinate> largeCorners;
  std::vector<float> largeDistances;
  T3DCoordinate* corner = smallCorners;
  float* distance = smallDistances;
  if (n > Few) {
    largeCorners.resize(n);
    largeDistances.resize(n);
    corner = largeCorners.data();
    distance = largeDistances.data();
  }
  for (int i = 0; i < n; ++i) {
    const float* q = Corners ? Positions + 3 * static_cast<size_t>(Corners[i]) : nullptr;
    corner[i] = Mirrored(q ? T3DCoordinate{q[0], q[1], q[2]} : Face->FGetPoint(i)->FGetCoordinate(), Mirror);
    distance[i] = PlaneDistance(corner[i], Plane);
  }
  for (int i = 0; i < n; ++i) {
    const int before = (i + n - 1) % n;
    const float d1 = distance[before], d2 = distance[i];
    const T3DCoordinate a = corner[before], b = corner[i];
    if (Crossing(d1, d2)) {
      const float t = -d1 / (d2 - d1);
      const TVeskSubdivisionEdge* edge = Sides.Of(Face, before, Face->FGetPoint(before), Face->FGetPoint(i));
      Entries.push_back({SetCoordinate(a.X + t * (b.X - a.X), a.Y + t * (b.Y - a.Y), a.Z + t * (b.Z - a.Z)),
                         edge && edge->Crease, edge, false, nullptr});
    } else if (std::fabs(d1) <= OnPlane && std::fabs(d2) <= OnPlane) {
      const TVesksubdivisionPoint* prev = Face->FGetPoint(before);
      const TVesksubdivisionPoint* cur = Face->FGetPoint(i);
      const TVeskSubdivisionEdge* edge = Sides.Of(Face, before, prev, cur);
      if (edge && Taken.count(edge) == 0 && EdgeGivesSection(edge, Plane, Mirror)) {
        Taken.insert(edge);
        Segments.push_back({{{a, EndKnuckle(edge, prev), edge, false, prev}, {b, EndKnuckle(edge, cur), edge, false, cur}}});
      }
    } else if (std::fabs(d2) < OnPlane) {
      const TVesksubdivisionPoint* cur = Face->FGetPoint(i);
      const float d3 = distance[(i + 1) % n];
      const bool tangent = (d1 > OnPlane && d3 > OnPlane) || (d1 < -OnPlane && d3 < -OnPlane);
      Entries.push_back({b, cur->VertexType != vtRegular, Sides.Of(Face, before, Face->FGetPoint(before), cur), tangent, cur});
    }
  }
  DropRepeats(Entries);
  PairCrossings(Entries, Segments);
}

// The chain being grown: its points with their knuckles, and the crossing at each end.
struct TChain {
  std::deque<std::pair<T3DCoordinate, bool>> Points;
  TCrossing Head, Tail;
};

// True when S continues the chain; then S's far end is added.
bool Attach(TChain& Chain, const TSegment& S, bool ByEdge) {
  for (int atTail = 1; atTail >= 0; --atTail) {
    TCrossing& end = atTail ? Chain.Tail : Chain.Head;
    for (int k = 0; k < 2; ++k) {
      const TCrossing& mine = S.End[k];
      const bool sameEdge = end.Edge && mine.Edge == end.Edge;
      const bool sameVertex = end.Vertex && mine.Vertex == end.Vertex;
      if (ByEdge && !sameEdge && !sameVertex) continue;
      if (!Near(mine.Point, end.Point)) continue;
      const TCrossing& other = S.End[1 - k];
      auto& joint = atTail ? Chain.Points.back() : Chain.Points.front();
      joint.second = joint.second || mine.Knuckle;
      if (atTail) Chain.Points.emplace_back(other.Point, other.Knuckle);
      else Chain.Points.emplace_front(other.Point, other.Knuckle);
      end = other;
      return true;
    }
  }
  return false;
}

// A segment lying along an edge in the plane meets the chain's end edge at a point.
bool TouchesEnds(const TChain& Chain, const TSegment& S) {
  const TVeskSubdivisionEdge* edge = S.End[0].Edge;
  if (!edge || edge != S.End[1].Edge) return false;
  for (const TCrossing* end : {&Chain.Head, &Chain.Tail}) {
    if (!end->Edge) continue;
    for (const TVesksubdivisionPoint* p : {end->Edge->StartPoint, end->Edge->EndPoint})
      if (p && p->Edges.IndexOf(edge) >= 0) return true;
  }
  return false;
}

// Chains the segments into splines: edges decide which pieces meet, distances confirm.
void ChainSegments(std::vector<TSegment>& Segments, std::vector<std::unique_ptr<TVeskSpline>>& Curves) {
  std::unordered_map<const void*, std::vector<int>> byElement;  // edges and corners
  for (size_t i = 0; i < Segments.size(); ++i)
    for (const TCrossing& end : Segments[i].End) {
      if (end.Edge) byElement[end.Edge].push_back(static_cast<int>(i));
      if (end.Vertex) byElement[end.Vertex].push_back(static_cast<int>(i));
    }
  std::vector<uint8_t> used(Segments.size(), 0);
  int remaining = static_cast<int>(Segments.size());
  int last = remaining - 1;
  std::vector<int> candidates;
  while (remaining > 0) {
    while (used[last]) --last;
    TChain chain;
    const TSegment& first = Segments[last];
    chain.Points.emplace_back(first.End[0].Point, first.End[0].Knuckle);
    chain.Points.emplace_back(first.End[1].Point, first.End[1].Knuckle);
    chain.Head = first.End[0];
    chain.Tail = first.End[1];
    used[last] = 1;
    --remaining;
    for (bool grown = true; grown && remaining > 0;) {
      grown = false;
      candidates.clear();
      for (const TCrossing* end : {&chain.Tail, &chain.Head})
        for (const void* element : {static_cast<const void*>(end->Edge), static_cast<const void*>(end->Vertex)}) {
          const auto it = element ? byElement.find(element) : byElement.end();
          if (it != byElement.end()) candidates.insert(candidates.end(), it->second.begin(), it->second.end());
        }
      std::sort(candidates.begin(), candidates.end());
      for (int i : candidates)
        if (!used[i] && Attach(chain, Segments[i], true)) {
          used[i] = 1, --remaining, grown = true;
          break;
        }
      if (grown) continue;
      // Pieces along edges in the plane, then any piece whose end meets the chain.
      for (int pass = 0; pass < 2 && !grown; ++pass)
        for (size_t i = 0; i < Segments.size() && !grown; ++i)
          if (!used[i] && (pass == 1 || TouchesEnds(chain, Segments[i])) && Attach(chain, Segments[i], false)) {
            used[i] = 1, --remaining, grown = true;
          }
    }
    auto spline = std::make_unique<TVeskSpline>();
    spline->FSetCapacity(static_cast<int32_t>(chain.Points.size()));
    for (const auto& [point, knuckle] : chain.Points) {
      spline->Add(point);
      if (knuckle) spline->FSetKnuckle(spline->FGetNumberOfPoints() - 1, true);
    }
    Curves.push_back(std::move(spline));
  }
}

T3DCoordinate MirrorMin(const T3DCoordinate& Min, const T3DCoordinate& Max) { return SetCoordinate(Min.X, -Max.Y, Min.Z); }
T3DCoordinate MirrorMax(const T3DCoordinate& Min, const T3DCoordinate& Max) { return SetCoordinate(Max.X, -Min.Y, Max.Z); }

// The plane as the faces are cut with it: a cut in the centre plane runs just
// inside the positive side, clear of the points and edges lying in it, and is put
// back on the plane afterwards (FinishCut).
TVeskPlane CutPlane(const TVeskPlane& Plane, bool& Centre) {
  TVeskPlane plane = Plane;
  Centre = std::fabs(std::fabs(Plane.b) - 1) < 1e-5f && std::fabs(Plane.d) < 1e-4f;
  if (Centre) plane.d = Plane.b > 0 ? -1e-4f : 1e-4f;
  return plane;
}

// Whether the box of a control face, or of its mirror image, meets the plane.
bool FaceMeetsPlane(const TVeskSubdivisionControlFace& Face, const TVeskPlane& Plane, bool Mirror) {
  return Mirror ? BoxIntersectsPlane(MirrorMin(Face.Min, Face.Max), MirrorMax(Face.Min, Face.Max), Plane)
                : BoxIntersectsPlane(Face.Min, Face.Max, Plane);
}

bool SurfaceMeetsPlane(const T3DCoordinate& Min, const T3DCoordinate& Max, const TVeskPlane& Plane, bool BothSides) {
  return BoxIntersectsPlane(Min, Max, Plane) ||
         (BothSides && BoxIntersectsPlane(MirrorMin(Min, Max), MirrorMax(Min, Max), Plane));
}

// The pieces of the cut as splines; those that shrink to a point are dropped.
bool FinishCut(std::vector<TSegment>& Segments, bool Centre, std::vector<std::unique_ptr<TVeskSpline>>& Curves) {
  if (Centre)
    for (TSegment& s : Segments) s.End[0].Point.Y = s.End[1].Point.Y = 0;
  std::vector<std::unique_ptr<TVeskSpline>> found;
  ChainSegments(Segments, found);
  if (found.size() > 1) JoinCurves(false, found, 0.01f);
  for (size_t i = found.size(); i-- > 0;) {
    TVeskSpline& curve = *found[i];
    if (curve.FGetNumberOfPoints() < 2) continue;
    T3DCoordinate lo = curve.FGetPoint(0), hi = lo;
    for (int k = 1; k < curve.FGetNumberOfPoints(); ++k) UpdateMinMax(curve.FGetPoint(k), lo, hi);
    if (SquaredDistance(lo, hi) < 0.001f) found.erase(found.begin() + static_cast<long>(i));
  }
  for (auto& curve : found) Curves.push_back(std::move(curve));
  return !found.empty();
}

}  // namespace

bool TVeskSubdivisionSurface::IntersectPlane(const TVeskPlane& Plane, bool BothSides,
                                             const TFasterList<TVeskSubdivisionLayer>& ALayers,
                                             std::vector<std::unique_ptr<TVeskSpline>>& Curves) {
  if (!Build) Rebuild();
  if (!SurfaceMeetsPlane(Min, Max, Plane, BothSides)) return false;
  bool centre = false;
  const TVeskPlane plane = CutPlane(Plane, centre);

  std::vector<TSegment> segments;
  segments.reserve(50);
  std::vector<TCrossing> entries;
  entries.reserve(10);
  TEdgeSet taken, takenMirrored;
  const TSideEdges sides(FRefinement.get());
  for (const TVeskSubdivisionLayer* layer : ALayers) {
    if (!layer) continue;
    const bool mirror = BothSides && layer->FGetSymmetric();
    for (int i = 0; i < layer->FGetNumberOfFaces(); ++i) {
      const TVeskSubdivisionControlFace* face = layer->FGetFace(i);
      if (FaceMeetsPlane(*face, plane, false))
        for (const TVeskSubdivisionFace* child : face->Children)
          CutFace(child, nullptr, nullptr, plane, false, sides, taken, entries, segments);
      if (mirror && FaceMeetsPlane(*face, plane, true))
        for (const TVeskSubdivisionFace* child : face->Children)
          CutFace(child, nullptr, nullptr, plane, true, sides, takenMirrored, entries, segments);
    }
  }
  return FinishCut(segments, centre, Curves);
}

bool TVeskSubdivisionSurface::IntersectFaces(const TVeskPlane& Plane, const std::vector<TPlaneCutFace>& Faces,
                                             std::vector<std::unique_ptr<TVeskSpline>>& Curves) const {
  if (!SurfaceMeetsPlane(Min, Max, Plane, true)) return false;
  bool centre = false;
  const TVeskPlane plane = CutPlane(Plane, centre);

  std::vector<TSegment> segments;
  std::vector<TCrossing> entries;
  TEdgeSet taken, takenMirrored;
  const TSideEdges sides(FRefinement.get());
  // The box test of a control face is made once for the run of its children.
  const TVeskSubdivisionControlFace* tested = nullptr;
  bool testedMirror = false, meets = false;
  for (const TPlaneCutFace& cut : Faces) {
    const TVeskSubdivisionControlFace* face = cut.Control;
    if (face != tested || cut.Mirror != testedMirror) {
      tested = face;
      testedMirror = cut.Mirror;
      meets = FaceMeetsPlane(*face, plane, cut.Mirror);
    }
    if (meets)
      CutFace(cut.Face, cut.Positions, cut.Corners, plane, cut.Mirror, sides, cut.Mirror ? takenMirrored : taken,
              entries, segments);
  }
  return FinishCut(segments, centre, Curves);
}

bool TVeskSubdivisionSurface::IntersectLayers(const TVeskPlane& Plane, bool ForHydrostatics, bool BothSides,
                                              std::vector<std::unique_ptr<TVeskSpline>>& Curves) {
  TFasterList<TVeskSubdivisionLayer> layers;
  for (TVeskSubdivisionLayer* layer : FLayers)
    if (ForHydrostatics ? layer->FGetUseForHydrostatics() : layer->FGetUseInIntersections()) layers.Add(layer);
  return IntersectPlane(Plane, BothSides, layers, Curves);
}

void TVeskSubdivisionSurface::InsertPlanePoints(const TVeskPlane& Plane, bool AddCurve) {
  // Only the edges of the net as it was are split: the pieces of a split edge end
  // on the plane, and splitting them again for rounding errors would never end.
  std::vector<TVeskSubdivisionControlPoint*> added;
  const int edges = FControlEdges.Count();
  for (int i = 0; i < edges && i < FControlEdges.Count(); ++i) {
    TVeskSubdivisionControlEdge* edge = FControlEdges[i];
    if (!edge->FGetVisible()) continue;
    const T3DCoordinate a = edge->StartPoint->FGetCoordinate(), b = edge->EndPoint->FGetCoordinate();
    const float d1 = PlaneDistance(a, Plane), d2 = PlaneDistance(b, Plane);
    if (!Crossing(d1, d2)) continue;
    const float t = -d1 / (d2 - d1);
    added.push_back(edge->InsertControlPoint(SetCoordinate(a.X + t * (b.X - a.X), a.Y + t * (b.Y - a.Y), a.Z + t * (b.Z - a.Z))));
  }
  if (added.empty()) return;
  // Splitting a face deletes it; the walk below still compares with the face it split.
  TVeskSurfaceOperation operation(*this);
  std::sort(added.begin(), added.end(),
            [](const TVeskSubdivisionControlPoint* A, const TVeskSubdivisionControlPoint* B) { return A->Serial() < B->Serial(); });
  const std::unordered_set<const TVesksubdivisionPoint*> isNew(added.begin(), added.end());

  TFasterList<TVeskSubdivisionEdge> joins;
  for (TVeskSubdivisionControlPoint* p : added) {
    for (int j = 0; j < p->FGetNumberOfFaces();) {
      auto* face = static_cast<TVeskSubdivisionControlFace*>(p->FGetFace(j));
      TVeskSubdivisionControlPoint* partner = nullptr;
      for (TVesksubdivisionPoint* q : face->Points)
        if (q != p && isNew.count(q) && !EdgeExists(p, q)) {
          partner = static_cast<TVeskSubdivisionControlPoint*>(q);
          break;
        }
      if (!partner) {
        ++j;
        continue;
      }
      TVeskSubdivisionControlEdge* edge = face->InsertEdge(p, partner);
      // A split that did not happen leaves the face in place: go on with the next one.
      if (!edge || p->FGetFace(j) == face) ++j;
      if (!edge) continue;
      edge->FSetSelected(true);
      joins.Add(edge);
    }
  }
  if (AddCurve) {
    TVeskPointChains chains;
    ExtractPointChains(joins, chains);
    for (const auto& chain : chains) {
      if (chain.Count() < 2) continue;
      auto* curve = new TVeskSubdivisionControlCurve(this);
      for (TVesksubdivisionPoint* q : chain) curve->AddPoint(static_cast<TVeskSubdivisionControlPoint*>(q));
      AddControlCurve(curve);
      curve->AttachToEdges();
    }
  }
  FSetBuild(false);
}

void TVeskSubdivisionSurface::ExtractCreaseLines(TVeskPointChains& Lines) {
  std::vector<TVeskSubdivisionEdge*> creases;
  for (TVeskSubdivisionEdge* edge : Edges)
    if (edge->Crease) creases.push_back(edge);
  std::sort(creases.begin(), creases.end(),
            [](const TVeskSubdivisionEdge* A, const TVeskSubdivisionEdge* B) { return A->Serial() < B->Serial(); });
  std::unordered_set<const TVeskSubdivisionEdge*> left(creases.begin(), creases.end());
  while (!creases.empty()) {
    TVeskSubdivisionEdge* start = creases.back();
    creases.pop_back();
    if (!left.erase(start)) continue;
    std::deque<TVeskSubdivisionEdge*> chain{start};
    for (TVeskSubdivisionEdge* e = start->PreviousEdge(); e && left.erase(e); e = e->PreviousEdge()) chain.push_front(e);
    for (TVeskSubdivisionEdge* e = start->NextEdge(); e && left.erase(e); e = e->NextEdge()) chain.push_back(e);
    TFasterList<TVeskSubdivisionEdge> edges;
    for (TVeskSubdivisionEdge* e : chain) edges.Add(e);
    Lines.push_back(EdgeChainToPoints(edges));
  }
}
