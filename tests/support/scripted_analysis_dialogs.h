#pragma once
// The analysis windows of the editing commands scripted: each run is given what
// the window is given, may act on it as the window would (change the range, edit
// the list, show a report through the commands) and answers for the window. An
// empty script cancels; every other dialog cancels as well.

#include <deque>
#include <functional>
#include <vector>

#include "support/cancelling_edit_dialogs.h"

class TScriptedAnalysisDialogs final : public TCancellingEditDialogs {
public:
  std::deque<std::function<bool(TVeskCraft&, TVeskHydrostaticsRange&, const TVeskAnalysisCommands&)>>
      HydrostaticsRuns;
  // The range each showing of the hydrostatics form was preset with.
  std::vector<TVeskHydrostaticsRange> PresetRanges;
  std::deque<std::function<bool(TVeskCraft&, TVeskCriteriaList&)>> CriteriaRuns;
  std::deque<std::function<bool(TVeskCraft&, const TVeskAnalysisCommands&)>> ResistanceRuns;
  int CriteriaShown = 0, ResistanceShown = 0;

  bool ExecuteHydrostatics(TVeskCraft& Model, TVeskHydrostaticsRange& Range,
                           const TVeskAnalysisCommands& Commands) override {
    PresetRanges.push_back(Range);
    return RunNext(HydrostaticsRuns, Model, Range, Commands);
  }
  bool ExecuteCriteriaEditor(TVeskCraft& Model, TVeskCriteriaList& List) override {
    ++CriteriaShown;
    return RunNext(CriteriaRuns, Model, List);
  }
  bool ExecuteResistance(TVeskCraft& Model, const TVeskAnalysisCommands& Commands) override {
    ++ResistanceShown;
    return RunNext(ResistanceRuns, Model, Commands);
  }

private:
  template <class TRun, class... TArgs>
  static bool RunNext(std::deque<TRun>& Script, TArgs&&... Args) {
    if (Script.empty()) return false;
    const TRun Run = Script.front();
    Script.pop_front();
    return Run && Run(std::forward<TArgs>(Args)...);
  }
};
