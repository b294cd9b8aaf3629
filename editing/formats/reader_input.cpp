/*
 * Turns a file into bytes, bytes into lines and words into bounded numbers for the format readers.
 * The lines and trimmed texts are views, so the text they came from must outlive them.
 */
#include "editing/formats/reader_input.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "foundation/geometry_utils.h"

bool ReadFileBytes(const std::filesystem::path& FileName, std::string& Bytes) {
  std::error_code Error;
  // Opening a directory as a stream can succeed on some platforms, so it is ruled out first.
  if (std::filesystem::is_directory(FileName, Error)) return false;
  std::ifstream File(FileName, std::ios::binary);
  if (!File) return false;
  Bytes.assign(std::istreambuf_iterator<char>(File), std::istreambuf_iterator<char>());
  return !File.bad();
}

std::vector<std::string_view> SplitLines(std::string_view Text) {
  std::vector<std::string_view> Lines;
  size_t Start = 0;
  while (Start < Text.size()) {
    size_t End = Text.find('\n', Start);
    const size_t Next = End == std::string_view::npos ? Text.size() : End + 1;
    if (End == std::string_view::npos) End = Text.size();
    if (End > Start && Text[End - 1] == '\r') --End;
    Lines.push_back(Text.substr(Start, End - Start));
    Start = Next;
  }
  return Lines;
}

// Value is written only on success.
bool ParseCoordinate(std::string_view Text, float& Value) {
  float Parsed = 0;
  if (!TryTextToFloat(Text, Parsed) || std::fabs(Parsed) > MaxImportedCoordinate) return false;
  Value = Parsed;
  return true;
}

// The cast keeps bytes above 127 from counting as negative, which would strip accented letters as
// if they were blanks.
std::string_view Trimmed(std::string_view Text) {
  while (!Text.empty() && static_cast<unsigned char>(Text.front()) <= ' ') Text.remove_prefix(1);
  while (!Text.empty() && static_cast<unsigned char>(Text.back()) <= ' ') Text.remove_suffix(1);
  return Text;
}

bool TOnceMessages::First(int Kind) {
  if (std::find(FShown.begin(), FShown.end(), Kind) != FShown.end()) return false;
  FShown.push_back(Kind);
  return true;
}
