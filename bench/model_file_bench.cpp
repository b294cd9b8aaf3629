// Saving and loading a large model (a net of 20 000 control points) through the
// model-file writer and reader, compressed as the save command writes it, and the
// cost of one undo snapshot of that model.

#include <benchmark/benchmark.h>

#include "foundation/file_buffer.h"
#include "large_model.h"
#include "model/craft.h"
#include "model/undo.h"

namespace {

BENCHMARK(BM_SaveLargeModel)->Unit(benchmark::kMillisecond);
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
