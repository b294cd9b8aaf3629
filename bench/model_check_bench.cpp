// The model check, silent as exports and reports run it, on tubes of 10k and 100k
// quads: one in order (the check walks it and finds nothing to do) and one with
// every third face turned (it turns them back). Beside them, from the same run, one
// pass over every face normal, the least any orientation check must do. The face
// counts grow tenfold, so the reported complexity shows how the cost grows.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "analysis/craft_analysis.h"
#include "editing/edit.h"
#include "geometry/subdivision/surface.h"
#include "model/craft.h"
#include "model/undo.h"

namespace {

constexpr int Around = 100;

// A closed-around tube about the x axis, faces turned outward, Faces / Around long.
std::unique_ptr<TVeskCraft> MakeTube(int64_t Faces) {
  const std::filesystem::path Config = std::filesystem::temp_directory_path() / "korva-bench-config";
  std::filesystem::create_directories(Config);
  setenv("XDG_CONFIG_HOME", Config.c_str(), 1);
  auto Model = std::make_unique<TVeskCraft>();
  // A model record, as undo writes it, holds the analysis sections.
  AttachAnalysis(*Model);
  TVeskSubdivisionSurface& S = Model->GetSurface();
  const int Along = static_cast<int>(Faces / Around) + 1;
  std::vector<std::vector<TVeskSubdivisionControlPoint*>> Ring(Along);
  for (int j = 0; j < Along; ++j)
    for (int i = 0; i < Around; ++i) {
      const double Angle = 2 * M_PI * i / Around;
      Ring[j].push_back(S.AddControlPoint(
          SetCoordinate(0.1f * j, static_cast<float>(std::cos(Angle)), static_cast<float>(std::sin(Angle)))));
    }
  for (int j = 0; j + 1 < Along; ++j)
    for (int i = 0; i < Around; ++i) {
      TFasterList<TVeskSubdivisionControlPoint> Quad;
      const int k = (i + 1) % Around;
      for (TVeskSubdivisionControlPoint* P : {Ring[j][i], Ring[j][k], Ring[j + 1][k], Ring[j + 1][i]}) Quad.Add(P);
      S.AddControlFaceFromPoints(Quad, true);
    }
  return Model;
}

void TurnEveryThirdFace(TVeskSubdivisionSurface& S) {
  for (int i = 0; i < S.FGetNumberOfControlFaces(); i += 3) S.FGetControlFace(i)->FlipNormal();
}

void BM_CheckModelInOrder(benchmark::State& State) {
  const std::unique_ptr<TVeskCraft> Model = MakeTube(State.range(0));
  TVeskEdit Edit(*Model);
  Edit.CheckModel(false);
  Model->ClearUndo();
  for (auto _ : State) {
    Edit.CheckModel(false);
    benchmark::DoNotOptimize(Model->GetUndoCount());
  }
  State.SetComplexityN(State.range(0));
}
BENCHMARK(BM_CheckModelInOrder)->RangeMultiplier(10)->Range(10000, 100000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_CheckModelTurned(benchmark::State& State) {
  const std::unique_ptr<TVeskCraft> Model = MakeTube(State.range(0));
  TVeskEdit Edit(*Model);
  for (auto _ : State) {
    State.PauseTiming();
    TurnEveryThirdFace(Model->GetSurface());
    Model->ClearUndo();
    State.ResumeTiming();
    Edit.CheckModel(false);
  }
  State.SetComplexityN(State.range(0));
}
BENCHMARK(BM_CheckModelTurned)->RangeMultiplier(10)->Range(10000, 100000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_FaceNormals(benchmark::State& State) {
  const std::unique_ptr<TVeskCraft> Model = MakeTube(State.range(0));
  const TVeskSubdivisionSurface& S = Model->GetSurface();
  for (auto _ : State) {
    double Sum = 0;
    for (const TVeskSubdivisionControlFace* F : S.ControlFaces()) Sum += F->FGetFaceNormal().Z;
    benchmark::DoNotOptimize(Sum);
  }
  State.SetComplexityN(State.range(0));
}
BENCHMARK(BM_FaceNormals)->RangeMultiplier(10)->Range(10000, 100000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace

BENCHMARK_MAIN();
