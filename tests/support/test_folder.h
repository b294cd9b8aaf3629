#pragma once
// A folder of its own for the running test below the test output (emptied first),
// with an empty configuration folder that the program's preferences use.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/test_paths.h"

inline std::filesystem::path FreshTestFolder(const std::string& Subsystem) {
  const testing::TestInfo* Info = testing::UnitTest::GetInstance()->current_test_info();
  std::string Name = std::string(Info->test_suite_name()) + "." + Info->name();
  for (char& C : Name)
    if (C == '/') C = '_';
  const std::filesystem::path Folder = std::filesystem::absolute(TestOutputDir() / Subsystem / Name);
  std::filesystem::remove_all(Folder);
  std::filesystem::create_directories(Folder / "config");
  setenv("XDG_CONFIG_HOME", (Folder / "config").c_str(), 1);
  return Folder;
}

// The names in Folder, sorted (to show that no temporary file was left behind).
inline std::vector<std::string> FolderEntries(const std::filesystem::path& Folder) {
  std::vector<std::string> Names;
  for (const auto& Entry : std::filesystem::directory_iterator(Folder)) Names.push_back(Entry.path().filename().string());
  std::sort(Names.begin(), Names.end());
  return Names;
}
