#pragma once
// Reading picture files chosen by the user (background pictures of views). A JPEG
// file is kept as its own stream, so it is never re-encoded; a BMP file is decoded
// into a Bitmap. Every file is taken as hostile: a damaged, truncated or absurdly
// large picture throws EPictureFileError with a text for the user, and nothing is
// returned. This header includes no Qt.

#include <cstdint>
#include <filesystem>
#include <stdexcept>

#include "foundation/jpeg_image.h"
#include "platform/bitmap.h"

class EPictureFileError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// Files larger than this are refused before they are read.
inline constexpr std::uintmax_t MaxPictureFileSize = std::uintmax_t(256) << 20;

// ".jpg" or ".jpeg" in any case.
bool IsJpegFileName(const std::filesystem::path& FileName);
// A JPEG file whose header declares a picture the program can decode.
TJpegImage LoadJpegFile(const std::filesystem::path& FileName);
// A BMP file, decoded.
Bitmap LoadBitmapFile(const std::filesystem::path& FileName);
// A JPEG file as it is, any other file as a BMP encoded at Quality (1..100).
TJpegImage LoadPictureAsJpeg(const std::filesystem::path& FileName, int Quality);
