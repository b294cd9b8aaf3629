#include "foundation/day_clock.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace {

constexpr std::chrono::sys_days Epoch = std::chrono::year(1899) / std::chrono::December / std::chrono::day(30);

TDayClock& ReportClock() {
  static TDayClock Clock;
  return Clock;
}

}  // namespace

double LocalDayCount() {
  using namespace std::chrono;
  const system_clock::time_point Now = system_clock::now();
  const std::time_t Seconds = system_clock::to_time_t(Now);
  std::tm Local{};
  localtime_r(&Seconds, &Local);
  const sys_days Date = year(Local.tm_year + 1900) / month(unsigned(Local.tm_mon + 1)) / day(unsigned(Local.tm_mday));
  const double Milliseconds = double(duration_cast<milliseconds>(Now.time_since_epoch()).count() % 1000);
  const double SecondsOfDay = (Local.tm_hour * 60.0 + Local.tm_min) * 60.0 + Local.tm_sec + Milliseconds / 1000.0;
  return double((Date - Epoch).count()) + SecondsOfDay / 86400.0;
}

void SetReportClock(TDayClock Clock) { ReportClock() = std::move(Clock); }

double ReportNow() { return ReportClock() ? ReportClock()() : LocalDayCount(); }

std::string DayCountDigits(double Days) {
  char Text[64];
  const std::to_chars_result End = std::to_chars(Text, Text + sizeof Text, Days, std::chars_format::fixed, 8);
  std::string Digits(Text, End.ec == std::errc() ? End.ptr : Text);
  while (!Digits.empty() && Digits.back() == '0') Digits.pop_back();
  const size_t Point = Digits.find('.');
  if (Point != std::string::npos) Digits.erase(Point, 1);
  return Digits;
}

std::string DayCountToText(double Days) {
  using namespace std::chrono;
  if (!std::isfinite(Days) || std::fabs(Days) > 3.0e6) Days = 0;
  const double WholeDays = std::floor(Days);
  const year_month_day Date{Epoch + days(static_cast<int>(WholeDays))};
  const int Minutes = std::min(static_cast<int>(std::floor((Days - WholeDays) * 1440.0 + 1e-6)), 1439);
  char Text[64];
  std::snprintf(Text, sizeof Text, "%04d-%02u-%02u %02d:%02d", int(Date.year()), unsigned(Date.month()),
                unsigned(Date.day()), Minutes / 60, Minutes % 60);
  return Text;
}
