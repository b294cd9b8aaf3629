#pragma once
// How report text is cut into tags, words and text runs, and how entities and
// numbers are read. Pure functions of the text; the element tree is built from
// them in html_object.cpp.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/html_writer.h"

namespace html_lexer {

// Offsets of every "<" that starts a tag: not the last character and not directly
// followed by ">". A "<" inside quotes or inside another tag starts one too.
std::vector<int32_t> FindTagStarts(const std::string& Text);

// The text of the tag whose "<" is at Start, up to End (its ">" or the text's
// length), at most MaxTagTextLength characters: outside double quotes letters are
// upper-cased; TAB, CR and LF are blanks; the result is trimmed of blanks and
// control characters.
std::string ReadTagText(const std::string& Text, int32_t Start, int32_t End);

// Splits at Separator where it is not inside double quotes; no empty parts.
THTMLStringArray SplitOutsideQuotes(const std::string& Text, char Separator);

// Without its leading and trailing blanks and control characters.
std::string_view Trimmed(std::string_view Text);
std::string UpperCase(std::string Text);

// The words of a text run outside PRE: TAB, CR and LF count as blanks, words are
// split at blanks and entities are decoded.
THTMLStringArray TextWords(const std::string& Run);
// The words of a run inside PRE: blanks stay in the words, CR ends a word, LF adds
// the line-break marker "\r" (as a word of its own after a CR, else at the end of
// the word it ends).
THTMLStringArray PreWords(const std::string& Run);

// Entities of one word, as the viewer knows them; characters 0-255 come out as
// UTF-8. Throws EConvertError naming the value of a numeric entity that is no
// integer.
std::string DecodeEntities(const std::string& Word);

// A whole text as a 32-bit integer (optional sign, decimal digits); throws
// EConvertError naming the text otherwise.
int32_t ParseHTMLInteger(const std::string& Text);
// ParseHTMLInteger limited to Min..Max.
int32_t ParseHTMLInteger(const std::string& Text, int32_t Min, int32_t Max);

// A tag as the content loop sees it: its whole text and its words, the first
// being the tag name.
struct THTMLTag {
  std::string Text;
  THTMLStringArray Words;
};

// Walks the tags of a report text in order and hands out the run of text before
// each tag exactly once.
class THTMLTagReader {
public:
  explicit THTMLTagReader(std::string Text);

  bool AtEnd() const { return FIndex >= FStarts.size(); }
  // The offset of the current tag's "<".
  int32_t Offset() const { return FStarts[FIndex]; }
  const THTMLTag& Current();
  void Next();
  // The text between the previous tag's ">" and the current tag, the first time
  // it is asked for; false before the first tag and every later time.
  bool TakeRunBefore(std::string& Run);

private:
  std::string FText;
  std::vector<int32_t> FStarts;
  // For each tag, the offset of the ">" that ends it (or the text's length).
  std::vector<int32_t> FEnds;
  size_t FIndex = 0;
  size_t FRunTaken = 0;
  size_t FCachedIndex = SIZE_MAX;
  THTMLTag FCached;
};

// A tag's text is read up to this many characters: a "<" without its ">" must
// not make every later tag read the whole rest of the report.
inline constexpr size_t MaxTagTextLength = 8192;

}  // namespace html_lexer
