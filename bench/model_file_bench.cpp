// Saving and loading a large model (a net of 20 000 control points) through the
// model-file writer and reader, compressed as the save command writes it, and the
// cost of one undo snapshot of that model.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>

#include "analysis/craft_analysis.h"
#include "foundation/file_buffer.h"
#include "geometry/subdivision/surface.h"
#include "model/craft.h"
#include "model/model_file.h"
#include "model/undo.h"

namespace {

// 200 x 100 points on a hull-like half cylinder.
std::unique_ptr<TVeskCraft> LargeModel() {
  setenv("XDG_CONFIG_HOME", "/nonexistent-korvaline-bench", 1);
  auto Model = std::make_unique<TVeskCraft>();
  AttachAnalysis(*Model);
  constexpr int Columns = 100, Rows = 200;
  TVeskCoordinateGrid Grid(Rows, TVeskCoordinateArray(Columns));
  for (int i = 0; i < Rows; ++i)
    for (int j = 0; j < Columns; ++j) {
      const double Angle = 3.14159265358979 * j / (Columns - 1);
      Grid[i][j] = SetCoordinate(float(i * 0.1), float(std::cos(Angle) * 2), float(2 - std::sin(Angle) * 2));
    }
  Model->GetSurface().ImportGrid(Grid, Columns, true, Model->GetSurface().FGetActiveLayer(), Rows);
  return Model;
}

void BM_SaveLargeModel(benchmark::State& State) {
  auto Model = LargeModel();
  for (auto _ : State) {
    TVeskFileBuffer Buffer;
    Model->SaveBinary(Buffer);
    Buffer.Compress();
    benchmark::DoNotOptimize(Buffer.Count());
  }
}
BENCHMARK(BM_SaveLargeModel)->Unit(benchmark::kMillisecond);

void BM_LoadLargeModel(benchmark::State& State) {
  auto Model = LargeModel();
  TVeskFileBuffer Stored;
  Model->SaveBinary(Stored);
  Stored.Compress();
  auto Target = LargeModel();
  for (auto _ : State) {
    TVeskFileBuffer Buffer = Stored;
    benchmark::DoNotOptimize(Target->LoadBinary(Buffer));
  }
}
BENCHMARK(BM_LoadLargeModel)->Unit(benchmark::kMillisecond);

void BM_UndoSnapshot(benchmark::State& State) {
  auto Model = LargeModel();
  for (auto _ : State) {
    CreateUndoObject(*Model, "move", true);
    if (Model->GetUndoCount() > 4) Model->ClearUndo();
  }
}
BENCHMARK(BM_UndoSnapshot)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
