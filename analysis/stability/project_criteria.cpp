#include "analysis/stability/project_criteria.h"

#include "analysis/stability/criterion_section.h"
#include "analysis/stability/record_io.h"
#include "foundation/file_buffer.h"
#include "model/craft.h"
#include "model/project_settings.h"

TVeskProjectCriteriaSection::TVeskProjectCriteriaSection(std::unique_ptr<TVeskCriterionSection> ASection)
    : FSection(std::move(ASection)) {}

TVeskProjectCriteriaSection::~TVeskProjectCriteriaSection() = default;

void TVeskProjectCriteriaSection::SaveBinary(TVeskFileBuffer& Buffer, TVeskFileVersion Version) {
  FSection->SetFileVersion(Version);
  FSection->SaveBinary(Buffer);
}

std::unique_ptr<TVeskProjectCriteria> ReadProjectCriteriaSection(TVeskFileBuffer& Buffer, TVeskCraft& Craft) {
  CriteriaRecord::CheckSectionTypeName(CriteriaRecord::ReadTypeName(Buffer));
  auto Section = std::make_unique<TVeskCriterionSection>(nullptr, std::string());
  Section->LoadBinary(Buffer);
  Section->SetShip(&Craft);
  return std::make_unique<TVeskProjectCriteriaSection>(std::move(Section));
}

TVeskCriterionSection* ProjectCriteriaSection(const TVeskProjectSettings& Settings) {
  const auto* Criteria = dynamic_cast<const TVeskProjectCriteriaSection*>(Settings.GetCriteria());
  return Criteria ? &Criteria->Section() : nullptr;
}

void SetProjectCriteriaSection(TVeskCraft& Craft, std::unique_ptr<TVeskCriterionSection> Section) {
  if (!Section) {
    Craft.GetProjectSettings().SetCriteria(nullptr);
    return;
  }
  Section->SetShip(&Craft);
  Craft.GetProjectSettings().SetCriteria(std::make_unique<TVeskProjectCriteriaSection>(std::move(Section)));
}
