#include "platform/bmp_decode.h"

#include <algorithm>
#include <array>
#include <bit>

namespace {

constexpr uint32_t BiRgb = 0, BiRle8 = 1, BiRle4 = 2, BiBitfields = 3;
constexpr size_t FileHeaderSize = 14;
constexpr uint32_t OldInfoSize = 12, InfoSize = 40, LargestInfoSize = 124;
constexpr uint32_t Opaque = 0xFF000000u;

const char* const NotBmp = "it is not a BMP picture";
const char* const CutShort = "the file is cut short";

[[noreturn]] void Refuse(const char* Reason) { throw EBmpError(Reason); }

// One colour channel of a 16- or 32-bit pixel word, scaled to 8 bits: narrower
// fields are shifted up (five bits 31 give 248), wider ones keep their top bits.
struct TChannel {
  uint32_t Mask = 0;
  int Shift = 0, Bits = 0;

  explicit TChannel(uint32_t AMask = 0) : Mask(AMask) {
    if (!Mask) return;
    Shift = std::countr_zero(Mask);
    Bits = std::bit_width(Mask >> Shift);
  }
  uint32_t Of(uint32_t Word) const {
    if (!Mask) return 0;
    const uint32_t Value = (Word & Mask) >> Shift;
    return Bits >= 8 ? Value >> (Bits - 8) : Value << (8 - Bits);
  }
};

struct THeader {
  int Width = 0, Height = 0;
  bool TopDown = false;
  int Bits = 0;
  uint32_t Compression = BiRgb;
  TChannel Red, Green, Blue;
  std::vector<uint32_t> Palette;  // pixel words
  size_t PixelsAt = 0;
};

class TBmpReader {
public:
  TBmpReader(const std::vector<uint8_t>& Bytes, int64_t MaxPixels) : FBytes(Bytes), FMaxPixels(MaxPixels) {}

  Bitmap Decode() {
    ReadHeader();
    Bitmap Result(FHeader.Width, FHeader.Height, clBlack);
    if (FHeader.Compression == BiRle8 || FHeader.Compression == BiRle4)
      DecodeRunLength(Result);
    else
      DecodeRows(Result);
    return Result;
  }

private:
  bool Has(size_t At, size_t Count) const { return At <= FBytes.size() && Count <= FBytes.size() - At; }
  uint32_t Word(size_t At, int Count, const char* Reason = NotBmp) const {
    if (!Has(At, static_cast<size_t>(Count))) Refuse(Reason);
    uint32_t Value = 0;
    for (int I = Count - 1; I >= 0; --I) Value = (Value << 8) | FBytes[At + I];
    return Value;
  }

  void ReadHeader();
  void CheckSize(int64_t Width, int64_t Height) const;
  void CheckLayout() const;
  void ReadMasks(uint32_t InfoBytes, size_t& PaletteAt);
  void ReadPalette(size_t At, uint32_t Used, int EntrySize);

  uint32_t PaletteColor(uint32_t Index) const {
    return Index < FHeader.Palette.size() ? FHeader.Palette[Index] : Opaque;
  }
  uint32_t PixelOfRow(const uint8_t* Row, int X) const;
  void DecodeRows(Bitmap& Result) const;
  void DecodeRunLength(Bitmap& Result) const;

  const std::vector<uint8_t>& FBytes;
  int64_t FMaxPixels;
  THeader FHeader;
};

void TBmpReader::ReadHeader() {
  if (!Has(0, FileHeaderSize + 4) || FBytes[0] != 'B' || FBytes[1] != 'M') Refuse(NotBmp);
  const uint32_t InfoBytes = Word(FileHeaderSize, 4);
  int64_t Width = 0, Height = 0;
  uint32_t Planes = 0, Used = 0;
  if (InfoBytes == OldInfoSize) {
    Width = Word(18, 2);
    Height = Word(20, 2);
    Planes = Word(22, 2);
    FHeader.Bits = static_cast<int>(Word(24, 2));
  } else if (InfoBytes >= InfoSize && InfoBytes <= LargestInfoSize) {
    Width = static_cast<int32_t>(Word(18, 4));
    Height = static_cast<int32_t>(Word(22, 4));
    Planes = Word(26, 2);
    FHeader.Bits = static_cast<int>(Word(28, 2));
    FHeader.Compression = Word(30, 4);
    Used = Word(46, 4);
  } else {
    Refuse(NotBmp);
  }
  if (!Has(0, FileHeaderSize + InfoBytes) || Planes != 1 || Width < 0) Refuse(NotBmp);
  CheckSize(Width, Height);
  FHeader.Width = static_cast<int>(Width);
  FHeader.Height = static_cast<int>(Height < 0 ? -Height : Height);
  FHeader.TopDown = Height < 0;
  CheckLayout();

  size_t PaletteAt = FileHeaderSize + InfoBytes;
  ReadMasks(InfoBytes, PaletteAt);
  if (FHeader.Bits <= 8) ReadPalette(PaletteAt, Used, InfoBytes == OldInfoSize ? 3 : 4);
  const uint32_t Offset = Word(10, 4);
  FHeader.PixelsAt = Offset != 0 ? Offset : PaletteAt + FHeader.Palette.size() * (InfoBytes == OldInfoSize ? 3 : 4);
  if (FHeader.PixelsAt > FBytes.size()) Refuse(CutShort);
}

void TBmpReader::CheckSize(int64_t Width, int64_t Height) const {
  if (Height < 0) Height = -Height;
  if (Width == 0 || Height == 0) Refuse("the picture is empty");
  if (Width > Bitmap::MaxSide || Height > Bitmap::MaxSide || Width * Height > FMaxPixels)
    Refuse("the picture is too large");
}

// The bit depths and compressions that belong together; run-length pictures are
// stored bottom-up only.
void TBmpReader::CheckLayout() const {
  const int Bits = FHeader.Bits;
  bool Valid = false;
  switch (FHeader.Compression) {
    case BiRgb: Valid = Bits == 1 || Bits == 4 || Bits == 8 || Bits == 16 || Bits == 24 || Bits == 32; break;
    case BiRle8: Valid = Bits == 8 && !FHeader.TopDown; break;
    case BiRle4: Valid = Bits == 4 && !FHeader.TopDown; break;
    case BiBitfields: Valid = Bits == 16 || Bits == 32; break;
    default: break;
  }
  if (!Valid) Refuse(NotBmp);
}

// Bit fields sit in the larger headers, or follow the 40-byte one.
void TBmpReader::ReadMasks(uint32_t InfoBytes, size_t& PaletteAt) {
  uint32_t Red = 0x7C00, Green = 0x03E0, Blue = 0x001F;
  if (FHeader.Bits == 32) Red = 0xFF0000, Green = 0xFF00, Blue = 0xFF;
  if (FHeader.Compression == BiBitfields) {
    const size_t At = FileHeaderSize + InfoSize;
    Red = Word(At, 4, CutShort);
    Green = Word(At + 4, 4, CutShort);
    Blue = Word(At + 8, 4, CutShort);
    if (InfoBytes == InfoSize) PaletteAt += 12;
  }
  FHeader.Red = TChannel(Red);
  FHeader.Green = TChannel(Green);
  FHeader.Blue = TChannel(Blue);
}

void TBmpReader::ReadPalette(size_t At, uint32_t Used, int EntrySize) {
  const uint32_t Count = Used != 0 ? Used : 1u << FHeader.Bits;
  if (Count > 256) Refuse(NotBmp);
  if (!Has(At, static_cast<size_t>(Count) * EntrySize)) Refuse(CutShort);
  FHeader.Palette.resize(Count);
  for (uint32_t I = 0; I < Count; ++I) {
    const uint8_t* Entry = FBytes.data() + At + static_cast<size_t>(I) * EntrySize;
    FHeader.Palette[I] = Opaque | (uint32_t(Entry[2]) << 16) | (uint32_t(Entry[1]) << 8) | Entry[0];
  }
}

uint32_t TBmpReader::PixelOfRow(const uint8_t* Row, int X) const {
  switch (FHeader.Bits) {
    case 1: return PaletteColor((Row[X >> 3] >> (7 - (X & 7))) & 1);
    case 4: return PaletteColor((Row[X >> 1] >> ((X & 1) ? 0 : 4)) & 0xF);
    case 8: return PaletteColor(Row[X]);
    case 24: {
      const uint8_t* P = Row + 3 * static_cast<size_t>(X);
      return Opaque | (uint32_t(P[2]) << 16) | (uint32_t(P[1]) << 8) | P[0];
    }
    default: {
      const size_t Size = FHeader.Bits / 8;
      const uint8_t* P = Row + Size * static_cast<size_t>(X);
      uint32_t W = 0;
      for (size_t I = Size; I-- > 0;) W = (W << 8) | P[I];
      return Opaque | (FHeader.Red.Of(W) << 16) | (FHeader.Green.Of(W) << 8) | FHeader.Blue.Of(W);
    }
  }
}

void TBmpReader::DecodeRows(Bitmap& Result) const {
  const int64_t RowBytes = (int64_t(FHeader.Bits) * FHeader.Width + 31) / 32 * 4;
  if (!Has(FHeader.PixelsAt, static_cast<size_t>(RowBytes * FHeader.Height))) Refuse(CutShort);
  for (int Stored = 0; Stored < FHeader.Height; ++Stored) {
    const uint8_t* Row = FBytes.data() + FHeader.PixelsAt + static_cast<size_t>(RowBytes) * Stored;
    uint32_t* Target = Result.ScanLine(FHeader.TopDown ? Stored : FHeader.Height - 1 - Stored);
    for (int X = 0; X < FHeader.Width; ++X) Target[X] = PixelOfRow(Row, X);
  }
}

// Runs of one index (for RLE4 two alternating ones), absolute runs padded to a
// 16-bit boundary, and escapes for the end of a line, the end of the picture and
// a jump ahead. Pixels the stream never reaches keep the first palette colour.
// Every step consumes input, so a hostile stream ends with the file.
void TBmpReader::DecodeRunLength(Bitmap& Result) const {
  const bool Nibbles = FHeader.Compression == BiRle4;
  const int W = FHeader.Width, H = FHeader.Height;
  for (int Y = 0; Y < H; ++Y) std::fill(Result.ScanLine(Y), Result.ScanLine(Y) + W, PaletteColor(0));
  int64_t X = 0, Line = 0;  // Line counts from the bottom
  auto Put = [&](uint32_t Index) {
    if (X < W && Line < H) Result.ScanLine(static_cast<int>(H - 1 - Line))[X] = PaletteColor(Index);
    ++X;
  };
  size_t At = FHeader.PixelsAt;
  while (Line < H) {
    if (!Has(At, 2)) {
      if (Line == H - 1 && X >= W) return;  // the last line is complete without its escapes
      Refuse(CutShort);
    }
    const uint8_t Count = FBytes[At], Value = FBytes[At + 1];
    At += 2;
    if (Count > 0) {
      for (int I = 0; I < Count; ++I) Put(Nibbles ? (I % 2 == 0 ? Value >> 4 : Value & 0xF) : Value);
      continue;
    }
    switch (Value) {
      case 0:
        X = 0;
        ++Line;
        break;
      case 1: return;
      case 2:
        if (!Has(At, 2)) Refuse(CutShort);
        X += FBytes[At];
        Line += FBytes[At + 1];
        At += 2;
        break;
      default: {
        const size_t Bytes = Nibbles ? (Value + 1) / 2 : Value;
        if (!Has(At, Bytes)) Refuse(CutShort);
        for (int I = 0; I < Value; ++I) {
          const uint8_t Byte = FBytes[At + (Nibbles ? I / 2 : I)];
          Put(Nibbles ? (I % 2 == 0 ? Byte >> 4 : Byte & 0xF) : Byte);
        }
        At += std::min((Bytes + 1) & ~size_t(1), FBytes.size() - At);
      }
    }
  }
}

}  // namespace

Bitmap DecodeBmp(const std::vector<uint8_t>& Bytes, int64_t MaxPixels) { return TBmpReader(Bytes, MaxPixels).Decode(); }
