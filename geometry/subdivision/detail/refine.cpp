// Refinement of the subdivision surface: from the control net (or the current
// refined mesh) to flat level arrays, through the levels, and back to the point,
// edge and face objects of the last level. A rebuild after the net's points only
// moved re-evaluates the kept arrays and writes the positions into the kept objects.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <unordered_map>

#include "foundation/message_dialog.h"
#include "geometry/subdivision/detail/refine.h"
#include "geometry/subdivision/surface.h"

namespace subdivision_detail {
namespace {

const char* const SplitError = "Error in TVeskSubdivisionFace.Subdivide";

inline uint64_t PairKey(int A, int B) {
  if (A > B) std::swap(A, B);
  return (static_cast<uint64_t>(static_cast<uint32_t>(A)) << 32) | static_cast<uint32_t>(B);
}

// A mesh to be refined, as the objects give it.
struct TMeshSource {
  std::vector<TVesksubdivisionPoint*> Points;
  std::vector<TVeskSubdivisionEdge*> Edges;
  std::vector<int> EdgeOwners;  // -1 on a control edge, else the control face
  std::vector<TVeskSubdivisionFace*> Faces;
  std::vector<int> FaceOwners;
  std::vector<std::vector<TVesksubdivisionPoint*>> Curves;
  bool ControlNet = false;
};

TMeshSource ControlNetSource(const TVeskSubdivisionSurface& S) {
  TMeshSource source;
  source.ControlNet = true;
  source.Points.assign(S.ControlPoints().begin(), S.ControlPoints().end());
  source.Edges.assign(S.ControlEdges().begin(), S.ControlEdges().end());
  source.EdgeOwners.assign(source.Edges.size(), -1);
  for (int i = 0; i < S.FGetNumberOfControlFaces(); ++i) {
    source.Faces.push_back(S.FGetControlFace(i));
    source.FaceOwners.push_back(i);
  }
  for (const TVeskSubdivisionControlCurve* curve : S.ControlCurves())
    source.Curves.emplace_back(curve->Points.begin(), curve->Points.end());
  return source;
}

TMeshSource RefinedMeshSource(const TVeskSubdivisionSurface& S) {
  TMeshSource source;
  source.Points.assign(S.Points.begin(), S.Points.end());
  source.Edges.assign(S.Edges.begin(), S.Edges.end());
  source.EdgeOwners.assign(source.Edges.size(), -1);
  for (int i = 0; i < S.FGetNumberOfControlFaces(); ++i) {
    const TVeskSubdivisionControlFace* face = S.FGetControlFace(i);
    for (TVeskSubdivisionEdge* edge : face->InteriorEdges) {
      source.Edges.push_back(edge);
      source.EdgeOwners.push_back(i);
    }
    for (TVeskSubdivisionFace* child : face->Children) {
      source.Faces.push_back(child);
      source.FaceOwners.push_back(i);
    }
  }
  for (const TVeskSubdivisionControlCurve* curve : S.ControlCurves())
    source.Curves.emplace_back(curve->RefinedPoints.begin(), curve->RefinedPoints.end());
  return source;
}

// Level 0 from the source. False when a face uses a point that is not in the mesh
// or has a side that no edge joins: such a net cannot be split.
bool CompileLevel(const TMeshSource& S, const TVeskSubdivisionSurface& Surface, TRefinementLevel& L,
                  TLevelPositions& Positions, std::vector<std::vector<int>>& CurvePoints) {
  std::unordered_map<const TVesksubdivisionPoint*, int> pointIndex;
  pointIndex.reserve(S.Points.size() * 2);
  for (size_t i = 0; i < S.Points.size(); ++i) pointIndex.emplace(S.Points[i], static_cast<int>(i));
  auto indexOf = [&](const TVesksubdivisionPoint* P) {
    const auto it = pointIndex.find(P);
    return it == pointIndex.end() ? -1 : it->second;
  };
  std::unordered_map<uint64_t, int> edgeAt;
  edgeAt.reserve(S.Edges.size() * 2);
  for (size_t i = 0; i < S.Edges.size(); ++i) {
    const int a = indexOf(S.Edges[i]->StartPoint), b = indexOf(S.Edges[i]->EndPoint);
    if (a >= 0 && b >= 0 && a != b) edgeAt.emplace(PairKey(a, b), static_cast<int>(i));
  }

  // Faces, with the source edge of every side; edges count their faces.
  TLevelArray<int> faceVerts, faceStart{0}, faceOwner;
  std::vector<int> faceSourceEdges;
  std::vector<int> uses(S.Edges.size(), 0);
  for (size_t f = 0; f < S.Faces.size(); ++f) {
    const TVeskSubdivisionFace* face = S.Faces[f];
    const int n = face->FGetNumberOfPoints();
    if (n < 3) continue;  // no area to refine
    for (int k = 0; k < n; ++k) {
      const int a = indexOf(face->FGetPoint(k)), b = indexOf(face->FGetPoint((k + 1) % n));
      const auto it = a < 0 || b < 0 ? edgeAt.end() : edgeAt.find(PairKey(a, b));
      if (it == edgeAt.end()) return false;
      faceVerts.push_back(a);
      faceSourceEdges.push_back(it->second);
      ++uses[it->second];
    }
    faceStart.push_back(static_cast<int>(faceVerts.size()));
    faceOwner.push_back(S.FaceOwners[f]);
  }

  // Edges that no face uses take no part in the surface.
  std::unordered_map<const TVeskSubdivisionControlCurve*, int> curveIndex;
  for (int i = 0; i < Surface.FGetNumberOfControlCurves(); ++i) curveIndex.emplace(Surface.FGetControlCurve(i), i);
  std::vector<int> levelEdge(S.Edges.size(), -1), levelUses;
  L = TRefinementLevel();
  L.NumPoints = static_cast<int>(S.Points.size());
  L.NumOwners = Surface.FGetNumberOfControlFaces();
  for (size_t i = 0; i < S.Edges.size(); ++i) {
    if (uses[i] == 0) continue;
    const TVeskSubdivisionEdge* edge = S.Edges[i];
    levelEdge[i] = L.NumEdges();
    levelUses.push_back(uses[i]);
    L.EdgeVerts.push_back(indexOf(edge->StartPoint));
    L.EdgeVerts.push_back(indexOf(edge->EndPoint));
    uint8_t flags = 0;
    if (edge->Crease || uses[i] == 1) flags |= reCrease;
    if (S.ControlNet || edge->ControlEdge) flags |= reOnControlEdge;
    L.EdgeFlags.push_back(flags);
    const auto curve = curveIndex.find(edge->Curve);
    L.EdgeCurve.push_back(curve == curveIndex.end() ? -1 : curve->second);
    L.EdgeOwner.push_back(S.EdgeOwners[i]);
  }
  L.FaceStart = std::move(faceStart);
  L.FaceVerts = std::move(faceVerts);
  L.FaceOwner = std::move(faceOwner);
  BuildOwnerRanges(L);
  L.FaceEdges.resize(faceSourceEdges.size());
  for (size_t k = 0; k < faceSourceEdges.size(); ++k) L.FaceEdges[k] = levelEdge[faceSourceEdges[k]];

  // Point rules from the stored types and the sharp edges around each point.
  std::vector<int> sharp(L.NumPoints, 0), corners(L.NumPoints, 0);
  std::vector<uint8_t> boundary(L.NumPoints, 0);
  for (int e = 0; e < L.NumEdges(); ++e) {
    if (!(L.EdgeFlags[e] & reCrease)) continue;
    const bool rim = levelUses[e] == 1;
    for (int end = 0; end < 2; ++end) {
      ++sharp[L.EdgeVerts[2 * e + end]];
      if (rim) boundary[L.EdgeVerts[2 * e + end]] = 1;
    }
  }
  for (int v : L.FaceVerts) ++corners[v];
  L.PointMode.resize(L.NumPoints);
  L.PointType.resize(L.NumPoints);
  std::vector<float>& xyz = Positions.Positions;
  xyz.resize(3 * static_cast<size_t>(L.NumPoints));
  for (int p = 0; p < L.NumPoints; ++p) {
    L.PointMode[p] = PointRuleOf(S.Points[p]->VertexType, sharp[p], boundary[p] != 0, corners[p] > 0, L.PointType[p]);
    const T3DCoordinate& c = S.Points[p]->FGetCoordinate();
    xyz[3 * p] = c.X;
    xyz[3 * p + 1] = c.Y;
    xyz[3 * p + 2] = c.Z;
  }

  CurvePoints.clear();
  for (const auto& points : S.Curves) {
    std::vector<int> indexes;
    for (const TVesksubdivisionPoint* p : points) indexes.push_back(indexOf(p));
    if (std::find(indexes.begin(), indexes.end(), -1) != indexes.end()) indexes.clear();
    CurvePoints.push_back(std::move(indexes));
  }
  return true;
}

// Each level puts the edge point of every edge of a curve between the edge's ends.
void RefineCurvePoints(const TRefinementLevel& L, std::vector<std::vector<int>>& Curves) {
  std::unordered_map<uint64_t, int> curveEdge;
  for (int e = 0; e < L.NumEdges(); ++e)
    if (L.EdgeCurve[e] >= 0) curveEdge.emplace(PairKey(L.EdgeVerts[2 * e], L.EdgeVerts[2 * e + 1]), e);
  for (size_t c = 0; c < Curves.size(); ++c) {
    const std::vector<int>& old = Curves[c];
    std::vector<int> refined;
    refined.reserve(old.size() * 2);
    for (size_t j = 0; j < old.size(); ++j) {
      refined.push_back(old[j]);
      if (j + 1 == old.size()) break;
      const auto it = curveEdge.find(PairKey(old[j], old[j + 1]));
      if (it != curveEdge.end() && L.EdgeCurve[it->second] == static_cast<int>(c)) refined.push_back(L.NumPoints + it->second);
    }
    Curves[c] = std::move(refined);
  }
}

void EvaluateLevels(TRefinementCache& Cache, bool LimitPoints, const TRefineRegion* Region = nullptr) {
  const std::vector<TRefinementLevel>& levels = Cache.Levels;
  std::vector<TLevelPositions>& positions = Cache.Positions;
  for (size_t k = 0; k + 1 < levels.size(); ++k)
    RefinePositions(levels[k], positions[k], levels[k + 1], positions[k + 1], Region);
  if (LimitPoints && levels.size() > 1) ApplyLimitPositions(levels.back(), positions.back(), Region);
  Cache.LimitPoints = LimitPoints;
}

// The positions of the last level as the point objects carry them.
const std::vector<float>& FinalPositions(const TRefinementCache& Cache) {
  const TLevelPositions& P = Cache.Positions.back();
  return Cache.LimitPoints ? P.Limit : P.Positions;
}

// The control faces that a move of the marked control points can reach: those
// sharing a point with the faces around the moved points (Keep), and one ring of
// faces further out, whose refined faces the evaluation needs (Compute). False
// when that is most of the net, where evaluating everything is cheaper.
bool MovedRegion(const TRefinementCache& Cache, const std::vector<uint8_t>& Moved, TRefineRegion& Region) {
  const TRefinementLevel& L = Cache.Levels.front();
  std::vector<uint8_t> ring(L.NumOwners, 0);
  auto grow = [&](const std::vector<uint8_t>& Points, uint8_t Mark) {
    for (int p = 0; p < L.NumPoints; ++p) {
      if (!Points[p]) continue;
      for (int k = Cache.NetPointFaceStart[p]; k < Cache.NetPointFaceStart[p + 1]; ++k)
        if (!ring[Cache.NetPointFaceList[k]]) ring[Cache.NetPointFaceList[k]] = Mark;
    }
  };
  auto pointsOf = [&](uint8_t UpTo) {
    std::vector<uint8_t> points(L.NumPoints, 0);
    for (int f = 0; f < L.NumFaces(); ++f)
      if (ring[L.FaceOwner[f]] && ring[L.FaceOwner[f]] <= UpTo)
        for (int k = L.FaceStart[f]; k < L.FaceStart[f + 1]; ++k) points[L.FaceVerts[k]] = 1;
    return points;
  };
  // A point of no face is carried through the levels by itself; the whole pass does that.
  for (int p = 0; p < L.NumPoints; ++p)
    if (Moved[p] && Cache.NetPointFaceStart[p] == Cache.NetPointFaceStart[p + 1]) return false;
  grow(Moved, 1);        // the faces around the moved points
  grow(pointsOf(1), 2);  // and those sharing a point with them: the faces that change
  grow(pointsOf(2), 3);  // one ring more to evaluate them
  Region.Compute.clear();
  Region.Keep.clear();
  for (int o = 0; o < L.NumOwners; ++o) {
    if (ring[o]) Region.Compute.push_back(o);
    if (ring[o] && ring[o] <= 2) Region.Keep.push_back(o);
  }
  return 2 * Region.Compute.size() < static_cast<size_t>(L.NumOwners);
}

// The box of each listed control face (all without a list) from its first point and
// its refined points.
void SetFaceExtents(TVeskSubdivisionSurface& S, const TRefinementCache& Cache, const std::vector<int>* Owners) {
  const std::vector<float>& pos = FinalPositions(Cache);
  auto extents = [&](int O) {
    TVeskSubdivisionControlFace* face = S.FGetControlFace(O);
    if (Cache.FacePointStart[O] == Cache.FacePointStart[O + 1]) {
      face->CalcExtents();
      return;
    }
    float lo[3], hi[3];
    const T3DCoordinate first = face->FGetPoint(0)->FGetCoordinate();
    lo[0] = hi[0] = first.X;
    lo[1] = hi[1] = first.Y;
    lo[2] = hi[2] = first.Z;
    for (int k = Cache.FacePointStart[O]; k < Cache.FacePointStart[O + 1]; ++k) {
      const float* p = &pos[3 * static_cast<size_t>(Cache.FacePointList[k])];
      for (int axis = 0; axis < 3; ++axis) {
        lo[axis] = std::min(lo[axis], p[axis]);
        hi[axis] = std::max(hi[axis], p[axis]);
      }
    }
    face->Min = SetCoordinate(lo[0], lo[1], lo[2]);
    face->Max = SetCoordinate(hi[0], hi[1], hi[2]);
  };
  if (Owners) {
    for (int o : *Owners) extents(o);
  } else {
    for (int o = 0; o < S.FGetNumberOfControlFaces(); ++o) extents(o);
  }
}

// What the refined mesh of the net is made of: its structure (which points, edges
// and faces, joined how, refined how often and how) and its rules (vertex types,
// creases, curves). Coordinates are left out.
struct TNetSignature {
  std::vector<uint64_t> Structure, Rules;
  std::vector<uint64_t> Whole() const {
    std::vector<uint64_t> all(Structure);
    all.insert(all.end(), Rules.begin(), Rules.end());
    return all;
  }
};

TNetSignature NetSignature(const TVeskSubdivisionSurface& S) {
  TNetSignature sig;
  std::vector<uint64_t>& a = sig.Structure;
  std::vector<uint64_t>& r = sig.Rules;
  a.reserve(2 + S.FGetNumberOfControlPoints() + 3 * S.FGetNumberOfControlEdges() + 6 * S.FGetNumberOfControlFaces());
  r.reserve(S.FGetNumberOfControlPoints() + 2 * S.FGetNumberOfControlEdges());
  auto serial = [](const TSerialObject* O) { return O ? O->Serial() : 0; };
  a.push_back(S.FGetDesiredSubdivisionLevel());
  a.push_back(S.ControlNetMode);
  for (const TVeskSubdivisionControlPoint* p : S.ControlPoints()) {
    a.push_back(p->Serial());
    r.push_back(p->VertexType);
  }
  for (const TVeskSubdivisionControlEdge* e : S.ControlEdges()) {
    a.push_back(e->Serial());
    a.push_back(serial(e->StartPoint));
    a.push_back(serial(e->EndPoint));
    r.push_back((e->Crease ? 1u : 0u) | (e->ControlEdge ? 2u : 0u));
    r.push_back(serial(e->Curve));
  }
  for (const TVeskSubdivisionControlFace* f : S.ControlFaces()) {
    a.push_back(f->Serial());
    a.push_back(f->FGetNumberOfPoints());
    for (const TVesksubdivisionPoint* p : f->Points) a.push_back(serial(p));
  }
  for (const TVeskSubdivisionControlCurve* c : S.ControlCurves()) {
    r.push_back(c->Serial());
    r.push_back(c->Points.Count());
    for (const TVesksubdivisionPoint* p : c->Points) r.push_back(serial(p));
  }
  return sig;
}

// Adjacency lists are unordered: appending without keeping the sorted flag spares
// a look at the previous item, which is cold in memory by now.
template <class T>
inline void AppendUnordered(TFasterList<T>& List, T* Item) {
  List.Insert(List.Count(), Item);
}

// The start of each run of the given lengths laid one after the other, as offsets
// into one array (a level's slots stay far below two thousand million); Total
// receives the sum.
std::vector<int> RunStarts(const std::vector<int>& Lengths, size_t& Total) {
  std::vector<int> starts(Lengths.size());
  int next = 0;
  for (size_t i = 0; i < Lengths.size(); ++i) {
    starts[i] = next;
    next += Lengths[i];
  }
  Total = static_cast<size_t>(next);
  return starts;
}

// The neighbour lists of the objects of the last level, written straight into the
// slot arrays of their block in the order in which the lists would be appended to
// while making the objects: the edges at a point in edge order, the faces at a point
// and along an edge in face order (each once), the points of a face in its order.
// Each point's lists get as many slots as it has edge ends and face corners, each
// edge two; faces beyond an edge's second are listed in ExtraEdgeFaces. The points
// of a face are written as the face is made, in the one pass over the faces.
//
// In a last level made from a level above, the faces at the points and along the
// edges are written from that level's corners, list after list (FillFacesFromAbove);
// otherwise a walk over the faces fills them, and in any level a walk over the edges
// fills the edges at the points. Such walks visit the points all over the level, so
// each point's lists have one cursor only (where its next item goes), and an edge
// counts its faces in a byte: the smaller the arrays a scattered walk reads, the fewer
// misses it costs.
struct TNeighbourSlots {
  // The start of each point's run, then one past its last item (no faces' when each run is full).
  std::vector<int> PointFaceNext, PointEdgeNext;
  std::vector<uint8_t> EdgeFaces;                   // at most two
  std::vector<std::pair<int, int>> ExtraEdgeFaces;  // (edge, face)
  size_t PointFaceSlots = 0;                        // the points' runs, then two per edge
  TVeskSubdivisionFace** FaceSlots = nullptr;
  TVeskSubdivisionEdge** EdgeSlots = nullptr;
  TVesksubdivisionPoint** PointSlots = nullptr;
  TVeskSubdivisionFace** EdgeFaceSlots(int E) const { return FaceSlots + PointFaceSlots + 2 * static_cast<size_t>(E); }

  // The first two faces of edge E into its slots, any more into the extras.
  void AddEdgeFace(int E, int F, const TRefinedObjectBlock& Block) {
    if (EdgeFaces[E] < 2) EdgeFaceSlots(E)[EdgeFaces[E]++] = Block.Face(F);
    else ExtraEdgeFaces.emplace_back(E, F);
  }
};

void FillPointEdges(const TRefinementLevel& L, const TRefinedObjectBlock& Block, TNeighbourSlots& N) {
  for (int e = 0; e < L.NumEdges(); ++e) {
    const int a = L.EdgeVerts[2 * e], b = L.EdgeVerts[2 * e + 1];
    N.EdgeSlots[N.PointEdgeNext[a]++] = Block.Edge(e);
    if (b != a) N.EdgeSlots[N.PointEdgeNext[b]++] = Block.Edge(e);
  }
}

// True when corner K of the face starting at First repeats an earlier corner's value.
inline bool RepeatsEarlierCorner(const TLevelArray<int>& Values, int First, int K) {
  return std::find(Values.begin() + First, Values.begin() + K, Values[K]) != Values.begin() + K;
}

// The faces at the points and along the edges of L by a walk over its faces.
void FillFaceNeighbours(const TRefinementLevel& L, const TRefinedObjectBlock& Block, TNeighbourSlots& N) {
  for (int f = 0; f < L.NumFaces(); ++f) {
    const int first = L.FaceStart[f];
    for (int k = first; k < L.FaceStart[f + 1]; ++k) {
      const int v = L.FaceVerts[k];
      if (!RepeatsEarlierCorner(L.FaceVerts, first, k)) N.FaceSlots[N.PointFaceNext[v]++] = Block.Face(f);
      if (!RepeatsEarlierCorner(L.FaceEdges, first, k)) N.AddEdgeFace(L.FaceEdges[k], f, Block);
    }
  }
}

// Start[key] .. Start[key + 1] - 1 index the items of List whose key is key, in
// ascending order of their positions in Keys; Item(i) is the item at position i.
template <class F>
void ListByKey(const TLevelArray<int>& Keys, int KeyCount, std::vector<int>& Start, TLevelArray<int>& List, F Item) {
  Start.assign(static_cast<size_t>(KeyCount) + 1, 0);
  for (int key : Keys) ++Start[key + 1];
  for (int i = 0; i < KeyCount; ++i) Start[i + 1] += Start[i];
  TLevelArray<int> next(Start.begin(), Start.end() - 1);
  List.resize(Keys.size());
  for (size_t i = 0; i < Keys.size(); ++i) List[next[Keys[i]]++] = Item(i);
}

// True when no face of L has the same edge on two sides.
bool SidesDistinct(const TRefinementLevel& L) {
  for (int f = 0; f < L.NumFaces(); ++f)
    for (int k = L.FaceStart[f] + 1; k < L.FaceStart[f + 1]; ++k)
      if (RepeatsEarlierCorner(L.FaceEdges, L.FaceStart[f], k)) return false;
  return true;
}

// The faces at the points and along the edges of the level made from Above, written
// list after list from Above's corners instead of scattered face by face over the
// whole of the slots. The children of a face are numbered on from those of the faces
// before it, child k at its corner k; the edges inside face f come after the halves
// of Above's edges, numbered by f's corners. A vertex point lies in the child at its
// corner of every face around it. Along side k of a face, from corner k to corner
// k + 1, the edge point lies in children k and k + 1 (and in the centre of a triangle
// split into four), the half of the edge at either end in the child at that end. A
// face point lies in every child of its face; inside a quad split, edge k parts
// children k and k + 1, inside a triangle child k and the centre. Each list comes out
// in ascending face order, as the walk over the faces lists them, when no face of
// Above has an edge twice (then no child has a corner or a side twice).
void FillFacesFromAbove(const TRefinementLevel& Above, const TRefinedObjectBlock& Block, TNeighbourSlots& N) {
  TLevelArray<int> childOf(Above.FaceVerts.size()), faceOf(Above.FaceVerts.size());
  for (int f = 0, child = 0; f < Above.NumFaces(); ++f) {
    const int first = Above.FaceStart[f], n = Above.FaceStart[f + 1] - first;
    for (int k = 0; k < n; ++k) {
      childOf[first + k] = child + k;
      faceOf[first + k] = f;
    }
    child += Above.FacePoint[f] >= 0 ? n : 4;
  }
  std::vector<int> start;
  TLevelArray<int> list;
  TVeskSubdivisionFace** out = N.FaceSlots;
  auto put = [&](int Child) { *out++ = Block.Face(Child); };
  ListByKey(Above.FaceVerts, Above.NumPoints, start, list, [&](size_t C) { return childOf[C]; });
  for (int child : list) put(child);
  ListByKey(Above.FaceEdges, Above.NumEdges(), start, list, [](size_t C) { return static_cast<int>(C); });
  for (int c : list) {
    const int f = faceOf[c], e = Above.FaceEdges[c];
    const int next = c + 1 < Above.FaceStart[f + 1] ? c + 1 : Above.FaceStart[f];
    const int a = childOf[c], b = childOf[next];
    put(std::min(a, b));
    put(std::max(a, b));
    if (Above.FacePoint[f] < 0) put(childOf[Above.FaceStart[f]] + 3);
    N.AddEdgeFace(HalfAt(Above, e, Above.FaceVerts[c]), a, Block);
    N.AddEdgeFace(HalfAt(Above, e, Above.FaceVerts[next]), b, Block);
  }
  const int inner = 2 * Above.NumEdges();
  for (int f = 0; f < Above.NumFaces(); ++f) {
    const int first = Above.FaceStart[f], n = Above.FaceStart[f + 1] - first;
    const bool split = Above.FacePoint[f] < 0;  // a triangle into four
    // An edge inside a face has the two faces beside it and no more.
    TVeskSubdivisionFace** slots = N.EdgeFaceSlots(inner + first);
    std::fill_n(N.EdgeFaces.begin() + inner + first, n, 2);
    for (int k = 0; k < n; ++k) {
      const int a = childOf[first + k], b = split ? childOf[first] + 3 : childOf[first + (k + 1) % n];
      slots[2 * k] = Block.Face(std::min(a, b));
      slots[2 * k + 1] = Block.Face(std::max(a, b));
    }
    if (!split)
      for (int k = 0; k < n; ++k) put(childOf[first + k]);
  }
}

// Above: the level L was made from, or null.
TNeighbourSlots FillNeighbourSlots(const TRefinementLevel& L, const TRefinementLevel* Above, TRefinedObjectBlock& Block,
                                   const std::vector<int>& EdgeEnds) {
  TNeighbourSlots n;
  const bool fromAbove = Above && SidesDistinct(*Above);
  // From above, the faces at the points are written point after point and each run
  // is full: a point lies in as many faces as it is a corner of.
  if (fromAbove) n.PointFaceSlots = L.FaceVerts.size();
  else n.PointFaceNext = RunStarts(L.FaceCount, n.PointFaceSlots);
  size_t pointEdgeSlots = 0;
  n.PointEdgeNext = RunStarts(EdgeEnds, pointEdgeSlots);
  n.FaceSlots = Block.FaceSlots(n.PointFaceSlots + 2 * static_cast<size_t>(L.NumEdges()));
  n.EdgeSlots = Block.EdgeSlots(pointEdgeSlots);
  n.PointSlots = Block.PointSlots(L.FaceVerts.size());
  n.EdgeFaces.assign(L.NumEdges(), 0);
  FillPointEdges(L, Block, n);
  if (fromAbove) FillFacesFromAbove(*Above, Block, n);
  else FillFaceNeighbours(L, Block, n);
  return n;
}

// The objects of the last level in a new block, made in the order points, edges,
// faces (their serials keep that order), each list on its slots of the block; they
// are linked into the surface's lists separately.
void MakeObjects(TVeskSubdivisionSurface* S, TRefinementCache& Cache) {
  const TRefinementLevel& L = Cache.Levels.back();
  const std::vector<float>& pos = FinalPositions(Cache);
  std::vector<int> edgeEnds(L.NumPoints, 0);
  for (int v : L.EdgeVerts) ++edgeEnds[v];
  TBlockSize size;
  size.Points = L.NumPoints;
  size.Edges = L.NumEdges();
  size.Faces = L.NumFaces();
  size.PointSlots = L.FaceVerts.size();
  size.EdgeSlots = L.EdgeVerts.size();
  size.FaceSlots = L.FaceVerts.size() + 2 * static_cast<size_t>(L.NumEdges());
  TRefinedObjectBlock& block = Cache.Blocks.Add(size);
  Cache.Objects = &block;
  const TRefinementLevel* above = Cache.Levels.size() > 1 ? &Cache.Levels[Cache.Levels.size() - 2] : nullptr;
  const TNeighbourSlots n = FillNeighbourSlots(L, above, block, edgeEnds);
  int faceRun = 0, edgeRun = 0;  // where point i's runs start
  block.MakePoints(L.NumPoints, S, [&](TVesksubdivisionPoint* P, int I) {
    P->VertexType = static_cast<TVeskVertexType>(L.PointType[I]);
    const int faces = n.PointFaceNext.empty() ? L.FaceCount[I] : n.PointFaceNext[I] - faceRun;
    P->Faces.BorrowSlots(n.FaceSlots + faceRun, L.FaceCount[I], faces);
    P->Edges.BorrowSlots(n.EdgeSlots + edgeRun, edgeEnds[I], n.PointEdgeNext[I] - edgeRun);
    faceRun += L.FaceCount[I];
    edgeRun += edgeEnds[I];
    // The block made a TVesksubdivisionPoint itself: no virtual call is needed. Copied
    // whole, the coordinate is read back from the stack as it was written there: put
    // together float by float, the call would wait for three stores to be merged.
    static_assert(sizeof(T3DCoordinate) == 3 * sizeof(float));
    T3DCoordinate at;
    std::memcpy(&at, &pos[3 * static_cast<size_t>(I)], sizeof at);
    P->TVesksubdivisionPoint::FSetCoordinate(at);
  });
  block.MakeEdges(L.NumEdges(), S, [&](TVeskSubdivisionEdge* E, int I) {
    E->StartPoint = block.Point(L.EdgeVerts[2 * I]);
    E->EndPoint = block.Point(L.EdgeVerts[2 * I + 1]);
    E->Crease = (L.EdgeFlags[I] & reCrease) != 0;
    E->ControlEdge = (L.EdgeFlags[I] & reOnControlEdge) != 0;
    if (E->ControlEdge) E->Curve = S->FGetControlCurve(L.EdgeCurve[I]);
    E->Faces.BorrowSlots(n.EdgeFaceSlots(I), 2, n.EdgeFaces[I]);
  });
  block.MakeFaces(L.NumFaces(), S, [&](TVeskSubdivisionFace* F, int I) {
    const int first = L.FaceStart[I], corners = L.FaceStart[I + 1] - first;
    for (int k = first; k < first + corners; ++k) n.PointSlots[k] = block.Point(L.FaceVerts[k]);
    F->Points.BorrowSlots(n.PointSlots + first, corners, corners);
  });
  // A non-manifold edge's list grows beyond its slots as it always has.
  for (const auto& [e, f] : n.ExtraEdgeFaces) AppendUnordered(block.Edge(e)->Faces, block.Face(f));
}

// For every point of level 0 the control faces around it.
void NetAdjacency(TRefinementCache& Cache) {
  const TRefinementLevel& L = Cache.Levels.front();
  Cache.NetPointFaceStart.assign(L.NumPoints + 1, 0);
  for (int v : L.FaceVerts) ++Cache.NetPointFaceStart[v + 1];
  for (int p = 0; p < L.NumPoints; ++p) Cache.NetPointFaceStart[p + 1] += Cache.NetPointFaceStart[p];
  Cache.NetPointFaceList.assign(L.FaceVerts.size(), 0);
  std::vector<int> fill(Cache.NetPointFaceStart.begin(), Cache.NetPointFaceStart.end() - 1);
  for (int f = 0; f < L.NumFaces(); ++f)
    for (int k = L.FaceStart[f]; k < L.FaceStart[f + 1]; ++k) Cache.NetPointFaceList[fill[L.FaceVerts[k]]++] = L.FaceOwner[f];
}

// Per control face, the distinct points and the distinct side edges of its faces in
// one level, each ascending: control face o's are Points[PointStart[o] ..
// PointStart[o + 1] - 1] and likewise for the edges.
struct TOwnerRuns {
  std::vector<int> PointStart, Points, EdgeStart, Edges;
};

// The distinct values of Corners over each control face's faces, ascending. The
// faces of a control face follow one another, so a value is taken once per control
// face by remembering the last control face that took it.
void DistinctPerOwner(const TRefinementLevel& L, const TLevelArray<int>& Corners, int Values, std::vector<int>& Start,
                      std::vector<int>& List) {
  std::vector<int> takenBy(Values, -1);
  Start.assign(1, 0);
  List.clear();
  for (int o = 0; o < L.NumOwners; ++o) {
    const size_t first = List.size();
    for (int k = L.FaceStart[L.OwnerFaceStart[o]]; k < L.FaceStart[L.OwnerFaceStart[o + 1]]; ++k) {
      const int v = Corners[k];
      if (takenBy[v] == o) continue;
      takenBy[v] = o;
      List.push_back(v);
    }
    std::sort(List.begin() + static_cast<std::ptrdiff_t>(first), List.end());
    Start.push_back(static_cast<int>(List.size()));
  }
}

// The runs of the level that RefineTopology made from L, from L's runs. The children
// of a control face's faces have for corners the vertex points of its points, the
// edge points of its side edges and the face points of its faces, and for sides the
// halves of its side edges (one only of an edge that ends where it starts) and the
// inner edges of its faces. The next level numbers each of these kinds after the one
// before, in the order of what it comes from, so the runs come out ascending without
// a look at the next level's faces. Edges: whether the next level's edges are needed.
void NextOwnerRuns(const TRefinementLevel& L, const TOwnerRuns& From, bool Edges, TOwnerRuns& To) {
  const int nv = L.NumPoints, ne = L.NumEdges();
  To.PointStart.assign(1, 0);
  To.EdgeStart.assign(1, 0);
  To.Points.clear();
  To.Edges.clear();
  for (int o = 0; o < L.NumOwners; ++o) {
    To.Points.insert(To.Points.end(), From.Points.begin() + From.PointStart[o], From.Points.begin() + From.PointStart[o + 1]);
    for (int k = From.EdgeStart[o]; k < From.EdgeStart[o + 1]; ++k) To.Points.push_back(nv + From.Edges[k]);
    for (int f = L.OwnerFaceStart[o]; f < L.OwnerFaceStart[o + 1]; ++f)
      if (L.FacePoint[f] >= 0) To.Points.push_back(L.FacePoint[f]);
    To.PointStart.push_back(static_cast<int>(To.Points.size()));
    if (!Edges) continue;
    for (int k = From.EdgeStart[o]; k < From.EdgeStart[o + 1]; ++k) {
      const int e = From.Edges[k];
      To.Edges.push_back(2 * e);
      if (L.EdgeVerts[2 * e] != L.EdgeVerts[2 * e + 1]) To.Edges.push_back(2 * e + 1);
    }
    // A face's inner edges follow the halves, as many as it has corners, face after face.
    for (int i = L.FaceStart[L.OwnerFaceStart[o]]; i < L.FaceStart[L.OwnerFaceStart[o + 1]]; ++i) To.Edges.push_back(2 * ne + i);
    To.EdgeStart.push_back(static_cast<int>(To.Edges.size()));
  }
}

// Per control face: the distinct points of its refined faces in the last level,
// ascending. Found by walking the faces of the first level only; a walk over the
// last level's corners, scattered over all its points, would cost several times
// more.
void CollectFacePoints(const std::vector<TRefinementLevel>& Levels, TRefinementCache& Cache) {
  const TRefinementLevel& first = Levels.front();
  TOwnerRuns runs, next;
  DistinctPerOwner(first, first.FaceVerts, first.NumPoints, runs.PointStart, runs.Points);
  DistinctPerOwner(first, first.FaceEdges, first.NumEdges(), runs.EdgeStart, runs.Edges);
  for (size_t k = 0; k + 1 < Levels.size(); ++k) {
    NextOwnerRuns(Levels[k], runs, k + 2 < Levels.size(), next);
    std::swap(runs, next);
  }
  Cache.FacePointStart = std::move(runs.PointStart);
  Cache.FacePointList = std::move(runs.Points);
}

// Into the point objects: all, or the refined points of the listed control faces.
void WritePositions(TRefinementCache& Cache, const std::vector<int>* Owners) {
  const std::vector<float>& pos = FinalPositions(Cache);
  auto write = [&](size_t I) {
    Cache.Objects->Point(static_cast<int>(I))->FSetCoordinate(SetCoordinate(pos[3 * I], pos[3 * I + 1], pos[3 * I + 2]));
  };
  if (!Owners) {
    for (size_t i = 0; i < static_cast<size_t>(Cache.Levels.back().NumPoints); ++i) write(i);
    return;
  }
  for (int o : *Owners)
    for (int k = Cache.FacePointStart[o]; k < Cache.FacePointStart[o + 1]; ++k) write(Cache.FacePointList[k]);
}

// The lists the objects of the cache go into: the surface's points and edges on
// control edges, each control face's children, interior edges, edges on its
// control edges and refined points. Made once per topology; putting the mesh on
// show then hands them over (ExchangeLists). Level: the level the mesh is shown at.
void BuildLists(TVeskSubdivisionSurface& S, TRefinementCache& cache, int Level) {
  const TRefinementLevel& L = cache.Levels.back();
  cache.PointList.Clear();
  // Objects were made in index order, so ascending indices are ascending address order.
  cache.PointList.AddAllAfterAll(L.NumPoints, [&](int I) { return cache.Objects->Point(I); });
  std::vector<int> interior(L.NumOwners, 0), slot(L.NumOwners, -1);
  int onControlEdges = 0;
  for (int owner : L.EdgeOwner) (owner < 0 ? onControlEdges : interior[owner]) += 1;
  cache.EdgeList.Clear();
  cache.EdgeList.SetCapacity(onControlEdges);
  // On the lists of the last build: some thousand of them, each freed and made anew
  // would cost more than filling them.
  if (cache.FaceLists.empty()) cache.FaceLists.swap(cache.SpareFaceLists);
  size_t used = 0;
  for (int o = 0; o < L.NumOwners; ++o) {
    // A control face's children follow one another.
    const int first = L.OwnerFaceStart[o], last = L.OwnerFaceStart[o + 1];
    if (first == last) continue;
    slot[o] = static_cast<int>(used);
    if (used == cache.FaceLists.size()) cache.FaceLists.emplace_back();
    TRefinementCache::TFaceLists& lists = cache.FaceLists[used++];
    lists.Reuse(S.FGetControlFace(o));
    lists.Children.AddAllAfterAll(last - first, [&](int I) { return cache.Objects->Face(first + I); });
    lists.InteriorEdges.SetCapacity(interior[o]);
    // Each side of the control face is split in two at every level; the list grows
    // should a side be shared oddly.
    const int64_t onSides = static_cast<int64_t>(lists.Face->FGetNumberOfPoints()) << std::min(Level, 16);
    lists.ControlEdgeEdges.SetCapacity(static_cast<int>(std::min<int64_t>(onSides, L.FaceStart[last] - L.FaceStart[first])));
    // Ascending index is creation order, so the list comes out sorted by reference.
    const int* points = cache.FacePointList.data() + cache.FacePointStart[o];
    lists.RefinedPoints.AddAllAfterAll(cache.FacePointStart[o + 1] - cache.FacePointStart[o],
                                       [&](int I) { return cache.Objects->Point(points[I]); });
  }
  cache.FaceLists.resize(used);
  for (int e = 0; e < L.NumEdges(); ++e) {
    if (L.EdgeOwner[e] < 0) cache.EdgeList.AddAfterAll(cache.Objects->Edge(e));
    else cache.FaceLists[slot[L.EdgeOwner[e]]].InteriorEdges.AddAfterAll(cache.Objects->Edge(e));
  }
  // The edges on control edges of each face, each once: an edge is listed by
  // consecutive children only, so remembering the last face that took it suffices.
  std::vector<int> takenBy(L.NumEdges(), -1);
  for (int f = 0; f < L.NumFaces(); ++f) {
    const int owner = L.FaceOwner[f];
    for (int k = L.FaceStart[f]; k < L.FaceStart[f + 1]; ++k) {
      const int e = L.FaceEdges[k];
      if (!(L.EdgeFlags[e] & reOnControlEdge) || takenBy[e] == owner) continue;
      takenBy[e] = owner;
      // Edges were made in index order: a rising index keeps the list sorted without
      // a look at the edges, cold in memory by now.
      TFasterList<TVeskSubdivisionEdge>& list = cache.FaceLists[slot[owner]].ControlEdgeEdges;
      const int count = list.Count();
      if (count == 0 || e > list[count - 1] - cache.Objects->Edge(0)) list.AddAfterAll(cache.Objects->Edge(e));
      else list.Add(cache.Objects->Edge(e));
    }
  }
  // Shown, a list has as many places as items, as a copy of it would.
  for (TRefinementCache::TFaceLists& lists : cache.FaceLists) lists.ControlEdgeEdges.SetCapacity(lists.ControlEdgeEdges.Count());
}

// Exchanges the lists that show the mesh with those the cache keeps for it: putting
// the mesh on show hands them to the surface, taking it off show hands them back, and
// either way no list is copied. While the mesh is on show the cache's lists are empty.
void ExchangeLists(TVeskSubdivisionSurface& S, TRefinementCache& Cache) {
  S.Points.Swap(Cache.PointList);
  S.Edges.Swap(Cache.EdgeList);
  for (TRefinementCache::TFaceLists& lists : Cache.FaceLists) {
    lists.Face->Children.Swap(lists.Children);
    lists.Face->InteriorEdges.Swap(lists.InteriorEdges);
    lists.Face->ControlEdgeEdges.Swap(lists.ControlEdgeEdges);
    lists.Face->RefinedPoints.Swap(lists.RefinedPoints);
  }
}

// Puts the mesh of the cache on show: the lists, and the control curves through it.
void ShowRefinedMesh(TVeskSubdivisionSurface& S, TRefinementCache& cache, int Level) {
  // The lists are empty or hold objects that the caller disposes of; emptied, they
  // go to the cache.
  S.Points.Clear();
  S.Edges.Clear();
  for (int i = 0; i < S.FGetNumberOfControlFaces(); ++i) {
    TVeskSubdivisionControlFace* face = S.FGetControlFace(i);
    face->Children.Clear();
    face->InteriorEdges.Clear();
    face->ControlEdgeEdges.Clear();
    face->RefinedPoints.Clear();
  }
  ExchangeLists(S, cache);
  for (int c = 0; c < S.FGetNumberOfControlCurves() && c < static_cast<int>(cache.CurvePoints.size()); ++c) {
    TVeskSubdivisionControlCurve* curve = S.FGetControlCurve(c);
    const std::vector<int>& points = cache.CurvePoints[c];
    if (points.empty()) continue;
    curve->RefinedPoints.Clear();
    curve->RefinedPoints.SetCapacity(static_cast<int>(points.size()));
    for (int p : points) curve->RefinedPoints.Add(cache.Objects->Point(p));
    const std::vector<int>& controls = cache.CurveControls[c];
    for (int i = 0; i < curve->Points.Count() && i < static_cast<int>(controls.size()); ++i)
      curve->Points.SetData(i, cache.Objects->Point(controls[i]));
  }
  cache.State = TRefinementCache::rsVisible;
  S.CurrentSubdivisionLevel = static_cast<uint8_t>(Level);
}

// Count empty levels for a build, on the memory of the last build's where there is one.
void TakeSpareLevels(TRefinementCache& Cache, size_t Count) {
  Cache.Levels.swap(Cache.SpareLevels);
  Cache.Positions.swap(Cache.SparePositions);
  Cache.Levels.resize(Count);
  Cache.Positions.resize(Count);
  for (TRefinementLevel& level : Cache.Levels) level.Reset();
  for (TLevelPositions& positions : Cache.Positions) positions.Reset();
}

// Compiles Source, refines it Levels times and puts the result on show. False (and
// the user told once per net) when the source cannot be split.
bool RefineFrom(TVeskSubdivisionSurface& S, TRefinementCache& cache, const TMeshSource& source, int Levels,
                bool LimitPoints, int FinalLevel) {
  std::vector<std::vector<int>> curves;
  TRefinementLevel base;
  TLevelPositions basePositions;
  if (!CompileLevel(source, S, base, basePositions, curves)) {
    const std::vector<uint64_t> signature = NetSignature(S).Whole();
    if (signature != cache.FailedSignature) {
      cache.FailedSignature = signature;
      ShowStandardMessage(SplitError, mtError);
    }
    return false;
  }
  TakeSpareLevels(cache, Levels + 1);
  cache.Levels[0] = std::move(base);
  cache.Positions[0] = std::move(basePositions);
  cache.CurveControls = curves;
  for (int k = 0; k < Levels; ++k) {
    RefineTopology(cache.Levels[k], cache.Levels[k + 1], S.ControlNetMode);
    RefineCurvePoints(cache.Levels[k], curves);
  }
  cache.CurvePoints = std::move(curves);
  CollectFacePoints(cache.Levels, cache);
  EvaluateLevels(cache, LimitPoints);
  NetAdjacency(cache);
  MakeObjects(&S, cache);
  BuildLists(S, cache, FinalLevel);
  SetFaceExtents(S, cache, nullptr);
  ShowRefinedMesh(S, cache, FinalLevel);
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------
// The cache

TRefinementCache::~TRefinementCache() { Discard(); }

void TRefinementCache::ReleaseSpare() {
  Blocks.ReleaseSpare();
  SpareFaceLists.clear();
  SpareLevels.clear();
  SparePositions.clear();
}

void TRefinementCache::TFaceLists::Reuse(TVeskSubdivisionControlFace* Owner) {
  Face = Owner;
  Children.Clear();
  InteriorEdges.Clear();
  ControlEdgeEdges.Clear();
  RefinedPoints.Clear();
}

void TRefinementCache::Discard() {
  if (State == rsParked) Blocks.DestroyAll(Objects);
  Objects = nullptr;
  if (!FaceLists.empty()) {
    for (TFaceLists& lists : FaceLists) lists.Reuse(nullptr);
    SpareFaceLists = std::move(FaceLists);
  }
  FaceLists.clear();
  PointList.Clear();
  EdgeList.Clear();
  // A discard with nothing built keeps the spare levels there are.
  if (!Levels.empty()) {
    SpareLevels = std::move(Levels);
    SparePositions = std::move(Positions);
  }
  Levels.clear();
  Positions.clear();
  CurvePoints.clear();
  CurveControls.clear();
  FacePointStart.clear();
  FacePointList.clear();
  Signature.clear();
  RulesSignature.clear();
  State = rsNone;
}

}  // namespace subdivision_detail

using namespace subdivision_detail;

void TVeskSubdivisionSurface::TRefinementCacheDeleter::operator()(TRefinementCache* Cache) const { delete Cache; }

namespace {

// Empties the lists that show the mesh of the cache; the cache keeps them.
void HideRefinedMesh(TVeskSubdivisionSurface& S, TRefinementCache& Cache) { ExchangeLists(S, Cache); }

}  // namespace

void TVeskSubdivisionSurface::DiscardRefinement() {
  if (!FRefinement) return;
  // The lists of a mesh on show hold the objects of its block and nothing else, so
  // the block goes as a whole, in one walk over it, rather than object by object
  // through the lists.
  if (FRefinement->State == TRefinementCache::rsVisible) {
    HideRefinedMesh(*this, *FRefinement);
    FRefinement->State = TRefinementCache::rsParked;
  }
  FRefinement->Discard();
}

void TVeskSubdivisionSurface::ReleaseRefinementMemory() {
  if (FRefinement) FRefinement->ReleaseSpare();
}

void TVeskSubdivisionSurface::ForgetVisibleRefinement() {
  if (FRefinement && FRefinement->State == TRefinementCache::rsVisible) FRefinement->Discard();
}

namespace {

template <class T>
void DestroyRefinedList(TRefinementCache* Cache, TFasterList<T>& List) {
  // Only a build fills the lists, and a build makes the cache first.
  if (List.Count() == 0) return;
  for (T* object : List) Cache->Blocks.Destroy(object);
  List.Clear();
}

}  // namespace

void TVeskSubdivisionSurface::DestroyRefined(TFasterList<TVesksubdivisionPoint>& List) {
  DestroyRefinedList(FRefinement.get(), List);
}
void TVeskSubdivisionSurface::DestroyRefined(TFasterList<TVeskSubdivisionEdge>& List) {
  DestroyRefinedList(FRefinement.get(), List);
}
void TVeskSubdivisionSurface::DestroyRefined(TFasterList<TVeskSubdivisionFace>& List) {
  DestroyRefinedList(FRefinement.get(), List);
}

bool TVeskSubdivisionSurface::ParkRefinedMesh() {
  if (!FRefinement) return false;
  TRefinementCache& cache = *FRefinement;
  if (cache.State == TRefinementCache::rsParked) return true;
  if (cache.State != TRefinementCache::rsVisible) return false;
  HideRefinedMesh(*this, cache);
  cache.State = TRefinementCache::rsParked;
  CurrentSubdivisionLevel = 0;
  return true;
}

namespace subdivision_detail {
namespace {

// New creases, vertex types or curves on a kept structure: the flags and rules of
// every level again, the point objects' types and the edge objects' flags, and all
// positions. False when the net cannot be compiled.
bool ReapplyRules(TVeskSubdivisionSurface& S, TRefinementCache& Cache) {
  TRefinementLevel fresh;
  TLevelPositions freshPositions;
  std::vector<std::vector<int>> curves;
  if (!CompileLevel(ControlNetSource(S), S, fresh, freshPositions, curves)) return false;
  TRefinementLevel& base = Cache.Levels.front();
  base.EdgeFlags = std::move(fresh.EdgeFlags);
  base.EdgeCurve = std::move(fresh.EdgeCurve);
  base.PointMode = std::move(fresh.PointMode);
  base.PointType = std::move(fresh.PointType);
  Cache.Positions.front() = std::move(freshPositions);
  Cache.CurveControls = curves;
  for (size_t k = 0; k + 1 < Cache.Levels.size(); ++k) {
    InheritRules(Cache.Levels[k], Cache.Levels[k + 1]);
    RefineCurvePoints(Cache.Levels[k], curves);
  }
  Cache.CurvePoints = std::move(curves);
  EvaluateLevels(Cache, S.UseLimitPoints);
  const TRefinementLevel& last = Cache.Levels.back();
  for (int e = 0; e < last.NumEdges(); ++e) {
    TVeskSubdivisionEdge* edge = Cache.Objects->Edge(e);
    edge->Crease = (last.EdgeFlags[e] & reCrease) != 0;
    edge->Curve = edge->ControlEdge ? S.FGetControlCurve(last.EdgeCurve[e]) : nullptr;
  }
  for (int p = 0; p < last.NumPoints; ++p) Cache.Objects->Point(p)->VertexType = static_cast<TVeskVertexType>(last.PointType[p]);
  WritePositions(Cache, nullptr);
  SetFaceExtents(S, Cache, nullptr);
  return true;
}

}  // namespace
}  // namespace subdivision_detail

// ---------------------------------------------------------------------------
// The surface's operations

bool TVeskSubdivisionSurface::BuildRefinedMesh() {
  const int levels = FDesiredSubdivisionLevel;
  if (levels == 0 || FControlFaces.Count() == 0) {
    for (TVeskSubdivisionControlFace* face : FControlFaces) face->CalcExtents();
    return true;
  }
  if (!FRefinement) FRefinement.reset(new TRefinementCache);
  TRefinementCache& cache = *FRefinement;
  if (cache.State == TRefinementCache::rsVisible) return true;  // built already
  TNetSignature signature = NetSignature(*this);
  const bool kept = cache.State == TRefinementCache::rsParked && cache.Signature == signature.Structure;
  if (kept && cache.RulesSignature != signature.Rules && ReapplyRules(*this, cache)) {
    // Creases, vertex types or curves changed on the same structure.
    cache.RulesSignature = std::move(signature.Rules);
    ShowRefinedMesh(*this, cache, levels);
    return true;
  }
  if (kept && cache.RulesSignature == signature.Rules) {
    // Only coordinates changed: the same topology, new positions, and only where
    // the moved points reach.
    std::vector<uint8_t> moved(cache.Levels.front().NumPoints, 0);
    int count = 0;
    for (int i = 0; i < FControlPoints.Count(); ++i) {
      const T3DCoordinate& c = FControlPoints[i]->FGetCoordinate();
      float* p = &cache.Positions.front().Positions[3 * static_cast<size_t>(i)];
      if (p[0] == c.X && p[1] == c.Y && p[2] == c.Z) continue;
      p[0] = c.X;
      p[1] = c.Y;
      p[2] = c.Z;
      moved[i] = 1;
      ++count;
    }
    TRefineRegion region;
    const bool local = cache.LimitPoints == UseLimitPoints && MovedRegion(cache, moved, region);
    if (count > 0 || cache.LimitPoints != UseLimitPoints) {
      EvaluateLevels(cache, UseLimitPoints, local ? &region : nullptr);
      WritePositions(cache, local ? &region.Keep : nullptr);
      SetFaceExtents(*this, cache, local ? &region.Keep : nullptr);
    }
    ShowRefinedMesh(*this, cache, levels);
    return true;
  }
  ClearMesh();
  const TMeshSource source = ControlNetSource(*this);
  if (!RefineFrom(*this, cache, source, levels, UseLimitPoints, levels)) {
    for (TVeskSubdivisionControlFace* face : FControlFaces) face->CalcExtents();
    return false;
  }
  cache.Signature = std::move(signature.Structure);
  cache.RulesSignature = std::move(signature.Rules);
  cache.FailedSignature.clear();
  return true;
}

void TVeskSubdivisionSurface::Subdivide() {
  if (FControlFaces.Count() == 0) return;
  if (!FRefinement) FRefinement.reset(new TRefinementCache);
  const bool fromNet = CurrentSubdivisionLevel == 0 || FRefinement->State != TRefinementCache::rsVisible;
  if (fromNet) ClearMesh();
  const TMeshSource source = fromNet ? ControlNetSource(*this) : RefinedMeshSource(*this);
  const int level = CurrentSubdivisionLevel + 1;
  // The new objects are made before the old ones go: the source still points at them.
  // Until then the old ones are the surface's, as a visible mesh is, and the cache
  // starts afresh.
  TRefinementCache& cache = *FRefinement;
  const TRefinedObjectBlock* old = cache.Objects;
  cache.State = TRefinementCache::rsNone;
  cache.Discard();
  cache.FailedSignature.clear();
  if (!RefineFrom(*this, cache, source, 1, false, level)) return;
  // The cache now describes one level of a mesh that is not the control net.
  cache.Signature.clear();
  cache.Blocks.DestroyAll(old);
}
