// The number rules of the numeric input, without a widget: typed characters,
// where they land and when they beep, and the conversions between text and value.

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

#include "foundation/geometry_utils.h"
#include "foundation/user_strings.h"
#include "ui/controls/num_input_rules.h"

namespace {

// Types Keys one after another at the caret, starting from Text with the caret at
// its end; the beeps are marked "!" in the returned trace after the key.
struct TTyping {
  std::string Text;
  int Caret;
  std::string Beeps;
};

TTyping TypeKeys(const std::string& Start, const std::string& Keys, const TNumInputFormat& Format = {}) {
  TNumEditState State{Start, static_cast<int>(Start.size()), 0, 0, false};
  std::string Beeps;
  for (char Key : Keys) {
    const TNumKeyResult R = ApplyNumKey(State, Key, Format);
    State.Text = R.Text;
    State.Caret = R.Caret;
    State.Typed = R.Typed;
    Beeps += R.Beep ? '!' : '.';
  }
  return {State.Text, State.Caret, Beeps};
}

TEST(TVeskNumInputRules, TheTenthDigitBecomesTheSeparatorAndTwoDecimalsFollow) {
  const TTyping T = TypeKeys("", "1234567890");
  EXPECT_EQ(T.Text, "123456789.");
  EXPECT_EQ(T.Beeps, "..........");
  const TTyping U = TypeKeys(T.Text, "567");
  EXPECT_EQ(U.Text, "123456789.56");
  EXPECT_EQ(U.Beeps, "..!");
}

struct TKeyCase {
  const char* Name;
  std::string Text;
  int Caret, SelStart, SelLength;
  char Key;
  std::string Expected;
  int ExpectedCaret;
  bool Beep;
};

class TVeskNumInputKeys : public ::testing::TestWithParam<TKeyCase> {};

TEST_P(TVeskNumInputKeys, OneKey) {
  const TKeyCase& C = GetParam();
  const TNumKeyResult R = ApplyNumKey({C.Text, C.Caret, C.SelStart, C.SelLength, false}, C.Key, {});
  EXPECT_EQ(R.Text, C.Expected);
  EXPECT_EQ(R.Caret, C.ExpectedCaret);
  EXPECT_EQ(R.Beep, C.Beep);
}

// Digits 12, Decimals 2 throughout.
INSTANTIATE_TEST_SUITE_P(
    Defaults, TVeskNumInputKeys,
    ::testing::Values(
        TKeyCase{"DigitInTheMiddle", "12.5", 1, 0, 0, '7', "172.5", 2, false},
        TKeyCase{"MinusAtTheStart", "12", 0, 0, 0, '-', "-12", 1, false},
        TKeyCase{"MinusBehindTheFirstCharacter", "12", 1, 0, 0, '-', "12", 1, true},
        TKeyCase{"SecondSeparator", "1.5", 3, 0, 0, '.', "1.5", 3, true},
        TKeyCase{"SeparatorWithTooManyDecimalsBehind", "12345", 1, 0, 0, '.', "12345", 1, true},
        TKeyCase{"SeparatorWithTwoDecimalsBehind", "12345", 3, 0, 0, '.', "123.45", 4, false},
        TKeyCase{"Letter", "12", 2, 0, 0, 'x', "12", 2, true},
        TKeyCase{"NonAsciiCharacter", "12", 2, 0, 0, '\x01', "12", 2, true},
        TKeyCase{"RelativeMarkWithoutPermission", "5", 0, 0, 0, '@', "5", 0, true},
        TKeyCase{"ThirdDecimal", "1.25", 4, 0, 0, '3', "1.25", 4, true},
        TKeyCase{"DigitBeforeTheSeparatorOfAFullIntegerPart", "123456789.5", 3, 0, 0, '4', "123456789.5", 3, true},
        TKeyCase{"DigitInAFullIntegerPartWithoutSeparator", "123456789", 4, 0, 0, '4', "123456789", 4, true},
        TKeyCase{"BackspaceJoiningTooLongParts", "123456789.56", 10, 0, 0, NumBackspace, "123456789.56", 10, true},
        TKeyCase{"BackspaceJoiningShortParts", "12.56", 3, 0, 0, NumBackspace, "1256", 2, false},
        TKeyCase{"BackspaceAtTheStart", "12", 0, 0, 0, NumBackspace, "12", 0, false},
        // Delete in front of the separator follows the Backspace rule.
        TKeyCase{"DeleteJoiningTooLongParts", "123456789.56", 9, 0, 0, NumDelete, "123456789.56", 9, true},
        TKeyCase{"DeleteJoiningShortParts", "12.56", 2, 0, 0, NumDelete, "1256", 2, false},
        TKeyCase{"DeleteAtTheEnd", "12", 2, 0, 0, NumDelete, "12", 2, false},
        // A selection that holds the separator goes with everything behind it.
        TKeyCase{"SelectionOverTheSeparator", "123.45", 2, 2, 2, '9', "129", 3, false},
        TKeyCase{"SelectionBeforeTheSeparator", "123.45", 2, 0, 2, '9', "93.45", 1, false},
        TKeyCase{"BackspaceDeletesOnlyTheSelection", "123.45", 4, 4, 2, NumBackspace, "123.", 4, false},
        TKeyCase{"DeleteOverTheSeparator", "123.45", 1, 1, 3, NumDelete, "1", 1, false},
        TKeyCase{"RefusedLetterStillDeletesTheSelection", "123", 0, 0, 3, 'x', "", 0, true},
        // Characters a number cannot hold are removed, the caret keeps its place.
        TKeyCase{"StrayCharactersRemoved", "1a2b", 4, 0, 0, '3', "123", 3, false},
        TKeyCase{"LongTextIsFull", "-123456789.12", 13, 0, 0, '5', "-123456789.12", 13, true}),
    [](const ::testing::TestParamInfo<TKeyCase>& Info) { return std::string(Info.param.Name); });

TEST(TVeskNumInputRules, EveryAcceptedKeySetsTheTypedFlagEvenWhenRefused) {
  EXPECT_TRUE(ApplyNumKey({"12", 1, 0, 0, false}, '-', {}).Typed);
  EXPECT_TRUE(ApplyNumKey({"12", 2, 0, 0, false}, NumBackspace, {}).Typed);
  EXPECT_TRUE(ApplyNumKey({"12", 0, 0, 0, false}, NumDelete, {}).Typed);
  EXPECT_FALSE(ApplyNumKey({"12", 2, 0, 0, false}, 'x', {}).Typed);
}

TEST(TVeskNumInputRules, IntegerFieldsDropTheSeparatorAndHoldTheLength) {
  TNumInputFormat Integer;
  Integer.DataType = dtInteger;
  Integer.Decimals = 0;
  Integer.Digits = 4;
  const TTyping T = TypeKeys("", "1.2345", Integer);
  EXPECT_EQ(T.Text, "1234");
  EXPECT_EQ(T.Beeps, ".!...!");
}

TEST(TVeskNumInputRules, ZeroDecimalsRefuseTheSeparator) {
  TNumInputFormat Whole;
  Whole.Decimals = 0;
  EXPECT_EQ(TypeKeys("", "1.5", Whole).Text, "15");
}

TEST(TVeskNumInputRules, TheRelativeMarkIsACharacterWhenAllowed) {
  TNumInputFormat Relative;
  Relative.AllowRelativeValues = true;
  EXPECT_EQ(TypeKeys("", "@5", Relative).Text, "@5");
  bool IsRelative = false;
  EXPECT_EQ(NumTextToValue("@5", true, IsRelative), 5.0L);
  EXPECT_TRUE(IsRelative);
  EXPECT_EQ(NumTextToValue(" 5 ", true, IsRelative), 5.0L);
  EXPECT_FALSE(IsRelative);
  EXPECT_EQ(NumLeavingText("@5"), "5");
}

TEST(TVeskNumInputRules, TextToValue) {
  bool Relative = false;
  EXPECT_EQ(NumTextToValue("", false, Relative), 0.0L);
  EXPECT_EQ(NumTextToValue("  ", false, Relative), 0.0L);
  EXPECT_EQ(NumTextToValue("-2.5", false, Relative), -2.5L);
  EXPECT_EQ(NumTextToValue("+3", false, Relative), 3.0L);
  EXPECT_EQ(NumTextToValue("1e3", false, Relative), 1000.0L);
  EXPECT_EQ(NumTextToValue(".5", false, Relative), 0.5L);
  for (const char* Bad : {"-", "1-2", "1,5", "inf", "nan", "0x10", "@5", "1e999", "--1", "+-1", "5x"}) {
    try {
      NumTextToValue(Bad, false, Relative);
      ADD_FAILURE() << Bad << " converted";
    } catch (const EConvertError& Error) {
      EXPECT_EQ(Error.what(), "'" + std::string(Bad) + "' " + Userstring(207) + ".");
    }
  }
  EXPECT_THROW(NumTextToValue("@", true, Relative), EConvertError);
}

TEST(TVeskNumInputRules, ValueToText) {
  TNumInputFormat F;
  EXPECT_EQ(NumValueToText(3.14159L, F), "3.14");
  EXPECT_EQ(NumValueToText(-123456789.12L, F), "-123456789.12");
  EXPECT_EQ(NumValueToText(-0.001L, F), "0.00");
  F.Digits = 4;
  EXPECT_NE(NumValueToText(123456.0L, F).find('E'), std::string::npos) << "scientific beyond Digits";
  F.DataType = dtInteger;
  F.Decimals = 0;
  EXPECT_EQ(NumValueToText(2.5L, F), "2");
  EXPECT_EQ(NumValueToText(3.5L, F), "4");
  EXPECT_EQ(NumValueToText(-0.4L, F), "0");
}

TEST(TVeskNumInputRules, AsInteger) {
  EXPECT_EQ(NumAsInteger(3e9L), 0);
  EXPECT_EQ(NumAsInteger(-3e9L), 0);
  EXPECT_EQ(NumAsInteger(-2.5L), -2);
  EXPECT_EQ(NumAsInteger(3.5L), 4);
  EXPECT_EQ(NumAsInteger(2147483647.0L), 2147483647);
  EXPECT_EQ(NumAsInteger(-2147483647.0L), -2147483647);
  EXPECT_EQ(NumAsInteger(2147483647.5L), 0);
}

TEST(TVeskNumInputRules, TheGermanLocaleChangesNothing) {
  if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "locale de_DE.UTF-8 is not installed";
  bool Relative = false;
  EXPECT_EQ(NumTextToValue("1.25", false, Relative), 1.25L);
  EXPECT_THROW(NumTextToValue("1,25", false, Relative), EConvertError);
  EXPECT_EQ(NumValueToText(1.5L, {}), "1.50");
  std::setlocale(LC_ALL, "C");
}

}  // namespace
