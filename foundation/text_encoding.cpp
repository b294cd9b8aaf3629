#include "foundation/text_encoding.h"

#include <algorithm>
#include <cstdint>

namespace {

// Code points of 0x80 .. 0x9F; the rest of Windows-1252 equals Latin-1.
constexpr char32_t HighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

void AppendUtf8(std::string& Out, char32_t Code) {
  if (Code < 0x80) {
    Out += static_cast<char>(Code);
  } else if (Code < 0x800) {
    Out += static_cast<char>(0xC0 | (Code >> 6));
    Out += static_cast<char>(0x80 | (Code & 0x3F));
  } else {
    // Windows-1252 reaches no further than the basic multilingual plane.
    Out += static_cast<char>(0xE0 | (Code >> 12));
    Out += static_cast<char>(0x80 | ((Code >> 6) & 0x3F));
    Out += static_cast<char>(0x80 | (Code & 0x3F));
  }
}

bool IsContinuation(uint8_t Byte) { return (Byte & 0xC0) == 0x80; }

// Lead-byte forms of the multi-byte sequences.
struct TUtf8Form {
  uint8_t Mask, Value, Payload;
  size_t Length;
  char32_t Minimum;  // smaller code points in this form are overlong
};
constexpr TUtf8Form Utf8Forms[] = {
    {0xE0, 0xC0, 0x1F, 2, 0x80}, {0xF0, 0xE0, 0x0F, 3, 0x800}, {0xF8, 0xF0, 0x07, 4, 0x10000}};

// Length of the well-formed sequence at Text[At], or 0 when it is not one.
size_t SequenceLength(std::string_view Text, size_t At) {
  const uint8_t lead = static_cast<uint8_t>(Text[At]);
  if (lead < 0x80) return 1;
  for (const TUtf8Form& form : Utf8Forms) {
    if ((lead & form.Mask) != form.Value) continue;
    if (Text.size() - At < form.Length) return 0;
    char32_t code = lead & form.Payload;
    for (size_t i = 1; i < form.Length; ++i) {
      const uint8_t byte = static_cast<uint8_t>(Text[At + i]);
      if (!IsContinuation(byte)) return 0;
      code = (code << 6) | (byte & 0x3F);
    }
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    return code < form.Minimum || code > 0x10FFFF || surrogate ? 0 : form.Length;
  }
  return 0;
}

}  // namespace

bool IsValidUtf8(std::string_view Text) {
  for (size_t at = 0; at < Text.size();) {
    const size_t length = SequenceLength(Text, at);
    if (length == 0) return false;
    at += length;
  }
  return true;
}

std::string Windows1252ToUtf8(std::string_view Text) {
  std::string out;
  out.reserve(Text.size() * 2);
  for (char c : Text) {
    const uint8_t byte = static_cast<uint8_t>(c);
    AppendUtf8(out, byte >= 0x80 && byte < 0xA0 ? HighControls[byte - 0x80] : char32_t(byte));
  }
  return out;
}

std::string FileTextToUtf8(std::string_view Text) {
  return IsValidUtf8(Text) ? std::string(Text) : Windows1252ToUtf8(Text);
}

namespace {

char Upper(char C) { return C >= 'a' && C <= 'z' ? static_cast<char>(C - 'a' + 'A') : C; }

}  // namespace

void MakeUpperCase(std::string& Text) {
  for (char& C : Text) C = Upper(C);
}

std::string UpperCase(std::string_view Text) {
  std::string Result(Text);
  MakeUpperCase(Result);
  return Result;
}

bool SameTextIgnoringCase(std::string_view A, std::string_view B) {
  return std::equal(A.begin(), A.end(), B.begin(), B.end(), [](char a, char b) { return Upper(a) == Upper(b); });
}
