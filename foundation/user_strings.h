#pragma once
// Numbered user texts: every message, caption, report heading and undo
// description the program composes at run time is asked for by its number.
// The current language file answers first; the built-in English table otherwise.
// A user text is plain text, never a format string ("Fill%").

#include <cstdint>
#include <span>
#include <string>

struct TUserstring {
  int32_t number;
  const char* text;  // UTF-8
};

// The built-in English texts in ascending number order; numbers without an entry
// exist.
extern const std::span<const TUserstring> DefaultUserstrings;

// Text number Index in the current language; the English text when the language
// file lacks it or leaves it empty; empty when neither has it.
std::string Userstring(int Index);
