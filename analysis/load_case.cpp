/*
 * Keeps loading conditions and their items, and reads and writes them in binary form. A load case
 * owns its items and deletes them, while an item merely points to the tanks or weight items it
 * lists. Owner pointers lead from item to load case to list to ship, and each level finds its host
 * along them, getting null when a link is missing. Setting a weight or a silhouette, moving and
 * scaling all drop the solved state. Members are stored as indexes, so tanks and weight items must
 * already be loaded when a load case is read.
 */
#include "analysis/load_case.h"

#include <cmath>
#include <stdexcept>

#include "analysis/load_case_list.h"
#include "analysis/tank.h"
#include "analysis/tank_list.h"

// ---- item ------------------------------------------------------------------------

TVeskLoadCaseItem::TVeskLoadCaseItem(TVeskLoadCase* AOwner) : Owner(AOwner) { Clear(); }

TVeskAnalysisHost* TVeskLoadCaseItem::Host() const { return Owner ? Owner->Host() : nullptr; }

void TVeskLoadCaseItem::Clear() {
  Name.clear();
  CenterOfGravity = T3DCoordinate{};
  Weight = 0;
  Kind = lkFixedWeight;
  FillingValid = false;
  FillingError = false;
  LongitudinalStart = 0;
  LongitudinalEnd = 0;
  // Members are pointers to objects owned elsewhere, so the list is emptied and nothing is
  // deleted.
  Members.Clear();
  // Goes to MoveToGroup directly instead of SetWeightGroup, so clearing, which the constructor
  // does too, does not mark the file as changed.
  MoveToGroup(nullptr);
}

// Members holds tanks or weight items depending on Kind, so its count is a number of tanks for
// tank items alone.
int32_t TVeskLoadCaseItem::GetTankCount() const { return Kind == lkTanks ? Members.Count() : 0; }

// Gives null for other kinds and for a member that is not a tank, so callers have to test the
// result.
TVeskTank* TVeskLoadCaseItem::GetTank(int32_t Index) const {
  return Kind == lkTanks ? dynamic_cast<TVeskTank*>(Members.GetItem(Index)) : nullptr;
}

// Null and repeated members are ignored. A tank listed twice would count its capacity twice in
// SetWeight.
void TVeskLoadCaseItem::AddMember(TVeskWeightGroupMember* Member) {
  if (Member && Members.IndexOf(Member) < 0) Members.Add(Member);
}

// A member that is not in the list is no error, which lets ForgetTank call this on every item
// without looking first.
bool TVeskLoadCaseItem::RemoveMember(const TVeskWeightGroupMember* Member) {
  const int32_t index = Members.IndexOf(Member);
  if (index < 0) return false;
  Members.Delete(index);
  return true;
}

// An invalid filling has no error to report, so the error flag falls with it. Passing true leaves
// the error flag as it is.
void TVeskLoadCaseItem::ResetFilling(bool Value) {
  FillingValid = Value;
  if (!Value) FillingError = false;
}

void TVeskLoadCaseItem::SetWeight(float Value) {
  if (Kind != lkFixedWeight && Kind != lkTanks) return;
  // An unchanged weight stops here, so it neither marks the file as changed nor drops the
  // solution.
  if (Value == Weight) return;
  if (Kind == lkTanks) {
    float capacity = 0;
    for (int32_t i = 0; i < GetTankCount(); ++i)
      if (TVeskTank* tank = GetTank(i)) capacity += tank->GetCapacity();
    // The request is cut to what the tanks can hold: with capacities 10 and 15, asking for 40
    // stores 25. Without tanks the capacity is 0, so a positive request stores 0.
    Weight = std::fmin(Value, capacity);
    // The filling belonged to the old weight and has to be found again.
    ResetFilling(false);
  } else {
    Weight = Value;
  }
  if (TVeskAnalysisHost* host = Host()) host->SetFileChanged(true);
  if (Owner) Owner->SetSolved(false);
}

// Marks the file only when MoveToGroup returns true. The solved state is left alone.
void TVeskLoadCaseItem::SetWeightGroup(TVeskWeightGroup* Group) {
  if (!MoveToGroup(Group)) return;
  if (TVeskAnalysisHost* host = Host()) host->SetFileChanged(true);
}

TVeskWeightGroup* TVeskLoadCaseItem::ResolveWeightGroup() {
  TVeskWeightGroup* group = GetWeightGroup();
  // The first member decides, even when it has no group itself: the item then leaves its own group
  // and null is returned.
  if ((Kind == lkTanks || Kind == lkWeightItem) && Members.Count() > 0) group = Members[0]->GetWeightGroup();
  MoveToGroup(group);
  return group;
}

void TVeskLoadCaseItem::Move(const T3DCoordinate& Offset) {
  if (Kind != lkFixedWeight) return;
  CenterOfGravity = T3DCoordinate{CenterOfGravity.X + Offset.X, CenterOfGravity.Y + Offset.Y,
                                  CenterOfGravity.Z + Offset.Z};
  // The extents are positions along x, so they follow the x part of the offset alone.
  LongitudinalStart += Offset.X;
  LongitudinalEnd += Offset.X;
}

void TVeskLoadCaseItem::Scale(const T3DCoordinate& Factors) {
  if (Kind != lkFixedWeight) return;
  CenterOfGravity = T3DCoordinate{CenterOfGravity.X * Factors.X, CenterOfGravity.Y * Factors.Y,
                                  CenterOfGravity.Z * Factors.Z};
  LongitudinalStart *= Factors.X;
  LongitudinalEnd *= Factors.X;
}

void TVeskLoadCaseItem::ConvertUnits(TVeskUnitSystem Old, TVeskUnitSystem New) {
  // Positions follow with the scaling of the whole model that comes with the switch.
  if (Kind == lkFixedWeight || Kind == lkTanks) Weight = ConvertWeight(Old, New, Weight);
}

void TVeskLoadCaseItem::LoadBinary(TVeskFileBuffer& Buffer) {
  TVeskAnalysisHost* host = Host();
  Buffer.ReadString(Name);
  int32_t kind = 0;
  Buffer.ReadInt32(kind);
  // The kind is judged by its low byte: 258 (0x102) reads as 2, a weight item, while 4 is refused.
  const uint8_t low = static_cast<uint8_t>(kind & 0xFF);
  if (low > lkLightship) throw EAnalysisReadError("Damaged file: unknown kind of load-case item (" + std::to_string(low) + ").");
  Kind = static_cast<TVeskLoadCaseItemKind>(low);
  if (Buffer.Version() >= fv314) {
    int32_t group = -1;
    Buffer.ReadInt32(group);
    // The index has been read by now, host or not, so the buffer stands at the member count in
    // both cases.
    if (host) MoveToGroup(WeightGroupFromFileIndex(*host, group, "a load-case item"));
  }
  const int32_t count = ReadRecordCount(Buffer, 4, "load-case item members");
  TVeskTankList* tanks = host ? host->GetTankList() : nullptr;
  TVeskLoadCaseList* list = Owner ? Owner->Owner : nullptr;
  for (int32_t i = 0; i < count; ++i) {
    int32_t index = -1;
    Buffer.ReadInt32(index);
    // The index is read before it is skipped, which keeps the fields behind it in step. SaveBinary
    // writes -1 for a member it could not look up.
    if (index == -1 || (Kind != lkTanks && Kind != lkWeightItem)) continue;
    TVeskWeightGroupMember* member = nullptr;
    if (Kind == lkTanks) member = tanks ? tanks->GetTank(index) : nullptr;
    else member = list ? list->GetWeightItem(index) : nullptr;
    if (!member) throw EAnalysisReadError("Damaged file: a load-case item names a " +
                                          std::string(Kind == lkTanks ? "tank" : "weight item") + " that does not exist.");
    AddMember(member);
  }
  Buffer.ReadCoordinate(CenterOfGravity);
  // Stored directly and not through SetWeight, so loading neither limits the weight to the tanks'
  // capacity nor marks the file as changed.
  Buffer.ReadSingle(Weight);
  Buffer.ReadSingle(LongitudinalStart);
  Buffer.ReadSingle(LongitudinalEnd);
}

void TVeskLoadCaseItem::SaveBinary(TVeskFileBuffer& Buffer) {
  TVeskAnalysisHost* host = Host();
  TVeskTankList* tanks = host ? host->GetTankList() : nullptr;
  TVeskLoadCaseList* list = Owner ? Owner->Owner : nullptr;
  Buffer.WriteString(Name);
  Buffer.WriteInt32(Kind);
  if (Buffer.Version() >= fv314) {
    // Resolving first makes the file hold the group the members say. It can move the item to
    // another group, so saving is not a const operation.
    const TVeskWeightGroup* group = ResolveWeightGroup();
    Buffer.WriteInt32(group ? group->GetIndex() : -1);
  }
  Buffer.WriteInt32(Members.Count());
  for (const TVeskWeightGroupMember* member : Members) {
    // One index is written for each counted member, whatever the lookup gives. Without a tank list
    // or load-case list it stays -1, which LoadBinary passes over.
    int32_t index = -1;
    if (Kind == lkTanks) index = tanks ? tanks->IndexOfTank(dynamic_cast<const TVeskTank*>(member)) : -1;
    else if (list) index = list->IndexOfWeightItem(dynamic_cast<const TVeskWeightItem*>(member));
    Buffer.WriteInt32(index);
  }
  Buffer.WriteCoordinate(CenterOfGravity);
  Buffer.WriteSingle(Weight);
  Buffer.WriteSingle(LongitudinalStart);
  Buffer.WriteSingle(LongitudinalEnd);
}

// ---- load case ---------------------------------------------------------------------

TVeskLoadCase::TVeskLoadCase(TVeskLoadCaseList* AOwner) : Owner(AOwner) { Clear(); }

TVeskLoadCase::~TVeskLoadCase() { DestroyItems(); }

TVeskAnalysisHost* TVeskLoadCase::Host() const { return Owner ? Owner->Ship : nullptr; }

void TVeskLoadCase::DestroyItems() {
  for (int32_t i = Items.Count() - 1; i >= 0; --i) delete Items[i];
  // Clear and LoadBinary go on using the load case, so the pointers to the deleted items must not
  // stay behind.
  Items.Clear();
}

void TVeskLoadCase::Clear() {
  Name = "New loadcase";
  Flag = false;
  DestroyItems();
  // The silhouette is not owned, just forgotten.
  WindSilhouette = nullptr;
  SetSolved(false);
}

// Sets the kind without touching the solved state or the file's changed mark; both are left to the
// caller. The load case owns the returned item.
TVeskLoadCaseItem* TVeskLoadCase::AddItem(TVeskLoadCaseItemKind Kind) {
  auto* item = new TVeskLoadCaseItem(this);
  item->Kind = Kind;
  Items.Add(item);
  return item;
}

// Invalidates the fillings of tank items and leaves Solved alone.
void TVeskLoadCase::ResetTankFillings() {
  for (TVeskLoadCaseItem* item : Items)
    if (item->Kind == lkTanks) item->ResetFilling(false);
}

void TVeskLoadCase::SetWindSilhouette(TVeskWindSilhouette* Silhouette) {
  if (Silhouette == WindSilhouette) return;
  WindSilhouette = Silhouette;
  if (TVeskAnalysisHost* host = Host()) host->SetFileChanged(true);
  SetSolved(false);
}

void TVeskLoadCase::Move(const T3DCoordinate& Offset) {
  for (TVeskLoadCaseItem* item : Items) item->Move(Offset);
  SetSolved(false);
}

void TVeskLoadCase::Scale(const T3DCoordinate& Factors) {
  for (TVeskLoadCaseItem* item : Items) item->Scale(Factors);
  SetSolved(false);
}

void TVeskLoadCase::LoadBinary(TVeskFileBuffer& Buffer) {
  Clear();
  Buffer.ReadString(Name);
  if (Buffer.Version() >= fv310) {
    int32_t index = -1;
    Buffer.ReadInt32(index);
    if (index != -1) {
      TVeskAnalysisHost* host = Host();
      try {
        // A bad index may show as null or as out_of_range. Both end in the same read error below,
        // so callers have one exception type to handle.
        WindSilhouette = host ? host->GetWindSilhouette(index) : nullptr;
      } catch (const std::out_of_range&) {
        WindSilhouette = nullptr;
      }
      if (!WindSilhouette) throw EAnalysisReadError("Invalid WindSilhouette index!");
    }
  }
  // Older files have no flag; it then keeps the false that Clear gave it.
  if (Buffer.Version() >= fv311) Buffer.ReadBoolean(Flag);
  const int32_t count = ReadRecordCount(Buffer, LoadCaseItemMinRecordSize(Buffer.Version()), "load-case items");
  bool hasLightship = false;
  for (int32_t i = 0; i < count; ++i) {
    auto* item = new TVeskLoadCaseItem(this);
    // The item joins the list before it is read, so when LoadBinary throws, the load case already
    // owns it and deletes it.
    Items.Add(item);
    item->LoadBinary(Buffer);
    hasLightship = hasLightship || item->Kind == lkLightship;
  }
  // Every load case read has a lightship item afterwards: one is appended when the file names
  // none.
  if (!hasLightship) AddItem(lkLightship);
}

void TVeskLoadCase::SaveBinary(TVeskFileBuffer& Buffer) {
  Buffer.WriteString(Name);
  if (Buffer.Version() >= fv310) {
    TVeskAnalysisHost* host = Host();
    Buffer.WriteInt32(WindSilhouette && host ? host->IndexOfWindSilhouette(WindSilhouette) : -1);
  }
  if (Buffer.Version() >= fv311) Buffer.WriteBoolean(Flag);
  Buffer.WriteInt32(Items.Count());
  for (TVeskLoadCaseItem* item : Items) item->SaveBinary(Buffer);
}
