#include "model/intersection_range.h"

#include <algorithm>
#include <cmath>

#include "model/progress.h"

bool IntersectionRangeDistances(float Start, float End, float Interval, std::vector<float>& Distances) {
  Distances.clear();
  if (!std::isfinite(Start) || !std::isfinite(End) || !std::isfinite(Interval)) return false;
  const double Step = std::max(std::fabs(static_cast<double>(Interval)), 0.0001);
  const auto Beyond = [End](double D) { return D > End && std::fabs(D - End) >= 1e-5; };
  for (long K = 0;; ++K) {
    const double D = Start + K * Step;
    if (Beyond(D)) break;
    if (K >= IntersectionRangeLimit) {
      Distances.clear();
      return false;
    }
    const float Distance = static_cast<float>(D);
    if (Distances.empty() || Distance != Distances.back()) Distances.push_back(Distance);
  }
  return true;
}

bool AddIntersectionRange(const TVeskCraft& Model, float Start, float End, float Interval,
                          const std::function<void(float Distance)>& AddOne) {
  std::vector<float> Distances;
  if (!IntersectionRangeDistances(Start, End, Interval, Distances)) return false;
  TVeskProgress Progress(Model, static_cast<int>(Distances.size()));
  for (const float Distance : Distances) {
    AddOne(Distance);
    Progress.Step();
  }
  return true;
}
