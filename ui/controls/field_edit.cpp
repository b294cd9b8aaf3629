#include "ui/controls/field_edit.h"

#include <QKeyEvent>

#include "platform/qt/guard_ui.h"

bool TVeskFieldEdit::HandleArrowKey(QKeyEvent& Event) {
  if (Event.key() != Qt::Key_Up && Event.key() != Qt::Key_Down) return false;
  const bool Next = Event.key() == Qt::Key_Down;
  QMetaObject::invokeMethod(
      this, [this, Next] { GuardUi([&] { focusNextPrevChild(Next); }); }, Qt::QueuedConnection);
  QLineEdit::keyPressEvent(&Event);
  return true;
}
