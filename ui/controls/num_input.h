#pragma once
// TVeskNumInput: the number field of every dialog. While the user types it takes
// only the characters of a number and holds the digits before and after the
// separator to the field's size (num_input_rules.h); it keeps the value in
// extended precision, optionally within Min..Max, shows it right-aligned or
// centred while it is not being edited, and fires OnBeforeSetValue and
// OnAfterSetValue around every change the user makes. A value set in code within
// the range fires no event.
//
// The text is never limited with QLineEdit's maximum length: that would cut the
// text a value is shown with ("-123456789.12" has 13 characters).

#include <cstdint>
#include <string>

#include "ui/controls/control_types.h"
#include "ui/controls/field_edit.h"
#include "ui/controls/num_input_rules.h"

class TVeskNumInput : public TVeskFieldEdit {
  Q_OBJECT

public:
  explicit TVeskNumInput(QWidget* Parent = nullptr);

  // How the text is shown while the field is not being edited.
  TAlignment GetAlignment() const { return FAlignment; }
  void SetAlignment(TAlignment Value);
  bool GetAllowRelativeValues() const { return FFormat.AllowRelativeValues; }
  void SetAllowRelativeValues(bool Value) { FFormat.AllowRelativeValues = Value; }
  // Entering the field by keyboard selects the whole text; off puts the caret at
  // the start.
  bool GetAutoSelect() const { return FAutoSelect; }
  void SetAutoSelect(bool Value) { FAutoSelect = Value; }
  int GetDecimals() const { return FFormat.Decimals; }
  void SetDecimals(int Value);
  int GetDigits() const { return FFormat.Digits; }
  void SetDigits(int Value);
  TDataType GetDataType() const { return FFormat.DataType; }
  void SetDataType(TDataType Value);
  // Set Max before Min, as the bounds hold each other: a Min above Max becomes
  // Max, a Max at or below Min becomes Min; the value follows into the range.
  long double GetMax() const { return FMax; }
  void SetMax(long double Value);
  long double GetMin() const { return FMin; }
  void SetMin(long double Value);
  bool GetOutOfRangeMessage() const { return FOutOfRangeMessage; }
  void SetOutOfRangeMessage(bool Value) { FOutOfRangeMessage = Value; }
  // Enter moves to the next control.
  bool GetTabOnEnterKey() const { return FTabOnEnterKey; }
  void SetTabOnEnterKey(bool Value) { FTabOnEnterKey = Value; }
  // The colour of the shown number (a difference shown green or red).
  QColor GetFontColor() const { return FFontColor; }
  void SetFontColor(const QColor& Value);
  // Holds the value within Min..Max; switching it on brings the value into range.
  bool GetValidate() const { return FValidate; }
  void SetValidate(bool Value);

  // The value as displayed: the text parsed (empty is 0), rounded to Decimals.
  // A text that is no number throws EConvertError.
  long double GetValue();
  // Validates (which may clamp and then fires the events), stores and shows it.
  void SetValue(long double Value);
  // The value rounded (halves to even); 0 outside the 32-bit range.
  int32_t GetAsInteger();
  // The last parsed text began with "@" (with AllowRelativeValues).
  bool IsRelativeValue() const { return FFormat.AllowRelativeValues && FRelative; }

  // Shows the stored value (rounded first in an integer field).
  void UpdateText();
  // True when Value may be stored as it is. Otherwise the optional message, and
  // Value is rounded to what the field shows and clamped; when that differs from
  // the stored value it is stored and shown between the two events.
  bool ValidateValue(long double& Value);
  // An integer field's bounds and value within the 32-bit range.
  void CheckIntegerRange();
  // What leaving the field does with a typed text: parse, validate, store. False
  // when the field must keep the focus (the user has been told why). A dialog
  // calls it before it closes, as a shortcut may close it without the focus
  // leaving the field.
  bool FinishEdit();

  TVeskNotifyEvent OnBeforeSetValue;
  TVeskNotifyEvent OnAfterSetValue;
  // The focus left the field with its value accepted.
  TVeskNotifyEvent OnExit;

  QSize sizeHint() const override;

protected:
  void keyPressEvent(QKeyEvent* Event) override;
  void focusInEvent(QFocusEvent* Event) override;
  void focusOutEvent(QFocusEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
  void hideEvent(QHideEvent* Event) override;

private:
  void HandleKey(QKeyEvent& Event);
  void TypeKey(char Key);
  void EnterPressed();
  void Paste();
  void EnterField(Qt::FocusReason Reason);
  void ApplyAlignment();
  void ApplyFontColor();
  long double TextToValue(const std::string& Text);
  void Fire(const TVeskNotifyEvent& Event);

  TNumInputFormat FFormat;
  TAlignment FAlignment = taLeftJustify;
  bool FAutoSelect = true;
  long double FMax = 0;
  long double FMin = 0;
  long double FValue = 0;
  bool FOutOfRangeMessage = false;
  bool FTabOnEnterKey = false;
  bool FValidate = false;
  // The field has the focus; the user changed the text since entering it; the
  // last parsed text was relative.
  bool FEditing = false;
  bool FTyped = false;
  bool FRelative = false;
  // What Escape brings back: the text when the field was entered or last shown.
  QString FUndoText;
  QColor FFontColor;
};
