#include "ui/program.h"

#include <QLocale>
#include <clocale>
#include <string>
#include <vector>

#include "analysis/stability/criteria_list.h"
#include "foundation/language_file.h"
#include "model/craft.h"
#include "model/preferences.h"
#include "platform/qt/form_translation.h"
#include "platform/qt/guard_ui.h"
#include "platform/qt/startup.h"
#include "reports/viewer/report_viewer.h"
#include "ui/dialogs/qt_viewport_dialogs.h"
#include "ui/main_form.h"
#include "ui/splash_window.h"

TVeskApplication::TVeskApplication(int& Argc, char** Argv) : QApplication(Argc, Argv) {}

bool TVeskApplication::notify(QObject* Receiver, QEvent* Event) {
  bool Handled = false;
  GuardUi([&] { Handled = QApplication::notify(Receiver, Event); });
  return Handled;
}

void UseNeutralNumberFormat() {
  std::setlocale(LC_NUMERIC, "C");
  QLocale::setDefault(QLocale::c());
}

int RunKorvaline(int Argc, char** Argv) {
  TVeskApplication App(Argc, Argv);
  UseNeutralNumberFormat();
  InstallQtServices();
  InstallReportViewer();
  InstallViewportDialogs();
  // The program's one list of stability criteria, with the built-in sets, for the whole run.
  GlobalCriteriaList();

  std::vector<std::string> Arguments;
  for (int i = 1; i < Argc; ++i) Arguments.emplace_back(Argv[i]);
  TMainForm Main(Arguments);
  LoadLanguage(Main.Model().GetPreferences().LanguageFile);
  TranslateForm(&Main);
  // The splash comes after the main window, so that it lies on top of it also
  // where no window manager keeps it there.
  Main.show();
  ShowSplashWindow();
  return App.exec();
}
