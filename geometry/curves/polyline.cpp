#include "geometry/curves/polyline.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "foundation/faster_list.h"

namespace {

T3DCoordinate Lerp(const T3DCoordinate& A, const T3DCoordinate& B, long double F) {
  return {static_cast<float>(A.X + (static_cast<long double>(B.X) - A.X) * F),
          static_cast<float>(A.Y + (static_cast<long double>(B.Y) - A.Y) * F),
          static_cast<float>(A.Z + (static_cast<long double>(B.Z) - A.Z) * F)};
}

void AppendDistinct(TVeskPolyLine& Target, const T3DCoordinate& P) {
  const int32_t n = Target.FGetNumberOfPoints();
  if (n == 0 || ExactDistance(Target.FGetPoint(n - 1), P) > 1e-5L) Target.Add(P);
}

}  // namespace

// --- polyline --------------------------------------------------------------------

std::unique_ptr<TVeskEntity> TVeskPolyLine::CreateInstance() const { return std::make_unique<TVeskPolyLine>(); }

int32_t TVeskPolyLine::FGetFragments() const { return std::clamp(NumberOfPoints, 2, 1500); }

long double TVeskPolyLine::PointParameter(int32_t Index) const {
  return static_cast<long double>(Index) / (NumberOfPoints - 1);
}

// The box must hold every point, however many there are.
void TVeskPolyLine::SampleParameters(TFloatArray& List) {
  if (NumberOfPoints < 2) {
    FragmentParameters(List);
    return;
  }
  List.resize(static_cast<size_t>(NumberOfPoints));
  for (int32_t i = 0; i < NumberOfPoints; ++i) List[i] = static_cast<float>(PointParameter(i));
}

T3DCoordinate TVeskPolyLine::Value(long double T) {
  const int32_t n = NumberOfPoints;
  if (n < 2) return n == 1 ? Points[0] : ZERO;
  // Parameters outside 0 .. 1 (or not numbers) must not reach past the points.
  const long double x = T * (n - 1);
  const int32_t whole = x >= 0 ? (x < n - 1 ? static_cast<int32_t>(x) : n - 1) : (x > -1 ? 0 : -1);
  const int32_t lo = std::max(whole, 0);
  const int32_t hi = std::min(whole + 1, n - 1);
  if (lo == hi) return Points[lo];
  const float tlo = static_cast<float>(PointParameter(lo));
  const float thi = static_cast<float>(PointParameter(hi));
  const float f = static_cast<float>((T - tlo) / (static_cast<long double>(thi) - tlo));
  return Lerp(Points[lo], Points[hi], f);
}

long double TVeskPolyLine::ChordLength(long double T1, long double T2) {
  if (NumberOfPoints < 2) return 0;
  T3DCoordinate previous = Value(T1);
  if (T2 < T1) return ExactDistance(previous, Value(T2));
  long double length = 0;
  for (int32_t i = 0; i < NumberOfPoints; ++i) {
    const long double t = PointParameter(i);
    if (t <= T1 || t >= T2) continue;
    length += ExactDistance(previous, Points[i]);
    previous = Points[i];
  }
  return length + ExactDistance(previous, Value(T2));
}

void TVeskPolyLine::ExtractPart(TVeskPolyLine& Target, long double T1, long double T2) {
  const int32_t n = NumberOfPoints;
  if (n == 0) return;
  AppendDistinct(Target, Value(T1));
  if (n >= 2) {
    auto index = [&](long double v) { return static_cast<int32_t>(std::clamp(v, -1.0L, static_cast<long double>(n))); };
    if (T1 <= T2) {
      const int32_t from = std::max(index(std::ceil(T1 * (n - 1))), 0);
      const int32_t to = std::min(index(std::floor(T2 * (n - 1))), n - 1);
      for (int32_t i = from; i <= to; ++i) AppendDistinct(Target, Points[i]);
    } else {
      const int32_t from = std::min(index(std::floor(T1 * (n - 1))), n - 1);
      const int32_t to = std::max(index(std::ceil(T2 * (n - 1))), 0);
      for (int32_t i = from; i >= to; --i) AppendDistinct(Target, Points[i]);
    }
  }
  AppendDistinct(Target, Value(T2));
}

bool TVeskPolyLine::GetNormal(T3DCoordinate& N) const {
  N = ZERO;
  for (int32_t i = 2; i < NumberOfPoints; ++i) {
    const T3DCoordinate& A = Points[i - 2];
    const T3DCoordinate& B = Points[i - 1];
    const T3DCoordinate& C = Points[i];
    const long double u = ExactDistance(A, B), v = ExactDistance(B, C);
    if (u * v < 1e-6L) continue;
    const long double dot = (static_cast<long double>(B.X) - A.X) * (static_cast<long double>(C.X) - B.X) +
                            (static_cast<long double>(B.Y) - A.Y) * (static_cast<long double>(C.Y) - B.Y) +
                            (static_cast<long double>(B.Z) - A.Z) * (static_cast<long double>(C.Z) - B.Z);
    if (std::fabs(dot / (u * v)) > 0.99999L) continue;
    N = TriangleNormal(A, B, C);
    return true;
  }
  return false;
}

void TVeskPolyLine::InsertPolyLine(int32_t Index, bool Invert, const TVeskPolyLine& Other) {
  if (Index != 0 && Index != NumberOfPoints)
    throw EListError("Index out of range\r\n" + std::to_string(Index) + " " + std::to_string(NumberOfPoints));
  const int32_t on = Other.NumberOfPoints;
  if (on < 1) return;
  auto otherPoint = [&](int32_t i) { return Other.Points[static_cast<size_t>(Invert ? on - 1 - i : i)]; };
  // Other's points in joining order, without the end that meets this polyline.
  const bool atStart = Index == 0;
  const bool empty = NumberOfPoints == 0;
  const int32_t first = empty || atStart ? 0 : 1;
  const int32_t last = empty || !atStart ? on - 1 : on - 2;
  TVeskCoordinateArray joined;
  if (!atStart) joined.assign(Points.begin(), Points.begin() + NumberOfPoints);
  for (int32_t i = first; i <= last; ++i) joined.push_back(otherPoint(i));
  if (atStart) joined.insert(joined.end(), Points.begin(), Points.begin() + NumberOfPoints);
  NumberOfPoints = static_cast<int32_t>(joined.size());
  Points = std::move(joined);
  FSetBuild(false);
}

// --- polygon ---------------------------------------------------------------------

std::unique_ptr<TVeskEntity> TVeskPolygon::CreateInstance() const { return std::make_unique<TVeskPolygon>(); }

void TVeskPolygon::ClearTriangulation() {
  TrianglePoints.clear();
  Triangles.clear();
}

void TVeskPolygon::FSetBuild(bool Value) {
  if (!Value) ClearTriangulation();
  TVeskPolyLine::FSetBuild(Value);
}

int32_t TVeskPolygon::FGetMemory() const {
  return TVeskPolyLine::FGetMemory() + 12 * FGetTriangleCount() + 12 * static_cast<int32_t>(TrianglePoints.size()) +
         20;
}

void TVeskPolygon::Assign(const TVeskEntity& Source) {
  TVeskPolyLine::Assign(Source);
  if (const auto* polygon = dynamic_cast<const TVeskPolygon*>(&Source)) FNormal = polygon->FNormal;
}

void TVeskPolygon::Clear() {
  TVeskPolyLine::Clear();
  ClearTriangulation();
}

void TVeskPolygon::Rebuild() {
  if (NumberOfPoints > 0 && ExactDistance(Points[NumberOfPoints - 1], Points[0]) > 1e-6L) Add(Points[0]);
  TVeskPolyLine::Rebuild();
}

long double TVeskPolygon::Area() const {
  // Half the length of the vector area, taken about the first point for precision.
  long double nx = 0, ny = 0, nz = 0;
  const T3DCoordinate& O = Points.empty() ? ZERO : Points[0];
  for (int32_t i = 1; i + 1 < NumberOfPoints; ++i) {
    const long double ax = static_cast<long double>(Points[i].X) - O.X, ay = static_cast<long double>(Points[i].Y) - O.Y,
                      az = static_cast<long double>(Points[i].Z) - O.Z;
    const long double bx = static_cast<long double>(Points[i + 1].X) - O.X,
                      by = static_cast<long double>(Points[i + 1].Y) - O.Y,
                      bz = static_cast<long double>(Points[i + 1].Z) - O.Z;
    nx += ay * bz - az * by;
    ny += az * bx - ax * bz;
    nz += ax * by - ay * bx;
  }
  return std::sqrt(nx * nx + ny * ny + nz * nz) / 2;
}

namespace {

struct TRingVertex {
  long double X = 0, Y = 0;
  int32_t Index = 0;  // into TrianglePoints
};

// Twice the signed area of A, B, C: positive when they turn counter-clockwise.
long double Orient(const TRingVertex& A, const TRingVertex& B, const TRingVertex& C) {
  return (B.X - A.X) * (C.Y - A.Y) - (B.Y - A.Y) * (C.X - A.X);
}

int Sign(long double V) { return (V > 0) - (V < 0); }

// P, known to be on the line AB, lies on the closed segment AB.
bool WithinSegment(const TRingVertex& A, const TRingVertex& B, const TRingVertex& P) {
  return std::min(A.X, B.X) <= P.X && P.X <= std::max(A.X, B.X) && std::min(A.Y, B.Y) <= P.Y &&
         P.Y <= std::max(A.Y, B.Y);
}

// The closed segments AB and CD share at least one point.
bool SegmentsMeet(const TRingVertex& A, const TRingVertex& B, const TRingVertex& C, const TRingVertex& D) {
  const int o1 = Sign(Orient(A, B, C)), o2 = Sign(Orient(A, B, D));
  const int o3 = Sign(Orient(C, D, A)), o4 = Sign(Orient(C, D, B));
  if (o1 * o2 < 0 && o3 * o4 < 0) return true;
  return (o1 == 0 && WithinSegment(A, B, C)) || (o2 == 0 && WithinSegment(A, B, D)) ||
         (o3 == 0 && WithinSegment(C, D, A)) || (o4 == 0 && WithinSegment(C, D, B));
}

// A ring whose edges cross, touch or run back over each other has no
// triangulation that covers it exactly. Edges are swept in order of their
// lowest x, so only edges whose x ranges overlap are compared.
bool SimpleRing(const std::vector<TRingVertex>& R) {
  const size_t m = R.size();
  for (size_t i = 0; i < m; ++i) {
    const TRingVertex& A = R[i];
    const TRingVertex& B = R[(i + 1) % m];
    const TRingVertex& C = R[(i + 2) % m];
    // Two successive edges overlap when the ring turns back along itself.
    if (Orient(A, B, C) == 0 && (B.X - A.X) * (C.X - B.X) + (B.Y - A.Y) * (C.Y - B.Y) < 0) return false;
  }
  struct TEdge {
    long double LoX, HiX, LoY, HiY;
    size_t Start;
  };
  std::vector<TEdge> edges(m);
  for (size_t i = 0; i < m; ++i) {
    const TRingVertex& A = R[i];
    const TRingVertex& B = R[(i + 1) % m];
    edges[i] = {std::min(A.X, B.X), std::max(A.X, B.X), std::min(A.Y, B.Y), std::max(A.Y, B.Y), i};
  }
  std::sort(edges.begin(), edges.end(), [](const TEdge& a, const TEdge& b) { return a.LoX < b.LoX; });
  for (size_t a = 0; a < m; ++a) {
    const TEdge& e = edges[a];
    for (size_t b = a + 1; b < m && edges[b].LoX <= e.HiX; ++b) {
      const TEdge& f = edges[b];
      if (f.HiY < e.LoY || f.LoY > e.HiY) continue;
      const size_t gap = e.Start > f.Start ? e.Start - f.Start : f.Start - e.Start;
      if (gap == 1 || gap == m - 1) continue;  // neighbours share their vertex
      if (SegmentsMeet(R[e.Start], R[(e.Start + 1) % m], R[f.Start], R[(f.Start + 1) % m])) return false;
    }
  }
  return true;
}

// The ring being cut down: a doubly linked list over the projected vertices
// with the turn of every vertex kept up to date. Cutting an ear off a simple
// ring never makes a vertex reflex, so the vertices that may block an ear only
// ever become fewer.
class TEarClipper {
public:
  TEarClipper(const std::vector<TRingVertex>& Ring, int Direction)
      : R(Ring), FDirection(Direction), FPrev(Ring.size()), FNext(Ring.size()), FTurn(Ring.size()),
        FBlocking(Ring.size()) {
    const int m = static_cast<int>(Ring.size());
    for (int i = 0; i < m; ++i) {
      FPrev[i] = (i + m - 1) % m;
      FNext[i] = (i + 1) % m;
    }
    for (int i = 0; i < m; ++i) {
      Update(i);
      if (FBlocking[i]) FBlockers.push_back(i);
    }
  }

  int Prev(int V) const { return FPrev[V]; }
  int Next(int V) const { return FNext[V]; }

  // From Start on, the first vertex whose triangle holds no other vertex, else
  // the first straight vertex (the edge that replaces it runs along the two it
  // had), else -1.
  int FindCut(int Start, int Remaining) const {
    int u = Start;
    for (int k = 0; k < Remaining; ++k, u = FNext[u]) {
      if (IsEar(u)) return u;
    }
    for (int k = 0; k < Remaining; ++k, u = FNext[u]) {
      if (FTurn[u] == 0) return u;
    }
    return -1;
  }

  // Takes V out of the ring.
  void Cut(int V) {
    const int p = FPrev[V], n = FNext[V];
    FNext[p] = n;
    FPrev[n] = p;
    FBlocking[V] = 0;
    Update(p);
    Update(n);
  }

private:
  // 1 for a vertex that turns with the ring, 0 for a straight one, -1 for a reflex one.
  void Update(int V) {
    FTurn[V] = Sign(Orient(R[FPrev[V]], R[V], R[FNext[V]])) * FDirection;
    FBlocking[V] = FTurn[V] <= 0;
  }

  bool IsEar(int V) const {
    if (FTurn[V] <= 0) return false;
    const TRingVertex &P = R[FPrev[V]], &C = R[V], &N = R[FNext[V]];
    const long double loX = std::min({P.X, C.X, N.X}), hiX = std::max({P.X, C.X, N.X});
    const long double loY = std::min({P.Y, C.Y, N.Y}), hiY = std::max({P.Y, C.Y, N.Y});
    for (int w : FBlockers) {
      if (!FBlocking[w] || w == FPrev[V] || w == FNext[V]) continue;
      const TRingVertex& W = R[w];
      if (W.X < loX || W.X > hiX || W.Y < loY || W.Y > hiY) continue;
      // Inside or on the border: the diagonal would touch the ring.
      if (Sign(Orient(P, C, W)) * FDirection >= 0 && Sign(Orient(C, N, W)) * FDirection >= 0 &&
          Sign(Orient(N, P, W)) * FDirection >= 0)
        return false;
    }
    return true;
  }

  const std::vector<TRingVertex>& R;
  int FDirection;
  std::vector<int> FPrev, FNext, FTurn;
  std::vector<uint8_t> FBlocking;  // still in the ring and not turning with it
  std::vector<int> FBlockers;      // every vertex that ever blocked
};

}  // namespace

bool TVeskPolygon::Triangulate(bool DropDegenerate) {
  if (!Build) Rebuild();
  ClearTriangulation();
  if (NumberOfPoints < 3) return false;
  // Coinciding successive points leave the polygon itself.
  int32_t kept = 1;
  for (int32_t i = 1; i < NumberOfPoints; ++i) {
    if (ExactDistance(Points[i], Points[kept - 1]) >= 1e-6L) Points[kept++] = Points[i];
  }
  NumberOfPoints = kept;
  if (NumberOfPoints < 3) return false;
  const bool closed = ExactDistance(Points[NumberOfPoints - 1], Points[0]) <= 1e-6L;
  const int32_t count = closed ? NumberOfPoints - 1 : NumberOfPoints;
  if (count < 3) return false;
  TrianglePoints.assign(Points.begin(), Points.begin() + count);

  // The vector area (Newell) gives a normal that suits the whole ring, also one
  // that is only nearly plane; a ring without area has none.
  long double nx = 0, ny = 0, nz = 0;
  for (int32_t i = 0; i < count; ++i) {
    const T3DCoordinate& A = TrianglePoints[i];
    const T3DCoordinate& B = TrianglePoints[(i + 1) % count];
    nx += (static_cast<long double>(A.Y) - B.Y) * (static_cast<long double>(A.Z) + B.Z);
    ny += (static_cast<long double>(A.Z) - B.Z) * (static_cast<long double>(A.X) + B.X);
    nz += (static_cast<long double>(A.X) - B.X) * (static_cast<long double>(A.Y) + B.Y);
  }
  const long double length = std::sqrt(nx * nx + ny * ny + nz * nz);
  if (!(length > 0) || !std::isfinite(length)) {
    ClearTriangulation();
    return false;
  }
  FNormal = {static_cast<float>(nx / length), static_cast<float>(ny / length), static_cast<float>(nz / length)};
  if (!ClipEars(DropDegenerate)) {
    ClearTriangulation();
    return false;
  }
  return true;
}

bool TVeskPolygon::ClipEars(bool DropDegenerate) {
  // Project on the plane of the two axes the normal leans on least.
  const float ax = std::fabs(FNormal.X), ay = std::fabs(FNormal.Y), az = std::fabs(FNormal.Z);
  const int drop = (az >= ax && az >= ay) ? 2 : (ay >= ax ? 1 : 0);
  std::vector<TRingVertex> R;
  for (int32_t i = 0; i < static_cast<int32_t>(TrianglePoints.size()); ++i) {
    const T3DCoordinate& P = TrianglePoints[i];
    TRingVertex v;
    v.X = drop == 0 ? P.Y : P.X;
    v.Y = drop == 2 ? P.Y : P.Z;
    v.Index = i;
    if (!R.empty() && std::hypot(v.X - R.back().X, v.Y - R.back().Y) < 1e-5L) continue;
    R.push_back(v);
  }
  while (R.size() > 1 && std::hypot(R.back().X - R[0].X, R.back().Y - R[0].Y) < 1e-5L) R.pop_back();
  const int m = static_cast<int>(R.size());
  if (m < 3) return false;

  long double area2 = 0;
  for (int i = 0; i < m; ++i) {
    const TRingVertex& A = R[i];
    const TRingVertex& B = R[(i + 1) % m];
    area2 += A.X * B.Y - B.X * A.Y;
  }
  const int direction = Sign(area2);
  if (direction == 0 || !SimpleRing(R)) return false;

  TEarClipper ring(R, direction);
  long double covered = 0;
  auto cut = [&](int v) {
    const TRingVertex &P = R[ring.Prev(v)], &C = R[v], &N = R[ring.Next(v)];
    const long double a = Orient(P, C, N);
    covered += std::fabs(a);
    if (!(DropDegenerate && a == 0)) Triangles.push_back({P.Index, C.Index, N.Index});
    ring.Cut(v);
  };
  int start = 0;
  for (int remaining = m; remaining > 3; --remaining) {
    const int v = ring.FindCut(start, remaining);
    if (v < 0) return false;
    start = ring.Next(v);
    cut(v);
  }
  cut(start);
  // The triangles must add up to the ring's own area.
  return std::fabs(covered - std::fabs(area2)) <= 1e-6L * std::fabs(area2);
}
