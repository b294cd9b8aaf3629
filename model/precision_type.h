#pragma once
// How finely the hull is refined: the surface is subdivided (ordinal + 1) times.
// Stored as an Int32 ordinal in the model file.

#include <cstdint>

enum TVeskPrecisionType : uint8_t { fpLow = 0, fpMedium = 1, fpHigh = 2, fpVeryHigh = 3 };
