#include "analysis/tank.h"

#include <algorithm>
#include <cmath>

#include "analysis/load_case_list.h"
#include "analysis/tank_list.h"
#include "foundation/geometry_utils.h"
#include "foundation/message_dialog.h"
#include "geometry/curves/polyline.h"
#include "viewport/viewport.h"

// ---- sounding pipe ---------------------------------------------------------------

void TVeskSoundingPipe::Clear() {
  Manual = true;
  SoundingStep = 0;
  PipeOption = true;
  Curve.Clear();
}

void TVeskSoundingPipe::AutoBuild() {
  if (Manual || !Tank) return;
  Curve.Clear();
  Curve.FSetCapacity(2);
  float top = -1e10f;
  bool found = false;
  T3DCoordinate bottom{};
  for (int32_t i = 0; i < Tank->GetCount(); ++i) {
    const TVeskTankCompartment* compartment = Tank->GetCompartment(i);
    if (!compartment->Built || compartment->Error) continue;
    for (const TVeskPolyMeshPoint* point : compartment->Mesh->Points()) {
      const T3DCoordinate& p = point->FGetCoordinate();
      top = std::max(top, p.Z);
      if (compartment->Negative) continue;
      bool better = !found;
      if (found && std::fabs(p.Z - bottom.Z) >= 1e-4f) better = p.Z < bottom.Z;
      else if (found) better = std::fabs(p.Y) < std::fabs(bottom.Y) || p.X < bottom.X;
      if (better) {
        bottom = p;
        found = true;
      }
    }
  }
  if (!found) return;
  Curve.Add(bottom);
  Curve.Add(T3DCoordinate{bottom.X, bottom.Y, top});
}

void TVeskSoundingPipe::Scale(const T3DCoordinate& Factors) {
  for (int32_t i = 0; i < Curve.FGetNumberOfPoints(); ++i) {
    const T3DCoordinate p = Curve.FGetPoint(i);
    Curve.FSetPoint(i, T3DCoordinate{p.X * Factors.X, p.Y * Factors.Y, p.Z * Factors.Z});
  }
}

void TVeskSoundingPipe::Move(const T3DCoordinate& Offset) {
  for (int32_t i = 0; i < Curve.FGetNumberOfPoints(); ++i) Curve.FSetPoint(i, AddVector(Curve.FGetPoint(i), Offset));
}

void TVeskSoundingPipe::LoadBinary(TVeskFileBuffer& Buffer) {
  Curve.Clear();
  const bool current = Buffer.Version() >= fv310;
  const int32_t count = ReadRecordCount(Buffer, current ? 13 : 12, "sounding pipe points");
  Curve.FSetCapacity(count);
  for (int32_t i = 0; i < count; ++i) {
    T3DCoordinate p{};
    Buffer.ReadCoordinate(p);
    CheckStoredValue(p.X, "a sounding pipe point");
    CheckStoredValue(p.Y, "a sounding pipe point");
    CheckStoredValue(p.Z, "a sounding pipe point");
    bool knuckle = true;
    if (current) Buffer.ReadBoolean(knuckle);
    Curve.Add(p);
    Curve.FSetKnuckle(i, knuckle);
  }
  if (!current) {
    if (count > 0) Manual = true;
    return;
  }
  int32_t manual = 0;
  Buffer.ReadInt32(manual);
  if (manual != 0 && manual != 1) throw EAnalysisReadError("Damaged file: unknown kind of sounding pipe.");
  Manual = manual == 1;
  Buffer.ReadSingle(SoundingStep);
  Buffer.ReadBoolean(PipeOption);
}

void TVeskSoundingPipe::SaveBinary(TVeskFileBuffer& Buffer) const {
  const bool current = Buffer.Version() >= fv310;
  Buffer.WriteInt32(Curve.FGetNumberOfPoints());
  for (int32_t i = 0; i < Curve.FGetNumberOfPoints(); ++i) {
    Buffer.WriteCoordinate(Curve.FGetPoint(i));
    if (current) Buffer.WriteBoolean(Curve.FGetKnuckle(i));
  }
  if (!current) return;
  Buffer.WriteInt32(Manual ? 1 : 0);
  Buffer.WriteSingle(SoundingStep);
  Buffer.WriteBoolean(PipeOption);
}

// ---- tank --------------------------------------------------------------------------

TVeskTank::TVeskTank(TVeskAnalysisHost* AOwner) : TVeskTankBase(AOwner), SoundingPipe(this) {
  TVeskTank::Clear();
}

TVeskTank::~TVeskTank() {
  if (Owner) {
    TFasterList<TVeskTank>& selected = Owner->GetSelectedTanks();
    const int32_t index = selected.IndexOf(this);
    if (index >= 0) selected.Delete(index);
    if (TVeskLoadCaseList* loadCases = Owner->GetLoadCases()) loadCases->ForgetTank(this);
  }
  DestroyCompartments();
}

void TVeskTank::DestroyCompartments() {
  for (int32_t i = Compartments.Count() - 1; i >= 0; --i) delete Compartments[i];
  Compartments.Clear();
}

void TVeskTank::Clear() {
  TVeskTankBase::Clear();
  DestroyCompartments();
  Color = RandomLightColor();
  MoveToGroup(nullptr);
  Visible = true;
  Density = 1.0f;
  DamagePermeability = 0.95f;
  SoundingPipe.Clear();
  Flooded = false;
  SurfaceMomentWhenSlack = false;
}

void TVeskTank::AddCompartment(std::unique_ptr<TVeskTankCompartment> Compartment) {
  if (!Compartment || Compartments.IndexOf(Compartment.get()) >= 0) return;
  Compartment->Tank = this;
  Compartments.Add(Compartment.release());
  if (Owner && Owner->GetTankList()) Owner->SetFileChanged(true);
}

uint32_t TVeskTank::GetColor() const {
  if (GetSelected() && Owner) return Owner->GetSelectColor();
  if (GetWeightGroup()) return GetWeightGroup()->GetColor();
  return Color;
}

float TVeskTank::GetVolume() {
  float volume = 0;
  for (TVeskTankCompartment* c : Compartments) volume += c->Negative ? -c->GetVolume() : c->GetVolume();
  return volume;
}

T3DCoordinate TVeskTank::GetCentroid() {
  long double sum = 0, x = 0, y = 0, z = 0;
  for (TVeskTankCompartment* c : Compartments) {
    const long double w = c->Negative ? -c->GetVolume() : c->GetVolume();
    const T3DCoordinate p = c->GetCentroid();
    sum += w;
    x += w * p.X;
    y += w * p.Y;
    z += w * p.Z;
  }
  if (sum != 0) {
    x /= sum;
    y /= sum;
    z /= sum;
  }
  return T3DCoordinate{float(x), float(y), float(z)};
}

uint8_t TVeskTank::GetPosition() const {
  if (Compartments.Count() == 0) return tpBothSides;
  const uint8_t first = Compartments[0]->GetPosition();
  for (const TVeskTankCompartment* c : Compartments)
    if (c->GetPosition() != first) return tpBothSides;
  return first;
}

T3DCoordinate TVeskTank::GetMin() {
  if (Compartments.Count() == 0) return T3DCoordinate{};
  T3DCoordinate result = Compartments[0]->GetMin();
  for (TVeskTankCompartment* c : Compartments) {
    const T3DCoordinate p = c->GetMin();
    result = T3DCoordinate{std::min(result.X, p.X), std::min(result.Y, p.Y), std::min(result.Z, p.Z)};
  }
  return result;
}

T3DCoordinate TVeskTank::GetMax() {
  if (Compartments.Count() == 0) return T3DCoordinate{};
  T3DCoordinate result = Compartments[0]->GetMax();
  for (TVeskTankCompartment* c : Compartments) {
    const T3DCoordinate p = c->GetMax();
    result = T3DCoordinate{std::max(result.X, p.X), std::max(result.Y, p.Y), std::max(result.Z, p.Z)};
  }
  return result;
}

float TVeskTank::GetPermeability() {
  const int32_t count = Compartments.Count();
  if (count == 0) return 1;
  const float first = Compartments[0]->GetPermeability();
  bool allEqual = true;
  for (TVeskTankCompartment* c : Compartments)
    if (std::fabs(c->GetPermeability() - first) > 1e-5f) allEqual = false;
  if (allEqual) return first;
  long double geometric = 0, weighted = 0;
  for (TVeskTankCompartment* c : Compartments) {
    const long double g = c->GetGeometricVolume();
    geometric += g;
    weighted += g * c->GetPermeability();
  }
  const long double result = geometric != 0 ? std::fabs(weighted / geometric) : weighted / count;
  return std::clamp(float(result), 0.0f, 1.0f);
}

float TVeskTank::GetDensity() const {
  if (Flooded && Owner) return Owner->GetWaterDensity();
  return Density;
}

float TVeskTank::GetCapacity() {
  const TVeskUnitSystem units = Owner ? Owner->GetUnits() : usMetric;
  return WeightFromVolume(units, GetVolume(), GetDensity());
}

void TVeskTank::Extents(T3DCoordinate& AMin, T3DCoordinate& AMax) {
  if (SoundingPipe.Curve.FGetNumberOfPoints() > 0) SoundingPipe.Curve.Extents(AMin, AMax);
  for (TVeskTankCompartment* c : Compartments) c->Extents(AMin, AMax);
}

void TVeskTank::Scale(const T3DCoordinate& Factors) {
  for (TVeskTankCompartment* c : Compartments) c->Scale(Factors);
  SoundingPipe.Scale(Factors);
}

void TVeskTank::Move(const T3DCoordinate& Offset) {
  for (TVeskTankCompartment* c : Compartments) c->Move(Offset);
  SoundingPipe.Move(Offset);
}

void TVeskTank::CalculateSubmerged(const TVeskPlane& Plane, TVeskVolumeData& Data, float Factor) {
  Data = TVeskVolumeData{};
  long double volume = 0, x = 0, y = 0, z = 0;
  for (TVeskTankCompartment* c : Compartments) {
    if (!c->Built && !c->Error) c->Rebuild();
    if (c->Error || !c->Built) continue;
    TVeskMeshProperties part;
    c->Mesh->CalculateVolumeBelowPlane(Plane, true, part);
    const long double v = (c->Negative ? -1.0L : 1.0L) * part.Volume * Factor;
    volume += v;
    x += v * part.VolumeCenter.X;
    y += v * part.VolumeCenter.Y;
    z += v * part.VolumeCenter.Z;
  }
  Data.Volume = float(volume);
  if (volume != 0) Data.Centroid = T3DCoordinate{float(x / volume), float(y / volume), float(z / volume)};
}

bool TVeskTank::IntersectWithPlane(const TVeskPlane& Plane, TVeskPolyLineList& Positive, TVeskPolyLineList& Negative) {
  for (TVeskTankCompartment* c : Compartments) {
    if (c->Error) continue;
    c->Mesh->IntersectPlane(Plane, c->Negative ? Negative : Positive);
  }
  return !Positive.empty() || !Negative.empty();
}

int32_t TVeskTank::DistanceToCursor(int32_t X, int32_t Y, TVeskViewport& Viewport) {
  int32_t result = 1000000;
  if (Viewport.GetViewportMode() != vmWireFrame) return result;
  for (TVeskTankCompartment* c : Compartments) result = std::min(result, c->DistanceToCursor(X, Y, Viewport));
  return result;
}

bool TVeskTank::GetSelected() const {
  return Owner && Owner->GetSelectedTanks().SortedIndexOf(this) >= 0;
}

void TVeskTank::SetSelected(bool Value) {
  if (!Owner) return;
  TFasterList<TVeskTank>& selected = Owner->GetSelectedTanks();
  const int32_t index = selected.SortedIndexOf(this);
  if (Value && index < 0) selected.AddSorted(this);
  else if (!Value && index >= 0) selected.Delete(index);
  Owner->ItemSelected(static_cast<TVeskTankBase*>(this));
}

// Calls Action for every tank item of every load case of the model.
template <class F>
static void ForEachTankItem(TVeskAnalysisHost* Owner, F Action) {
  TVeskLoadCaseList* list = Owner ? Owner->GetLoadCases() : nullptr;
  if (!list) return;
  for (int32_t i = 0; i < list->GetCount(); ++i) {
    TVeskLoadCase* loadCase = list->GetLoadCase(i);
    for (int32_t j = 0; j < loadCase->GetCount(); ++j) {
      TVeskLoadCaseItem* item = loadCase->GetItem(j);
      if (item->Kind == lkTanks) Action(*loadCase, *item);
    }
  }
}

void TVeskTank::SetWeightGroup(TVeskWeightGroup* Group) {
  if (!MoveToGroup(Group)) return;
  if (!Owner) return;
  Owner->SetFileChanged(true);
  ForEachTankItem(Owner, [&](TVeskLoadCase&, TVeskLoadCaseItem& Item) {
    if (Item.HasMember(this)) Item.SetWeightGroup(Group);
  });
  if (TankList && TankList->Display.ShowTanks && Visible) Owner->Redraw();
  InvalidateLoadCases();
}

void TVeskTank::InvalidateLoadCases() {
  ForEachTankItem(Owner, [&](TVeskLoadCase& LoadCase, TVeskLoadCaseItem& Item) {
    if (!Item.HasMember(this)) return;
    if (Item.FillingValid) {
      Item.ResetFilling(false);
      LoadCase.SetSolved(false);
    }
    Item.FillingError = false;
  });
}

void TVeskTank::RemoveFromLoadCases() {
  ForEachTankItem(Owner, [&](TVeskLoadCase& LoadCase, TVeskLoadCaseItem& Item) {
    if (!Item.RemoveMember(this)) return;
    Item.FillingValid = false;
    LoadCase.SetSolved(false);
    if (Item.GetTankCount() == 0) {
      Item.Kind = lkFixedWeight;
      Item.SetWeight(0);
    }
  });
}

void TVeskTank::Delete() {
  RemoveFromLoadCases();
  DestroyCompartments();
  MoveToGroup(nullptr);
  if (Flooded && Owner) {
    Owner->InvalidateHydrostatics();
    if (TVeskLoadCaseList* loadCases = Owner->GetLoadCases()) loadCases->InvalidateAll();
  }
  if (TankList) TankList->DetachTank(this);
  delete this;
}

void TVeskTank::LoadBinary(TVeskFileBuffer& Buffer) { ReadRecord(Buffer, nullptr); }

void TVeskTank::ReadRecord(TVeskFileBuffer& Buffer, const TFasterList<TVeskWeightGroup>* ExtraGroups) {
  const TVeskFileVersion version = Buffer.Version();
  TVeskTankBase::LoadBinary(Buffer);
  Buffer.ReadString(Abbreviation);
  Buffer.ReadCardinal(Color);
  float stored = 0;
  Buffer.ReadSingle(stored);
  CheckStoredValue(stored, "a tank density");
  const float factor = DensityInUnits(Owner ? Owner->GetUnits() : usMetric, 1);
  Density = factor != 0 ? stored / factor : 1;
  Buffer.ReadSingle(DamagePermeability);
  CheckStoredValue(DamagePermeability, "a tank permeability");
  int32_t group = -1;
  Buffer.ReadInt32(group);
  if (group != -1) {
    const int32_t known = Owner ? Owner->GetWeightGroups().Count() : 0;
    TVeskWeightGroup* found = group < 0 ? nullptr
                              : group < known ? Owner->GetWeightGroups().GetItem(group)
                              : ExtraGroups ? ExtraGroups->GetItem(group - known)
                                            : nullptr;
    if (!found) throw EAnalysisReadError("Damaged file: a tank names a weight group that does not exist.");
    MoveToGroup(found);
  }
  SoundingPipe.LoadBinary(Buffer);
  Buffer.ReadBoolean(Visible);
  SpareFlag = false;
  if (version >= fv310) Buffer.ReadBoolean(SpareFlag);
  if (version >= fv311) Buffer.ReadBoolean(Flooded);
  if (version >= fv312) Buffer.ReadBoolean(SurfaceMomentWhenSlack);
  // A compartment record is at least its tag and 131 bytes.
  const int32_t count = ReadRecordCount(Buffer, 135, "tank compartments");
  for (int32_t i = 0; i < count; ++i) {
    std::string tag;
    Buffer.ReadString(tag);
    std::unique_ptr<TVeskTankCompartment> compartment = CreateCompartment(tag, Owner);
    if (!compartment) {
      ShowMessageDialog("Unknown compartment type " + tag, mtError, {mbOK});
      throw EAnalysisReadError("Unknown type of compartment encountered (" + tag + ").");
    }
    TVeskTankCompartment* read = compartment.get();
    AddCompartment(std::move(compartment));
    read->LoadBinary(Buffer);
  }
  bool selected = false;
  Buffer.ReadBoolean(selected);
  SetSelected(selected);
}

void TVeskTank::SaveBinary(TVeskFileBuffer& Buffer) {
  const TVeskFileVersion version = Buffer.Version();
  TVeskTankBase::SaveBinary(Buffer);
  Buffer.WriteString(Abbreviation);
  Buffer.WriteInt32(static_cast<int32_t>(Color));
  Buffer.WriteSingle(DensityInUnits(Owner ? Owner->GetUnits() : usMetric, Density));
  Buffer.WriteSingle(DamagePermeability);
  const TVeskWeightGroup* group = GetWeightGroup();
  Buffer.WriteInt32(version >= fv314 && group ? group->GetIndex() : -1);
  SoundingPipe.SaveBinary(Buffer);
  Buffer.WriteBoolean(Visible);
  if (version >= fv310) Buffer.WriteBoolean(SpareFlag);
  if (version >= fv311) Buffer.WriteBoolean(Flooded);
  if (version >= fv312) Buffer.WriteBoolean(SurfaceMomentWhenSlack);
  Buffer.WriteInt32(Compartments.Count());
  for (TVeskTankCompartment* c : Compartments) {
    Buffer.WriteString(c->TypeTag());
    c->SaveBinary(Buffer);
  }
  Buffer.WriteBoolean(GetSelected());
}
