#pragma once
// Where the test fixtures are and where tests may write their output.

#include <cstdlib>
#include <filesystem>

inline std::filesystem::path TestDataDir() {
  const char* dir = std::getenv("KORVA_TEST_DATA");
  return dir ? std::filesystem::path(dir) : std::filesystem::path("tests/data");
}

// A fresh folder per test program under the build tree's test-output folder.
inline std::filesystem::path TestOutputDir() {
  const char* dir = std::getenv("KORVA_TEST_OUTPUT");
  std::filesystem::path out = dir ? std::filesystem::path(dir) : std::filesystem::temp_directory_path();
  std::filesystem::create_directories(out);
  return out;
}
