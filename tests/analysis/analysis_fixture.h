#pragma once
// A small stand-in for the model: it owns the weight groups, the tank list and the
// load cases as the model does, a surface for layers, wind silhouettes, and counts
// what the analysis data ask of it. Plus a little-endian byte builder for
// hand-made file sections.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "analysis/analysis_host.h"
#include "analysis/load_case_list.h"
#include "analysis/tank_list.h"
#include "analysis/weight_group.h"
#include "foundation/file_buffer.h"
#include "geometry/subdivision/layer.h"
#include "geometry/curves/spline.h"
#include "geometry/subdivision/surface.h"
#include "model/preferences.h"
#include "model/wind_silhouette.h"
#include "support/scripted_messages.h"


class TFakeModel : public TVeskAnalysisHost {
public:
  TFakeModel() : Tanks(this), LoadCases(this) { CreateDefaultWeightGroups(*this); }
  ~TFakeModel() override {
    // As the model does: members go before the groups they belong to.
    LoadCases.Clear();
    Tanks.Clear();
    DestroyWeightGroups(Groups);
  }

  void SetFileChanged(bool Value) override { FileChanged = Value; }
  void Redraw() override { ++Redraws; }
  void ItemSelected(void*) override { ++SelectionEvents; }
  void InvalidateHydrostatics() override { ++HydrostaticsInvalidated; }
  TVeskUnitSystem GetUnits() const override { return Units; }
  float GetWaterDensity() const override { return 1.025f; }
  float GetProjectDraft() const override { return Draft; }
  float GetProjectLength() const override { return ProjectLength; }
  float GetProjectBeam() const override { return ProjectBeam; }
  float GetAppendageCoefficient() const override { return AppendageCoefficient; }
  TVeskCraft* GetCraft() override { return nullptr; }
  uint32_t GetSelectColor() const override { return SelectColor; }
  const TVeskPreferences& GetPreferences() const override { return Preferences; }
  void SetProgressText(const std::string& Text) override { ProgressTexts.push_back(Text); }
  TFasterList<TVeskWeightGroup>& GetWeightGroups() override { return Groups; }
  TVeskTankList* GetTankList() override { return &Tanks; }
  TVeskLoadCaseList* GetLoadCases() override { return &LoadCases; }
  TFasterList<TVeskTank>& GetSelectedTanks() override { return Selected; }
  TVeskWindSilhouette* GetWindSilhouette(int32_t Index) override {
    if (Index < 0 || Index >= int32_t(Silhouettes.size())) throw std::out_of_range("Invalid WindSilhouette index!");
    return Silhouettes[Index].get();
  }
  int32_t IndexOfWindSilhouette(const TVeskWindSilhouette* S) const override {
    for (size_t i = 0; i < Silhouettes.size(); ++i)
      if (Silhouettes[i].get() == S) return int32_t(i);
    return -1;
  }
  void HullExtents(T3DCoordinate& Min, T3DCoordinate& Max) override {
    Min = HullMin;
    Max = HullMax;
  }
  int32_t GetLayerCount() const override { return Surface.FGetNumberOfLayers(); }
  TVeskSubdivisionLayer* GetLayer(int32_t Index) const override { return Surface.FGetLayer(Index); }
  void BuildHull() override {
    if (!Surface.FGetBuild()) Surface.Rebuild();
  }
  bool IntersectHull(const TVeskPlane& Plane, bool BothSides, const TFasterList<TVeskSubdivisionLayer>& Layers,
                     std::vector<std::unique_ptr<TVeskSpline>>& Curves) override {
    return Surface.IntersectPlane(Plane, BothSides, Layers, Curves);
  }

  TVeskWeightGroup* Group(const std::string& Name) const {
    for (TVeskWeightGroup* g : Groups)
      if (g->Name == Name) return g;
    return nullptr;
  }

  TScriptedMessages Messages;
  TVeskPreferences Preferences{nullptr};
  // Every progress text asked for; a rebuild of a box shows one and clears it.
  std::vector<std::string> ProgressTexts;
  bool FileChanged = false;
  int Redraws = 0;
  int SelectionEvents = 0;
  int HydrostaticsInvalidated = 0;
  TVeskUnitSystem Units = usMetric;
  float Draft = 1.5f;
  float ProjectLength = 10;
  float ProjectBeam = 3;
  float AppendageCoefficient = 1;
  uint32_t SelectColor = 0x00FF00FF;
  T3DCoordinate HullMin{0, -2, 0};
  T3DCoordinate HullMax{10, 2, 3};
  TVeskSubdivisionSurface Surface;
  std::vector<std::unique_ptr<TVeskWindSilhouette>> Silhouettes;
  TFasterList<TVeskWeightGroup> Groups;
  TFasterList<TVeskTank> Selected;
  TVeskTankList Tanks;
  TVeskLoadCaseList LoadCases;
};

// Bytes of a file section written by hand, little-endian.
class TBytes {
public:
  TBytes& I32(int32_t V) { return Raw(&V, 4); }
  TBytes& U32(uint32_t V) { return Raw(&V, 4); }
  TBytes& F32(float V) { return Raw(&V, 4); }
  TBytes& B(bool V) { return U8(V ? 1 : 0); }
  TBytes& U8(uint8_t V) { return Raw(&V, 1); }
  TBytes& Str(const std::string& S) {
    I32(int32_t(S.size()));
    return Raw(S.data(), int(S.size()));
  }
  TBytes& P(float X, float Y, float Z) { return F32(X).F32(Y).F32(Z); }
  TBytes& Append(const std::vector<uint8_t>& Other) {
    Data.insert(Data.end(), Other.begin(), Other.end());
    return *this;
  }
  // A buffer to read from, at Version.
  TVeskFileBuffer Buffer(TVeskFileVersion Version) const {
    TVeskFileBuffer b;
    b.WriteBytes(Data.data(), int(Data.size()));
    b.ResetPosition();
    b.SetVersion(Version);
    return b;
  }
  std::vector<uint8_t> Data;

private:
  TBytes& Raw(const void* P, int N) {
    const auto* c = static_cast<const uint8_t*>(P);
    Data.insert(Data.end(), c, c + N);
    return *this;
  }
};

inline std::vector<uint8_t> Contents(const TVeskFileBuffer& B) { return {B.Data(), B.Data() + B.Count()}; }

inline TVeskFileBuffer WriteBuffer(TVeskFileVersion Version) {
  TVeskFileBuffer b;
  b.SetVersion(Version);
  return b;
}
