#include "analysis/hydrostatic_volume.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "analysis/face_corners.h"
#include "analysis/triangle_fan.h"
#include "geometry/subdivision/edge.h"
#include "geometry/subdivision/face.h"
#include "geometry/subdivision/layer.h"
#include "geometry/subdivision/point.h"
#include "geometry/subdivision/surface.h"
#include "model/intersection.h"

namespace {

// Distances this close to the waterplane count as on it.
constexpr float OnPlane = 1e-5f;

// The closure of a sound hull is zero but for rounding of single-precision points;
// this share of the wetted surface is far above that and far below any real hole.
constexpr long double ClosureTolerance = 1e-4L;

void Cross(long double ax, long double ay, long double az, long double bx, long double by, long double bz,
           long double Out[3]) {
  Out[0] = ay * bz - az * by;
  Out[1] = az * bx - ax * bz;
  Out[2] = ax * by - ay * bx;
}

T3DCoordinate Corner(const T3DCoordinate& P, bool Mirror) { return Mirror ? MirrorY(P) : P; }

void MirrorBox(T3DCoordinate& Min, T3DCoordinate& Max) {
  const float Low = -Max.Y;
  Max.Y = -Min.Y;
  Min.Y = Low;
}

}  // namespace

long double TVeskSubmergedBody::ClosureLength() const {
  return std::sqrt(Closure[0] * Closure[0] + Closure[1] * Closure[1] + Closure[2] * Closure[2]);
}

bool TVeskSubmergedBody::Leaks() const {
  if (!InWater) return false;
  if (!(ClosureLength() <= ClosureTolerance * WettedSurface + 1e-12L)) return true;
  // Rounding of the points moves each of these by a share of surface times reach.
  const long double Allowed = ClosureTolerance * 0.1L * WettedSurface * std::sqrt(SquaredReach) + 1e-12L;
  for (long double V : FieldVolume)
    if (!(std::fabs(V - Volume) <= Allowed)) return true;
  return false;
}

TVeskSubmergedIntegrator::TVeskSubmergedIntegrator(const TVeskPlane& APlane, const T3DCoordinate& AR,
                                                   const TVeskShipToEarth& AFrame)
    : Plane(APlane), R(AR), Frame(AFrame) {
  Polygon.resize(5);
  PolygonDistances.resize(5);
}

float TVeskSubmergedIntegrator::Distance(const T3DCoordinate& P) const {
  return static_cast<float>(static_cast<long double>(Plane.a) * P.X + static_cast<long double>(Plane.b) * P.Y +
                            static_cast<long double>(Plane.c) * P.Z + Plane.d);
}

// Each control face and its mirror image one after the other, while its points
// are still in the cache.
void TVeskSubmergedIntegrator::AddLayer(const TVeskSubdivisionLayer& Layer) {
  const TVeskSurfaceClassification Direct = SideOfLayer(Layer, false);
  const TVeskSurfaceClassification Mirrored = Layer.FGetSymmetric() ? SideOfLayer(Layer, true) : scFront;
  if (Direct == scFront && Mirrored == scFront) return;
  for (const TVeskSubdivisionControlFace* Face : Layer.Faces()) {
    if (Direct != scFront) AddControlFace(*Face, false, Direct == scBack);
    if (Mirrored != scFront) AddControlFace(*Face, true, Mirrored == scBack);
  }
}

TVeskSurfaceClassification TVeskSubmergedIntegrator::SideOfLayer(const TVeskSubdivisionLayer& Layer, bool Mirror) {
  T3DCoordinate Min = Layer.Min, Max = Layer.Max;
  if (Mirror) MirrorBox(Min, Max);
  TVeskSurfaceClassification Side;
  BoxPlaneSide(Min, Max, Plane, Side);
  if (Side != scBack) Body.ReachesWaterplane = true;
  return Side;
}

void TVeskSubmergedIntegrator::AddControlFace(const TVeskSubdivisionControlFace& Face, bool Mirror, bool Whole) {
  bool Clip = false;
  if (!Whole) {
    T3DCoordinate Min = Face.Min, Max = Face.Max;
    if (Mirror) MirrorBox(Min, Max);
    TVeskSurfaceClassification Side;
    BoxPlaneSide(Min, Max, Plane, Side);
    if (Side == scFront) return;
    Clip = Side != scBack;
  }
  // The mirror image is checked with its original.
  if (!Mirror) CheckNeighbours(Face);
  const TVeskFaceCorners Refined(Face);
  // Points below the water only widen the box of submerged points; the distinct
  // refined points of a face taken whole do that once each.
  const bool Distinct = !Clip && Refined.PointCount() > 0;
  if (Distinct) {
    const size_t N = static_cast<size_t>(Refined.PointCount());
    if (Corners.size() < N) Corners.resize(N);
    for (size_t i = 0; i < N; ++i) Corners[i] = Corner(Refined.Point(static_cast<int>(i)), Mirror);
    RegisterPoints(Corners.data(), nullptr, N);
  }
  if (Clip) {
    Refined.Prefetch();
    for (int I = 0; I < Refined.FaceCount(); ++I) {
      const size_t N = static_cast<size_t>(Refined.CornerCount(I));
      if (Corners.size() < N) Corners.resize(N);
      Refined.Load(I, Mirror, Corners.data());
      ClipCorners(N, Mirror);
    }
  } else {
    AddWholeFaces(Refined, Mirror, !Distinct);
  }
  FlushPart();
}

void TVeskSubmergedIntegrator::AddFacePart(const T3DCoordinate* P, size_t Count, bool Mirror) {
  if (Corners.size() < Count) Corners.resize(Count);
  std::copy(P, P + Count, Corners.begin());
  ClipCorners(Count, Mirror);
  FlushPart();
}

// The sums stay in registers over the refined faces of one control face, and are
// added to in the same order as one face at a time would.
void TVeskSubmergedIntegrator::AddWholeFaces(const TVeskFaceCorners& Refined, bool Mirror, bool Register) {
  TPartialSums Sums = Part;
  T3DCoordinate Few[8];
  for (int I = 0; I < Refined.FaceCount(); ++I) {
    const size_t N = static_cast<size_t>(Refined.CornerCount(I));
    if (N < 3) continue;
    if (N > 8 && Corners.size() < N) Corners.resize(N);
    T3DCoordinate* Points = N <= 8 ? Few : Corners.data();
    Refined.Load(I, Mirror, Points);
    if (Register) RegisterPoints(Points, nullptr, N);
    Body.InWater = true;
    AddFan(Sums, R, Points, N, Mirror);
  }
  Part = Sums;
}

// The N corners in Corners.
void TVeskSubmergedIntegrator::ClipCorners(size_t N, bool Mirror) {
  if (N == 0) return;
  if (CornerDistances.size() < N) CornerDistances.resize(N);
  // Most faces of a control face the waterplane crosses lie clear above it.
  bool Above = true;
  for (size_t i = 0; i < N; ++i) {
    CornerDistances[i] = Distance(Corners[i]);
    Above = Above && CornerDistances[i] > OnPlane;
  }
  if (Above) return;
  size_t Count = 0;
  const auto Append = [&](const T3DCoordinate& P, float D) {
    if (Count == Polygon.size()) {
      Polygon.resize(2 * Count);
      PolygonDistances.resize(2 * Count);
    }
    Polygon[Count] = P;
    PolygonDistances[Count++] = D;
  };
  T3DCoordinate Q = Corners[N - 1];
  float E = CornerDistances[N - 1];
  for (size_t i = 0; i < N; ++i) {
    const T3DCoordinate P = Corners[i];
    const float D = CornerDistances[i];
    if ((E < -OnPlane && D > OnPlane) || (E > OnPlane && D < -OnPlane)) {
      const long double T = static_cast<long double>(E) / (static_cast<long double>(E) - D);
      Append(SetCoordinate(static_cast<float>(Q.X + (P.X - static_cast<long double>(Q.X)) * T),
                           static_cast<float>(Q.Y + (P.Y - static_cast<long double>(Q.Y)) * T),
                           static_cast<float>(Q.Z + (P.Z - static_cast<long double>(Q.Z)) * T)),
             0);
    }
    if (D <= OnPlane) Append(P, D);
    Q = P;
    E = D;
  }
  RegisterPoints(Polygon.data(), PolygonDistances.data(), Count);
  if (Count < 3) return;
  Body.InWater = true;
  AddFan(Part, R, Polygon.data(), Count, Mirror);
  // The edges along the waterplane bound the cap; a mirrored polygon runs them backwards.
  for (size_t i = 0; i < Count; ++i) {
    const size_t j = (i + 1) % Count;
    if (std::fabs(PolygonDistances[i]) > OnPlane || std::fabs(PolygonDistances[j]) > OnPlane) continue;
    if (Mirror)
      AddCapEdge(Polygon[j], Polygon[i]);
    else
      AddCapEdge(Polygon[i], Polygon[j]);
  }
}

// Triangle after triangle of the fan; a triangle of zero volume adds zeros of
// either sign, which leave the sums as they are. The sums of one control face
// stay in double, only the totals over the hull need the wider type (and in
// registers: AddFan is always inlined into the loops over faces).
__attribute__((always_inline)) inline void TVeskSubmergedIntegrator::AddFan(TPartialSums& Part, const T3DCoordinate& R,
                                                                           const T3DCoordinate* Points, size_t Count,
                                                                           bool Mirror) {
  ForFanTriangles(Points, Count, Mirror, R, [&](const auto* a, const auto* b, const auto* c) {
    const auto S = TriangleTerms(a, b, c);
    using T = std::decay_t<decltype(S.Volume)>;
    T Moment[3], Field[3];
    for (int i = 0; i < 3; ++i) {
      Moment[i] = S.Volume * S.Sum[i] / 4;
      Field[i] = S.Normal[i] * S.Sum[i];
    }
    for (int I = 0; I < LaneCount(S.Volume); ++I) {
      Part.Volume += Lane(S.Volume, I);
      Part.WettedSurface += Lane(S.Area, I);
      for (int i = 0; i < 3; ++i) {
        Part.Moment[i] += Lane(Moment[i], I);
        Part.Closure[i] += Lane(S.Normal[i], I);
        Part.FieldVolume[i] += Lane(Field[i], I);
      }
    }
  });
}

void TVeskSubmergedIntegrator::FlushPart() {
  Body.Volume += Part.Volume;
  Body.WettedSurface += Part.WettedSurface;
  for (int i = 0; i < 3; ++i) {
    Body.Moment[i] += Part.Moment[i];
    Body.Closure[i] += Part.Closure[i];
    Body.FieldVolume[i] += Part.FieldVolume[i] / 3;
  }
  Part = TPartialSums{};
}

// The cap is the fan of triangles (R, B, A) over the waterline edges A -> B of the
// wetted faces, turned against them.
void TVeskSubmergedIntegrator::AddCapEdge(const T3DCoordinate& A, const T3DCoordinate& B) {
  const long double a[3] = {static_cast<long double>(A.X) - R.X, static_cast<long double>(A.Y) - R.Y,
                            static_cast<long double>(A.Z) - R.Z};
  const long double b[3] = {static_cast<long double>(B.X) - R.X, static_cast<long double>(B.Y) - R.Y,
                            static_cast<long double>(B.Z) - R.Z};
  long double N[3];
  Cross(b[0], b[1], b[2], a[0], a[1], a[2], N);
  for (int i = 0; i < 3; ++i) {
    Part.Closure[i] += static_cast<double>(N[i] / 2);
    Part.FieldVolume[i] += static_cast<double>(N[i] / 2 * (a[i] + b[i]));
  }
}

// D: the distances of the points from the waterplane, or none for points below it.
// The reach and the box of submerged points are widened in local copies, which
// stay in registers: the points might otherwise lie in Body for all the compiler
// knows.
void TVeskSubmergedIntegrator::RegisterPoints(const T3DCoordinate* P, const float* D, size_t Count) {
  if (Earth.size() < Count) Earth.resize(Count);
  Frame.ShipToEarthMany(P, Earth.data(), Count);
  double Reach = Body.SquaredReach;
  bool Found = Body.SubmergedFound;
  T3DCoordinate Min = Body.SubmergedMin, Max = Body.SubmergedMax;
  for (size_t i = 0; i < Count; ++i) {
    const double DX = double(P[i].X) - R.X, DY = double(P[i].Y) - R.Y, DZ = double(P[i].Z) - R.Z;
    Reach = std::max(Reach, DX * DX + DY * DY + DZ * DZ);
    WidenBox(Earth[i], Found, Min, Max);
    if (D && D[i] > -OnPlane && D[i] < OnPlane)
      WidenBox(Earth[i], Body.WaterlineFound, Body.WaterlineMin, Body.WaterlineMax);
  }
  Body.SquaredReach = Reach;
  Body.SubmergedFound = Found;
  Body.SubmergedMin = Min;
  Body.SubmergedMax = Max;
}

void TVeskSubmergedIntegrator::CheckNeighbours(const TVeskSubdivisionControlFace& Face) {
  if (!Body.OppositeNeighbours && TurnedAgainstNeighbour(Face)) Body.OppositeNeighbours = true;
}

bool TVeskSubmergedIntegrator::TurnedAgainstNeighbour(const TVeskSubdivisionControlFace& Face) {
  const int N = Face.Points.Count();
  for (int i = 0; i < N; ++i) {
    const TVesksubdivisionPoint* P = Face.Points[i];
    const TVesksubdivisionPoint* Q = Face.Points[(i + 1) % N];
    const TVeskSubdivisionEdge* Edge = TVeskSubdivisionSurface::EdgeExists(P, Q);
    if (!Edge || Edge->Faces.Count() != 2) continue;
    const TVeskSubdivisionFace* Other = Edge->Faces[0] == &Face ? Edge->Faces[1] : Edge->Faces[0];
    const TVeskSubdivisionLayer* Layer = static_cast<const TVeskSubdivisionControlFace*>(Other)->FGetLayer();
    if (!Layer || !Layer->FGetUseForHydrostatics()) continue;
    const int M = Other->Points.Count();
    const int j = Other->IndexOfPoint(P);
    if (j >= 0 && Other->Points[(j + 1) % M] == Q) return true;
  }
  return false;
}
