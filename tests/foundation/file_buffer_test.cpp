#include "foundation/file_buffer.h"

#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <functional>
#include <iterator>

#include <sys/stat.h>

#include "foundation/jpeg_image.h"
#include "foundation/lzh_compression.h"
#include "support/file_size_limit.h"
#include "support/scripted_messages.h"
#include "support/test_folder.h"

namespace fs = std::filesystem;

namespace {

using TBytes = std::vector<uint8_t>;

TBytes Contents(const TVeskFileBuffer& Buffer) {
  return TBytes(Buffer.Data(), Buffer.Data() + Buffer.Count());
}

TVeskFileBuffer BufferWith(const TBytes& Bytes) {
  TVeskFileBuffer buffer;
  buffer.WriteBytes(Bytes.data(), static_cast<int>(Bytes.size()));
  buffer.ResetPosition();
  return buffer;
}

TBytes FileBytes(const fs::path& Name) {
  std::ifstream in(Name, std::ios::binary);
  return TBytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const fs::path& Name, const std::string& Text) {
  std::ofstream(Name, std::ios::binary) << Text;
}

class FileBuffer : public ::testing::Test {
protected:
  TScriptedMessages Messages;
};

// A fresh, empty folder per test.
class FileBufferFiles : public FileBuffer {
protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    Folder = TestOutputDir() / "file_buffer" / info->name();
    fs::remove_all(Folder);
    fs::create_directories(Folder);
  }
  // Everything in the folder, to prove that no temporary file was left behind.
  std::vector<std::string> Entries() const { return FolderEntries(Folder); }
  fs::path Folder;
};

// ---- layout ----------------------------------------------------------------

TEST_F(FileBuffer, PrimitivesAreLittleEndianWithoutPadding) {
  TVeskFileBuffer buffer;
  buffer.WriteInt32(1);
  buffer.WriteSingle(1.0f);
  buffer.WriteBoolean(true);
  buffer.WriteString("abc");
  EXPECT_EQ(Contents(buffer), (TBytes{1, 0, 0, 0, 0x00, 0x00, 0x80, 0x3F, 1, 3, 0, 0, 0, 'a', 'b', 'c'}));

  TVeskFileBuffer more;
  more.WriteInt16(-2);
  more.WriteByte(0xAB);
  more.WriteVersion(fv299);
  more.WriteBoolean(false);
  more.WriteInt32(-2);
  more.WriteString("");
  EXPECT_EQ(Contents(more), (TBytes{0xFE, 0xFF, 0xAB, 22, 0, 0xFE, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}));
  EXPECT_EQ(more.Version(), fv299);
}

TEST_F(FileBuffer, EveryPrimitiveReadsBackWhatWasWritten) {
  TVeskFileBuffer buffer;
  buffer.WriteInt32(INT32_MIN);
  buffer.WriteInt16(-12345);
  buffer.WriteInt32(-1);  // read back as a Cardinal
  buffer.WriteVersion(fv320);
  buffer.WriteBoolean(true);
  buffer.WriteByte(200);
  buffer.WriteSingle(-3.25f);
  buffer.WriteCoordinate({1.5f, -2.5f, 3.5f});
  buffer.WritePlane({0.f, 0.6f, 0.8f, -4.f});
  buffer.WriteFloatArray(TFloatArray{1.f, 2.f, 3.f});
  buffer.WriteString("hull");
  buffer.ResetPosition();

  int32_t i32;
  uint16_t word;
  uint32_t cardinal;
  TVeskFileVersion version = fv100;
  bool flag;
  uint8_t byte;
  float single;
  T3DCoordinate point;
  TVeskPlane plane;
  TFloatArray floats;
  std::string text;
  buffer.ReadInt32(i32);
  buffer.ReadWord(word);
  buffer.ReadCardinal(cardinal);
  buffer.ReadVersion(version);
  buffer.ReadBoolean(flag);
  buffer.ReadByte(byte);
  buffer.ReadSingle(single);
  buffer.ReadCoordinate(point);
  buffer.ReadPlane(plane);
  buffer.ReadFloatArray(floats);
  buffer.ReadString(text);

  EXPECT_EQ(i32, INT32_MIN);
  EXPECT_EQ(word, uint16_t(-12345));
  EXPECT_EQ(cardinal, 0xFFFFFFFFu);
  EXPECT_EQ(version, fv320);
  EXPECT_TRUE(flag);
  EXPECT_EQ(byte, 200);
  EXPECT_EQ(single, -3.25f);
  EXPECT_EQ(point, (T3DCoordinate{1.5f, -2.5f, 3.5f}));
  EXPECT_EQ(plane, (TVeskPlane{0.f, 0.6f, 0.8f, -4.f}));
  EXPECT_EQ(floats, (TFloatArray{1.f, 2.f, 3.f}));
  EXPECT_EQ(text, "hull");
  EXPECT_EQ(buffer.Position(), buffer.Count());
  EXPECT_FALSE(buffer.ReadError());
  EXPECT_TRUE(Messages.Shown.empty());
}

TEST_F(FileBuffer, ReadVersionLeavesTheBufferVersionToTheCaller) {
  TVeskFileBuffer buffer;
  buffer.WriteVersion(fv260);
  buffer.SetVersion(fv100);
  buffer.ResetPosition();
  TVeskFileVersion version = fv100;
  buffer.ReadVersion(version);
  EXPECT_EQ(version, fv260);
  EXPECT_EQ(buffer.Version(), fv100);
}

TEST_F(FileBuffer, CapacityGrowsByAtLeast1024) {
  TVeskFileBuffer first;
  first.WriteInt32(7);
  EXPECT_EQ(first.Capacity(), 1024);

  TVeskFileBuffer large;
  TBytes block(2000, 0x5A);
  large.WriteBytes(block.data(), 2000);
  EXPECT_EQ(large.Capacity(), 2000);
  large.WriteByte(1);
  EXPECT_EQ(large.Capacity(), 3024);
  EXPECT_EQ(large.Count(), 2001);
}

TEST_F(FileBuffer, ClearKeepsTheVersion) {
  TVeskFileBuffer buffer;
  EXPECT_EQ(buffer.Version(), fv100);
  EXPECT_TRUE(buffer.ShowErrors());
  buffer.WriteVersion(fv314);
  buffer.Clear();
  EXPECT_EQ(buffer.Version(), fv314);
  EXPECT_EQ(buffer.Capacity(), 0);
  EXPECT_EQ(buffer.Count(), 0);
  EXPECT_EQ(buffer.Position(), 0);
  EXPECT_FALSE(buffer.Compressed());
}

// ---- short reads -------------------------------------------------------------

struct TReaderCase {
  const char* Name;
  int Size;       // bytes the reader needs on a buffer holding exactly that
  bool Guarded;   // silent once a short read has happened
  bool Reports;   // shows the message on a short read
  std::function<void(TVeskFileBuffer&)> Read;
};

const std::vector<TReaderCase>& Readers() {
  static const std::vector<TReaderCase> readers = {
      {"ReadInt32", 4, true, true, [](TVeskFileBuffer& b) { int32_t v = 9; b.ReadInt32(v); EXPECT_EQ(v, 0); }},
      {"ReadWord", 2, false, true, [](TVeskFileBuffer& b) { uint16_t v = 9; b.ReadWord(v); EXPECT_EQ(v, 0); }},
      {"ReadCardinal", 4, false, true, [](TVeskFileBuffer& b) { uint32_t v = 9; b.ReadCardinal(v); EXPECT_EQ(v, 0u); }},
      {"ReadVersion", 1, false, true,
       [](TVeskFileBuffer& b) { TVeskFileVersion v = fv250; b.ReadVersion(v); EXPECT_EQ(v, fv250); }},
      {"ReadBoolean", 1, true, true, [](TVeskFileBuffer& b) { bool v = true; b.ReadBoolean(v); EXPECT_FALSE(v); }},
      {"ReadByte", 1, false, true, [](TVeskFileBuffer& b) { uint8_t v = 9; b.ReadByte(v); EXPECT_EQ(v, 0); }},
      {"ReadSingle", 4, true, true, [](TVeskFileBuffer& b) { float v = 9; b.ReadSingle(v); EXPECT_EQ(v, 0.f); }},
      {"ReadCoordinate", 12, false, true,
       [](TVeskFileBuffer& b) { T3DCoordinate v{1, 2, 3}; b.ReadCoordinate(v); EXPECT_EQ(v, ZERO); }},
      {"ReadPlane", 16, false, true, [](TVeskFileBuffer& b) {
         TVeskPlane v{1, 2, 3, 4};
         b.ReadPlane(v);
         EXPECT_EQ(v, (TVeskPlane{1, 2, 3, 4}));
       }},
      {"ReadString", 4, true, true, [](TVeskFileBuffer& b) { std::string v = "x"; b.ReadString(v); EXPECT_EQ(v, ""); }},
      {"ReadBytes", 8, true, false, [](TVeskFileBuffer& b) {
         TBytes v(8, 7);
         b.ReadBytes(v.data(), 8);
         EXPECT_EQ(v, TBytes(8, 7));
       }},
      {"ReadFloatArray", 4, true, true,
       [](TVeskFileBuffer& b) { TFloatArray v{1}; b.ReadFloatArray(v); EXPECT_TRUE(v.empty()); }},
      {"ReadJpeg", 12, false, false, [](TVeskFileBuffer& b) {
         TJpegImage v;
         b.ReadJpeg(v);
         EXPECT_TRUE(v.Empty());
       }},
  };
  return readers;
}

TEST_F(FileBuffer, Int32FromTwoBytesIsAShortRead) {
  TVeskFileBuffer buffer = BufferWith({1, 2});
  int32_t value = 5;
  buffer.ReadInt32(value);
  EXPECT_EQ(value, 0);
  EXPECT_EQ(buffer.Position(), 3);
  EXPECT_TRUE(buffer.ReadError());
  ASSERT_EQ(Messages.Shown.size(), 1u);
  EXPECT_EQ(Messages.Shown[0].Text, "Error reading from file!");
  EXPECT_EQ(Messages.Shown[0].DlgType, mtError);
  EXPECT_EQ(Messages.Shown[0].Buttons, (TMsgDlgButtons{mbOK}));
  EXPECT_FALSE(Messages.Shown[0].Standard);

  buffer.ReadInt32(value);
  EXPECT_EQ(Messages.Shown.size(), 1u);
  uint16_t word = 1;
  buffer.ReadWord(word);
  EXPECT_EQ(Messages.Shown.size(), 2u);
  EXPECT_EQ(buffer.Position(), 3);
}

TEST_F(FileBuffer, EachReaderOnOneByteTooFew) {
  for (const TReaderCase& reader : Readers()) {
    SCOPED_TRACE(reader.Name);
    Messages.Shown.clear();
    TVeskFileBuffer buffer = BufferWith(TBytes(reader.Size - 1, 0));
    reader.Read(buffer);
    EXPECT_TRUE(buffer.ReadError());
    EXPECT_EQ(Messages.Shown.size(), reader.Reports ? 1u : 0u);
    // Too short for the record's header: the picture reader only marks the error.
    int expected = std::string(reader.Name) == "ReadJpeg" ? 0 : buffer.Count() + 1;
    EXPECT_EQ(buffer.Position(), expected);
  }
}

TEST_F(FileBuffer, EachReaderAfterAShortRead) {
  for (const TReaderCase& reader : Readers()) {
    SCOPED_TRACE(reader.Name);
    TVeskFileBuffer buffer = BufferWith({1});
    int32_t value;
    buffer.ReadInt32(value);
    Messages.Shown.clear();
    reader.Read(buffer);
    EXPECT_EQ(Messages.Shown.size(), !reader.Guarded && reader.Reports ? 1u : 0u);
    EXPECT_EQ(buffer.Position(), 2);
    EXPECT_TRUE(buffer.ReadError());
  }
}

TEST_F(FileBuffer, ShortReadsAreSilentWithoutShowErrors) {
  for (const TReaderCase& reader : Readers()) {
    SCOPED_TRACE(reader.Name);
    TVeskFileBuffer buffer;
    buffer.SetShowErrors(false);
    reader.Read(buffer);
    reader.Read(buffer);
    EXPECT_TRUE(buffer.ReadError());
  }
  EXPECT_TRUE(Messages.Shown.empty());
}

TEST_F(FileBuffer, ResetPositionClearsTheReadError) {
  TVeskFileBuffer buffer = BufferWith({1, 0, 0, 0});
  int32_t value;
  buffer.ReadInt32(value);
  buffer.ReadInt32(value);
  ASSERT_TRUE(buffer.ReadError());
  buffer.ResetPosition();
  EXPECT_FALSE(buffer.ReadError());
  buffer.ReadInt32(value);
  EXPECT_EQ(value, 1);
}

// ---- counted records -----------------------------------------------------------

TVeskFileBuffer CountThen(int32_t Count, int Bytes) {
  TVeskFileBuffer buffer;
  buffer.WriteInt32(Count);
  TBytes body(Bytes, 'q');
  buffer.WriteBytes(body.data(), Bytes);
  buffer.ResetPosition();
  return buffer;
}

TEST_F(FileBuffer, StringLongerThanTheBytesLeftIsAShortRead) {
  TVeskFileBuffer buffer = CountThen(5, 3);
  std::string text = "old";
  buffer.ReadString(text);
  EXPECT_EQ(text, "");
  EXPECT_EQ(Messages.Shown.size(), 1u);
  EXPECT_TRUE(buffer.ReadError());
  EXPECT_EQ(buffer.Position(), buffer.Count() + 1);
}

TEST_F(FileBuffer, AbsurdAndNegativeCountsAllocateNothing) {
  struct TCase {
    int32_t Count;
    bool ShortRead;
  };
  for (TCase c : {TCase{INT32_MAX, true}, TCase{0x40000000, true}, TCase{8, true}, TCase{-1, false},
                  TCase{INT32_MIN, false}, TCase{0, false}}) {
    SCOPED_TRACE(c.Count);
    TVeskFileBuffer strings = CountThen(c.Count, 7);
    std::string text = "x";
    strings.ReadString(text);
    EXPECT_EQ(text, "");
    EXPECT_EQ(strings.ReadError(), c.ShortRead);

    TVeskFileBuffer floats = CountThen(c.Count, 7);
    TFloatArray values{1};
    floats.ReadFloatArray(values);
    EXPECT_TRUE(values.empty());
    EXPECT_EQ(floats.ReadError(), c.ShortRead);
    EXPECT_EQ(floats.Position(), c.ShortRead ? floats.Count() + 1 : 4);
  }
}

TEST_F(FileBuffer, JpegRecordWithAnAbsurdSizeIsASilentShortRead) {
  for (int32_t size : {INT32_MAX, 100}) {
    TVeskFileBuffer buffer;
    buffer.WriteInt32(10);
    buffer.WriteInt32(10);
    buffer.WriteInt32(size);
    buffer.WriteInt32(0);
    buffer.ResetPosition();
    TJpegImage image;
    buffer.ReadJpeg(image);
    EXPECT_TRUE(image.Empty());
    EXPECT_TRUE(buffer.ReadError());
    EXPECT_EQ(buffer.Position(), buffer.Count() + 1);
  }
  for (int32_t size : {0, -5}) {
    TVeskFileBuffer buffer;
    for (int32_t v : {10, 10, size}) buffer.WriteInt32(v);
    buffer.ResetPosition();
    TJpegImage image;
    buffer.ReadJpeg(image);
    EXPECT_FALSE(buffer.ReadError());
    EXPECT_EQ(buffer.Position(), 12);
  }
  EXPECT_TRUE(Messages.Shown.empty());
}

TEST_F(FileBuffer, JpegRecordRoundTrip) {
  std::vector<uint32_t> pixels(8 * 6, 0x00336699u);
  TJpegImage picture = TJpegImage::Encode(pixels.data(), 8, 6, 8, 80);
  TVeskFileBuffer buffer;
  buffer.WriteJpeg(picture);
  buffer.WriteInt32(77);
  const int s = static_cast<int>(picture.Stream().size());
  EXPECT_EQ(buffer.Count(), 12 + s + 4);
  TBytes head(buffer.Data(), buffer.Data() + 12);
  EXPECT_EQ(head, (TBytes{8, 0, 0, 0, 6, 0, 0, 0, uint8_t(s), uint8_t(s >> 8), 0, 0}));

  buffer.ResetPosition();
  TJpegImage loaded;
  buffer.ReadJpeg(loaded);
  int32_t after;
  buffer.ReadInt32(after);
  EXPECT_EQ(loaded.Stream(), picture.Stream());
  EXPECT_EQ(loaded.Width(), 8);
  EXPECT_EQ(after, 77);
  EXPECT_FALSE(buffer.ReadError());
}

TEST_F(FileBuffer, EmptyJpegIsStoredAsTwelveBytes) {
  TVeskFileBuffer buffer;
  buffer.WriteJpeg(TJpegImage());
  EXPECT_EQ(Contents(buffer), TBytes(12, 0));
}

TEST_F(FileBuffer, CorruptJpegRaisesAndTheReadingGoesOn) {
  TVeskFileBuffer buffer;
  for (int32_t v : {8, 8, 6}) buffer.WriteInt32(v);
  buffer.WriteBytes("rubbish", 6);
  buffer.WriteInt32(42);
  buffer.ResetPosition();
  TJpegImage image;
  EXPECT_THROW(buffer.ReadJpeg(image), EJpegError);
  EXPECT_TRUE(image.Empty());
  EXPECT_EQ(buffer.Position(), 18);
  int32_t after;
  buffer.ReadInt32(after);
  EXPECT_EQ(after, 42);
}

// ---- files -------------------------------------------------------------------

TEST_F(FileBufferFiles, MarkerDecidesCompressionOnlyBeyondFiveBytes) {
  struct TCase {
    std::string Content;
    bool Compressed;
    TBytes Body;
  };
  const std::vector<TCase> cases = {
      {"/#$&/", false, {'/', '#', '$', '&', '/'}},
      {"/#$&/x", true, {'x'}},
      {"/#$&", false, {'/', '#', '$', '&'}},
      {"/#$&-x", false, {'/', '#', '$', '&', '-', 'x'}},
      {"", false, {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Content);
    WriteFile(Folder / "f.bin", c.Content);
    TVeskFileBuffer buffer;
    buffer.WriteInt32(99);
    int32_t dummy;
    buffer.ReadInt32(dummy);
    buffer.ReadInt32(dummy);
    buffer.LoadFromFile(Folder / "f.bin");
    EXPECT_EQ(buffer.Compressed(), c.Compressed);
    EXPECT_EQ(Contents(buffer), c.Body);
    EXPECT_EQ(buffer.Capacity(), buffer.Count());
    EXPECT_EQ(buffer.Position(), 0);
    EXPECT_FALSE(buffer.ReadError());
  }
}

TEST_F(FileBufferFiles, SaveAndLoadRoundTrip) {
  for (bool compressed : {false, true}) {
    SCOPED_TRACE(compressed);
    TVeskFileBuffer buffer;
    for (int i = 0; i < 3000; ++i) buffer.WriteInt32(i * 7919);  // several 4096-byte blocks
    if (compressed) buffer.Compress();
    const TBytes data = Contents(buffer);
    buffer.SaveToFile(Folder / "model.bin");
    EXPECT_FALSE(buffer.ReadError());
    TBytes file = FileBytes(Folder / "model.bin");
    ASSERT_EQ(file.size(), data.size() + (compressed ? 5 : 0));
    if (compressed) {
      EXPECT_EQ(std::string(file.begin(), file.begin() + 5), "/#$&/");
    }

    TVeskFileBuffer loaded;
    loaded.LoadFromFile(Folder / "model.bin");
    EXPECT_EQ(loaded.Compressed(), compressed);
    EXPECT_EQ(Contents(loaded), data);
    EXPECT_EQ(Entries(), std::vector<std::string>{"model.bin"});
  }
}

TEST_F(FileBufferFiles, CompressedSaveWritesTheMarkerInFront) {
  // Compressed is only a flag for the file layer: n bytes are stored as n + 5.
  TVeskFileBuffer buffer = BufferWith({1, 2, 3});
  buffer.WriteBytes("\x04", 1);
  buffer.Compress();
  const int n = buffer.Count();
  buffer.SaveToFile(Folder / "c.bin");
  EXPECT_EQ(fs::file_size(Folder / "c.bin"), uint64_t(n) + 5);
  TVeskFileBuffer loaded;
  loaded.LoadFromFile(Folder / "c.bin");
  EXPECT_EQ(loaded.Count(), n);
  EXPECT_TRUE(loaded.Compressed());
}

TEST_F(FileBufferFiles, SaveReplacesAnExistingFileKeepingItsPermissions) {
  WriteFile(Folder / "m.bin", "previous contents, longer than the new ones");
  fs::permissions(Folder / "m.bin", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  TVeskFileBuffer buffer = BufferWith({'n', 'e', 'w'});
  buffer.SaveToFile(Folder / "m.bin");
  EXPECT_EQ(FileBytes(Folder / "m.bin"), (TBytes{'n', 'e', 'w'}));
  EXPECT_EQ(fs::status(Folder / "m.bin").permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(FileBufferFiles, SaveThroughASymbolicLinkKeepsTheLink) {
  WriteFile(Folder / "real.bin", "old");
  fs::create_symlink("real.bin", Folder / "link.bin");
  TVeskFileBuffer buffer = BufferWith({'n', 'e', 'w'});
  buffer.SaveToFile(Folder / "link.bin");
  EXPECT_TRUE(fs::is_symlink(Folder / "link.bin"));
  EXPECT_EQ(FileBytes(Folder / "real.bin"), (TBytes{'n', 'e', 'w'}));
}

TEST_F(FileBufferFiles, FailedSaveRaisesAndLeavesNothingBehind) {
  fs::create_directories(Folder / "folder.bin");
  WriteFile(Folder / "keep.txt", "keep");
  const std::vector<fs::path> targets = {
      Folder / "missing" / "m.bin",  // no such folder
      Folder / "folder.bin",         // a folder in the way
      Folder / "keep.txt" / "m.bin", // a file used as a folder
      "/proc/m.bin",                 // a folder nobody may write, not even root
      Folder / "",                   // no file name at all
      "/dev/null",                   // a special file is never replaced
  };
  for (const fs::path& target : targets) {
    SCOPED_TRACE(target.string());
    TVeskFileBuffer buffer = BufferWith({1, 2, 3});
    EXPECT_THROW(buffer.SaveToFile(target), EFileError);
    EXPECT_TRUE(buffer.ReadError());
  }
  EXPECT_EQ(Entries(), (std::vector<std::string>{"folder.bin", "keep.txt"}));
  EXPECT_TRUE(Messages.Shown.empty());

  TVeskFileBuffer buffer = BufferWith({1});
  buffer.SaveToFile(Folder / "ok.bin");
  EXPECT_FALSE(buffer.ReadError());
}

TEST_F(FileBufferFiles, WriteFailureKeepsThePreviousFile) {
  const std::string previous = "the model as it was saved last time";
  WriteFile(Folder / "m.bin", previous);
  TVeskFileBuffer buffer;
  TBytes big(20000, 0x11);
  buffer.WriteBytes(big.data(), static_cast<int>(big.size()));
  {
    TFileSizeLimit limit(10000);
    EXPECT_THROW(buffer.SaveToFile(Folder / "m.bin"), EFileError);
  }
  EXPECT_TRUE(buffer.ReadError());
  TBytes file = FileBytes(Folder / "m.bin");
  EXPECT_EQ(std::string(file.begin(), file.end()), previous);
  EXPECT_EQ(Entries(), std::vector<std::string>{"m.bin"});
}

TEST_F(FileBufferFiles, LoadOfAMissingFileOrAFolderRaisesAndKeepsTheBuffer) {
  fs::create_directories(Folder / "sub");
  for (const fs::path& name : {Folder / "none.bin", Folder / "sub"}) {
    TVeskFileBuffer buffer = BufferWith({9, 8});
    EXPECT_THROW(buffer.LoadFromFile(name), EFileError);
    EXPECT_EQ(Contents(buffer), (TBytes{9, 8}));
  }
}

// ---- compression -----------------------------------------------------------------

TEST_F(FileBuffer, CompressDecompressRoundTrip) {
  TVeskFileBuffer buffer;
  for (int i = 0; i < 5000; ++i) buffer.WriteInt32(i % 17);
  const TBytes original = Contents(buffer);
  int32_t skip;
  buffer.ReadInt32(skip);
  buffer.Compress();
  EXPECT_TRUE(buffer.Compressed());
  EXPECT_LT(buffer.Count(), static_cast<int>(original.size()));
  EXPECT_EQ(buffer.Capacity(), buffer.Count());
  EXPECT_EQ(buffer.Position(), 4);
  buffer.Decompress();
  EXPECT_FALSE(buffer.Compressed());
  EXPECT_EQ(Contents(buffer), original);
  EXPECT_EQ(buffer.Capacity(), buffer.Count());
}

TEST_F(FileBuffer, TruncatedCompressedContentsAreRejected) {
  TVeskFileBuffer source;
  for (int i = 0; i < 5000; ++i) source.WriteInt32(static_cast<int32_t>(i * 2654435761u));
  source.Compress();
  TBytes packed = Contents(source);
  TBytes cut(packed.begin(), packed.begin() + packed.size() / 2);
  TVeskFileBuffer buffer = BufferWith(cut);
  try {
    buffer.Decompress();
    FAIL() << "a truncated stream was accepted";
  } catch (const ECompressionError& error) {
    EXPECT_STREQ(error.what(), "Compressed file is corrupt");
  }
  EXPECT_EQ(Contents(buffer), cut);
}

// ---- versions --------------------------------------------------------------------

TEST_F(FileBuffer, VersionTexts) {
  const std::vector<std::pair<TVeskFileVersion, const char*>> table = {
      {fv100, "1.0"}, {fv165, "1.65"}, {fv191, "1.91"}, {fv198, "1.98"}, {fv200, "2.0"},
      {fv201, "2.01"}, {fv299, "2.99"}, {fv300, "3.0"}, {fv311, "3.11"}, {fv320, "3.20"}};
  for (auto [version, text] : table) EXPECT_EQ(VersionString(version), text);
  for (int v = 0; v < FileVersionCount; ++v) EXPECT_FALSE(VersionString(TVeskFileVersion(v)).empty());
  EXPECT_TRUE(Messages.Shown.empty());

  EXPECT_EQ(VersionString(TVeskFileVersion(FileVersionCount)), "");
  ASSERT_EQ(Messages.Shown.size(), 1u);
  EXPECT_EQ(Messages.Shown[0].Text, "Unknown fileversion!");
  EXPECT_EQ(Messages.Shown[0].DlgType, mtError);
  EXPECT_TRUE(Messages.Shown[0].Standard);
}

}  // namespace
