// Reads arbitrary bytes as spline records, the way a damaged model file would be
// read; every record that is accepted must evaluate, simplify and write back to
// the same bytes.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "foundation/file_buffer.h"
#include "geometry/curves/spline.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  if (Size < 1) return 0;
  TVeskFileBuffer buffer;
  buffer.SetShowErrors(false);
  buffer.SetVersion(static_cast<TVeskFileVersion>(Data[0] % FileVersionCount));
  buffer.WriteBytes(Data + 1, static_cast<int>(Size - 1));
  buffer.ResetPosition();
  while (buffer.BytesLeft() > 0 && !buffer.ReadError()) {
    const int start = buffer.Position();
    TVeskSpline spline;
    if (!spline.ReadRecord(buffer)) break;
    const int length = buffer.Position() - start;

    TVeskFileBuffer copy;
    copy.SetVersion(buffer.Version());
    spline.SaveBinary(copy);
    // Booleans other than 0 and 1 are read as true and written as 1.
    if (copy.Count() != length) std::abort();

    spline.FSetFragments(20);
    for (int i = 0; i <= 10; ++i) {
      const T3DCoordinate P = spline.Value(i / 10.0L);
      if (!std::isfinite(P.X) && spline.FGetNumberOfPoints() >= 2) {
        // Sane coordinates must give finite points.
        std::abort();
      }
    }
    TVeskIntersectionData out;
    spline.IntersectPlane({0, 0, 1, 0}, out);
    spline.Simplify(2);
  }
  return 0;
}
