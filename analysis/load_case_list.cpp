/*
 * Holds a ship's load cases and weight items together with the display switches and options stored
 * in the same file section. The list owns both kinds of object, and an item finds its list, and
 * through it the ship, by owner pointers. Changed options drop the solved state of all load cases
 * and mark the file. Loading fills a temporary list in file order and then hands its objects over,
 * so a section that cannot be read leaves this list as it was.
 */
#include "analysis/load_case_list.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "analysis/tank.h"
#include "foundation/user_strings.h"

// ---- display -----------------------------------------------------------------------

void TVeskLoadCaseListDisplay::Clear() { Switch1 = Switch2 = Switch3 = Switch4 = Switch5 = true; }

// The order of the switches is their order in the file and must stay the same as in SaveBinary.
void TVeskLoadCaseListDisplay::LoadBinary(TVeskFileBuffer& Buffer) {
  for (bool* s : {&Switch1, &Switch2, &Switch3, &Switch4, &Switch5}) Buffer.ReadBoolean(*s);
}

void TVeskLoadCaseListDisplay::SaveBinary(TVeskFileBuffer& Buffer) const {
  for (bool s : {Switch1, Switch2, Switch3, Switch4, Switch5}) Buffer.WriteBoolean(s);
}

// ---- options -----------------------------------------------------------------------

void TVeskLoadCaseListOptions::Clear() {
  HeelAngles = {0, 2, 5, 10, 15, 20, 30, 40, 50, 60};
  // The count is kept beside the vector and must be set along with it; here it is 10.
  HeelAngleCount = static_cast<int32_t>(HeelAngles.size());
  IncludeShiftOfCOG = true;
  HydrostaticsHeel = hhAuto;
  ReportStyle = rsExtensive;
}

// Called by the setters after a real change. Clear and LoadBinary write the fields directly and so
// do not mark the file as changed.
void TVeskLoadCaseListOptions::Changed() {
  if (!Owner) return;
  Owner->InvalidateAll();
  if (Owner->Ship) Owner->Ship->SetFileChanged(true);
}

void TVeskLoadCaseListOptions::SetIncludeShiftOfCOG(bool Value) {
  if (Value == IncludeShiftOfCOG) return;
  IncludeShiftOfCOG = Value;
  Changed();
}

void TVeskLoadCaseListOptions::SetHydrostaticsHeel(TVeskHydrostaticsHeel Value) {
  if (Value == HydrostaticsHeel) return;
  HydrostaticsHeel = Value;
  Changed();
}

void TVeskLoadCaseListOptions::LoadBinary(TVeskFileBuffer& Buffer) {
  const int32_t count = ReadRecordCount(Buffer, 4, "heel angles");
  // Everything is read into locals and assigned after the last check, so an exception leaves the
  // options as they were. 4 is the size of one stored angle.
  TFloatArray angles(static_cast<size_t>(count));
  for (float& angle : angles) {
    Buffer.ReadSingle(angle);
    // Refuses infinities as well as NaN.
    if (!std::isfinite(angle)) throw EAnalysisReadError("Damaged file: a heel angle is not a number.");
  }
  bool shift = false;
  int32_t heel = 0, style = 0;
  Buffer.ReadBoolean(shift);
  Buffer.ReadInt32(heel);
  Buffer.ReadInt32(style);
  // As with the item kind, the low byte alone counts; it must not exceed the last enumerator.
  const uint8_t heelByte = heel & 0xFF, styleByte = style & 0xFF;
  if (heelByte > hhStarboard || styleByte > rsExtensive)
    throw EAnalysisReadError("Damaged file: unknown load-case option.");
  HeelAngles = std::move(angles);
  HeelAngleCount = count;
  IncludeShiftOfCOG = shift;
  HydrostaticsHeel = static_cast<TVeskHydrostaticsHeel>(heelByte);
  ReportStyle = static_cast<TVeskReportStyle>(styleByte);
}

void TVeskLoadCaseListOptions::SaveBinary(TVeskFileBuffer& Buffer) const {
  // Writes no more angles than the vector holds: a count of 12 with 10 angles stores 10, so the
  // count in the file matches the values behind it.
  const int32_t count = std::min<int32_t>(HeelAngleCount, static_cast<int32_t>(HeelAngles.size()));
  Buffer.WriteInt32(count);
  for (int32_t i = 0; i < count; ++i) Buffer.WriteSingle(HeelAngles[i]);
  Buffer.WriteBoolean(IncludeShiftOfCOG);
  Buffer.WriteInt32(HydrostaticsHeel);
  Buffer.WriteInt32(ReportStyle);
}

// ---- list ----------------------------------------------------------------------------

TVeskLoadCaseList::TVeskLoadCaseList(TVeskAnalysisHost* AShip) : Ship(AShip), Display(this), Options(this) {
  // Gives the switches and options their default values; there are no objects to destroy yet.
  Clear();
}

TVeskLoadCaseList::~TVeskLoadCaseList() { DestroyContents(); }

void TVeskLoadCaseList::DestroyContents() {
  // Load cases first: their items list the weight items.
  for (int32_t i = LoadCases.Count() - 1; i >= 0; --i) delete LoadCases[i];
  // The list lives on after Clear and TakeContents, so the deleted pointers are dropped to keep
  // them from being deleted again.
  LoadCases.Clear();
  for (int32_t i = WeightItems.Count() - 1; i >= 0; --i) delete WeightItems[i];
  WeightItems.Clear();
}

void TVeskLoadCaseList::Clear() {
  DestroyContents();
  Display.Clear();
  Options.Clear();
}

// The new load case is owned by the list and has no items, not even the lightship item that
// reading a load case would append.
TVeskLoadCase* TVeskLoadCaseList::AddLoadCase() {
  auto* loadCase = new TVeskLoadCase(this);
  LoadCases.Add(loadCase);
  return loadCase;
}

TVeskWeightItem* TVeskLoadCaseList::AddWeightItem() {
  auto* item = new TVeskWeightItem(this);
  WeightItems.Add(item);
  return item;
}

void TVeskLoadCaseList::InvalidateAll() {
  for (TVeskLoadCase* loadCase : LoadCases) loadCase->SetSolved(false);
}

// Goes through the setter, so each load case that used the silhouette loses its solution and the
// file is marked as changed. A null argument does nothing.
void TVeskLoadCaseList::RemoveWindSilhouette(const TVeskWindSilhouette* Silhouette) {
  for (TVeskLoadCase* loadCase : LoadCases)
    if (Silhouette && loadCase->GetWindSilhouette() == Silhouette) loadCase->SetWindSilhouette(nullptr);
}

// Needed before a tank is destroyed, as the items hold plain pointers to it. Items that do not
// list the tank are unaffected.
void TVeskLoadCaseList::ForgetTank(const TVeskTank* Tank) {
  for (TVeskLoadCase* loadCase : LoadCases)
    for (int32_t i = 0; i < loadCase->GetCount(); ++i) loadCase->GetItem(i)->RemoveMember(Tank);
}

void TVeskLoadCaseList::ConvertUnits(TVeskUnitSystem Old, TVeskUnitSystem New) {
  for (TVeskWeightItem* item : WeightItems) item->ConvertUnits(Old, New);
  for (TVeskLoadCase* loadCase : LoadCases)
    for (int32_t i = 0; i < loadCase->GetCount(); ++i) loadCase->GetItem(i)->ConvertUnits(Old, New);
}

// Each load case moves its fixed weights and drops its own solved state.
void TVeskLoadCaseList::Move(const T3DCoordinate& Offset) {
  for (TVeskLoadCase* loadCase : LoadCases) loadCase->Move(Offset);
}

void TVeskLoadCaseList::Scale(const T3DCoordinate& Factors) {
  for (TVeskLoadCase* loadCase : LoadCases) loadCase->Scale(Factors);
}

void TVeskLoadCaseList::LoadBinary(TVeskFileBuffer& Buffer) {
  // Read into a list of our own and take its contents only when the whole section
  // is sound. On failure the read list goes first (its members leave every group),
  // then the two new groups.
  auto miscellaneous = std::make_unique<TVeskWeightGroup>(Ship);
  miscellaneous->Name = Userstring(531);
  auto lightship = std::make_unique<TVeskWeightGroup>(Ship);
  lightship->Lightship = true;
  lightship->Flag2 = false;
  lightship->Name = Userstring(440);
  // Declared after the two groups because locals are destroyed in reverse order, which gives the
  // order described above when reading throws.
  TVeskLoadCaseList read(Ship);
  read.ReadSection(Buffer, *miscellaneous, *lightship);

  TakeContents(read);
  // A group that something joined passes to the ship's list through release. One that stayed empty
  // is freed here and never appears in the model.
  for (std::unique_ptr<TVeskWeightGroup>* group : {&miscellaneous, &lightship})
    if ((*group)->GetCount() > 0 && Ship) Ship->GetWeightGroups().Add(group->release());
}

// Runs on the temporary list. Weight items come before load cases because load-case items name
// them by index and look them up through their owner, which is this same list.
void TVeskLoadCaseList::ReadSection(TVeskFileBuffer& Buffer, TVeskWeightGroup& Miscellaneous,
                                    TVeskWeightGroup& Lightship) {
  Display.LoadBinary(Buffer);
  Options.LoadBinary(Buffer);
  if (Buffer.Version() >= fv311) {
    const int32_t count = ReadRecordCount(Buffer, WeightItemMinRecordSize(Buffer.Version()), "weight items");
    for (int32_t i = 0; i < count; ++i) {
      TVeskWeightItem* item = AddWeightItem();
      item->LoadBinary(Buffer);
      // A weight item that comes without a group falls into one of the two new ones, chosen by its
      // lightship flag.
      if (!item->GetWeightGroup()) item->JoinGroupQuietly(item->Lightship ? &Lightship : &Miscellaneous);
    }
  }
  const int32_t count = ReadRecordCount(Buffer, LoadCaseMinRecordSize(Buffer.Version()), "load cases");
  for (int32_t i = 0; i < count; ++i) {
    TVeskLoadCase* loadCase = AddLoadCase();
    loadCase->LoadBinary(Buffer);
    for (int32_t j = 0; j < loadCase->GetCount(); ++j) {
      TVeskLoadCaseItem* item = loadCase->GetItem(j);
      // ResolveWeightGroup is called for its effect too: the item joins the group of its first
      // member. If there is none it falls into the miscellaneous group, except for lightship
      // items, which stay without one.
      if (!item->ResolveWeightGroup() && item->Kind != lkLightship) item->MoveToGroup(&Miscellaneous);
    }
  }
}

void TVeskLoadCaseList::TakeContents(TVeskLoadCaseList& Source) {
  DestroyContents();
  // Display and Options are copied field by field, so that Options keeps its Owner pointer to this
  // list and does not take over that of Source, which is soon destroyed.
  Display.Switch1 = Source.Display.Switch1;
  Display.Switch2 = Source.Display.Switch2;
  Display.Switch3 = Source.Display.Switch3;
  Display.Switch4 = Source.Display.Switch4;
  Display.Switch5 = Source.Display.Switch5;
  Options.HeelAngles = Source.Options.HeelAngles;
  Options.HeelAngleCount = Source.Options.HeelAngleCount;
  Options.IncludeShiftOfCOG = Source.Options.IncludeShiftOfCOG;
  Options.HydrostaticsHeel = Source.Options.HydrostaticsHeel;
  Options.ReportStyle = Source.Options.ReportStyle;
  for (TVeskWeightItem* item : Source.WeightItems) {
    // The objects themselves are moved, not copied, so pointers from load-case items to weight
    // items stay good. Only the owner has to change, as the host is reached through it.
    item->Owner = this;
    WeightItems.Add(item);
  }
  for (TVeskLoadCase* loadCase : Source.LoadCases) {
    loadCase->Owner = this;
    LoadCases.Add(loadCase);
  }
  // Both lists own the objects at this point. Emptying Source keeps its destructor from deleting
  // what now belongs here.
  Source.WeightItems.Clear();
  Source.LoadCases.Clear();
}

// Must write the blocks in the order ReadSection reads them, with the same version test around the
// weight items.
void TVeskLoadCaseList::SaveBinary(TVeskFileBuffer& Buffer) {
  Display.SaveBinary(Buffer);
  Options.SaveBinary(Buffer);
  if (Buffer.Version() >= fv311) {
    Buffer.WriteInt32(WeightItems.Count());
    for (const TVeskWeightItem* item : WeightItems) item->SaveBinary(Buffer);
  }
  Buffer.WriteInt32(LoadCases.Count());
  for (TVeskLoadCase* loadCase : LoadCases) loadCase->SaveBinary(Buffer);
}
