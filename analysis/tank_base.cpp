#include "analysis/tank_base.h"

#include <cmath>

std::string TVeskTankBase::GetDescription() const {
  if (!Description.empty()) return Description;
  return std::string(ClassName()).substr(1);
}

void CheckStoredValue(float Value, const char* What) {
  if (!std::isfinite(Value) || std::fabs(Value) > 1e30f)
    throw EAnalysisReadError(std::string("Damaged file: ") + What + " is not a number.");
}
