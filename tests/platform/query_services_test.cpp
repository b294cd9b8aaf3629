// The input query, the colour chooser and the folder chooser: headless they
// cancel; the Qt dialogs run through the modal seam, preset and read back.

#include <gtest/gtest.h>

#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>

#include "platform/qt/modal_run.h"
#include "platform/qt/canvas.h"
#include "platform/qt/query_services.h"

namespace {

class QueryServicesTest : public ::testing::Test {
protected:
  void SetUp() override { InstallQtQueryServices(); }
  void TearDown() override {
    SetInputQueryService(nullptr);
    SetColorChooserService(nullptr);
    SetFolderChooserService(nullptr);
  }
};

TEST(QueryServicesHeadless, EveryQuestionIsCancelledAndChangesNothing) {
  std::string Text = "1.0";
  EXPECT_FALSE(PromptInputQuery("New intersection", "Distance:", Text));
  EXPECT_EQ(Text, "1.0");
  TColor Color = clRed;
  EXPECT_FALSE(PromptColor(Color));
  EXPECT_EQ(Color, clRed);
  std::string Folder = "/tmp";
  EXPECT_FALSE(PromptFolder("Export folder", Folder));
  EXPECT_EQ(Folder, "/tmp");
}

TEST_F(QueryServicesTest, TheInputQueryShowsCaptionPromptAndProposalAndReturnsTheAnswer) {
  QString Title, Label, Proposed;
  const TScopedModalRunner Runner([&](QDialog& Dialog) {
    auto& Input = dynamic_cast<QInputDialog&>(Dialog);
    Title = Input.windowTitle(), Label = Input.labelText(), Proposed = Input.textValue();
    Input.findChild<QLineEdit*>()->setText("2.5");
    return int(QDialog::Accepted);
  });
  std::string Text = "1.0";
  EXPECT_TRUE(PromptInputQuery("New intersection", "Distance:", Text));
  EXPECT_EQ(Title, "New intersection");
  EXPECT_EQ(Label, "Distance:");
  EXPECT_EQ(Proposed, "1.0");
  EXPECT_EQ(Text, "2.5");
}

TEST_F(QueryServicesTest, ACancelledInputQueryKeepsTheText) {
  const TScopedModalRunner Runner([](QDialog& Dialog) {
    Dialog.findChild<QLineEdit*>()->setText("typed");
    return int(QDialog::Rejected);
  });
  std::string Text = "1.0";
  EXPECT_FALSE(PromptInputQuery("New intersection", "Distance:", Text));
  EXPECT_EQ(Text, "1.0");
}

TEST_F(QueryServicesTest, TheColourChooserStartsAtTheColourAndGivesTheChoice) {
  QColor Preset;
  const TScopedModalRunner Runner([&](QDialog& Dialog) {
    auto& Chooser = dynamic_cast<QColorDialog&>(Dialog);
    Preset = Chooser.currentColor();
    Chooser.setCurrentColor(QColor(29, 133, 42));
    return int(QDialog::Accepted);
  });
  TColor Color = RGBColor(36, 166, 52);
  EXPECT_TRUE(PromptColor(Color));
  EXPECT_EQ(Preset, QColor(36, 166, 52));
  EXPECT_EQ(Color, RGBColor(29, 133, 42));
}

TEST_F(QueryServicesTest, TheFolderChooserStartsInTheFolderAndGivesTheChoice) {
  const QString Start = QDir::tempPath();
  QString StartedIn;
  const TScopedModalRunner Runner([&](QDialog& Dialog) {
    auto& Chooser = dynamic_cast<QFileDialog&>(Dialog);
    StartedIn = Chooser.directory().absolutePath();
    EXPECT_EQ(Chooser.fileMode(), QFileDialog::Directory);
    Chooser.selectFile(QDir::rootPath());
    return int(QDialog::Accepted);
  });
  std::string Folder = Start.toStdString();
  EXPECT_TRUE(PromptFolder("Export folder", Folder));
  EXPECT_EQ(StartedIn, QDir(Start).absolutePath());
  EXPECT_EQ(Folder, QDir::rootPath().toStdString());
}

}  // namespace
