#include "platform/qt/modal_run.h"

#include <QDialog>

namespace {

TModalRunner& CurrentRunner() {
  static TModalRunner runner;
  return runner;
}

}  // namespace

int RunModal(QDialog& Dialog) {
  // A copy, so that a runner that installs another one while it runs stays alive.
  const TModalRunner runner = CurrentRunner();
  return runner ? runner(Dialog) : Dialog.exec();
}

void SetModalRunner(TModalRunner Runner) { CurrentRunner() = std::move(Runner); }

TScopedModalRunner::TScopedModalRunner(TModalRunner Runner) : FPrevious(CurrentRunner()) {
  SetModalRunner(std::move(Runner));
}

TScopedModalRunner::~TScopedModalRunner() { SetModalRunner(std::move(FPrevious)); }
