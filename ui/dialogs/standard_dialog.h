#pragma once
// TVeskStandardDialog: the base of the modal dialogs with their OK and Cancel
// buttons in a strip across the top. Descendants put their controls into Panel2.

#include "ui/dialogs/modal_form.h"

class QFrame;
class QToolButton;

class TVeskStandardDialog : public TVeskModalForm {
  Q_OBJECT

public:
  explicit TVeskStandardDialog(QWidget* Parent = nullptr);

  QFrame* Panel1 = nullptr;  // the button strip
  // They close the window with OK and Cancel.
  QToolButton* OKButton = nullptr;
  QToolButton* CancelButton = nullptr;
  QFrame* Panel2 = nullptr;  // the descendants' controls
  QFrame* Panel3 = nullptr;  // a spacer below

  // The buttons keep to the right edge of the strip, OK beside Cancel or, with
  // Cancel hidden, in its place.
  void FormResize();
  void FormShow();

protected:
  void resizeEvent(QResizeEvent* Event) override;
  void showEvent(QShowEvent* Event) override;
};
