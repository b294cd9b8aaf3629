#include "analysis/stability/criterion_factory.h"


#include "analysis/stability/criterion_section.h"
#include "analysis/stability/gz_criteria.h"
#include "analysis/stability/heeling_criteria.h"
#include "foundation/text_encoding.h"

namespace {

template <class TKind>
std::unique_ptr<TVeskCriterionBase> Make(TVeskCriteriaList* Owner) {
  return std::make_unique<TKind>(Owner);
}

std::unique_ptr<TVeskCriterionBase> MakeStoredSection(TVeskCriteriaList* Owner) {
  return std::make_unique<TVeskCriterionSection>(Owner, std::string());
}

struct TKindEntry {
  const char* Name;
  std::unique_ptr<TVeskCriterionBase> (*Create)(TVeskCriteriaList* Owner);
};

constexpr TKindEntry Kinds[] = {
    {SectionTypeName, MakeStoredSection},
    {AreaUnderGZCurveTypeName, Make<TVeskAreaUnderGZCurve>},
    {ValueOfMaxGZTypeName, Make<TVeskValueOfMaxGZ>},
    {AngleOfMaxGZTypeName, Make<TVeskAngleOfMaxGZ>},
    {ValueOfGMtAtTypeName, Make<TVeskValueOfGMtAt>},
    {WindMomentTypeName, Make<TVeskWindMoment>},
    {PassengerCrowdingTypeName, Make<TVeskPassengerCrowdingHeelingAngle>},
    {HighSpeedTurningTypeName, Make<TVeskHighSpeedTurningHeelingAngle>},
};

// Enough for every real name; a damaged file may hold any number of bytes there.
constexpr size_t ShownNameLength = 64;

}  // namespace

std::unique_ptr<TVeskCriterionBase> CreateStoredCriterion(const std::string& TypeName, TVeskCriteriaList* Owner) {
  for (const TKindEntry& Kind : Kinds)
    if (TypeName == Kind.Name) return Kind.Create(Owner);
  return nullptr;
}

std::string UnknownCriterionTypeText(const std::string& TypeName) {
  std::string Shown = FileTextToUtf8(TypeName.substr(0, ShownNameLength));
  if (TypeName.size() > ShownNameLength) Shown += "...";
  return "Unknown criteriatype (" + Shown + ")";
}
