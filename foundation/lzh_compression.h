#pragma once
// Whole-block LZH compression: a 4-byte little-endian uncompressed size followed
// by an lh5 bit stream (8 KiB window, static Huffman blocks), readable by any lh5
// decoder and able to read theirs.

#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

// Raised with "Compressed file is corrupt" for a stream that cannot be decoded.
class ECompressionError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

enum class TDecompressStatus {
  Complete,   // every stored byte was decoded from real input
  Truncated,  // the input ran out before the stored size was reached
};

struct TDecompressResult {
  std::vector<uint8_t> Data;
  TDecompressStatus Status = TDecompressStatus::Complete;
};

// Size header plus lh5 stream of Source. An empty Source gives the 4-byte size 0
// alone (no block follows). Sources beyond the Int32 range throw std::length_error.
std::vector<uint8_t> CompressStream(std::span<const uint8_t> Source);

// Decodes a block made by CompressStream (or any lh5 encoder behind a size header).
// Throws ECompressionError for a damaged stream or an impossible size; a stream
// that ends early is decoded on with zero bits, as lh5 readers do, and reported
// through Status, never silently passed off as complete.
TDecompressResult DecompressStream(std::span<const uint8_t> Source);
