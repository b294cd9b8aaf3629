#pragma once
// The message service of the running program: every ShowMessageDialog becomes a
// TMessageForm run modally (through RunModal, so tests can answer it).

#include "foundation/message_dialog.h"

class TQtMessageService final : public TMessageDialogService {
public:
  int Show(const TMessageRequest& Request) override;
};

// Makes the Qt message service answer ShowMessageDialog; needs a QApplication.
void InstallQtMessageService();
