#include <gtest/gtest.h>

#include <fstream>

#include "model/preferences.h"
#include "model_fixture.h"

namespace fs = std::filesystem;

namespace {

class PreferencesTest : public ModelTest {
protected:
  TVeskPreferences& Prefs() { return Model->GetPreferences(); }

  std::vector<std::string> FileLines() {
    std::ifstream File(TVeskPreferences::FileName(), std::ios::binary);
    std::vector<std::string> Lines;
    for (std::string Line; std::getline(File, Line);) {
      if (!Line.empty() && Line.back() == '\r') Line.pop_back();
      Lines.push_back(Line);
    }
    return Lines;
  }
  void WriteLines(const std::vector<std::string>& Lines) {
    fs::create_directories(TVeskPreferences::FileName().parent_path());
    std::ofstream File(TVeskPreferences::FileName(), std::ios::binary);
    for (const std::string& Line : Lines) File << Line << "\r\n";
  }
  // A model file that exists, named without its extension.
  std::string ExistingModel(const std::string& Name) {
    const fs::path Path = ConfigFolder / (Name + ".vsk");
    std::ofstream(Path) << "x";
    return (ConfigFolder / Name).string();
  }
};

TEST_F(PreferencesTest, FileLivesInTheConfigurationFolder) {
  EXPECT_EQ(TVeskPreferences::FileName(), ConfigFolder / "KORVAline" / "KORVAline.dta");
  unsetenv("XDG_CONFIG_HOME");
  const char* Home = std::getenv("HOME");
  if (Home) EXPECT_EQ(TVeskPreferences::FileName(), fs::path(Home) / ".config" / "KORVAline" / "KORVAline.dta");
  setenv("XDG_CONFIG_HOME", ConfigFolder.c_str(), 1);
}

TEST_F(PreferencesTest, DefaultsAndPurgedReportRows) {
  EXPECT_EQ(Prefs().PointSize, 2);
  EXPECT_EQ(Prefs().SelectColor, RGBColor(255, 255, 0));
  EXPECT_EQ(Prefs().GetViewportColor(), RGBColor(159, 159, 159));
  EXPECT_EQ(Prefs().LanguageFile, "English");
  EXPECT_EQ(Prefs().MaxUndoMemory, 35);
  EXPECT_EQ(Prefs().HTMLReportFontName, "Times New Roman");
  std::vector<int> Kinds;
  for (const TVeskReportItem& Item : Prefs().HydrostaticsReport) Kinds.push_back(Item.Kind);
  EXPECT_EQ(Kinds, (std::vector<int>{0, 1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 13, 14}));
  EXPECT_TRUE(Messages.Shown.empty());  // no file: nothing read, nothing said
}

TEST_F(PreferencesTest, SaveAndLoadRoundTrip) {
  const std::string Recent = ExistingModel("hull one");
  TVeskPreferences& P = Prefs();
  P.PointSize = 5;
  P.ButtockColor = 0x010203;
  P.ZebraStripeColor = 0x0A0B0C;
  P.ManualSoundingPipes = 0x111111;
  P.SetOpenDirectory(ConfigFolder.string());
  P.SetExportDirectory("/nowhere/at/all");
  P.MaxUndoMemory = 80;
  P.HTMLReportZoomIndex = 4;
  P.LoadCaseTankTransparency = 33;
  P.HydrostaticsReport[3].Enabled = false;
  P.LoadCaseHeader = true;
  P.HTMLReportFontSize = 11;
  P.HTMLShowTableBorders = false;
  P.HTMLReportFontName = "DejaVu Serif";
  P.RecentFiles = {Recent, (ConfigFolder / "gone").string()};
  P.MainWindow = TVeskWindowPlacement{10, 20, 600, 800, 2};
  P.ToolBars = {TVeskToolBarPlacement{"FileToolbar", true, 0, 0, 120, 24, true},
                TVeskToolBarPlacement{"Tools", false, 300, 200, 50, 400, false}};
  P.Save();
  ASSERT_TRUE(Messages.Shown.empty());
  EXPECT_EQ(FileLines().size(), 48u + 2 + 2);  // 48 items, two recent files, two tool bars

  Model.reset();
  Model = std::make_unique<TVeskCraft>();  // reads the file
  const TVeskPreferences& Q = Prefs();
  EXPECT_EQ(Q.PointSize, 5);
  EXPECT_EQ(Q.ButtockColor, 0x010203u);
  EXPECT_EQ(Q.ZebraStripeColor, 0x0A0B0Cu);
  EXPECT_EQ(Q.ManualSoundingPipes, 0x111111u);
  EXPECT_EQ(Prefs().GetOpenDirectory(), ConfigFolder.string() + "/");
  EXPECT_EQ(Q.MaxUndoMemory, 80);
  EXPECT_EQ(Q.HTMLReportZoomIndex, 4);
  EXPECT_EQ(Q.LoadCaseTankTransparency, 33);
  EXPECT_FALSE(Q.HydrostaticsReport[3].Enabled);
  EXPECT_EQ(Q.HydrostaticsReport.size(), 14u);
  EXPECT_TRUE(Q.LoadCaseHeader);
  EXPECT_EQ(Q.HTMLReportFontSize, 11);
  EXPECT_FALSE(Q.HTMLShowTableBorders);
  EXPECT_EQ(Q.HTMLReportFontName, "DejaVu Serif");
  EXPECT_EQ(Q.RecentFiles, (std::vector<std::string>{Recent}));  // the missing model is dropped
  EXPECT_EQ(Q.MainWindow, (TVeskWindowPlacement{10, 20, 600, 800, 2}));
  ASSERT_EQ(Q.ToolBars.size(), 2u);
  EXPECT_EQ(Q.ToolBars[1], (TVeskToolBarPlacement{"Tools", false, 300, 200, 50, 400, false}));
  EXPECT_TRUE(Messages.Shown.empty());
}

TEST_F(PreferencesTest, LoadingReportsTheRecentFileList) {
  Prefs().Save();
  TEventRecorder Recorder;
  Recorder.Attach(*Model);
  Prefs().Load();
  EXPECT_EQ(Recorder.Events, (std::vector<std::string>{"RecentFiles:preferences"}));
}

TEST_F(PreferencesTest, FileOfTheFirstEighteenLinesOnly) {
  std::vector<std::string> Lines{"4"};
  for (int i = 0; i < 17; ++i) Lines.push_back(std::to_string(i + 1));
  WriteLines(Lines);
  Prefs().MaxUndoMemory = 99;
  Prefs().Load();
  EXPECT_EQ(Prefs().PointSize, 4);
  EXPECT_EQ(Prefs().ButtockColor, 1u);
  EXPECT_EQ(Prefs().GetViewportColor(), 17u);
  EXPECT_EQ(Prefs().MaxUndoMemory, 35);  // later items: defaults
  EXPECT_EQ(Prefs().DiagonalColor, RGBColor(64, 128, 128));
  EXPECT_EQ(Prefs().LanguageFile, "English");
  EXPECT_TRUE(Messages.Shown.empty());
}

TEST_F(PreferencesTest, DamagedItemsKeepDefaultsAndTheRestIsRead) {
  Prefs().PointSize = 6;
  Prefs().SelectColor = 0x000102;
  Prefs().MaxUndoMemory = 64;
  Prefs().HTMLReportFontName = "Liberation Serif";
  Prefs().Save();
  std::vector<std::string> Lines = FileLines();
  Lines[0] = "six";               // PointSize
  Lines[13] = "-5";               // SelectColor out of range
  Lines[40] = "1 2 3 4 5 6 7";    // report rows of another count: ignored
  WriteLines(Lines);
  Prefs().Load();
  EXPECT_EQ(Prefs().PointSize, 2);
  EXPECT_EQ(Prefs().SelectColor, RGBColor(255, 255, 0));
  EXPECT_EQ(Prefs().MaxUndoMemory, 64);
  EXPECT_EQ(Prefs().HydrostaticsReport.size(), 14u);
  EXPECT_EQ(Prefs().HTMLReportFontName, "Liberation Serif");  // read after the odd lines
  ASSERT_EQ(Messages.Shown.size(), 1u);
  EXPECT_EQ(Messages.Shown[0].Text.rfind("Could not load program preferences from the following location:\r\n", 0), 0u);
  EXPECT_EQ(Messages.Shown[0].DlgType, mtError);
}

TEST_F(PreferencesTest, ADamagedCountEndsTheReading) {
  Prefs().MaxUndoMemory = 64;
  Prefs().LeakPointColor = 0x0F0F0F;
  Prefs().Save();
  std::vector<std::string> Lines = FileLines();
  Lines[23] = "100000";  // recent-file count far beyond the file
  WriteLines(Lines);
  Prefs().Load();
  EXPECT_EQ(Prefs().LeakPointColor, RGBColor(0, 255, 153));
  EXPECT_EQ(Prefs().MaxUndoMemory, 35);
  EXPECT_TRUE(Prefs().RecentFiles.empty());
  EXPECT_EQ(Messages.Shown.size(), 1u);
}

TEST_F(PreferencesTest, ForeignFileGivesDefaults) {
  fs::create_directories(TVeskPreferences::FileName().parent_path());
  {
    std::ofstream File(TVeskPreferences::FileName(), std::ios::binary);
    for (int i = 0; i < 4096; ++i) File.put(static_cast<char>((i * 37) & 0xFF));
  }
  Prefs().PointSize = 9;
  Prefs().Load();
  EXPECT_EQ(Prefs().PointSize, 2);
  EXPECT_EQ(Prefs().LanguageFile, "English");
  EXPECT_EQ(Messages.Shown.size(), 1u);
}

TEST_F(PreferencesTest, ToolBarLinesOfOtherShapesAreSkipped) {
  Prefs().ToolBars = {TVeskToolBarPlacement{"Main", true, 1, 2, 3, 4, true}};
  Prefs().Save();
  std::vector<std::string> Lines = FileLines();
  const size_t Count = 34;  // the tool-bar count line
  ASSERT_EQ(Lines[Count], "1");
  Lines[Count] = "3";
  Lines.insert(Lines.begin() + Count + 1, "Edit Bar 1 0 0 10 10 1");
  Lines.insert(Lines.begin() + Count + 2, "Odd x 0 0 10 10 1");
  WriteLines(Lines);
  Prefs().HTMLReportFontSize = 20;
  Prefs().Load();
  ASSERT_EQ(Prefs().ToolBars.size(), 1u);
  EXPECT_EQ(Prefs().ToolBars[0].Name, "Main");
  EXPECT_EQ(Prefs().HTMLReportFontSize, 8);  // the lines after it are still in step
  EXPECT_TRUE(Messages.Shown.empty());
}

TEST_F(PreferencesTest, UnsafeOrMissingLanguageFallsBackToEnglish) {
  for (const char* Name : {"../../etc/passwd", "Klingon"}) {
    Prefs().LanguageFile = Name;
    Prefs().Save();
    Prefs().Load();
    EXPECT_EQ(Prefs().LanguageFile, "English") << Name;
  }
}

TEST_F(PreferencesTest, Folders) {
  Prefs().SetExportDirectory((ConfigFolder / "missing").string());
  EXPECT_EQ(Prefs().GetExportDirectory(), TVeskPreferences::ApplicationDirectory());
  Prefs().SetExportDirectory(ConfigFolder.string());
  EXPECT_EQ(Prefs().GetExportDirectory(), ConfigFolder.string());
  Prefs().SetOpenDirectory(ConfigFolder.string());
  EXPECT_EQ(Prefs().GetOpenDirectory(), ConfigFolder.string() + "/");
  const std::string Program = TVeskPreferences::ApplicationDirectory();
  EXPECT_EQ(Program.back(), '/');
  EXPECT_TRUE(fs::is_directory(Program));
}

TEST_F(PreferencesTest, LineBreaksInTextsDoNotShiftTheFile) {
  Prefs().HTMLReportFontName = "Bad\nFont";
  Prefs().MaxUndoMemory = 50;
  Prefs().Save();
  EXPECT_EQ(FileLines().size(), 48u);
  Prefs().Load();
  EXPECT_EQ(Prefs().HTMLReportFontName, "Bad Font");
  EXPECT_EQ(Prefs().MaxUndoMemory, 50);
}

TEST_F(PreferencesTest, SaveFailureIsReportedAndKeepsTheOldFile) {
  Prefs().PointSize = 3;
  Prefs().Save();
  // The folder of the file becomes unusable: a plain file where the folder should be.
  const fs::path Blocked = ConfigFolder / "blocked";
  std::ofstream(Blocked) << "not a folder";
  setenv("XDG_CONFIG_HOME", Blocked.c_str(), 1);
  Prefs().Save();
  ASSERT_EQ(Messages.Shown.size(), 1u);
  EXPECT_EQ(Messages.Shown[0].Text.rfind("Could not save program preferences to the following location:\r\n", 0), 0u);
  setenv("XDG_CONFIG_HOME", ConfigFolder.c_str(), 1);
  Prefs().Load();
  EXPECT_EQ(Prefs().PointSize, 3);
}

TEST_F(PreferencesTest, ResetColorsLeavesOtherSettings) {
  Prefs().EdgeColor = 1;
  Prefs().TankTransparency = 1;
  Prefs().PointSize = 7;
  Prefs().ResetColors();
  EXPECT_EQ(Prefs().EdgeColor, RGBColor(111, 111, 111));
  EXPECT_EQ(Prefs().TankTransparency, 180);
  EXPECT_EQ(Prefs().PointSize, 7);
}

}  // namespace
