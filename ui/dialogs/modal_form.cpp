#include "ui/dialogs/modal_form.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

#include "foundation/message_dialog.h"
#include "platform/qt/modal_run.h"
#include "ui/controls/num_input.h"

TVeskModalForm::TVeskModalForm(QWidget* Parent) : QDialog(Parent) { setModal(true); }

bool TVeskModalForm::ExecuteModal() { return RunModal(*this) == mrOk; }

void TVeskModalForm::done(int Result) {
  if (Result == mrOk) {
    bool Agreed = false;
    if (!GuardUi([&] { Agreed = FinishEdits() && CloseQuery(); }) || !Agreed) return;
  }
  QDialog::done(Result);
}

bool TVeskModalForm::FinishEdits() {
  for (TVeskNumInput* Field : findChildren<TVeskNumInput*>())
    if (!Field->FinishEdit()) return false;
  return true;
}

void TVeskModalForm::reject() { done(mrCancel); }

QToolButton* TVeskModalForm::AddModalButton(QWidget* Parent, const char* Name, const QString& Caption,
                                            int ModalResult) {
  auto* Button = NamedChild<QToolButton>(Parent, Name);
  Button->setText(Caption);
  Button->setAutoRaise(true);
  ConnectGuarded(Button, &QToolButton::clicked, this, [this, ModalResult] { done(ModalResult); });
  return Button;
}

QHBoxLayout* TVeskModalForm::AddOkCancelRow(QWidget* Parent, QToolButton*& Ok, QToolButton*& Cancel, const char* OkName,
                                            const QString& OkCaption, const char* CancelName,
                                            const QString& CancelCaption) {
  Ok = AddModalButton(Parent, OkName, OkCaption, mrOk);
  Cancel = AddModalButton(Parent, CancelName, CancelCaption, mrCancel);
  auto* Row = new QHBoxLayout;
  Row->addStretch();
  Row->addWidget(Ok);
  Row->addWidget(Cancel);
  return Row;
}

QFrame* SunkenPanel(QWidget* Parent, const char* Name) {
  auto* Panel = NamedChild<QFrame>(Parent, Name);
  Panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  return Panel;
}

QLabel* NamedLabel(QWidget* Parent, const char* Name, const QString& Text) {
  auto* Label = NamedChild<QLabel>(Parent, Name);
  Label->setText(Text);
  return Label;
}

QCheckBox* NamedCheckBox(QWidget* Parent, const char* Name, const QString& Caption) {
  auto* Box = NamedChild<QCheckBox>(Parent, Name);
  Box->setText(Caption);
  return Box;
}
