#include "geometry/subdivision/curvature.h"

#include <algorithm>
#include <cmath>

#include "geometry/subdivision/surface.h"

float GaussCurvatureOf(const TVeskSubdivisionSurface& Surface, const TVesksubdivisionPoint* P) {
  const int index = Surface.Points.SortedIndexOf(P);
  if (index < 0 || index >= static_cast<int>(Surface.GaussCurvature.size())) return 0;
  return Surface.GaussCurvature[index];
}

float CurvatureSpectrumFraction(float Value, float MaxValue, float MinValue) {
  if (!(std::fabs(Value) >= 1e-4f)) return 0.5f;  // flat, and a value that is not a number
  // A bound on the wrong side of zero (values from another mesh) counts as the
  // value itself: the colour saturates instead of leaving the scale.
  const float bound = Value > 0 ? MaxValue : MinValue;
  long double ratio = (bound != 0 && (bound > 0) == (Value > 0)) ? static_cast<long double>(Value) / bound : 1.0L;
  ratio = std::clamp(ratio, 0.0L, 1.0L);
  const long double spread = 0.5L * std::pow(ratio, 0.1L);
  return static_cast<float>(Value > 0 ? 0.5L - spread : 0.5L + spread);
}
