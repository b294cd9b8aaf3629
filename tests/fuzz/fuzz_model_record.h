#pragma once
// The whole state of a model as its record, to tell whether a refused input left
// it as it was.

#include <cstdint>
#include <vector>

#include "foundation/file_buffer.h"
#include "model/craft.h"
#include "model/model_file.h"

inline std::vector<uint8_t> ModelRecord(TVeskCraft& Model) {
  TVeskFileBuffer Buffer;
  TVeskModelFile::WriteRecord(Model, Buffer, false);
  return std::vector<uint8_t>(Buffer.Data(), Buffer.Data() + Buffer.Count());
}
