#pragma once
// TVeskPreferencesDialog: "Preferences.", where the user sets the colours of the
// drawing, the control-point size, the language, the undo memory, the columns of
// the hydrostatics report and the font and borders of the reports. It shows values
// and keeps working copies of the two report lists; its edit routine fills it and
// applies it (preferences_edit.h). "Reset" is the exception: it resets the colours
// of the preferences at once.

#include <span>
#include <vector>

#include "model/preferences.h"
#include "platform/font_chooser.h"
#include "ui/dialogs/modal_form.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QSlider;
class QTabWidget;
class QToolButton;
class TVeskCheckListBox;
class TVeskNumInput;

// One colour of the preferences and the panel that shows it.
struct TVeskPreferenceColor {
  const char* Panel;
  const char* Caption;
  int Page;  // 0 General, 1 Hullform, 4 Tanks
  TColor (*Get)(const TVeskPreferences& Preferences);
  void (*Set)(TVeskPreferences& Preferences, TColor Value);
};
std::span<const TVeskPreferenceColor> PreferenceColors();

class TVeskPreferencesDialog final : public TVeskModalForm {
  Q_OBJECT

public:
  explicit TVeskPreferencesDialog(QWidget* Parent = nullptr);

  QToolButton* ResetButton = nullptr;
  QToolButton* OKButton = nullptr;
  QToolButton* CancelButton = nullptr;
  QTabWidget* PageControl1 = nullptr;
  QComboBox* ComboBox1 = nullptr;          // language, sorted
  TVeskNumInput* VeskNumInput1 = nullptr;  // undo memory, 0..25 MB
  QSlider* TrackBar1 = nullptr;            // control point size 1..3
  TVeskCheckListBox* HydReport = nullptr;
  QToolButton* Button1 = nullptr;  // the font chooser
  QCheckBox* CheckBox1 = nullptr;  // "Show table borders"
  TVeskNumInput* TanksAlpha = nullptr;
  TVeskNumInput* VeskNumInput3 = nullptr;  // hull alpha in load cases
  TVeskNumInput* VeskNumInput2 = nullptr;  // tank alpha in load cases
  TVeskCheckListBox* LoadReport = nullptr;
  QCheckBox* Loadcaseheader = nullptr;

  // The working copies of the report lists, and the font the chooser holds.
  TVeskHydrostaticsReport HydReportItems;
  TVeskLoadCaseReport LoadReportItems;
  TFontChoice ReportFont;

  // Shows the preferences of Model; true for OK.
  bool Execute(TVeskCraft& Model);
  void FillFromPreferences();
  void FillHydReport();
  void FillLoadReport();
  // The colour panel of PreferenceColors()[Index].
  QFrame* ColorPanel(size_t Index) const { return FPanels.at(Index); }
  TColor PanelColor(size_t Index) const;

  void ResetClick();
  void Button1Click();
  void ColorPanelClick(size_t Index);
  // The user clicked the check of entry Row, or dragged an entry from OldRow to NewRow.
  void HydReportClickCheck(int Row);
  void HydReportDragDrop(int OldRow, int NewRow);
  void LoadReportClickCheck(int Row);
  void LoadReportDragDrop(int OldRow, int NewRow);

private:
  QWidget* BuildGeneralPage();
  QWidget* BuildColorPage(int Page, const char* Name);
  QWidget* BuildHydrostaticsPage();
  QWidget* BuildReportPage();
  QWidget* BuildTanksPage();
  QWidget* BuildLoadCasesPage();
  void AddColorPanels(QWidget* Page, int PageIndex, class QGridLayout& Grid);
  void SetPanelColor(size_t Index, TColor Color);

  TVeskCraft* FModel = nullptr;
  std::vector<QFrame*> FPanels;
  std::vector<TColor> FPanelColors;
  // The item of each entry of the two lists: an item of an unknown kind has none.
  std::vector<size_t> FHydRows, FLoadRows;
};
