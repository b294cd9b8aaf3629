#pragma once
// Writes a small language file into a folder of the test output and makes it the
// current language for the lifetime of the fixture.

#include <filesystem>
#include <string>
#include <vector>

#include "foundation/file_buffer.h"
#include "foundation/language_file.h"
#include "support/test_paths.h"

struct TLanguageText {
  std::string Key;
  std::string Text;
};

struct TLanguageSectionTexts {
  std::string Name;
  std::vector<TLanguageText> Texts;
};

class TCurrentLanguage {
public:
  TCurrentLanguage(const std::string& Name, const std::vector<TLanguageSectionTexts>& Sections) {
    const std::filesystem::path folder = TestOutputDir() / "languages";
    std::filesystem::create_directories(folder);
    TVeskFileBuffer buffer;
    buffer.WriteInt32(static_cast<int32_t>(Sections.size()));
    for (const TLanguageSectionTexts& section : Sections) {
      buffer.WriteString(section.Name);
      buffer.WriteInt32(static_cast<int32_t>(section.Texts.size()));
      for (const TLanguageText& item : section.Texts) {
        buffer.WriteString(item.Key);
        buffer.WriteString("");
        buffer.WriteString(item.Text);
        buffer.WriteBoolean(false);
      }
    }
    buffer.SaveToFile(folder / (Name + ".lng"));
    SetLanguageFolder(folder);
    Language = LoadLanguage(Name);
  }
  ~TCurrentLanguage() {
    ReleaseLanguage();
    SetLanguageFolder(std::filesystem::path());
  }
  TCurrentLanguage(const TCurrentLanguage&) = delete;
  TCurrentLanguage& operator=(const TCurrentLanguage&) = delete;

  TVeskLanguageFile* Language = nullptr;
};
