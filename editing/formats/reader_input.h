#pragma once
// What the readers of other programs' files share: the file's bytes, its lines,
// its numbers, the errors that end a reading and the messages told once per file.
// Every reader takes its input as hostile: a damaged or made-up file gives a clear
// message and never a crash, a hang or an absurd allocation.

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/text_encoding.h"

// Raised by a reader for a file it cannot go on with; the text is for the user.
class EImportError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// A coordinate beyond this is damage, not a design: the model file refuses it, so
// a model holding it could not be opened again.
inline constexpr double MaxImportedCoordinate = 1e9;

// The whole file; false when it cannot be read.
bool ReadFileBytes(const std::filesystem::path& FileName, std::string& Bytes);

// The lines of a text without their ends (LF or CR LF). A last line without an end
// counts; a text that ends with a line end has no empty line after it.
std::vector<std::string_view> SplitLines(std::string_view Text);

// A whole-text number as TryTextToFloat reads it, within MaxImportedCoordinate.
bool ParseCoordinate(std::string_view Text, float& Value);

// Text without the blanks (and control characters) at either end.
std::string_view Trimmed(std::string_view Text);

// A damaged file would otherwise ask for OK once per bad number: each kind of
// message is told for its first occurrence only.
class TOnceMessages {
public:
  // True the first time Kind is asked for: the caller then shows the message.
  bool First(int Kind);

private:
  std::vector<int> FShown;
};
