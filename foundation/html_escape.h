#pragma once
// Text that the user typed (project names, designers, comments, file names) goes
// into HTML reports as text, never as markup: a name like "A<B & Sons" must show
// as written and must not open a tag.

#include <string>
#include <string_view>

inline std::string HTMLEscape(std::string_view Text) {
  std::string Result;
  Result.reserve(Text.size());
  for (const char C : Text) {
    switch (C) {
      case '&': Result += "&amp;"; break;
      case '<': Result += "&lt;"; break;
      case '>': Result += "&gt;"; break;
      case '"': Result += "&quot;"; break;
      case '\'': Result += "&#39;"; break;
      default: Result += C;
    }
  }
  return Result;
}
