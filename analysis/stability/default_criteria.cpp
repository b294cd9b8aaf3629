// The default tree of a criteria list and the built-in sets of the IMO A.749 Code
// on Intact Stability with every value they carry (metric, angles in degrees).

#include <initializer_list>
#include <memory>
#include <string>

#include "analysis/stability/criteria_list.h"
#include "analysis/stability/criterion_section.h"
#include "analysis/stability/gz_criteria.h"
#include "analysis/stability/heeling_criteria.h"

namespace {

const std::string Degrees = "\u00BA";

// The built-in criteria; a set lists each it holds, and every occurrence is an
// object of its own.
enum class TBuiltIn { A1, A2, A3, A4, G1, M1, M2, H1, W1, P1, T1 };

// Area from a fixed lower angle to the upper angle or the angle of vanishing
// stability, and the downflooding angle where it is asked for.
std::unique_ptr<TVeskCriterionBase> AreaCriterion(TVeskCriteriaList* List, const std::string& Description,
                                                  float Lower, float Upper, bool Downflooding, float Required) {
  auto Area = std::make_unique<TVeskAreaUnderGZCurve>(List);
  Area->Description = Description;
  Area->LowerAngle = Lower;
  Area->UpperAngle = Upper;
  Area->UseLowerAngle = true;
  Area->UseEquilibriumAngle = false;
  Area->UseVanishingAngle = true;
  Area->UseDownfloodingAngle = Downflooding;
  Area->UseFirstPeak = false;
  Area->UseAngleOfMaxGZ = false;
  Area->Comparison = coGreaterOrEqual;
  Area->FixedRequiredArea = true;
  Area->RequiredArea = Required;
  return Area;
}

// Offshore supply vessels: the area to 30 degrees or the angle of maximum GZ, its
// requirement falling from 0.07 at a maximum at 15 degrees to 0.055 at 30.
std::unique_ptr<TVeskCriterionBase> SupplyVesselArea(TVeskCriteriaList* List) {
  std::unique_ptr<TVeskCriterionBase> Node =
      AreaCriterion(List, "Area 0" + Degrees + " - 30" + Degrees + "/angle max GZ", 0, 30, false, 0.07f);
  auto& Area = static_cast<TVeskAreaUnderGZCurve&>(*Node);
  Area.UseAngleOfMaxGZ = true;
  Area.FixedRequiredArea = false;
  Area.LowerLimit = 15;
  Area.UpperLimit = 30;
  Area.UpperRequiredArea = 0.055f;
  return Node;
}

std::unique_ptr<TVeskCriterionBase> MaxGZAtThirty(TVeskCriteriaList* List) {
  auto GZ = std::make_unique<TVeskValueOfMaxGZ>(List);
  GZ->Description = "Max. GZ at 30" + Degrees + " or greater";
  GZ->LowerAngle = 30;
  GZ->UpperAngle = 90;
  // Without the lower bound a maximum below 30 degrees would count.
  GZ->UseLowerAngle = true;
  GZ->UseEquilibriumAngle = false;
  GZ->UseDownfloodingAngle = false;
  GZ->UseFirstPeak = false;
  GZ->Comparison = coGreaterOrEqual;
  GZ->RequiredGZ = 0.2f;
  return GZ;
}

std::unique_ptr<TVeskCriterionBase> AngleOfMaxGZ(TVeskCriteriaList* List, float Required) {
  auto Angle = std::make_unique<TVeskAngleOfMaxGZ>(List);
  Angle->Description = "Angle of max GZ";
  Angle->Comparison = coGreaterOrEqual;
  Angle->UseFirstPeak = false;
  Angle->UseDownfloodingAngle = false;
  Angle->RequiredAngle = Required;
  return Angle;
}

std::unique_ptr<TVeskCriterionBase> InitialGM(TVeskCriteriaList* List) {
  auto GM = std::make_unique<TVeskValueOfGMtAt>(List);
  GM->Description = "Initial GM";
  GM->HeelingAngle = 0;
  GM->UserDefinedAngle = false;
  GM->Comparison = coGreaterOrEqual;
  GM->RequiredGMt = 0.15f;
  return GM;
}

std::unique_ptr<TVeskCriterionBase> WeatherCriterion(TVeskCriteriaList* List) {
  auto Wind = std::make_unique<TVeskWindMoment>(List);
  Wind->Description = "Severe wind and rolling criterion";
  Wind->WindPressure = DefaultWindPressure;
  Wind->CosinePower = 0;
  Wind->GustMultiplier = 1.5f;
  Wind->CEAtHalfDraft = false;
  Wind->UseUpperAngle = true;
  Wind->UpperAngle = 50;
  Wind->UseDownfloodingAngle = true;
  Wind->UseVanishingAngle = true;
  Wind->UseFirstPeak = false;
  Wind->UseAngleOfMaxGZ = false;
  Wind->RollbackAngle = 0;
  Wind->UseIMORollbackAngle = true;
  Wind->RequiredAreaRatio = 1.0f;
  Wind->Comparison = coLessOrEqual;
  Wind->TestStaticHeel = true;
  Wind->TestDeckImmersion = true;
  Wind->MaxDeckImmersionRatio = 0.8f;
  Wind->MaxStaticHeel = 16;
  return Wind;
}

std::unique_ptr<TVeskCriterionBase> PassengerCrowding(TVeskCriteriaList* List) {
  auto Crowding = std::make_unique<TVeskPassengerCrowdingHeelingAngle>(List);
  Crowding->Description = "Angle of equilibrium due to passenger crowding";
  Crowding->CosinePower = 0;
  Crowding->PassengerCount = 0;
  Crowding->PassengerWeight = 75;
  Crowding->UseHalfBeam = true;
  Crowding->RequiredAngle = 10;
  return Crowding;
}

std::unique_ptr<TVeskCriterionBase> TurningAngle(TVeskCriteriaList* List) {
  auto Turning = std::make_unique<TVeskHighSpeedTurningHeelingAngle>(List);
  Turning->Description = "Turning angle";
  Turning->CosinePower = 0;
  Turning->ServiceSpeed = 0;
  Turning->RadiusFromLength = true;
  Turning->LengthFraction = 5.1f;
  Turning->LeverFromHalfDraft = true;
  Turning->RequiredAngle = 10;
  return Turning;
}

std::unique_ptr<TVeskCriterionBase> MakeBuiltIn(TVeskCriteriaList* List, TBuiltIn Key) {
  const std::string Zero = "0" + Degrees, Thirty = "30" + Degrees, Forty = "40" + Degrees;
  switch (Key) {
    case TBuiltIn::A1: return AreaCriterion(List, "Area " + Zero + " - " + Thirty, 0, 30, false, 0.055f);
    case TBuiltIn::A2: return AreaCriterion(List, "Area " + Zero + " - " + Forty, 0, 40, true, 0.09f);
    case TBuiltIn::A3: return AreaCriterion(List, "Area " + Thirty + " - " + Forty, 30, 40, true, 0.03f);
    case TBuiltIn::A4: return SupplyVesselArea(List);
    case TBuiltIn::G1: return MaxGZAtThirty(List);
    case TBuiltIn::M1: return AngleOfMaxGZ(List, 25);
    case TBuiltIn::M2: return AngleOfMaxGZ(List, 15);
    case TBuiltIn::H1: return InitialGM(List);
    case TBuiltIn::W1: return WeatherCriterion(List);
    case TBuiltIn::P1: return PassengerCrowding(List);
    case TBuiltIn::T1: return TurningAngle(List);
  }
  return nullptr;
}

void AddBuiltInSet(TVeskCriteriaList* List, TVeskCriterionBase& Container, const char* ID, const char* Description,
                   const char* Comment, std::initializer_list<TBuiltIn> Criteria) {
  auto Set = std::make_unique<TVeskCriterionSection>(List, ID);
  Set->Author = "KORVAline B.V.";
  Set->SetLocked(true);
  Set->Description = Description;
  Set->Comment = Comment;
  Set->Flag1 = true;
  Set->Flag2 = false;
  for (TBuiltIn Key : Criteria) Set->AddChild(MakeBuiltIn(List, Key));
  Container.AddChild(std::move(Set));
}

}  // namespace

void TVeskCriteriaList::LoadDefaults() {
  using enum TBuiltIn;
  Clear();
  TVeskCriterionSection* Root = AddSection(nullptr);
  Root->Description = Root->Comment = "Intact stability criteria";
  TVeskCriterionSection* Container = AddSection(Root);
  Container->Description = "IMO A.749 Code on Intact Stability";
  AddBuiltInSet(this, *Container, "IMO749ALLSHIPS", "Minimum design criteria applicable to all ships",
                "Cargo and passenger ships of 24 m. in length and over.", {A1, A2, A3, G1, M1, H1, W1});
  AddBuiltInSet(this, *Container, "IMO749SUPPLY", "Offshore supply vessels",
                "Offshore supply vessels from 24 to 100 m. in length.", {A4, A3, G1, M2, H1, W1});
  AddBuiltInSet(this, *Container, "IMO749PASSENGER", "Passenger vessels", "Passenger vessels",
                {A1, A2, A3, G1, M1, H1, W1, P1, T1});
  Container->SetEditable(false);
  for (TVeskCriterionSection* Section : FSections) Section->SetFileVersion(fv320);
}
