#pragma once
// The number rules of the numeric input field, free of any widget: which typed
// characters a field takes, where they land, when it beeps, and how its text and
// its value convert. The field (TVeskNumInput) is glue around these functions, so
// every rule is tested here as a table of cases.

#include <cstdint>
#include <string>

enum TDataType { dtInteger = 0, dtFloat = 1 };

// What the rules read of the field's settings.
struct TNumInputFormat {
  // The longest text the user may type, and the precision of the shown number.
  int Digits = 12;
  // Digits behind the separator; 0 for dtInteger.
  int Decimals = 2;
  TDataType DataType = dtFloat;
  // A leading "@" marks a typed number as relative.
  bool AllowRelativeValues = false;
};

// The field's text with its caret and selection, and whether the user typed
// since entering it. Positions count characters (the text is ASCII).
struct TNumEditState {
  std::string Text;
  int Caret = 0;
  int SelStart = 0;
  int SelLength = 0;
  bool Typed = false;
};

// The decimal separator of the whole program.
inline constexpr char NumSeparator = '.';
// The keys besides printable characters that the rules handle.
inline constexpr char NumBackspace = '\b';
inline constexpr char NumDelete = '\x7f';

struct TNumKeyResult {
  std::string Text;
  int Caret = 0;
  // The key was refused.
  bool Beep = false;
  bool Typed = false;
};

// One typed character (or Backspace, or Delete) applied to the field.
TNumKeyResult ApplyNumKey(const TNumEditState& State, char Key, const TNumInputFormat& Format);

// The number a text stands for: blanks trimmed, empty is 0, with
// AllowRelativeValues a leading "@" is removed and sets Relative, then a decimal
// number with "." (an exponent allowed). Any other text throws EConvertError with
// the message "'" + Text + "' " + user text 207 + ".".
long double NumTextToValue(const std::string& Text, bool AllowRelativeValues, bool& Relative);

// The shown text of a value: fixed-point with Digits significant digits and
// Decimals decimals (scientific once the integer part outgrows Digits); for
// dtInteger the whole number, halves to even.
std::string NumValueToText(long double Value, const TNumInputFormat& Format);

// The text the field parses when it is left: only digits, "-" and the separator
// stay (an "@" goes); an empty result is "0".
std::string NumLeavingText(const std::string& Text);

// The value rounded to the nearest whole number (halves to even), 0 above
// 2147483647 or below -2147483647.
int32_t NumAsInteger(long double Value);
