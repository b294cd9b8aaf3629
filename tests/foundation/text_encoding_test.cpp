/*
 * Checks how file text of uncertain encoding becomes UTF-8: valid UTF-8 passes unchanged, and
 * otherwise the whole text is converted byte by byte from Windows-1252. One table drives both the
 * validity check and the conversion, and a loop then covers the upper half of the code page.
 */
#include "foundation/text_encoding.h"

#include <gtest/gtest.h>

namespace {

struct TCase {
  std::string In;
  bool Valid;
  std::string Out;  // FileTextToUtf8 of In
};

// Keeps the test names short and the same from build to build.
void PrintTo(const TCase& Case, std::ostream* Out) {
  // The cast to uint8_t keeps bytes from 0x80 up from printing as negative numbers where char is
  // signed.
  for (char c : Case.In) *Out << std::hex << int(static_cast<uint8_t>(c)) << ' ';
}

class TextEncoding : public ::testing::TestWithParam<TCase> {};

TEST_P(TextEncoding, InvalidUtf8IsTakenAsWindows1252) {
  EXPECT_EQ(IsValidUtf8(GetParam().In), GetParam().Valid);
  EXPECT_EQ(FileTextToUtf8(GetParam().In), GetParam().Out);
}

// In an invalid sequence each byte is converted on its own: C0 AF becomes C3 80 and C2 AF. Bytes
// without a Windows-1252 character, such as 81, map to the code point of the same value. The last
// case passes its length because a plain literal would end at the NUL.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextEncoding,
    ::testing::Values(
        TCase{"", true, ""}, TCase{"plain ASCII", true, "plain ASCII"},
        TCase{"KN sin(\xC3\xB8)", true, "KN sin(\xC3\xB8)"},
        TCase{"\xF0\x9F\x9A\xA2", true, "\xF0\x9F\x9A\xA2"},  // four-byte form
        TCase{"KN sin(\xF8)", false, "KN sin(\xC3\xB8)"},     // Latin-1 o-slash
        TCase{"\x80", false, "\xE2\x82\xAC"},                 // euro sign
        TCase{"\x81\x8D\x8F\x90\x9D", false, "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D"},
        TCase{"\x9F\xFF", false, "\xC5\xB8\xC3\xBF"},
        TCase{"\xC0\xAF", false, "\xC3\x80\xC2\xAF"},          // overlong "/"
        TCase{"\xED\xA0\x80", false, "\xC3\xAD\xC2\xA0\xE2\x82\xAC"},  // surrogate
        TCase{"\xF4\x90\x80\x80", false, "\xC3\xB4\xC2\x90\xE2\x82\xAC\xE2\x82\xAC"},  // > U+10FFFF
        TCase{"\xC3", false, "\xC3\x83"},                      // cut short
        TCase{std::string("a\0b", 3), true, std::string("a\0b", 3)}),
    [](const auto& Info) { return "Case" + std::to_string(Info.index); });

// Bytes below 0x80 are ASCII and stay single. From 0x80 up the result takes two bytes, or three
// for characters such as the trade mark sign at 0x99.
TEST(TextEncodingTable, EveryByteConvertsToOneCharacter) {
  for (int byte = 0x80; byte <= 0xFF; ++byte) {
    const std::string out = Windows1252ToUtf8(std::string(1, static_cast<char>(byte)));
    EXPECT_TRUE(IsValidUtf8(out)) << byte;
    EXPECT_GE(out.size(), 2u) << byte;
    EXPECT_LE(out.size(), 3u) << byte;
  }
  EXPECT_EQ(Windows1252ToUtf8("\x99\xA0\xE4"), "\xE2\x84\xA2\xC2\xA0\xC3\xA4");
}

}  // namespace
