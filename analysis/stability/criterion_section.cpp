#include "analysis/stability/criterion_section.h"

#include <charconv>
#include <chrono>
#include <ctime>
#include <thread>

#include "analysis/stability/criterion_factory.h"
#include "analysis/stability/record_io.h"
#include "foundation/file_buffer.h"

namespace {

double LocalDayCount() {
  using namespace std::chrono;
  const system_clock::time_point Now = system_clock::now();
  const std::time_t Seconds = system_clock::to_time_t(Now);
  std::tm Local{};
  localtime_r(&Seconds, &Local);
  const sys_days Date = year(Local.tm_year + 1900) / month(unsigned(Local.tm_mon + 1)) / day(unsigned(Local.tm_mday));
  const sys_days Epoch = year(1899) / December / day(30);
  const double Milliseconds = double(duration_cast<milliseconds>(Now.time_since_epoch()).count() % 1000);
  const double SecondsOfDay = (Local.tm_hour * 60.0 + Local.tm_min) * 60.0 + Local.tm_sec + Milliseconds / 1000.0;
  const double TimeOfDay = SecondsOfDay / 86400.0;
  return double((Date - Epoch).count()) + TimeOfDay;
}

TSectionClock& SectionClock() {
  static TSectionClock Clock;
  return Clock;
}

}  // namespace

void SetSectionClock(TSectionClock Clock) { SectionClock() = std::move(Clock); }

std::string NewSectionID() {
  const double Days = SectionClock() ? SectionClock()() : LocalDayCount();
  char Text[64];
  const std::to_chars_result End = std::to_chars(Text, Text + sizeof Text, Days, std::chars_format::fixed, 8);
  std::string ID(Text, End.ec == std::errc() ? End.ptr : Text);
  while (!ID.empty() && ID.back() == '0') ID.pop_back();
  const size_t Point = ID.find('.');
  if (Point != std::string::npos) ID.erase(Point, 1);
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
