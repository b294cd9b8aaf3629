#pragma once
// Bitmap: the program's own raster. Pixels are 32-bit words in rows with direct
// row access, so the software shader writes pixels without going through a
// painter; the platform layer shows the same buffer to its toolkit without a copy
// (platform/qt/bitmap_image.h).
//
// Pixel words are laid out as 0xFFRRGGBB (Qt's RGB32). ColorToPixel and
// PixelToColor are the one place where program colours (0x00BBGGRR) meet that
// layout; every conversion for Qt goes through them.

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "platform/canvas.h"

class TJpegImage;

class EBitmapError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

inline constexpr uint32_t ColorToPixel(TColor C) {
  return 0xFF000000u | ((C & 0xFFu) << 16) | (C & 0xFF00u) | ((C >> 16) & 0xFFu);
}
inline constexpr TColor PixelToColor(uint32_t P) {
  return ((P >> 16) & 0xFFu) | (P & 0xFF00u) | ((P & 0xFFu) << 16);
}

class Bitmap {
public:
  Bitmap() = default;
  Bitmap(int Width, int Height, TColor Fill = clWhite);

  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  bool Empty() const { return FWidth == 0 || FHeight == 0; }

  // Changes the size; the content is undefined afterwards (filled with Fill).
  // Negative sizes count as 0. Throws EBitmapError for a size beyond the limit.
  void SetSize(int Width, int Height, TColor Fill = clWhite);
  void Fill(TColor Color);

  uint32_t* ScanLine(int Row) { return FPixels.data() + static_cast<size_t>(Row) * FWidth; }
  const uint32_t* ScanLine(int Row) const { return FPixels.data() + static_cast<size_t>(Row) * FWidth; }
  // Out-of-range reads give black, out-of-range writes are ignored.
  TColor GetPixel(int X, int Y) const;
  void SetPixel(int X, int Y, TColor Color);

  // A copy of the rectangle R (clipped to this bitmap; parts outside are black).
  Bitmap Copy(const TRect& R) const;

  // 24-bit uncompressed BMP, written by our own code. Throws EBitmapError.
  void SaveToBmp(const std::filesystem::path& FileName) const;
  std::vector<uint8_t> EncodeBmp() const;
  // JPEG through the program's codec (Quality 1..100); EJpegError on failure.
  TJpegImage EncodeJpeg(int Quality) const;
  void SaveToJpeg(const std::filesystem::path& FileName, int Quality) const;
  static Bitmap FromJpeg(const TJpegImage& Image);

  bool operator==(const Bitmap& Other) const = default;

  // Largest side accepted, in pixels; a larger request is refused instead of
  // exhausting memory.
  static constexpr int MaxSide = 32768;

private:
  int FWidth = 0;
  int FHeight = 0;
  std::vector<uint32_t> FPixels;
};
