#include "analysis/damage_stability.h"

void TVeskProbDamageStability::Clear() {
  Zones1.clear();
  Zones2.clear();
  ZoneLimitLow = 0;
  ZoneLimitHigh = 0;
  ClearDamageCases();
}

void TVeskProbDamageStability::ClearDamageCases() {
  Cases1.clear();
  Cases2.clear();
}
