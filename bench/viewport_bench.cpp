// Projection speed of the viewport: one million model points to screen pixels,
// with and without depth, and the off-screen frame of an empty view.

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "viewport/viewport.h"

namespace {

std::vector<T3DCoordinate> RandomPoints(size_t Count) {
  std::mt19937 Random(7);
  std::uniform_real_distribution<float> X(0, 100), Y(-10, 10), Z(0, 12);
  std::vector<T3DCoordinate> Points(Count);
  for (T3DCoordinate& P : Points) P = T3DCoordinate{X(Random), Y(Random), Z(Random)};
  return Points;
}

void FitView(TVeskViewport& V, TVeskViewType Type) {
  V.SetFrameSize(1200, 800);
  V.OnRequestExtents = [](TVeskViewport*, T3DCoordinate& Min, T3DCoordinate& Max) {
    Min = T3DCoordinate{0, -10, 0};
    Max = T3DCoordinate{100, 10, 12};
  };
  V.SetViewType(Type);
  V.ZoomExtents();
}

void BM_ProjectToScreen(benchmark::State& State) {
  const std::vector<T3DCoordinate> Points = RandomPoints(1000000);
  TVeskViewport V;
  FitView(V, static_cast<TVeskViewType>(State.range(0)));
  for (auto _ : State) {
    int64_t Sum = 0;
    for (const T3DCoordinate& P : Points) {
      const TPoint S = V.ProjectToScreen(P);
      Sum += S.X + S.Y;
    }
    benchmark::DoNotOptimize(Sum);
  }
  State.SetItemsProcessed(State.iterations() * static_cast<int64_t>(Points.size()));
}
BENCHMARK(BM_ProjectToScreen)->Arg(fvProfile)->Arg(fvPerspective)->Unit(benchmark::kMillisecond);

void BM_ProjectWithDepth(benchmark::State& State) {
  const std::vector<T3DCoordinate> Points = RandomPoints(1000000);
  TVeskViewport V;
  FitView(V, fvPerspective);
  for (auto _ : State) {
    float Sum = 0;
    TVeskProjectedVertex Vertex;
    for (const T3DCoordinate& P : Points) {
      V.ProjectWithDepth(P, Vertex);
      Sum += Vertex.Depth;
    }
    benchmark::DoNotOptimize(Sum);
  }
  State.SetItemsProcessed(State.iterations() * static_cast<int64_t>(Points.size()));
}
BENCHMARK(BM_ProjectWithDepth)->Unit(benchmark::kMillisecond);

void BM_EmptyFrame(benchmark::State& State) {
  TVeskViewport V;
  FitView(V, fvProfile);
  for (auto _ : State) benchmark::DoNotOptimize(V.RenderToBitmap(1200, 800));
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond);

}  // namespace
