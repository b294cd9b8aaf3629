#include "analysis/craft_analysis.h"

#include <memory>

#include "analysis/hydrostatic_calc.h"
#include "analysis/hydrostatic_labels.h"
#include "analysis/stability/project_criteria.h"
#include "geometry/curves/spline.h"
#include "geometry/subdivision/surface.h"
#include "model/craft.h"
#include "model/preferences.h"
#include "model/project_settings.h"
#include "model/wind_silhouette.h"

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

void TVeskCraftAnalysis::Move(const T3DCoordinate& Offset) {
  TankList.Move(Offset);
  LoadCases.Move(Offset);
}

void TVeskCraftAnalysis::DrawHydrostatics(TVeskViewport& Viewport) {
  DrawHydrostaticLabels(ModelHydrostaticCalc(Craft), Viewport);
}

bool TVeskCraftAnalysis::PickItem(TVeskViewport& Viewport, int X, int Y, int Tolerance) {
  TVeskTank* Tank = TankList.TankAt(X, Y, Viewport, Tolerance);
  if (!Tank) return false;
  Tank->SetSelected(!Tank->GetSelected());
  return true;
}

void TVeskCraftAnalysis::SelectAllItems() {
  if (!TankList.Display.ShowTanks) return;
  for (int32_t i = 0; i < TankList.GetCount(); ++i)
    if (TankList.GetTank(i)->GetVisible()) TankList.GetTank(i)->SetSelected(true);
}

void TVeskCraftAnalysis::DeselectAllItems() {
  for (int32_t i = SelectedTanks.Count() - 1; i >= 0; --i) SelectedTanks[i]->SetSelected(false);
}

void TVeskCraftAnalysis::DeleteSelectedItems() {
  // Each deletion takes the tank out of the selection.
  for (int32_t i = SelectedTanks.Count() - 1; i >= 0; --i) SelectedTanks[i]->Delete();
}

void TVeskCraftAnalysis::BeginPointDrag() {
  TankList.InvalidateAll();
  TankList.BeginUpdate();
}

bool TVeskCraftAnalysis::EndPointDrag(bool PointMoved) {
  TankList.EndUpdate();
  if (!PointMoved) return false;
  TFasterList<TVeskTank> Flooded;
  TankList.CollectFloodedTanks(Flooded);
  if (Flooded.Count() > 0) Craft.InvalidateHydrostatics();
  return TankList.Display.ShowTanks && TankList.GetCount() > 0;
}

void TVeskCraftAnalysis::WindSilhouetteChanged(const TVeskCraftBase* Silhouette, bool Removed) {
  for (int32_t i = 0; i < LoadCases.GetCount(); ++i) {
    TVeskLoadCase* loadCase = LoadCases.GetLoadCase(i);
    const TVeskCraftBase* used = loadCase->GetWindSilhouette();
    if (!Silhouette || used != Silhouette) continue;
    loadCase->SetSolved(false);
    if (Removed) loadCase->SetWindSilhouette(nullptr);
  }
}

void TVeskCraftAnalysis::BeginFileRead() {
  LoadCases.Clear();
  TankList.Clear();
  DestroyWeightGroups(WeightGroups);
}

bool TVeskCraftAnalysis::StoresSection(TCraftFileSection Section) const {
  switch (Section) {
    case TCraftFileSection::WeightGroups:
    case TCraftFileSection::TankList:
    case TCraftFileSection::LoadCases:
    case TCraftFileSection::Resistance:
      return true;
  }
  return false;
}

void TVeskCraftAnalysis::ReadSection(TCraftFileSection Section, TVeskFileBuffer& Buffer) {
  switch (Section) {
    case TCraftFileSection::WeightGroups: LoadWeightGroupSection(*this, Buffer); break;
    case TCraftFileSection::TankList: TankList.LoadBinary(Buffer); break;
    case TCraftFileSection::LoadCases: LoadCases.LoadBinary(Buffer); break;
    case TCraftFileSection::Resistance: ResistanceComponent.LoadBinary(Buffer); break;
  }
}

void TVeskCraftAnalysis::WriteSection(TCraftFileSection Section, TVeskFileBuffer& Buffer) {
  switch (Section) {
    case TCraftFileSection::WeightGroups: SaveWeightGroupSection(*this, Buffer); break;
    case TCraftFileSection::TankList: TankList.SaveBinary(Buffer); break;
    case TCraftFileSection::LoadCases: LoadCases.SaveBinary(Buffer); break;
    case TCraftFileSection::Resistance: ResistanceComponent.SaveBinary(Buffer); break;
  }
}

void TVeskCraftAnalysis::EndFileRead() { CreateDefaultWeightGroups(*this); }

std::unique_ptr<TVeskProjectCriteria> TVeskCraftAnalysis::ReadProjectCriteria(TVeskFileBuffer& Buffer) {
  return ReadProjectCriteriaSection(Buffer, Craft);
}

void TVeskCraftAnalysis::SetFileChanged(bool Value) { Craft.SetFileChanged(Value); }
void TVeskCraftAnalysis::Redraw() { Craft.Redraw(); }
void TVeskCraftAnalysis::ItemSelected(void* Item) { Craft.FireSelectItem(Item); }
void TVeskCraftAnalysis::InvalidateHydrostatics() { Craft.InvalidateHydrostatics(); }
TVeskUnitSystem TVeskCraftAnalysis::GetUnits() const { return Craft.GetProjectSettings().GetUnits(); }
float TVeskCraftAnalysis::GetWaterDensity() const { return Craft.GetProjectSettings().GetWaterDensity(); }
float TVeskCraftAnalysis::GetProjectDraft() const { return Craft.GetProjectSettings().GetDraft(); }
float TVeskCraftAnalysis::GetProjectLength() const { return Craft.GetProjectSettings().GetLength(); }
float TVeskCraftAnalysis::GetProjectBeam() const { return Craft.GetProjectSettings().GetBeam(); }
float TVeskCraftAnalysis::GetAppendageCoefficient() const {
  return Craft.GetProjectSettings().GetAppendageCoefficient();
}
uint32_t TVeskCraftAnalysis::GetSelectColor() const { return Craft.GetPreferences().SelectColor; }
const TVeskPreferences& TVeskCraftAnalysis::GetPreferences() const { return Craft.GetPreferences(); }
void TVeskCraftAnalysis::SetProgressText(const std::string& Text) { Craft.SetProgressText(Text); }

TVeskWindSilhouette* TVeskCraftAnalysis::GetWindSilhouette(int32_t Index) { return Craft.GetWindSilhouette(Index); }

int32_t TVeskCraftAnalysis::IndexOfWindSilhouette(const TVeskWindSilhouette* Silhouette) const {
  return Craft.WindSilhouettes.IndexOf(Silhouette);
}

void TVeskCraftAnalysis::HullExtents(T3DCoordinate& Min, T3DCoordinate& Max) { Craft.HullExtents(Min, Max); }
int32_t TVeskCraftAnalysis::GetLayerCount() const { return Craft.GetLayerCount(); }
TVeskSubdivisionLayer* TVeskCraftAnalysis::GetLayer(int32_t Index) const { return Craft.GetLayer(Index); }

void TVeskCraftAnalysis::BuildHull() {
  TVeskSubdivisionSurface& Surface = Craft.GetSurface();
  if (!Surface.FGetBuild()) Surface.Rebuild();
}

bool TVeskCraftAnalysis::IntersectHull(const TVeskPlane& Plane, bool BothSides,
                                       const TFasterList<TVeskSubdivisionLayer>& Layers,
                                       std::vector<std::unique_ptr<TVeskSpline>>& Curves) {
  return Craft.GetSurface().IntersectPlane(Plane, BothSides, Layers, Curves);
}
