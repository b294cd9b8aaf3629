#pragma once
// The hull file of a chine-hull program: n points on each of 5 main bulkheads (and
// 13 bulkheads with the intermediate ones), 8 station positions, the designer and
// the name, every number on a line of its own, lengths in inches. Parsed whole
// into feet before a model is touched.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/vector_math.h"

struct THullFile {
  // One chine per point index, through that point of every bulkhead in order; x
  // mirrored so that the hull runs from 0 forward.
  std::vector<TVeskCoordinateArray> Chines;
  // The station positions along the mirrored x.
  std::vector<float> Stations;
  std::string Designer, ProjectName;
};

// UseIntermediate is asked once the main bulkheads have been read. Throws
// EImportError "Invalid floating point value in linenr. <n>" for a line that holds
// no number (or a point count below 1) and "Unexpected end of file!" (user text
// 115) for a file shorter than its point count asks for.
THullFile ParseHullFile(std::string_view Bytes, const std::function<bool()>& UseIntermediate);
