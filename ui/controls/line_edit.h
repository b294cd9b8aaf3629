#pragma once
// TVeskLineEdit: a plain text field that reports the end of an edit through one
// event: OnAfterEdit fires on Enter (which the field keeps) and whenever the
// focus leaves it for another control.

#include "ui/controls/control_types.h"
#include "ui/controls/field_edit.h"

class TVeskLineEdit : public TVeskFieldEdit {
  Q_OBJECT

public:
  explicit TVeskLineEdit(QWidget* Parent = nullptr);

  TVeskNotifyEvent OnAfterEdit;

protected:
  void keyPressEvent(QKeyEvent* Event) override;
  void focusOutEvent(QFocusEvent* Event) override;

private:
  void HandleKey(QKeyEvent& Event);
  void FireAfterEdit();
};
