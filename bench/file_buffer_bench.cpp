// Appending and reading back a million mixed primitives, the pattern of a large
// model file or undo snapshot.
#include <benchmark/benchmark.h>

#include <string>

#include "foundation/file_buffer.h"

namespace {

constexpr int kValues = 1000000;

// One round of the mix: a quarter each of integers, singles, coordinates and a
// mix of booleans, bytes and short strings.
void WriteMix(TVeskFileBuffer& Buffer) {
  const std::string name = "Layer";
  for (int i = 0; i < kValues / 4; ++i) {
    Buffer.WriteInt32(i);
    Buffer.WriteSingle(static_cast<float>(i) * 0.5f);
    Buffer.WriteCoordinate({1.f, static_cast<float>(i), 3.f});
    switch (i % 3) {
      case 0: Buffer.WriteBoolean(i & 1); break;
      case 1: Buffer.WriteByte(static_cast<uint8_t>(i)); break;
      default: Buffer.WriteString(name); break;
    }
  }
}

void BM_WriteMixed(benchmark::State& State) {
  for (auto _ : State) {
    TVeskFileBuffer buffer;
    WriteMix(buffer);
    benchmark::DoNotOptimize(buffer.Data());
    State.counters["bytes"] = buffer.Count();
  }
  State.SetItemsProcessed(State.iterations() * kValues);
}
BENCHMARK(BM_WriteMixed)->Unit(benchmark::kMillisecond);

void BM_ReadMixed(benchmark::State& State) {
  TVeskFileBuffer buffer;
  WriteMix(buffer);
  for (auto _ : State) {
    buffer.ResetPosition();
    int32_t i32;
    float single;
    T3DCoordinate point;
    bool flag;
    uint8_t byte;
    std::string text;
    for (int i = 0; i < kValues / 4; ++i) {
      buffer.ReadInt32(i32);
      buffer.ReadSingle(single);
      buffer.ReadCoordinate(point);
      switch (i % 3) {
        case 0: buffer.ReadBoolean(flag); break;
        case 1: buffer.ReadByte(byte); break;
        default: buffer.ReadString(text); break;
      }
    }
    benchmark::DoNotOptimize(point);
    if (buffer.ReadError()) State.SkipWithError("short read");
  }
  State.SetItemsProcessed(State.iterations() * kValues);
}
BENCHMARK(BM_ReadMixed)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
