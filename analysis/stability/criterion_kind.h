#pragma once
// What every concrete kind of criterion does with its record of parameters
// (TFields): the defaults on Clear, a copy from a node of the same kind, and copies
// of itself. A kind adds its constructor (which clears), its type name and the
// layout of its fields in the record. TBase is the base class, or the shared
// heeling-moment class for the two heeling kinds.

#include <memory>

#include "analysis/stability/criterion.h"

class TVeskCriteriaList;

template <class TKind, class TFields, class TBase = TVeskCriterionBase>
class TVeskCriterionKind : public TBase, public TFields {
public:
  // The base class's defaults, then the kind's; a new criterion is checked when its
  // kind says so.
  void Clear() override {
    TBase::Clear();
    static_cast<TFields&>(*this) = TFields();
    this->CheckMark = TKind::CheckedWhenNew;
  }
  std::unique_ptr<TVeskCriterionBase> CreateCopy() const override {
    return TVeskCriterionBase::CopyOf(static_cast<const TKind&>(*this));
  }

protected:
  explicit TVeskCriterionKind(TVeskCriteriaList* AOwner) : TBase(AOwner) {}
  // The kind's fields only from a node of the same kind.
  void AssignFrom(const TVeskCriterionBase& Source) override {
    TBase::AssignFrom(Source);
    if (const auto* Same = dynamic_cast<const TKind*>(&Source))
      static_cast<TFields&>(*this) = static_cast<const TFields&>(*Same);
  }
};
