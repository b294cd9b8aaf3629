// The exchange formats on a large model (a net of 20 000 control points): the
// exchange file written and read as the commands do (compressed), the Wavefront OBJ
// lines of its control net and of its refined mesh, and a mesh of 200 000 triangles
// made the control net. The model file's save and load of the same net run beside
// them as the reference.

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "foundation/file_buffer.h"
#include "geometry/subdivision/surface.h"
#include "large_model.h"
#include "model/craft.h"
#include "model/exchange_file.h"

namespace {

TVeskFileBuffer PackedExchangeFile(TVeskCraft& Model) {
  TVeskFileBuffer Buffer;
  WriteExchangeFile(Model, Buffer);
  Buffer.Compress();
  return Buffer;
}

void BM_WriteExchangeFile(benchmark::State& State) {
  auto Model = LargeModel();
  for (auto _ : State) benchmark::DoNotOptimize(PackedExchangeFile(*Model).Count());
}
BENCHMARK(BM_WriteExchangeFile)->Unit(benchmark::kMillisecond);

void BM_ReadExchangeFile(benchmark::State& State) {
  auto Model = LargeModel();
  const TVeskFileBuffer Stored = PackedExchangeFile(*Model);
  auto Target = LargeModel();
  for (auto _ : State) {
    TVeskFileBuffer Buffer = Stored;
    benchmark::DoNotOptimize(ReadExchangeFile(*Target, Buffer));
  }
}
BENCHMARK(BM_ReadExchangeFile)->Unit(benchmark::kMillisecond);

// The reference: the same model through the model file.
BENCHMARK(BM_SaveLargeModel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadLargeModel)->Unit(benchmark::kMillisecond);

// Argument 1: the control net, 0: the refined mesh (built once beforehand).
void BM_ExportObj(benchmark::State& State) {
  auto Model = LargeModel();
  TVeskSubdivisionSurface& Surface = Model->GetSurface();
  Surface.DrawMirror = true;
  Surface.Rebuild();
  for (auto _ : State) {
    std::vector<std::string> Lines;
    Surface.ExportObj(State.range(0) == 1, Lines);
    benchmark::DoNotOptimize(Lines.size());
  }
}
BENCHMARK(BM_ExportObj)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// 317 x 317 points of a wavy sheet in one node, two triangles per cell: 199 712
// triangles in one face set.
TVeskMeshData TriangleMesh() {
  constexpr int N = 317;
  TVeskMeshData Mesh;
  TVeskCoordinateArray& Points = Mesh.Nodes.emplace_back();
  for (int i = 0; i < N; ++i)
    for (int j = 0; j < N; ++j) Points.push_back(SetCoordinate(i * 0.05f, j * 0.05f, 0.1f * std::sin(i * 0.1f + j * 0.07f)));
  TVeskMeshFaceSet& Set = Mesh.FaceSets.emplace_back();
  Set.Node = 0;
  for (int i = 0; i + 1 < N; ++i)
    for (int j = 0; j + 1 < N; ++j) {
      const int32_t A = i * N + j, B = A + 1, C = A + N, D = C + 1;
      Set.Faces.push_back({A, B, D});
      Set.Faces.push_back({A, D, C});
    }
  return Mesh;
}

void BM_ImportTriangleMesh(benchmark::State& State) {
  const TVeskMeshData Mesh = TriangleMesh();
  TVeskSubdivisionSurface Surface;
  for (auto _ : State) benchmark::DoNotOptimize(Surface.ImportFaceSets(Mesh));
  State.counters["faces"] = Surface.FGetNumberOfControlFaces();
}
BENCHMARK(BM_ImportTriangleMesh)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
