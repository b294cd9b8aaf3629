#include "ui/dialogs/criteria/tree_rules.h"

#include "analysis/stability/criterion_section.h"

namespace {

const TVeskCriterionSection* AsSection(const TVeskCriterionBase* Node) {
  return dynamic_cast<const TVeskCriterionSection*>(Node);
}

bool IsInside(const TVeskCriterionBase* Node, const TVeskCriterionBase* Ancestor) {
  for (; Node; Node = Node->GetParent())
    if (Node == Ancestor) return true;
  return false;
}

// A section that takes nodes dropped or added.
bool IsOpenSection(const TVeskCriterionBase* Node) {
  return IsSection(Node) && !Node->GetLocked() && Node->GetEditable();
}

}  // namespace

TCriteriaImage NodeImage(const TVeskCriterionBase& Node) {
  if (!Node.GetEditable()) return ciBuiltIn;
  return Node.GetLocked() ? ciLocked : ciUnlocked;
}

TCriteriaStateImage NodeStateImage(const TVeskCriterionBase& Node) {
  if (const TVeskCriterionSection* Section = AsSection(&Node)) return Section->HasNoSubsections() ? csCriteriaSet : csNone;
  return Node.CheckMark ? csChecked : csUnchecked;
}

bool IsSection(const TVeskCriterionBase* Node) { return AsSection(Node) != nullptr; }

bool CanDrag(const TVeskCriterionBase* Source) { return Source && Source->GetEditable() && !Source->GetLocked(); }

bool CanDrop(const TVeskCriterionBase* Source, const TVeskCriterionBase* Target) {
  if (!CanDrag(Source) || !IsOpenSection(Target)) return false;
  if (IsSection(Source)) return !IsInside(Target, Source);
  return Target != Source->GetParent() && AsSection(Target)->HasNoSubsections();
}

TCriteriaActionStates CriteriaActionStates(const TVeskCriterionBase* Selected) {
  TCriteriaActionStates States;
  const bool Locked = Selected && Selected->GetLocked();
  const bool Section = IsSection(Selected);
  States.NewSection = !Selected || (Section && !Locked);
  States.AddCriterion = Section && !Locked;
  States.Delete = Selected && Selected->GetEditable();
  States.Copy = States.Delete || (Section && AsSection(Selected)->HasNoSubsections());
  return States;
}
