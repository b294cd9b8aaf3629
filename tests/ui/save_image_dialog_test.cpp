// The save-image dialog: the size estimate, the fields that keep the window's
// proportions, the keys the size fields take, the folder button, and the sizes
// and names it refuses to close with.

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include "dialog_fixture.h"
#include "support/scripted_file_dialogs.h"
#include "support/scripted_viewport_dialogs.h"
#include "ui/dialogs/qt_viewport_dialogs.h"
#include "ui/dialogs/save_image_dialog.h"
#include "viewport/viewport.h"

namespace {

using TSaveImageDialogTest = DialogTest;

// Focus moves only within the active window.
void Activate(QDialog& Dialog) {
  Dialog.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&Dialog));
}

void Type(QLineEdit& Field, const char* Text) {
  Field.setFocus();
  Field.selectAll();
  QTest::keyClicks(&Field, Text);
}

}  // namespace

TEST_F(TSaveImageDialogTest, TheEstimateIsInKilobytesUpToOneMegabyte) {
  const struct {
    int W, H;
    const char* Text;
  } Cases[] = {{1000, 800, "2.29 MB"}, {640, 480, "900 KB"}, {1, 1, "0 KB"}, {16384, 2048, "96.00 MB"}};
  for (const auto& Case : Cases) EXPECT_EQ(ImageSizeEstimate(Case.W, Case.H), Case.Text) << Case.W;
  TSaveImageDialog Dialog;
  Dialog.SetImageWidth(1000);
  Dialog.SetImageHeight(800);
  EXPECT_EQ(Dialog.EstimateLabel->text().toStdString(), "2.29 MB");
  Dialog.WidthEdit->clear();
  EXPECT_EQ(Dialog.GetImageWidth(), 1) << "an empty width counts one pixel";
}

TEST_F(TSaveImageDialogTest, LeavingASizeFieldKeepsTheWindowsProportions) {
  TSaveImageDialog Dialog;
  Dialog.SetImageWidth(800);
  Dialog.SetImageHeight(600);
  Dialog.SetFileName((Folder / "view.bmp").string());
  Script([](QDialog& D) {
    auto& S = static_cast<TSaveImageDialog&>(D);
    Activate(S);
    Type(*S.WidthEdit, "1000");
    S.HeightEdit->setFocus();
    EXPECT_EQ(S.HeightEdit->text().toStdString(), "750");
    Type(*S.HeightEdit, "300");
    S.WidthEdit->setFocus();
    EXPECT_EQ(S.WidthEdit->text().toStdString(), "400");
    S.OKButton->click();
  });
  ASSERT_TRUE(Dialog.Execute());
  EXPECT_EQ(Dialog.GetImageWidth(), 400);
  EXPECT_EQ(Dialog.GetImageHeight(), 300);
}

TEST_F(TSaveImageDialogTest, SizeFieldsTakeDigitsAndTheSeparatorOnly) {
  TSaveImageDialog Dialog;
  Dialog.show();
  Type(*Dialog.WidthEdit, "1a2-b3.x");
  EXPECT_EQ(Dialog.WidthEdit->text().toStdString(), "123.");
  QTest::keyClick(Dialog.WidthEdit, Qt::Key_Backspace);
  EXPECT_EQ(Dialog.WidthEdit->text().toStdString(), "123");
}

TEST_F(TSaveImageDialogTest, OkIsRefusedForAbsurdSizesAndAnEmptyName) {
  struct TCase {
    const char* W;
    const char* H;
    const char* Name;
    bool Closes;
    bool Message;
  };
  const TCase Cases[] = {{"640", "480", "a.bmp", true, false},     {"0", "480", "a.bmp", false, true},
                         {"16385", "10", "a.bmp", false, true},    {"8192", "8192", "a.bmp", false, true},
                         {"16384", "2048", "a.bmp", true, false},  {"640", "480", "", false, false}};
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(std::string(Case.W) + "x" + Case.H + " " + Case.Name);
    Messages.Shown.clear();
    TSaveImageDialog Dialog;
    Dialog.WidthEdit->setText(Case.W);
    Dialog.HeightEdit->setText(Case.H);
    Dialog.SetFileName(Case.Name);
    Script([](QDialog& D) { static_cast<TSaveImageDialog&>(D).OKButton->click(); });
    EXPECT_EQ(Dialog.Execute(), Case.Closes);
    EXPECT_EQ(Messages.Shown.size(), Case.Message ? 1u : 0u);
  }
}

TEST_F(TSaveImageDialogTest, TheFolderButtonAsksWithTheFieldsName) {
  TScriptedFileDialogs Files;
  Files.Cancel();
  Files.Answer("/tmp/chosen.bmp");
  TSaveImageDialog Dialog;
  Dialog.SetFileName("/home/user/boat.bmp");
  Dialog.FolderButton->click();
  EXPECT_EQ(Dialog.GetFileName(), "/home/user/boat.bmp");
  Dialog.FolderButton->click();
  EXPECT_EQ(Dialog.GetFileName(), "/tmp/chosen.bmp");
  ASSERT_EQ(Files.Saved.size(), 2u);
  EXPECT_EQ(Files.Saved[0].InitialDir, "/home/user");
  EXPECT_EQ(Files.Saved[0].FileName, "boat.bmp");
  EXPECT_TRUE(Files.Saved[0].OverwritePrompt);
}

// The viewport's own command through the installed Qt dialogs.
TEST_F(TSaveImageDialogTest, SaveAsBitmapProposesTheWindowSizeAndSavesTheChoice) {
  InstallViewportDialogs();
  TVeskViewport View;
  View.SetFrameSize(120, 90);
  const std::string Target = (Folder / "view.bmp").string();
  Script([&](QDialog& D) {
    auto& S = static_cast<TSaveImageDialog&>(D);
    EXPECT_EQ(S.windowTitle().toStdString(), "Save image.");
    EXPECT_EQ(S.GetImageWidth(), 120);
    EXPECT_EQ(S.GetImageHeight(), 90);
    EXPECT_EQ(S.GetFileName(), "proposal.bmp");
    Activate(S);
    Type(*S.WidthEdit, "240");
    S.FileNameEdit->setFocus();
    S.SetFileName(Target);
    S.OKButton->click();
  });
  View.SaveAsBitmap("proposal.bmp", true);
  SetViewportDialogs(nullptr);
  ASSERT_TRUE(std::filesystem::exists(Target));
  EXPECT_EQ(std::filesystem::file_size(Target), 54u + 180u * 240u * 3u);
}
