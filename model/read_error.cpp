#include "model/read_error.h"

#include <cmath>

#include "foundation/file_buffer.h"

void CheckRecord(const TVeskFileBuffer& Buffer, bool Valid, const std::string& What) {
  if (Buffer.ReadError()) throw ECraftReadError("Unexpected end of file in " + What);
  if (!Valid) throw ECraftReadError("Invalid data in " + What);
}

bool IsFiniteValue(float Value) { return std::isfinite(Value); }
