#pragma once
// Load cases: named loading conditions made of items, each a fixed weight, the
// contents of tanks, a weight item or the lightship, with an optional wind
// silhouette. Nothing here solves a load case; the invalidation exists for the
// callers that change what a load case depends on.

#include <cstdint>
#include <string>

#include "analysis/weight_group.h"
#include "foundation/faster_list.h"
#include "foundation/file_buffer.h"
#include "foundation/unit_conversion.h"
#include "foundation/vector_math.h"

class TVeskLoadCase;
class TVeskLoadCaseList;
class TVeskTank;
class TVeskWeightItem;
class TVeskWindSilhouette;

// Stored as an Int32 whose low byte is kept.
enum TVeskLoadCaseItemKind : uint8_t { lkFixedWeight = 0, lkTanks = 1, lkWeightItem = 2, lkLightship = 3 };

class TVeskLoadCaseItem : public TVeskWeightGroupMember {
public:
  explicit TVeskLoadCaseItem(TVeskLoadCase* AOwner);
  ~TVeskLoadCaseItem() override = default;

  // Empty name, fixed weight, zero centre, weight and extents, no members, no group.
  void Clear();

  int32_t GetTankCount() const;
  TVeskTank* GetTank(int32_t Index) const;
  int32_t GetMemberCount() const { return Members.Count(); }
  TVeskWeightGroupMember* GetMember(int32_t Index) const { return Members.GetItem(Index); }
  bool HasMember(const TVeskWeightGroupMember* Member) const { return Members.IndexOf(Member) >= 0; }
  // Adds a tank (tank items) or a weight item (weight-item items) once.
  void AddMember(TVeskWeightGroupMember* Member);
  // Takes Member out of the list; true when it was there.
  bool RemoveMember(const TVeskWeightGroupMember* Member);

  void ResetFilling(bool Value);
  // Fixed weights and tank contents only; a tank item holds at most its tanks' capacity.
  void SetWeight(float Value);
  void SetWeightGroup(TVeskWeightGroup* Group);
  // The group the members say (first tank, first weight item, else its own); the
  // membership follows without marking the model changed.
  TVeskWeightGroup* ResolveWeightGroup();

  void Move(const T3DCoordinate& Offset);
  void Scale(const T3DCoordinate& Factors);
  // The weight of fixed weights and tank contents; the positions follow through
  // Scale, which the unit switch of the project also runs.
  void ConvertUnits(TVeskUnitSystem Old, TVeskUnitSystem New);

  // Reading throws EAnalysisReadError for an unknown kind or an index that names
  // no group, tank or weight item.
  void LoadBinary(TVeskFileBuffer& Buffer);
  void SaveBinary(TVeskFileBuffer& Buffer);

  TVeskLoadCase* Owner;
  std::string Name;
  T3DCoordinate CenterOfGravity{};
  float Weight = 0;
  TVeskLoadCaseItemKind Kind = lkFixedWeight;
  bool FillingValid = false;
  bool FillingError = false;
  float LongitudinalStart = 0;
  float LongitudinalEnd = 0;

private:
  friend class TVeskLoadCaseList;
  TVeskAnalysisHost* Host() const;
  TFasterList<TVeskWeightGroupMember> Members;
};

// Smallest record: empty name, kind, group (from fv314), member count, centre,
// weight, extents.
inline constexpr int32_t LoadCaseItemMinRecordSize(TVeskFileVersion Version) {
  return 4 + 4 + (Version >= fv314 ? 4 : 0) + 4 + 12 + 4 + 4 + 4;
}

class TVeskLoadCase : public TSerialObject {
public:
  explicit TVeskLoadCase(TVeskLoadCaseList* AOwner);
  ~TVeskLoadCase() override;
  TVeskLoadCase(const TVeskLoadCase&) = delete;
  TVeskLoadCase& operator=(const TVeskLoadCase&) = delete;

  void Clear();
  int32_t GetCount() const { return Items.Count(); }
  TVeskLoadCaseItem* GetItem(int32_t Index) const { return Items.GetItem(Index); }
  TVeskLoadCaseItem* AddItem(TVeskLoadCaseItemKind Kind);

  bool GetSolved() const { return Solved; }
  void SetSolved(bool Value) { Solved = Value; }
  void ResetTankFillings();
  TVeskWindSilhouette* GetWindSilhouette() const { return WindSilhouette; }
  void SetWindSilhouette(TVeskWindSilhouette* Silhouette);

  // Fixed weights follow the model; the other kinds are not moved.
  void Move(const T3DCoordinate& Offset);
  void Scale(const T3DCoordinate& Factors);

  void LoadBinary(TVeskFileBuffer& Buffer);
  void SaveBinary(TVeskFileBuffer& Buffer);

  TVeskAnalysisHost* Host() const;

  TVeskLoadCaseList* Owner;
  std::string Name;
  bool Solved = false;
  bool Flag = false;

private:
  void DestroyItems();
  TFasterList<TVeskLoadCaseItem> Items;  // owned
  TVeskWindSilhouette* WindSilhouette = nullptr;
};

// Smallest record: empty name, silhouette index (from fv310), flag (from fv311),
// item count.
inline constexpr int32_t LoadCaseMinRecordSize(TVeskFileVersion Version) {
  return 4 + (Version >= fv310 ? 4 : 0) + (Version >= fv311 ? 1 : 0) + 4;
}
