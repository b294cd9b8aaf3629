#pragma once
// The analysis data a model owns (weight groups, tanks, load cases, resistance
// settings, damage data) together with the model seen through the host interface
// these data use. It is an attachment of the model: the model owns it, clears it
// with itself and forwards its invalidation, unit switch and scaling to it.

#include "analysis/analysis_host.h"
#include "analysis/damage_stability.h"
#include "analysis/load_case_list.h"
#include "analysis/resistance.h"
#include "analysis/tank_list.h"
#include "analysis/weight_group.h"
#include "model/craft_attachment.h"

class TVeskCraft;

class TVeskCraftAnalysis final : public TVeskAnalysisHost, public TVeskCraftAttachment {
public:
  explicit TVeskCraftAnalysis(TVeskCraft& ACraft);
  ~TVeskCraftAnalysis() override;
  TVeskCraftAnalysis(const TVeskCraftAnalysis&) = delete;
  TVeskCraftAnalysis& operator=(const TVeskCraftAnalysis&) = delete;

  // The part of the model's Clear: tanks, load cases and weight groups go (the
  // two default groups come back), resistance and damage data are cleared.
  // Nothing is marked changed.
  void Clear() override;
  // The hull changed: compartments are rebuilt when next needed, every load case
  // is unsolved and its tank fillings are reset.
  void InvalidateTanks() override;
  void InvalidateLoadCases() override;
  // The project's unit system changed from Old to New.
  void ConvertUnits(TVeskUnitSystem Old, TVeskUnitSystem New) override;
  // The whole model was scaled or moved.
  void Scale(const T3DCoordinate& Factors) override;
  void Move(const T3DCoordinate& Offset) override;

  // A silhouette changed or is about to go: the load cases that use it become
  // unsolved, and lose it when it goes.
  void WindSilhouetteChanged(const TVeskCraftBase* Silhouette, bool Removed) override;
  // The compartments that list the layer lose it.
  void RemoveLayer(const TVeskSubdivisionLayer* Layer) override { TankList.RemoveLayer(Layer); }
  // The labels of the model's own hydrostatics, whose calculation is made on the
  // first drawing that shows them.
  void DrawHydrostatics(TVeskViewport& Viewport) override;

  // --- tanks among the model's items ------------------------------------------------
  void DrawItems(TVeskViewport& Viewport) override { TankList.Draw(Viewport); }
  void Extents(T3DCoordinate& Min, T3DCoordinate& Max) override { TankList.Extents(Min, Max); }
  // Tanks are picked only while they are shown.
  bool PickItem(TVeskViewport& Viewport, int X, int Y, int Tolerance) override;
  int GetSelectedItemCount() const override { return SelectedTanks.Count(); }
  // Every visible tank, while tanks are shown.
  void SelectAllItems() override;
  void DeselectAllItems() override;
  void DeleteSelectedItems() override;
  // The compartments are made stale and then left alone until the drag ends.
  void BeginPointDrag() override;
  // The hydrostatics calculated during the drag lacked the flooded tanks, whose
  // geometry was suspended: they are made stale before the redraw.
  bool EndPointDrag(bool PointMoved) override;

  // --- the model file -------------------------------------------------------------
  // Every analysis section: weight groups, tank list, load cases, resistance.
  bool StoresSection(TCraftFileSection Section) const override;
  // Before the sections every weight group is destroyed; after the last one the
  // default groups are made when one kind is missing.
  void BeginFileRead() override;
  void ReadSection(TCraftFileSection Section, TVeskFileBuffer& Buffer) override;
  void WriteSection(TCraftFileSection Section, TVeskFileBuffer& Buffer) override;
  void EndFileRead() override;
  // The project's criteria section, attached to the model.
  std::unique_ptr<TVeskProjectCriteria> ReadProjectCriteria(TVeskFileBuffer& Buffer) override;

  // --- host -------------------------------------------------------------------
  void SetFileChanged(bool Value) override;
  void Redraw() override;
  void ItemSelected(void* Item) override;
  void InvalidateHydrostatics() override;
  TVeskUnitSystem GetUnits() const override;
  float GetWaterDensity() const override;
  float GetProjectDraft() const override;
  float GetProjectLength() const override;
  float GetProjectBeam() const override;
  float GetAppendageCoefficient() const override;
  uint32_t GetSelectColor() const override;
  const TVeskPreferences& GetPreferences() const override;
  void SetProgressText(const std::string& Text) override;
  TFasterList<TVeskWeightGroup>& GetWeightGroups() override { return WeightGroups; }
  TVeskTankList* GetTankList() override { return &TankList; }
  TVeskLoadCaseList* GetLoadCases() override { return &LoadCases; }
  TFasterList<TVeskTank>& GetSelectedTanks() override { return SelectedTanks; }
  TVeskWindSilhouette* GetWindSilhouette(int32_t Index) override;
  int32_t IndexOfWindSilhouette(const TVeskWindSilhouette* Silhouette) const override;
  void HullExtents(T3DCoordinate& Min, T3DCoordinate& Max) override;
  int32_t GetLayerCount() const override;
  TVeskSubdivisionLayer* GetLayer(int32_t Index) const override;
  void BuildHull() override;
  bool IntersectHull(const TVeskPlane& Plane, bool BothSides, const TFasterList<TVeskSubdivisionLayer>& Layers,
                     std::vector<std::unique_ptr<TVeskSpline>>& Curves) override;
  TVeskCraft* GetCraft() override { return &Craft; }

  TVeskCraft& Craft;
  TFasterList<TVeskWeightGroup> WeightGroups;  // owned
  TFasterList<TVeskTank> SelectedTanks;
  TVeskTankList TankList;
  TVeskLoadCaseList LoadCases;
  TVeskResistanceModule ResistanceComponent;
  TVeskProbDamageStability DamageStability;
};

// Makes the analysis data of Craft and hands them to it; the model owns them from
// then on (the reference lives as long as the model).
TVeskCraftAnalysis& AttachAnalysis(TVeskCraft& Craft);
