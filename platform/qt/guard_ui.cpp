#include "platform/qt/guard_ui.h"

#include <cstdio>
#include <exception>
#include <string>

#include "foundation/message_dialog.h"

namespace {

// Showing the message may itself fail (a broken message service, no memory); the
// handler must still return, so that failure is only logged.
void Report(const std::string& Text) {
  try {
    ShowMessageDialog(Text, mtError, TMsgDlgButtons{mbOK}, 0);
  } catch (...) {
    std::fprintf(stderr, "KORVAline: %s\n", Text.c_str());
  }
}

}  // namespace

bool GuardUi(const std::function<void()>& Handler) {
  try {
    Handler();
    return true;
  } catch (const std::exception& Error) {
    Report(Error.what());
  } catch (...) {
    std::fprintf(stderr, "KORVAline: an unknown error ended an event handler\n");
  }
  return false;
}
