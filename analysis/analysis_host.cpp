#include "analysis/analysis_host.h"

int32_t ReadRecordCount(TVeskFileBuffer& Buffer, int32_t MinRecordSize, const std::string& What) {
  int32_t count = 0;
  Buffer.ReadInt32(count);
  if (count < 0 || int64_t(count) * MinRecordSize > Buffer.BytesLeft())
    throw EAnalysisReadError("Damaged file: impossible number of " + What + " (" + std::to_string(count) + ").");
  return count;
}
