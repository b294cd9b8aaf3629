#pragma once
// A table of offsets in text: half-breadths at a set of stations and waterline
// heights, with optional extra points, centreline heights and end positions of the
// waterlines. Parsed whole into the grid of the net (one row per station) before a
// model is touched.

#include <cstdint>
#include <string_view>
#include <vector>

#include "foundation/vector_math.h"

struct TOffsetsTable {
  int32_t Waterlines = 0, Stations = 0;
  // A: an extra last point per station; B: a centreline height per station; C and
  // D: the first and second end positions of the waterlines; E: an extra first point.
  bool ExtraLast = false, CentrelineHeights = false, FirstEnds = false, SecondEnds = false, ExtraFirst = false;
  float Length = 0, Beam = 0, Draft = 0;
  TFloatArray Heights;
  // The station positions as the file gives them.
  TFloatArray StationPositions;
  // Stations x Columns() points: (x, half-breadth, height), after the centreline
  // heights and end positions were applied.
  std::vector<TVeskCoordinateArray> Grid;
  int32_t Columns() const { return Waterlines + (ExtraLast ? 1 : 0) + (ExtraFirst ? 1 : 0); }
};

// Throws EImportError "Invalid floating point value in linenr. <n>" for a value
// that is no number or a count out of bounds (fewer than 1 waterline, 2 stations or
// 2 columns), and "Unexpected end of file!" (user text 115) for a table that needs
// more numbers than the file holds.
TOffsetsTable ParseOffsetsTable(std::string_view Bytes);
