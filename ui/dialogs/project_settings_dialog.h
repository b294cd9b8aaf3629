#pragma once
// TVeskProjectSettingsDialog: "Project settings.", where the user edits the names,
// unit system, main dimensions, hydrostatic constants and the hydrostatic features
// drawn in the model. It only shows values; its edit routine fills it and applies
// it (project_settings_edit.h). Some pages and groups stay hidden in this program:
// the edit routine fills and reads them all the same, so that their settings pass
// through unchanged or normalised.

#include <vector>

#include "foundation/vector_math.h"
#include "ui/dialogs/standard_dialog.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QRadioButton;
class QTabWidget;
class QWidget;
class TVeskColorDialog;
class TVeskCraft;
class TVeskGroupbox;
class TVeskLineEdit;
class TVeskNumInput;
class TVeskStringGrid;

class TVeskProjectSettingsDialog final : public TVeskStandardDialog {
  Q_OBJECT

public:
  explicit TVeskProjectSettingsDialog(QWidget* Parent = nullptr);

  QTabWidget* PageControl1 = nullptr;
  // General.
  TVeskLineEdit* Edit1 = nullptr;   // project name
  TVeskLineEdit* Edit7 = nullptr;   // designer
  TVeskLineEdit* Edit9 = nullptr;   // comment
  TVeskLineEdit* Edit10 = nullptr;  // file created by
  QComboBox* Unitbox = nullptr;     // "Metric", "Imperial"
  QCheckBox* CheckBox1 = nullptr;   // "Shade underwater"
  TVeskColorDialog* Panel4 = nullptr;
  QCheckBox* CheckBox4 = nullptr;   // "Save preview image"
  QCheckBox* CheckBox10 = nullptr;  // "Simplify intersections"
  // Main dimensions.
  TVeskNumInput* LengthBox = nullptr;
  TVeskNumInput* BeamBox = nullptr;
  TVeskNumInput* DraftBox = nullptr;
  TVeskNumInput* MidShip = nullptr;
  QLabel* Label13 = nullptr;       // "Midship location"
  QCheckBox* CheckBox2 = nullptr;  // "Default at 0.5*L"
  QLabel *Label9 = nullptr, *Label10 = nullptr, *Label11 = nullptr, *Label14 = nullptr;
  // The draft marks, aft, mid and forward: "Use mark", location, keel plate.
  TVeskGroupbox *VeskGroupbox2 = nullptr, *VeskGroupbox3 = nullptr, *VeskGroupbox4 = nullptr;
  QCheckBox *CheckBox11 = nullptr, *CheckBox12 = nullptr, *CheckBox13 = nullptr;
  TVeskNumInput *VeskNumInput1 = nullptr, *VeskNumInput2 = nullptr;
  TVeskNumInput *VeskNumInput3 = nullptr, *VeskNumInput4 = nullptr;
  TVeskNumInput *VeskNumInput6 = nullptr, *VeskNumInput7 = nullptr;
  // Hydrostatics.
  TVeskNumInput* DensityBox = nullptr;
  TVeskNumInput* AppendageBox = nullptr;
  QComboBox* ComboBox1 = nullptr;  // coefficients based on
  QCheckBox* CheckBox3 = nullptr;  // "Disable surface check"
  QLabel* Label34 = nullptr;
  TVeskNumInput* ShellThicknessBox = nullptr;
  QLabel* Label35 = nullptr;
  TVeskGroupbox* GroupBox1 = nullptr;
  QCheckBox *CheckBox5 = nullptr, *CheckBox6 = nullptr, *CheckBox7 = nullptr, *CheckBox8 = nullptr,
            *CheckBox9 = nullptr;
  QLabel* Label33 = nullptr;
  QComboBox* ComboBox3 = nullptr;  // "Exact", "Simplifed"
  // Critical points.
  QWidget* TabSheet4 = nullptr;
  TVeskStringGrid* PointGrid = nullptr;
  // Load cases.
  QWidget* TabSheet5 = nullptr;
  QPlainTextEdit* HeelBox = nullptr;
  QRadioButton *RadioButton1 = nullptr, *RadioButton2 = nullptr, *RadioButton3 = nullptr;
  QComboBox* ComboBox2 = nullptr;   // report style
  QCheckBox* CheckBox14 = nullptr;  // "Include shift of COG of tanks"
  QLabel* Label39 = nullptr;        // the project's criteria
  // Longitudinal strength.
  QWidget* LongitudinalStrengthPage = nullptr;
  TVeskNumInput* VeskNumInput8 = nullptr;
  QLabel* Label37 = nullptr;

  double GetLength();
  // Also the midship location while "Default at 0.5*L" is checked.
  void SetLength(double Value);
  double GetBeam();
  void SetBeam(double Value);
  double GetDraft();
  void SetDraft(double Value);
  double GetMidshipLocation();
  void SetMidshipLocation(double Value);
  double GetWaterDensity();
  void SetWaterDensity(double Value);
  double GetAppendageCoefficient();
  void SetAppendageCoefficient(double Value);
  double GetShellThickness();
  void SetShellThickness(double Value);
  // Feet per metre while "Imperial" is chosen, else 1.
  double GetUnitFactor() const;
  void UpdateUnitLabels();
  void ResetPointGrid();
  void SetHeelAngles(const TFloatArray& Angles, int32_t Count);
  // A line that is no number throws EConvertError.
  void GetHeelAngles(TFloatArray& Angles, int32_t& Count) const;
  // Ascending, without near duplicates or negative angles, and starting at 0.
  static void NormalizeHeelAngles(TFloatArray& Angles, int32_t& Count);

  // Hides what this program does not use, shows PageIndex; true for OK.
  bool Execute(TVeskCraft& Ship, int PageIndex);

  void UnitboxClick();
  void CheckBox2Click();
  void CheckBox11Click();
  void CheckBox12Click();
  void CheckBox13Click();

private:
  QWidget* BuildGeneralPage();
  QWidget* BuildDimensionsPage();
  QWidget* BuildHydrostaticsPage();
  QWidget* BuildCriticalPointsPage();
  QWidget* BuildLoadCasesPage();
  QWidget* BuildStrengthPage();
  TVeskGroupbox* BuildDraftMark(QWidget* Parent, int Mark);
  // Every length the dialog shows, in the order of UnitboxClick.
  std::vector<TVeskNumInput*> LengthInputs() const;
  std::vector<QLabel*> UnitLabels() const;
  void EnableMark(int Mark);

  double FUnitFactor = 1;
  struct TMarkControls {
    QCheckBox* UseMark;
    TVeskNumInput *Location, *Thickness;
    QLabel *LocationLabel, *ThicknessLabel, *LocationUnit, *ThicknessUnit;
  };
  TMarkControls FMarks[3]{};
};
