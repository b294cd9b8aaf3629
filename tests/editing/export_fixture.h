#pragma once
// The export commands under test: a model per test with scripted dialogs, under
// the German locale (whose decimal comma must never reach a file), and the files
// the commands write read back.

#include <clocale>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "edit_fixture.h"
#include "model/display.h"
#include "model/intersection.h"
#include "model/preferences.h"
#include "model/project_settings.h"

class ExportTest : public EditTest {
protected:
  void SetUp() override {
    EditTest::SetUp();
    GermanLocale = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    Model->GetPreferences().SetExportDirectory(Folder.string());
  }
  void TearDown() override {
    std::setlocale(LC_ALL, "C");
    EditTest::TearDown();
  }

  static std::string ReadFile(const std::filesystem::path& Name) {
    std::ifstream File(Name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(File), {});
  }
  // The lines of a file whose lines end in CR LF; a line ending otherwise fails.
  static std::vector<std::string> CrLfLines(const std::filesystem::path& Name) {
    const std::string Text = ReadFile(Name);
    std::vector<std::string> Lines;
    size_t Start = 0;
    while (Start < Text.size()) {
      const size_t End = Text.find("\r\n", Start);
      if (End == std::string::npos) {
        ADD_FAILURE() << Name << ": a last line without CR LF";
        break;
      }
      Lines.push_back(Text.substr(Start, End - Start));
      Start = End + 2;
    }
    for (const std::string& Line : Lines) EXPECT_EQ(Line.find_first_of("\r\n"), std::string::npos) << Line;
    return Lines;
  }
  // Everything in the test's folder (no temporary file may stay behind).
  std::vector<std::string> Entries() const {
    std::vector<std::string> Names = FolderEntries(Folder);
    std::erase(Names, "config");
    return Names;
  }
  // Line by line, the lines given by their index.
  static void ExpectLines(const std::vector<std::string>& Lines,
                          std::initializer_list<std::pair<size_t, std::string>> Expected) {
    for (const auto& [Index, Text] : Expected) {
      ASSERT_LT(Index, Lines.size());
      EXPECT_EQ(Lines[Index], Text) << "line " << Index;
    }
  }
  void SetMainParticulars(float L, float B, float T) {
    TVeskProjectSettings& Project = Model->GetProjectSettings();
    Project.SetLength(L);
    Project.SetBeam(B);
    Project.SetDraft(T);
  }

  bool GermanLocale = false;
};
