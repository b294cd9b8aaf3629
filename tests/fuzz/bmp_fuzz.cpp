// Arbitrary bytes as a BMP file must either decode to a picture of the size its
// header declares or raise EBmpError; nothing is read outside the input.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/bmp_decode.h"

namespace {

// Large pictures are legal but only slow the search down.
constexpr int64_t MaxFuzzedPixels = 1 << 20;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const std::vector<uint8_t> Bytes(Data, Data + Size);
  try {
    const Bitmap Picture = DecodeBmp(Bytes, MaxFuzzedPixels);
    if (Picture.Empty() || int64_t(Picture.Width()) * Picture.Height() > MaxFuzzedPixels) std::abort();
  } catch (const EBmpError&) {
  }
  return 0;
}
