#pragma once
// The tables of the resistance estimates, written by scripts/resistance_tables.py
// from tests/data/analysis/resistance_tables.md.

// Delft Series '98 residuary coefficients a0..a8 at Froude numbers 0.10 .. 0.60.
extern const float DelftResiduary[9][11];
// Kaper's resistance factors by prismatic coefficient 0.48 .. 0.64 (rows) and
// speed-length ratio 0.4 .. 1.7 (columns), for volumetric coefficients of 1, 1.5
// and 2 thousandths.
extern const double KaperA[17][14];
extern const double KaperB[17][14];
extern const double KaperC[17][14];
// Kaper's transom factor by transom ratio 0 .. 0.04 and speed-length ratio 0.3 .. 1.7.
extern const double KaperD[5][15];
