// Developing plates: the unrolling of a developable 30 x 12 net (a circular bilge
// extruded along the hull) at subdivision levels 3 and 4, next to a from-scratch
// refinement of the same net, which the user waits for anyway before a plate can
// be made.

#include <benchmark/benchmark.h>

#include <cmath>

#include "geometry/plates/developed_patch.h"
#include "geometry/subdivision/surface.h"

namespace {

constexpr int Rows = 31;     // 30 quads along the hull
constexpr int Columns = 13;  // 12 quads around the bilge

TVeskSubdivisionSurface& Bilge(int Level) {
  static TVeskSubdivisionSurface* Surface = [] {
    auto* S = new TVeskSubdivisionSurface;
    S->FGetLayer(0)->FSetSymmetric(false);
    TVeskCoordinateGrid Grid(Rows);
    for (int i = 0; i < Rows; ++i)
      for (int j = 0; j < Columns; ++j) {
        const double A = 1.5 * j / (Columns - 1);
        Grid[i].push_back(SetCoordinate(20.0f * i / (Rows - 1), static_cast<float>(1 + 2 * std::sin(A)),
                                        static_cast<float>(2 - 2 * std::cos(A))));
      }
    S->ImportGrid(Grid, Columns, true, nullptr, Rows);
    return S;
  }();
  Surface->FSetDesiredSubdivisionLevel(Level);
  Surface->Rebuild();
  return *Surface;
}

void BM_Unroll(benchmark::State& State) {
  TVeskSubdivisionSurface& S = Bilge(static_cast<int>(State.range(0)));
  TVeskSubdivisionLayer& Layer = *S.FGetLayer(0);
  for (auto _ : State) {
    TVeskDevelopedPatch Plate(&Layer);
    Plate.Unroll(Layer.Faces());
    benchmark::DoNotOptimize(Plate.MaxAreaError);
  }
  State.counters["faces"] = S.FGetNumberOfFaces();
}
BENCHMARK(BM_Unroll)->Arg(3)->Arg(4)->Unit(benchmark::kMillisecond);

void BM_RefineFromScratch(benchmark::State& State) {
  TVeskSubdivisionSurface& S = Bilge(static_cast<int>(State.range(0)));
  for (auto _ : State) {
    S.ClearMesh();  // drops the kept topology as well
    S.Rebuild();
  }
  State.counters["faces"] = S.FGetNumberOfFaces();
}
BENCHMARK(BM_RefineFromScratch)->Arg(3)->Arg(4)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
