#pragma once
// What the number field and the text field share: the arrow keys move the focus
// like Tab, and which focus changes enter or leave the field. A window that is
// deactivated (a message box, another program) or a popup (a menu) takes the
// focus only for a while and gives it back, so the field is neither left nor
// entered then.

#include <QLineEdit>

class TVeskFieldEdit : public QLineEdit {
  Q_OBJECT

public:
  explicit TVeskFieldEdit(QWidget* Parent = nullptr) : QLineEdit(Parent) {}

protected:
  static bool MovesBetweenControls(Qt::FocusReason Reason) {
    return Reason != Qt::ActiveWindowFocusReason && Reason != Qt::PopupFocusReason &&
           Reason != Qt::MenuBarFocusReason;
  }
  // Up and Down: the focus moves to the previous or next control once the key
  // has been handled, and the key still takes its ordinary effect.
  bool HandleArrowKey(QKeyEvent& Event);
};
