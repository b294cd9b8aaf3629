#include "analysis/tank_list.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/user_strings.h"

// ---- display -------------------------------------------------------------------

void TVeskTankListDisplay::Clear() {
  ShowTanks = true;
  ShowSoundingPipes = true;
  ShowTransparent = true;
  ShowTankNames = true;
}

void TVeskTankListDisplay::Changed(bool& Switch, bool Value) {
  Switch = Value;
  TVeskAnalysisHost* model = TankList->Model;
  if (!model) return;
  if (TankList->GetCount() > 0) model->Redraw();
  model->SetFileChanged(true);
}

void TVeskTankListDisplay::SetShowTanks(bool Value) {
  if (Value == ShowTanks) return;
  if (!Value && TankList->Model) TankList->Model->GetSelectedTanks().Clear();
  Changed(ShowTanks, Value);
}

void TVeskTankListDisplay::SetShowSoundingPipes(bool Value) {
  if (Value != ShowSoundingPipes) Changed(ShowSoundingPipes, Value);
}

void TVeskTankListDisplay::SetShowTransparent(bool Value) {
  if (Value != ShowTransparent) Changed(ShowTransparent, Value);
}

void TVeskTankListDisplay::SetShowTankNames(bool Value) {
  if (Value != ShowTankNames) Changed(ShowTankNames, Value);
}

// ---- list ------------------------------------------------------------------------

TVeskTankList::TVeskTankList(TVeskAnalysisHost* AModel) : Model(AModel), Display(this) { Clear(); }

TVeskTankList::~TVeskTankList() { DestroyTanks(); }

void TVeskTankList::DestroyTanks() {
  for (int32_t i = Tanks.Count() - 1; i >= 0; --i) {
    TVeskTank* tank = Tanks[i];
    Tanks.Delete(i);
    delete tank;
  }
  Tanks.Clear();
}

void TVeskTankList::Clear() {
  DestroyTanks();
  Display.Clear();
  Suspended = false;
}

void TVeskTankList::AddTank(TVeskTank* Tank) {
  if (!Tank || Tanks.IndexOf(Tank) >= 0) return;
  Tank->TankList = this;
  Tanks.Add(Tank);
}

void TVeskTankList::DetachTank(TVeskTank* Tank) {
  const int32_t index = Tanks.IndexOf(Tank);
  if (index >= 0) Tanks.Delete(index);
  Tank->TankList = nullptr;
}

void TVeskTankList::CollectFloodedTanks(TFasterList<TVeskTank>& List) const {
  for (TVeskTank* tank : Tanks)
    if (tank->Flooded) List.Add(tank);
}

void TVeskTankList::InvalidateAll() {
  if (Suspended) return;
  for (TVeskTank* tank : Tanks)
    for (int32_t i = 0; i < tank->GetCount(); ++i) tank->GetCompartment(i)->SetBuilt(false);
}

void TVeskTankList::RemoveLayer(const TVeskSubdivisionLayer* Layer) {
  for (TVeskTank* tank : Tanks) {
    for (int32_t i = 0; i < tank->GetCount(); ++i) {
      TVeskTankCompartment* compartment = tank->GetCompartment(i);
      if (!compartment->RemoveLayer(Layer) || compartment->AllLayers) continue;
      compartment->SetBuilt(false);
      tank->InvalidateLoadCases();
    }
  }
  if (Model) Model->SetFileChanged(true);
}

void TVeskTankList::Extents(T3DCoordinate& AMin, T3DCoordinate& AMax) {
  if (!Display.ShowTanks || Suspended) return;
  for (TVeskTank* tank : Tanks)
    if (tank->GetVisible()) tank->Extents(AMin, AMax);
}

void TVeskTankList::Scale(const T3DCoordinate& Factors) {
  for (TVeskTank* tank : Tanks) tank->Scale(Factors);
}

void TVeskTankList::Move(const T3DCoordinate& Offset) {
  for (TVeskTank* tank : Tanks) tank->Move(Offset);
}

float TVeskTankList::PlanarityTolerance() const {
  if (!Model) return 0.001f;
  T3DCoordinate min{}, max{};
  Model->HullExtents(min, max);
  const double volume = double(max.X - min.X) * (max.Y - min.Y) * (max.Z - min.Z);
  if (volume <= 0.001) return 0.001f;
  return std::max(0.0005f * float(std::cbrt(volume)), 0.001f);
}

void TVeskTankList::ConvertUnits() {
  for (TVeskTank* tank : Tanks) tank->InvalidateLoadCases();
}

// ---- file section ------------------------------------------------------------------

void TVeskTankList::LoadBinary(TVeskFileBuffer& Buffer) {
  // Read into a list of our own; the tanks and groups become the model's only
  // when the whole section is sound. On failure the tanks are destroyed before
  // the groups they may have joined.
  TFasterList<TVeskWeightGroup> newGroups;
  struct TGroupsGuard {
    TFasterList<TVeskWeightGroup>& Groups;
    ~TGroupsGuard() {
      for (TVeskWeightGroup* group : Groups) delete group;
    }
  } guard{newGroups};
  TVeskTankList read(Model);
  read.ReadSection(Buffer, newGroups);

  DestroyTanks();
  Display.ShowTanks = read.Display.ShowTanks;
  Display.ShowSoundingPipes = read.Display.ShowSoundingPipes;
  Display.ShowTransparent = read.Display.ShowTransparent;
  Display.ShowTankNames = read.Display.ShowTankNames;
  for (int32_t i = 0; i < read.Tanks.Count(); ++i) AddTank(read.Tanks[i]);
  read.Tanks.Clear();
  if (Model)
    for (TVeskWeightGroup* group : newGroups) Model->GetWeightGroups().Add(group);
  newGroups.Clear();
}

void TVeskTankList::ReadSection(TVeskFileBuffer& Buffer, TFasterList<TVeskWeightGroup>& NewGroups) {
  Buffer.ReadBoolean(Display.ShowTanks);
  Buffer.ReadBoolean(Display.ShowSoundingPipes);
  Buffer.ReadBoolean(Display.ShowTransparent);
  Buffer.ReadBoolean(Display.ShowTankNames);
  std::vector<float> groupDensity;
  if (Buffer.Version() <= fv313) {
    const int32_t count = ReadRecordCount(Buffer, 4 + 4 + 1 + 4, "weight groups of tanks");
    for (int32_t i = 0; i < count; ++i) {
      auto* group = new TVeskWeightGroup(Model);
      NewGroups.Add(group);
      Buffer.ReadString(group->Name);
      Buffer.ReadCardinal(group->Color);
      bool ignored = false;
      Buffer.ReadBoolean(ignored);
      float density = 0;
      Buffer.ReadSingle(density);
      CheckStoredValue(density, "a group density");
      groupDensity.push_back(density);
    }
  }
  const int32_t count = ReadRecordCount(Buffer, TankMinRecordSize, "tanks");
  for (int32_t i = 0; i < count; ++i) {
    auto* tank = new TVeskTank(Model);
    AddTank(tank);
    tank->ReadRecord(Buffer, &NewGroups);
    // The old groups carried the density of their tanks.
    const TVeskWeightGroup* group = tank->GetWeightGroup();
    const int32_t old = group ? NewGroups.IndexOf(group) : -1;
    if (old >= 0 && old < int32_t(groupDensity.size())) tank->Density = groupDensity[old];
  }
  TVeskWeightGroup* fallback = nullptr;
  for (TVeskTank* tank : Tanks) {
    if (tank->GetWeightGroup()) continue;
    if (!fallback) {
      fallback = new TVeskWeightGroup(Model);
      fallback->Name = Userstring(358);
      NewGroups.Add(fallback);
    }
    tank->JoinGroupQuietly(fallback);
  }
}

void TVeskTankList::SaveBinary(TVeskFileBuffer& Buffer) {
  Buffer.WriteBoolean(Display.ShowTanks);
  Buffer.WriteBoolean(Display.ShowSoundingPipes);
  Buffer.WriteBoolean(Display.ShowTransparent);
  Buffer.WriteBoolean(Display.ShowTankNames);
  if (Buffer.Version() <= fv313) Buffer.WriteInt32(0);
  Buffer.WriteInt32(Tanks.Count());
  for (TVeskTank* tank : Tanks) tank->SaveBinary(Buffer);
}
