#include "analysis/stability/comparison_operator.h"

#include "foundation/user_strings.h"

std::string ComparisonOperatorText(TVeskComparisonOperator Operator) {
  constexpr int FirstText = 587;
  return Operator <= coGreater ? Userstring(FirstText + Operator) : std::string();
}
