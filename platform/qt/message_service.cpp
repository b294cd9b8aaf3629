#include "platform/qt/message_service.h"

#include <QGuiApplication>
#include <QMessageBox>

#include "platform/qt/message_form.h"
#include "platform/qt/modal_run.h"

namespace {

QMessageBox::Icon StandardIcon(TMsgDlgType DlgType) {
  switch (DlgType) {
    case mtWarning: return QMessageBox::Warning;
    case mtError: return QMessageBox::Critical;
    case mtInformation: return QMessageBox::Information;
    case mtConfirmation: return QMessageBox::Question;
    default: return QMessageBox::NoIcon;
  }
}

// The platform's own box for the few messages that are not translated.
int ShowStandardBox(const TMessageRequest& Request) {
  QMessageBox box(StandardIcon(Request.DlgType), QGuiApplication::applicationDisplayName(),
                  QString::fromStdString(Request.Text), QMessageBox::Ok);
  box.setTextFormat(Qt::PlainText);
  RunModal(box);
  return mrOk;
}

}  // namespace

int TQtMessageService::Show(const TMessageRequest& Request) {
  if (Request.Standard) return ShowStandardBox(Request);
  const std::unique_ptr<TMessageForm> form = CreateMessageForm(Request.Text, Request.DlgType, Request.Buttons);
  form->HelpContext = Request.HelpContext;
  form->HelpFile = Request.HelpFile;
  if (Request.X >= 0 || Request.Y >= 0)
    form->move(Request.X >= 0 ? Request.X : form->x(), Request.Y >= 0 ? Request.Y : form->y());
  return RunModal(*form);
}

void InstallQtMessageService() {
  static TQtMessageService service;
  SetMessageDialogService(&service);
}
