#pragma once
// The program's start: the application object, the services the platform layer
// needs, the main window and the splash window, then the message loop.

#include <QApplication>

// The last net under every handler: an exception that escaped one is shown to
// the user and the event counts as handled, so the program and the design stay.
class TVeskApplication : public QApplication {
public:
  TVeskApplication(int& Argc, char** Argv);
  bool notify(QObject* Receiver, QEvent* Event) override;
};

// Number formatting and parsing use "." whatever the user's locale is. Needs the
// application object (which sets the C library's locale from the environment).
void UseNeutralNumberFormat();

// Runs the program; the result is the program's exit code.
int RunKorvaline(int Argc, char** Argv);
