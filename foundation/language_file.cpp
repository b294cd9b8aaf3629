/*
 * Finds language files by name, reads their sections and items into memory and answers text
 * lookups from them. LoadLanguage drops the current file, resolves the name to a path, and makes
 * the new file current once LoadFromFile has returned. Reading goes through a TVeskFileBuffer,
 * decompressed first if needed, and stops at the first damage with what was read so far kept.
 * Current and FolderOverride are plain globals without locking, and a pointer from LoadLanguage or
 * CurrentLanguage dies with the next LoadLanguage or ReleaseLanguage.
 */
#include "foundation/language_file.h"

#include <algorithm>
#include <memory>
#include <system_error>

#include "foundation/file_buffer.h"
#include "foundation/lzh_compression.h"
#include "foundation/message_dialog.h"
#include "foundation/text_encoding.h"
#include "foundation/user_strings.h"

namespace fs = std::filesystem;

namespace {

// The fewest bytes a record can take: a section is a name and a count, an item
// three strings and a flag (every string at least its length).
constexpr int MinSectionSize = 4 + 4;
constexpr int MinItemSize = 3 * 4 + 1;

std::unique_ptr<TVeskLanguageFile> Current;
fs::path FolderOverride;

// Folds a..z and leaves all other bytes alone, so the result does not depend on the locale and
// UTF-8 sequences stay intact; accented letters that differ in case therefore count as different.
char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool SameIgnoringCase(const std::string& A, const std::string& B) {
  return A.size() == B.size() &&
         std::equal(A.begin(), A.end(), B.begin(),
                    [](char a, char b) { return UpperAscii(a) == UpperAscii(b); });
}

// Uses the same folding as SameIgnoringCase, so names that are equal there are never ordered one
// before the other here.
bool LessIgnoringCase(const std::string& A, const std::string& B) {
  return std::lexicographical_compare(
      A.begin(), A.end(), B.begin(), B.end(),
      [](char a, char b) { return UpperAscii(a) < UpperAscii(b); });
}

// The damage the buffer cannot see itself: a count that no file could hold.
void ReportDamage(const TVeskFileBuffer& Buffer) {
  if (Buffer.ShowErrors()) ShowMessageDialog(Userstring(192) + "!", mtError, {mbOK});
}

std::string ReadText(TVeskFileBuffer& Buffer) {
  std::string text;
  Buffer.ReadString(text);
  return FileTextToUtf8(text);
}

// Reads a count and bounds it by the records the bytes left could hold. Returns
// -1 (after reporting) for a count that is negative; Impossible tells that the
// stored count was larger than the bytes allow.
int ReadCount(TVeskFileBuffer& Buffer, int MinRecordSize, bool& Impossible) {
  int32_t count = 0;
  Buffer.ReadInt32(count);
  if (count < 0) {
    ReportDamage(Buffer);
    return -1;
  }
  // Taken after the count itself has been read. With 130 bytes left and items of at least 13 bytes
  // the bound is 10: a stored count of 1000 returns 10 and sets Impossible, so the caller still
  // reads what is there.
  const int bound = Buffer.BytesLeft() / MinRecordSize;
  Impossible = count > bound;
  return std::min(count, bound);
}

fs::path ProgramFolder() {
  std::error_code error;
  // The link leads to the running executable, so the folder does not depend on where the program
  // was started; the working directory is the fallback when the link cannot be read.
  const fs::path program = fs::read_symlink("/proc/self/exe", error);
  return error ? fs::current_path(error) : program.parent_path();
}

// Name with its extension (from the last ".") replaced by ".lng".
std::string LanguageFileName(const std::string& Name) {
  // "German" and "German.txt" both give "German.lng".
  const size_t dot = Name.rfind('.');
  return (dot == std::string::npos ? Name : Name.substr(0, dot)) + ".lng";
}

bool HasLanguageExtension(const fs::path& File) {
  return SameIgnoringCase(File.extension().string(), ".lng");
}

void ShowLoadFailure(const std::string& What) {
  ShowMessageDialog("Could not load language file " + What, mtError, {mbOK});
}

}  // namespace

void TVeskLanguageSection::Clear() {
  Count = 0;
  Name.clear();
  Items.clear();
  Items.shrink_to_fit();
}

bool TVeskLanguageSection::LoadFromBuffer(TVeskFileBuffer& Buffer) {
  Clear();
  Name = ReadText(Buffer);
  bool impossible = false;
  const int count = ReadCount(Buffer, MinItemSize, impossible);
  if (count < 0) return false;
  // The count is already bounded by the bytes left, so a damaged one cannot ask for a huge
  // allocation here.
  Items.reserve(count);
  for (int i = 0; i < count && !Buffer.ReadError(); ++i) {
    TVeskLanguageItem item;
    item.Key = ReadText(Buffer);
    item.Extra = ReadText(Buffer);
    item.Text = ReadText(Buffer);
    Buffer.ReadBoolean(item.Flag);
    // An item cut off in the middle is dropped, even if its key was read.
    if (!Buffer.ReadError()) Items.push_back(std::move(item));
  }
  // Set before the damage checks return, so Count matches Items for a partly read section too.
  Count = static_cast<int>(Items.size());
  if (Buffer.ReadError()) return false;
  if (impossible) ReportDamage(Buffer);
  return !impossible;
}

void TVeskLanguageFile::Clear() {
  // The list holds bare pointers, so the sections are deleted here before the list forgets them.
  for (TVeskLanguageSection* section : FSections) delete section;
  FSections.Clear();
}

void TVeskLanguageFile::LoadFromFile(const fs::path& FileName) {
  // The old sections go first, so they are lost even when opening the file throws.
  Clear();
  TVeskFileBuffer buffer;
  buffer.LoadFromFile(FileName);
  if (buffer.Compressed()) {
    try {
      buffer.Decompress();
    } catch (const ECompressionError&) {
      ReportDamage(buffer);
      // Returns normally with no sections; LoadLanguage then still makes this file current, and
      // lookups give empty results.
      return;
    }
  }
  buffer.ResetPosition();
  bool impossible = false;
  const int count = ReadCount(buffer, MinSectionSize, impossible);
  if (count < 0) return;
  FSections.SetCapacity(count);
  for (int i = 0; i < count; ++i) {
    auto section = std::make_unique<TVeskLanguageSection>();
    const bool whole = section->LoadFromBuffer(buffer);
    // Added before the check, so the whole items of a damaged section can still be looked up.
    // Reading then stops, because the start of the next section is no longer known.
    FSections.Add(section.release());
    if (!whole) return;
  }
  if (impossible) ReportDamage(buffer);
}

void TVeskLanguageFile::Lookup(const std::string& Section, const std::string& Key,
                               std::string& Text, bool& Flag, std::string& Extra) const {
  Text.clear();
  Flag = false;
  Extra.clear();
  for (const TVeskLanguageSection* section : FSections) {
    // A section without the key does not end the search; a later section of the same name may
    // still hold it.
    if (!SameIgnoringCase(section->Name, Section)) continue;
    for (const TVeskLanguageItem& item : section->Items) {
      if (!SameIgnoringCase(item.Key, Key)) continue;
      Text = item.Text;
      Flag = item.Flag;
      Extra = item.Extra;
      return;
    }
  }
}

// A missing key and an item whose text is empty both return an empty string; callers cannot tell
// them apart.
std::string TVeskLanguageFile::GetText(const std::string& Section, const std::string& Key) const {
  std::string text;
  std::string extra;
  bool flag = false;
  Lookup(Section, Key, text, flag, extra);
  return text;
}

fs::path LanguageFolder() {
  return FolderOverride.empty() ? ProgramFolder() / "Languages" : FolderOverride;
}

void SetLanguageFolder(const fs::path& Folder) { FolderOverride = Folder; }

bool IsSafeLanguageName(const std::string& Name) {
  if (Name.empty() || Name == "." || Name == "..") return false;
  // The explicit length 3 keeps the zero character in the set; without it the string would end
  // before it. A zero inside a name would cut the path short when it is passed to the system.
  return Name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

fs::path LanguageFilePath(const std::string& Name) {
  if (!IsSafeLanguageName(Name)) return fs::path();
  const fs::path folder = LanguageFolder();
  const std::string fileName = LanguageFileName(Name);
  const fs::path exact = folder / fileName;
  std::error_code error;
  // An exact match wins over names that differ in case; among several of those, the first in
  // directory order is taken.
  if (fs::exists(exact, error)) return exact;
  // Language names travel in preference files written on systems whose file
  // names ignore letter case.
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
    if (SameIgnoringCase(it->path().filename().string(), fileName)) return it->path();
  // Nothing matched or the folder could not be read; the path is still returned so that
  // LoadLanguage can name it in its message.
  return exact;
}

bool LanguageFileExists(const std::string& Name) {
  const fs::path path = LanguageFilePath(Name);
  std::error_code error;
  // A folder that happens to carry the name does not count as a language file.
  return !path.empty() && fs::is_regular_file(path, error);
}

std::vector<std::string> LanguageNames() {
  std::vector<std::string> names;
  std::error_code error;
  for (fs::directory_iterator it(LanguageFolder(), error), end; !error && it != end;
       it.increment(error)) {
    if (!HasLanguageExtension(it->path()) || !it->is_regular_file(error)) continue;
    const std::string name = it->path().stem().string();
    // On a file system that distinguishes case, "German.lng" and "GERMAN.lng" can both exist; the
    // one the directory delivers first is listed.
    const bool known = std::any_of(names.begin(), names.end(), [&](const std::string& other) {
      return SameIgnoringCase(other, name);
    });
    if (!known) names.push_back(name);
  }
  std::sort(names.begin(), names.end(), LessIgnoringCase);
  return names;
}

TVeskLanguageFile* LoadLanguage(const std::string& Name) {
  // Comes before all checks, so every failure below leaves the built-in English in use.
  ReleaseLanguage();
  if (!IsSafeLanguageName(Name)) {
    ShowLoadFailure(Name);
    return nullptr;
  }
  const fs::path path = LanguageFilePath(Name);
  // An existing file for "English" is loaded like any other; only its absence passes without a
  // message.
  if (LanguageFileExists(Name)) {
    auto file = std::make_unique<TVeskLanguageFile>();
    try {
      file->LoadFromFile(path);
    } catch (const EFileError&) {
      ShowLoadFailure(path.string());
      return nullptr;
    }
    // Reached only when loading did not throw, so an unreadable file never becomes current.
    Current = std::move(file);
  } else if (!SameIgnoringCase(Name, "ENGLISH")) {
    ShowLoadFailure(path.string());
  }
  return Current.get();
}

TVeskLanguageFile* CurrentLanguage() { return Current.get(); }

void ReleaseLanguage() { Current.reset(); }
