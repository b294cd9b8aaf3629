// Building control nets the way imports do (face by face from coordinates, every
// corner snapped onto the points already there), and saving and reading them back.
// The face counts double per step so that the reported complexity shows how the
// cost grows with the size of the net.
#include <benchmark/benchmark.h>

#include <cmath>

#include "foundation/file_buffer.h"
#include "geometry/subdivision/surface.h"

namespace {

// A gently curved sheet of Side x Side quads.
T3DCoordinate GridPoint(int I, int J) {
  const float x = 0.1f * static_cast<float>(J);
  const float y = 0.1f * static_cast<float>(I);
  return SetCoordinate(x, y, 0.05f * std::sin(x) * std::cos(y));
}

void AddSheet(TVeskSubdivisionSurface& Surface, int Side) {
  TVeskCoordinateArray corners(4);
  for (int i = 0; i < Side; ++i) {
    for (int j = 0; j < Side; ++j) {
      corners[0] = GridPoint(i, j);
      corners[1] = GridPoint(i, j + 1);
      corners[2] = GridPoint(i + 1, j + 1);
      corners[3] = GridPoint(i + 1, j);
      Surface.AddControlFace(corners, 4);
    }
  }
}

int SideFor(int64_t Faces) { return static_cast<int>(std::lround(std::sqrt(static_cast<double>(Faces)))); }

void BM_AddControlFaces(benchmark::State& State) {
  const int side = SideFor(State.range(0));
  for (auto _ : State) {
    TVeskSubdivisionSurface surface;
    AddSheet(surface, side);
    benchmark::DoNotOptimize(surface.FGetNumberOfControlFaces());
  }
  State.SetComplexityN(static_cast<int64_t>(side) * side);
  State.counters["faces"] = static_cast<double>(side) * side;
}
BENCHMARK(BM_AddControlFaces)->RangeMultiplier(2)->Range(12500, 100000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_ImportGrid(benchmark::State& State) {
  const int side = SideFor(State.range(0));
  TVeskCoordinateGrid grid(side + 1);
  for (int i = 0; i <= side; ++i)
    for (int j = 0; j <= side; ++j) grid[i].push_back(GridPoint(i, j));
  for (auto _ : State) {
    TVeskSubdivisionSurface surface;
    surface.ImportGrid(grid, side + 1, true, nullptr, side + 1);
    benchmark::DoNotOptimize(surface.FGetNumberOfControlFaces());
  }
  State.SetComplexityN(static_cast<int64_t>(side) * side);
}
BENCHMARK(BM_ImportGrid)->RangeMultiplier(2)->Range(12500, 100000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_SaveAndReadSection(benchmark::State& State) {
  TVeskSubdivisionSurface surface;
  AddSheet(surface, SideFor(State.range(0)));
  for (auto _ : State) {
    TVeskFileBuffer buffer;
    buffer.SetVersion(CurrentVersion);
    surface.SaveBinary(buffer);
    buffer.ResetPosition();
    TVeskSubdivisionSurface read;
    read.LoadBinary(buffer);
    benchmark::DoNotOptimize(read.FGetNumberOfControlFaces());
  }
  State.SetComplexityN(State.range(0));
}
BENCHMARK(BM_SaveAndReadSection)->RangeMultiplier(2)->Range(12500, 100000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace

BENCHMARK_MAIN();
