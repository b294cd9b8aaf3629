// Headless runs of the file commands: scripted file names and answers in, the
// files on disk, the model and the recent-file list out.

#include <fstream>
#include <iterator>

#include "edit_fixture.h"
#include "model/preferences.h"
#include "platform/qt/file_dialogs.h"

namespace fs = std::filesystem;

namespace {

std::string Contents(const std::string& Name) {
  std::ifstream In(Name, std::ios::binary);
  return {std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>()};
}

void WriteText(const std::string& Name, const std::string& Text) { std::ofstream(Name, std::ios::binary) << Text; }

}  // namespace

TEST_F(EditTest, RecentFilesIgnoreCaseAndKeepTen) {
  int Fired = 0;
  Model->OnUpdateRecentFileList = [&](void* Sender) { Fired += Sender == Edit.get(); };
  Edit->AddToRecentFiles("C:\\Ships\\Boat.VSK");
  Edit->AddToRecentFiles(" c:\\ships\\boat.vsk ");
  ASSERT_EQ(Edit->GetRecentFileCount(), 1);
  EXPECT_EQ(Edit->GetRecentFile(0), "C:\\Ships\\Boat");
  EXPECT_EQ(Fired, 2);

  for (int i = 0; i < 10; ++i) Edit->AddToRecentFiles("/ships/hull" + std::to_string(i) + ".vsk");
  EXPECT_EQ(Edit->GetRecentFileCount(), 10);
  EXPECT_EQ(Edit->GetRecentFile(0), "/ships/hull9");
  EXPECT_EQ(Edit->GetRecentFile(9), "/ships/hull0");
  Edit->AddToRecentFiles("/SHIPS/HULL5.vsk");  // moves to the front in its new spelling
  EXPECT_EQ(Edit->GetRecentFile(0), "/SHIPS/HULL5");
  EXPECT_EQ(Edit->GetRecentFileCount(), 10);
  EXPECT_EQ(Edit->GetRecentFile(10), "");
  Model->OnUpdateRecentFileList = nullptr;
}

TEST_F(EditTest, SaveAsThenOpenRoundTrip) {
  MakeGrid();
  Model->SetFileChanged(true);
  FileDialogs.Answer(File("Grid.vsk"));
  ASSERT_TRUE(Edit->FileSaveAs());
  ASSERT_EQ(FileDialogs.Saved.size(), 1u);
  EXPECT_TRUE(FileDialogs.Saved[0].OverwritePrompt);
  EXPECT_EQ(FileDialogs.Saved[0].Filter, "KORVAline files (*.vsk)|*.vsk");
  EXPECT_FALSE(Model->GetFileChanged());
  EXPECT_TRUE(fs::exists(File("Grid.vsk")));
  EXPECT_EQ(fs::path(Model->GetPreferences().GetSaveDirectory()), Folder / "");
  EXPECT_EQ(Edit->GetRecentFile(0), File("Grid"));

  Edit->CloseFile();
  EXPECT_EQ(PointCount(), 0);
  Edit->AddPoint();
  Model->ClearUndo();
  CreateUndoObject(*Model, "x", true);
  FileDialogs.Answer(File("Grid.vsk"));
  Messages.Answer(mrNo);  // do not save the changed model
  Edit->LoadFile();
  EXPECT_EQ(PointCount(), 11);
  EXPECT_EQ(Model->GetFilename(), File("Grid.vsk"));
  EXPECT_TRUE(Model->FilenameSet);
  EXPECT_FALSE(Model->GetFileChanged());
  EXPECT_EQ(Model->GetUndoCount(), 0);
  EXPECT_EQ(fs::path(Model->GetPreferences().GetOpenDirectory()), Folder / "");
}

TEST_F(EditTest, RefusedFileLeavesModelAndIsNeverOverwritten) {
  MakeGrid();
  FileDialogs.Answer(File("Mine.vsk"));
  ASSERT_TRUE(Edit->FileSaveAs());
  Edit->AddPoint();
  CreateUndoObject(*Model, "x", true);
  const std::vector<uint8_t> Before = Record();
  WriteText(File("Other.vsk"), "not a model file at all");

  EXPECT_FALSE(Edit->FileOpen(File("Other.vsk")));
  EXPECT_FALSE(Edit->FileOpen(File("Missing.vsk")));
  EXPECT_EQ(Record(), Before);
  EXPECT_EQ(Model->GetFilename(), File("Mine.vsk"));
  EXPECT_TRUE(Model->GetFileChanged());
  EXPECT_EQ(Model->GetUndoCount(), 1);
  EXPECT_EQ(Edit->GetRecentFile(0), File("Mine"));

  ASSERT_TRUE(Edit->FileSave());
  EXPECT_EQ(Contents(File("Other.vsk")), "not a model file at all");
}

TEST_F(EditTest, SavingOverAFileKeepsItAsBackup) {
  MakeGrid();
  FileDialogs.Answer(File("Boat.vsk"));
  ASSERT_TRUE(Edit->FileSaveAs());
  const std::string First = Contents(File("Boat.vsk"));
  Edit->AddPoint();
  ASSERT_TRUE(Edit->FileSave());
  EXPECT_EQ(Contents(File("Boat.Bak")), First);
  EXPECT_NE(Contents(File("Boat.vsk")), First);
  EXPECT_EQ(FileDialogs.Saved.size(), 1u);
  EXPECT_FALSE(fs::exists(File("Boat.vsk.saving")));
}

TEST_F(EditTest, FailedWriteKeepsFileBackupAndChangedFlag) {
  // A name the file system takes, but not with the temporary suffix added.
  const std::string Long = File(std::string(240, 'b') + ".vsk");
  WriteText(Long, "previous");
  WriteText(fs::path(Long).replace_extension(".Bak").string(), "backup");
  MakeGrid();
  Model->SetFileChanged(true);
  FileDialogs.Answer(Long);
  EXPECT_FALSE(Edit->FileSaveAs());
  EXPECT_FALSE(Messages.Shown.empty());
  EXPECT_EQ(Messages.Shown.back().DlgType, mtError);
  EXPECT_TRUE(Model->GetFileChanged());
  EXPECT_FALSE(Model->FilenameSet);
  EXPECT_EQ(Contents(Long), "previous");
  EXPECT_EQ(Contents(fs::path(Long).replace_extension(".Bak").string()), "backup");
  EXPECT_EQ(Edit->GetRecentFileCount(), 0);
}

TEST_F(EditTest, ForcedExtensionAsksBeforeReplacingAnotherFile) {
  WriteText(File("boat.vsk"), "someone else's");
  MakeGrid();
  Model->SetFileChanged(true);
  FileDialogs.Answer(File("boat.txt"));
  Messages.Answer(mrNo);
  EXPECT_FALSE(Edit->FileSaveAs());
  ASSERT_EQ(Messages.Shown.size(), 1u);
  EXPECT_EQ(Messages.Shown[0].DlgType, mtConfirmation);
  EXPECT_EQ(Contents(File("boat.vsk")), "someone else's");
  EXPECT_TRUE(Model->GetFileChanged());
  EXPECT_FALSE(Model->FilenameSet);

  FileDialogs.Answer(File("boat.txt"));
  Messages.Answer(mrYes);
  EXPECT_TRUE(Edit->FileSaveAs());
  EXPECT_EQ(Model->GetFilename(), File("boat.vsk"));
  EXPECT_NE(Contents(File("boat.vsk")), "someone else's");
  // The file is the model's own now: no more questions.
  Edit->AddPoint();
  EXPECT_TRUE(Edit->FileSave());
  EXPECT_EQ(Messages.Shown.size(), 2u);
}

TEST_F(EditTest, ExtensionInAnyCaseIsKept) {
  MakeGrid();
  FileDialogs.Answer(File("Boat.VSK"));
  ASSERT_TRUE(Edit->FileSaveAs());
  EXPECT_TRUE(fs::exists(File("Boat.VSK")));
  EXPECT_FALSE(fs::exists(File("Boat.vsk")));
  ASSERT_TRUE(Edit->FileOpen(File("Boat.VSK")));
  Edit->AddPoint();
  ASSERT_TRUE(Edit->FileSave());
  EXPECT_FALSE(fs::exists(File("Boat.vsk")));
  EXPECT_TRUE(fs::exists(File("Boat.Bak")));
  EXPECT_TRUE(Messages.Shown.empty());
}

TEST_F(EditTest, UpgradeOfAnOlderVersionIsOfferedOnce) {
  MakeGrid();
  FileDialogs.Answer(File("Old.vsk"));
  Model->SetFileVersion(fv300);
  Messages.Answer(mrNo);
  ASSERT_TRUE(Edit->FileSaveAs());
  ASSERT_EQ(Messages.Shown.size(), 1u);
  EXPECT_EQ(Messages.Shown[0].Text, Userstring(126) + " " + VersionString(fv300) + "\r\n" + Userstring(127) + " " +
                                        VersionString(fv320) + "?");
  Edit->AddPoint();
  ASSERT_TRUE(Edit->FileSave());
  EXPECT_EQ(Messages.Shown.size(), 1u);
  EXPECT_EQ(Model->GetFileVersion(), fv300);

  ASSERT_TRUE(Edit->FileOpen(File("Old.vsk")));
  EXPECT_EQ(Model->GetFileVersion(), fv300);
  Messages.Answer(mrYes);
  ASSERT_TRUE(Edit->FileSave());
  EXPECT_EQ(Messages.Shown.size(), 2u);
  EXPECT_EQ(Model->GetFileVersion(), fv320);
}

TEST_F(EditTest, UnnamedSaveAsksOnceAndCancelWritesNothing) {
  MakeGrid();
  Model->SetFileChanged(true);
  FileDialogs.Cancel();
  EXPECT_FALSE(Edit->FileSave());
  EXPECT_TRUE(Model->GetFileChanged());
  EXPECT_EQ(std::distance(fs::directory_iterator(Folder), fs::directory_iterator()), 1);  // the configuration only

  FileDialogs.Answer(File("Named.vsk"));
  EXPECT_TRUE(Edit->FileSave());
  EXPECT_EQ(FileDialogs.Saved.size(), 2u);
  EXPECT_TRUE(fs::exists(File("Named.vsk")));
  EXPECT_FALSE(fs::exists(File("Named.Bak")));
}

TEST_F(EditTest, CloseFileAsksOnlyForChanges) {
  MakeGrid();
  Edit->CloseFile();
  EXPECT_TRUE(Messages.Shown.empty());
  EXPECT_EQ(PointCount(), 0);

  MakeGrid();
  Model->SetFileChanged(true);
  Messages.Answer(mrCancel);
  Edit->CloseFile();
  EXPECT_EQ(PointCount(), 11);
  EXPECT_EQ(LastMessage(), Userstring(103) + "\r\n" + Userstring(104));

  Messages.Answer(mrYes);
  FileDialogs.Cancel();  // the save is cancelled: the model stays
  Edit->CloseFile();
  EXPECT_EQ(PointCount(), 11);

  Messages.Answer(mrNo);
  Edit->CloseFile();
  EXPECT_EQ(PointCount(), 0);
  EXPECT_FALSE(Model->GetFileChanged());
}

TEST_F(EditTest, LoadFileCancelledOrRefusedToSaveOpensNothing) {
  MakeGrid();
  FileDialogs.Answer(File("Grid.vsk"));
  ASSERT_TRUE(Edit->FileSaveAs());
  Edit->CloseFile();
  Edit->AddPoint();

  FileDialogs.Cancel();
  Edit->LoadFile();
  EXPECT_TRUE(Messages.Shown.empty());
  EXPECT_EQ(PointCount(), 1);

  FileDialogs.Answer(File("Grid.vsk"));
  Messages.Answer(mrCancel);
  Edit->LoadFile();
  EXPECT_EQ(PointCount(), 1);
  EXPECT_TRUE(Model->GetFileChanged());
}

TEST_F(EditTest, SavingThroughALinkReplacesTheLinkedFile) {
  MakeGrid();
  FileDialogs.Answer(File("Real.vsk"));
  ASSERT_TRUE(Edit->FileSaveAs());
  fs::create_symlink(File("Real.vsk"), File("Link.vsk"));
  ASSERT_TRUE(Edit->FileOpen(File("Link.vsk")));
  Edit->AddPoint();
  ASSERT_TRUE(Edit->FileSave());
  EXPECT_TRUE(fs::is_symlink(File("Link.vsk")));
  EXPECT_TRUE(fs::exists(File("Real.Bak")));
}

TEST(FileDialogFilter, QtSpelling) {
  EXPECT_EQ(QtFileFilter("KORVAline files (*.vsk)|*.vsk"), "KORVAline files (*.vsk)");
  EXPECT_EQ(QtFileFilter("All files (*.jpg;*.bmp)|*.jpg; *.bmp|Jpeg images (*.jpg)|*.jpg|Bitmap files (*.bmp)|*.bmp|"),
            "All files (*.jpg *.bmp);;Jpeg images (*.jpg);;Bitmap files (*.bmp)");
  EXPECT_EQ(QtFileFilter("no bar"), "");
}

TEST(FileDialogFilter, WithoutServiceEveryQuestionIsCancelled) {
  std::string Name = "unchanged";
  EXPECT_FALSE(PromptOpenFileName({}, Name));
  EXPECT_FALSE(PromptSaveFileName({}, Name));
  EXPECT_EQ(Name, "unchanged");
}
