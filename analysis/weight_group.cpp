#include "analysis/weight_group.h"

#include <memory>
#include <vector>

#include "foundation/geometry_utils.h"
#include "foundation/user_strings.h"

// ---- member side -------------------------------------------------------------

TVeskWeightGroupMember::~TVeskWeightGroupMember() { MoveToGroup(nullptr); }

bool TVeskWeightGroupMember::MoveToGroup(TVeskWeightGroup* Group) {
  if (Group == FWeightGroup) return false;
  if (FWeightGroup) FWeightGroup->RemoveMember(this);
  FWeightGroup = Group;
  if (Group) Group->AddMember(this);
  return true;
}

// ---- group -------------------------------------------------------------------

TVeskWeightGroup::TVeskWeightGroup(TVeskAnalysisHost* AShip) : Ship(AShip) { Clear(); }

TVeskWeightGroup::~TVeskWeightGroup() { ReleaseMembers(); }

void TVeskWeightGroup::ReleaseMembers() {
  for (TVeskWeightGroupMember* member : Members) member->FWeightGroup = nullptr;
  Members.Clear();
}

void TVeskWeightGroup::Clear() {
  ReleaseMembers();
  Name.clear();
  Color = RandomLightColor();
  Lightship = false;
  Flag2 = true;
}

void TVeskWeightGroup::SetName(const std::string& Value) {
  if (Value == Name) return;
  Name = Value;
  if (Ship) Ship->SetFileChanged(true);
}

void TVeskWeightGroup::SetLightship(bool Value) {
  Lightship = Value;
  Flag2 = !Value;
  if (Ship) Ship->SetFileChanged(true);
}

void TVeskWeightGroup::AddMember(TVeskWeightGroupMember* Member) {
  if (Members.IndexOf(Member) < 0) Members.Add(Member);
}

void TVeskWeightGroup::RemoveMember(TVeskWeightGroupMember* Member) {
  const int32_t index = Members.IndexOf(Member);
  if (index >= 0) Members.Delete(index);
}

TFasterList<TVeskWeightGroup>* TVeskWeightGroup::GetOwnerList() const {
  return Ship ? &Ship->GetWeightGroups() : nullptr;
}

void TVeskWeightGroup::Delete() {
  if (TFasterList<TVeskWeightGroup>* list = GetOwnerList()) {
    const int32_t index = list->IndexOf(this);
    if (index >= 0) list->Delete(index);
  }
  delete this;
}

int32_t TVeskWeightGroup::GetIndex() const {
  const TFasterList<TVeskWeightGroup>* list = GetOwnerList();
  return list ? list->IndexOf(this) : -1;
}

void TVeskWeightGroup::LoadBinary(TVeskFileBuffer& Buffer) {
  Buffer.ReadString(Name);
  Buffer.ReadCardinal(Color);
  Buffer.ReadBoolean(Lightship);
  if (Buffer.Version() >= fv320) Buffer.ReadBoolean(Flag2);
  else Flag2 = !Lightship;
}

void TVeskWeightGroup::SaveBinary(TVeskFileBuffer& Buffer) const {
  Buffer.WriteString(Name);
  Buffer.WriteInt32(static_cast<int32_t>(Color));
  Buffer.WriteBoolean(Lightship);
  if (Buffer.Version() >= fv320) Buffer.WriteBoolean(Flag2);
}

// ---- model's list ------------------------------------------------------------

TVeskWeightGroup* WeightGroupFromFileIndex(TVeskAnalysisHost& Ship, int32_t Index, const char* What) {
  if (Index == -1) return nullptr;
  TVeskWeightGroup* group = Ship.GetWeightGroups().GetItem(Index);
  if (!group)
    throw EAnalysisReadError(std::string("Damaged file: ") + What + " names weight group " + std::to_string(Index) +
                             ", which does not exist.");
  return group;
}

void DestroyWeightGroups(TFasterList<TVeskWeightGroup>& Groups) {
  for (int32_t i = Groups.Count() - 1; i >= 0; --i) delete Groups.GetItem(i);
  Groups.Clear();
}

void LoadWeightGroupSection(TVeskAnalysisHost& Ship, TVeskFileBuffer& Buffer) {
  // Name length, colour, one flag at the least.
  const int32_t count = ReadRecordCount(Buffer, 4 + 4 + 1, "weight groups");
  std::vector<std::unique_ptr<TVeskWeightGroup>> read;
  read.reserve(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    read.push_back(std::make_unique<TVeskWeightGroup>(&Ship));
    read.back()->LoadBinary(Buffer);
  }
  TFasterList<TVeskWeightGroup>& groups = Ship.GetWeightGroups();
  DestroyWeightGroups(groups);
  for (auto& group : read) groups.Add(group.release());
}

void SaveWeightGroupSection(TVeskAnalysisHost& Ship, TVeskFileBuffer& Buffer) {
  const TFasterList<TVeskWeightGroup>& groups = Ship.GetWeightGroups();
  Buffer.WriteInt32(groups.Count());
  for (const TVeskWeightGroup* group : groups) group->SaveBinary(Buffer);
}

void CreateDefaultWeightGroups(TVeskAnalysisHost& Ship) {
  TFasterList<TVeskWeightGroup>& groups = Ship.GetWeightGroups();
  auto anyWith = [&](bool Lightship) {
    for (const TVeskWeightGroup* group : groups)
      if (group->Lightship == Lightship) return true;
    return false;
  };
  if (!anyWith(true)) {
    // Fields set directly: a new or cleared model is not a changed one.
    auto* group = new TVeskWeightGroup(&Ship);
    groups.Add(group);
    group->Lightship = true;
    group->Flag2 = false;
    group->Name = Userstring(347);
  }
  if (!anyWith(false)) {
    auto* group = new TVeskWeightGroup(&Ship);
    groups.Add(group);
    group->Name = Userstring(531);
  }
}
