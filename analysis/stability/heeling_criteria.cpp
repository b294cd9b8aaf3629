#include "analysis/stability/heeling_criteria.h"

#include "analysis/stability/criterion_factory.h"
#include "analysis/stability/record_io.h"
#include "foundation/file_buffer.h"

using namespace CriteriaRecord;

// ---- heeling moment -----------------------------------------------------------------------

void TVeskCriterionHeelingMoment::Clear() {
  TVeskCriterionBase::Clear();
  THeelingMomentFields& Fields = *this;
  Fields = THeelingMomentFields();
  CheckMark = true;
}

void TVeskCriterionHeelingMoment::AssignFrom(const TVeskCriterionBase& Source) {
  TVeskCriterionBase::AssignFrom(Source);
  if (const auto* Heeling = dynamic_cast<const TVeskCriterionHeelingMoment*>(&Source))
    static_cast<THeelingMomentFields&>(*this) = static_cast<const THeelingMomentFields&>(*Heeling);
}

void TVeskCriterionHeelingMoment::LoadFields(TVeskFileBuffer& Buffer) {
  CosinePower = ReadInt32(Buffer);
  Comparison = ReadComparison(Buffer);
  RequiredAngle = ReadSingle(Buffer);
}

void TVeskCriterionHeelingMoment::SaveFields(TVeskFileBuffer& Buffer) const {
  Buffer.WriteInt32(CosinePower);
  Buffer.WriteInt32(Comparison);
  Buffer.WriteSingle(RequiredAngle);
}

// ---- passenger crowding ---------------------------------------------------------------------

TVeskPassengerCrowdingHeelingAngle::TVeskPassengerCrowdingHeelingAngle(TVeskCriteriaList* AOwner)
    : TVeskCriterionKind(AOwner) {
  Clear();
}

const char* TVeskPassengerCrowdingHeelingAngle::TypeName() const { return PassengerCrowdingTypeName; }

void TVeskPassengerCrowdingHeelingAngle::LoadFields(TVeskFileBuffer& Buffer) {
  TVeskCriterionHeelingMoment::LoadFields(Buffer);
  PassengerCount = ReadInt32(Buffer);
  PassengerWeight = ReadSingle(Buffer);
  PassengerLocation = ReadSingle(Buffer);
  UseHalfBeam = ReadBoolean(Buffer);
}

void TVeskPassengerCrowdingHeelingAngle::SaveFields(TVeskFileBuffer& Buffer) const {
  TVeskCriterionHeelingMoment::SaveFields(Buffer);
  Buffer.WriteInt32(PassengerCount);
  Buffer.WriteSingle(PassengerWeight);
  Buffer.WriteSingle(PassengerLocation);
  Buffer.WriteBoolean(UseHalfBeam);
}

// ---- high-speed turning ---------------------------------------------------------------------

TVeskHighSpeedTurningHeelingAngle::TVeskHighSpeedTurningHeelingAngle(TVeskCriteriaList* AOwner)
    : TVeskCriterionKind(AOwner) {
  Clear();
}

const char* TVeskHighSpeedTurningHeelingAngle::TypeName() const { return HighSpeedTurningTypeName; }

void TVeskHighSpeedTurningHeelingAngle::LoadFields(TVeskFileBuffer& Buffer) {
  TVeskCriterionHeelingMoment::LoadFields(Buffer);
  ConstantMultiplier = ReadSingle(Buffer);
  ServiceSpeed = ReadSingle(Buffer);
  TurningRadius = ReadSingle(Buffer);
  RadiusFromLength = ReadBoolean(Buffer);
  LengthFraction = ReadSingle(Buffer);
  Lever = ReadSingle(Buffer);
  LeverFromHalfDraft = ReadBoolean(Buffer);
}

void TVeskHighSpeedTurningHeelingAngle::SaveFields(TVeskFileBuffer& Buffer) const {
  TVeskCriterionHeelingMoment::SaveFields(Buffer);
  Buffer.WriteSingle(ConstantMultiplier);
  Buffer.WriteSingle(ServiceSpeed);
  Buffer.WriteSingle(TurningRadius);
  Buffer.WriteBoolean(RadiusFromLength);
  Buffer.WriteSingle(LengthFraction);
  Buffer.WriteSingle(Lever);
  Buffer.WriteBoolean(LeverFromHalfDraft);
}

// ---- severe wind and rolling ----------------------------------------------------------------

TVeskWindMoment::TVeskWindMoment(TVeskCriteriaList* AOwner) : TVeskCriterionKind(AOwner) { Clear(); }

const char* TVeskWindMoment::TypeName() const { return WindMomentTypeName; }

void TVeskWindMoment::LoadFields(TVeskFileBuffer& Buffer) {
  WindPressure = ReadSingle(Buffer);
  CosinePower = ReadInt32(Buffer);
  GustMultiplier = ReadSingle(Buffer);
  CEAtHalfDraft = ReadBoolean(Buffer);
  UseUpperAngle = ReadBoolean(Buffer);
  UpperAngle = ReadSingle(Buffer);
  UseDownfloodingAngle = ReadBoolean(Buffer);
  UseVanishingAngle = ReadBoolean(Buffer);
  UseFirstPeak = ReadBoolean(Buffer);
  UseAngleOfMaxGZ = ReadBoolean(Buffer);
  RollbackAngle = ReadSingle(Buffer);
  UseIMORollbackAngle = ReadBoolean(Buffer);
  TestStaticHeel = ReadBoolean(Buffer);
  MaxStaticHeel = ReadSingle(Buffer);
  TestDeckImmersion = ReadBoolean(Buffer);
  MaxDeckImmersionRatio = ReadSingle(Buffer);
  Comparison = ReadComparison(Buffer);
  RequiredAreaRatio = TWindMomentFields().RequiredAreaRatio;  // not in the record
}

void TVeskWindMoment::SaveFields(TVeskFileBuffer& Buffer) const {
  Buffer.WriteSingle(WindPressure);
  Buffer.WriteInt32(CosinePower);
  Buffer.WriteSingle(GustMultiplier);
  Buffer.WriteBoolean(CEAtHalfDraft);
  Buffer.WriteBoolean(UseUpperAngle);
  Buffer.WriteSingle(UpperAngle);
  Buffer.WriteBoolean(UseDownfloodingAngle);
  Buffer.WriteBoolean(UseVanishingAngle);
  Buffer.WriteBoolean(UseFirstPeak);
  Buffer.WriteBoolean(UseAngleOfMaxGZ);
  Buffer.WriteSingle(RollbackAngle);
  Buffer.WriteBoolean(UseIMORollbackAngle);
  Buffer.WriteBoolean(TestStaticHeel);
  Buffer.WriteSingle(MaxStaticHeel);
  Buffer.WriteBoolean(TestDeckImmersion);
  Buffer.WriteSingle(MaxDeckImmersionRatio);
  Buffer.WriteInt32(Comparison);
}
