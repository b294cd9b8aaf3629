#pragma once
// TVeskResistanceDialog: "Resistance calculations.". The user picks the methods,
// the speed range and the hull data and watches the curves; Report shows the
// resistance report. Every change goes into the model's resistance module at once
// and stays, whether the window closes with OK or Cancel; the whole visit is one
// undo entry, kept only when the module's data changed.
//
// Each row of the "Hull" and "Appendages" pages is open only while a checked
// method needs it (input_rules.h). Check boxes run their handler whenever their
// state changes, also when the data are put into the controls (UpdateData); the
// number boxes, the combo box and the method list run none then.

#include <QTimer>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "editing/edit_dialogs.h"
#include "ui/dialogs/resistance/input_rules.h"
#include "ui/dialogs/standard_dialog.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QSplitter;
class QTabWidget;
class TVeskCheckListBox;
class TVeskNumInput;
class TVeskResistanceModule;

// One row of inputs: a caption, its control (number box, check box or combo box)
// and a unit label; the check boxes have neither caption nor unit.
struct TResistanceInputRow {
  QLabel* Caption = nullptr;
  QWidget* Control = nullptr;
  QLabel* Unit = nullptr;
};

class TVeskResistanceDialog : public TVeskStandardDialog {
  Q_OBJECT

public:
  explicit TVeskResistanceDialog(QWidget* Parent = nullptr);

  // Edits Model's resistance module; Commands shows the report. True for OK.
  bool Execute(TVeskCraft& AModel, const TVeskAnalysisCommands& ACommands);

  // The row's controls are open when a method of Methods is checked.
  virtual void ShowInputsFor(const TResistanceInputRow& Row, TResistanceMethods Methods);
  // ... and Enable is set.
  void ShowInputsForEx(const TResistanceInputRow& Row, TResistanceMethods Methods, bool Enable);
  // The checked entries of the method list: Delft Series '98 and Kaper.
  TResistanceMethods GetCheckedMethods() const;
  // Puts every value of the module into the controls.
  void UpdateData();
  void UpdateInputStates();
  // The curves are drawn again once the current event has been handled, however
  // many changes asked for it.
  void Redraw();
  // The decimals of the displacement and of the area boxes, from the particulars.
  static int DisplacementDecimals(const TVeskSharedInputValues& Data);
  static int AreaDecimals(const TVeskSharedInputValues& Data);

  const TResistanceInputRow& Row(TResistanceInput Input) const { return FRows[Input]; }
  TVeskNumInput* Box(TResistanceInput Input) const;
  // How often the curves were drawn.
  int DrawCount() const { return FDrawCount; }

  QTabWidget* PageControl = nullptr;
  QSplitter* Splitter3 = nullptr;
  QLabel* Image = nullptr;
  QToolButton* Button1 = nullptr;  // "Report"
  TVeskNumInput* StartSpeedBox = nullptr;
  TVeskNumInput* EndSpeedBox = nullptr;
  TVeskNumInput* StepSpeedBox = nullptr;
  TVeskNumInput* VeskNumInput5 = nullptr;  // water temperature
  TVeskCheckListBox* ListBox = nullptr;
  QGroupBox* RadioGroup1 = nullptr;
  QButtonGroup* RadioButtons = nullptr;
  QCheckBox* CheckBox5 = nullptr;  // show data points
  QCheckBox* CheckBox1 = nullptr;  // extract data from model
  QCheckBox* CheckBox2 = nullptr;  // extract transom data
  QCheckBox* CheckBox3 = nullptr;  // extract bulb data
  QCheckBox* CheckBox4 = nullptr;  // estimate entrance angle
  QComboBox* ComboBox1 = nullptr;  // stern type

  // ---- handlers ----
  // A row of the "Hull" and "Appendages" pages (calculations_dialog.cpp).
  struct TBoxSpec;
  void BoxChanged(const TBoxSpec& Spec);
  void StartSpeedChanged();
  void EndSpeedChanged();
  void StepSpeedChanged();
  void WaterTemperatureChanged();
  void MethodClicked(int Index);
  void DisplayModeClicked(int Index);
  void ShowDatapointsClicked();
  void ExtractFromModelClicked();
  void ExtractTransomClicked();
  void ExtractBulbClicked();
  void EstimateEntranceAngleClicked();
  void SternTypeChanged();
  void ReportClicked();

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  QWidget* CreateGeneralPage();
  QWidget* CreateAppendagesPage();
  // The rows of Page, laid out in a grid on a new page.
  QWidget* CreateBoxPage(int Page);
  // A number box of the "General" page.
  TVeskNumInput* AddSpeedBox(class QGridLayout* Grid, int Line, const char* Name, const char* Caption,
                             const char* Unit, void (TVeskResistanceDialog::*Handler)());
  void SetUnitLabels();
  // An extraction switched: when it is on, the hull data are taken again and
  // drawn; the controls show the data afterwards.
  void SetExtraction(bool TVeskSharedInputValues::*Flag, bool Value);
  void RetakeWhen(bool Asked);
  void FillBoxes();
  // Runs a handler; afterwards the first change to the module marks the model changed.
  void Handle(const std::function<void()>& Body);
  void NoteChange();
  void DrawCurves();
  std::vector<uint8_t> ModuleRecord() const;

  TVeskCraft* FModel = nullptr;
  TVeskResistanceModule* FModule = nullptr;
  TVeskAnalysisCommands FCommands;
  std::array<TResistanceInputRow, riInputCount> FRows{};
  QTimer FRedrawTimer;
  int FDrawCount = 0;
  std::vector<uint8_t> FOpeningRecord;
  bool FMarked = false;
};
