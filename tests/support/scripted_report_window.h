#pragma once
// The report window scripted for as long as it lives: it records every report it
// is asked to show and answers with a zoom entry as a user would choose it.

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "reports/html_viewer.h"

class TScriptedReportWindow final : public TReportWindowService {
public:
  TScriptedReportWindow() : FPrevious(GetReportWindowService()) { SetReportWindowService(this); }
  ~TScriptedReportWindow() override { SetReportWindowService(FPrevious); }
  TScriptedReportWindow(const TScriptedReportWindow&) = delete;
  TScriptedReportWindow& operator=(const TScriptedReportWindow&) = delete;

  struct TShown {
    std::string Title;
    std::vector<std::string> Lines;
    int ZoomIndex = 0;
    size_t PageCount = 0;
    // The pictures the IMG elements took.
    size_t Pictures = 0;
  };
  std::vector<TShown> Shown;
  // The zoom entries chosen, one per showing; without one the window closes at
  // the zoom it opened with.
  std::deque<int> ZoomChoices;
  // Runs while the window is open.
  std::function<void(TPageList&, TVeskHTMLViewer&)> Inspect;

  int Execute(TPageList& Pages, TVeskHTMLViewer& Viewer, int ZoomIndex) override {
    Shown.push_back({Viewer.Title(), Viewer.Lines(), ZoomIndex, Pages.size(), Viewer.PictureElements().size()});
    if (Inspect) Inspect(Pages, Viewer);
    if (ZoomChoices.empty()) return ZoomIndex;
    const int Choice = ZoomChoices.front();
    ZoomChoices.pop_front();
    return Choice;
  }

private:
  TReportWindowService* FPrevious;
};
