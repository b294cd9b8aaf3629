#include "foundation/file_version.h"

#include <array>

#include "foundation/message_dialog.h"
#include "foundation/user_strings.h"

namespace {

constexpr std::array<const char*, FileVersionCount> VersionTexts = {
    "1.0",  "1.1",  "1.2", "1.3",  "1.4",  "1.5", "1.6",  "1.65", "1.7",  "1.8",
    "1.9",  "1.91", "1.95", "1.98", "2.0", "2.01", "2.1", "2.2",  "2.3",  "2.4",
    "2.5",  "2.6",  "2.99", "3.0",  "3.1",  "3.11", "3.12", "3.13", "3.14", "3.20"};

std::string UnknownVersionText() { return Userstring(204); }  // "Unknown fileversion"

}  // namespace

std::string VersionString(TVeskFileVersion Version) {
  if (Version < VersionTexts.size()) return VersionTexts[Version];
  ShowStandardMessage(UnknownVersionText() + "!", mtError);
  return std::string();
}
