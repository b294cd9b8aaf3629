#pragma once
// The four kinds of criterion on the righting-lever (GZ) curve: the area under the
// curve between two heel angles, the largest lever within a range of angles, the
// heel angle of the largest lever, and the transverse metacentric height. Angles
// are in degrees; lengths in the node's ValueUnits (metres, metre-radians for
// areas). Each kind's parameters are a plain record of their own, so that Clear,
// Assign and comparisons take them as a whole.

#include <cstdint>

#include "analysis/stability/comparison_operator.h"
#include "analysis/stability/criterion_kind.h"

struct TAreaUnderGZCurveFields {
  float LowerAngle = 0;
  float UpperAngle = 0;
  // The required area varies with the angle of maximum GZ between these two
  // angles, from RequiredArea at LowerLimit to UpperRequiredArea at UpperLimit.
  float LowerLimit = 0;
  float RequiredArea = 0;
  float UpperLimit = 0;
  float UpperRequiredArea = 0;
  // From the greater of:
  bool UseLowerAngle = true;
  bool UseEquilibriumAngle = false;
  // To the lesser of:
  bool UseDownfloodingAngle = false;
  bool UseVanishingAngle = false;
  bool UseFirstPeak = false;
  bool UseAngleOfMaxGZ = false;
  // False: the required area varies with the angle of maximum GZ.
  bool FixedRequiredArea = true;
  uint32_t Color = 0;  // of the criterion's area; a random light colour when new
  TVeskComparisonOperator Comparison = coGreaterOrEqual;
  float RequiredValue = 0;  // stored and copied, shown nowhere
  bool operator==(const TAreaUnderGZCurveFields&) const = default;
};

class TVeskAreaUnderGZCurve final : public TVeskCriterionKind<TVeskAreaUnderGZCurve, TAreaUnderGZCurveFields> {
public:
  static constexpr bool CheckedWhenNew = false;
  explicit TVeskAreaUnderGZCurve(TVeskCriteriaList* AOwner);
  const char* TypeName() const override;
  // The defaults with a new light colour.
  void Clear() override;

protected:
  void LoadFields(TVeskFileBuffer& Buffer) override;
  void SaveFields(TVeskFileBuffer& Buffer) const override;
};

struct TValueOfMaxGZFields {
  float LowerAngle = 0;  // from the greater of
  float UpperAngle = 0;  // to the lesser of
  bool UseLowerAngle = false;
  bool UseEquilibriumAngle = false;
  bool UseDownfloodingAngle = false;
  bool UseFirstPeak = false;
  float RequiredGZ = 0;
  TVeskComparisonOperator Comparison = coGreaterOrEqual;
  bool operator==(const TValueOfMaxGZFields&) const = default;
};

class TVeskValueOfMaxGZ final : public TVeskCriterionKind<TVeskValueOfMaxGZ, TValueOfMaxGZFields> {
public:
  static constexpr bool CheckedWhenNew = true;
  explicit TVeskValueOfMaxGZ(TVeskCriteriaList* AOwner);
  const char* TypeName() const override;

protected:
  void LoadFields(TVeskFileBuffer& Buffer) override;
  void SaveFields(TVeskFileBuffer& Buffer) const override;
};

struct TAngleOfMaxGZFields {
  float RequiredAngle = 0;
  // To the lesser of:
  bool UseFirstPeak = false;
  bool UseDownfloodingAngle = false;
  TVeskComparisonOperator Comparison = coLess;
  bool operator==(const TAngleOfMaxGZFields&) const = default;
};

class TVeskAngleOfMaxGZ final : public TVeskCriterionKind<TVeskAngleOfMaxGZ, TAngleOfMaxGZFields> {
public:
  static constexpr bool CheckedWhenNew = true;
  explicit TVeskAngleOfMaxGZ(TVeskCriteriaList* AOwner);
  const char* TypeName() const override;

protected:
  void LoadFields(TVeskFileBuffer& Buffer) override;
  void SaveFields(TVeskFileBuffer& Buffer) const override;
};

struct TValueOfGMtAtFields {
  float RequiredGMt = 0;
  TVeskComparisonOperator Comparison = coGreaterOrEqual;
  float HeelingAngle = 0;
  // While set the editor takes no heeling angle.
  bool UserDefinedAngle = false;
  bool operator==(const TValueOfGMtAtFields&) const = default;
};

class TVeskValueOfGMtAt final : public TVeskCriterionKind<TVeskValueOfGMtAt, TValueOfGMtAtFields> {
public:
  static constexpr bool CheckedWhenNew = true;
  explicit TVeskValueOfGMtAt(TVeskCriteriaList* AOwner);
  const char* TypeName() const override;

protected:
  void LoadFields(TVeskFileBuffer& Buffer) override;
  void SaveFields(TVeskFileBuffer& Buffer) const override;
};
