/*
 * Checks the built-in table of numbered texts and the lookup by number. One test verifies the
 * table's order and bounds; the others call Userstring with numbers inside, between and outside
 * the entries. ReleaseLanguage runs before each test, since the expected texts are the built-in
 * English ones.
 */
#include "foundation/user_strings.h"

#include <gtest/gtest.h>

#include <climits>

#include "foundation/language_file.h"

namespace {

class UserstringsTest : public ::testing::Test {
protected:
  void SetUp() override { ReleaseLanguage(); }
};

// 569 entries spread over 1 to 624 leave 55 numbers unused, so a number is not an index into the
// table. Strictly rising numbers also rule out duplicates.
TEST_F(UserstringsTest, TableIsAscendingFromOneToSixHundredTwentyFour) {
  ASSERT_EQ(DefaultUserstrings.size(), 569u);
  EXPECT_EQ(DefaultUserstrings.front().number, 1);
  EXPECT_EQ(DefaultUserstrings.back().number, 624);
  for (size_t i = 1; i < DefaultUserstrings.size(); ++i)
    EXPECT_LT(DefaultUserstrings[i - 1].number, DefaultUserstrings[i].number) << i;
}

struct TSample {
  int Number;
  const char* Text;
};

// Keeps the test names short and the same from build to build.
void PrintTo(const TSample& Sample, std::ostream* Out) { *Out << Sample.Number; }

// Test names may not contain a minus sign, so -1 becomes Minus1 and 1 becomes N1. Widening to long
// long before negating matters for INT_MIN, whose positive value does not fit in an int.
std::string SampleName(const ::testing::TestParamInfo<TSample>& Info) {
  const int n = Info.param.Number;
  return (n < 0 ? "Minus" : "N") + std::to_string(n < 0 ? -static_cast<long long>(n) : n);
}

// Taking the parameter interface beside UserstringsTest keeps its SetUp in force for each sample.
class UserstringSample : public UserstringsTest, public ::testing::WithParamInterface<TSample> {};

TEST_P(UserstringSample, EnglishText) {
  EXPECT_EQ(Userstring(GetParam().Number), GetParam().Text);
}

INSTANTIATE_TEST_SUITE_P(
    BuiltIn, UserstringSample,
    ::testing::Values(TSample{1, "Downflooding angle"}, TSample{58, "Station"},
                      TSample{192, "Error reading from file"}, TSample{204, "Unknown fileversion"},
                      TSample{300, "Fill%"}, TSample{377, "KN sin(\xC3\xB8)"},
                      TSample{391, "GN sin(\xC3\xB8)"}, TSample{410, "Unknown unit type!"},
                      TSample{485, "Heel to: "}, TSample{550, "Max VCG'"},
                      TSample{558, "Steady wind arm "}, TSample{614, "Operation not allowed"}),
    SampleName);

// Numbers without an entry, the empty entries at the end and numbers outside the
// table all give the empty text, without a message.
INSTANTIATE_TEST_SUITE_P(Empty, UserstringSample,
                         ::testing::Values(TSample{56, ""}, TSample{615, ""}, TSample{624, ""},
                                           TSample{0, ""}, TSample{-1, ""}, TSample{625, ""},
                                           TSample{INT_MAX, ""}, TSample{INT_MIN, ""}),
                         SampleName);

}  // namespace
