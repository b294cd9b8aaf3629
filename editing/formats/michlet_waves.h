#pragma once
// The wave elevations file of the thin-ship wave program: a rectangular patch
// (rows at a y, points at x positions) or a sectorial one (rows at an angle,
// points at radii), comma-separated fields. Parsed whole before a model is touched.

#include <string>
#include <string_view>
#include <vector>

#include "foundation/vector_math.h"

struct TMichletWaves {
  // The speed as the file writes it (its whole line, trimmed).
  std::string Speed;
  // Rows in file order, each point (x, y, elevation) in the file's own frame.
  std::vector<TVeskCoordinateArray> Rows;
};

// Throws EImportError "Invalid wave pattern file!" (user text 102) for another first
// line, a count below 1 or beyond the lines and fields present, or a field that is
// no number.
TMichletWaves ParseMichletWaves(std::string_view Bytes);

// The rows all of whose elevations lie within 0.001 of 0, counted from the first.
int LeadingFlatRows(const TMichletWaves& Waves);
