#include "analysis/weight_item.h"

#include "analysis/load_case_list.h"

TVeskWeightItem::TVeskWeightItem(TVeskLoadCaseList* AOwner) : Owner(AOwner) { Clear(); }

TVeskWeightItem::~TVeskWeightItem() {
  if (!Owner) return;
  const int32_t index = Owner->WeightItems.IndexOf(this);
  if (index >= 0) Owner->WeightItems.Delete(index);
  for (int32_t i = 0; i < Owner->GetCount(); ++i) {
    TVeskLoadCase* loadCase = Owner->GetLoadCase(i);
    for (int32_t j = 0; j < loadCase->GetCount(); ++j) loadCase->GetItem(j)->RemoveMember(this);
  }
}

void TVeskWeightItem::Clear() {
  Name.clear();
  Weight = 0;
  CenterOfGravity = T3DCoordinate{};
  LongitudinalStart = 0;
  LongitudinalEnd = 0;
  Lightship = false;
  MoveToGroup(nullptr);
}

void TVeskWeightItem::SetWeight(float Value) {
  Weight = Value;
  InvalidateLoadCases();
}

void TVeskWeightItem::InvalidateLoadCases() {
  if (!Owner) return;
  for (int32_t i = 0; i < Owner->GetCount(); ++i) {
    TVeskLoadCase* loadCase = Owner->GetLoadCase(i);
    for (int32_t j = 0; j < loadCase->GetCount(); ++j) {
      const TVeskLoadCaseItem* item = loadCase->GetItem(j);
      if ((item->Kind == lkWeightItem || item->Kind == lkLightship) && item->HasMember(this)) {
        loadCase->SetSolved(false);
        break;
      }
    }
  }
}

void TVeskWeightItem::SetWeightGroup(TVeskWeightGroup* Group) {
  if (!MoveToGroup(Group)) return;
  if (!Owner) return;
  for (int32_t i = 0; i < Owner->GetCount(); ++i) {
    TVeskLoadCase* loadCase = Owner->GetLoadCase(i);
    for (int32_t j = 0; j < loadCase->GetCount(); ++j) {
      TVeskLoadCaseItem* item = loadCase->GetItem(j);
      if (item->Kind == lkWeightItem && item->HasMember(this)) item->SetWeightGroup(Group);
    }
  }
  if (Owner->Ship) Owner->Ship->SetFileChanged(true);
}

void TVeskWeightItem::ConvertUnits(TVeskUnitSystem Old, TVeskUnitSystem New) {
  SetWeight(ConvertWeight(Old, New, Weight));
  CenterOfGravity.X = ConvertLength(Old, New, CenterOfGravity.X);
  CenterOfGravity.Y = ConvertLength(Old, New, CenterOfGravity.Y);
  CenterOfGravity.Z = ConvertLength(Old, New, CenterOfGravity.Z);
  LongitudinalStart = ConvertLength(Old, New, LongitudinalStart);
  LongitudinalEnd = ConvertLength(Old, New, LongitudinalEnd);
}

void TVeskWeightItem::LoadBinary(TVeskFileBuffer& Buffer) {
  Buffer.ReadString(Name);
  if (Buffer.Version() >= fv314) {
    int32_t index = -1;
    Buffer.ReadInt32(index);
    if (Owner && Owner->Ship) MoveToGroup(WeightGroupFromFileIndex(*Owner->Ship, index, "a weight item"));
  }
  Buffer.ReadSingle(Weight);
  Buffer.ReadCoordinate(CenterOfGravity);
  Buffer.ReadSingle(LongitudinalStart);
  Buffer.ReadSingle(LongitudinalEnd);
  Buffer.ReadBoolean(Lightship);
}

void TVeskWeightItem::SaveBinary(TVeskFileBuffer& Buffer) const {
  Buffer.WriteString(Name);
  if (Buffer.Version() >= fv314) Buffer.WriteInt32(GetWeightGroup() ? GetWeightGroup()->GetIndex() : -1);
  Buffer.WriteSingle(Weight);
  Buffer.WriteCoordinate(CenterOfGravity);
  Buffer.WriteSingle(LongitudinalStart);
  Buffer.WriteSingle(LongitudinalEnd);
  Buffer.WriteBoolean(Lightship);
}
