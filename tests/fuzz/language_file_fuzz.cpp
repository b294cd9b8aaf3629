// Reads arbitrary bytes as a language file, plain or behind the compression
// marker, and asks it for texts the way the program does.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "foundation/file_buffer.h"
#include "foundation/language_file.h"
#include "foundation/message_dialog.h"

namespace {

class TSilentMessages final : public TMessageDialogService {
public:
  int Show(const TMessageRequest& Request) override { return EscapeResult(Request.Buttons); }
};

std::filesystem::path ScratchFile() {
  return std::filesystem::temp_directory_path() /
         ("korva_language_fuzz_" + std::to_string(getpid()) + ".lng");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  static TSilentMessages messages;
  SetMessageDialogService(&messages);
  if (Size > (1 << 16)) return 0;
  static const std::filesystem::path file = ScratchFile();
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(Data), static_cast<std::streamsize>(Size));

  TVeskLanguageFile language;
  language.LoadFromFile(file);
  for (int i = 0; i < language.SectionCount(); ++i) {
    const TVeskLanguageSection* section = language.GetSection(i);
    if (section->Count != static_cast<int>(section->Items.size())) __builtin_trap();
  }
  language.GetText("User", "User0192");
  language.GetText("Translation", "Author");
  return 0;
}
