#pragma once
// The container of damage zones and damage cases that the model owns. Nothing
// fills it yet; the model creates, clears and destroys it with itself.

#include <memory>
#include <vector>

class TVeskAnalysisHost;

class TVeskDamageZone {};
class TVeskDamageCase {};

class TVeskProbDamageStability {
public:
  explicit TVeskProbDamageStability(TVeskAnalysisHost* AModel) : Model(AModel) { Clear(); }

  // Destroys every zone, zeroes the two limits, then the damage cases.
  void Clear();
  void ClearDamageCases();

  TVeskAnalysisHost* const Model;
  float ZoneLimitLow = 0;
  float ZoneLimitHigh = 0;
  std::vector<std::unique_ptr<TVeskDamageZone>> Zones1, Zones2;
  std::vector<std::unique_ptr<TVeskDamageCase>> Cases1, Cases2;
};
