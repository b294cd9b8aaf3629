// Saving a report: the page as it was written and one JPEG per picture beside it,
// checked by an independent reader as a browser sees them (python3 with html5lib
// and Pillow); names from the report never write outside the page's folder.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "foundation/html_writer.h"
#include "reports/report_output.h"
#include "support/scripted_file_dialogs.h"
#include "support/scripted_messages.h"
#include "support/test_paths.h"

namespace fs = std::filesystem;

namespace {

class ReportSave : public ::testing::Test {
protected:
  void SetUp() override {
    Folder = TestOutputDir() / ("report_save_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(Folder);
    fs::create_directories(Folder / "out");
  }
  void Load(const std::string& Title, const std::vector<std::string>& Lines) {
    std::vector<std::unique_ptr<Bitmap>> Pictures;
    Pictures.push_back(std::make_unique<Bitmap>(64, 32, clRed));
    Pictures.push_back(std::make_unique<Bitmap>(30, 50, clBlue));
    ASSERT_TRUE(Viewer.LoadFromStrings(Title, Lines, std::move(Pictures)));
  }
  static std::string ReadAll(const fs::path& File) {
    std::ifstream In(File, std::ios::binary);
    std::stringstream Text;
    Text << In.rdbuf();
    return Text.str();
  }
  std::vector<std::string> FilesIn(const fs::path& Dir) const {
    std::vector<std::string> Names;
    for (const auto& Entry : fs::recursive_directory_iterator(Dir)) Names.push_back(fs::relative(Entry.path(), Folder).string());
    std::sort(Names.begin(), Names.end());
    return Names;
  }

  fs::path Folder;
  TScriptedFileDialogs Dialogs;
  TScriptedMessages Messages;
  TVeskHTMLViewer Viewer;
};

TEST_F(ReportSave, ThePageAndItsPicturesAsABrowserReadsThem) {
  const std::string First = UniqueImageName("sectional area curve"), Second = UniqueImageName("Resistance curve");
  const std::vector<std::string> Lines{
      "<html>", "<body>", "<H2>Report \xC3\xA9t\xC3\xA9.</H2>",
      R"(<img border=0 src=")" + First + R"(" alt="sectional area curve" width="630" height="315">)",
      R"(<img border=0 src=")" + Second + R"(" alt="Resistance curve" width="630" height="460">)", "</body>", "</html>"};
  Load("Stability: 1.5 m", Lines);
  Dialogs.Answer((Folder / "out" / "Stability 1").string());
  ASSERT_TRUE(SaveReportAsHTML(Viewer));
  ASSERT_EQ(Dialogs.Saved.size(), 1u);
  EXPECT_EQ(Dialogs.Saved[0].FileName, "Stability 1.html");
  EXPECT_EQ(Dialogs.Saved[0].Filter, "HTMl files (*.html)|*.html|");
  EXPECT_TRUE(Dialogs.Saved[0].OverwritePrompt);
  EXPECT_EQ(FilesIn(Folder / "out"),
            (std::vector<std::string>{"out/" + Second, "out/Stability 1.html", "out/" + First}));
  std::string Expected = "\xEF\xBB\xBF";
  for (const std::string& Line : Lines) Expected += Line + "\n";
  EXPECT_EQ(ReadAll(Folder / "out" / "Stability 1.html"), Expected) << "the lines as they were";
  const std::string Check = "/usr/bin/python3 \"" + (TestDataDir() / "reports" / "check_saved_report.py").string() + "\" \"" +
                            (Folder / "out" / "Stability 1.html").string() + "\" 64x32 30x50";
  EXPECT_EQ(std::system(Check.c_str()), 0) << Check;
  EXPECT_TRUE(Messages.Shown.empty());
}

TEST_F(ReportSave, NamesFromTheReportStayInThePagesFolder) {
  const fs::path Absolute = Folder / "absolute";
  Load("T", {"<body>", R"(<img src="../../x.jpg">)", "<img src=\"" + Absolute.string() + "\">", R"(<img src="a\b.jpg">)",
             "</body>"});
  Dialogs.Answer((Folder / "out" / "report.html").string());
  ASSERT_TRUE(SaveReportAsHTML(Viewer));
  EXPECT_EQ(FilesIn(Folder), (std::vector<std::string>{"out", "out/report.html"}));
  EXPECT_FALSE(fs::exists(Folder.parent_path().parent_path() / "x.jpg"));

  TVeskHTMLViewer Empty;
  std::vector<std::unique_ptr<Bitmap>> One;
  One.push_back(std::make_unique<Bitmap>(4, 4));
  ASSERT_TRUE(Empty.LoadFromStrings("", {"<img src=\"\">", "<img src=\"..\">"}, std::move(One)));
  Dialogs.Answer((Folder / "out" / "empty").string());
  ASSERT_TRUE(SaveReportAsHTML(Empty));
  EXPECT_EQ(Dialogs.Saved.back().FileName, "report.html");
  EXPECT_EQ(FilesIn(Folder), (std::vector<std::string>{"out", "out/empty.html", "out/report.html"}));
}

TEST_F(ReportSave, ProposedNames) {
  EXPECT_EQ(ProposedReportFileName("Stability: 1.5 m"), "Stability 1.html");
  EXPECT_EQ(ProposedReportFileName(""), "report.html");
  EXPECT_EQ(ProposedReportFileName(":/\\"), "report.html");
  EXPECT_EQ(ProposedReportFileName("a/b\\c\td\x01:e"), "abcde.html");
  EXPECT_EQ(ProposedReportFileName("Resistance"), "Resistance.html");
}

TEST_F(ReportSave, AFailedWriteIsToldAndANameThatGotItsExtensionIsAskedAbout) {
  Load("T", {"<body>x</body>"});
  Dialogs.Answer((Folder / "missing" / "report.html").string());
  EXPECT_FALSE(SaveReportAsHTML(Viewer));
  ASSERT_EQ(Messages.Shown.size(), 1u);
  EXPECT_EQ(Messages.Shown[0].DlgType, mtError);

  std::ofstream(Folder / "out" / "old.html") << "keep";
  Messages.Answer(mrNo);
  Dialogs.Answer((Folder / "out" / "old").string());
  EXPECT_FALSE(SaveReportAsHTML(Viewer));
  ASSERT_EQ(Messages.Shown.size(), 2u);
  EXPECT_NE(Messages.Shown[1].Text.find("already exists"), std::string::npos);
  EXPECT_EQ(ReadAll(Folder / "out" / "old.html"), "keep");

  Dialogs.Cancel();
  EXPECT_FALSE(SaveReportAsHTML(Viewer));
  EXPECT_EQ(FilesIn(Folder / "out"), (std::vector<std::string>{"out/old.html"}));
}

}  // namespace
