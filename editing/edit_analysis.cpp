// The commands that open the analyses, and the one way a report reaches the screen.

#include "analysis/stability/criteria_list.h"
#include "editing/edit.h"
#include "editing/reports/design_hydrostatics.h"
#include "foundation/message_dialog.h"
#include "foundation/user_strings.h"
#include "model/craft.h"
#include "model/preferences.h"
#include "model/project_settings.h"
#include "model/undo.h"
#include "platform/busy_cursor.h"
#include "reports/html_viewer.h"

namespace {

TVeskHydrostaticsRange StoredRange(const TVeskProjectSettings& Settings) {
  return {Settings.GetStartDraft(), Settings.GetEndDraft(), Settings.GetDraftStep(), Settings.GetTrim()};
}

}  // namespace

void TVeskEdit::ShowReport(const std::vector<std::string>& Lines, const std::string& Title,
                           TVeskReportPictures Pictures) {
  TVeskHTMLViewer Viewer;
  if (!Viewer.LoadFromStrings(Title, Lines, std::move(Pictures))) return;
  TVeskPreferences& Preferences = Model.GetPreferences();
  int ZoomIndex = Preferences.HTMLReportZoomIndex;
  Viewer.Preview(ZoomIndex);
  Preferences.HTMLReportZoomIndex = ZoomIndex;
}

void TVeskEdit::DesignHydrostatics() {
  if (!Model.GetProjectSettings().GetMainParticularsSet()) {
    ShowMessageDialog(Userstring(96) + "!", mtError, {mbOK});
    return;
  }
  TVeskReport Report;
  {
    TBusyCursor Busy;
    if (!Model.GetProjectSettings().GetDisableSurfaceCheck()) CheckModel(false);
    Report = DesignHydrostaticsReport(Model);
  }
  ShowReport(Report.Lines, Report.Title, std::move(Report.Pictures));
}

TVeskAnalysisCommands TVeskEdit::AnalysisCommands() {
  return {[this] { CheckModel(false); },
          [this](const std::vector<std::string>& Lines, const std::string& Title, TVeskReportPictures Pictures) {
            ShowReport(Lines, Title, std::move(Pictures));
          }};
}

void TVeskEdit::HydrostaticsDialog() {
  if (!Dialogs) return;
  TVeskProjectSettings& Settings = Model.GetProjectSettings();
  const TVeskHydrostaticsRange Before = StoredRange(Settings);
  TVeskHydrostaticsRange Range = Before;
  if (!Dialogs->ExecuteHydrostatics(Model, Range, AnalysisCommands()) || Range == Before) return;
  TVeskProvisionalUndo Undo(Model, Userstring(178));
  Settings.SetStartDraft(Range.StartDraft);
  Settings.SetEndDraft(Range.EndDraft);
  Settings.SetDraftStep(Range.DraftStep);
  Settings.SetTrim(Range.Trim);
  // The setters refuse what is no number, which may leave nothing to undo.
  Undo.Settle(StoredRange(Settings) != Before);
}

void TVeskEdit::EditCriteria() {
  if (!Dialogs) return;
  GlobalCriteriaList().Edit([this](TVeskCriteriaList& List) { return Dialogs->ExecuteCriteriaEditor(Model, List); });
}

void TVeskEdit::ViewResistance() {
  if (Dialogs) Dialogs->ExecuteResistance(Model, AnalysisCommands());
}
