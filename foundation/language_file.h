#pragma once
// Language files (".lng"): named sections of keyed texts that translate the
// numbered user texts (section "User") and the windows (one section per window
// class). At most one language file is current; English needs none.
//
// Body layout (little-endian; a string is an Int32 length and that many bytes):
//   Int32 SectionCount, then per section: string Name, Int32 ItemCount, then per
//   item: string Key, string Extra, string Text, Boolean Flag.
// A file that starts with CompressionMarker holds that body LZH-compressed.

#include <filesystem>
#include <string>
#include <vector>

#include "foundation/faster_list.h"

class TVeskFileBuffer;

struct TVeskLanguageItem {
  std::string Key;    // compared without regard to letter case
  std::string Extra;  // stored with the item, returned by Lookup, otherwise unused
  std::string Text;
  bool Flag = false;  // stored with the item, returned by Lookup, otherwise unused
};

class TVeskLanguageSection {
public:
  TVeskLanguageSection() { Clear(); }

  void Clear();
  // Reads one section from the buffer's read position; strings that are not UTF-8
  // are taken as Windows-1252. The item count is bounded by the bytes left, so a
  // damaged count cannot make the reader run away. False when the section was
  // short or damaged (already reported); the items read whole are kept.
  bool LoadFromBuffer(TVeskFileBuffer& Buffer);

  std::string Name;
  int Count = 0;  // always Items.size()
  std::vector<TVeskLanguageItem> Items;
};

class TVeskLanguageFile {
public:
  TVeskLanguageFile() = default;
  virtual ~TVeskLanguageFile() { Clear(); }
  TVeskLanguageFile(const TVeskLanguageFile&) = delete;
  TVeskLanguageFile& operator=(const TVeskLanguageFile&) = delete;

  void Clear();
  // Reads a plain or compressed language file. A short or damaged file is reported
  // once with "Error reading from file!" and keeps the sections read before the
  // damage. Throws EFileError when the file cannot be opened or read at all.
  void LoadFromFile(const std::filesystem::path& FileName);

  int SectionCount() const { return FSections.Count(); }
  TVeskLanguageSection* GetSection(int Index) const { return FSections.GetItem(Index); }

  // First item, in file order, of any section named Section whose key equals Key
  // (both compared ignoring the case of a..z). Empty results when there is none.
  virtual void Lookup(const std::string& Section, const std::string& Key, std::string& Text,
                      bool& Flag, std::string& Extra) const;
  std::string GetText(const std::string& Section, const std::string& Key) const;

private:
  TFasterList<TVeskLanguageSection> FSections;  // owned
};

// The folder the language files are read from: "Languages" beside the program,
// unless a test has pointed it elsewhere with SetLanguageFolder (empty: default).
std::filesystem::path LanguageFolder();
void SetLanguageFolder(const std::filesystem::path& Folder);

// A language name comes from the preferences or a dialog and may only name a file
// directly inside the language folder: no separators, no "." or "..", not absolute.
bool IsSafeLanguageName(const std::string& Name);
// The language folder + Name with its extension replaced by ".lng"; empty for a
// name that IsSafeLanguageName refuses. A file whose name differs only in letter
// case is found as well.
std::filesystem::path LanguageFilePath(const std::string& Name);
bool LanguageFileExists(const std::string& Name);
// Names (without extension) of the ".lng" files of the language folder, each once
// ignoring case, sorted ignoring case.
std::vector<std::string> LanguageNames();

// Makes the language called Name current and returns it, or nullptr for the
// built-in English. A missing file, other than for "English", or a refused name is
// reported with "Could not load language file " and the path (or the name).
TVeskLanguageFile* LoadLanguage(const std::string& Name);
// The current language file; nullptr while English is used.
TVeskLanguageFile* CurrentLanguage();
// Drops the current language file: English from now on.
void ReleaseLanguage();
