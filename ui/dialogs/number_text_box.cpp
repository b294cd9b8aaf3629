#include "ui/dialogs/number_text_box.h"

#include <QFocusEvent>
#include <QKeyEvent>

#include "foundation/geometry_utils.h"
#include "foundation/user_strings.h"
#include "platform/qt/guard_ui.h"
#include "ui/controls/num_input_rules.h"

TVeskNumberTextBox::TVeskNumberTextBox(QWidget* Parent) : TVeskFieldEdit(Parent) {}

bool TVeskNumberTextBox::IsNumberKey(char Key) { return (Key >= '0' && Key <= '9') || Key == '-' || Key == NumSeparator; }

float TVeskNumberTextBox::GetFloat() const {
  bool Relative = false;
  return static_cast<float>(NumTextToValue(text().toStdString(), false, Relative));
}

int32_t TVeskNumberTextBox::GetInteger() const {
  const std::string Text = text().toStdString();
  int32_t Value = 0;
  if (!TryTextToInteger(Text, Value)) throw EConvertError("'" + Text + "' " + Userstring(207) + ".");
  return Value;
}

void TVeskNumberTextBox::SetFloat(double Value, int Precision, int Decimals) {
  setText(QString::fromStdString(FormatFloatPrecision(Value, Precision, Decimals)));
}

void TVeskNumberTextBox::keyPressEvent(QKeyEvent* Event) {
  const QString Typed = Event->text();
  const bool Enter = Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter;
  if (Enter && EnterRunsExit && OnExit) {
    GuardUi(OnExit);
    Event->accept();
    return;
  }
  // A printable character that is no part of a number is dropped; control
  // characters (Backspace, Enter, shortcuts) take their ordinary effect.
  if (NumberKeysOnly && Typed.size() == 1 && Typed[0].unicode() >= 0x20 && Typed[0].unicode() != 0x7f &&
      !(Typed[0].unicode() < 0x80 && IsNumberKey(static_cast<char>(Typed[0].unicode())))) {
    Event->accept();
    return;
  }
  TVeskFieldEdit::keyPressEvent(Event);
}

void TVeskNumberTextBox::focusOutEvent(QFocusEvent* Event) {
  TVeskFieldEdit::focusOutEvent(Event);
  if (OnExit && MovesBetweenControls(Event->reason())) GuardUi(OnExit);
}
