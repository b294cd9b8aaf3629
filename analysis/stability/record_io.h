#pragma once
// The primitives of the criterion records, read as hostile input: a Single must be
// a finite number, a unit system metric or imperial, and an enumeration keeps the
// low byte of its Int32. A short read yields zeros, as the buffer does; the node
// reader refuses the record once the buffer has run short.

#include <cstdint>
#include <string>

#include "analysis/stability/comparison_operator.h"
#include "foundation/unit_conversion.h"

class TVeskFileBuffer;

namespace CriteriaRecord {

float ReadSingle(TVeskFileBuffer& Buffer);
bool ReadBoolean(TVeskFileBuffer& Buffer);
int32_t ReadInt32(TVeskFileBuffer& Buffer);
uint8_t ReadLowByte(TVeskFileBuffer& Buffer);
TVeskUnitSystem ReadUnits(TVeskFileBuffer& Buffer);
TVeskComparisonOperator ReadComparison(TVeskFileBuffer& Buffer);
// Text of older files in Windows-1252 comes back as UTF-8.
std::string ReadText(TVeskFileBuffer& Buffer);
// Throws ECriteriaReadError when the buffer has run short (it has told the user).
void CheckComplete(const TVeskFileBuffer& Buffer);
// The number of records that follow, refused when the bytes left cannot hold them.
int32_t ReadCount(TVeskFileBuffer& Buffer);
// The type name in front of a record, exactly as stored.
std::string ReadTypeName(TVeskFileBuffer& Buffer);
// A root of a list and the project's criteria are sections: any other record there
// would be read misaligned, so another name is refused as unknown.
void CheckSectionTypeName(const std::string& Name);

}  // namespace CriteriaRecord
