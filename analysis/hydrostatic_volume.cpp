#include "analysis/hydrostatic_volume.h"

#include <algorithm>
#include <cmath>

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

void MirrorBox(T3DCoordinate& Min, T3DCoordinate& Max) {
  const float Low = -Max.Y;
  Max.Y = -Min.Y;
  Min.Y = Low;
}

// The points of a refined face; a control face that was not refined stands for itself.
template <class Visit>
void ForRefinedFaces(const TVeskSubdivisionControlFace& Face, Visit&& Visitor) {
  if (Face.FGetNumberOfChildren() == 0) {
    Visitor(static_cast<const TVeskSubdivisionFace&>(Face));
    return;
  }
  for (const TVeskSubdivisionFace* Child : Face.Children) Visitor(*Child);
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

void TVeskSubmergedIntegrator::AddLayer(const TVeskSubdivisionLayer& Layer) {
  AddSide(Layer, false);
  if (Layer.FGetSymmetric()) AddSide(Layer, true);
}

void TVeskSubmergedIntegrator::AddSide(const TVeskSubdivisionLayer& Layer, bool Mirror) {
  T3DCoordinate Min = Layer.Min, Max = Layer.Max;
  if (Mirror) MirrorBox(Min, Max);
  TVeskSurfaceClassification Side;
  BoxPlaneSide(Min, Max, Plane, Side);
  const bool Whole = Side == scBack;
  if (!Whole) Body.ReachesWaterplane = true;
  if (Side == scFront) return;
  for (const TVeskSubdivisionControlFace* Face : Layer.Faces()) AddControlFace(*Face, Mirror, Whole);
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
  // Points below the water only widen the box of submerged points; the distinct
  // refined points of a face taken whole do that once each.
  const bool Distinct = !Clip && Face.RefinedPoints.Count() > 0;
  if (Distinct)
    for (const TVesksubdivisionPoint* P : Face.RefinedPoints)
      RegisterPoint(Mirror ? MirrorY(P->FGetCoordinate()) : P->FGetCoordinate(), -1);
  ForRefinedFaces(Face, [&](const TVeskSubdivisionFace& Refined) {
    if (Clip)
      AddClippedFace(Refined, Mirror);
    else
      AddWholeFace(Refined, Mirror, !Distinct);
  });
  FlushPart();
}

void TVeskSubmergedIntegrator::AddFacePart(const TVeskSubdivisionFace& Face, bool Mirror) {
  AddClippedFace(Face, Mirror);
  FlushPart();
}

void TVeskSubmergedIntegrator::AddWholeFace(const TVeskSubdivisionFace& Face, bool Mirror, bool Register) {
  const int N = Face.Points.Count();
  if (N < 3) return;
  if (Polygon.size() < size_t(N)) Polygon.resize(N);
  for (int i = 0; i < N; ++i) {
    const T3DCoordinate& P = Face.Points[i]->FGetCoordinate();
    Polygon[i] = Mirror ? MirrorY(P) : P;
    if (Register) RegisterPoint(Polygon[i], -1);
  }
  Body.InWater = true;
  AddFan(Polygon, N, Mirror);
}

void TVeskSubmergedIntegrator::AddClippedFace(const TVeskSubdivisionFace& Face, bool Mirror) {
  const int N = Face.Points.Count();
  if (N == 0) return;
  const auto Corner = [&](int i) {
    const T3DCoordinate& P = Face.Points[i]->FGetCoordinate();
    return Mirror ? MirrorY(P) : P;
  };
  size_t Count = 0;
  const auto Append = [&](const T3DCoordinate& P, float D) {
    if (Count == Polygon.size()) {
      Polygon.resize(2 * Count);
      PolygonDistances.resize(2 * Count);
    }
    Polygon[Count] = P;
    PolygonDistances[Count++] = D;
    RegisterPoint(P, D);
  };
  T3DCoordinate Q = Corner(N - 1);
  float E = Distance(Q);
  for (int i = 0; i < N; ++i) {
    const T3DCoordinate P = Corner(i);
    const float D = Distance(P);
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
  if (Count < 3) return;
  Body.InWater = true;
  AddFan(Polygon, Count, Mirror);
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

void TVeskSubmergedIntegrator::AddFan(const std::vector<T3DCoordinate>& Points, size_t Count, bool Mirror) {
  for (size_t k = 1; k + 1 < Count; ++k) {
    if (Mirror)
      AddTriangle(Points[0], Points[k + 1], Points[k]);
    else
      AddTriangle(Points[0], Points[k], Points[k + 1]);
  }
}

// Per triangle in double: differences of single-precision coordinates and their
// cross products are exact there. The sums of one control face stay in double as
// well; only the totals over the hull need the wider type.
void TVeskSubmergedIntegrator::AddTriangle(const T3DCoordinate& A, const T3DCoordinate& B, const T3DCoordinate& C) {
  const double ax = double(A.X) - R.X, ay = double(A.Y) - R.Y, az = double(A.Z) - R.Z;
  const double bx = double(B.X) - R.X, by = double(B.Y) - R.Y, bz = double(B.Z) - R.Z;
  const double cx = double(C.X) - R.X, cy = double(C.Y) - R.Y, cz = double(C.Z) - R.Z;
  const double V = (ax * (by * cz - bz * cy) + ay * (bz * cx - bx * cz) + az * (bx * cy - by * cx)) / 6;
  if (V != 0) {
    Part.Volume += V;
    Part.Moment[0] += V * (ax + bx + cx) / 4;
    Part.Moment[1] += V * (ay + by + cy) / 4;
    Part.Moment[2] += V * (az + bz + cz) / 4;
  }
  const double ux = bx - ax, uy = by - ay, uz = bz - az, vx = cx - ax, vy = cy - ay, vz = cz - az;
  const double N[3] = {(uy * vz - uz * vy) / 2, (uz * vx - ux * vz) / 2, (ux * vy - uy * vx) / 2};
  Part.WettedSurface += std::sqrt(N[0] * N[0] + N[1] * N[1] + N[2] * N[2]);
  const double Centre[3] = {(ax + bx + cx) / 3, (ay + by + cy) / 3, (az + bz + cz) / 3};
  for (int i = 0; i < 3; ++i) {
    Part.Closure[i] += N[i];
    Part.FieldVolume[i] += N[i] * Centre[i];
  }
}

void TVeskSubmergedIntegrator::FlushPart() {
  Body.Volume += Part.Volume;
  Body.WettedSurface += Part.WettedSurface;
  for (int i = 0; i < 3; ++i) {
    Body.Moment[i] += Part.Moment[i];
    Body.Closure[i] += Part.Closure[i];
    Body.FieldVolume[i] += Part.FieldVolume[i];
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
    Part.FieldVolume[i] += static_cast<double>(N[i] / 2 * (a[i] + b[i]) / 3);
  }
}

void TVeskSubmergedIntegrator::RegisterPoint(const T3DCoordinate& P, float D) {
  const double DX = double(P.X) - R.X, DY = double(P.Y) - R.Y, DZ = double(P.Z) - R.Z;
  Body.SquaredReach = std::max(Body.SquaredReach, DX * DX + DY * DY + DZ * DZ);
  T3DCoordinate Q;
  Frame.ShipToEarth(P, Q);
  if (!Body.SubmergedFound) {
    Body.SubmergedMin = Body.SubmergedMax = Q;
    Body.SubmergedFound = true;
  } else {
    UpdateMinMax(Q, Body.SubmergedMin, Body.SubmergedMax);
  }
  if (!(D > -OnPlane && D < OnPlane)) return;
  if (!Body.WaterlineFound) {
    Body.WaterlineMin = Body.WaterlineMax = Q;
    Body.WaterlineFound = true;
  } else {
    UpdateMinMax(Q, Body.WaterlineMin, Body.WaterlineMax);
  }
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
