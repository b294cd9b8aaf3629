#pragma once
// TVeskNumberTextBox: the plain text box in which several dialogs hold a number.
// It takes only the characters of a number as they are typed (digits, "-" and
// the separator; editing keys and shortcuts keep working) and reports leaving it,
// and optionally Enter, through OnExit. The conversions read and write its text
// as the program's numbers, locale-independently.

#include <cstdint>
#include <functional>
#include <string>

#include "ui/controls/field_edit.h"

class TVeskNumberTextBox final : public TVeskFieldEdit {
  Q_OBJECT

public:
  explicit TVeskNumberTextBox(QWidget* Parent = nullptr);

  // Runs through GuardUi when the focus leaves for another control and, with
  // EnterRunsExit, on Enter.
  std::function<void()> OnExit;
  bool EnterRunsExit = false;
  // Off: every character is taken.
  bool NumberKeysOnly = true;

  // Empty is 0; a text that is no number throws EConvertError.
  float GetFloat() const;
  // Integer conversion: a text that is no whole number throws EConvertError.
  int32_t GetInteger() const;
  // Fixed notation with Precision significant digits and Decimals decimals.
  void SetFloat(double Value, int Precision, int Decimals);

  // The characters the box takes as typed, besides editing keys.
  static bool IsNumberKey(char Key);

protected:
  void keyPressEvent(QKeyEvent* Event) override;
  void focusOutEvent(QFocusEvent* Event) override;
};
