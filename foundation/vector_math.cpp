#include "foundation/vector_math.h"

#include <algorithm>
#include <cmath>

#include "foundation/matrix.h"

namespace {

using Ext = long double;

// Rounds an extended-precision result to the stored precision.
inline float F(Ext Value) { return static_cast<float>(Value); }

inline T3DCoordinate Rounded(Ext X, Ext Y, Ext Z) { return {F(X), F(Y), F(Z)}; }

inline Ext SquaredLength(const T3DCoordinate& P) {
  return Ext(P.X) * P.X + Ext(P.Y) * P.Y + Ext(P.Z) * P.Z;
}

inline Ext PlaneValue(const T3DCoordinate& P, const TVeskPlane& Plane) {
  return Ext(Plane.a) * P.X + Ext(Plane.b) * P.Y + Ext(Plane.c) * P.Z + Plane.d;
}

// Corner Index (bit 0: X, bit 1: Y, bit 2: Z) of the box Min..Max.
inline T3DCoordinate BoxCorner(const T3DCoordinate& Min, const T3DCoordinate& Max, int Index) {
  return {(Index & 1) ? Max.X : Min.X, (Index & 2) ? Max.Y : Min.Y, (Index & 4) ? Max.Z : Min.Z};
}

// Whether P and A lie on the same side of the line through B and C.
bool SameSide(const T3DCoordinate& P, const T3DCoordinate& A, const T3DCoordinate& B,
              const T3DCoordinate& C) {
  const T3DCoordinate edge = SubtractVector(C, B);
  const T3DCoordinate cp1 = CrossProduct(SubtractVector(P, B), edge);
  const T3DCoordinate cp2 = CrossProduct(SubtractVector(A, B), edge);
  double f = static_cast<double>(Ext(cp1.X) * cp2.X + Ext(cp1.Y) * cp2.Y + Ext(cp1.Z) * cp2.Z);
  if (std::fabs(f) < 1e-5) {
    // Flushes rounding noise far below the tolerance to exactly 0, so that
    // points on an edge count as inside.
    Ext t = Ext(f) - 1.0L;
    t = t + 1.0L;
    f = static_cast<double>(t);
  }
  return f >= 0;
}

}  // namespace

T3DCoordinate SetCoordinate(float X, float Y, float Z) { return {X, Y, Z}; }

TVeskPlane SetPlane(float a, float b, float c, float d) { return {a, b, c, d}; }

T3DCoordinate PlaneNormal(const TVeskPlane& Plane) { return {Plane.a, Plane.b, Plane.c}; }

TVeskPlane PlaneFromPointNormal(const T3DCoordinate& Point, const T3DCoordinate& Normal) {
  const Ext dot = Ext(Point.X) * Normal.X + Ext(Point.Y) * Normal.Y + Ext(Point.Z) * Normal.Z;
  return {Normal.X, Normal.Y, Normal.Z, F(-dot)};
}

TVeskPlane PlaneFromPoints(const T3DCoordinate& P1, const T3DCoordinate& P2, const T3DCoordinate& P3) {
  const T3DCoordinate n = CrossProduct(SubtractVector(P2, P1), SubtractVector(P3, P1));
  float length = F(std::sqrt(SquaredLength(n)));
  if (!(length > 0)) length = 1e-7f;
  TVeskPlane result;
  result.a = F(Ext(n.X) / length);
  result.b = F(Ext(n.Y) / length);
  result.c = F(Ext(n.Z) / length);
  result.d = F(-(Ext(P1.X) * result.a + Ext(P1.Y) * result.b + Ext(P1.Z) * result.c));
  return result;
}

T3DCoordinate AddVector(const T3DCoordinate& P1, const T3DCoordinate& P2) {
  return Rounded(Ext(P1.X) + P2.X, Ext(P1.Y) + P2.Y, Ext(P1.Z) + P2.Z);
}

T3DCoordinate SubtractVector(const T3DCoordinate& P1, const T3DCoordinate& P2) {
  return Rounded(Ext(P1.X) - P2.X, Ext(P1.Y) - P2.Y, Ext(P1.Z) - P2.Z);
}

T3DCoordinate ScaleVector(const T3DCoordinate& P, float Factor) {
  return Rounded(Ext(P.X) * Factor, Ext(P.Y) * Factor, Ext(P.Z) * Factor);
}

T3DCoordinate PointMidpoint(const T3DCoordinate& P1, const T3DCoordinate& P2) {
  return Rounded((Ext(P1.X) + P2.X) * 0.5L, (Ext(P1.Y) + P2.Y) * 0.5L, (Ext(P1.Z) + P2.Z) * 0.5L);
}

T3DCoordinate InterpolatePoint(const T3DCoordinate& P1, const T3DCoordinate& P2, float T) {
  return Rounded(P1.X + (Ext(P2.X) - P1.X) * T, P1.Y + (Ext(P2.Y) - P1.Y) * T,
                 P1.Z + (Ext(P2.Z) - P1.Z) * T);
}

float DotProduct(const T3DCoordinate& P1, const T3DCoordinate& P2) {
  return F(Ext(P1.X) * P2.X + Ext(P1.Y) * P2.Y + Ext(P1.Z) * P2.Z);
}

T3DCoordinate CrossProduct(const T3DCoordinate& P1, const T3DCoordinate& P2) {
  return Rounded(Ext(P1.Y) * P2.Z - Ext(P1.Z) * P2.Y, Ext(P1.Z) * P2.X - Ext(P1.X) * P2.Z,
                 Ext(P1.X) * P2.Y - Ext(P1.Y) * P2.X);
}

float SquaredDistance(const T3DCoordinate& P1, const T3DCoordinate& P2) {
  const Ext dx = Ext(P2.X) - P1.X, dy = Ext(P2.Y) - P1.Y, dz = Ext(P2.Z) - P1.Z;
  return F(dx * dx + dy * dy + dz * dz);
}

float PointDistance(const T3DCoordinate& P1, const T3DCoordinate& P2) {
  const Ext dx = Ext(P2.X) - P1.X, dy = Ext(P2.Y) - P1.Y, dz = Ext(P2.Z) - P1.Z;
  return F(std::sqrt(dx * dx + dy * dy + dz * dz));
}

float VectorLength(const T3DCoordinate& P) {
  const float squared = F(SquaredLength(P));
  const float length = F(std::sqrt(Ext(squared)));
  // Never 0: callers divide by it without a test.
  return length == 0 ? 1e-7f : length;
}

T3DCoordinate NormalizeVector(const T3DCoordinate& P) {
  float length = F(std::sqrt(SquaredLength(P)));
  if (std::isnan(length)) return ZERO;
  if (length < 1e-6L) length = 1e-6f;
  return Rounded(Ext(P.X) / length, Ext(P.Y) / length, Ext(P.Z) / length);
}

T3DCoordinate TriangleNormal(const T3DCoordinate& P1, const T3DCoordinate& P2, const T3DCoordinate& P3) {
  const T3DCoordinate n = CrossProduct(SubtractVector(P2, P1), SubtractVector(P3, P1));
  float length = VectorLength(n);
  if (length < 1e-6L) length = 1e-6f;
  return Rounded(Ext(n.X) / length, Ext(n.Y) / length, Ext(n.Z) / length);
}

void UpdateMinMax(const T3DCoordinate& P, T3DCoordinate& Min, T3DCoordinate& Max) {
  Min.X = std::min(Min.X, P.X);
  Min.Y = std::min(Min.Y, P.Y);
  Min.Z = std::min(Min.Z, P.Z);
  Max.X = std::max(Max.X, P.X);
  Max.Y = std::max(Max.Y, P.Y);
  Max.Z = std::max(Max.Z, P.Z);
}

float DistanceToLine(const T3DCoordinate& P, const T3DCoordinate& L1, const T3DCoordinate& L2) {
  const T3DCoordinate d = SubtractVector(L1, L2);
  const float e = F(std::sqrt(SquaredLength(d)));
  if (std::fabs(e) <= 1e-6L) return PointDistance(P, L1);
  const Ext vx = Ext(P.X) - L1.X, vy = Ext(P.Y) - L1.Y, vz = Ext(P.Z) - L1.Z;
  const Ext cx = d.Y * vz - d.Z * vy, cy = d.Z * vx - d.X * vz, cz = d.X * vy - d.Y * vx;
  return F(std::sqrt(cx * cx + cy * cy + cz * cz) / e);
}

T3DCoordinate ProjectOnLine(const T3DCoordinate& P, const T3DCoordinate& L1, const T3DCoordinate& L2) {
  const T3DCoordinate d = SubtractVector(L2, L1);
  const float s = F(SquaredLength(d));
  if (std::fabs(s) <= 1e-6L) return P;
  const Ext dot = (Ext(P.X) - L1.X) * d.X + (Ext(P.Y) - L1.Y) * d.Y + (Ext(P.Z) - L1.Z) * d.Z;
  const float t = F(dot / s);
  return Rounded(L1.X + Ext(d.X) * t, L1.Y + Ext(d.Y) * t, L1.Z + Ext(d.Z) * t);
}

bool PointsCollinear(const T3DCoordinate& P1, const T3DCoordinate& P2, const T3DCoordinate& P3) {
  const T3DCoordinate u = SubtractVector(P2, P1);
  const T3DCoordinate v = SubtractVector(P3, P2);
  const Ext f = std::sqrt(SquaredLength(u)) * std::sqrt(SquaredLength(v));
  if (std::fabs(f) < 1e-6L) return true;  // two of the points coincide
  const Ext dot = Ext(u.X) * v.X + Ext(u.Y) * v.Y + Ext(u.Z) * v.Z;
  return std::fabs(dot / f) > 0.999L;
}

bool PointInTriangle(const T3DCoordinate& P, const T3DCoordinate& T1, const T3DCoordinate& T2,
                     const T3DCoordinate& T3) {
  return SameSide(P, T1, T2, T3) && SameSide(P, T2, T1, T3) && SameSide(P, T3, T1, T2);
}

float PlaneDistance(const T3DCoordinate& P, const TVeskPlane& Plane) { return F(PlaneValue(P, Plane)); }

float SignedPlaneDistance(const T3DCoordinate& P, const TVeskPlane& Plane) { return PlaneDistance(P, Plane); }

TVeskSurfaceClassification PlaneSide(const T3DCoordinate& P, const TVeskPlane& Plane) {
  const Ext e = PlaneValue(P, Plane);
  if (std::fabs(e) < 1e-4L) return scOnPlane;
  return e >= 0 ? scFront : scBack;
}

bool IsValidPlane(const TVeskPlane& Plane) {
  return !(std::fabs(Plane.a) <= 1e-6L && std::fabs(Plane.b) <= 1e-6L && std::fabs(Plane.c) <= 1e-6L);
}

bool PlanesEqual(const TVeskPlane& Plane1, const TVeskPlane& Plane2) {
  auto allBelow = [](Ext a, Ext b, Ext c, Ext d) {
    return std::fabs(a) < 1e-5L && std::fabs(b) < 1e-5L && std::fabs(c) < 1e-5L && std::fabs(d) < 1e-5L;
  };
  const TVeskPlane& p = Plane1;
  const TVeskPlane& q = Plane2;
  return allBelow(Ext(p.a) - q.a, Ext(p.b) - q.b, Ext(p.c) - q.c, Ext(p.d) - q.d) ||
         allBelow(Ext(p.a) + q.a, Ext(p.b) + q.b, Ext(p.c) + q.c, Ext(p.d) + q.d);
}

T3DCoordinate ProjectOnPlane(const T3DCoordinate& P, const TVeskPlane& Plane) {
  const float s = F(Ext(Plane.a) * Plane.a + Ext(Plane.b) * Plane.b + Ext(Plane.c) * Plane.c);
  if (s == 0) return ZERO;
  const float t = F(PlaneValue(P, Plane) / s);
  return Rounded(P.X - Ext(Plane.a) * t, P.Y - Ext(Plane.b) * t, P.Z - Ext(Plane.c) * t);
}

T3DCoordinate MirrorInPlane(const T3DCoordinate& P, const TVeskPlane& Plane) {
  const T3DCoordinate f = ProjectOnPlane(P, Plane);
  return Rounded(P.X + (Ext(f.X) - P.X) * 2, P.Y + (Ext(f.Y) - P.Y) * 2, P.Z + (Ext(f.Z) - P.Z) * 2);
}

void LinePlaneIntersection(const T3DCoordinate& L1, const T3DCoordinate& L2, const TVeskPlane& Plane,
                           T3DCoordinate& Result) {
  const T3DCoordinate d = SubtractVector(L1, L2);
  const double f = static_cast<double>(Ext(Plane.a) * d.X + Ext(Plane.b) * d.Y + Ext(Plane.c) * d.Z);
  if (std::fabs(f) < 1e-6) return;  // parallel: Result stays as the caller set it
  const double t = static_cast<double>(PlaneValue(L1, Plane) / f);
  Result = Rounded(L1.X - Ext(d.X) * t, L1.Y - Ext(d.Y) * t, L1.Z - Ext(d.Z) * t);
}

bool BoxIntersectsPlane(const T3DCoordinate& Min, const T3DCoordinate& Max, const TVeskPlane& Plane) {
  float lowest = PlaneDistance(Min, Plane);
  float highest = lowest;
  for (int corner = 1; corner < 8; ++corner) {
    const float value = PlaneDistance(BoxCorner(Min, Max, corner), Plane);
    lowest = std::min(lowest, value);
    highest = std::max(highest, value);
  }
  if (lowest <= 0 && highest >= 0) return true;
  return std::fabs(lowest) < 1e-5L || std::fabs(highest) < 1e-5L;
}

bool BoxPlaneSide(const T3DCoordinate& P1, const T3DCoordinate& P2, const TVeskPlane& Plane,
                  TVeskSurfaceClassification& Side) {
  T3DCoordinate min = P1, max = P1;
  UpdateMinMax(P2, min, max);
  auto classify = [&](int corner) {
    const float value = PlaneDistance(BoxCorner(min, max, corner), Plane);
    if (value < -1e-5L) return scBack;
    if (value > 1e-5L) return scFront;
    return scOnPlane;
  };
  Side = classify(0);
  for (int corner = 1; corner < 8; ++corner) {
    if (classify(corner) != Side) {
      Side = scSpanning;
      break;
    }
  }
  return Side == scOnPlane || Side == scSpanning;
}

bool FitPlane(const TVeskCoordinateArray& Points, int Count, TVeskPlane& Plane) {
  Count = std::clamp(Count, 0, static_cast<int>(Points.size()));
  if (Count == 0) return false;
  const T3DCoordinate& first = Points[0];
  TVeskMatrix m;
  m.SetSize(3, Count);
  bool constX = true, constY = true, constZ = true;
  for (int i = 0; i < Count; ++i) {
    const T3DCoordinate& p = Points[i];
    m.SetValue(i, 0, p.X);
    m.SetValue(i, 1, p.Y);
    m.SetValue(i, 2, p.Z);
    constX = constX && std::fabs(Ext(first.X) - p.X) <= 1e-6L;
    constY = constY && std::fabs(Ext(first.Y) - p.Y) <= 1e-6L;
    constZ = constZ && std::fabs(Ext(first.Z) - p.Z) <= 1e-6L;
  }
  const int constants = int(constX) + int(constY) + int(constZ);
  if (constants > 1) return false;  // on a line parallel to an axis, or one point
  if (constants == 1) {
    if (constX) Plane = {1, 0, 0, -first.X};
    else if (constY) Plane = {0, 1, 0, -first.Y};
    else Plane = {0, 0, 1, -first.Z};
    return true;
  }
  // Least squares of a·x + b·y + c·z = 1.
  TVeskMatrix mt;
  mt.Assign(m);
  mt.Transpose();
  const auto n = mt.Multiply(m);
  const auto inverse = n->Invert();
  if (!inverse) return false;
  TVeskMatrix ones;
  ones.SetSize(1, Count);
  ones.Fill(1.0f);
  const auto v = inverse->Multiply(*mt.Multiply(ones));
  const Ext a = v->GetValue(0, 0), b = v->GetValue(1, 0), c = v->GetValue(2, 0);
  const Ext length = std::sqrt(a * a + b * b + c * c);
  // A plane through the origin has no such solution; do not hand out NaNs.
  if (!(length > 0) || !std::isfinite(length)) return false;
  TVeskPlane result;
  result.a = F(a / length);
  result.b = F(b / length);
  result.c = F(c / length);
  result.d = F(-(Ext(first.X) * result.a + Ext(first.Y) * result.b + Ext(first.Z) * result.c));
  Plane = result;
  return true;
}

T3DCoordinate RotatePoint(const T3DCoordinate& P, float SinX, float CosX, float SinY, float CosY,
                          float SinZ, float CosZ) {
  // Products of two factors are stored as float before they enter the sums.
  auto mul = [](float A, float B) { return Ext(F(Ext(A) * B)); };
  const Ext xx = mul(CosY, CosZ);
  const Ext xy = mul(CosY, SinZ);
  const Ext xz = -Ext(SinY);
  const Ext yx = mul(CosZ, SinY) * SinX - mul(SinZ, CosX);
  const Ext yy = mul(SinZ, SinY) * SinX + mul(CosZ, CosX);
  const Ext yz = mul(CosY, SinX);
  const Ext zx = mul(CosZ, SinY) * CosX + mul(SinZ, SinX);
  const Ext zy = mul(SinZ, SinY) * CosX - mul(CosZ, SinX);
  const Ext zz = mul(CosY, CosX);
  return Rounded(P.X * xx + P.Y * xy + P.Z * xz, P.X * yx + P.Y * yy + P.Z * yz,
                 P.X * zx + P.Y * zy + P.Z * zz);
}

T3DCoordinate RotateToAxis(const T3DCoordinate& P, const T3DCoordinate& Origin, const T3DCoordinate& Axis) {
  const float r = F(std::sqrt(Ext(Axis.Y) * Axis.Y + Ext(Axis.Z) * Axis.Z));
  float cosA = 1, sinA = 0;
  if (Axis.Y != 0 || Axis.Z != 0) {
    cosA = F(Ext(Axis.Z) / r);
    sinA = F(-Ext(Axis.Y) / r);
  }
  const float m = F(std::sqrt(SquaredLength(Axis)));
  if (m == 0) return P;
  const float cosB = F(Ext(r) / m);
  const float sinB = F(Ext(Axis.X) / m);
  const T3DCoordinate v = SubtractVector(P, Origin);
  const float x = F(Ext(v.X) * cosB + Ext(v.Z) * sinB);
  const float z = F(-Ext(v.X) * sinB + Ext(v.Z) * cosB);
  return Rounded(Origin.X + Ext(x), Origin.Y + (Ext(v.Y) * cosA - Ext(z) * sinA),
                 Origin.Z + (Ext(v.Y) * sinA + Ext(z) * cosA));
}

bool IsFiniteCoordinate(const T3DCoordinate& P) {
  return std::isfinite(P.X) && std::isfinite(P.Y) && std::isfinite(P.Z);
}
