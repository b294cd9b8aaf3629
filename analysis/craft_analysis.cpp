#include "analysis/craft_analysis.h"

#include <memory>
#include <stdexcept>

#include "model/craft.h"
#include "model/preferences.h"
#include "model/project_settings.h"

TVeskCraftAnalysis::TVeskCraftAnalysis(TVeskCraft& ACraft)
    : Craft(ACraft), TankList(this), LoadCases(this), ResistanceComponent(this), DamageStability(this) {
  CreateDefaultWeightGroups(*this);
}

TVeskCraftAnalysis& AttachAnalysis(TVeskCraft& Craft) {
  auto analysis = std::make_unique<TVeskCraftAnalysis>(Craft);
  TVeskCraftAnalysis& result = *analysis;
  Craft.AddAttachment(std::move(analysis));
  return result;
}

TVeskCraftAnalysis::~TVeskCraftAnalysis() {
  // Members before the groups they belong to; load cases before the tanks they list.
  LoadCases.Clear();
  TankList.Clear();
  DestroyWeightGroups(WeightGroups);
}

void TVeskCraftAnalysis::Clear() {
  LoadCases.Clear();
  TankList.Clear();
  SelectedTanks.Clear();
  DestroyWeightGroups(WeightGroups);
  ResistanceComponent.Clear();
  CreateDefaultWeightGroups(*this);
  DamageStability.Clear();
}

void TVeskCraftAnalysis::InvalidateTanks() { TankList.InvalidateAll(); }

void TVeskCraftAnalysis::InvalidateLoadCases() {
  for (int32_t i = 0; i < LoadCases.GetCount(); ++i) {
    TVeskLoadCase* loadCase = LoadCases.GetLoadCase(i);
    loadCase->SetSolved(false);
    loadCase->ResetTankFillings();
  }
}

void TVeskCraftAnalysis::ConvertUnits(TVeskUnitSystem Old, TVeskUnitSystem New) {
  LoadCases.ConvertUnits(Old, New);
  TankList.ConvertUnits();
  ResistanceComponent.ConvertUnits(Old, New);
}

void TVeskCraftAnalysis::Scale(const T3DCoordinate& Factors) {
  TankList.Scale(Factors);
  LoadCases.Scale(Factors);
}

void TVeskCraftAnalysis::Move(const T3DCoordinate& Offset) { LoadCases.Move(Offset); }

void TVeskCraftAnalysis::BeginRead() {
  LoadCases.Clear();
  TankList.Clear();
  DestroyWeightGroups(WeightGroups);
}

void TVeskCraftAnalysis::EndRead() { CreateDefaultWeightGroups(*this); }

void TVeskCraftAnalysis::SetFileChanged(bool Value) { Craft.SetFileChanged(Value); }
void TVeskCraftAnalysis::Redraw() { Craft.Redraw(); }
void TVeskCraftAnalysis::InvalidateHydrostatics() { Craft.InvalidateHydrostatics(); }
TVeskUnitSystem TVeskCraftAnalysis::GetUnits() const { return Craft.GetProjectSettings().GetUnits(); }
float TVeskCraftAnalysis::GetWaterDensity() const { return Craft.GetProjectSettings().GetWaterDensity(); }
float TVeskCraftAnalysis::GetProjectDraft() const { return Craft.GetProjectSettings().GetDraft(); }
uint32_t TVeskCraftAnalysis::GetSelectColor() const { return Craft.GetPreferences().SelectColor; }

TVeskWindSilhouette* TVeskCraftAnalysis::GetWindSilhouette(int32_t) {
  throw std::out_of_range("Invalid WindSilhouette index!");
}

void TVeskCraftAnalysis::HullExtents(T3DCoordinate& Min, T3DCoordinate& Max) { Craft.HullExtents(Min, Max); }
int32_t TVeskCraftAnalysis::GetLayerCount() const { return Craft.GetLayerCount(); }
TVeskSubdivisionLayer* TVeskCraftAnalysis::GetLayer(int32_t Index) const { return Craft.GetLayer(Index); }
