// Arbitrary bytes as a compressed block must either decode to their stored size
// or raise ECompressionError; the same bytes as plain data must survive a round trip.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "foundation/lzh_compression.h"

namespace {

// A block may rightly claim and produce gigabytes from a few bytes (a lone symbol
// has an empty code and repeats for free); such sizes only slow the search down.
constexpr int64_t MaxFuzzedSize = 1 << 22;

int64_t StoredSize(std::span<const uint8_t> Input) {
  const uint32_t Bits = uint32_t(Input[0]) | (uint32_t(Input[1]) << 8) | (uint32_t(Input[2]) << 16) |
                        (uint32_t(Input[3]) << 24);
  return static_cast<int32_t>(Bits);
}

void Decode(std::span<const uint8_t> Input) {
  const int64_t Size = Input.size() >= 4 ? StoredSize(Input) : 0;
  if (Size > MaxFuzzedSize) return;
  try {
    const TDecompressResult Result = DecompressStream(Input);
    if (static_cast<int64_t>(Result.Data.size()) != Size) std::abort();
  } catch (const ECompressionError&) {
  }
}

void RoundTrip(std::span<const uint8_t> Input) {
  const TDecompressResult Result = DecompressStream(CompressStream(Input));
  if (Result.Status != TDecompressStatus::Complete ||
      !std::equal(Input.begin(), Input.end(), Result.Data.begin(), Result.Data.end()))
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const std::span<const uint8_t> Input(Data, Size);
  Decode(Input);
  RoundTrip(Input);
  return 0;
}
