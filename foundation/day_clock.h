#pragma once
// The program's date-time value where files and reports show it: days since
// 30 December 1899, the fraction being the local time of day.

#include <functional>
#include <string>

double LocalDayCount();

// The clock of the reports (picture names, page footers). Tests set a fixed one;
// an empty one puts back LocalDayCount.
using TDayClock = std::function<double()>;
void SetReportClock(TDayClock Clock);
double ReportNow();

// A day count with its 8 decimals as digits only: trailing zeros and then the
// point are dropped, so 45000.5 gives "450005" and 45000.0 gives "45000".
std::string DayCountDigits(double Days);
// "yyyy-mm-dd hh:nn" in local time, the same in every locale.
std::string DayCountToText(double Days);
