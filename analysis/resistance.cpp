#include "analysis/resistance.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "analysis/tank_base.h"
#include "foundation/geometry_utils.h"
#include "foundation/user_strings.h"

// ---- methods ------------------------------------------------------------------------

void TVeskResistanceBase::Clear() {
  Speed = 0;
  Enabled = true;
  Factor = 1.0f;
}

void TVeskResistanceBase::LoadBinary(TVeskFileBuffer& Buffer) {
  bool enabled = false;
  float factor = 0;
  Buffer.ReadBoolean(enabled);
  Buffer.ReadSingle(factor);
  CheckStoredValue(factor, "a power factor");
  // The factor is the user's: kept exactly as it was saved.
  Enabled = enabled;
  Factor = factor;
}

void TVeskResistanceBase::SaveBinary(TVeskFileBuffer& Buffer) const {
  Buffer.WriteBoolean(Enabled);
  Buffer.WriteSingle(Factor);
}

std::string TVeskResistanceDelftSeries98::GetDescription() const { return Userstring(265); }
std::string TVeskResistanceKaper::GetDescription() const { return Userstring(275); }
std::string TVeskResistanceHoltropMennen::GetDescription() const { return Userstring(510); }
std::string TVeskResistanceHollenBach::GetDescription() const { return Userstring(511); }
std::string TVeskResistanceOortmerssen::GetDescription() const { return Userstring(512); }

// ---- shared input data ------------------------------------------------------------------

template <class F>
void TVeskSharedInputData::VisitRecord(TVeskSharedInputValues& V, F&& Visit) {
  Visit(V.ExtractFromModel);
  for (float* f : {&V.WaterTemperature, &V.Draft, &V.Trim, &V.LengthOverSurface, &V.Lpp, &V.Lwl, &V.Beam, &V.Bwl,
                   &V.Displacement, &V.MidshipArea, &V.WaterplaneArea, &V.LCB, &V.WettedSurface})
    Visit(*f);
  Visit(V.SternType);
  Visit(V.EstimateEntranceAngle);
  Visit(V.HalfEntranceAngle);
  Visit(V.TransomArea);
  Visit(V.TransomLocation);
  Visit(V.ExtractTransomData);
  Visit(V.NumberOfSkegs);
  Visit(V.SkegArea);
  Visit(V.NumberOfPropellers);
  Visit(V.PropellerDiameter);
  Visit(V.BladeAreaRatio);
  Visit(V.PitchRatio);
  Visit(V.NumberOfBlades);
  Visit(V.ShaftArea);
  Visit(V.NumberOfRudders);
  Visit(V.RudderArea);
  Visit(V.RudderKind);
  Visit(V.BilgeKeelArea);
  Visit(V.NumberOfShaftBrackets);
  Visit(V.ShaftBracketArea);
  Visit(V.NumberOfBossings);
  Visit(V.BossingArea);
  Visit(V.HullBossingArea);
  Visit(V.NumberOfThrusters);
  for (float* f : {&V.ThrusterDiameter, &V.StabilizerFinArea, &V.DomeArea, &V.BulbArea, &V.BulbCogHeight,
                   &V.BulbLocation})
    Visit(*f);
  Visit(V.ExtractBulbData);
}

void TVeskSharedInputData::Clear() {
  static_cast<TVeskSharedInputValues&>(*this) = TVeskSharedInputValues{};
  const TVeskAnalysisHost* model = Module ? Module->Model : nullptr;
  Draft = model ? model->GetProjectDraft() : 0;
}

void TVeskSharedInputData::ConvertUnits(TVeskUnitSystem Old, TVeskUnitSystem New) {
  for (float* length : {&Draft, &Trim, &LengthOverSurface, &Lpp, &Beam, &Lwl, &Bwl, &LCB, &LCF, &TransomLocation,
                        &PropellerDiameter, &ThrusterDiameter, &BulbCogHeight, &BulbLocation})
    *length = ConvertLength(Old, New, *length);
  for (float* area : {&MidshipArea, &WaterplaneArea, &WettedSurface, &TransomArea, &ShaftArea, &RudderArea,
                      &BilgeKeelArea, &SkegArea, &ShaftBracketArea, &BossingArea, &HullBossingArea,
                      &StabilizerFinArea, &DomeArea, &BulbArea})
    *area = ConvertArea(Old, New, *area);
  Displacement = ConvertWeight(Old, New, Displacement);
  HalfEntranceAngle = 15.0f;
}

void TVeskSharedInputData::LoadBinary(TVeskFileBuffer& Buffer) {
  TVeskSharedInputValues read = *this;
  VisitRecord(read, [&Buffer](auto& Field) {
    using T = std::remove_reference_t<decltype(Field)>;
    if constexpr (std::is_same_v<T, bool>) {
      Buffer.ReadBoolean(Field);
    } else if constexpr (std::is_same_v<T, float>) {
      Buffer.ReadSingle(Field);
      CheckStoredValue(Field, "a resistance setting");
    } else if constexpr (std::is_same_v<T, uint8_t>) {
      int32_t value = 0;
      Buffer.ReadInt32(value);
      Field = static_cast<uint8_t>(value & 0xFF);
    } else {
      Buffer.ReadInt32(Field);
    }
  });
  if (read.SternType >= SternTypeCount) throw EAnalysisReadError("Damaged file: unknown stern type.");
  read.LCF = LCF;
  static_cast<TVeskSharedInputValues&>(*this) = read;
}

void TVeskSharedInputData::SaveBinary(TVeskFileBuffer& Buffer) const {
  TVeskSharedInputValues values = *this;
  VisitRecord(values, [&Buffer](auto& Field) {
    using T = std::remove_reference_t<decltype(Field)>;
    if constexpr (std::is_same_v<T, bool>) Buffer.WriteBoolean(Field);
    else if constexpr (std::is_same_v<T, float>) Buffer.WriteSingle(Field);
    else if constexpr (std::is_same_v<T, uint8_t>) Buffer.WriteInt32(Field);
    else Buffer.WriteInt32(Field);
  });
}

// ---- display ------------------------------------------------------------------------------

void TVeskResistanceDisplay::Clear() {
  Mode = 0;
  ShowDatapoints = true;
  Reserved = 1;
}

bool TVeskResistanceDisplay::IsImperial() const {
  return Module && Module->Model && Module->Model->GetUnits() == usImperial;
}

void TVeskResistanceDisplay::LoadBinary(TVeskFileBuffer& Buffer) {
  int32_t mode = 0, reserved = 0;
  bool show = false;
  Buffer.ReadInt32(mode);
  Buffer.ReadBoolean(show);
  Buffer.ReadInt32(reserved);
  if ((mode & 0xFF) > 2) throw EAnalysisReadError("Damaged file: unknown kind of resistance curve.");
  Mode = static_cast<uint8_t>(mode & 0xFF);
  ShowDatapoints = show;
  Reserved = static_cast<uint8_t>(reserved & 0xFF);
}

void TVeskResistanceDisplay::SaveBinary(TVeskFileBuffer& Buffer) const {
  Buffer.WriteInt32(Mode);
  Buffer.WriteBoolean(ShowDatapoints);
  Buffer.WriteInt32(Reserved);
}

// ---- module -------------------------------------------------------------------------------

TVeskResistanceModule::TVeskResistanceModule(TVeskAnalysisHost* AModel)
    : Model(AModel),
      Display(this),
      InputData(this),
      DelftSeries98(this),
      HollenBach(this),
      HoltropMennen(this),
      Kaper(this),
      Oortmerssen(this) {
  Clear();
}

TVeskResistanceModule::~TVeskResistanceModule() = default;

void TVeskResistanceModule::Clear() {
  Speed = 10;
  StartSpeed = 0;
  EndSpeed = 20;
  SpeedStep = 1;
  Display.Clear();
  InputData.Clear();
  for (TVeskResistanceBase* method :
       std::initializer_list<TVeskResistanceBase*>{&DelftSeries98, &HollenBach, &HoltropMennen, &Kaper, &Oortmerssen})
    method->Clear();
}

void TVeskResistanceModule::SetStartSpeed(float Value) {
  if (std::fabs(Value - StartSpeed) > 1e-4f) StartSpeed = Value;
}

void TVeskResistanceModule::SetEndSpeed(float Value) {
  if (std::fabs(Value - EndSpeed) > 1e-4f) EndSpeed = Value;
}

void TVeskResistanceModule::SetSpeedStep(float Value) {
  Value = std::max(Value, 0.01f);
  if (std::fabs(Value - SpeedStep) > 1e-4f) SpeedStep = Value;
}

int32_t TVeskResistanceModule::ResultDecimals() const {
  const int32_t d = AutoDecimals(InputData.Displacement) + 1;
  return Display.IsImperial() ? std::max(d - 2, 0) : d;
}

int32_t TVeskResistanceModule::PowerDecimals() const { return std::max(ResultDecimals() - 1, 0); }

void TVeskResistanceModule::ConvertUnits(TVeskUnitSystem Old, TVeskUnitSystem New) { InputData.ConvertUnits(Old, New); }

void TVeskResistanceModule::LoadBinary(TVeskFileBuffer& Buffer) {
  TVeskResistanceModule read(Model);
  read.CopyFrom(*this);
  read.ReadSection(Buffer);
  CopyFrom(read);
}

void TVeskResistanceModule::ReadSection(TVeskFileBuffer& Buffer) {
  const bool withDelft = Buffer.Version() >= fv313;
  for (float* speed : {&StartSpeed, &EndSpeed, &SpeedStep}) {
    Buffer.ReadSingle(*speed);
    CheckStoredValue(*speed, "a resistance speed");
  }
  if (withDelft) Display.LoadBinary(Buffer);
  InputData.LoadBinary(Buffer);
  HoltropMennen.LoadBinary(Buffer);
  HollenBach.LoadBinary(Buffer);
  Oortmerssen.LoadBinary(Buffer);
  if (withDelft) DelftSeries98.LoadBinary(Buffer);
  Kaper.LoadBinary(Buffer);
}

void TVeskResistanceModule::SaveBinary(TVeskFileBuffer& Buffer) const {
  const bool withDelft = Buffer.Version() >= fv313;
  Buffer.WriteSingle(StartSpeed);
  Buffer.WriteSingle(EndSpeed);
  Buffer.WriteSingle(SpeedStep);
  if (withDelft) Display.SaveBinary(Buffer);
  InputData.SaveBinary(Buffer);
  HoltropMennen.SaveBinary(Buffer);
  HollenBach.SaveBinary(Buffer);
  Oortmerssen.SaveBinary(Buffer);
  if (withDelft) DelftSeries98.SaveBinary(Buffer);
  Kaper.SaveBinary(Buffer);
}

void TVeskResistanceModule::CopyFrom(const TVeskResistanceModule& Source) {
  Speed = Source.Speed;
  StartSpeed = Source.StartSpeed;
  EndSpeed = Source.EndSpeed;
  SpeedStep = Source.SpeedStep;
  Display.Mode = Source.Display.Mode;
  Display.ShowDatapoints = Source.Display.ShowDatapoints;
  Display.Reserved = Source.Display.Reserved;
  static_cast<TVeskSharedInputValues&>(InputData) = Source.InputData;
  TVeskResistanceBase* target[] = {&DelftSeries98, &HollenBach, &HoltropMennen, &Kaper, &Oortmerssen};
  const TVeskResistanceBase* source[] = {&Source.DelftSeries98, &Source.HollenBach, &Source.HoltropMennen,
                                         &Source.Kaper, &Source.Oortmerssen};
  for (int i = 0; i < 5; ++i) {
    target[i]->Speed = source[i]->Speed;
    target[i]->Enabled = source[i]->Enabled;
    target[i]->Factor = source[i]->Factor;
  }
}
