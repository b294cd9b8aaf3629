#include "analysis/hydrostatic_sweep.h"

#include <algorithm>
#include <cmath>

#include "geometry/subdivision/face.h"
#include "geometry/subdivision/layer.h"
#include "geometry/subdivision/point.h"
#include "geometry/subdivision/surface.h"
#include "model/intersection.h"

namespace {

// The integrator's limit for a corner on the waterplane.
constexpr float OnPlane = 1e-5f;

void Widen(const T3DCoordinate& P, bool& Found, T3DCoordinate& Min, T3DCoordinate& Max) {
  if (!Found) {
    Min = Max = P;
    Found = true;
  } else {
    UpdateMinMax(P, Min, Max);
  }
}

T3DCoordinate Corner(const TVeskSubdivisionFace& Face, int I, bool Mirror) {
  const T3DCoordinate& P = Face.Points[I]->FGetCoordinate();
  return Mirror ? MirrorY(P) : P;
}

}  // namespace

TVeskSubmergedSweep::TVeskSubmergedSweep(const TVeskSubdivisionSurface& Surface, const TVeskPlane& Plane,
                                         const TVeskShipToEarth& Frame)
    : FPlane(Plane), FFrame(Frame) {
  // Sums against a point inside the hull keep the closed-form move to each
  // draft's reference point well conditioned.
  bool Found = false;
  T3DCoordinate Min{}, Max{};
  for (const TVeskSubdivisionLayer* Layer : Surface.Layers()) {
    if (!Layer->FGetUseForHydrostatics() || Layer->FGetNumberOfFaces() == 0) continue;
    Widen(Layer->Min, Found, Min, Max);
    Widen(Layer->Max, Found, Min, Max);
  }
  FOrigin = SetCoordinate((Min.X + Max.X) / 2, 0, (Min.Z + Max.Z) / 2);
  for (const TVeskSubdivisionLayer* Layer : Surface.Layers()) {
    if (!Layer->FGetUseForHydrostatics() || Layer->FGetNumberOfFaces() == 0) continue;
    AddSide(*Layer, false);
    if (Layer->FGetSymmetric()) AddSide(*Layer, true);
  }
  std::stable_sort(FFaces.begin(), FFaces.end(), [](const TFace& A, const TFace& B) { return A.High < B.High; });
  FPrefix.resize(FFaces.size() + 1);
  for (size_t I = 0; I < FFaces.size(); ++I) {
    FPrefix[I + 1] = FPrefix[I];
    AddToSums(FFaces[I], FPrefix[I + 1]);
  }
}

long double TVeskSubmergedSweep::Height(const T3DCoordinate& P) const {
  return static_cast<long double>(FPlane.a) * P.X + static_cast<long double>(FPlane.b) * P.Y +
         static_cast<long double>(FPlane.c) * P.Z;
}

void TVeskSubmergedSweep::AddSide(const TVeskSubdivisionLayer& Layer, bool Mirror) {
  FSides.push_back({&Layer, Mirror});
  for (const TVeskSubdivisionControlFace* Control : Layer.Faces()) {
    if (!Mirror && TVeskSubmergedIntegrator::TurnedAgainstNeighbour(*Control)) FTurnedFaces.push_back(Control);
    const auto Add = [&](const TVeskSubdivisionFace& Face) {
      const int N = Face.Points.Count();
      if (N == 0) return;
      TFace Entry{&Face, Mirror, Height(Corner(Face, 0, Mirror)), Height(Corner(Face, 0, Mirror))};
      for (int I = 1; I < N; ++I) {
        const long double H = Height(Corner(Face, I, Mirror));
        Entry.Low = std::min(Entry.Low, H);
        Entry.High = std::max(Entry.High, H);
      }
      for (int I = 0; I < N; ++I) {
        const T3DCoordinate& P = Face.Points[I]->FGetCoordinate();
        FReach = std::max({FReach, std::fabs(static_cast<long double>(P.X)), std::fabs(static_cast<long double>(P.Y)),
                           std::fabs(static_cast<long double>(P.Z))});
      }
      FFaces.push_back(Entry);
    };
    if (Control->FGetNumberOfChildren() == 0)
      Add(*Control);
    else
      for (const TVeskSubdivisionFace* Child : Control->Children) Add(*Child);
  }
}

// The fan of the face as the integrator makes it, per triangle in double against
// the origin.
void TVeskSubmergedSweep::AddToSums(const TFace& Entry, TSums& Sums) const {
  const TVeskSubdivisionFace& Face = *Entry.Face;
  const int N = Face.Points.Count();
  bool EarthFound = Sums.Boxed, ShipFound = Sums.Boxed;
  for (int I = 0; I < N; ++I) {
    const T3DCoordinate P = Corner(Face, I, Entry.Mirror);
    T3DCoordinate Q;
    FFrame.ShipToEarth(P, Q);
    Widen(Q, EarthFound, Sums.EarthMin, Sums.EarthMax);
    Widen(P, ShipFound, Sums.ShipMin, Sums.ShipMax);
  }
  Sums.Boxed = EarthFound;
  double Volume = 0, Wetted = 0, VolumeCentre[3] = {0, 0, 0}, Area[3] = {0, 0, 0}, AreaCentre[3][3] = {};
  const T3DCoordinate O = FOrigin;
  for (int K = 1; K + 1 < N; ++K) {
    const T3DCoordinate A = Corner(Face, 0, Entry.Mirror);
    const T3DCoordinate B = Corner(Face, Entry.Mirror ? K + 1 : K, Entry.Mirror);
    const T3DCoordinate C = Corner(Face, Entry.Mirror ? K : K + 1, Entry.Mirror);
    const double a[3] = {double(A.X) - O.X, double(A.Y) - O.Y, double(A.Z) - O.Z};
    const double b[3] = {double(B.X) - O.X, double(B.Y) - O.Y, double(B.Z) - O.Z};
    const double c[3] = {double(C.X) - O.X, double(C.Y) - O.Y, double(C.Z) - O.Z};
    const double V = (a[0] * (b[1] * c[2] - b[2] * c[1]) + a[1] * (b[2] * c[0] - b[0] * c[2]) +
                      a[2] * (b[0] * c[1] - b[1] * c[0])) / 6;
    const double u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]}, v[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    const double Normal[3] = {(u[1] * v[2] - u[2] * v[1]) / 2, (u[2] * v[0] - u[0] * v[2]) / 2,
                              (u[0] * v[1] - u[1] * v[0]) / 2};
    const double S[3] = {a[0] + b[0] + c[0], a[1] + b[1] + c[1], a[2] + b[2] + c[2]};
    Volume += V;
    Wetted += std::sqrt(Normal[0] * Normal[0] + Normal[1] * Normal[1] + Normal[2] * Normal[2]);
    for (int I = 0; I < 3; ++I) {
      VolumeCentre[I] += V * S[I];
      Area[I] += Normal[I];
      for (int J = 0; J < 3; ++J) AreaCentre[J][I] += Normal[J] * S[I];
    }
  }
  Sums.Volume += Volume;
  Sums.WettedSurface += Wetted;
  for (int I = 0; I < 3; ++I) {
    Sums.VolumeCentre[I] += VolumeCentre[I];
    Sums.Area[I] += Area[I];
    for (int J = 0; J < 3; ++J) Sums.AreaCentre[J][I] += AreaCentre[J][I];
  }
}

long double TVeskSubmergedSweep::Margin(const TVeskPlane& Plane) const {
  const long double Tilt = std::fabs(static_cast<long double>(Plane.a) - FPlane.a) +
                           std::fabs(static_cast<long double>(Plane.b) - FPlane.b) +
                           std::fabs(static_cast<long double>(Plane.c) - FPlane.c);
  return Tilt == 0 ? 0 : 2 * Tilt * FReach + 1e-6L;
}

bool TVeskSubmergedSweep::Serves(const TVeskPlane& Plane) const {
  return std::fabs(Plane.a - FPlane.a) + std::fabs(Plane.b - FPlane.b) + std::fabs(Plane.c - FPlane.c) <= 1e-5f;
}

TVeskSubmergedBody TVeskSubmergedSweep::Body(const TVeskPlane& Plane, const T3DCoordinate& R) const {
  const long double D = Plane.d, Slack = Margin(Plane);
  const auto Distance = [D](long double H) { return static_cast<float>(H + D); };
  // Faces whose highest corner lies below the waterplane are taken whole.
  const size_t Whole = static_cast<size_t>(std::partition_point(FFaces.begin(), FFaces.end(), [&](const TFace& F) {
                                             return Distance(F.High + Slack) < -OnPlane;
                                           }) -
                                           FFaces.begin());
  TVeskSubmergedIntegrator Cut(Plane, R, FFrame);
  for (size_t I = Whole; I < FFaces.size(); ++I)
    if (!(Distance(FFaces[I].Low - Slack) > OnPlane)) Cut.AddFacePart(*FFaces[I].Face, FFaces[I].Mirror);
  TVeskSubmergedBody Body = Cut.Result();

  for (const TSide& Side : FSides) {
    T3DCoordinate Min = Side.Layer->Min, Max = Side.Layer->Max;
    if (Side.Mirror) {
      const float Low = -Max.Y;
      Max.Y = -Min.Y;
      Min.Y = Low;
    }
    TVeskSurfaceClassification Class;
    BoxPlaneSide(Min, Max, Plane, Class);
    if (Class != scBack) Body.ReachesWaterplane = true;
  }
  for (const TVeskSubdivisionControlFace* Face : FTurnedFaces) {
    TVeskSurfaceClassification Class;
    BoxPlaneSide(Face->Min, Face->Max, Plane, Class);
    if (Class != scFront) Body.OppositeNeighbours = true;
  }
  if (Whole == 0) return Body;

  // The whole faces against R: with r = R - origin, each tetrahedron's volume is
  // V - r·N/3 and its moment about R that volume times (S - 3r)/4, S being the
  // sum of its corners against the origin.
  const TSums& Sums = FPrefix[Whole];
  const long double r[3] = {static_cast<long double>(R.X) - FOrigin.X, static_cast<long double>(R.Y) - FOrigin.Y,
                            static_cast<long double>(R.Z) - FOrigin.Z};
  const long double rN = r[0] * Sums.Area[0] + r[1] * Sums.Area[1] + r[2] * Sums.Area[2];
  Body.Volume += Sums.Volume - rN / 3;
  Body.WettedSurface += Sums.WettedSurface;
  for (int I = 0; I < 3; ++I) {
    const long double rNS = r[0] * Sums.AreaCentre[0][I] + r[1] * Sums.AreaCentre[1][I] + r[2] * Sums.AreaCentre[2][I];
    Body.Moment[I] += (Sums.VolumeCentre[I] - 3 * r[I] * Sums.Volume - rNS / 3 + r[I] * rN) / 4;
    Body.Closure[I] += Sums.Area[I];
    Body.FieldVolume[I] += Sums.AreaCentre[I][I] / 3 - r[I] * Sums.Area[I];
  }
  Body.InWater = true;
  if (!Body.SubmergedFound) {
    Body.SubmergedMin = Sums.EarthMin;
    Body.SubmergedMax = Sums.EarthMax;
    Body.SubmergedFound = true;
  } else {
    UpdateMinMax(Sums.EarthMin, Body.SubmergedMin, Body.SubmergedMax);
    UpdateMinMax(Sums.EarthMax, Body.SubmergedMin, Body.SubmergedMax);
  }
  // The farthest corner of the whole faces' box bounds their reach from R.
  for (int K = 0; K < 8; ++K) {
    const double X = double((K & 1) ? Sums.ShipMax.X : Sums.ShipMin.X) - R.X;
    const double Y = double((K & 2) ? Sums.ShipMax.Y : Sums.ShipMin.Y) - R.Y;
    const double Z = double((K & 4) ? Sums.ShipMax.Z : Sums.ShipMin.Z) - R.Z;
    Body.SquaredReach = std::max(Body.SquaredReach, X * X + Y * Y + Z * Z);
  }
  return Body;
}
