#pragma once
// TVeskDXFExport2DDialog: the options of writing stations, buttocks and
// waterlines as 2D polylines to DXF: the longest segment, the export folder and
// the unit of the written coordinates.

#include <string>

#include "ui/dialogs/modal_form.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;
class TVeskNumInput;

class TVeskDXFExport2DDialog final : public TVeskModalForm {
  Q_OBJECT

public:
  explicit TVeskDXFExport2DDialog(QWidget* Parent = nullptr);

  QLabel* Label1 = nullptr;
  TVeskNumInput* Edit1 = nullptr;  // segment length
  QLabel* Label3 = nullptr;        // the unit's name
  QLabel* Label7 = nullptr;
  QLineEdit* Edit3 = nullptr;  // the folder, read-only
  QToolButton* SpeedButton1 = nullptr;
  QLabel* Label4 = nullptr;
  QComboBox* ComboBox1 = nullptr;  // the units, in the order of TVeskDXFExportUnits
  QCheckBox* CheckBox1 = nullptr;  // "Create individual files"
  QToolButton* BitBtn1 = nullptr;
  QToolButton* BitBtn2 = nullptr;

  bool Execute();
  void UpdateUnitLabel();
  double GetSegmentLength();
  // With a trailing "/" unless empty: on Linux a trailing backslash would be part
  // of the folder's name.
  std::string GetExportDirectory() const;
  void SetExportDirectory(const std::string& Directory);
  void SpeedButton1Click();
  // The folder the user chooses, starting in StartFolder; empty when cancelled.
  static std::string BrowseForFolder(const std::string& Title, const std::string& StartFolder);
};
