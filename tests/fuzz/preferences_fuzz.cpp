// Reads arbitrary bytes as the preferences file, as the program does at start-up
// and when its main window is first shown, and checks what the reader leaves.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "foundation/language_file.h"
#include "foundation/message_dialog.h"
#include "model/craft.h"
#include "model/preferences.h"

namespace {

class TSilentMessages final : public TMessageDialogService {
public:
  int Show(const TMessageRequest& Request) override { return EscapeResult(Request.Buttons); }
};

// A configuration folder of this process's own, so that the user's file is never read.
std::filesystem::path ConfigFolder() {
  const std::filesystem::path Folder =
      std::filesystem::temp_directory_path() / ("korva_preferences_fuzz_" + std::to_string(getpid()));
  setenv("XDG_CONFIG_HOME", Folder.c_str(), 1);
  std::filesystem::create_directories(TVeskPreferences::FileName().parent_path());
  return Folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  static TSilentMessages Messages;
  SetMessageDialogService(&Messages);
  if (Size > (1 << 16)) return 0;
  static const std::filesystem::path Folder = ConfigFolder();
  static const auto Model = std::make_unique<TVeskCraft>();
  std::ofstream(TVeskPreferences::FileName(), std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(Data), static_cast<std::streamsize>(Size));

  TVeskPreferences& Preferences = Model->GetPreferences();
  Preferences.Load();
  // No more rows than the defaults, and none of the kinds the purge removes (a kind
  // no table knows may stay: every reader of the list skips it).
  if (Preferences.HydrostaticsReport.size() > 20) __builtin_trap();
  for (const TVeskReportItem& Item : Preferences.HydrostaticsReport)
    if (Item.Kind == 6 || (Item.Kind >= 15 && Item.Kind <= 19)) __builtin_trap();
  if (!IsSafeLanguageName(Preferences.LanguageFile)) __builtin_trap();
  // What was read can be written again.
  Preferences.Save();
  return 0;
}
