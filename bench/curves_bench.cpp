// Spline evaluation and curve-plane crossings: the inner loops of drawing,
// intersections and hydrostatic sections.

#include <benchmark/benchmark.h>

#include <cmath>

#include "geometry/curves/polyline.h"
#include "geometry/curves/spline.h"

namespace {

// A wavy station-like curve of Count points.
void FillWave(TVeskCurve& Curve, int Count) {
  for (int i = 0; i < Count; ++i) {
    const float t = static_cast<float>(i) / (Count - 1);
    Curve.Add({t * 10, std::sin(t * 12) * 2, t * t * 3});
  }
}

void BM_SplineRebuild(benchmark::State& State) {
  TVeskSpline spline;
  FillWave(spline, static_cast<int>(State.range(0)));
  for (auto _ : State) {
    spline.FSetBuild(false);
    spline.Rebuild();
    benchmark::DoNotOptimize(spline.FGetMax());
  }
  State.SetItemsProcessed(State.iterations() * State.range(0));
}
BENCHMARK(BM_SplineRebuild)->Arg(10)->Arg(100)->Arg(1000);

void BM_SplineValue(benchmark::State& State) {
  TVeskSpline spline;
  FillWave(spline, static_cast<int>(State.range(0)));
  spline.Rebuild();
  long double t = 0;
  for (auto _ : State) {
    benchmark::DoNotOptimize(spline.Value(t));
    t += 0.000731L;
    if (t > 1) t -= 1;
  }
  State.SetItemsProcessed(State.iterations());
}
BENCHMARK(BM_SplineValue)->Arg(10)->Arg(100)->Arg(1000);

void BM_SplineIntersectPlane(benchmark::State& State) {
  TVeskSpline spline;
  FillWave(spline, static_cast<int>(State.range(0)));
  spline.FSetFragments(500);
  spline.Rebuild();
  TVeskIntersectionData out;
  const TVeskPlane plane{0, 1, 0, -0.3f};
  for (auto _ : State) {
    spline.IntersectPlane(plane, out);
    benchmark::DoNotOptimize(out.NumberOfIntersections);
  }
}
BENCHMARK(BM_SplineIntersectPlane)->Arg(10)->Arg(100)->Arg(1000);

void BM_PolyLineIntersectPlane(benchmark::State& State) {
  TVeskPolyLine line;
  FillWave(line, static_cast<int>(State.range(0)));
  line.Rebuild();
  TVeskIntersectionData out;
  const TVeskPlane plane{0, 1, 0, -0.3f};
  for (auto _ : State) {
    line.IntersectPlane(plane, out);
    benchmark::DoNotOptimize(out.NumberOfIntersections);
  }
}
BENCHMARK(BM_PolyLineIntersectPlane)->Arg(100)->Arg(1000);

// A ring with many reflex corners: the teeth of a comb.
void BM_PolygonTriangulate(benchmark::State& State) {
  const int teeth = static_cast<int>(State.range(0));
  TVeskPolygon polygon;
  polygon.Add({0, 0, 0});
  polygon.Add({static_cast<float>(2 * teeth - 1), 0, 0});
  for (int t = teeth - 1; t >= 0; --t) {
    const float x = 2.0f * t;
    polygon.Add({x + 1, 1, 0});
    polygon.Add({x + 1, 4, 0});
    polygon.Add({x, 4, 0});
    if (t > 0) polygon.Add({x, 1, 0});
  }
  for (auto _ : State) benchmark::DoNotOptimize(polygon.Triangulate(false));
  State.SetItemsProcessed(State.iterations() * polygon.FGetNumberOfPoints());
}
BENCHMARK(BM_PolygonTriangulate)->Arg(10)->Arg(100)->Arg(250);

}  // namespace

BENCHMARK_MAIN();
