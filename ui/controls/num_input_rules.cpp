#include "ui/controls/num_input_rules.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <string_view>

#include "foundation/geometry_utils.h"
#include "foundation/user_strings.h"

namespace {

bool IsDigit(char C) { return C >= '0' && C <= '9'; }

bool IsNumberChar(char C, bool AllowRelativeValues) {
  return IsDigit(C) || C == '-' || C == NumSeparator || (AllowRelativeValues && C == '@');
}

std::string_view TrimBlanks(std::string_view Text) {
  const size_t First = Text.find_first_not_of(" \t");
  if (First == std::string_view::npos) return {};
  return Text.substr(First, Text.find_last_not_of(" \t") - First + 1);
}

// Deletes the selection; one that holds the separator takes everything behind it
// too, so that the integer and decimal parts can never join into a number too
// long for the field.
void DeleteSelection(std::string& Text, int& Caret, int SelStart, int SelLength) {
  const int N = static_cast<int>(Text.size());
  const int Start = std::clamp(SelStart, 0, N);
  int End = std::clamp(SelStart + SelLength, Start, N);
  const size_t Separator = Text.find(NumSeparator);
  if (Separator != std::string::npos && Start <= static_cast<int>(Separator) && End > static_cast<int>(Separator))
    End = N;
  Text.erase(Start, End - Start);
  Caret = Start;
}

// Removes every character a number cannot hold; the caret keeps its place among
// the characters that remain.
void KeepNumberChars(std::string& Text, int& Caret, bool AllowRelativeValues) {
  std::string Kept;
  int KeptCaret = 0;
  for (int I = 0; I < static_cast<int>(Text.size()); ++I) {
    if (!IsNumberChar(Text[I], AllowRelativeValues)) continue;
    Kept += Text[I];
    if (I < Caret) ++KeptCaret;
  }
  Text = std::move(Kept);
  Caret = KeptCaret;
}

// The length rules for a key on the cleaned text. A digit that would make the
// integer part too long becomes the separator where one belongs; Key then holds
// it. True when the key is refused.
bool RefusedByLength(const std::string& Text, int Caret, char& Key, const TNumInputFormat& Format) {
  const int N = static_cast<int>(Text.size());
  const size_t Found = Text.find(NumSeparator);
  const int P = Found == std::string::npos ? 0 : static_cast<int>(Found) + 1;  // 1-based, 0: none
  const int C = Caret, M = Format.Digits, D = Format.DataType == dtInteger ? 0 : Format.Decimals;
  const bool Decimals = P > 0 && N > P;
  // Taking the separator out would join the two parts into a too long number.
  if (Key == NumBackspace) return C == P && Decimals && N > M - D;
  if (Key == NumDelete) return P > 0 && C == P - 1 && Decimals && N > M - D;
  if (N >= M) return true;
  if (IsDigit(Key) && D > 0 && P == 0 && N >= M - D - 1 && C <= M - D) {
    if (C != M - D - 1) return true;
    Key = NumSeparator;
  }
  if (Key == NumSeparator && (D == 0 || P > 0 || (N > D && C < N - D))) return true;
  if (Key == '-' && C > 0) return true;
  // The integer part is full, or so are the decimals.
  if (P > 0 && P >= M - D && C < P) return true;
  if (P > 0 && N - P >= D && C >= P) return true;
  return false;
}

}  // namespace

TNumKeyResult ApplyNumKey(const TNumEditState& State, char Key, const TNumInputFormat& Format) {
  TNumKeyResult Result;
  Result.Text = State.Text;
  Result.Caret = std::clamp(State.Caret, 0, static_cast<int>(State.Text.size()));
  Result.Typed = State.Typed;
  const bool Deleting = Key == NumBackspace || Key == NumDelete;
  const bool Accepted = IsNumberChar(Key, Format.AllowRelativeValues) || Deleting;
  if (Accepted) Result.Typed = true;
  if (!Accepted || (Key == NumSeparator && Format.DataType == dtInteger)) {
    Key = 0;
    Result.Beep = true;
  }
  if (State.SelLength > 0) {
    DeleteSelection(Result.Text, Result.Caret, State.SelStart, State.SelLength);
    if (Deleting) Key = 0;  // deleting the selection was the whole effect
  }
  KeepNumberChars(Result.Text, Result.Caret, Format.AllowRelativeValues);
  if (Key == 0) return Result;
  if (RefusedByLength(Result.Text, Result.Caret, Key, Format)) {
    Result.Beep = true;
    return Result;
  }
  if (Key == NumBackspace) {
    if (Result.Caret > 0) Result.Text.erase(--Result.Caret, 1);
  } else if (Key == NumDelete) {
    if (Result.Caret < static_cast<int>(Result.Text.size())) Result.Text.erase(Result.Caret, 1);
  } else {
    Result.Text.insert(Result.Caret++, 1, Key);
  }
  return Result;
}

long double NumTextToValue(const std::string& Text, bool AllowRelativeValues, bool& Relative) {
  Relative = false;
  std::string_view Number = TrimBlanks(Text);
  if (Number.empty()) return 0;
  if (AllowRelativeValues && Number.front() == '@') {
    Relative = true;
    Number = TrimBlanks(Number.substr(1));
  }
  if (Number.size() > 1 && Number.front() == '+' && Number[1] != '-' && Number[1] != '+') Number.remove_prefix(1);
  // Only the characters of a decimal number: from_chars would also take "inf",
  // "nan" and hexadecimal digits.
  long double Value = 0;
  bool Valid = !Number.empty() && Number.find_first_not_of("0123456789.eE+-") == std::string_view::npos;
  if (Valid) {
    const auto [End, Error] = std::from_chars(Number.data(), Number.data() + Number.size(), Value);
    Valid = Error == std::errc() && End == Number.data() + Number.size() && std::fabs(Value) <= DBL_MAX;
  }
  if (!Valid) throw EConvertError("'" + Text + "' " + Userstring(207) + ".");
  return Value;
}

std::string NumValueToText(long double Value, const TNumInputFormat& Format) {
  if (Format.DataType == dtFloat) return FormatFloatPrecision(static_cast<double>(Value), Format.Digits, Format.Decimals);
  const long double Whole = std::nearbyint(Value) + 0.0L;  // + 0: never "-0"
  char Buffer[6000];
  const auto [End, Error] = std::to_chars(Buffer, Buffer + sizeof Buffer, Whole, std::chars_format::fixed, 0);
  return Error == std::errc() ? std::string(Buffer, End) : std::string("0");
}

std::string NumLeavingText(const std::string& Text) {
  std::string Kept;
  for (char C : Text)
    if (IsNumberChar(C, false)) Kept += C;
  return Kept.empty() ? "0" : Kept;
}

int32_t NumAsInteger(long double Value) {
  if (!(Value <= 2147483647.0L && Value >= -2147483647.0L)) return 0;
  return static_cast<int32_t>(std::nearbyint(Value));
}
