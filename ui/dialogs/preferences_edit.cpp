/*
 * Runs the preferences dialog for a model and carries the accepted choices back into its
 * preferences. EditPreferences sets part of the dialog, translates it, fills the language box and
 * shows it; nothing further happens unless Execute returns true. Then Apply copies the controls,
 * ApplyLanguage switches the language if the name differs, the model is refreshed and the
 * preferences are saved.
 */
#include "ui/dialogs/preferences_edit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QMdiSubWindow>
#include <QSlider>

#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "foundation/language_file.h"
#include "model/craft.h"
#include "model/preferences.h"
#include "platform/qt/form_translation.h"
#include "ui/controls/num_input.h"
#include "ui/dialogs/preferences_dialog.h"

namespace {

// Compared as QString, so that letters outside ASCII also match regardless of case; the
// std::string bytes are read as UTF-8.
bool SameName(const std::string& A, const std::string& B) {
  return QString::fromStdString(A).compare(QString::fromStdString(B), Qt::CaseInsensitive) == 0;
}

// "English" and every language file, each once; the one in use is selected.
void FillLanguages(QComboBox& Box, const std::string& Current) {
  std::vector<std::string> Names{"English"};
  for (const std::string& Name : LanguageNames())
    if (!SameName(Name, "English")) Names.push_back(Name);
  QStringList Items;
  for (const std::string& Name : Names) Items << QString::fromStdString(Name);
  Items.sort(Qt::CaseInsensitive);
  Box.addItems(Items);
  // The first item stays selected if no name matches Current. The list holds at least "English",
  // so index 0 exists.
  Box.setCurrentIndex(0);
  for (int i = 0; i < Box.count(); ++i)
    if (SameName(Box.itemText(i).toStdString(), Current)) Box.setCurrentIndex(i);
}

// Halves round away from zero: 12.5 becomes 13, where a plain cast would give 12.
int32_t Rounded(TVeskNumInput* Input) { return static_cast<int32_t>(std::lround(static_cast<double>(Input->GetValue()))); }

void Apply(TVeskPreferencesDialog& D, TVeskPreferences& P) {
  P.PointSize = D.TrackBar1->value();
  const std::span<const TVeskPreferenceColor> Colors = PreferenceColors();
  // Panel i of the dialog belongs to entry i of PreferenceColors().
  for (size_t i = 0; i < Colors.size(); ++i) Colors[i].Set(P, D.PanelColor(i));
  P.TankTransparency = Rounded(D.TanksAlpha);
  P.LoadCaseHullTransparency = Rounded(D.VeskNumInput3);
  P.LoadCaseTankTransparency = Rounded(D.VeskNumInput2);
  P.HydrostaticsReport = D.HydReportItems;
  P.LoadCaseReport = D.LoadReportItems;
  P.LoadCaseHeader = D.Loadcaseheader->isChecked();
  P.MaxUndoMemory = D.VeskNumInput1->GetAsInteger();
  P.HTMLShowTableBorders = D.CheckBox1->isChecked();
  P.HTMLReportFontSize = D.ReportFont.Size;
  P.HTMLReportFontName = D.ReportFont.Name;
}

void ApplyLanguage(TVeskPreferences& P, const std::string& Chosen) {
  // A name that differs only in case counts as unchanged, so the stored spelling stays and no file
  // is loaded again.
  if (SameName(Chosen, P.LanguageFile)) return;
  P.LanguageFile = Chosen;
  // Without its file (English has none) the language comes with the next start.
  if (!LanguageFileExists(Chosen)) return;
  LoadLanguage(Chosen);
  TranslateOpenWindows();
}

}  // namespace

void TranslateOpenWindows() {
  for (QWidget* Window : QApplication::topLevelWidgets()) {
    TranslateForm(Window);
    for (QMdiSubWindow* Child : Window->findChildren<QMdiSubWindow*>())
      if (Child->widget()) TranslateForm(Child->widget());
  }
}

bool EditPreferences(TVeskCraft& Model, QWidget* Owner) {
  TVeskPreferences& Preferences = Model.GetPreferences();
  TVeskPreferencesDialog Dialog(Owner);
  Dialog.HydReportItems = Preferences.HydrostaticsReport;
  Dialog.LoadReportItems = Preferences.LoadCaseReport;
  Dialog.Loadcaseheader->setChecked(Preferences.LoadCaseHeader);
  TranslateForm(&Dialog);
  // The names go in after the translation, so it cannot touch them.
  FillLanguages(*Dialog.ComboBox1, Preferences.LanguageFile);
  if (!Dialog.Execute(Model)) return false;
  Apply(Dialog, Preferences);
  ApplyLanguage(Preferences, Dialog.ComboBox1->currentText().toStdString());
  Model.FireAllEvents();
  Model.Redraw();
  // Saved last, so that the new language name is written too.
  Preferences.Save();
  return true;
}
