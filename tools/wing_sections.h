#pragma once
// The symmetric wing sections the keel and rudder wizard shapes its horizontal
// cuts with: the four-digit sections 0010, 0012 and 0015 and the symmetric
// 6-series sections of the 63, 64, 65 and 66 families, as half thicknesses in
// fractions of the chord, and the rule that turns one into points along its
// upper contour.

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/vector_math.h"

struct TNacaRecord {
  std::string Name;
  int32_t NumberOfPoints = 0;
  TFloatArray X;  // chord positions, nose 0 .. tail 1
  TFloatArray Y;  // half thicknesses at X
};

using TNacaData = std::vector<TNacaRecord>;

// Empties Sections and appends the 28 built-in sections in list order;
// Count becomes the number of records.
void FillNacaData(TNacaData& Sections, int32_t& Count);

// N samples (N raised to 3) of the section's upper contour in chord fractions,
// at equal parameter steps of a spline through the table's points: sample 0 is
// the nose (0, 0), sample N - 1 the tail (1, 0).
std::vector<T2DCoordinate> SampleNacaSection(const TNacaRecord& Section, int N);
