#pragma once
// Every dialog's Execute runs modally through RunModal, so that tests can take the
// place of the user: a test installs a runner that sets the dialog's controls,
// presses its keys or buttons and answers with a modal result, headless.

#include <functional>

class QDialog;

using TModalRunner = std::function<int(QDialog& Dialog)>;

// Shows Dialog modally and returns the modal result it closed with.
int RunModal(QDialog& Dialog);

// Replaces how dialogs are run; an empty runner restores QDialog::exec.
void SetModalRunner(TModalRunner Runner);

// Installs a runner for one scope and restores the previous one afterwards.
class TScopedModalRunner {
public:
  explicit TScopedModalRunner(TModalRunner Runner);
  ~TScopedModalRunner();
  TScopedModalRunner(const TScopedModalRunner&) = delete;
  TScopedModalRunner& operator=(const TScopedModalRunner&) = delete;

private:
  TModalRunner FPrevious;
};
