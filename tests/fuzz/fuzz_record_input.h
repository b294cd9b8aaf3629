#pragma once
// The input layout of the record fuzzers: a byte choosing the reader, a byte
// choosing the file version, then the record's bytes.

#include <cstddef>
#include <cstdint>

#include "foundation/file_buffer.h"
#include "foundation/file_version.h"

// Fills Buffer with the record of an input of at least two bytes, at its version.
inline void FillRecordBuffer(TVeskFileBuffer& Buffer, const uint8_t* Data, size_t Size) {
  Buffer.SetShowErrors(false);
  Buffer.WriteBytes(Data + 2, static_cast<int>(Size - 2));
  Buffer.ResetPosition();
  Buffer.SetVersion(static_cast<TVeskFileVersion>(Data[1] % FileVersionCount));
}
