// The refresh of the main window's 110 actions on a net of 20,000 control points,
// which runs after every action and selection change, beside the reference of one
// plain pass over the net's points and faces (the least a refresh that reads the
// net can cost), in the same run.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "geometry/subdivision/face.h"
#include "geometry/subdivision/point.h"
#include "geometry/subdivision/surface.h"
#include "model/craft.h"
#include "ui/action_facts.h"
#include "ui/main_actions.h"
#include "ui/main_form.h"

namespace {

constexpr int Rows = 100, Columns = 200;  // 20,000 points, 19,701 faces

struct TScene {
  std::unique_ptr<TMainForm> Form;
  TScene() {
    setenv("XDG_CONFIG_HOME", "/nonexistent-korvaline-bench", 1);
    Form = std::make_unique<TMainForm>();
    TVeskCoordinateGrid Grid(Rows);
    for (int i = 0; i < Rows; ++i)
      for (int j = 0; j < Columns; ++j) Grid[i].push_back(SetCoordinate(j * 0.1f, i * 0.05f, 0.01f * (i % 7)));
    TVeskSubdivisionSurface& Surface = Form->Model().GetSurface();
    Surface.ImportGrid(Grid, Columns, false, nullptr, Rows);
    for (int k = 0; k < 50; ++k) Surface.FGetControlPoint(k * 37)->FSetSelected(true);
  }
};

TScene& Scene() {
  static TScene S;
  return S;
}

void BM_UpdateActions(benchmark::State& State) {
  TMainForm& Form = *Scene().Form;
  for (auto _ : State) Form.UpdateActions();
  State.counters["points"] = Form.Model().GetSurface().FGetNumberOfControlPoints();
}
BENCHMARK(BM_UpdateActions)->Unit(benchmark::kMicrosecond);

// The rules alone, on facts read once: the part that does not grow with the net.
void BM_EvaluateRules(benchmark::State& State) {
  const TMainActionFacts Facts = Scene().Form->ReadFacts();
  for (auto _ : State) benchmark::DoNotOptimize(EvaluateMainActions(Facts));
}
BENCHMARK(BM_EvaluateRules)->Unit(benchmark::kMicrosecond);

// Reference: one pass over the points (a flag each) and the faces (their points).
void BM_OnePassOverPointsAndFaces(benchmark::State& State) {
  const TVeskSubdivisionSurface& Surface = Scene().Form->Model().GetSurface();
  for (auto _ : State) {
    int Locked = 0;
    for (const TVeskSubdivisionControlPoint* Point : Surface.ControlPoints()) Locked += Point->FGetLocked();
    int Corners = 0;
    for (const TVeskSubdivisionControlFace* Face : Surface.ControlFaces()) Corners += Face->FGetNumberOfPoints();
    benchmark::DoNotOptimize(Locked);
    benchmark::DoNotOptimize(Corners);
  }
}
BENCHMARK(BM_OnePassOverPointsAndFaces)->Unit(benchmark::kMicrosecond);

}  // namespace
