#include <random>

#include "analysis/load_case.h"
#include "analysis/load_case_list.h"
#include "foundation/user_strings.h"
#include "model_file_fixture.h"

namespace {

using ModelFileRoundTrip = ModelFileTest;

// Every version the writer produces reads back as the same design, and a second
// save gives the same bytes.
TEST_F(ModelFileRoundTrip, EveryVersionReadsBackEqualAndSavesTwiceTheSame) {
  AddHull(*Model);
  Model->SetPrecision(fpHigh);
  for (int v = 0; v < FileVersionCount; ++v) {
    SCOPED_TRACE(v);
    Model->SetFileVersion(static_cast<TVeskFileVersion>(v));
    TVeskFileBuffer Buffer;
    Model->SaveBinary(Buffer);
    EXPECT_FALSE(Model->GetFileChanged());
    TVeskCraft Copy;
    AttachAnalysis(Copy);
    ASSERT_TRUE(Copy.LoadBinary(Buffer));
    ExpectSameDesign(*Model, Copy);
    EXPECT_EQ(Saved(*Model), Saved(Copy));
  }
  EXPECT_TRUE(Messages.Shown.empty());
}

// Before the weight groups of fv314 the load-case records are shorter; a file whose
// load cases end it is whole and reads back at every version.
TEST_F(ModelFileRoundTrip, LoadCasesAndWeightItemsReadBackAtEveryVersion) {
  TVeskCraft Craft;
  TVeskCraftAnalysis& Analysis = AttachAnalysis(Craft);
  AddHull(Craft);
  Analysis.LoadCases.AddWeightItem()->Name = "Engine";
  TVeskLoadCase* LoadCase = Analysis.LoadCases.AddLoadCase();
  LoadCase->AddItem(lkFixedWeight);
  LoadCase->AddItem(lkLightship);
  for (int v = 0; v < FileVersionCount; ++v) {
    SCOPED_TRACE(v);
    Craft.SetFileVersion(static_cast<TVeskFileVersion>(v));
    TVeskFileBuffer Buffer;
    Craft.SaveBinary(Buffer);
    TVeskCraft Copy;
    AttachAnalysis(Copy);
    ASSERT_TRUE(Copy.LoadBinary(Buffer));
    ExpectSameDesign(Craft, Copy);
  }
  EXPECT_TRUE(Messages.Shown.empty());
}

TEST_F(ModelFileRoundTrip, HeaderAndReservedBlockFollowTheVersion) {
  struct TCase {
    TVeskFileVersion Version;
    const char* Header;
  } Cases[] = {{fv260, "VESK!hull"}, {fv299, "KORVAline"}, {fv320, "KORVAline"}};
  for (const TCase& Case : Cases) {
    Model->SetFileVersion(Case.Version);
    const std::vector<uint8_t> Data = Saved(*Model);
    ASSERT_GT(Data.size(), 14u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(Data.data() + 4), 9), Case.Header);
    EXPECT_EQ(Data[13], Case.Version);
  }
  // The reserved block makes a 3.12 record longer than a 3.13 one.
  Model->SetFileVersion(fv312);
  const size_t With = Saved(*Model).size();
  Model->SetFileVersion(fv313);
  EXPECT_GT(With, Saved(*Model).size());
}

TEST_F(ModelFileRoundTrip, CompressedFileWithHullWindowsOpensAgain) {
  AddHull(*Model);
  // A record as a window writes it: its state and place, then its view's 52 bytes,
  // the zoom factor last.
  TVeskFileBuffer Window;
  WriteHullWindowPlacement(Window, THullWindowPlacement{hwsMaximized, 0.2f, 0.25f, 0.5f, 0.5f});
  TVeskViewport View;
  View.SaveSettings(Window);
  THullWindowRecord Record{};
  ASSERT_TRUE(BufferToRecord(Window, Record));
  Record[71] = 9;
  Model->HullWindowRecords = {Record, Record};
  int Stored = 0, Applied = 0;
  Model->OnStoreHullWindowLayout = [&] { ++Stored; };
  Model->SetFileChanged(true);
  const std::filesystem::path File = TestOutputDir() / "modelfile-roundtrip.vsk";
  ASSERT_TRUE(TVeskModelFile::Save(*Model, File));
  EXPECT_FALSE(Model->GetFileChanged());
  TVeskCraft Copy;
  AttachAnalysis(Copy);
  Copy.OnApplyHullWindowLayout = [&] { Applied += Copy.HullWindowRecords.size() == 2; };
  ASSERT_TRUE(TVeskModelFile::Load(Copy, File));
  ExpectSameDesign(*Model, Copy);
  EXPECT_EQ(Copy.HullWindowRecords, Model->HullWindowRecords);
  EXPECT_EQ(Stored, 1);
  EXPECT_EQ(Applied, 1);
  Model->OnStoreHullWindowLayout = nullptr;
  EXPECT_TRUE(Copy.FilenameSet);
  EXPECT_EQ(Copy.GetFilename(), File.string());
  // Saving again keeps the previous file as the backup.
  ASSERT_TRUE(TVeskModelFile::Save(*Model, File));
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(File).replace_extension(".Bak")));
}

TEST_F(ModelFileRoundTrip, FailedSaveKeepsTheChangedFlagAndTellsTheUser) {
  AddHull(*Model);
  Model->SetFileChanged(true);
  EXPECT_FALSE(TVeskModelFile::Save(*Model, TestOutputDir() / "no-such-folder" / "x" / "boat.vsk"));
  EXPECT_TRUE(Model->GetFileChanged());
  ASSERT_EQ(Messages.Shown.size(), 1u);
}

// ---- hostile files ---------------------------------------------------------------

class HostileModelFile : public ModelFileTest {
protected:
  void SetUp() override {
    ModelFileTest::SetUp();
    AddHull(*Model);
    Model->SetFileVersion(fv300);
    Model->SetFilename("/ships/Current.vsk");
    Model->SetFileChanged(true);
    Before = Saved(*Model);
  }
  // Reads Data and checks that the design, its name, version and flag stayed.
  void ExpectRefused(const std::vector<uint8_t>& Data, const std::string& Message) {
    TVeskFileBuffer Buffer;
    Buffer.WriteBytes(Data.data(), int(Data.size()));
    Messages.Shown.clear();
    EXPECT_FALSE(Model->LoadBinary(Buffer));
    ASSERT_EQ(Messages.Shown.size(), 1u);
    if (!Message.empty()) {
      EXPECT_EQ(Messages.Shown[0].Text, Message);
    }
    EXPECT_EQ(Saved(*Model), Before);
    EXPECT_EQ(Model->GetFileVersion(), fv300);
    EXPECT_EQ(Model->GetFilename(), "/ships/Current.vsk");
    EXPECT_TRUE(Model->GetFileChanged());
  }
  static std::vector<uint8_t> Record(const std::string& Header, uint8_t Version) {
    TVeskFileBuffer Buffer;
    Buffer.WriteString(Header);
    Buffer.WriteByte(Version);
    Buffer.WriteInt32(0);
    return Bytes(Buffer);
  }
  std::vector<uint8_t> Before;
};

TEST_F(HostileModelFile, LaterVersionIsRefused) {
  ExpectRefused(Record("KORVAline", 30), Userstring(113) + "\r\n" + Userstring(188) + ".");
}

TEST_F(HostileModelFile, OldHeaderAfter299AndOtherProgramsAreRefused) {
  ExpectRefused(Record("VESK!hull", fv300), Userstring(189));
  ExpectRefused(Record("SomethingElse", fv300), Userstring(189));
  ExpectRefused({}, Userstring(189));
}

TEST_F(HostileModelFile, TruncatedAndDamagedFilesLeaveTheModel) {
  TVeskCraft Other;
  AttachAnalysis(Other);
  AddHull(Other, 5.0f);
  const std::vector<uint8_t> Good = Saved(Other);
  for (size_t Cut : {Good.size() - 1, Good.size() / 2, size_t(20)}) {
    SCOPED_TRACE(Cut);
    ExpectRefused(std::vector<uint8_t>(Good.begin(), Good.begin() + long(Cut)), "");
  }
  std::vector<uint8_t> Damaged = Good;
  // The precision Int32 right after the version byte.
  Damaged[14] = 77;
  ExpectRefused(Damaged, "");
}

TEST_F(HostileModelFile, RandomBytesAreRefused) {
  std::mt19937 Random(7);
  for (int Round = 0; Round < 20; ++Round) {
    std::vector<uint8_t> Data(size_t(Random() % 400));
    for (uint8_t& B : Data) B = uint8_t(Random());
    ExpectRefused(Data, "");
  }
}

TEST_F(HostileModelFile, RefusedFileIsNotOpened) {
  const std::filesystem::path File = TestOutputDir() / "modelfile-foreign.vsk";
  TVeskFileBuffer Buffer;
  Buffer.WriteString("SomethingElse");
  Buffer.SaveToFile(File);
  EXPECT_FALSE(TVeskModelFile::Load(*Model, File));
  EXPECT_EQ(Model->GetFilename(), "/ships/Current.vsk");
  EXPECT_EQ(Saved(*Model), Before);
}

TEST_F(HostileModelFile, WrittenWithVersion299ByTheOldHeaderIsRead) {
  Model->SetFileVersion(fv260);
  const std::vector<uint8_t> Old = Saved(*Model);
  TVeskFileBuffer Buffer;
  Buffer.WriteBytes(Old.data(), int(Old.size()));
  TVeskCraft Copy;
  AttachAnalysis(Copy);
  EXPECT_TRUE(Copy.LoadBinary(Buffer));
  EXPECT_EQ(Copy.GetFileVersion(), fv260);
  EXPECT_FALSE(Copy.GetFileChanged());
}

}  // namespace
