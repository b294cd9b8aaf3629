#pragma once
// The dialogs that ask for three numbers in text boxes: the extrusion vector, and
// the rotation, scale or translation vector. Leaving a box rewrites its number in
// the program's notation; OK closes only when all three are numbers.

#include <string>

#include "ui/dialogs/modal_form.h"
#include "ui/dialogs/number_text_box.h"

class QLabel;
class QToolButton;

class TVeskVectorDialog : public TVeskModalForm {
  Q_OBJECT

public:
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* Label4 = nullptr;
  TVeskNumberTextBox* Edit1 = nullptr;
  TVeskNumberTextBox* Edit2 = nullptr;
  TVeskNumberTextBox* Edit3 = nullptr;
  // The unit text beside each box.
  QLabel* UnitLabels[3] = {};

  // Empty is 0; a text that is no number throws EConvertError.
  float GetXValue() const { return Edit1->GetFloat(); }
  float GetYValue() const { return Edit2->GetFloat(); }
  float GetZValue() const { return Edit3->GetFloat(); }
  // Fixed notation, 4 decimals.
  void SetXValue(float Value) { SetValue(*Edit1, Value); }
  void SetYValue(float Value) { SetValue(*Edit2, Value); }
  void SetZValue(float Value) { SetValue(*Edit3, Value); }

  void Edit1Exit() { Rewrite(*Edit1); }
  void Edit2Exit() { Rewrite(*Edit2); }
  void Edit3Exit() { Rewrite(*Edit3); }

protected:
  struct TTexts {
    const char* Caption;
    const char* Rows[3];
    const char* UnitLabelNames[3];
    const char* Unit;
    const char* ButtonNames[2];
    const char* ButtonCaptions[2];
  };
  TVeskVectorDialog(QWidget* Parent, const TTexts& Texts);

  void SetUnitText(const std::string& UnitText);
  bool CloseQuery() override;

  // The OK and Cancel buttons, named by the descendant.
  QToolButton* FOkButton = nullptr;
  QToolButton* FCancelButton = nullptr;

private:
  static void SetValue(TVeskNumberTextBox& Box, float Value);
  static void Rewrite(TVeskNumberTextBox& Box);
};

// "Extrusion vector": Enter in a box also rewrites it.
class TVeskExtrudeDialog final : public TVeskVectorDialog {
  Q_OBJECT

public:
  explicit TVeskExtrudeDialog(QWidget* Parent = nullptr);

  QToolButton* BitBtn1 = nullptr;  // OK
  QToolButton* BitBtn2 = nullptr;  // Cancel

  // The unit text beside the boxes, then modal; true on OK.
  bool Execute(const std::string& UnitText);
};

class TVeskRotateDialog final : public TVeskVectorDialog {
  Q_OBJECT

public:
  explicit TVeskRotateDialog(QWidget* Parent = nullptr);

  QToolButton* OKButton = nullptr;
  QToolButton* CancelButton = nullptr;

  bool Execute(const std::string& Caption, const std::string& UnitText);
};
