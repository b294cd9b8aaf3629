#include "analysis/stability/gz_criteria.h"

#include "analysis/stability/criterion_factory.h"
#include "analysis/stability/record_io.h"
#include "foundation/file_buffer.h"
#include "foundation/geometry_utils.h"

using namespace CriteriaRecord;

// ---- area under the GZ curve ------------------------------------------------------------

TVeskAreaUnderGZCurve::TVeskAreaUnderGZCurve(TVeskCriteriaList* AOwner) : TVeskCriterionKind(AOwner) { Clear(); }

const char* TVeskAreaUnderGZCurve::TypeName() const { return AreaUnderGZCurveTypeName; }

void TVeskAreaUnderGZCurve::Clear() {
  TVeskCriterionKind::Clear();
  Color = RandomLightColor();
}

void TVeskAreaUnderGZCurve::LoadFields(TVeskFileBuffer& Buffer) {
  LowerAngle = ReadSingle(Buffer);
  UpperAngle = ReadSingle(Buffer);
  UseLowerAngle = ReadBoolean(Buffer);
  UseEquilibriumAngle = ReadBoolean(Buffer);
  RequiredValue = ReadSingle(Buffer);
  Comparison = ReadComparison(Buffer);
  UseDownfloodingAngle = ReadBoolean(Buffer);
  UseVanishingAngle = ReadBoolean(Buffer);
  UseFirstPeak = ReadBoolean(Buffer);
  UseAngleOfMaxGZ = ReadBoolean(Buffer);
  LowerLimit = ReadSingle(Buffer);
  RequiredArea = ReadSingle(Buffer);
  UpperLimit = ReadSingle(Buffer);
  UpperRequiredArea = ReadSingle(Buffer);
  FixedRequiredArea = ReadBoolean(Buffer);
  Color = static_cast<uint32_t>(ReadInt32(Buffer));
}

void TVeskAreaUnderGZCurve::SaveFields(TVeskFileBuffer& Buffer) const {
  Buffer.WriteSingle(LowerAngle);
  Buffer.WriteSingle(UpperAngle);
  Buffer.WriteBoolean(UseLowerAngle);
  Buffer.WriteBoolean(UseEquilibriumAngle);
  Buffer.WriteSingle(RequiredValue);
  Buffer.WriteInt32(Comparison);
  Buffer.WriteBoolean(UseDownfloodingAngle);
  Buffer.WriteBoolean(UseVanishingAngle);
  Buffer.WriteBoolean(UseFirstPeak);
  Buffer.WriteBoolean(UseAngleOfMaxGZ);
  Buffer.WriteSingle(LowerLimit);
  Buffer.WriteSingle(RequiredArea);
  Buffer.WriteSingle(UpperLimit);
  Buffer.WriteSingle(UpperRequiredArea);
  Buffer.WriteBoolean(FixedRequiredArea);
  Buffer.WriteInt32(static_cast<int32_t>(Color));
}

// ---- value of maximum GZ ----------------------------------------------------------------

TVeskValueOfMaxGZ::TVeskValueOfMaxGZ(TVeskCriteriaList* AOwner) : TVeskCriterionKind(AOwner) { Clear(); }

const char* TVeskValueOfMaxGZ::TypeName() const { return ValueOfMaxGZTypeName; }

void TVeskValueOfMaxGZ::LoadFields(TVeskFileBuffer& Buffer) {
  LowerAngle = ReadSingle(Buffer);
  UpperAngle = ReadSingle(Buffer);
  UseLowerAngle = ReadBoolean(Buffer);
  UseEquilibriumAngle = ReadBoolean(Buffer);
  RequiredGZ = ReadSingle(Buffer);
  Comparison = ReadComparison(Buffer);
  UseDownfloodingAngle = ReadBoolean(Buffer);
  UseFirstPeak = ReadBoolean(Buffer);
}

void TVeskValueOfMaxGZ::SaveFields(TVeskFileBuffer& Buffer) const {
  Buffer.WriteSingle(LowerAngle);
  Buffer.WriteSingle(UpperAngle);
  Buffer.WriteBoolean(UseLowerAngle);
  Buffer.WriteBoolean(UseEquilibriumAngle);
  Buffer.WriteSingle(RequiredGZ);
  Buffer.WriteInt32(Comparison);
  Buffer.WriteBoolean(UseDownfloodingAngle);
  Buffer.WriteBoolean(UseFirstPeak);
}

// ---- angle of maximum GZ ----------------------------------------------------------------

TVeskAngleOfMaxGZ::TVeskAngleOfMaxGZ(TVeskCriteriaList* AOwner) : TVeskCriterionKind(AOwner) { Clear(); }

const char* TVeskAngleOfMaxGZ::TypeName() const { return AngleOfMaxGZTypeName; }

void TVeskAngleOfMaxGZ::LoadFields(TVeskFileBuffer& Buffer) {
  RequiredAngle = ReadSingle(Buffer);
  Comparison = ReadComparison(Buffer);
  UseFirstPeak = ReadBoolean(Buffer);
  UseDownfloodingAngle = ReadBoolean(Buffer);
}

void TVeskAngleOfMaxGZ::SaveFields(TVeskFileBuffer& Buffer) const {
  Buffer.WriteSingle(RequiredAngle);
  Buffer.WriteInt32(Comparison);
  Buffer.WriteBoolean(UseFirstPeak);
  Buffer.WriteBoolean(UseDownfloodingAngle);
}

// ---- transverse metacentric height ------------------------------------------------------

TVeskValueOfGMtAt::TVeskValueOfGMtAt(TVeskCriteriaList* AOwner) : TVeskCriterionKind(AOwner) { Clear(); }

const char* TVeskValueOfGMtAt::TypeName() const { return ValueOfGMtAtTypeName; }

void TVeskValueOfGMtAt::LoadFields(TVeskFileBuffer& Buffer) {
  RequiredGMt = ReadSingle(Buffer);
  Comparison = ReadComparison(Buffer);
  HeelingAngle = ReadSingle(Buffer);
  UserDefinedAngle = ReadBoolean(Buffer);
}

void TVeskValueOfGMtAt::SaveFields(TVeskFileBuffer& Buffer) const {
  Buffer.WriteSingle(RequiredGMt);
  Buffer.WriteInt32(Comparison);
  Buffer.WriteSingle(HeelingAngle);
  Buffer.WriteBoolean(UserDefinedAngle);
}
