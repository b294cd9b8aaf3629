#pragma once
// TVeskNewModelDialog: the main data of a new model. Execute shows the boxes in
// the program's notation; OK closes only when all five are numbers.

#include <cstdint>

#include "ui/dialogs/modal_form.h"
#include "ui/dialogs/number_text_box.h"

class QComboBox;
class QFrame;
class QLabel;
class QToolButton;

class TVeskNewModelDialog final : public TVeskModalForm {
  Q_OBJECT

public:
  explicit TVeskNewModelDialog(QWidget* Parent = nullptr);

  // Each count is held to MinPointCount..MaxPointCount: their product is the
  // number of faces of the new model.
  static constexpr int32_t MinPointCount = 3;
  static constexpr int32_t MaxPointCount = 1000;

  TVeskNumberTextBox* Edit1 = nullptr;  // points lengthwise
  TVeskNumberTextBox* Edit2 = nullptr;  // points vertically
  TVeskNumberTextBox* Edit3 = nullptr;  // length
  TVeskNumberTextBox* Edit4 = nullptr;  // beam
  TVeskNumberTextBox* Edit5 = nullptr;  // draft
  QComboBox* ComboBox1 = nullptr;       // units: 0 metres, 1 feet
  QFrame* Panel3 = nullptr;
  QToolButton* BitBtn1 = nullptr;
  QToolButton* BitBtn2 = nullptr;

  // A text that is no number throws EConvertError.
  float GetLength() const { return Edit3->GetFloat(); }
  float GetBeam() const { return Edit4->GetFloat(); }
  float GetDraft() const { return Edit5->GetFloat(); }
  int32_t GetLongitudinalPointCount() const { return HeldCount(Edit1->GetInteger()); }
  int32_t GetVerticalPointCount() const { return HeldCount(Edit2->GetInteger()); }
  // Fixed notation, 3 decimals.
  void SetLength(float Value) { SetDimension(*Edit3, Value); }
  void SetBeam(float Value) { SetDimension(*Edit4, Value); }
  void SetDraft(float Value) { SetDimension(*Edit5, Value); }
  void SetLongitudinalPointCount(int32_t Value) { SetCount(*Edit1, Value); }
  void SetVerticalPointCount(int32_t Value) { SetCount(*Edit2, Value); }

  // Every box passes through its get and set, then modal; true on OK.
  bool Execute();

protected:
  bool CloseQuery() override;

private:
  static int32_t HeldCount(int32_t Value);
  static void SetDimension(TVeskNumberTextBox& Box, float Value);
  static void SetCount(TVeskNumberTextBox& Box, int32_t Value);
  void Normalise();
};
