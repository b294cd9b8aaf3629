// Text from a model, a file or the user goes into reports through HTMLEscape; the
// viewer must then show exactly that text, whatever it holds.

#include <gtest/gtest.h>

#include <random>

#include "foundation/html_escape.h"
#include "reports/html_elements.h"
#include "reports/html_viewer.h"

namespace {

// Words as the viewer splits text: at blanks, tabs and line ends.
std::vector<std::string> WordsOf(const std::string& Text) {
  std::vector<std::string> Words;
  std::string Word;
  for (const char C : Text) {
    if (C == ' ' || C == '\t' || C == '\r' || C == '\n') {
      if (!Word.empty()) Words.push_back(Word);
      Word.clear();
    } else {
      Word += C;
    }
  }
  if (!Word.empty()) Words.push_back(Word);
  return Words;
}

std::vector<std::string> CellWords(const TVeskHTMLViewer& Viewer) {
  std::vector<std::string> Words;
  const TVeskHTMLObject* Cell = Viewer.Children().at(0)->Children().at(0)->Children().at(0).get();
  for (const auto& Child : Cell->Children())
    if (const auto* Text = dynamic_cast<const TVeskHTML_TEXT*>(Child.get()))
      Words.insert(Words.end(), Text->Words.begin(), Text->Words.end());
  return Words;
}

std::string RandomText(std::mt19937& Random) {
  static const std::vector<std::string> Pieces = {
      "<", ">", "&", "\"", "'", ";", "#", " ", "\t", "\r", "\n", "\r\n", "&lt;", "&amp;", "&#176", "&nbsp", "</td>",
      "<b>", "<img src=\"", "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x9A\xA2", "\x01", "\x7F", std::string(1, '\0'),
      "a", "Z", "9", "=", "/", "\\", "-"};
  std::string Text;
  const int Count = std::uniform_int_distribution<int>(0, 20)(Random);
  for (int I = 0; I < Count; ++I) Text += Pieces[std::uniform_int_distribution<size_t>(0, Pieces.size() - 1)(Random)];
  return Text;
}

TEST(ReportEscape, ACellHoldingEscapedTextShowsExactlyItsWords) {
  std::mt19937 Random(20240501);
  for (int Round = 0; Round < 3000; ++Round) {
    const std::string Text = RandomText(Random);
    TVeskHTMLViewer Viewer;
    ASSERT_TRUE(Viewer.LoadFromStrings("T", {"<table><tr><td>" + HTMLEscape(Text) + "</td></tr></table>"}));
    EXPECT_EQ(CellWords(Viewer), WordsOf(Text)) << "text: " << ::testing::PrintToString(Text);
  }
}

}  // namespace
