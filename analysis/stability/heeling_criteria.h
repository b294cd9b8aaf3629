#pragma once
// The three kinds of criterion on a heeling moment: the severe wind and rolling
// criterion, and the heel angles from passengers crowding to one side and from a
// high-speed turn, which share TVeskCriterionHeelingMoment. Angles are in degrees;
// lengths in the node's ValueUnits, the wind pressure as a mass per area (kg/m^2,
// lbs/ft^2), the passenger weight as a mass, the service speed in knots.

#include <cstdint>

#include "analysis/stability/comparison_operator.h"
#include "analysis/stability/criterion_kind.h"

struct THeelingMomentFields {
  int32_t CosinePower = 0;  // of the heel angle, applied to the heeling arm
  TVeskComparisonOperator Comparison = coLess;
  float RequiredAngle = 0;  // the equilibrium heel angle is compared with it
  bool operator==(const THeelingMomentFields&) const = default;
};

// A requirement on the equilibrium heel angle under a heeling arm; made only as one
// of the two kinds below.
class TVeskCriterionHeelingMoment : public TVeskCriterionBase, public THeelingMomentFields {
public:
  // The defaults, checked.
  void Clear() override;

protected:
  explicit TVeskCriterionHeelingMoment(TVeskCriteriaList* AOwner) : TVeskCriterionBase(AOwner) {}
  // The heeling-moment fields from either heeling kind.
  void AssignFrom(const TVeskCriterionBase& Source) override;
  void LoadFields(TVeskFileBuffer& Buffer) override;
  void SaveFields(TVeskFileBuffer& Buffer) const override;
};

struct TPassengerCrowdingFields {
  int32_t PassengerCount = 0;
  float PassengerWeight = 0;    // of one passenger
  float PassengerLocation = 0;  // transverse, of the crowd
  // Half the beam is the location; the editor then takes none.
  bool UseHalfBeam = true;
  bool operator==(const TPassengerCrowdingFields&) const = default;
};

class TVeskPassengerCrowdingHeelingAngle final
    : public TVeskCriterionKind<TVeskPassengerCrowdingHeelingAngle, TPassengerCrowdingFields,
                                TVeskCriterionHeelingMoment> {
public:
  static constexpr bool CheckedWhenNew = true;
  explicit TVeskPassengerCrowdingHeelingAngle(TVeskCriteriaList* AOwner);
  const char* TypeName() const override;

protected:
  void LoadFields(TVeskFileBuffer& Buffer) override;
  void SaveFields(TVeskFileBuffer& Buffer) const override;
};

struct THighSpeedTurningFields {
  float ConstantMultiplier = 1.0f;
  float ServiceSpeed = 0;
  float TurningRadius = 0;         // while RadiusFromLength is clear
  bool RadiusFromLength = false;   // the radius is LengthFraction times the length
  float LengthFraction = 0;
  float Lever = 0;                 // while LeverFromHalfDraft is clear
  bool LeverFromHalfDraft = false; // the lever is KG above half the draft
  bool operator==(const THighSpeedTurningFields&) const = default;
};

class TVeskHighSpeedTurningHeelingAngle final
    : public TVeskCriterionKind<TVeskHighSpeedTurningHeelingAngle, THighSpeedTurningFields,
                                TVeskCriterionHeelingMoment> {
public:
  static constexpr bool CheckedWhenNew = true;
  explicit TVeskHighSpeedTurningHeelingAngle(TVeskCriteriaList* AOwner);
  const char* TypeName() const override;

protected:
  void LoadFields(TVeskFileBuffer& Buffer) override;
  void SaveFields(TVeskFileBuffer& Buffer) const override;
};

// 504 Pa of steady wind, as a mass per area.
inline constexpr float DefaultWindPressure = 51.37615f;

struct TWindMomentFields {
  float WindPressure = DefaultWindPressure;
  int32_t CosinePower = 0;
  float GustMultiplier = 1.0f;  // of the steady wind lever, for the gust
  bool CEAtHalfDraft = false;   // the underwater lateral area acts at half the draft
  // To the lesser of:
  bool UseUpperAngle = false;
  float UpperAngle = 0;
  bool UseDownfloodingAngle = false;
  bool UseVanishingAngle = false;
  bool UseFirstPeak = false;
  bool UseAngleOfMaxGZ = false;
  float RollbackAngle = 0;  // while UseIMORollbackAngle is clear
  bool UseIMORollbackAngle = false;
  bool TestStaticHeel = false;
  float MaxStaticHeel = 0;
  bool TestDeckImmersion = false;
  float MaxDeckImmersionRatio = 1.0f;  // static heel / deck immersion angle
  // How the ratio of the areas a and b compares with RequiredAreaRatio.
  TVeskComparisonOperator Comparison = coLessOrEqual;
  // Copied, but not stored: a criterion read back has 1.0.
  float RequiredAreaRatio = 1.0f;
  bool operator==(const TWindMomentFields&) const = default;
};

class TVeskWindMoment final : public TVeskCriterionKind<TVeskWindMoment, TWindMomentFields> {
public:
  static constexpr bool CheckedWhenNew = true;
  explicit TVeskWindMoment(TVeskCriteriaList* AOwner);
  const char* TypeName() const override;

protected:
  void LoadFields(TVeskFileBuffer& Buffer) override;
  void SaveFields(TVeskFileBuffer& Buffer) const override;
};
