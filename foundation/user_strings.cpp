#include "foundation/user_strings.h"

#include "foundation/language_file.h"

namespace {

// "User" + the number with at least four digits: User0001, User0192, User0624.
std::string LanguageKey(int Index) {
  std::string digits = std::to_string(Index);
  while (digits.size() <= 3) digits.insert(digits.begin(), '0');
  return "User" + digits;
}

std::string DefaultUserstring(int Index) {
  for (const TUserstring& entry : DefaultUserstrings)
    if (entry.number == Index) return entry.text;
  return std::string();
}

}  // namespace

std::string Userstring(int Index) {
  std::string result;
  if (const TVeskLanguageFile* language = CurrentLanguage())
    result = language->GetText("User", LanguageKey(Index));
  if (result.empty()) result = DefaultUserstring(Index);
  return result;
}
