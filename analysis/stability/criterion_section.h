#pragma once
// TVeskCriterionSection: a named group of criteria and further sections, with its
// own identity, the text of what it is valid for, its author and two stored flags.

#include <functional>
#include <memory>
#include <string>

#include "analysis/stability/criterion.h"

// The identity of a new section: the local date and time as a day count with up to
// 8 decimals, as digits only (2.5 days gives "25"). It pauses for a millisecond, so
// that the next one differs.
std::string NewSectionID();

// The clock of NewSectionID: days since 30 December 1899, the fraction being the
// time of day. Tests set their own; an empty one puts back the computer's local time.
using TSectionClock = std::function<double()>;
void SetSectionClock(TSectionClock Clock);

class TVeskCriterionSection : public TVeskCriterionBase {
public:
  // A new section has an identity of its own (NewSectionID).
  explicit TVeskCriterionSection(TVeskCriteriaList* AOwner) : TVeskCriterionSection(AOwner, NewSectionID()) {}
  // A section with the given identity: a reader passes none, the record brings it.
  TVeskCriterionSection(TVeskCriteriaList* AOwner, std::string AID);

  const char* TypeName() const override;
  // Keeps the identity; the comment and author go, Flag1 is set and Flag2 cleared.
  void Clear() override;
  // A new section for the same list, so with a new identity and no author.
  std::unique_ptr<TVeskCriterionBase> CreateCopy() const override { return CopyOf(*this); }
  // True when no child is a section.
  bool HasNoSubsections() const;

  const std::string& GetID() const { return FID; }

  std::string Comment;  // "Valid for"
  std::string Author;
  bool Flag1 = false;
  bool Flag2 = false;

protected:
  // Comment and flags from a section; identity and author stay.
  void AssignFrom(const TVeskCriterionBase& Source) override;
  void LoadFields(TVeskFileBuffer& Buffer) override;
  void SaveFields(TVeskFileBuffer& Buffer) const override;

private:
  std::string FID;
};
