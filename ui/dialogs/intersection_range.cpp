#include "ui/dialogs/intersection_range.h"

#include <cmath>

namespace {

constexpr float MinStep = 0.0001f;
constexpr double EndTolerance = 1e-5;

}  // namespace

bool IntersectionRange(float Start, float End, float Interval, std::vector<float>& Distances) {
  Distances.clear();
  float Step = std::fabs(Interval);
  if (Step < MinStep) Step = MinStep;
  const double A = Start, B = End;
  for (int K = 0;; ++K) {
    const double D = A + K * static_cast<double>(Step);
    if (D > B && std::fabs(D - B) >= EndTolerance) return true;
    // A NaN among the numbers would never end the range.
    if (K == MaxIntersectionRangeValues || std::isnan(D)) {
      Distances.clear();
      return false;
    }
    const float Distance = static_cast<float>(D);
    if (Distances.empty() || Distance != Distances.back()) Distances.push_back(Distance);
  }
}
