#include "ui/controls/num_input.h"

#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>

#include "foundation/geometry_utils.h"
#include "foundation/message_dialog.h"
#include "foundation/user_strings.h"
#include "platform/qt/guard_ui.h"

namespace {

constexpr long double IntegerLimit = 2147483647.0L;

// The key as the number rules see it; 0 for keys they do not handle. A character
// outside ASCII becomes one the rules refuse.
char RuleKey(const QKeyEvent& Event) {
  const Qt::KeyboardModifiers Commands = Event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
  if (Commands) return 0;
  if (Event.key() == Qt::Key_Backspace) return NumBackspace;
  if (Event.key() == Qt::Key_Delete) return NumDelete;
  const QString Text = Event.text();
  if (Text.isEmpty() || Text[0] < QChar(' ')) return 0;
  return Text.size() == 1 && Text[0].unicode() < 0x7F ? static_cast<char>(Text[0].unicode()) : '\x01';
}

// Editing shortcuts that would bypass the rules (deleting words or lines).
bool DeletesAround(const QKeyEvent& Event) {
  return Event.matches(QKeySequence::DeleteStartOfWord) || Event.matches(QKeySequence::DeleteEndOfWord) ||
         Event.matches(QKeySequence::DeleteEndOfLine) || Event.matches(QKeySequence::DeleteCompleteLine);
}

// One character per UTF-16 unit, so that positions match the field's.
std::string RuleText(const QString& Text) { return Text.toLatin1().toStdString(); }

}  // namespace

TVeskNumInput::TVeskNumInput(QWidget* Parent) : TVeskFieldEdit(Parent) {
  // Typed text goes through the rules only: no input method, no dropped or
  // context-menu text.
  setAttribute(Qt::WA_InputMethodEnabled, false);
  setAcceptDrops(false);
  setContextMenuPolicy(Qt::NoContextMenu);
  QPalette Colors = palette();
  FFontColor = Colors.color(QPalette::Active, QPalette::Text);
  Colors.setColor(QPalette::Disabled, QPalette::Text, QColor(100, 100, 100));
  Colors.setColor(QPalette::Disabled, QPalette::Base, Colors.color(QPalette::Button));
  setPalette(Colors);
  connect(this, &QLineEdit::textEdited, this, [this] { GuardUi([this] { FTyped = true; }); });
  resize(sizeHint());
  UpdateText();
}

QSize TVeskNumInput::sizeHint() const { return QSize(85, QLineEdit::sizeHint().height()); }

// ---- properties -----------------------------------------------------------------------

void TVeskNumInput::SetAlignment(TAlignment Value) {
  FAlignment = Value;
  ApplyAlignment();
}

void TVeskNumInput::SetDecimals(int Value) {
  Value = FFormat.DataType == dtInteger ? 0 : std::clamp(Value, 0, 18);
  if (Value == FFormat.Decimals) return;
  FFormat.Decimals = Value;
  UpdateText();
}

void TVeskNumInput::SetDigits(int Value) {
  Value = std::clamp(Value, 1, 30);
  if (Value == FFormat.Digits) return;
  FFormat.Digits = Value;
  UpdateText();
}

void TVeskNumInput::SetDataType(TDataType Value) {
  if (Value == FFormat.DataType) return;
  FFormat.DataType = Value;
  if (Value == dtInteger) FFormat.Decimals = 0;
  CheckIntegerRange();
  UpdateText();
}

void TVeskNumInput::SetMax(long double Value) {
  if (Value == FMax) return;
  FMax = Value;
  CheckIntegerRange();
  if (FMax <= FMin) FMax = FMin;
  if (FValue > FMax) FValue = FMax;
  UpdateText();
}

void TVeskNumInput::SetMin(long double Value) {
  if (Value == FMin) return;
  FMin = Value;
  CheckIntegerRange();
  if (FMin > FMax) FMin = FMax;
  if (FValue <= FMin) FValue = FMin;
  UpdateText();
}

// A value above Max goes to Max, as validating it would; only one at or below Min
// goes to Min.
void TVeskNumInput::SetValidate(bool Value) {
  if (Value == FValidate) return;
  FValidate = Value;
  if (!FValidate) return;
  if (FValue <= FMin) {
    FValue = FMin;
    UpdateText();
  } else if (FValue > FMax) {
    FValue = FMax;
    UpdateText();
  }
}

void TVeskNumInput::CheckIntegerRange() {
  if (FFormat.DataType != dtInteger) return;
  if (FMin <= -IntegerLimit || FMin > IntegerLimit) FMin = -IntegerLimit;
  if (FMax > IntegerLimit || FMax <= -IntegerLimit) FMax = IntegerLimit;
  if (FValue <= -IntegerLimit || FValue > IntegerLimit) FValue = 0;
}

// ---- value ----------------------------------------------------------------------------

long double TVeskNumInput::TextToValue(const std::string& Text) {
  return NumTextToValue(Text, FFormat.AllowRelativeValues, FRelative);
}

long double TVeskNumInput::GetValue() {
  FValue = TextToValue(text().toStdString());
  return FValue;
}

void TVeskNumInput::SetValue(long double Value) {
  if (!std::isfinite(Value)) Value = 0;  // no text shows it, so no text could give it back
  ValidateValue(Value);
  FValue = Value;
  UpdateText();
}

int32_t TVeskNumInput::GetAsInteger() { return NumAsInteger(GetValue()); }

void TVeskNumInput::UpdateText() {
  if (FFormat.DataType == dtInteger) FValue = std::nearbyint(FValue);
  setText(QString::fromStdString(NumValueToText(FValue, FFormat)));
  FUndoText = text();
  ApplyFontColor();
}

void TVeskNumInput::SetFontColor(const QColor& Value) {
  FFontColor = Value;
  ApplyFontColor();
}

void TVeskNumInput::ApplyFontColor() {
  QPalette Colors = palette();
  Colors.setColor(QPalette::Active, QPalette::Text, FFontColor);
  Colors.setColor(QPalette::Inactive, QPalette::Text, FFontColor);
  setPalette(Colors);
}

bool TVeskNumInput::ValidateValue(long double& Value) {
  if (!FValidate || (Value >= FMin && Value <= FMax)) return true;
  if (FOutOfRangeMessage)
    ShowMessageDialog(Userstring(205) + " " + FormatFloatPrecision(static_cast<double>(FMin), 7, FFormat.Decimals) +
                          " " + Userstring(206) + " " +
                          FormatFloatPrecision(static_cast<double>(FMax), 7, FFormat.Decimals),
                      mtError, {mbOK});
  Value = TextToValue(NumValueToText(Value, FFormat));
  Value = std::clamp(Value, FMin, FMax);
  if (Value != FValue) {
    Fire(OnBeforeSetValue);
    FValue = Value;
    UpdateText();
    Fire(OnAfterSetValue);
  }
  return false;
}

void TVeskNumInput::Fire(const TVeskNotifyEvent& Event) {
  if (Event) Event(this);
}

// ---- keys -----------------------------------------------------------------------------

void TVeskNumInput::keyPressEvent(QKeyEvent* Event) {
  GuardUi([&] { HandleKey(*Event); });
}

void TVeskNumInput::HandleKey(QKeyEvent& Event) {
  if (HandleArrowKey(Event)) return;
  switch (Event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      Event.accept();  // the field's own: it never presses a dialog's default button
      EnterPressed();
      return;
    case Qt::Key_Escape:
      Event.accept();
      setText(FUndoText);
      selectAll();
      return;
    default: break;
  }
  if (Event.matches(QKeySequence::Paste)) {
    Event.accept();
    Paste();
  } else if (DeletesAround(Event)) {
    Event.accept();
    QApplication::beep();
  } else if (const char Key = RuleKey(Event)) {
    Event.accept();
    TypeKey(Key);
  } else {
    QLineEdit::keyPressEvent(&Event);  // caret movement, selection, copy, cut
  }
}

void TVeskNumInput::TypeKey(char Key) {
  const TNumEditState State{RuleText(text()), cursorPosition(), hasSelectedText() ? selectionStart() : 0,
                            hasSelectedText() ? static_cast<int>(selectedText().size()) : 0, FTyped};
  const TNumKeyResult Result = ApplyNumKey(State, Key, FFormat);
  FTyped = Result.Typed;
  if (Result.Text != State.Text) setText(QString::fromStdString(Result.Text));
  setCursorPosition(Result.Caret);
  if (Result.Beep) QApplication::beep();
}

// A text that is no number tells the user so and changes nothing.
void TVeskNumInput::EnterPressed() {
  if (FTabOnEnterKey) {
    long double Value = FValue;
    if (!ValidateValue(Value)) return;
    Fire(OnBeforeSetValue);
    focusNextChild();
    Fire(OnAfterSetValue);
    return;
  }
  long double Value = 0;
  try {
    Value = TextToValue(text().toStdString());
  } catch (const EConvertError& Error) {
    ShowMessageDialog(Error.what(), mtError, {mbOK});
    return;
  }
  if (!ValidateValue(Value)) return;
  FValue = Value;
  UpdateText();
  Fire(OnAfterSetValue);
}

// The pasted text must be a number that fits the field; otherwise the old text
// stays and the field beeps.
void TVeskNumInput::Paste() {
  QString Pasted = text();
  const int Start = hasSelectedText() ? selectionStart() : cursorPosition();
  Pasted.replace(Start, hasSelectedText() ? selectedText().size() : 0, QApplication::clipboard()->text());
  if (Pasted.size() > FFormat.Digits) {
    QApplication::beep();
    return;
  }
  long double Value = 0;
  try {
    Value = TextToValue(Pasted.toStdString());
  } catch (const EConvertError&) {
    QApplication::beep();
    return;
  }
  FValue = Value;
  long double Checked = FValue;
  FTyped = ValidateValue(Checked);
  UpdateText();
}

// ---- entering and leaving ---------------------------------------------------------------

void TVeskNumInput::focusInEvent(QFocusEvent* Event) {
  QLineEdit::focusInEvent(Event);
  GuardUi([&] { EnterField(Event->reason()); });
}

// A window that gives the focus back (after a message box, say) finds the field
// still being edited: that is no new entering.
void TVeskNumInput::EnterField(Qt::FocusReason Reason) {
  if (FEditing) return;
  FEditing = true;
  FTyped = false;
  FUndoText = text();
  ApplyAlignment();
  if (!FAutoSelect) setCursorPosition(0);
  else if (Reason != Qt::MouseFocusReason) selectAll();
}

void TVeskNumInput::focusOutEvent(QFocusEvent* Event) {
  const bool Leaving = MovesBetweenControls(Event->reason());
  bool Left = true;
  if (Leaving) GuardUi([&] { Left = FinishEdit(); });
  QLineEdit::focusOutEvent(Event);
  if (!Left) {
    // Qt lets a widget take the focus back while it is losing it.
    setFocus(Qt::OtherFocusReason);
    selectAll();
  } else if (Leaving) {
    GuardUi([&] { Fire(OnExit); });
  }
}

// A window that closes ends the edit without the leaving steps; shown again, the
// field is entered anew.
void TVeskNumInput::hideEvent(QHideEvent* Event) {
  GuardUi([this] {
    FEditing = false;
    FTyped = false;
    ApplyAlignment();
  });
  QLineEdit::hideEvent(Event);
}

bool TVeskNumInput::FinishEdit() {
  if (FTyped) {
    const std::string Text = NumLeavingText(RuleText(text()));
    setText(QString::fromStdString(Text));
    long double Value = 0;
    try {
      Value = TextToValue(Text);
    } catch (const EConvertError& Error) {
      ShowMessageDialog(Error.what(), mtError, {mbOK});
      selectAll();
      return false;
    }
    if (!ValidateValue(Value)) {
      selectAll();
      return false;
    }
    if (Value != FValue) {
      Fire(OnBeforeSetValue);
      FValue = Value;
      Fire(OnAfterSetValue);
    }
    UpdateText();
    FTyped = false;
  }
  FEditing = false;
  ApplyAlignment();
  update();
  return true;
}

void TVeskNumInput::ApplyAlignment() {
  Qt::Alignment Horizontal = Qt::AlignLeft;
  if (!FEditing && FAlignment == taRightJustify) Horizontal = Qt::AlignRight;
  if (!FEditing && FAlignment == taCenter) Horizontal = Qt::AlignHCenter;
  setAlignment(Horizontal | Qt::AlignVCenter);
}

// The selection clipboard of X11 would insert text past the rules.
void TVeskNumInput::mouseReleaseEvent(QMouseEvent* Event) {
  if (Event->button() == Qt::MiddleButton) {
    Event->accept();
    return;
  }
  QLineEdit::mouseReleaseEvent(Event);
}
