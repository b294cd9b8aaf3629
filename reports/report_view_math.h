#pragma once
// The report window's arithmetic, without a window: the zoom entries and the
// zoom factor, the page's size and place on screen, the scroll bars, the mouse
// wheel's step, the page caption and which commands are enabled. The window
// (reports/viewer) fills in the sizes and applies the answers.

#include <array>
#include <string>

#include "platform/canvas.h"

inline constexpr int ZoomEntryCount = 14;
inline constexpr std::array<const char*, ZoomEntryCount> ZoomEntries{
    "50%", "60%", "70%", "80%", "90%", "100%", "110%", "120%", "130%", "140%", "150%", "175%", "200%",
    "Shrink to fit"};

struct TReportScrollBar {
  bool Visible = false;
  int Max = 0;
};

struct TReportActions {
  bool FirstPage = false, PreviousPage = false, NextPage = false, LastPage = false;
  bool PrintDocument = false, SaveDocument = false, PrinterSetup = true;
};

struct TReportViewMath {
  int PageCount = 0;
  int ShownPage = -1;
  // The first page's size in page units (printer pixels).
  int PageWidth = 0, PageHeight = 0;
  // Screen pixels per page unit at 100 %.
  double ScreenFactor = 1.0;
  int ClientWidth = 0, ClientHeight = 0;
  int PanelHeight = 29;
  int ZoomIndex = ZoomEntryCount - 1;

  // An index outside the entries means the last one, "Shrink to fit".
  static int ClampZoomIndex(int Index);
  bool HasPages() const { return PageCount > 0; }
  // The shown page exists.
  bool ShowsPage() const { return ShownPage >= 0 && ShownPage < PageCount; }
  // Screen pixels per page unit.
  double ZoomFactor() const;
  int ScreenPageWidth() const;
  int ScreenPageHeight() const;
  TReportScrollBar VertBar() const;
  TReportScrollBar HorBar() const;
  // Where the page's top-left corner goes for the scroll positions (used only of
  // the bars that are visible).
  TPoint PageOrigin(int VertPosition, int HorPosition) const;
  int WheelStep() const;
  TReportActions Actions(bool PrinterInstalled) const;
  // Caption + ": " + page number + "/" + page count, or empty without a page.
  std::string PageCaption(const std::string& Caption) const;
  // The window's width when it opens WindowHeight high, at least MinWidth.
  int OpeningWidth(int WindowHeight, int MinWidth) const;
  // After the pages were rebuilt: the shown page is kept, but not past the last.
  void ClampShownPage();
};
