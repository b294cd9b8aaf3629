// Feeds arbitrary bytes to the file buffer and runs every reader over them, the
// way a damaged model file would be read.

#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/file_buffer.h"
#include "foundation/jpeg_image.h"
#include "foundation/lzh_compression.h"
#include "foundation/message_dialog.h"

namespace {

class TSilentMessages final : public TMessageDialogService {
public:
  int Show(const TMessageRequest& Request) override { return EscapeResult(Request.Buttons); }
};

TVeskFileBuffer BufferOf(const uint8_t* Data, size_t Size) {
  TVeskFileBuffer buffer;
  buffer.SetShowErrors(false);
  buffer.WriteBytes(Data, static_cast<int>(Size));
  buffer.ResetPosition();
  return buffer;
}

// The first byte picks the readers, so that every reader meets every offset.
void ReadAll(TVeskFileBuffer& Buffer, uint8_t Selection) {
  int32_t i32;
  uint16_t word;
  uint32_t cardinal;
  TVeskFileVersion version = fv100;
  bool flag;
  uint8_t byte = 0;
  float single;
  T3DCoordinate point;
  TVeskPlane plane;
  TFloatArray floats;
  std::string text;
  uint8_t raw[64];
  while (Buffer.Position() < Buffer.Count()) {
    switch (Selection++ % 13) {
      case 0: Buffer.ReadInt32(i32); break;
      case 1: Buffer.ReadWord(word); break;
      case 2: Buffer.ReadCardinal(cardinal); break;
      case 3: Buffer.ReadVersion(version); VersionString(version); break;
      case 4: Buffer.ReadBoolean(flag); break;
      case 5: Buffer.ReadByte(byte); break;
      case 6: Buffer.ReadSingle(single); break;
      case 7: Buffer.ReadCoordinate(point); break;
      case 8: Buffer.ReadPlane(plane); break;
      case 9: Buffer.ReadFloatArray(floats); break;
      case 10: Buffer.ReadString(text); break;
      case 11: Buffer.ReadBytes(raw, byte % sizeof raw); break;
      case 12: {
        TJpegImage image;
        try {
          Buffer.ReadJpeg(image);
          if (int64_t(image.Width()) * image.Height() <= 1 << 20) image.Decode();
        } catch (const EJpegError&) {
        }
        break;
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  static TSilentMessages messages;
  SetMessageDialogService(&messages);
  if (Size == 0 || Size > (1 << 16)) return 0;

  TVeskFileBuffer buffer = BufferOf(Data + 1, Size - 1);
  ReadAll(buffer, Data[0]);

  TVeskFileBuffer packed = BufferOf(Data + 1, Size - 1);
  try {
    packed.Decompress();
    packed.ResetPosition();
    ReadAll(packed, Data[0]);
  } catch (const ECompressionError&) {
  }
  return 0;
}
