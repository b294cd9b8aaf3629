/*
 * Checks that a file is replaced as a whole or not at all. Each test writes into its own folder
 * through SafeWriteFile or SafeWriteLines, then reads the bytes back. The callback passed to
 * SafeWriteFile is used to look at the target just before the replacement.
 */
#include "foundation/safe_write.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "support/file_size_limit.h"
#include "support/test_folder.h"

namespace fs = std::filesystem;

namespace {

class SafeWrite : public ::testing::Test {
protected:
  // The folder is named after the running test and emptied first, so leftovers of an earlier run
  // cannot show up in Entries.
  void SetUp() override {
    Folder = TestOutputDir() / "safe_write" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(Folder);
    fs::create_directories(Folder);
  }
  std::string Read(const fs::path& Name) const {
    // Binary mode keeps "\r\n" from being translated, which would hide wrong line ends.
    std::ifstream file(Name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
  }
  std::vector<std::string> Entries() const { return FolderEntries(Folder); }
  fs::path Folder;
};

TEST_F(SafeWrite, LinesEndAsAskedAndPartsFollowEachOther) {
  SafeWriteLines(Folder / "crlf.txt", {"a", "", "b"});
  EXPECT_EQ(Read(Folder / "crlf.txt"), "a\r\n\r\nb\r\n");
  SafeWriteLines(Folder / "lf.txt", {"a", "b"}, "\n");
  EXPECT_EQ(Read(Folder / "lf.txt"), "a\nb\n");
  SafeWriteLines(Folder / "empty.txt", {});
  EXPECT_EQ(Read(Folder / "empty.txt"), "");
  const uint8_t first[] = {'x', 'y'}, second[] = {'z'};
  // The empty span in the middle must add nothing and must not end the output early.
  SafeWriteFile(Folder / "parts.bin", {std::span(first), std::span<const uint8_t>(), std::span(second)});
  EXPECT_EQ(Read(Folder / "parts.bin"), "xyz");
}

TEST_F(SafeWrite, AFailureHalfWayKeepsThePreviousFileAndLeavesNoTemporaryFile) {
  SafeWriteFile(Folder / "t.txt", "previous");
  bool replaced = false;
  {
    // 5000 bytes cannot fit under a limit of 1000, so the write fails midway. The inner block ends
    // the limit's lifetime before the checks.
    TFileSizeLimit limit(1000);
    EXPECT_THROW(SafeWriteFile(Folder / "t.txt", std::string(5000, 'n'), [&replaced] { replaced = true; }), EFileError);
  }
  EXPECT_FALSE(replaced);
  EXPECT_EQ(Read(Folder / "t.txt"), "previous");
  EXPECT_THROW(SafeWriteLines(Folder / "missing" / "t.txt", {"x"}), EFileError);
  EXPECT_EQ(Entries(), std::vector<std::string>{"t.txt"});
}

TEST_F(SafeWrite, BeforeReplaceRunsOnceTheNewContentsAreComplete) {
  SafeWriteFile(Folder / "m.bin", "old");
  std::string seen;
  SafeWriteFile(Folder / "m.bin", "new", [&] { seen = Read(Folder / "m.bin"); });
  EXPECT_EQ(seen, "old");
  EXPECT_EQ(Read(Folder / "m.bin"), "new");
}

}  // namespace
