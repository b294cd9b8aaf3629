// Reads arbitrary bytes as the surface section of a model file. A section that is
// refused must leave the surface's net as it was; one that is accepted must give a
// consistent net that is written and read again to the same bytes.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "foundation/file_buffer.h"
#include "geometry/subdivision/surface.h"

namespace {

std::vector<uint8_t> Saved(TVeskSubdivisionSurface& Surface, TVeskFileVersion Version) {
  TVeskFileBuffer buffer;
  buffer.SetVersion(Version);
  Surface.SaveBinary(buffer);
  return std::vector<uint8_t>(buffer.Data(), buffer.Data() + buffer.Count());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  if (Size < 1) return 0;
  const auto version = static_cast<TVeskFileVersion>(Data[0] % FileVersionCount);
  TVeskFileBuffer buffer;
  buffer.SetShowErrors(false);
  buffer.SetVersion(version);
  buffer.WriteBytes(Data + 1, static_cast<int>(Size - 1));
  buffer.ResetPosition();

  TVeskSubdivisionSurface surface;
  surface.AddControlFace({SetCoordinate(0, 0, 0), SetCoordinate(1, 0, 0), SetCoordinate(1, 1, 0)}, 3);
  const std::vector<uint8_t> before = Saved(surface, CurrentVersion);
  try {
    surface.LoadBinary(buffer);
  } catch (const ESubdivisionReadError&) {
    if (Saved(surface, CurrentVersion) != before || !surface.CheckConsistency()) std::abort();
    return 0;
  }
  if (!surface.CheckConsistency()) std::abort();
  try {
    const std::vector<uint8_t> first = Saved(surface, version);
    TVeskSubdivisionSurface again;
    TVeskFileBuffer copy;
    copy.SetShowErrors(false);
    copy.SetVersion(version);
    copy.WriteBytes(first.data(), static_cast<int>(first.size()));
    copy.ResetPosition();
    again.LoadBinary(copy);
    if (Saved(again, version) != first) std::abort();
  } catch (const ESubdivisionWriteError&) {
    // A face of more than 255 points read from an old version cannot be written at a new one.
  }
  surface.Rebuild();
  return 0;
}
