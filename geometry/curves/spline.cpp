#include "geometry/curves/spline.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "foundation/faster_list.h"
#include "foundation/file_buffer.h"
#include "foundation/geometry_utils.h"

namespace {

// Coordinates beyond this in a file are damage, not a design: their squares
// would no longer fit a float.
constexpr float MaxFileCoordinate = 1e9f;
// An end tangent is a coordinate difference over a parameter step of at least
// 1e-5 (shorter pieces get no end condition); beyond this bound it is damage, and
// its second derivatives would overflow a float and make every point infinite.
constexpr float MaxFileEndValue = 1e15f;
// Bytes of one point in the spline record: three Singles and a Boolean.
constexpr int64_t PointRecordSize = 13;
constexpr int64_t EndConditionsRecordSize = 6 * 8;

float& Component(T3DCoordinate& P, int Axis) { return Axis == 0 ? P.X : Axis == 1 ? P.Y : P.Z; }
float Component(const T3DCoordinate& P, int Axis) { return Axis == 0 ? P.X : Axis == 1 ? P.Y : P.Z; }

// Sorted, with values within 1e-5 of their predecessor left out.
void SortAndThin(TFloatArray& Values) {
  int32_t count = static_cast<int32_t>(Values.size());
  SortFloatArray(Values, count);
  Values.resize(static_cast<size_t>(count));
}

bool SaneCoordinate(const T3DCoordinate& P) {
  for (int axis = 0; axis < 3; ++axis) {
    const float v = Component(P, axis);
    if (!std::isfinite(v) || std::fabs(v) > MaxFileCoordinate) return false;
  }
  return true;
}

// A damaged record ends the reading of its buffer: nothing after it can be
// trusted. Asking for more bytes than are left is a silent short read, which
// marks ReadError and leaves the target alone.
void RejectRest(TVeskFileBuffer& Buffer) {
  uint8_t unused = 0;
  Buffer.ReadBytes(&unused, Buffer.BytesLeft() + 1);
}

}  // namespace

// --- entity and curve ----------------------------------------------------------

void TVeskSpline::FSetBuild(bool Value) {
  if (!Value) {
    Derivatives.clear();
    Parameters.clear();
    ChordSum = 0;
  }
  TVeskCurve::FSetBuild(Value);
}

int32_t TVeskSpline::FGetMemory() const {
  return TVeskCurve::FGetMemory() + static_cast<int32_t>(Knuckles.size()) +
         16 * static_cast<int32_t>(Parameters.size()) + 4;
}

void TVeskSpline::Assign(const TVeskEntity& Source) {
  if (&Source == this) return;
  TVeskCurve::Assign(Source);
  if (const auto* spline = dynamic_cast<const TVeskSpline*>(&Source)) {
    Knuckles.assign(static_cast<size_t>(FGetCapacity()), 0);
    std::copy(spline->Knuckles.begin(), spline->Knuckles.begin() + NumberOfPoints, Knuckles.begin());
    EndConditions = spline->EndConditions;
  }
  FSetBuild(false);
}

std::unique_ptr<TVeskEntity> TVeskSpline::CreateInstance() const { return std::make_unique<TVeskSpline>(); }

void TVeskSpline::Clear() {
  Derivatives.clear();
  Parameters.clear();
  ChordSum = 0;
  EndConditions = {};
  TVeskCurve::Clear();
  FSetBuild(false);
}

void TVeskSpline::FSetCapacity(int32_t Value) {
  if (Value == FGetCapacity()) return;
  TVeskCurve::FSetCapacity(Value);
  Knuckles.resize(static_cast<size_t>(FGetCapacity()), 0);
}

void TVeskSpline::Invert() {
  std::reverse(Points.begin(), Points.begin() + NumberOfPoints);
  std::reverse(Knuckles.begin(), Knuckles.begin() + NumberOfPoints);
  FSetBuild(false);
}

// --- points and knuckles -------------------------------------------------------

void TVeskSpline::CheckIndex(int32_t Index, const char* Accessor) const {
  if (Index < 0 || Index >= NumberOfPoints)
    throw EListError(std::string("List index out of bounds in ") + ClassName() + "." + Accessor + ". (" +
                     std::to_string(Index) + ").");
}

void TVeskSpline::Add(const T3DCoordinate& Point) {
  const T3DCoordinate P = Point;  // Point may be one of ours, moved by Grow
  Grow();
  Points[static_cast<size_t>(NumberOfPoints)] = P;
  Knuckles[static_cast<size_t>(NumberOfPoints)] = 0;
  ++NumberOfPoints;
  FSetBuild(false);
}

void TVeskSpline::InsertPoint(int32_t Index, const T3DCoordinate& Point) {
  const T3DCoordinate P = Point;  // Point may be one of ours, moved by Grow
  if (Index < 0 || Index >= NumberOfPoints)
    throw EListError("Index out of range\r\n" + std::to_string(Index) + " " + std::to_string(NumberOfPoints));
  Grow();
  std::copy_backward(Points.begin() + Index, Points.begin() + NumberOfPoints, Points.begin() + NumberOfPoints + 1);
  std::copy_backward(Knuckles.begin() + Index, Knuckles.begin() + NumberOfPoints,
                     Knuckles.begin() + NumberOfPoints + 1);
  Points[static_cast<size_t>(Index)] = P;
  Knuckles[static_cast<size_t>(Index)] = 0;
  ++NumberOfPoints;
  FSetBuild(false);
}

void TVeskSpline::DeletePoint(int32_t Index) {
  if (Index < 0 || Index >= NumberOfPoints) return;
  std::copy(Points.begin() + Index + 1, Points.begin() + NumberOfPoints, Points.begin() + Index);
  std::copy(Knuckles.begin() + Index + 1, Knuckles.begin() + NumberOfPoints, Knuckles.begin() + Index);
  --NumberOfPoints;
  FSetBuild(false);
}

bool TVeskSpline::FGetKnuckle(int32_t Index) const {
  CheckIndex(Index, "FGetKnuckle");
  return Knuckles[static_cast<size_t>(Index)] != 0;
}

void TVeskSpline::FSetKnuckle(int32_t Index, bool Value) {
  CheckIndex(Index, "FSetKnuckle");
  Knuckles[static_cast<size_t>(Index)] = Value ? 1 : 0;
  FSetBuild(false);
}

float TVeskSpline::FGetParameter(int32_t Index) {
  CheckIndex(Index, "FGetParameter");
  EnsureBuilt();
  return Index < static_cast<int32_t>(Parameters.size()) ? Parameters[static_cast<size_t>(Index)] : 0;
}

// --- rebuild and evaluation ----------------------------------------------------

void TVeskSpline::EnsureBuilt() {
  const size_t derived = NumberOfPoints >= 2 ? static_cast<size_t>(NumberOfPoints) : 0;
  if (!Build || Parameters.size() != derived || Derivatives.size() != derived) Rebuild();
}

void TVeskSpline::Rebuild() {
  FSetBuild(false);
  const int32_t n = NumberOfPoints;
  float sum = 0;
  for (int32_t k = 1; k < n; ++k) sum += std::sqrt(PointDistance(Points[k - 1], Points[k]));
  ChordSum = sum;
  if (n >= 2) {
    Parameters.assign(static_cast<size_t>(n), 0);
    Derivatives.assign(static_cast<size_t>(n), ZERO);
    if (ChordSum < 1e-5f) {
      for (int32_t i = 0; i < n; ++i) Parameters[i] = static_cast<float>(static_cast<long double>(i) / (n - 1));
    } else {
      float running = 0;
      for (int32_t i = 1; i < n - 1; ++i) {
        running += std::sqrt(PointDistance(Points[i - 1], Points[i]));
        Parameters[i] = static_cast<float>(static_cast<long double>(running) / ChordSum);
      }
      Parameters[n - 1] = 1;
    }
    Rising = true;
    for (int32_t i = 0; i + 1 < n; ++i) Rising = Rising && Parameters[i] <= Parameters[i + 1];
    SolveCoordinates();
  }
  Build = true;
  TVeskCurve::Rebuild();
}

// The tridiagonal sweeps for the second derivatives of the three coordinates. A
// knuckle (or a pair of coinciding knots) ends the system on its left and starts
// it anew on its right, with zero second derivative there on both sides. The
// three run side by side: the knots' spacing, the same for all, is worked out
// once, and one buffer holds the unknowns of all three.
void TVeskSpline::SolveCoordinates() {
  const int32_t n = NumberOfPoints;
  std::vector<long double> Work(6 * static_cast<size_t>(n), 0);
  // The second derivative and the eliminated right side of coordinate Axis at point i.
  long double* const Y2 = Work.data();
  long double* const U = Y2 + 3 * static_cast<size_t>(n);
  const auto at = [](int32_t i, int Axis) { return 3 * static_cast<size_t>(i) + static_cast<size_t>(Axis); };
  auto t = [&](int32_t i) { return static_cast<long double>(Parameters[i]); };
  auto c = [&](int32_t i, int Axis) { return static_cast<long double>(Component(Points[i], Axis)); };

  const long double h0 = t(1) - t(0);
  for (int Axis = 0; Axis < 3; ++Axis) {
    const TVeskEndCondition& start = EndConditions[seStartX + Axis];
    if (start.Kind == 1 && std::fabs(h0) >= 1e-5L) {
      Y2[at(0, Axis)] = -0.5L;
      U[at(0, Axis)] = 3 / h0 * ((c(1, Axis) - c(0, Axis)) / h0 - start.Value);
    }
  }
  for (int32_t i = 1; i < n - 1; ++i) {
    if (Knuckles[i]) continue;
    const long double left = t(i) - t(i - 1), right = t(i + 1) - t(i), span = t(i + 1) - t(i - 1);
    if (std::fabs(span) < 1e-5L || std::fabs(left) < 1e-5L || std::fabs(right) < 1e-5L) continue;
    const float sig = static_cast<float>(left / span);
    for (int Axis = 0; Axis < 3; ++Axis) {
      const float p = static_cast<float>(sig * Y2[at(i - 1, Axis)] + 2);
      Y2[at(i, Axis)] = (sig - 1) / p;
      U[at(i, Axis)] = (6 * ((c(i + 1, Axis) - c(i, Axis)) / right - (c(i, Axis) - c(i - 1, Axis)) / left) / span -
                        sig * U[at(i - 1, Axis)]) /
                       p;
    }
  }
  const long double hn = t(n - 1) - t(n - 2);
  for (int Axis = 0; Axis < 3; ++Axis) {
    const TVeskEndCondition& end = EndConditions[seEndX + Axis];
    long double qn = 0, un = 0;
    if (end.Kind == 1 && std::fabs(hn) >= 1e-5L) {
      qn = 0.5L;
      un = 3 / hn * (end.Value - (c(n - 1, Axis) - c(n - 2, Axis)) / hn);
    }
    Y2[at(n - 1, Axis)] = (un - qn * U[at(n - 2, Axis)]) / (qn * Y2[at(n - 2, Axis)] + 1);
    for (int32_t k = n - 2; k >= 0; --k) Y2[at(k, Axis)] = Y2[at(k, Axis)] * Y2[at(k + 1, Axis)] + U[at(k, Axis)];
    for (int32_t i = 0; i < n; ++i) Component(Derivatives[i], Axis) = static_cast<float>(Y2[at(i, Axis)]);
  }
}

// The piece lo .. lo + 1 that holds T; a T equal to a knot falls into the piece
// that ends there. Along rising parameters only one piece fits that, so the
// piece found last and the one after it, where the integrations and drawings
// sampling from start to end mostly find T, are tried before the search.
int TVeskSpline::FindInterval(long double T) {
  const int last = NumberOfPoints - 2;
  const auto holds = [&](int lo) {
    return lo <= last && (lo == 0 || T > Parameters[lo]) && (lo == last || !(T > Parameters[lo + 1]));
  };
  if (Rising && holds(LastInterval)) return LastInterval;
  if (Rising && holds(LastInterval + 1)) return ++LastInterval;
  int lo = 0, hi = NumberOfPoints - 1;
  while (hi - lo > 1) {
    const int mid = (lo + hi) / 2;
    if (T > Parameters[mid]) lo = mid;
    else hi = mid;
  }
  LastInterval = lo;
  return lo;
}

T3DCoordinate TVeskSpline::Value(long double T) {
  if (NumberOfPoints < 2) return ZERO;
  EnsureBuilt();
  const int lo = FindInterval(T), hi = lo + 1;
  const float h = static_cast<float>(static_cast<long double>(Parameters[hi]) - Parameters[lo]);
  if (std::fabs(h) < 1e-6f) return Points[hi];
  const float a = static_cast<float>((Parameters[hi] - T) / h);
  const float b = static_cast<float>((T - Parameters[lo]) / h);
  const long double ca = static_cast<long double>(a) * a * a - a;
  const long double cb = static_cast<long double>(b) * b * b - b;
  const long double hh = static_cast<long double>(h) * h / 6;
  T3DCoordinate P;
  for (int axis = 0; axis < 3; ++axis) {
    Component(P, axis) = static_cast<float>(
        a * static_cast<long double>(Component(Points[lo], axis)) + b * static_cast<long double>(Component(Points[hi], axis)) +
        (ca * Component(Derivatives[lo], axis) + cb * Component(Derivatives[hi], axis)) * hh);
  }
  return P;
}

TFloatArray TVeskSpline::BuildParameterList() {
  TFloatArray List;
  EnsureBuilt();
  if (NumberOfPoints < 2) return List;
  List.assign(Parameters.begin(), Parameters.begin() + NumberOfPoints);
  const int32_t m = FGetFragments() - NumberOfPoints;
  if (m > 1) {
    for (int32_t j = 0; j < m; ++j) List.push_back(static_cast<float>(static_cast<long double>(j) / (m - 1)));
  }
  SortAndThin(List);
  return List;
}

void TVeskSpline::SampleParameters(TFloatArray& List) {
  List = BuildParameterList();
  if (List.empty()) FragmentParameters(List);
}

// Besides the drawing samples, the parameters where the plane value of a cubic
// piece turns: between two successive samples the plane value is then monotone,
// so each crossing shows as one sign change, however strongly the piece bends.
void TVeskSpline::PlaneSampleParameters(const TVeskPlane& Plane, TFloatArray& List) {
  SampleParameters(List);
  if (NumberOfPoints < 2) return;
  auto normalPart = [&](const T3DCoordinate& D) {
    return static_cast<long double>(Plane.a) * D.X + static_cast<long double>(Plane.b) * D.Y +
           static_cast<long double>(Plane.c) * D.Z;
  };
  for (int32_t lo = 0; lo + 1 < NumberOfPoints; ++lo) {
    const long double h = static_cast<long double>(Parameters[lo + 1]) - Parameters[lo];
    if (h < 1e-6L) continue;
    const long double sA = PlaneValue(Points[lo], Plane), sB = PlaneValue(Points[lo + 1], Plane);
    const long double DA = normalPart(Derivatives[lo]), DB = normalPart(Derivatives[lo + 1]);
    const long double k = h * h / 6;
    // d s / d b for s(b) = (1-b) sA + b sB + (((1-b)^3 - (1-b)) DA + (b^3 - b) DB) k.
    const long double q2 = 3 * k * (DB - DA), q1 = 6 * k * DA, q0 = sB - sA - k * (2 * DA + DB);
    long double roots[2];
    int count = 0;
    if (std::fabs(q2) < 1e-12L * (std::fabs(q1) + std::fabs(q0) + 1e-30L)) {
      if (q1 != 0) roots[count++] = -q0 / q1;
    } else {
      const long double disc = q1 * q1 - 4 * q2 * q0;
      if (disc >= 0) {
        const long double r = std::sqrt(disc);
        const long double q = -0.5L * (q1 + (q1 >= 0 ? r : -r));
        roots[count++] = q / q2;
        if (q != 0) roots[count++] = q0 / q;
      }
    }
    for (int i = 0; i < count; ++i) {
      if (roots[i] > 0 && roots[i] < 1) List.push_back(static_cast<float>(Parameters[lo] + roots[i] * h));
    }
  }
  SortAndThin(List);
}

// --- editing -------------------------------------------------------------------

void TVeskSpline::InsertSpline(int32_t Index, bool Invert, const TVeskSpline& Other) {
  if (Index != 0 && Index != NumberOfPoints)
    throw EListError("Index out of range\r\n" + std::to_string(Index) + " " + std::to_string(NumberOfPoints));
  const int32_t on = Other.NumberOfPoints;
  if (on < 1) return;
  auto otherPoint = [&](int32_t i) { return Other.Points[static_cast<size_t>(Invert ? on - 1 - i : i)]; };
  auto otherKnuckle = [&](int32_t i) { return Other.Knuckles[static_cast<size_t>(Invert ? on - 1 - i : i)]; };

  // Other's points in the order they join, with the end that meets this spline
  // left out (an empty spline takes all of them).
  const bool atStart = Index == 0;
  const bool empty = NumberOfPoints == 0;
  const int32_t first = empty ? 0 : atStart ? 0 : 1;
  const int32_t last = empty ? on - 1 : atStart ? on - 2 : on - 1;
  TVeskCoordinateArray newPoints;
  std::vector<uint8_t> newKnuckles;
  auto appendOwn = [&] {
    newPoints.insert(newPoints.end(), Points.begin(), Points.begin() + NumberOfPoints);
    newKnuckles.insert(newKnuckles.end(), Knuckles.begin(), Knuckles.begin() + NumberOfPoints);
  };
  auto appendOther = [&] {
    for (int32_t i = first; i <= last; ++i) {
      newPoints.push_back(otherPoint(i));
      newKnuckles.push_back(otherKnuckle(i));
    }
  };
  if (atStart) {
    appendOther();
    appendOwn();
  } else {
    appendOwn();
    appendOther();
  }
  if (!empty) {
    const size_t joint = atStart ? static_cast<size_t>(last + 1) : static_cast<size_t>(NumberOfPoints - 1);
    const uint8_t meeting = atStart ? otherKnuckle(on - 1) : otherKnuckle(0);
    newKnuckles[joint] = newKnuckles[joint] || meeting;
  }
  NumberOfPoints = static_cast<int32_t>(newPoints.size());
  Points = std::move(newPoints);
  Knuckles = std::move(newKnuckles);
  FSetBuild(false);
}

bool TVeskSpline::Simplify(float Tolerance) {
  if (NumberOfPoints <= 2) return true;
  // The length scale is the polygon length of the points, whether or not the
  // spline happens to be built, so the result does not depend on drawing first.
  long double L = 0;
  for (int32_t k = 1; k < NumberOfPoints; ++k) L += PointDistance(Points[k - 1], Points[k]);
  const long double L2 = L * L;
  if (L2 == 0) return false;

  auto weight = [&](int32_t i) -> long double {
    if (i == 0 || i == NumberOfPoints - 1 || Knuckles[i]) return 1e10L / L2;
    const T3DCoordinate& A = Points[i - 1];
    const T3DCoordinate& B = Points[i];
    const T3DCoordinate& C = Points[i + 1];
    const long double b = PointDistance(C, A);
    long double W;
    if (b < 1e-5L) {
      W = 1000;
    } else {
      const long double d = DistanceToLine(B, A, C);
      if (d >= 0.01L) W = 1e8L * d * d * b;
      else if (PointDistance(B, A) >= b || PointDistance(C, B) >= b) W = 1e10L;
      else if (d < 1e-6L) W = 0;
      else if (b * b / L2 <= 0.01L) W = 1e8L * d * d * b;
      else W = 1e10L;
    }
    return W / L2;
  };

  std::vector<long double> weights(static_cast<size_t>(NumberOfPoints));
  for (int32_t i = 0; i < NumberOfPoints; ++i) weights[i] = weight(i);
  bool result = true;
  while (NumberOfPoints > 2) {
    int32_t m = 1;
    for (int32_t i = 1; i < NumberOfPoints - 1 && weights[m] > 0; ++i) {
      if (weights[i] < weights[m]) m = i;
    }
    if (!std::isfinite(weights[m])) {
      result = false;
      break;
    }
    if (!(weights[m] < Tolerance)) break;
    Points.erase(Points.begin() + m);
    Knuckles.erase(Knuckles.begin() + m);
    weights.erase(weights.begin() + m);
    --NumberOfPoints;
    for (int32_t i = m - 1; i <= m + 1; ++i) {
      if (i >= 0 && i < NumberOfPoints) weights[i] = weight(i);
    }
  }
  FSetBuild(false);
  FSetCapacity(NumberOfPoints);
  return result;
}

// --- file record ---------------------------------------------------------------

void TVeskSpline::SaveBinary(TVeskFileBuffer& Buffer) {
  Buffer.WriteBoolean(ShowCurvature);
  Buffer.WriteSingle(CurvatureScale);
  Buffer.WriteInt32(NumberOfPoints);
  for (int32_t i = 0; i < NumberOfPoints; ++i) {
    Buffer.WriteCoordinate(Points[i]);
    Buffer.WriteBoolean(Knuckles[i] != 0);
  }
  if (Buffer.Version() >= fv311) {
    for (const TVeskEndCondition& condition : EndConditions) {
      Buffer.WriteInt32(condition.Kind);
      Buffer.WriteSingle(condition.Value);
    }
  }
}

void TVeskSpline::LoadBinary(TVeskFileBuffer& Buffer) { ReadRecord(Buffer); }

bool TVeskSpline::ReadRecord(TVeskFileBuffer& Buffer) {
  bool show = false;
  float scale = 0;
  int32_t n = 0;
  Buffer.ReadBoolean(show);
  Buffer.ReadSingle(scale);
  Buffer.ReadInt32(n);
  if (Buffer.ReadError()) return false;
  const bool withEnds = Buffer.Version() >= fv311;
  const int64_t needed = static_cast<int64_t>(n) * PointRecordSize + (withEnds ? EndConditionsRecordSize : 0);
  if (!std::isfinite(scale) || n < 0 || needed > Buffer.BytesLeft()) {
    RejectRest(Buffer);
    return false;
  }
  TVeskCoordinateArray points(static_cast<size_t>(n));
  std::vector<uint8_t> knuckles(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) {
    bool knuckle = false;
    Buffer.ReadCoordinate(points[i]);
    Buffer.ReadBoolean(knuckle);
    knuckles[i] = knuckle;
    if (!SaneCoordinate(points[i])) {
      RejectRest(Buffer);
      return false;
    }
  }
  std::array<TVeskEndCondition, 6> ends = EndConditions;
  if (withEnds) {
    for (TVeskEndCondition& condition : ends) {
      int32_t kind = 0;
      Buffer.ReadInt32(kind);
      Buffer.ReadSingle(condition.Value);
      if (kind < 0 || kind > 255 || !(std::fabs(condition.Value) <= MaxFileEndValue)) {
        RejectRest(Buffer);
        return false;
      }
      condition.Kind = static_cast<uint8_t>(kind);
    }
  }
  if (Buffer.ReadError()) return false;

  ShowCurvature = show;
  CurvatureScale = scale;
  for (int32_t i = 0; i < n; ++i) {
    Add(points[i]);
    if (knuckles[i]) FSetKnuckle(NumberOfPoints - 1, true);
  }
  EndConditions = ends;
  return true;
}
