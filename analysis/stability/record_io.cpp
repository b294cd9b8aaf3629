#include "analysis/stability/record_io.h"

#include <cmath>

#include "analysis/stability/criterion.h"
#include "analysis/stability/criterion_factory.h"
#include "foundation/file_buffer.h"
#include "foundation/text_encoding.h"

namespace CriteriaRecord {

float ReadSingle(TVeskFileBuffer& Buffer) {
  float Value = 0;
  Buffer.ReadSingle(Value);
  if (!std::isfinite(Value)) throw ECriteriaReadError("a value of a stability criterion is not a number");
  return Value;
}

bool ReadBoolean(TVeskFileBuffer& Buffer) {
  bool Value = false;
  Buffer.ReadBoolean(Value);
  return Value;
}

int32_t ReadInt32(TVeskFileBuffer& Buffer) {
  int32_t Value = 0;
  Buffer.ReadInt32(Value);
  return Value;
}

uint8_t ReadLowByte(TVeskFileBuffer& Buffer) { return static_cast<uint8_t>(ReadInt32(Buffer) & 0xFF); }

TVeskUnitSystem ReadUnits(TVeskFileBuffer& Buffer) {
  const uint8_t Units = ReadLowByte(Buffer);
  if (Units != usMetric && Units != usImperial)
    throw ECriteriaReadError("a stability criterion has an unknown unit system");
  return static_cast<TVeskUnitSystem>(Units);
}

TVeskComparisonOperator ReadComparison(TVeskFileBuffer& Buffer) {
  return static_cast<TVeskComparisonOperator>(ReadLowByte(Buffer));
}

std::string ReadText(TVeskFileBuffer& Buffer) {
  std::string Text;
  Buffer.ReadString(Text);
  return FileTextToUtf8(Text);
}

void CheckComplete(const TVeskFileBuffer& Buffer) {
  if (Buffer.ReadError()) throw ECriteriaReadError("the stability criteria end too early");
}

int32_t ReadCount(TVeskFileBuffer& Buffer) {
  const int32_t Count = ReadInt32(Buffer);
  CheckComplete(Buffer);
  if (Count < 0 || Count > Buffer.BytesLeft() / MinimumCriterionRecordSize)
    throw ECriteriaReadError("the stability criteria hold an impossible number of items");
  return Count;
}

std::string ReadTypeName(TVeskFileBuffer& Buffer) {
  std::string Name;
  Buffer.ReadString(Name);
  CheckComplete(Buffer);
  return Name;
}

void CheckSectionTypeName(const std::string& Name) {
  if (Name != SectionTypeName) throw ECriteriaReadError(UnknownCriterionTypeText(Name), true);
}

}  // namespace CriteriaRecord
