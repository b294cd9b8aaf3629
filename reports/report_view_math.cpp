#include "reports/report_view_math.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace {

int Rounded(double Value) { return static_cast<int>(std::nearbyint(Value)); }

// The number before "%", over 100; 1 for an unreadable one.
double PercentEntry(const char* Entry) {
  int Percent = 0;
  const char* End = Entry + std::strlen(Entry);
  const std::from_chars_result R = std::from_chars(Entry, End, Percent);
  if (R.ec != std::errc() || *R.ptr != '%') return 1.0;
  return Percent / 100.0;
}

}  // namespace

int TReportViewMath::ClampZoomIndex(int Index) {
  return Index < 0 || Index >= ZoomEntryCount ? ZoomEntryCount - 1 : Index;
}

double TReportViewMath::ZoomFactor() const {
  const int Index = ClampZoomIndex(ZoomIndex);
  double Factor = 1.0;
  if (std::strchr(ZoomEntries[Index], '%')) {
    Factor = PercentEntry(ZoomEntries[Index]);
  } else if (HasPages()) {
    const int Width = Rounded(PageWidth * ScreenFactor), Height = Rounded(PageHeight * ScreenFactor);
    if (Width > 0 && Height > 0)
      Factor = std::min(double(ClientWidth) / Width, double(ClientHeight - PanelHeight) / Height);
  }
  return Factor * ScreenFactor;
}

int TReportViewMath::ScreenPageWidth() const { return HasPages() ? Rounded(PageWidth * ZoomFactor()) : 0; }

int TReportViewMath::ScreenPageHeight() const { return HasPages() ? Rounded(PageHeight * ZoomFactor()) : 0; }

TReportScrollBar TReportViewMath::VertBar() const {
  const int Height = ScreenPageHeight();
  if (Height <= ClientHeight - PanelHeight) return {};
  return {true, Height + PanelHeight - ClientHeight};
}

TReportScrollBar TReportViewMath::HorBar() const {
  const int Width = ScreenPageWidth();
  if (Width <= ClientWidth) return {};
  return {true, Width - ClientWidth};
}

TPoint TReportViewMath::PageOrigin(int VertPosition, int HorPosition) const {
  int X = std::max(0, (ClientWidth - ScreenPageWidth()) / 2);
  int Y = std::max(PanelHeight, PanelHeight + (ClientHeight - PanelHeight - ScreenPageHeight()) / 2);
  if (VertBar().Visible) Y -= VertPosition;
  if (HorBar().Visible) X -= HorPosition;
  return TPoint{X, Y};
}

int TReportViewMath::WheelStep() const { return Rounded(ZoomFactor() * 40); }

TReportActions TReportViewMath::Actions(bool PrinterInstalled) const {
  TReportActions A;
  A.FirstPage = A.PreviousPage = HasPages() && ShownPage > 0;
  A.NextPage = A.LastPage = ShownPage < PageCount - 1;
  A.PrintDocument = A.SaveDocument = HasPages();
  if (A.PrintDocument && !PrinterInstalled) A.PrintDocument = A.PrinterSetup = false;
  return A;
}

std::string TReportViewMath::PageCaption(const std::string& Caption) const {
  if (!ShowsPage()) return std::string();
  return Caption + ": " + std::to_string(ShownPage + 1) + "/" + std::to_string(PageCount);
}

int TReportViewMath::OpeningWidth(int WindowHeight, int MinWidth) const {
  const int FromHeight = Rounded((WindowHeight - PanelHeight) * 0.75);
  const int FromPage = Rounded(PageWidth * ScreenFactor);
  return std::max({FromHeight, FromPage, MinWidth});
}

void TReportViewMath::ClampShownPage() {
  if (PageCount == 0) ShownPage = -1;
  else ShownPage = std::clamp(ShownPage, 0, PageCount - 1);
}
