#pragma once
// The windows of the design tools as the editing commands open them: the program
// installs them once at start-up, before any command runs.

#include <QPointer>

#include "tools/keel_wizard_dialog.h"
#include "ui/dialogs/qt_edit_dialogs.h"

class TQtToolWindows final : public TVeskToolWindows {
public:
  // Each makes its window on Owner, translates it, runs it and destroys it.
  bool ExecuteHullformTransformation(QWidget* Owner, TVeskCraft& Model, bool& Transformed) override;
  bool ExecuteMichletOutput(QWidget* Owner, TVeskCraft& Model, const TVeskMichletValues& Values,
                            const TVeskAskFileName& AskFileName) override;
  bool ExecuteDevelopedPlates(QWidget* Owner, TVeskCraft& Model, TFasterList<TVeskDevelopedPatch>& Plates) override;
  // Translated again before each opening, as the language may have changed.
  bool ExecuteKeelWizard(QWidget* Owner, TVeskCraft& Model) override;
  void CreateStartupWindows(QWidget* MainWindow) override;
  QWidget* CreateLinesplanWindow(TVeskCraft& Model) override;

private:
  // Owned by the main window it was made on; gone with it.
  QPointer<TVeskKeelWizardDialog> FKeelWizard;
};

// Installs one TQtToolWindows for the rest of the run.
void InstallToolWindows();
