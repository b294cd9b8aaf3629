#include "analysis/stability/criterion_section.h"

#include <chrono>
#include <thread>

#include "analysis/stability/criterion_factory.h"
#include "analysis/stability/record_io.h"
#include "foundation/day_clock.h"
#include "foundation/file_buffer.h"

namespace {

TSectionClock& SectionClock() {
  static TSectionClock Clock;
  return Clock;
}

}  // namespace

void SetSectionClock(TSectionClock Clock) { SectionClock() = std::move(Clock); }

std::string NewSectionID() {
  const double Days = SectionClock() ? SectionClock()() : LocalDayCount();
  std::string ID = DayCountDigits(Days);
  std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return ID;
}

TVeskCriterionSection::TVeskCriterionSection(TVeskCriteriaList* AOwner, std::string AID)
    : TVeskCriterionBase(AOwner), FID(std::move(AID)) {
  Clear();
  Flag1 = false;
  Flag2 = false;
}

const char* TVeskCriterionSection::TypeName() const { return SectionTypeName; }

void TVeskCriterionSection::Clear() {
  TVeskCriterionBase::Clear();
  Comment.clear();
  Author.clear();
  Flag1 = true;
  Flag2 = false;
}

bool TVeskCriterionSection::HasNoSubsections() const {
  for (int i = 0; i < GetCount(); ++i)
    if (dynamic_cast<const TVeskCriterionSection*>(GetChild(i))) return false;
  return true;
}

void TVeskCriterionSection::AssignFrom(const TVeskCriterionBase& Source) {
  TVeskCriterionBase::AssignFrom(Source);
  const auto* Section = dynamic_cast<const TVeskCriterionSection*>(&Source);
  if (!Section) return;
  Comment = Section->Comment;
  Flag1 = Section->Flag1;
  Flag2 = Section->Flag2;
}

void TVeskCriterionSection::LoadFields(TVeskFileBuffer& Buffer) {
  using namespace CriteriaRecord;
  FID = ReadText(Buffer);
  Comment = ReadText(Buffer);
  Author = ReadText(Buffer);
  Flag1 = ReadBoolean(Buffer);
  Flag2 = ReadBoolean(Buffer);
}

void TVeskCriterionSection::SaveFields(TVeskFileBuffer& Buffer) const {
  Buffer.WriteString(FID);
  Buffer.WriteString(Comment);
  Buffer.WriteString(Author);
  Buffer.WriteBoolean(Flag1);
  Buffer.WriteBoolean(Flag2);
}
