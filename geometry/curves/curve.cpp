#include "geometry/curves/curve.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "foundation/faster_list.h"

namespace {

constexpr int32_t MaxFragments = 1500;
constexpr int32_t CapacityStep = 25;

// Plane values within this are a hit at the sample itself.
constexpr long double SampleOnPlane = 1e-6L;
// A refined crossing is accepted once its plane value is within this.
constexpr long double CrossingTolerance = 1e-4L;
// Enough halvings to shrink any bracket of 0 .. 1 below the resolution of float.
constexpr int MaxCrossingEvaluations = 100;

// A crossing that lands on the point just reported (a sample on the plane next
// to a refined crossing, two coinciding defining points) is the same crossing.
void AppendIntersection(TVeskIntersectionData& Output, const T3DCoordinate& P, long double T) {
  const size_t n = static_cast<size_t>(Output.NumberOfIntersections);
  if (n > 0 && ExactDistance(Output.Points[n - 1], P) < 1e-5L) return;
  if (Output.Points.size() <= n) {
    Output.Points.resize(n + 10);
    Output.Parameters.resize(n + 10);
  }
  Output.Points[n] = P;
  Output.Parameters[n] = static_cast<float>(T);
  ++Output.NumberOfIntersections;
}

}  // namespace

long double PlaneValue(const T3DCoordinate& P, const TVeskPlane& Plane) {
  return static_cast<long double>(Plane.a) * P.X + static_cast<long double>(Plane.b) * P.Y +
         static_cast<long double>(Plane.c) * P.Z + Plane.d;
}

long double ExactDistance(const T3DCoordinate& A, const T3DCoordinate& B) {
  const long double dx = static_cast<long double>(A.X) - B.X;
  const long double dy = static_cast<long double>(A.Y) - B.Y;
  const long double dz = static_cast<long double>(A.Z) - B.Z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// --- entity ------------------------------------------------------------------

int32_t TVeskCurve::FGetMemory() const { return TVeskEntity::FGetMemory() + FGetCapacity() * 12 + 14; }

void TVeskCurve::Assign(const TVeskEntity& Source) {
  if (&Source == this) return;
  TVeskEntity::Assign(Source);
  const auto* curve = dynamic_cast<const TVeskCurve*>(&Source);
  if (!curve) return;
  ShowCurvature = curve->ShowCurvature;
  CurvatureColor = curve->CurvatureColor;
  CurvatureScale = curve->CurvatureScale;
  Fragments = curve->FGetFragments();
  ShowPoints = curve->ShowPoints;
  FSetCapacity(curve->FGetCapacity());
  NumberOfPoints = curve->NumberOfPoints;
  std::copy(curve->Points.begin(), curve->Points.begin() + NumberOfPoints, Points.begin());
}

void TVeskCurve::Clear() {
  TVeskEntity::Clear();
  FSetCapacity(0);
  NumberOfPoints = 0;
  CurvatureColor = clFuchsia;
  Fragments = 100;
  ShowCurvature = false;
  CurvatureScale = 0.1f;
  ShowPoints = false;
  LineWidth = 1;
}

void TVeskCurve::Extents(T3DCoordinate& AMin, T3DCoordinate& AMax) {
  if (NumberOfPoints > 0) TVeskEntity::Extents(AMin, AMax);
}

void TVeskCurve::Rebuild() {
  Build = true;
  if (NumberOfPoints < FGetCapacity()) FSetCapacity(NumberOfPoints);
  TFloatArray samples;
  SampleParameters(samples);
  for (size_t i = 0; i < samples.size(); ++i) {
    const T3DCoordinate P = Value(samples[i]);
    if (i == 0) {
      Min = P;
      Max = P;
    } else {
      UpdateMinMax(P, Min, Max);
    }
  }
}

// --- points ------------------------------------------------------------------

int32_t TVeskCurve::FGetFragments() const { return std::clamp(Fragments, 2, MaxFragments); }

void TVeskCurve::FSetFragments(int32_t Value) { Fragments = std::min(Value, MaxFragments); }

void TVeskCurve::FSetCapacity(int32_t Value) {
  if (Value < 0) Value = 0;
  if (Value != FGetCapacity()) Points.resize(static_cast<size_t>(Value));
}

T3DCoordinate TVeskCurve::FGetPoint(int32_t Index) const {
  if (Index < 0 || Index >= NumberOfPoints) return ZERO;
  return Points[static_cast<size_t>(Index)];
}

void TVeskCurve::FSetPoint(int32_t Index, const T3DCoordinate& P) {
  if (Index < 0 || Index >= NumberOfPoints) {
    throw EListError(std::string("List index out of bounds in ") + ClassName() + ".FSetPoint. (" +
                     std::to_string(Index) + ").");
  }
  Points[static_cast<size_t>(Index)] = P;
  if (Build) FSetBuild(false);
}

void TVeskCurve::Grow() {
  if (NumberOfPoints == FGetCapacity()) FSetCapacity(FGetCapacity() + CapacityStep);
}

void TVeskCurve::Add(const T3DCoordinate& Point) {
  const T3DCoordinate P = Point;  // Point may be one of ours, moved by Grow
  Grow();
  Points[static_cast<size_t>(NumberOfPoints++)] = P;
  if (Build) FSetBuild(false);
}

void TVeskCurve::InsertPoint(int32_t Index, const T3DCoordinate& Point) {
  const T3DCoordinate P = Point;  // Point may be one of ours, moved by Grow
  if (Index < 0 || Index > NumberOfPoints)
    throw EListError("Index out of range\r\n" + std::to_string(Index) + " " + std::to_string(NumberOfPoints));
  Grow();
  std::copy_backward(Points.begin() + Index, Points.begin() + NumberOfPoints, Points.begin() + NumberOfPoints + 1);
  Points[static_cast<size_t>(Index)] = P;
  ++NumberOfPoints;
  if (Build) FSetBuild(false);
}

void TVeskCurve::DeletePoint(int32_t Index) {
  if (Index < 0 || Index >= NumberOfPoints) return;
  std::copy(Points.begin() + Index + 1, Points.begin() + NumberOfPoints, Points.begin() + Index);
  --NumberOfPoints;
  if (Build) FSetBuild(false);
}

void TVeskCurve::Invert() {
  std::reverse(Points.begin(), Points.begin() + NumberOfPoints);
  FSetBuild(false);
}

// --- sampling ----------------------------------------------------------------

void TVeskCurve::FragmentParameters(TFloatArray& List) const {
  const int32_t n = FGetFragments();
  List.resize(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) List[static_cast<size_t>(i)] = static_cast<float>(static_cast<long double>(i) / (n - 1));
}

void TVeskCurve::SampleParameters(TFloatArray& List) { FragmentParameters(List); }

void TVeskCurve::PlaneSampleParameters(const TVeskPlane&, TFloatArray& List) { SampleParameters(List); }

// --- evaluation --------------------------------------------------------------

long double TVeskCurve::ChordLength(long double T1, long double T2) {
  if (!Build) Rebuild();
  if (!Build) return 0;
  const int32_t n = FGetFragments();
  long double length = 0;
  T3DCoordinate previous = Value(static_cast<float>(T1));
  for (int32_t i = 1; i <= n; ++i) {
    const float T = static_cast<float>(T1 + static_cast<long double>(i) / n * (T2 - T1));
    const T3DCoordinate P = Value(T);
    length += ExactDistance(previous, P);
    previous = P;
  }
  return length;
}

long double TVeskCurve::ParameterAtLength(long double Fraction) {
  if (Fraction < 0) return 0;
  if (Fraction > 1) return 1;
  long double tLo = 0, lLo = 0;
  long double tHi = 1, lHi = ChordLength(0, 1);
  const long double target = Fraction * lHi;
  if (Fraction == 1 || lHi < 0.001L) return Fraction;
  long double T = Fraction;
  for (int step = 0; step < 75; ++step) {
    const long double L = ChordLength(0, T);
    if (L > target) {
      tHi = T;
      lHi = L;
    } else {
      tLo = T;
      lLo = L;
    }
    if (lHi - lLo > 0) T = tLo + (target - lLo) / (lHi - lLo) * (tHi - tLo);
    T = std::clamp(T, 0.0L, 1.0L);
    if (std::fabs(L - target) < 0.001L) break;
  }
  return T;
}

namespace {

// The difference quotient of F over T +- 0.001, cut at the ends of the curve.
template <class TFunction>
T3DCoordinate DifferenceQuotient(long double T, TFunction F) {
  const long double T1 = std::max(T - 0.001L, 0.0L);
  const long double T2 = std::min(T + 0.001L, 1.0L);
  const T3DCoordinate P1 = F(T1);
  const T3DCoordinate P2 = F(T2);
  const long double dt = T2 - T1;
  return {static_cast<float>((static_cast<long double>(P2.X) - P1.X) / dt),
          static_cast<float>((static_cast<long double>(P2.Y) - P1.Y) / dt),
          static_cast<float>((static_cast<long double>(P2.Z) - P1.Z) / dt)};
}

}  // namespace

T3DCoordinate TVeskCurve::FirstDerivative(long double T) {
  return DifferenceQuotient(T, [this](long double U) { return Value(U); });
}

T3DCoordinate TVeskCurve::SecondDerivative(long double T) {
  return DifferenceQuotient(T, [this](long double U) { return FirstDerivative(U); });
}

namespace {

// (D1·D1) D2 - (D1·D2) D1, normalised: towards the centre of curvature.
T3DCoordinate PrincipalNormal(const T3DCoordinate& D1, const T3DCoordinate& D2) {
  const long double d11 = static_cast<long double>(D1.X) * D1.X + static_cast<long double>(D1.Y) * D1.Y +
                          static_cast<long double>(D1.Z) * D1.Z;
  const long double d12 = static_cast<long double>(D1.X) * D2.X + static_cast<long double>(D1.Y) * D2.Y +
                          static_cast<long double>(D1.Z) * D2.Z;
  return NormalizeVector({static_cast<float>(d11 * D2.X - d12 * D1.X), static_cast<float>(d11 * D2.Y - d12 * D1.Y),
                          static_cast<float>(d11 * D2.Z - d12 * D1.Z)});
}

}  // namespace

T3DCoordinate TVeskCurve::Normal(long double T) { return PrincipalNormal(FirstDerivative(T), SecondDerivative(T)); }

long double TVeskCurve::Curvature(long double T, T3DCoordinate& Point, T3DCoordinate& ANormal) {
  Point = Value(T);
  const T3DCoordinate D1 = FirstDerivative(T);
  const T3DCoordinate D2 = SecondDerivative(T);
  const long double cx = static_cast<long double>(D1.Y) * D2.Z - static_cast<long double>(D1.Z) * D2.Y;
  const long double cy = static_cast<long double>(D1.Z) * D2.X - static_cast<long double>(D1.X) * D2.Z;
  const long double cz = static_cast<long double>(D1.X) * D2.Y - static_cast<long double>(D1.Y) * D2.X;
  long double C = std::sqrt(cx * cx + cy * cy + cz * cz);
  if (C == 0) C = 1e-5L;
  const long double d11 = static_cast<long double>(D1.X) * D1.X + static_cast<long double>(D1.Y) * D1.Y +
                          static_cast<long double>(D1.Z) * D1.Z;
  const long double V = std::pow(d11, 1.5L);
  ANormal = PrincipalNormal(D1, D2);
  return V > 0 ? C / V : 0;
}

bool TVeskCurve::IntersectPlane(const TVeskPlane& Plane, TVeskIntersectionData& Output) {
  Output.NumberOfIntersections = 0;
  Output.Points.clear();
  Output.Parameters.clear();
  if (!Build) Rebuild();

  TFloatArray T;
  PlaneSampleParameters(Plane, T);
  const size_t n = T.size();
  TVeskCoordinateArray P(n);
  std::vector<long double> s(n);
  std::vector<bool> hit(n);
  for (size_t i = 0; i < n; ++i) {
    P[i] = Value(T[i]);
    s[i] = static_cast<float>(PlaneValue(P[i], Plane));
    hit[i] = std::fabs(s[i]) < SampleOnPlane;
  }

  for (size_t i = 0; i < n; ++i) {
    // A crossing between two samples is refined from its bracket; a sample that
    // is itself on the plane already stands for the crossing next to it.
    if (i > 0 && !hit[i - 1] && !hit[i] && ((s[i - 1] < 0 && s[i] > 0) || (s[i - 1] > 0 && s[i] < 0))) {
      T3DCoordinate Pm;
      const long double tm = s[i - 1] < 0 ? RefineCrossing(Plane, T[i - 1], s[i - 1], T[i], s[i], Pm)
                                          : RefineCrossing(Plane, T[i], s[i], T[i - 1], s[i - 1], Pm);
      AppendIntersection(Output, Pm, tm);
    }
    if (hit[i]) AppendIntersection(Output, P[i], T[i]);
  }
  return Output.NumberOfIntersections > 0;
}

// Regula falsi with the Illinois correction between Tn (plane value Sn < 0) and
// Tp (Sp > 0): when the same end is kept twice in a row its value is halved, so
// strongly curved pieces still converge. The bracket only shrinks, so the
// crossing is never lost; when no evaluation gets within the tolerance (a very
// steep piece) the bracket closes to the resolution of the parameter and its
// midpoint is taken.
long double TVeskCurve::RefineCrossing(const TVeskPlane& Plane, long double Tn, long double Sn, long double Tp,
                                       long double Sp, T3DCoordinate& P) {
  int lastKept = 0;  // -1: the negative end was kept last time, 1: the positive end
  for (int k = 0; k < MaxCrossingEvaluations && std::fabs(Tp - Tn) >= 1e-9L; ++k) {
    long double Tm = Tn + (Tp - Tn) * (-Sn / (Sp - Sn));
    if (!std::isfinite(Tm) || !(std::fabs(Tm - Tn) > 0 && std::fabs(Tp - Tm) > 0)) Tm = (Tn + Tp) / 2;
    P = Value(Tm);
    const long double Sm = PlaneValue(P, Plane);
    if (std::fabs(Sm) < CrossingTolerance) return Tm;
    if (Sm >= 0) {
      Tp = Tm;
      Sp = Sm;
      if (lastKept == -1) Sn /= 2;
      lastKept = -1;
    } else {
      Tn = Tm;
      Sn = Sm;
      if (lastKept == 1) Sp /= 2;
      lastKept = 1;
    }
  }
  const long double Tm = (Tn + Tp) / 2;
  P = Value(Tm);
  return Tm;
}
