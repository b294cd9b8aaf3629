#pragma once
// The hulls of the resistance tests, given by their particulars.

#include "analysis/resistance.h"

// The Delft worked hull: Lwl 10 m, Bwl 3 m, 7 m^3, Cp 0.55, Aw 22 m^2, Sc 25 m^2,
// LCB 4.7 m and LCF 4.5 m from the aft perpendicular, Lpp 10 m.
inline void SetDelftHull(TVeskSharedInputData& D) {
  D.Lwl = 10;
  D.Bwl = 3;
  D.Lpp = 10;
  D.Displacement = 7 * 1.025f;
  D.MidshipArea = 7 / (10 * 0.55f);
  D.WaterplaneArea = 22;
  D.WettedSurface = 25;
  D.LCB = 4.7f;
  D.LCF = 4.5f;
}

// Kaper's canoe: Lwl 5 m, Bwl 0.8 m, T 0.15 m, S 3 m^2, 0.16 t, Cp 0.55, LCB 2.4 m,
// Lpp 5 m, a half angle of entrance of 15 degrees, no transom.
inline void SetCanoe(TVeskSharedInputData& D) {
  D.Lwl = 5;
  D.Bwl = 0.8f;
  D.Draft = 0.15f;
  D.WettedSurface = 3;
  D.Displacement = 0.16f;
  D.MidshipArea = 0.16f / 1.025f / (5 * 0.55f);
  D.LCB = 2.4f;
  D.Lpp = 5;
  D.EstimateEntranceAngle = false;
  D.HalfEntranceAngle = 15;
}
