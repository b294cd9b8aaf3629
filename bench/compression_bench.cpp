// Compression of one megabyte shaped like a model file: our lh5 coder and, on the
// same bytes, zlib's deflate at level 6 (the gzip default) as the reference.

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <stdexcept>

#include "bench/compression_sample_data.h"
#include "foundation/lzh_compression.h"

namespace {

const std::vector<uint8_t>& Sample() {
  static const std::vector<uint8_t> Bytes = ModelLikeSample(1 << 20);
  return Bytes;
}

std::vector<uint8_t> Deflate(const std::vector<uint8_t>& Source) {
  uLongf Size = compressBound(Source.size());
  std::vector<uint8_t> Out(Size);
  if (compress2(Out.data(), &Size, Source.data(), Source.size(), 6) != Z_OK) throw std::runtime_error("compress2");
  Out.resize(Size);
  return Out;
}

void ReportSizes(benchmark::State& State, size_t Packed) {
  State.SetBytesProcessed(static_cast<int64_t>(State.iterations() * Sample().size()));
  State.counters["original"] = static_cast<double>(Sample().size());
  State.counters["compressed"] = static_cast<double>(Packed);
  State.counters["ratio"] = static_cast<double>(Packed) / static_cast<double>(Sample().size());
}

void BM_LzhCompress(benchmark::State& State) {
  size_t Packed = 0;
  for (auto _ : State) {
    const std::vector<uint8_t> Out = CompressStream(Sample());
    Packed = Out.size();
    benchmark::DoNotOptimize(Out.data());
  }
  ReportSizes(State, Packed);
}

void BM_LzhDecompress(benchmark::State& State) {
  const std::vector<uint8_t> Packed = CompressStream(Sample());
  for (auto _ : State) {
    const TDecompressResult Result = DecompressStream(Packed);
    if (Result.Data != Sample()) State.SkipWithError("round trip differs");
    benchmark::DoNotOptimize(Result.Data.data());
  }
  ReportSizes(State, Packed.size());
}

void BM_GzipCompress(benchmark::State& State) {
  size_t Packed = 0;
  for (auto _ : State) {
    const std::vector<uint8_t> Out = Deflate(Sample());
    Packed = Out.size();
    benchmark::DoNotOptimize(Out.data());
  }
  ReportSizes(State, Packed);
}

void BM_GzipDecompress(benchmark::State& State) {
  const std::vector<uint8_t> Packed = Deflate(Sample());
  std::vector<uint8_t> Out(Sample().size());
  for (auto _ : State) {
    uLongf Size = Out.size();
    if (uncompress(Out.data(), &Size, Packed.data(), Packed.size()) != Z_OK || Out != Sample())
      State.SkipWithError("round trip differs");
    benchmark::DoNotOptimize(Out.data());
  }
  ReportSizes(State, Packed.size());
}

BENCHMARK(BM_LzhCompress)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GzipCompress)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LzhDecompress)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GzipDecompress)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
