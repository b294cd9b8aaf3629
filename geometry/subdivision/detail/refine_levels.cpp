// The passes of the refinement over the flat level arrays: topology of the next
// level, the point rules, the linear split with the averaging, and the limit
// positions. Nothing here knows the point, edge and face objects.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <numbers>

#include "geometry/subdivision/base.h"
#include "geometry/subdivision/detail/refine.h"

namespace subdivision_detail {

namespace {

using R = TRefineReal;

// A point in double, x and y in one register pair and z beside it: each coordinate
// sees the same operations as on its own, in about half the instructions.
using TPair = R __attribute__((vector_size(2 * sizeof(R))));
using TFloatPair = float __attribute__((vector_size(2 * sizeof(float))));
struct TVec {
  TPair XY = {0, 0};
  R Z = 0;
};

inline TVec operator+(const TVec& A, const TVec& B) { return {A.XY + B.XY, A.Z + B.Z}; }
inline TVec operator-(const TVec& A, const TVec& B) { return {A.XY - B.XY, A.Z - B.Z}; }
inline TVec operator*(const TVec& A, R Scale) { return {A.XY * Scale, A.Z * Scale}; }
inline TVec operator/(const TVec& A, R Divisor) { return {A.XY / Divisor, A.Z / Divisor}; }

template <class Array>
inline TVec Load(const Array& P, int I) {
  const float* p = &P[3 * static_cast<size_t>(I)];
  return {TPair{p[0], p[1]}, p[2]};
}

template <class Array>
inline void Store(Array& P, int I, const TVec& V) {
  const TFloatPair xy = __builtin_convertvector(V.XY, TFloatPair);
  float* p = &P[3 * static_cast<size_t>(I)];
  std::memcpy(p, &xy, sizeof xy);
  p[2] = static_cast<float>(V.Z);
}

inline TVec SumAt(const std::vector<R>& Sums, int I) {
  const R* s = &Sums[3 * static_cast<size_t>(I)];
  TVec v;
  std::memcpy(&v.XY, s, sizeof v.XY);
  v.Z = s[2];
  return v;
}

inline void AddTo(std::vector<R>& Sums, int I, const TVec& V) {
  R* s = &Sums[3 * static_cast<size_t>(I)];
  TPair xy;
  std::memcpy(&xy, s, sizeof xy);
  xy += V.XY;
  std::memcpy(s, &xy, sizeof xy);
  s[2] += V.Z;
}

// True when none of the eight edge flags from Flags on marks a crease.
inline bool NoCreaseInEight(const uint8_t* Flags) {
  uint64_t eight;
  std::memcpy(&eight, Flags, sizeof eight);
  return !(eight & (0x0101010101010101ull * reCrease));
}

// Visits the crease edges of L in ascending order. Few edges are creases, so their
// flags are read eight at a time.
template <class Visit>
void ForCreaseEdges(const TRefinementLevel& L, Visit&& Visitor) {
  const uint8_t* flags = L.EdgeFlags.data();
  const int ne = L.NumEdges();
  for (int e = 0; e < ne;) {
    if (e + 8 <= ne && NoCreaseInEight(flags + e)) {
      e += 8;
      continue;
    }
    if (flags[e] & reCrease) Visitor(e);
    ++e;
  }
}

// Writes the edges and faces of the next level in order into its arrays, sized
// beforehand: appending them item by item would check and move the end of seven
// arrays for every one.
class TLevelWriter {
public:
  TLevelWriter(TRefinementLevel& N, int Edges, int Faces, int Corners) {
    N.EdgeVerts.resize(2 * static_cast<size_t>(Edges));
    N.EdgeFlags.resize(Edges);
    N.EdgeCurve.resize(Edges);
    N.EdgeOwner.resize(Edges);
    N.FaceStart.resize(static_cast<size_t>(Faces) + 1);
    N.FaceVerts.resize(Corners);
    N.FaceEdges.resize(Corners);
    N.FaceOwner.resize(Faces);
    FEdgeVerts = N.EdgeVerts.data();
    FEdgeFlags = N.EdgeFlags.data();
    FEdgeCurve = N.EdgeCurve.data();
    FEdgeOwner = N.EdgeOwner.data();
    FFaceStart = N.FaceStart.data();
    FFaceVerts = N.FaceVerts.data();
    FFaceEdges = N.FaceEdges.data();
    FFaceOwner = N.FaceOwner.data();
    FFaceStart[0] = 0;
  }

  int Edges() const { return FEdges; }

  // A half of an edge of the level above, whose flags and curve InheritRules sets.
  void Half(int A, int B, int Owner) {
    FEdgeVerts[2 * FEdges] = A;
    FEdgeVerts[2 * FEdges + 1] = B;
    FEdgeOwner[FEdges++] = Owner;
  }

  void Edge(int A, int B, uint8_t Flags, int Curve, int Owner) {
    FEdgeFlags[FEdges] = Flags;
    FEdgeCurve[FEdges] = Curve;
    Half(A, B, Owner);
  }

  void Face(const int* Verts, const int* Edges, int Count, int Owner) {
    for (int k = 0; k < Count; ++k) {
      FFaceVerts[FCorners + k] = Verts[k];
      FFaceEdges[FCorners + k] = Edges[k];
    }
    FCorners += Count;
    FFaceOwner[FFaces++] = Owner;
    FFaceStart[FFaces] = FCorners;
  }

private:
  int *FEdgeVerts, *FEdgeCurve, *FEdgeOwner, *FFaceStart, *FFaceVerts, *FFaceEdges, *FFaceOwner;
  uint8_t* FEdgeFlags;
  int FEdges = 0, FFaces = 0, FCorners = 0;
};

// A face of n corners becomes n quads (VP, EPn, FP, EPp) whose first slot turns by
// one per corner, so every child keeps the parent's orientation.
void SplitIntoQuads(const TRefinementLevel& L, int F, int InnerBase, TLevelWriter& N) {
  const int start = L.FaceStart[F];
  const int n = L.FaceStart[F + 1] - start;
  const int* v = &L.FaceVerts[start];
  const int* e = &L.FaceEdges[start];
  const int nv = L.NumPoints;
  const int fp = L.FacePoint[F];
  for (int k = 0; k < n; ++k) {
    const int prev = k == 0 ? n - 1 : k - 1;
    const int corner[4] = {v[k], nv + e[k], fp, nv + e[prev]};
    const int sides[4] = {HalfAt(L, e[k], v[k]), InnerBase + k, InnerBase + prev, HalfAt(L, e[prev], v[k])};
    int verts[4], edges[4];
    const int s = k % 4;
    for (int j = 0; j < 4; ++j) {
      verts[(s + j) % 4] = corner[j];
      edges[(s + j) % 4] = sides[j];
    }
    N.Face(verts, edges, 4, L.FaceOwner[F]);
  }
}

// A triangle becomes three corner triangles and the centre one.
void SplitIntoTriangles(const TRefinementLevel& L, int F, int InnerBase, TLevelWriter& N) {
  const int start = L.FaceStart[F];
  const int* v = &L.FaceVerts[start];
  const int* e = &L.FaceEdges[start];
  const int nv = L.NumPoints;
  for (int k = 0; k < 3; ++k) {
    const int prev = (k + 2) % 3;
    const int verts[3] = {nv + e[prev], v[k], nv + e[k]};
    const int edges[3] = {HalfAt(L, e[prev], v[k]), HalfAt(L, e[k], v[k]), InnerBase + k};
    N.Face(verts, edges, 3, L.FaceOwner[F]);
  }
  const int verts[3] = {nv + e[2], nv + e[0], nv + e[1]};
  const int edges[3] = {InnerBase, InnerBase + 1, InnerBase + 2};
  N.Face(verts, edges, 3, L.FaceOwner[F]);
}

}  // namespace

TRefinePointMode PointRuleOf(uint8_t StoredType, int CreaseEdges, bool OnBoundary, bool HasFaces, uint8_t& Type) {
  Type = StoredType;
  if (StoredType == vtCorner || !HasFaces) return rmFixed;
  // A boundary edge is sharp whatever its stored flag says, so that the rim of an
  // open net keeps its line instead of being drawn into the surface.
  if (StoredType != vtCrease && !OnBoundary) return rmSmooth;
  if (CreaseEdges == 2) {
    Type = vtCrease;
    return rmCrease;
  }
  if (CreaseEdges > 2) {
    Type = vtCorner;
    return rmFixed;
  }
  Type = CreaseEdges == 1 ? vtDart : vtRegular;
  return rmSmooth;
}

void TRefinementLevel::Reset() {
  NumPoints = NumOwners = 0;
  for (TLevelArray<int>* array : {&FaceStart, &FaceVerts, &FaceEdges, &FaceOwner, &EdgeVerts, &EdgeCurve, &EdgeOwner})
    array->clear();
  for (std::vector<int>* array : {&FacePoint, &FaceCount, &CreaseNeighbours, &OwnerFaceStart}) array->clear();
  EdgeFlags.clear();
  for (std::vector<uint8_t>* array : {&PointMode, &PointType}) array->clear();
  AveragingOf.clear();
  Averagings.clear();
}

void TLevelPositions::Reset() {
  Positions.clear();
  Limit.clear();
  Linear.clear();
  Sums.clear();
}

void BuildOwnerRanges(TRefinementLevel& L) {
  L.OwnerFaceStart.assign(L.NumOwners + 1, 0);
  for (int owner : L.FaceOwner) ++L.OwnerFaceStart[owner + 1];
  for (int o = 0; o < L.NumOwners; ++o) L.OwnerFaceStart[o + 1] += L.OwnerFaceStart[o];
}

long double AveragingFactor(int Triangles, int Quads) {
  const int n = Triangles + Quads;
  if (n == 0) return 1;
  if (Quads == 0) {
    const long double c = 0.375L + 0.25L * std::cos(2 * std::numbers::pi_v<long double> / n);
    return 5.0L / 3.0L - 8.0L / 3.0L * c * c;
  }
  if (Triangles == 0) return 4.0L / n;
  return 12.0L / (3 * Quads + 2 * Triangles);
}

namespace {

// OwnerFaceStart of N made from L: the children of a face come one after another,
// so those of a control face run from the first child of its first face. Counting
// N's faces by owner instead would add to one count after another, each waiting
// for the last.
void ChildOwnerRanges(const TRefinementLevel& L, TRefinementLevel& N) {
  N.OwnerFaceStart.resize(static_cast<size_t>(L.NumOwners) + 1);
  int children = 0, f = 0;
  for (int o = 0; o <= L.NumOwners; ++o) {
    for (; f < L.OwnerFaceStart[o]; ++f) children += L.FacePoint[f] >= 0 ? L.FaceStart[f + 1] - L.FaceStart[f] : 4;
    N.OwnerFaceStart[o] = children;
  }
}

}  // namespace

void RefineTopology(TRefinementLevel& L, TRefinementLevel& N, bool ControlNetMode) {
  const int nv = L.NumPoints;
  const int ne = L.NumEdges();
  const int nf = L.NumFaces();
  L.FacePoint.assign(nf, -1);
  int points = nv + ne;
  int innerEdges = 0, childFaces = 0, childCorners = 0;
  for (int f = 0; f < nf; ++f) {
    const int n = L.FaceStart[f + 1] - L.FaceStart[f];
    if (n != 3 || ControlNetMode) {
      L.FacePoint[f] = points++;
      childFaces += n;
      childCorners += 4 * n;
    } else {
      childFaces += 4;
      childCorners += 12;
    }
    innerEdges += n;
  }
  N.Reset();
  N.NumPoints = points;
  TLevelWriter out(N, 2 * ne + innerEdges, childFaces, childCorners);
  for (int e = 0; e < ne; ++e) {
    const int ep = nv + e;
    out.Half(L.EdgeVerts[2 * e], ep, L.EdgeOwner[e]);
    out.Half(ep, L.EdgeVerts[2 * e + 1], L.EdgeOwner[e]);
  }
  for (int f = 0; f < nf; ++f) {
    const int start = L.FaceStart[f];
    const int n = L.FaceStart[f + 1] - start;
    const int* e = &L.FaceEdges[start];
    const int innerBase = out.Edges();
    const int owner = L.FaceOwner[f];
    if (L.FacePoint[f] >= 0) {
      for (int k = 0; k < n; ++k) out.Edge(nv + e[k], L.FacePoint[f], 0, -1, owner);
      SplitIntoQuads(L, f, innerBase, out);
    } else {
      for (int k = 0; k < 3; ++k) out.Edge(nv + e[k], nv + e[(k + 2) % 3], 0, -1, owner);
      SplitIntoTriangles(L, f, innerBase, out);
    }
  }
  N.NumOwners = L.NumOwners;
  ChildOwnerRanges(L, N);
  InheritRules(L, N);
}

void InheritRules(const TRefinementLevel& L, TRefinementLevel& N) {
  const int nv = L.NumPoints;
  const int ne = L.NumEdges();
  // The halves of an edge keep its crease, its place on a control edge and its curve.
  for (int e = 0; e < ne; ++e)
    for (int half = 2 * e; half <= 2 * e + 1; ++half) {
      N.EdgeFlags[half] = L.EdgeFlags[e];
      N.EdgeCurve[half] = L.EdgeCurve[e];
    }
  // Vertex points copy their point's rule; edge points follow a crease; face points are smooth.
  N.PointMode.assign(N.NumPoints, rmSmooth);
  N.PointType.assign(N.NumPoints, vtRegular);
  std::copy(L.PointMode.begin(), L.PointMode.end(), N.PointMode.begin());
  std::copy(L.PointType.begin(), L.PointType.end(), N.PointType.begin());
  ForCreaseEdges(L, [&](int e) {
    N.PointMode[nv + e] = rmCrease;
    N.PointType[nv + e] = vtCrease;
  });
  PreparePointRules(L, N);
}

namespace {

// Fills the averaging constants of a level, an entry for each pair of face counts
// (remembered for the few pairs that nearly every point has): the factor in
// extended precision costs more than the rest of a point's rules, and an index per
// point is a quarter of the memory of the constants themselves.
class TAveragingTable {
public:
  explicit TAveragingTable(std::vector<TRefinementLevel::TAveraging>& Entries) : FEntries(Entries) {
    FEntries.clear();
    for (auto& row : FKnown) std::fill(std::begin(row), std::end(row), -1);
  }

  int operator()(int Triangles, int Quads) {
    const bool remembered = Triangles < Remembered && Quads < Remembered;
    if (remembered && FKnown[Triangles][Quads] >= 0) return FKnown[Triangles][Quads];
    const R weight = Triangles * R(TriangleCentreWeight) + Quads * R(QuadCentreWeight);
    FEntries.push_back({1 / weight, static_cast<R>(AveragingFactor(Triangles, Quads))});
    const int entry = static_cast<int>(FEntries.size()) - 1;
    if (remembered) FKnown[Triangles][Quads] = entry;
    return entry;
  }

private:
  static constexpr int Remembered = 12;
  std::vector<TRefinementLevel::TAveraging>& FEntries;
  int FKnown[Remembered][Remembered];
};

// FaceCount of N from the faces of L it was made from: a vertex point is in one
// child of each corner at its point, an edge point in two children of each face
// along its edge (three of a face split into triangles), a face point in all the
// children of its face. Counting N's corners instead would add to four times as
// many counts, scattered over the level. Returns the triangles at each point of N,
// empty where N has none.
std::vector<int> CountFacesAtPoints(const TRefinementLevel& L, TRefinementLevel& N) {
  const int nv = L.NumPoints;
  N.FaceCount.assign(N.NumPoints, 0);
  int* count = N.FaceCount.data();
  // The level of the control net comes without counts of its own.
  if (L.FaceCount.size() == static_cast<size_t>(nv)) std::copy(L.FaceCount.begin(), L.FaceCount.end(), count);
  else
    for (int v : L.FaceVerts) ++count[v];
  std::vector<int> triangles;
  for (int f = 0; f < L.NumFaces(); ++f) {
    const bool quads = L.FacePoint[f] >= 0;
    for (int k = L.FaceStart[f]; k < L.FaceStart[f + 1]; ++k) count[nv + L.FaceEdges[k]] += quads ? 2 : 3;
    if (quads) {
      count[L.FacePoint[f]] = L.FaceStart[f + 1] - L.FaceStart[f];
      continue;
    }
    if (triangles.empty()) triangles.assign(N.NumPoints, 0);
    for (int k = L.FaceStart[f]; k < L.FaceStart[f + 1]; ++k) {
      ++triangles[L.FaceVerts[k]];
      triangles[nv + L.FaceEdges[k]] += 3;
    }
  }
  return triangles;
}

// CreaseNeighbours; returns the crease edges at each point, counted up to three.
std::vector<uint8_t> ListCreaseNeighbours(TRefinementLevel& L) {
  std::vector<uint8_t> creases(L.NumPoints, 0);
  L.CreaseNeighbours.assign(2 * static_cast<size_t>(L.NumPoints), -1);
  ForCreaseEdges(L, [&](int e) {
    for (int end = 0; end < 2; ++end) {
      const int p = L.EdgeVerts[2 * e + end];
      if (creases[p] < 2) L.CreaseNeighbours[2 * p + creases[p]] = L.EdgeVerts[2 * e + 1 - end];
      if (creases[p] < 3) ++creases[p];
    }
  });
  return creases;
}

}  // namespace

void PreparePointRules(const TRefinementLevel& Above, TRefinementLevel& L) {
  const int np = L.NumPoints;
  const std::vector<int> triangles = CountFacesAtPoints(Above, L);
  const std::vector<uint8_t> creases = ListCreaseNeighbours(L);
  L.AveragingOf.resize(np);
  TAveragingTable averagings(L.Averagings);
  for (int p = 0; p < np; ++p) {
    uint8_t& mode = L.PointMode[p];
    // A crease point needs exactly two crease neighbours to follow its line: with
    // more it is a corner, with fewer it is smoothed like any other point.
    if (mode == rmCrease && creases[p] > 2) mode = rmFixed;
    if (mode == rmCrease && creases[p] < 2) mode = rmSmooth;
    if (mode == rmSmooth && L.FaceCount[p] == 0) mode = rmFixed;
    L.AveragingOf[p] = -1;
    if (mode != rmSmooth) continue;
    const int tris = triangles.empty() ? 0 : triangles[p];
    L.AveragingOf[p] = averagings(tris, L.FaceCount[p] - tris);
  }
}

namespace {

// The faces of Level made from the listed control faces (all faces without a region).
template <class Visit>
void ForFacesOf(const TRefinementLevel& Level, const std::vector<int>* Owners, Visit&& Visitor) {
  if (!Owners) {
    for (int f = 0; f < Level.NumFaces(); ++f) Visitor(f);
    return;
  }
  for (int o : *Owners)
    for (int f = Level.OwnerFaceStart[o]; f < Level.OwnerFaceStart[o + 1]; ++f) Visitor(f);
}

inline void EdgePoint(const TRefinementLevel& L, const std::vector<float>& Pos, int E, TLevelArray<float>& Lin) {
  Store(Lin, L.NumPoints + E, (Load(Pos, L.EdgeVerts[2 * E]) + Load(Pos, L.EdgeVerts[2 * E + 1])) * R(0.5));
}

inline void FacePoint(const TRefinementLevel& L, const std::vector<float>& Pos, int F, TLevelArray<float>& Lin) {
  if (L.FacePoint[F] < 0) return;
  TVec sum;
  for (int k = L.FaceStart[F]; k < L.FaceStart[F + 1]; ++k) sum = sum + Load(Pos, L.FaceVerts[k]);
  Store(Lin, L.FacePoint[F], sum * (R(1) / (L.FaceStart[F + 1] - L.FaceStart[F])));
}

// Adds the weighted centre of face F of N to the sums of its corners.
inline void AddFaceCentre(const TRefinementLevel& N, int F, const TLevelArray<float>& Lin, std::vector<R>& Sums) {
  const R quadShare = R(QuadCentreWeight) * R(0.25);
  const R triAll = R(TriangleCentreWeight) * R(0.375), triOwn = -R(TriangleCentreWeight) * R(0.125);
  const int start = N.FaceStart[F];
  const int* v = &N.FaceVerts[start];
  if (N.FaceStart[F + 1] - start == 4) {
    const TVec share = (Load(Lin, v[0]) + Load(Lin, v[1]) + Load(Lin, v[2]) + Load(Lin, v[3])) * quadShare;
    for (int k = 0; k < 4; ++k) AddTo(Sums, v[k], share);
  } else {
    const TVec p[3] = {Load(Lin, v[0]), Load(Lin, v[1]), Load(Lin, v[2])};
    const TVec share = (p[0] + p[1] + p[2]) * triAll;
    // 1/4 P + 3/8 of the other two = 3/8 of all three - 1/8 P
    for (int k = 0; k < 3; ++k) {
      AddTo(Sums, v[k], share);
      AddTo(Sums, v[k], p[k] * triOwn);
    }
  }
}

inline void AveragedPoint(const TRefinementLevel& N, int P, const TLevelArray<float>& Lin, const std::vector<R>& Sums,
                          std::vector<float>& Out) {
  const TVec p = Load(Lin, P);
  switch (N.PointMode[P]) {
    case rmFixed:
      Store(Out, P, p);
      break;
    case rmCrease: {
      const TVec a = Load(Lin, N.CreaseNeighbours[2 * P]), b = Load(Lin, N.CreaseNeighbours[2 * P + 1]);
      Store(Out, P, p * R(0.5) + (a + b) * R(0.25));
      break;
    }
    default: {
      const TRefinementLevel::TAveraging& averaging = N.Averagings[N.AveragingOf[P]];
      const TVec A = SumAt(Sums, P) * averaging.InverseWeight;
      const R d = averaging.Factor;
      if (d == 1) Store(Out, P, A);
      else Store(Out, P, p + (A - p) * d);
    }
  }
}

// Adds 4 x the next and 1 x the one after for every corner of face F.
inline void AddLimitRing(const TRefinementLevel& L, const std::vector<float>& pos, int F, std::vector<R>& Sums) {
  const int start = L.FaceStart[F];
  const int n = L.FaceStart[F + 1] - start;
  const int* v = &L.FaceVerts[start];
  if (n == 4) {
    const TVec p[4] = {Load(pos, v[0]), Load(pos, v[1]), Load(pos, v[2]), Load(pos, v[3])};
    for (int k = 0; k < 4; ++k) AddTo(Sums, v[k], p[(k + 1) & 3] * 4 + p[(k + 2) & 3]);
    return;
  }
  for (int k = 0; k < n; ++k) {
    AddTo(Sums, v[k], Load(pos, v[(k + 1) % n]) * 4);
    AddTo(Sums, v[k], Load(pos, v[(k + 2) % n]));
  }
}

inline void LimitPoint(const TRefinementLevel& L, int P, TLevelPositions& Pos) {
  const TVec p = Load(Pos.Positions, P);
  const int n = L.FaceCount[P];
  if (L.PointMode[P] == rmFixed || n == 0) {
    Store(Pos.Limit, P, p);
  } else if (L.PointMode[P] == rmCrease) {
    const TVec a = Load(Pos.Positions, L.CreaseNeighbours[2 * P]), b = Load(Pos.Positions, L.CreaseNeighbours[2 * P + 1]);
    Store(Pos.Limit, P, (a + p * 4 + b) / 6);
  } else {
    const TVec s = SumAt(Pos.Sums, P);
    const R nn = R(n) * n, inv = R(1) / (R(n) * (n + 5));
    Store(Pos.Limit, P, (p * nn + s) * inv);
  }
}

// Zeroes the sums of the corners of the visited faces (all sums without a region).
void ClearSums(const TRefinementLevel& N, const std::vector<int>* Owners, std::vector<R>& Sums) {
  if (!Owners || Sums.size() != 3 * static_cast<size_t>(N.NumPoints)) {
    Sums.assign(3 * static_cast<size_t>(N.NumPoints), 0);
    return;
  }
  ForFacesOf(N, Owners, [&](int f) {
    for (int k = N.FaceStart[f]; k < N.FaceStart[f + 1]; ++k) {
      R* s = &Sums[3 * static_cast<size_t>(N.FaceVerts[k])];
      s[0] = s[1] = s[2] = 0;
    }
  });
}

// Visits every corner of the faces made from Keep (every point without a region).
template <class Visit>
void ForPointsOf(const TRefinementLevel& N, const TRefineRegion* Region, Visit&& Visitor) {
  if (!Region) {
    for (int p = 0; p < N.NumPoints; ++p) Visitor(p);
    return;
  }
  ForFacesOf(N, &Region->Keep, [&](int f) {
    for (int k = N.FaceStart[f]; k < N.FaceStart[f + 1]; ++k) Visitor(N.FaceVerts[k]);
  });
}

}  // namespace

void RefinePositions(const TRefinementLevel& L, const TLevelPositions& From, const TRefinementLevel& N,
                     TLevelPositions& To, const TRefineRegion* Region) {
  const int nv = L.NumPoints;
  const int np = N.NumPoints;
  const std::vector<float>& pos = From.Positions;
  TLevelArray<float>& lin = To.Linear;
  const size_t size = 3 * static_cast<size_t>(np);
  // A level that was never evaluated is evaluated whole.
  if (lin.size() != size || To.Positions.size() != size) Region = nullptr;
  const std::vector<int>* compute = Region ? &Region->Compute : nullptr;
  if (!Region) {
    lin.resize(size);
    To.Positions.resize(size);
    std::copy(pos.begin(), pos.begin() + 3 * nv, lin.begin());
    for (int e = 0; e < L.NumEdges(); ++e) EdgePoint(L, pos, e, lin);
    for (int f = 0; f < L.NumFaces(); ++f) FacePoint(L, pos, f, lin);
  } else {
    ForFacesOf(L, compute, [&](int f) {
      for (int k = L.FaceStart[f]; k < L.FaceStart[f + 1]; ++k) {
        const int v = L.FaceVerts[k];
        std::copy(&pos[3 * v], &pos[3 * v] + 3, &lin[3 * v]);
        EdgePoint(L, pos, L.FaceEdges[k], lin);
      }
      FacePoint(L, pos, f, lin);
    });
  }
  ClearSums(N, compute, To.Sums);
  ForFacesOf(N, compute, [&](int f) { AddFaceCentre(N, f, lin, To.Sums); });
  ForPointsOf(N, Region, [&](int p) { AveragedPoint(N, p, lin, To.Sums, To.Positions); });
}

void ApplyLimitPositions(const TRefinementLevel& L, TLevelPositions& P, const TRefineRegion* Region) {
  if (P.Limit.size() != P.Positions.size()) {
    P.Limit.resize(P.Positions.size());
    Region = nullptr;
  }
  const std::vector<int>* compute = Region ? &Region->Compute : nullptr;
  ClearSums(L, compute, P.Sums);
  ForFacesOf(L, compute, [&](int f) { AddLimitRing(L, P.Positions, f, P.Sums); });
  ForPointsOf(L, Region, [&](int p) { LimitPoint(L, p, P); });
}

}  // namespace subdivision_detail
