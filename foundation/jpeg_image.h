#pragma once
// TJpegImage: a complete JPEG stream as it is stored in files (background pictures
// of views), with the size its header declares. The stream is kept as it was read,
// so loading and saving a model never re-encodes a picture.
//
// libjpeg reports every fatal error through EJpegError; a damaged picture never ends
// the process.

#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

class EJpegError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// Decoded pixels, row by row without gaps (stride = Width). Each pixel is
// 0x00RRGGBB: blue in the low byte, the top byte zero. In memory on a little-endian
// machine that is B, G, R, 0, the layout of a 32-bit RGB raster.
struct TJpegPixels {
  int Width = 0;
  int Height = 0;
  std::vector<uint32_t> Pixels;
};

class TJpegImage {
public:
  // Decoding refuses pictures with more pixels than this (about 512 MB of output).
  static constexpr int64_t MaxDecodedPixels = int64_t(1) << 27;

  TJpegImage() = default;

  bool Empty() const { return FStream.empty(); }
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  // The complete JPEG stream; empty for an empty picture.
  const std::vector<uint8_t>& Stream() const { return FStream; }

  void Clear();
  // Takes a copy of Bytes after its header has been decoded successfully. Throws
  // EJpegError for anything that is not a JPEG picture; *this is then unchanged.
  void LoadFromStream(std::span<const uint8_t> Bytes);
  // Empty pixels for an empty picture. Throws EJpegError when the stream cannot be
  // decoded or the picture exceeds MaxDecodedPixels. Damaged entropy-coded data is
  // decoded as far as libjpeg can (it fills the rest), as picture viewers do.
  TJpegPixels Decode() const;

  // Pixels as in TJpegPixels (the top byte is ignored); Stride is the distance
  // between rows in pixels (>= Width); Quality 1..100. Throws std::invalid_argument
  // for a size outside 1..65500 or a bad stride or quality.
  static TJpegImage Encode(const uint32_t* Pixels, int Width, int Height, int Stride, int Quality);

private:
  std::vector<uint8_t> FStream;
  int FWidth = 0;
  int FHeight = 0;
};
