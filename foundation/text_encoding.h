#pragma once
// Text read from files: the program holds UTF-8, while older files carry 8-bit
// Windows-1252 text. Bytes that do not form valid UTF-8 are taken as Windows-1252.

#include <string>
#include <string_view>

// True for well-formed UTF-8: shortest forms only, no surrogates, at most U+10FFFF.
bool IsValidUtf8(std::string_view Text);

// Each byte as its Windows-1252 character, encoded in UTF-8. The five bytes that
// code page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the control
// characters of the same number, as the platform's converter does.
std::string Windows1252ToUtf8(std::string_view Text);

// Text unchanged when it is valid UTF-8, else converted from Windows-1252.
std::string FileTextToUtf8(std::string_view Text);

// ASCII upper case; other bytes stay.
std::string UpperCase(std::string_view Text);
void MakeUpperCase(std::string& Text);
bool SameTextIgnoringCase(std::string_view A, std::string_view B);
