#pragma once
// The example designs shipped in examples/, opened for a test.

#include <filesystem>
#include <string>

#include "analysis/craft_analysis.h"
#include "model/model_file.h"
#include "model_fixture.h"

inline std::filesystem::path ExampleFile(const std::string& Stem) {
  return TestDataDir().parent_path().parent_path() / "examples" / (Stem + ".vsk");
}

// A fresh configuration folder, the analysis data attached, the design opened and refined.
inline void OpenExample(TVeskCraft& Model, const std::string& Stem) {
  UseEmptyConfigFolder();
  AttachAnalysis(Model);
  ASSERT_TRUE(TVeskModelFile::Load(Model, ExampleFile(Stem))) << ExampleFile(Stem);
  Model.Rebuild();
}
