#pragma once
// The large model of the file benchmarks: a net of 20 000 control points, 200 x 100
// points on a hull-like half cylinder, with the analysis data the model file needs;
// and its save and load through the model file, which the exchange formats are
// measured against.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>

#include "analysis/craft_analysis.h"
#include "foundation/file_buffer.h"
#include "geometry/subdivision/surface.h"
#include "model/craft.h"

inline std::unique_ptr<TVeskCraft> LargeModel() {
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

// The model file as the save command writes it (compressed).
inline TVeskFileBuffer PackedModelFile(TVeskCraft& Model) {
  TVeskFileBuffer Buffer;
  Model.SaveBinary(Buffer);
  Buffer.Compress();
  return Buffer;
}

inline void BM_SaveLargeModel(benchmark::State& State) {
  auto Model = LargeModel();
  for (auto _ : State) benchmark::DoNotOptimize(PackedModelFile(*Model).Count());
}

inline void BM_LoadLargeModel(benchmark::State& State) {
  auto Model = LargeModel();
  const TVeskFileBuffer Stored = PackedModelFile(*Model);
  auto Target = LargeModel();
  for (auto _ : State) {
    TVeskFileBuffer Buffer = Stored;
    benchmark::DoNotOptimize(Target->LoadBinary(Buffer));
  }
}
