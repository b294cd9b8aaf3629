#include "ui/controls/line_edit.h"

#include <QFocusEvent>
#include <QKeyEvent>

#include "platform/qt/guard_ui.h"

TVeskLineEdit::TVeskLineEdit(QWidget* Parent) : TVeskFieldEdit(Parent) {}

void TVeskLineEdit::keyPressEvent(QKeyEvent* Event) {
  GuardUi([&] { HandleKey(*Event); });
}

void TVeskLineEdit::HandleKey(QKeyEvent& Event) {
  if (HandleArrowKey(Event)) return;
  switch (Event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      Event.accept();
      FireAfterEdit();
      return;
    case Qt::Key_Escape:
      Event.accept();
      undo();
      selectAll();
      return;
    default: break;
  }
  if (Event.matches(QKeySequence::Paste)) {
    Event.accept();
    paste();
    return;
  }
  QLineEdit::keyPressEvent(&Event);
}

void TVeskLineEdit::focusOutEvent(QFocusEvent* Event) {
  if (MovesBetweenControls(Event->reason())) GuardUi([this] { FireAfterEdit(); });
  QLineEdit::focusOutEvent(Event);
}

void TVeskLineEdit::FireAfterEdit() {
  if (OnAfterEdit) OnAfterEdit(this);
}
