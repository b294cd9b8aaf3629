#pragma once
// What the readers of the surface's records share: a damaged record raises
// ESubdivisionReadError with the one message the user is shown, and every count read
// from a file is bounded by the bytes that are left.

#include <cstdint>

#include "foundation/file_buffer.h"
#include "foundation/user_strings.h"
#include "geometry/subdivision/base.h"

namespace subdivision_detail {

[[noreturn]] inline void Damaged() { throw ESubdivisionReadError(Userstring(192) + "!"); }

inline void CheckRead(const TVeskFileBuffer& Buffer) {
  if (Buffer.ReadError()) Damaged();
}

// A count of records that each take at least RecordSize bytes.
inline int32_t ReadCount(TVeskFileBuffer& Buffer, int RecordSize) {
  int32_t n = 0;
  Buffer.ReadInt32(n);
  CheckRead(Buffer);
  if (n < 0 || static_cast<int64_t>(n) * RecordSize > Buffer.BytesLeft()) Damaged();
  return n;
}

}  // namespace subdivision_detail
