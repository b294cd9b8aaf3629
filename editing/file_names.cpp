#include "editing/file_names.h"

#include "editing/formats/reader_input.h"

bool HasExtension(const std::filesystem::path& Name, std::string_view Extension) {
  return SameTextIgnoringCase(Name.extension().string(), Extension);
}

std::string WithExtension(const std::string& Name, std::string_view Extension) {
  std::filesystem::path Path(Name);
  if (!HasExtension(Path, Extension)) Path.replace_extension(Extension);
  return Path.string();
}
