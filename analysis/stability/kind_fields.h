#pragma once
// What every criterion kind does with its own record of parameters.

#include "analysis/stability/comparison_operator.h"
#include "analysis/stability/record_io.h"

class TVeskCriterionBase;

namespace KindFields {

// The fields of Target's kind from Source when Source is of that kind (or derives
// from it); nothing otherwise.
template <class TKind, class TFields>
void CopyWhenSameKind(TFields& Target, const TVeskCriterionBase& Source) {
  if (const auto* Same = dynamic_cast<const TKind*>(&Source)) Target = static_cast<const TFields&>(*Same);
}

inline TVeskComparisonOperator ReadComparison(TVeskFileBuffer& Buffer) {
  return static_cast<TVeskComparisonOperator>(CriteriaRecord::ReadLowByte(Buffer));
}

}  // namespace KindFields
