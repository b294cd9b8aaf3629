#pragma once
// Writing a whole file safely: the new contents go to a temporary file beside the
// target, which replaces the target only once every byte is on disk. A write that
// fails half-way (a full disk, a missing folder, no permission) leaves a previous
// file byte for byte and no temporary file behind. Every file the program writes
// goes through here.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// Raised when a file cannot be opened, created or completely written.
class EFileError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

using TFileParts = std::initializer_list<std::span<const uint8_t>>;

// Writes the parts one after the other as the new contents of FileName. Throws
// EFileError on failure, the previous file then as it was. BeforeReplace, when
// given, runs once the new contents are safely on disk and just before they
// replace FileName (the model file's backup copy is made there). A symbolic link
// is written through and survives; the permissions of a replaced file are kept.
void SafeWriteFile(const std::filesystem::path& FileName, TFileParts Parts,
                   const std::function<void()>& BeforeReplace = {});
void SafeWriteFile(const std::filesystem::path& FileName, std::string_view Contents,
                   const std::function<void()>& BeforeReplace = {});
// Text files: every line followed by LineEnd.
void SafeWriteLines(const std::filesystem::path& FileName, const std::vector<std::string>& Lines,
                    std::string_view LineEnd = "\r\n");
