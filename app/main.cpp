// KORVAline: the hull-design program.
#include "tools/tool_windows.h"
#include "ui/program.h"

int main(int argc, char** argv) {
  // The design tools' windows lie above the main window's library: the commands
  // reach them through the dialogs the main window installs.
  InstallToolWindows();
  return RunKorvaline(argc, argv);
}
