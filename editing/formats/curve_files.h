#pragma once
// The text files of other programs that carry a hull as a set of curves: the
// sections of a Carene XYZ file, and the chine file and 3D text file (one layout:
// a unit line, then points, an empty line between curves). Each is parsed whole
// into plain points before a model is touched.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/unit_conversion.h"
#include "foundation/vector_math.h"

using TPointCurves = std::vector<TVeskCoordinateArray>;

struct TCareneFile {
  std::string ProjectName;
  TPointCurves Sections;
};

// Throws EImportError "Invalid floating point value in linenr. <n>" for a point line
// that does not hold three numbers (n counts the file's lines from 1).
TCareneFile ParseCareneFile(std::string_view Bytes);

struct TCurveTextFile {
  // False when the first line holds no unit identifier 0 (metric) or 1 (imperial).
  bool UnitsValid = false;
  TVeskUnitSystem Units = usMetric;
  // Curves of at least 2 points, in file order.
  TPointCurves Curves;
  // The line (from 1) that stopped the reading, 0 when the file was read to its
  // end; the curves completed before it are kept.
  int32_t ErrorLine = 0;
};

TCurveTextFile ParseCurveTextFile(std::string_view Bytes);
