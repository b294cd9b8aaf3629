#pragma once
// A weight item: a named fixed weight with a centre of gravity and a longitudinal
// extent, owned by the model's load-case list and member of at most one group.

#include <cstdint>
#include <string>

#include "analysis/weight_group.h"
#include "foundation/file_buffer.h"
#include "foundation/unit_conversion.h"
#include "foundation/vector_math.h"

class TVeskLoadCaseList;

class TVeskWeightItem : public TVeskWeightGroupMember {
public:
  explicit TVeskWeightItem(TVeskLoadCaseList* AOwner);
  // Leaves its group, its owner list and every load-case item that lists it.
  ~TVeskWeightItem() override;

  void Clear();
  // Stores the weight and marks the load cases that use the item unsolved.
  void SetWeight(float Value);
  void InvalidateLoadCases();
  // Moves the item, and every weight-item entry of a load case that refers to it,
  // into Group; marks the model changed. Nothing when unchanged.
  void SetWeightGroup(TVeskWeightGroup* Group);
  // Weight, centre and extents from one unit system into another.
  void ConvertUnits(TVeskUnitSystem Old, TVeskUnitSystem New);

  // Reading throws EAnalysisReadError for a group index that names no group.
  void LoadBinary(TVeskFileBuffer& Buffer);
  void SaveBinary(TVeskFileBuffer& Buffer) const;

  TVeskLoadCaseList* Owner;
  std::string Name;
  float Weight = 0;
  T3DCoordinate CenterOfGravity{};
  float LongitudinalStart = 0;
  float LongitudinalEnd = 0;
  bool Lightship = false;

private:
  friend class TVeskLoadCaseList;
  void JoinGroupQuietly(TVeskWeightGroup* Group) { MoveToGroup(Group); }
};

// Smallest record: empty name, group index (from fv314), weight, centre, extents,
// flag. An older file must not be refused for the field it never had.
inline constexpr int32_t WeightItemMinRecordSize(TVeskFileVersion Version) {
  return 4 + (Version >= fv314 ? 4 : 0) + 4 + 12 + 4 + 4 + 1;
}
