#pragma once
// The project's own stability criteria: one section that belongs to no list,
// attached to its model, held by the model's project settings through their seam.

#include <memory>

#include "model/project_criteria.h"

class TVeskCraft;
class TVeskCriterionSection;
class TVeskFileBuffer;
class TVeskProjectSettings;

class TVeskProjectCriteriaSection final : public TVeskProjectCriteria {
public:
  explicit TVeskProjectCriteriaSection(std::unique_ptr<TVeskCriterionSection> ASection);
  ~TVeskProjectCriteriaSection() override;
  // The section takes the model's version first.
  void SaveBinary(TVeskFileBuffer& Buffer, TVeskFileVersion Version) override;
  TVeskCriterionSection& Section() const { return *FSection; }

private:
  std::unique_ptr<TVeskCriterionSection> FSection;
};

// Reads the criteria of a model's project settings: the type name of a section, then
// a section without parent or list, attached to Craft. Throws ECriteriaReadError for
// a damaged record.
std::unique_ptr<TVeskProjectCriteria> ReadProjectCriteriaSection(TVeskFileBuffer& Buffer, TVeskCraft& Craft);

// The project's section; nullptr when the project has no criteria.
TVeskCriterionSection* ProjectCriteriaSection(const TVeskProjectSettings& Settings);
// Gives the project Section (nullptr: no criteria), attached to Craft.
void SetProjectCriteriaSection(TVeskCraft& Craft, std::unique_ptr<TVeskCriterionSection> Section);
