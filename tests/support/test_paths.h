#pragma once
// Where the test fixtures are and where tests may write their output. The folders
// are compiled into each test program; the environment variables override them.

#include <cstdlib>
#include <filesystem>

#ifndef KORVA_TEST_DATA_DIR
#define KORVA_TEST_DATA_DIR "tests/data"
#endif
#ifndef KORVA_TEST_OUTPUT_DIR
#define KORVA_TEST_OUTPUT_DIR "test-output"
#endif

inline std::filesystem::path TestDataDir() {
  const char* dir = std::getenv("KORVA_TEST_DATA");
  return dir ? std::filesystem::path(dir) : std::filesystem::path(KORVA_TEST_DATA_DIR);
}

inline std::filesystem::path TestOutputDir() {
  const char* dir = std::getenv("KORVA_TEST_OUTPUT");
  std::filesystem::path out = dir ? std::filesystem::path(dir) : std::filesystem::path(KORVA_TEST_OUTPUT_DIR);
  std::filesystem::create_directories(out);
  return out;
}
