#pragma once
// How the attained value of a criterion must compare with its required value. One
// byte; files store it as an Int32 of which the reader keeps the low byte, so a
// criterion may hold a value beyond the five named ones.

#include <cstdint>
#include <string>

enum TVeskComparisonOperator : uint8_t { coLess, coLessOrEqual, coEqual, coGreaterOrEqual, coGreater };

// The user's text of the operator ("less than" .. "greater"); empty for any other value.
std::string ComparisonOperatorText(TVeskComparisonOperator Operator);
