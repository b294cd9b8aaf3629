#pragma once
// TVeskModalForm: what every modal dialog of the editing commands shares. It runs
// through RunModal (so tests can take the user's place) and answers whether it
// closed with OK; Escape and the window's close box give Cancel. A dialog that
// must check its values before it closes with OK overrides CloseQuery: the check
// runs in done(), which every way of closing passes (accept() never reaches
// closeEvent). Before it, every number field ends its edit, since a button may
// close the window while the focus is still in one.

#include <QDialog>
#include <QString>

#include <functional>

#include "platform/qt/guard_ui.h"

class QCheckBox;
class QFrame;
class QHBoxLayout;
class QLabel;
class QToolButton;

class TVeskModalForm : public QDialog {
  Q_OBJECT

public:
  explicit TVeskModalForm(QWidget* Parent = nullptr);

  // Shows the window modally; true when it closed with OK.
  bool ExecuteModal();

  // OK closes only when CloseQuery agrees; a CloseQuery that throws has told the
  // user why and keeps the window open.
  void done(int Result) override;
  void reject() override;

protected:
  // Asked before the window closes with OK; false keeps it open.
  virtual bool CloseQuery() { return true; }
  // False when a number field refused its text (the user has been told).
  bool FinishEdits();

  // A flat button named Name in Parent that closes the window with ModalResult.
  QToolButton* AddModalButton(QWidget* Parent, const char* Name, const QString& Caption, int ModalResult);
  // OK and Cancel buttons in Parent, at the right end of the row returned.
  QHBoxLayout* AddOkCancelRow(QWidget* Parent, QToolButton*& Ok, QToolButton*& Cancel, const char* OkName = "BitBtn1",
                              const QString& OkCaption = "OK", const char* CancelName = "BitBtn2",
                              const QString& CancelCaption = "Cancel");
};

// A sunken panel of Parent, where a dialog puts its fields.
QFrame* SunkenPanel(QWidget* Parent, const char* Name);

// A label of Parent with its object name and text.
QLabel* NamedLabel(QWidget* Parent, const char* Name, const QString& Text);
// A check box of Parent with its object name and caption.
QCheckBox* NamedCheckBox(QWidget* Parent, const char* Name, const QString& Caption);

// Runs Body through GuardUi whenever Signal of Sender fires (its arguments are
// not passed); the connection ends with Receiver.
template <class TSender, class TSignal>
void ConnectGuarded(TSender* Sender, TSignal Signal, QObject* Receiver, std::function<void()> Body) {
  QObject::connect(Sender, Signal, Receiver, [Body = std::move(Body)] { GuardUi(Body); });
}

// A child widget of the given kind and object name.
template <class TWidget>
TWidget* NamedChild(QWidget* Parent, const char* Name) {
  auto* Child = new TWidget(Parent);
  Child->setObjectName(Name);
  return Child;
}

