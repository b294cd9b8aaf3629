// The routines that sit in the inner loops of refinement, intersection and drawing,
// over a million points each.
#include <benchmark/benchmark.h>

#include <random>

#include "foundation/vector_math.h"

namespace {

constexpr int kPoints = 1000000;

const TVeskCoordinateArray& Points() {
  static const TVeskCoordinateArray points = [] {
    std::mt19937 random(20261226);
    std::uniform_real_distribution<float> coordinate(-10.0f, 10.0f);
    TVeskCoordinateArray result(kPoints);
    for (T3DCoordinate& p : result) p = SetCoordinate(coordinate(random), coordinate(random), coordinate(random));
    return result;
  }();
  return points;
}

const TVeskPlane kPlane = PlaneFromPoints(SetCoordinate(1, 0, 0), SetCoordinate(0, 2, 0), SetCoordinate(0, 0, 3));

void BM_PlaneSide(benchmark::State& State) {
  const TVeskCoordinateArray& points = Points();
  for (auto _ : State) {
    int front = 0;
    for (const T3DCoordinate& p : points) front += PlaneSide(p, kPlane) == scFront;
    benchmark::DoNotOptimize(front);
  }
  State.SetItemsProcessed(State.iterations() * kPoints);
}

void BM_LinePlaneIntersection(benchmark::State& State) {
  const TVeskCoordinateArray& points = Points();
  for (auto _ : State) {
    T3DCoordinate result = ZERO;
    for (int i = 1; i < kPoints; ++i) {
      LinePlaneIntersection(points[i - 1], points[i], kPlane, result);
      benchmark::DoNotOptimize(result);
    }
  }
  State.SetItemsProcessed(State.iterations() * (kPoints - 1));
}

void BM_TriangleNormal(benchmark::State& State) {
  const TVeskCoordinateArray& points = Points();
  for (auto _ : State) {
    for (int i = 2; i < kPoints; ++i) benchmark::DoNotOptimize(TriangleNormal(points[i - 2], points[i - 1], points[i]));
  }
  State.SetItemsProcessed(State.iterations() * (kPoints - 2));
}

}  // namespace

BENCHMARK(BM_PlaneSide)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LinePlaneIntersection)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TriangleNormal)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
