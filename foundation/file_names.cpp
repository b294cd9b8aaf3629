#include "foundation/file_names.h"

#include "foundation/message_dialog.h"
#include "foundation/text_encoding.h"

bool HasExtension(const std::filesystem::path& Name, std::string_view Extension) {
  return SameTextIgnoringCase(Name.extension().string(), Extension);
}

std::string WithExtension(const std::string& Name, std::string_view Extension) {
  std::filesystem::path Path(Name);
  if (!HasExtension(Path, Extension)) Path.replace_extension(Extension);
  return Path.string();
}

bool ConfirmReplaceFile(const std::string& Target) {
  std::error_code Error;
  if (!std::filesystem::exists(Target, Error)) return true;
  const std::string Text = "\"" + Target + "\" already exists.\r\nDo you want to replace it?";
  return ShowMessageDialog(Text, mtConfirmation, {mbYes, mbNo}) == mrYes;
}
