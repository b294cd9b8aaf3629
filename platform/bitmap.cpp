#include "platform/bitmap.h"

#include <algorithm>
#include <span>

#include "foundation/jpeg_image.h"
#include "foundation/safe_write.h"

Bitmap::Bitmap(int Width, int Height, TColor Fill) { SetSize(Width, Height, Fill); }

void Bitmap::SetSize(int Width, int Height, TColor FillColor) {
  Width = std::max(Width, 0);
  Height = std::max(Height, 0);
  if (Width > MaxSide || Height > MaxSide) throw EBitmapError("Bitmap size out of range");
  FWidth = Width;
  FHeight = Height;
  FPixels.assign(static_cast<size_t>(Width) * Height, ColorToPixel(FillColor));
}

void Bitmap::Fill(TColor Color) { std::fill(FPixels.begin(), FPixels.end(), ColorToPixel(Color)); }

TColor Bitmap::GetPixel(int X, int Y) const {
  if (X < 0 || Y < 0 || X >= FWidth || Y >= FHeight) return clBlack;
  return PixelToColor(ScanLine(Y)[X]);
}

void Bitmap::SetPixel(int X, int Y, TColor Color) {
  if (X < 0 || Y < 0 || X >= FWidth || Y >= FHeight) return;
  ScanLine(Y)[X] = ColorToPixel(Color);
}

Bitmap Bitmap::Copy(const TRect& R) const {
  Bitmap Result(R.Width(), R.Height(), clBlack);
  const int X0 = std::max(R.Left, 0), X1 = std::min(R.Right, FWidth);
  const int Y0 = std::max(R.Top, 0), Y1 = std::min(R.Bottom, FHeight);
  for (int Y = Y0; Y < Y1; ++Y)
    std::copy(ScanLine(Y) + X0, ScanLine(Y) + std::max(X0, X1), Result.ScanLine(Y - R.Top) + (X0 - R.Left));
  return Result;
}

namespace {

void PutUInt16(std::vector<uint8_t>& Out, uint16_t V) {
  Out.push_back(V & 0xFF);
  Out.push_back(V >> 8);
}

void PutUInt32(std::vector<uint8_t>& Out, uint32_t V) {
  for (int I = 0; I < 4; ++I) Out.push_back((V >> (8 * I)) & 0xFF);
}

}  // namespace

// File header (14 bytes) and info header (40 bytes), then the rows bottom-up,
// each as blue, green, red triples padded to a multiple of four bytes.
std::vector<uint8_t> Bitmap::EncodeBmp() const {
  const uint32_t RowSize = (static_cast<uint32_t>(FWidth) * 3 + 3) & ~3u;
  const uint32_t ImageSize = RowSize * static_cast<uint32_t>(FHeight);
  const uint32_t HeaderSize = 14 + 40;
  std::vector<uint8_t> Out;
  Out.reserve(HeaderSize + ImageSize);
  Out.push_back('B');
  Out.push_back('M');
  PutUInt32(Out, HeaderSize + ImageSize);
  PutUInt32(Out, 0);
  PutUInt32(Out, HeaderSize);
  PutUInt32(Out, 40);
  PutUInt32(Out, static_cast<uint32_t>(FWidth));
  PutUInt32(Out, static_cast<uint32_t>(FHeight));
  PutUInt16(Out, 1);   // planes
  PutUInt16(Out, 24);  // bits per pixel
  PutUInt32(Out, 0);   // no compression
  PutUInt32(Out, ImageSize);
  PutUInt32(Out, 3780);  // 96 dpi in pixels per metre
  PutUInt32(Out, 3780);
  PutUInt32(Out, 0);
  PutUInt32(Out, 0);
  for (int Y = FHeight - 1; Y >= 0; --Y) {
    const uint32_t* Row = ScanLine(Y);
    for (int X = 0; X < FWidth; ++X) {
      Out.push_back(Row[X] & 0xFF);
      Out.push_back((Row[X] >> 8) & 0xFF);
      Out.push_back((Row[X] >> 16) & 0xFF);
    }
    for (uint32_t Pad = static_cast<uint32_t>(FWidth) * 3; Pad < RowSize; ++Pad) Out.push_back(0);
  }
  return Out;
}

// Our pixel words and the codec's share the 0x..RRGGBB layout; the codec ignores
// the top byte, so rows pass straight through.
TJpegImage Bitmap::EncodeJpeg(int Quality) const {
  return TJpegImage::Encode(FPixels.data(), FWidth, FHeight, FWidth, Quality);
}

Bitmap Bitmap::FromJpeg(const TJpegImage& Image) {
  const TJpegPixels Decoded = Image.Decode();
  if (Decoded.Width > MaxSide || Decoded.Height > MaxSide) throw EBitmapError("Bitmap size out of range");
  Bitmap Result(Decoded.Width, Decoded.Height);
  for (size_t I = 0; I < Result.FPixels.size() && I < Decoded.Pixels.size(); ++I)
    Result.FPixels[I] = 0xFF000000u | Decoded.Pixels[I];
  return Result;
}

namespace {

void WriteWholeFile(const std::filesystem::path& FileName, const uint8_t* Data, size_t Size) {
  try {
    SafeWriteFile(FileName, {std::span(Data, Size)});
  } catch (const EFileError&) {
    throw EBitmapError("Unable to write " + FileName.string());
  }
}

}  // namespace

void Bitmap::SaveToJpeg(const std::filesystem::path& FileName, int Quality) const {
  const TJpegImage Image = EncodeJpeg(Quality);
  WriteWholeFile(FileName, Image.Stream().data(), Image.Stream().size());
}

void Bitmap::SaveToBmp(const std::filesystem::path& FileName) const {
  const std::vector<uint8_t> Data = EncodeBmp();
  WriteWholeFile(FileName, Data.data(), Data.size());
}
