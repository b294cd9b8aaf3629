#pragma once
// Decoding BMP pictures, written by our own code so that the platform core needs
// no toolkit. It reads what the usual programs write: the Windows headers (40 to
// 124 bytes) and the old 12-byte OS/2 one; 1, 4 and 8 bits through a palette,
// also run-length encoded (RLE4, RLE8); 16 and 32 bits plain or with bit fields;
// 24 bits; rows bottom-up or, uncompressed, top-down. Alpha is dropped: a Bitmap
// is opaque.
//
// The bytes are hostile: every count and offset is checked against the data
// before it is used, and a file that ends before its pixels do is refused rather
// than filled up.

#include <cstdint>
#include <vector>

#include "platform/bitmap.h"

// what() is the reason for the user, e.g. "the file is cut short".
class EBmpError : public EBitmapError {
public:
  using EBitmapError::EBitmapError;
};

// Throws EBmpError when the bytes are not a BMP picture, declare an empty one or
// one with more than MaxPixels pixels (or a side beyond Bitmap::MaxSide), or end
// before the picture does.
Bitmap DecodeBmp(const std::vector<uint8_t>& Bytes, int64_t MaxPixels);
