/*
 * Checks how language files are found, read and used to replace the built-in English texts. Tests
 * write file bytes with TBody into a folder of their own, load them through LoadLanguage, then
 * look at what Userstring answers and which messages were shown. The loaded language and the
 * language folder outlive a single test, so the fixture resets both before and after each one.
 * Damaged files must give exactly one error message and leave English in place for whatever could
 * not be read.
 */
#include "foundation/language_file.h"

#include <gtest/gtest.h>

#include <climits>
#include <fstream>

#include "foundation/file_buffer.h"
#include "foundation/lzh_compression.h"
#include "foundation/user_strings.h"
#include "support/scripted_messages.h"
#include "support/test_paths.h"

namespace fs = std::filesystem;

namespace {

// The constructor takes the text before the extra, so that short specs can leave out the last two;
// in the file the extra comes first.
struct TItemSpec {
  TItemSpec(std::string key, std::string text, std::string extra = "", bool flag = false)
      : Key(std::move(key)), Text(std::move(text)), Extra(std::move(extra)), Flag(flag) {}
  std::string Key;
  std::string Text;
  std::string Extra;
  bool Flag = false;
};

struct TSectionSpec {
  std::string Name;
  std::vector<TItemSpec> Items;
};

// Language file bytes written by hand, so that the reader is checked against the
// layout rather than against the buffer's own writer.
class TBody {
public:
  // Four bytes, lowest first: 260 becomes 04 01 00 00. The cast to unsigned makes negative values
  // shift cleanly, so -1 becomes four FF bytes.
  TBody& Int(int32_t Value) {
    for (int i = 0; i < 4; ++i) Bytes += static_cast<char>((static_cast<uint32_t>(Value) >> (8 * i)) & 0xFF);
    return *this;
  }
  // A byte count followed by the raw bytes, with no terminator: "User" is 04 00 00 00 and then
  // four letters.
  TBody& Str(const std::string& Value) {
    Int(static_cast<int32_t>(Value.size()));
    Bytes += Value;
    return *this;
  }
  TBody& Bool(bool Value) {
    Bytes += static_cast<char>(Value ? 1 : 0);
    return *this;
  }
  TBody& Section(const TSectionSpec& Spec) {
    Str(Spec.Name).Int(static_cast<int32_t>(Spec.Items.size()));
    // The item layout is key, extra, text, then one flag byte. Swapping extra and text would still
    // parse, but lookups would return the wrong string.
    for (const TItemSpec& item : Spec.Items) Str(item.Key).Str(item.Extra).Str(item.Text).Bool(item.Flag);
    return *this;
  }
  std::string Bytes;
};

std::string LanguageBody(const std::vector<TSectionSpec>& Sections) {
  TBody body;
  body.Int(static_cast<int32_t>(Sections.size()));
  for (const TSectionSpec& section : Sections) body.Section(section);
  return body.Bytes;
}

// The marker comes before the compressed stream, which itself begins with the size of the unpacked
// body.
std::string Compressed(const std::string& Body) {
  const std::vector<uint8_t> stream =
      CompressStream(std::span(reinterpret_cast<const uint8_t*>(Body.data()), Body.size()));
  return std::string(CompressionMarker) + std::string(stream.begin(), stream.end());
}

// The section names "User" and "user" and the key "USER0517" differ only in letter case, and
// User0058 has an empty text. Tests rely on there being four sections with three items in the
// second.
const std::vector<TSectionSpec> SampleLanguage = {
    {"TMainForm", {{"TMainForm.Caption", "Hauptfenster"}}},
    {"User",
     {{"User0192", "Lesefehler"}, {"User0058", ""}, {"User0001", "Kentering", "extra", true}}},
    {"user", {{"USER0517", "Ja"}}},
    {"Translation", {{"Author", "A. Translator"}}},
};

// Ends in an exclamation mark, unlike the English text of string 192, so the two cannot be
// mistaken for each other in a comparison.
const std::string ReadErrorMessage = "Error reading from file!";

class LanguageFileTest : public ::testing::Test {
protected:
  // Names of parameterised tests contain slashes, which would create nested folders, hence the
  // replacement. Languages sits one level below the test's own folder, so a test can put files
  // just outside it, and removing the parent clears those as well.
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    for (char& c : name)
      if (c == '/') c = '_';
    Folder = TestOutputDir() / "language_files" / name / "Languages";
    fs::remove_all(Folder.parent_path());
    fs::create_directories(Folder);
    SetLanguageFolder(Folder);
    ReleaseLanguage();
  }
  void TearDown() override {
    ReleaseLanguage();
    SetLanguageFolder(fs::path());
  }

  // Binary mode keeps bytes such as line feeds unchanged. The temporary stream closes at the end
  // of the statement, so the file is complete before anything loads it.
  void Write(const fs::path& File, const std::string& Bytes) {
    std::ofstream(File, std::ios::binary).write(Bytes.data(), static_cast<std::streamsize>(Bytes.size()));
  }
  void WriteLanguage(const std::string& FileName, const std::string& Bytes) { Write(Folder / FileName, Bytes); }

  // The one message a damaged file must give, then forget it for the next case.
  void ExpectOneReadError(const std::string& Context) {
    // Stops here when nothing was shown, since Shown[0] would then not exist.
    ASSERT_EQ(Messages.Shown.size(), 1u) << Context;
    EXPECT_EQ(Messages.Shown[0].Text, ReadErrorMessage) << Context;
    EXPECT_EQ(Messages.Shown[0].DlgType, mtError) << Context;
    Messages.Shown.clear();
  }

  TScriptedMessages Messages;
  fs::path Folder;
};

// The parameter chooses the storage: true for compressed, false for plain. Both must give the same
// answers.
class LanguageFileStorage : public LanguageFileTest, public ::testing::WithParamInterface<bool> {};

TEST_P(LanguageFileStorage, FileTextsReplaceEnglishOnes) {
  const std::string body = LanguageBody(SampleLanguage);
  WriteLanguage("Deutsch.lng", GetParam() ? Compressed(body) : body);

  TVeskLanguageFile* language = LoadLanguage("Deutsch");
  ASSERT_NE(language, nullptr);
  EXPECT_EQ(language, CurrentLanguage());
  EXPECT_TRUE(Messages.Shown.empty());
  EXPECT_EQ(Userstring(192), "Lesefehler");
  EXPECT_EQ(Userstring(1), "Kentering");
  EXPECT_EQ(Userstring(517), "Ja");              // section and key in other letter cases
  EXPECT_EQ(Userstring(58), "Station");          // empty in the file: English
  EXPECT_EQ(Userstring(2), "Volume properties");  // absent from the file
  EXPECT_EQ(Userstring(615), "");
  EXPECT_EQ(Userstring(56), "");
  EXPECT_EQ(language->GetText("Translation", "Author"), "A. Translator");
  EXPECT_EQ(language->GetText("tmainform", "TMAINFORM.caption"), "Hauptfenster");
  // GetText has no English to fall back on: a missing key gives an empty string, whereas
  // Userstring(2) above answers in English.
  EXPECT_EQ(language->GetText("TMainForm", "TMainForm.Hint"), "");
}

INSTANTIATE_TEST_SUITE_P(PlainAndCompressed, LanguageFileStorage, ::testing::Bool());

// Each key is in just one of the two sections, so finding both shows that a lookup does not stop
// at the first section whose name matches.
TEST_F(LanguageFileTest, LaterSectionOfTheSameNameAnswers) {
  WriteLanguage("Twice.lng",
                LanguageBody({{"User", {{"User0100", "first"}}}, {"USER", {{"User0192", "second"}}}}));
  ASSERT_NE(LoadLanguage("Twice"), nullptr);
  EXPECT_EQ(Userstring(192), "second");
  EXPECT_EQ(Userstring(100), "first");
}

TEST_F(LanguageFileTest, LookupGivesTextFlagAndExtraOfTheFirstMatch) {
  WriteLanguage("Sample.lng", LanguageBody(SampleLanguage));
  TVeskLanguageFile file;
  file.LoadFromFile(Folder / "Sample.lng");
  ASSERT_EQ(file.SectionCount(), 4);
  EXPECT_EQ(file.GetSection(1)->Name, "User");
  EXPECT_EQ(file.GetSection(1)->Count, 3);
  // Indexes start at 0, so with four sections 4 is the first one past the end; out-of-range
  // indexes give null instead of failing.
  EXPECT_EQ(file.GetSection(4), nullptr);
  EXPECT_EQ(file.GetSection(-1), nullptr);

  std::string text, extra;
  bool flag = false;
  file.Lookup("User", "user0001", text, flag, extra);
  EXPECT_EQ(text, "Kentering");
  EXPECT_EQ(extra, "extra");
  EXPECT_TRUE(flag);

  // The three outputs still hold the values of the previous match, so this checks that a miss
  // overwrites them.
  file.Lookup("User", "User9999", text, flag, extra);
  EXPECT_EQ(text, "");
  EXPECT_EQ(extra, "");
  EXPECT_FALSE(flag);
}

TEST_F(LanguageFileTest, EnglishNeedsNoFile) {
  // Null here means that the built-in texts are in use, not that loading failed; the empty message
  // list tells the two apart.
  EXPECT_EQ(LoadLanguage("eNgLiSh"), nullptr);
  EXPECT_TRUE(Messages.Shown.empty());
  EXPECT_EQ(Userstring(192), "Error reading from file");
}

TEST_F(LanguageFileTest, MissingLanguageIsReportedWithItsPath) {
  EXPECT_EQ(LoadLanguage("Dutch"), nullptr);
  ASSERT_EQ(Messages.Shown.size(), 1u);
  EXPECT_EQ(Messages.Shown[0].Text, "Could not load language file " + (Folder / "Dutch.lng").string());
  EXPECT_EQ(Messages.Shown[0].DlgType, mtError);
  EXPECT_EQ(Messages.Shown[0].Buttons, TMsgDlgButtons({mbOK}));
}

TEST_F(LanguageFileTest, ExtensionIsReplacedAndLetterCaseOfTheFileIgnored) {
  WriteLanguage("deutsch.LNG", LanguageBody(SampleLanguage));
  EXPECT_TRUE(LanguageFileExists("Deutsch"));
  // The .txt gives way to the language extension, and the result then has to match deutsch.LNG
  // regardless of case.
  ASSERT_NE(LoadLanguage("Deutsch.txt"), nullptr);
  EXPECT_EQ(Userstring(192), "Lesefehler");
}

TEST_F(LanguageFileTest, ChoosingEnglishAgainDropsTheFile) {
  WriteLanguage("Deutsch.lng", LanguageBody(SampleLanguage));
  ASSERT_NE(LoadLanguage("Deutsch"), nullptr);
  EXPECT_EQ(LoadLanguage("English"), nullptr);
  EXPECT_EQ(CurrentLanguage(), nullptr);
  EXPECT_EQ(Userstring(192), "Error reading from file");
}

TEST_F(LanguageFileTest, NamesThatLeaveTheLanguageFolderAreRefused) {
  // Real files where each name would lead, so that only the refusal keeps them out.
  const std::string body = LanguageBody({{"User", {{"User0192", "escaped"}}}});
  Write(Folder.parent_path() / "secret.lng", body);
  fs::create_directories(Folder / "sub");
  Write(Folder / "sub" / "nested.lng", body);
  // The explicit length 8 keeps the zero byte and the x after it; without it the string would end
  // at "secret".
  const std::vector<std::string> names = {
      "../secret", "..\\secret", (Folder.parent_path() / "secret").string(), "sub/nested",
      "sub\\nested", "..", ".", "", std::string("secret\0x", 8)};
  for (const std::string& name : names) {
    EXPECT_FALSE(IsSafeLanguageName(name)) << name;
    EXPECT_TRUE(LanguageFilePath(name).empty()) << name;
    EXPECT_EQ(LoadLanguage(name), nullptr) << name;
    ASSERT_EQ(Messages.Shown.size(), 1u) << name;
    // rfind with position 0 can match only at the start, so this is a prefix test; the rest of the
    // message varies with the name.
    EXPECT_EQ(Messages.Shown[0].Text.rfind("Could not load language file ", 0), 0u) << name;
    Messages.Shown.clear();
    EXPECT_EQ(Userstring(192), "Error reading from file") << name;
  }
  EXPECT_TRUE(IsSafeLanguageName("Deutsch"));
  EXPECT_TRUE(IsSafeLanguageName("Deutsch.lng"));
}

// On a file system that ignores case the second write replaces the first file, and elsewhere both
// exist, so either spelling may be the one listed. The text file and the directory named like a
// language file must both be left out.
TEST_F(LanguageFileTest, LanguageNamesListsEachFileOnce) {
  WriteLanguage("Deutsch.lng", "");
  WriteLanguage("DEUTSCH.lng", "");
  WriteLanguage("nederlands.LNG", "");
  WriteLanguage("readme.txt", "");
  fs::create_directories(Folder / "Folder.lng");
  const std::vector<std::string> names = LanguageNames();
  ASSERT_EQ(names.size(), 2u);
  EXPECT_TRUE(names[0] == "Deutsch" || names[0] == "DEUTSCH") << names[0];
  EXPECT_EQ(names[1], "nederlands");
}

TEST_F(LanguageFileTest, EveryTruncationGivesOneMessageAndKeepsWhatWasRead) {
  const std::string first = TBody().Section({"User", {{"User0192", "Lesefehler"}}}).Bytes;
  const std::string body = LanguageBody({{"User", {{"User0192", "Lesefehler"}}},
                                         {"User", {{"User0517", "Ja"}, {"User0518", "Nein"}}}});
  // The first section takes 43 bytes, so with the 4-byte section count it is complete from length
  // 47 on, and "Lesefehler" must answer from there. User0518 is the last item: even when one byte
  // is missing, its flag, the item does not count and English answers.
  for (size_t length = 0; length < body.size(); ++length) {
    WriteLanguage("Short.lng", body.substr(0, length));
    const std::string context = "length " + std::to_string(length);
    ASSERT_NE(LoadLanguage("Short"), nullptr) << context;
    ExpectOneReadError(context);
    EXPECT_EQ(Userstring(518), "No") << context;
    if (length >= 4 + first.size())
      EXPECT_EQ(Userstring(192), "Lesefehler") << context;
    else
      EXPECT_EQ(Userstring(192), "Error reading from file") << context;
  }
}

TEST_F(LanguageFileTest, ImpossibleCountsAreBoundedByTheBytesPresent) {
  const std::string section = TBody().Section({"User", {{"User0192", "Lesefehler"}}}).Bytes;
  struct TCase {
    const char* Name;
    std::string Bytes;
    // Whether the sound section behind the count must still be used. With INT_MAX, reading goes on
    // until the bytes run out and keeps that section; with -1 none is read although the section is
    // there.
    bool KeepsFirstSection;
  };
  const std::vector<TCase> cases = {
      {"huge section count", TBody().Int(INT_MAX).Bytes + section, true},
      {"negative section count", TBody().Int(-1).Bytes + section, false},
      {"huge item count", TBody().Int(1).Str("User").Int(INT_MAX).Str("User0192").Bytes, false},
      {"negative item count", TBody().Int(1).Str("User").Int(-5).Bytes, false},
      // More sections than the bytes could hold, though every read stays in range.
      {"count beyond the bytes", TBody().Int(2).Section({"User", {}}).Int(0).Bytes, false},
  };
  for (const TCase& c : cases) {
    WriteLanguage("Damaged.lng", c.Bytes);
    ASSERT_NE(LoadLanguage("Damaged"), nullptr) << c.Name;
    ExpectOneReadError(c.Name);
    EXPECT_EQ(Userstring(192), c.KeepsFirstSection ? "Lesefehler" : "Error reading from file")
        << c.Name;
  }
}

TEST_F(LanguageFileTest, DamagedCompressedFileFallsBackToEnglish) {
  const std::string whole = Compressed(LanguageBody(SampleLanguage));
  // In turn: a size field of all FF bytes, a sound stream cut in half, and a stream shorter than
  // its four size bytes. Complete sections of a plain file survive a cut, but here both strings
  // checked below must be English.
  const std::vector<std::string> damaged = {
      std::string(CompressionMarker) + std::string(40, '\xFF'),
      whole.substr(0, whole.size() / 2),
      std::string(CompressionMarker) + "x",
  };
  for (size_t i = 0; i < damaged.size(); ++i) {
    WriteLanguage("Broken.lng", damaged[i]);
    LoadLanguage("Broken");
    ExpectOneReadError("case " + std::to_string(i));
    EXPECT_EQ(Userstring(192), "Error reading from file");
    EXPECT_EQ(Userstring(517), "Yes");
  }
}

TEST_F(LanguageFileTest, EightBitTextsAreTakenAsWindows1252) {
  // In Windows-1252 E9 is é and 80 is the euro sign, which become C3 A9 and E2 82 AC in UTF-8. The
  // second text is already valid UTF-8 beside others that are not, so the choice is made per
  // string and not per file. Keys are converted too, as the last lookup shows.
  WriteLanguage("Old.lng", LanguageBody({{"User",
                                          {{"User0001", "Caf\xE9 \x80 5"},
                                           {"User0002", "Kr\xC3\xA4ngung"},
                                           {"Us\xE9r0003", "key"}}}}));
  ASSERT_NE(LoadLanguage("Old"), nullptr);
  EXPECT_EQ(Userstring(1), "Caf\xC3\xA9 \xE2\x82\xAC 5");
  EXPECT_EQ(Userstring(2), "Kr\xC3\xA4ngung");  // already UTF-8: kept
  EXPECT_EQ(CurrentLanguage()->GetText("User", "Us\xC3\xA9r0003"), "key");
}

}  // namespace
