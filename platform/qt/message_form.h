#pragma once
// The program's message box: an icon, a word-wrapped plain text and a row of
// buttons whose captions and title are user texts, so that the language file
// translates them. Ctrl+C copies the whole message as text.

#include <QDialog>

#include <memory>
#include <string>
#include <vector>

#include "foundation/message_dialog.h"

class QLabel;
class QPushButton;

class TMessageForm : public QDialog {
  Q_OBJECT

public:
  TMessageForm(const std::string& Text, TMsgDlgType DlgType, TMsgDlgButtons Buttons);

  // The label that shows the message text (object name "Message").
  QLabel* Message = nullptr;
  // Kept for the Help button; the program has no help viewer yet.
  int HelpContext = 0;
  std::string HelpFile;

  // The buttons in creation (bit) order; Enter presses the default one, Escape the
  // cancel one (nullptr: Escape does nothing).
  const std::vector<QPushButton*>& Buttons() const { return FButtons; }
  QPushButton* DefaultButton() const { return FDefaultButton; }
  QPushButton* CancelButton() const { return FCancelButton; }
  // What Ctrl+C puts on the clipboard: title, text and button captions between
  // divider lines, with CR LF line breaks.
  std::string ClipboardText() const;

public slots:
  // Escape and the window's close box: the cancel button's result, else Cancel.
  void reject() override;

protected:
  void keyPressEvent(QKeyEvent* Event) override;
  void showEvent(QShowEvent* Event) override;

private:
  void AddButton(int Kind);

  std::string FText;
  std::vector<QPushButton*> FButtons;
  QPushButton* FDefaultButton = nullptr;
  QPushButton* FCancelButton = nullptr;
};

// The caption of a button kind (a TMsgDlgBtn ordinal); "Oops" for any other value.
std::string ButtonCaption(int Kind);
// The modal result a button kind closes the dialog with; 0 for Help, which does not
// close it.
int ButtonModalResult(int Kind);

// Builds the message window without showing it: sized for its text and buttons and
// centred on the screen. The caller shows it modally (RunModal) and owns it.
std::unique_ptr<TMessageForm> CreateMessageForm(const std::string& Text, TMsgDlgType DlgType,
                                                TMsgDlgButtons Buttons);
