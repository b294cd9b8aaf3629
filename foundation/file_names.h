#pragma once
// File names the program makes (models, pictures, exports). Extensions are
// compared without regard to case, and a name keeps an extension that matches in
// another case: on this file system "Boat.VSK" and "Boat.vsk" are two files, and
// the one chosen is the one meant.

#include <filesystem>
#include <string>
#include <string_view>

// Extension with its dot (".vsk").
bool HasExtension(const std::filesystem::path& Name, std::string_view Extension);
std::string WithExtension(const std::string& Name, std::string_view Extension);
// Asks before Target, an existing file, is replaced; true to go on (at once when
// there is no such file).
bool ConfirmReplaceFile(const std::string& Target);
