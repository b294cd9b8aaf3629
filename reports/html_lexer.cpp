#include "reports/html_lexer.h"

#include <algorithm>
#include <charconv>

#include "foundation/geometry_utils.h"

namespace html_lexer {

namespace {

void AppendUtf8(std::string& Out, unsigned Code) {
  if (Code < 0x80) {
    Out += static_cast<char>(Code);
  } else {
    Out += static_cast<char>(0xC0 | (Code >> 6));
    Out += static_cast<char>(0x80 | (Code & 0x3F));
  }
}

struct TNamedEntity {
  const char* Name;
  unsigned Code;
};

constexpr TNamedEntity NamedEntities[] = {{"&nbsp", ' '}, {"&lt", '<'},     {"&gt", '>'},
                                          {"&amp", '&'},  {"&deg", 176},    {"&eacute", 233},
                                          {"&ocirc", 244}, {"&quot", '"'}, {"&copy", 169}};

// The character of an entity ("&" up to its terminator), or -1 when unknown.
int EntityCode(const std::string& Entity) {
  if (Entity.size() >= 2 && Entity[1] == '#') {
    const int32_t Value = ParseHTMLInteger(Entity.substr(2));
    return ((Value % 256) + 256) % 256;
  }
  for (const TNamedEntity& E : NamedEntities)
    if (Entity == E.Name) return static_cast<int>(E.Code);
  return -1;
}

}  // namespace

std::vector<int32_t> FindTagStarts(const std::string& Text) {
  std::vector<int32_t> Starts;
  for (size_t I = 0; I + 1 < Text.size(); ++I)
    if (Text[I] == '<' && Text[I + 1] != '>') Starts.push_back(static_cast<int32_t>(I));
  return Starts;
}

std::string ReadTagText(const std::string& Text, int32_t Start, int32_t End) {
  std::string Tag;
  bool InQuotes = false;
  const size_t Last = std::min(static_cast<size_t>(End), static_cast<size_t>(Start) + 1 + MaxTagTextLength);
  for (size_t I = static_cast<size_t>(Start) + 1; I < Last; ++I) {
    char C = Text[I];
    if (C == '"') InQuotes = !InQuotes;
    else if (C == '\t' || C == '\r' || C == '\n') C = ' ';
    else if (!InQuotes && C >= 'a' && C <= 'z') C = static_cast<char>(C - 'a' + 'A');
    Tag += C;
  }
  return std::string(Trimmed(Tag));
}

THTMLStringArray SplitOutsideQuotes(const std::string& Text, char Separator) {
  THTMLStringArray Parts;
  std::string Part;
  bool InQuotes = false;
  for (const char C : Text) {
    if (C == '"') InQuotes = !InQuotes;
    if (C == Separator && !InQuotes) {
      if (!Part.empty()) Parts.push_back(std::move(Part));
      Part.clear();
    } else {
      Part += C;
    }
  }
  if (!Part.empty()) Parts.push_back(std::move(Part));
  return Parts;
}

std::string_view Trimmed(std::string_view Text) {
  const auto IsBlankOrControl = [](char C) { return static_cast<unsigned char>(C) <= ' '; };
  while (!Text.empty() && IsBlankOrControl(Text.front())) Text.remove_prefix(1);
  while (!Text.empty() && IsBlankOrControl(Text.back())) Text.remove_suffix(1);
  return Text;
}

std::string UpperCase(std::string Text) {
  for (char& C : Text)
    if (C >= 'a' && C <= 'z') C = static_cast<char>(C - 'a' + 'A');
  return Text;
}

THTMLStringArray TextWords(const std::string& Run) {
  THTMLStringArray Words;
  std::string Word;
  for (const char C : Run) {
    if (C == ' ' || C == '\t' || C == '\r' || C == '\n') {
      if (!Word.empty()) Words.push_back(std::move(Word));
      Word.clear();
    } else {
      Word += C;
    }
  }
  if (!Word.empty()) Words.push_back(std::move(Word));
  for (std::string& W : Words)
    if (W.find('&') != std::string::npos) W = DecodeEntities(W);
  return Words;
}

THTMLStringArray PreWords(const std::string& Run) {
  THTMLStringArray Words;
  std::string Word;
  bool AfterCR = false;
  for (const char C : Run) {
    if (C == '\r') {
      if (!Word.empty()) Words.push_back(std::move(Word));
      Word.clear();
      AfterCR = true;
      continue;
    }
    if (C == '\n') {
      if (AfterCR || Word.empty()) {
        Words.emplace_back("\r");
      } else {
        Words.push_back(std::move(Word) + '\r');
        Word.clear();
      }
    } else {
      Word += C;
    }
    AfterCR = false;
  }
  if (!Word.empty()) Words.push_back(std::move(Word));
  return Words;
}

std::string DecodeEntities(const std::string& Word) {
  std::string Out;
  size_t I = 0;
  while (I < Word.size()) {
    if (Word[I] != '&') {
      Out += Word[I++];
      continue;
    }
    size_t Terminator = Word.find_first_of("; ", I + 1);
    if (Terminator == std::string::npos && I != 0) {
      Out += Word[I++];
      continue;
    }
    const std::string Entity = Word.substr(I, Terminator == std::string::npos ? std::string::npos : Terminator - I);
    const int Code = EntityCode(Entity);
    if (Code < 0) {
      Out += Word[I++];
      continue;
    }
    AppendUtf8(Out, static_cast<unsigned>(Code));
    I = Terminator == std::string::npos ? Word.size() : Terminator + 1;
  }
  return Out;
}

int32_t ParseHTMLInteger(const std::string& Text) {
  const char* First = Text.data();
  const char* Last = First + Text.size();
  if (Last - First > 1 && *First == '+' && First[1] != '-') ++First;
  int32_t Value = 0;
  const std::from_chars_result R = std::from_chars(First, Last, Value);
  if (Text.empty() || R.ec != std::errc() || R.ptr != Last)
    throw EConvertError("'" + Text + "' is not a valid integer value");
  return Value;
}

int32_t ParseHTMLInteger(const std::string& Text, int32_t Min, int32_t Max) {
  return std::clamp(ParseHTMLInteger(Text), Min, Max);
}

THTMLTagReader::THTMLTagReader(std::string Text) : FText(std::move(Text)), FStarts(FindTagStarts(FText)) {
  // Tag starts only grow, and so does the ">" after each: one pass finds them all.
  FEnds.reserve(FStarts.size());
  size_t Close = 0;
  for (const int32_t Start : FStarts) {
    Close = std::max(Close, static_cast<size_t>(Start) + 1);
    while (Close < FText.size() && FText[Close] != '>') ++Close;
    FEnds.push_back(static_cast<int32_t>(Close));
  }
}

const THTMLTag& THTMLTagReader::Current() {
  if (FCachedIndex != FIndex) {
    FCached.Text = ReadTagText(FText, FStarts[FIndex], FEnds[FIndex]);
    FCached.Words = SplitOutsideQuotes(FCached.Text, ' ');
    FCachedIndex = FIndex;
  }
  return FCached;
}

void THTMLTagReader::Next() { ++FIndex; }

bool THTMLTagReader::TakeRunBefore(std::string& Run) {
  if (FIndex == 0 || FIndex <= FRunTaken || AtEnd()) return false;
  FRunTaken = FIndex;
  const size_t From = static_cast<size_t>(FEnds[FIndex - 1]) + 1;
  const size_t To = static_cast<size_t>(FStarts[FIndex]);
  Run = From < To ? FText.substr(From, To - From) : std::string();
  return true;
}

}  // namespace html_lexer
