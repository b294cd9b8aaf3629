#pragma once
// TVeskHydrostaticsForm: "Hydrostatics", the small window of the hydrostatics
// table. The user enters a start draft, an end draft and a draft step and presses
// "Calculate"; each press makes a new report of the hydrostatics at every draft of
// the range. The trim stays hidden and at 0 in this program.

#include "editing/edit_dialogs.h"
#include "ui/dialogs/modal_form.h"

class QLabel;
class TVeskNumberTextBox;

class TVeskHydrostaticsForm final : public TVeskModalForm {
  Q_OBJECT

public:
  explicit TVeskHydrostaticsForm(QWidget* Parent = nullptr);

  QToolButton* Button2 = nullptr;  // "Calculate"
  QToolButton* Button1 = nullptr;  // "Close"
  TVeskNumberTextBox* Edit1 = nullptr;  // start draft
  TVeskNumberTextBox* Edit2 = nullptr;  // end draft
  TVeskNumberTextBox* Edit3 = nullptr;  // draft step
  TVeskNumberTextBox* Edit4 = nullptr;  // trim
  QLabel* Label4 = nullptr;
  // The length unit beside the four edits.
  QLabel *_Label5 = nullptr, *_Label11 = nullptr, *_Label10 = nullptr, *Label9 = nullptr;

  // The values as typed: empty is 0, a text that is no number throws EConvertError.
  float GetStartDraft() const;
  float GetEndDraft() const;
  float GetDraftStep() const;
  float GetTrim() const;
  // Fixed-point with 3 decimals.
  void SetStartDraft(float Value);
  void SetEndDraft(float Value);
  void SetDraftStep(float Value);
  void SetTrim(float Value);

  // Shows the form for Ship; true when it was closed with "Close". Commands check
  // the model before a table and show the report.
  bool Execute(TVeskCraft& Ship, const TVeskAnalysisCommands& Commands);

  void Button2Click();

protected:
  void showEvent(QShowEvent* Event) override;
  // "Close" hands the four values back: a box that is no number is told to the
  // user and keeps the form open.
  bool CloseQuery() override;

private:
  TVeskCraft* FShip = nullptr;
  const TVeskAnalysisCommands* FCommands = nullptr;
};
