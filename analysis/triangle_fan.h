#pragma once
// The fan of triangles from a polygon's first corner, as the integrations of the
// submerged body take it, two triangles at a time: each lane of a TDoublePair
// holds one triangle and sees exactly the operations it would see alone, so the
// results do not depend on the pairing, only the work is halved.

#include <cmath>
#include <cstddef>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "foundation/vector_math.h"

using TDoublePair = double __attribute__((vector_size(16)));

inline int LaneCount(double) { return 1; }
inline int LaneCount(const TDoublePair&) { return 2; }
inline double Lane(double X, int) { return X; }
inline double Lane(const TDoublePair& X, int I) { return X[I]; }
inline double SquareRoot(double X) { return std::sqrt(X); }
// Both lanes in one instruction where there is one: the square root is correctly
// rounded either way, and a sum of squares never needs the error path of std::sqrt.
inline TDoublePair SquareRoot(const TDoublePair& X) {
#if defined(__SSE2__)
  return _mm_sqrt_pd(X);
#else
  return TDoublePair{std::sqrt(X[0]), std::sqrt(X[1])};
#endif
}

// What every integration takes from a triangle of corners a, b and c: the volume
// of the tetrahedron they make with the point they are taken against, half their
// cross product (the vector area), its length, and the sums of their coordinates.
template <class T>
struct TTriangleTerms {
  T Volume, Normal[3], Area, Sum[3];
};

template <class T>
TTriangleTerms<T> TriangleTerms(const T a[3], const T b[3], const T c[3]) {
  TTriangleTerms<T> S;
  S.Volume = (a[0] * (b[1] * c[2] - b[2] * c[1]) + a[1] * (b[2] * c[0] - b[0] * c[2]) +
              a[2] * (b[0] * c[1] - b[1] * c[0])) / 6;
  const T u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]}, v[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
  S.Normal[0] = (u[1] * v[2] - u[2] * v[1]) / 2;
  S.Normal[1] = (u[2] * v[0] - u[0] * v[2]) / 2;
  S.Normal[2] = (u[0] * v[1] - u[1] * v[0]) / 2;
  S.Area = SquareRoot(S.Normal[0] * S.Normal[0] + S.Normal[1] * S.Normal[1] + S.Normal[2] * S.Normal[2]);
  for (int i = 0; i < 3; ++i) S.Sum[i] = a[i] + b[i] + c[i];
  return S;
}

// Visit(a, b, c) with the corners of the triangles against O in double, the
// differences of single-precision coordinates being exact there: arrays of
// TDoublePair for two triangles, in fan order, or of double for a last single one.
// A mirrored polygon runs the other way round. Always inlined: the caller's sums
// then stay in registers from one face to the next.
template <class TVisit>
__attribute__((always_inline)) inline void ForFanTriangles(const T3DCoordinate* Points, size_t Count, bool Mirror,
                                                           const T3DCoordinate& O, TVisit&& Visit) {
  if (Count < 3) return;
  const auto Relative = [&](const T3DCoordinate& P, double Out[3]) {
    Out[0] = double(P.X) - O.X;
    Out[1] = double(P.Y) - O.Y;
    Out[2] = double(P.Z) - O.Z;
  };
  double First[3], Next[3];
  Relative(Points[0], First);
  Relative(Points[1], Next);
  size_t k = 1;
  for (; k + 2 < Count; k += 2) {
    double P1[3], P2[3];
    Relative(Points[k + 1], P1);
    Relative(Points[k + 2], P2);
    TDoublePair a[3], b[3], c[3];
    for (int i = 0; i < 3; ++i) {
      a[i] = TDoublePair{First[i], First[i]};
      b[i] = Mirror ? TDoublePair{P1[i], P2[i]} : TDoublePair{Next[i], P1[i]};
      c[i] = Mirror ? TDoublePair{Next[i], P1[i]} : TDoublePair{P1[i], P2[i]};
    }
    Visit(a, b, c);
    for (int i = 0; i < 3; ++i) Next[i] = P2[i];
  }
  if (k + 1 < Count) {
    double Last[3];
    Relative(Points[k + 1], Last);
    if (Mirror)
      Visit(First, Last, Next);
    else
      Visit(First, Next, Last);
  }
}
