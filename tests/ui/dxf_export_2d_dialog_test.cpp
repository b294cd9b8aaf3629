// The 2D DXF export dialog: the export folder gains a trailing "/", the folder
// chooser starts in it and a cancelled choice keeps it, the unit names the
// segment length.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include "dialog_fixture.h"
#include "foundation/user_strings.h"
#include "support/scripted_folder_chooser.h"
#include "ui/controls/num_input.h"
#include "ui/dialogs/dxf_export_2d_dialog.h"

namespace {

using TVeskDXFExport2DDialogTest = DialogTest;

}  // namespace

TEST_F(TVeskDXFExport2DDialogTest, ExportDirectoryGetsATrailingSlash) {
  TVeskDXFExport2DDialog Dialog;
  const struct {
    const char* Set;
    const char* Get;
  } Cases[] = {{"/home/user/dxf", "/home/user/dxf/"}, {"/home/user/dxf/", "/home/user/dxf/"}, {"", ""}};
  for (const auto& Case : Cases) {
    Dialog.SetExportDirectory(Case.Set);
    EXPECT_EQ(Dialog.GetExportDirectory(), Case.Get) << Case.Set;
  }
}

TEST_F(TVeskDXFExport2DDialogTest, BrowsingStartsInTheFolderAndCancelKeepsIt) {
  TScriptedFolderChooser Folders;
  const std::string Existing = Folder.string();
  Folders.Cancel();
  Folders.Answer((Folder / "missing").string());
  Folders.Answer(Existing);
  TVeskDXFExport2DDialog Dialog;
  Dialog.SetExportDirectory("/tmp");
  for (int i = 0; i < 3; ++i) Dialog.SpeedButton1->click();
  ASSERT_EQ(Folders.Asked.size(), 3u);
  EXPECT_EQ(Folders.Asked[0].Title, Userstring(209));
  EXPECT_EQ(Folders.Asked[0].StartFolder, "/tmp");
  EXPECT_EQ(Folders.Asked[2].StartFolder, "/tmp");  // a folder that does not exist is not taken
  EXPECT_EQ(Dialog.Edit3->text().toStdString(), Existing);
}

TEST_F(TVeskDXFExport2DDialogTest, UnitNamesTheSegmentLengthAndValuesReadBack) {
  TVeskDXFExport2DValues Values;
  Values.ExportDirectory = "/tmp/out";
  Values.Units = duFeet;
  Script([](QDialog& D) {
    auto& Dialog = As<TVeskDXFExport2DDialog>(D);
    EXPECT_EQ(Dialog.Label3->text(), "Feet");
    EXPECT_EQ(Dialog.Edit1->text(), "0.10000");
    EXPECT_TRUE(Dialog.Edit3->isReadOnly());
    Dialog.ComboBox1->setCurrentText("Inch");
    EXPECT_EQ(Dialog.Label3->text(), "Inch");
    Dialog.Edit1->SetValue(0.025L);
    Dialog.CheckBox1->setChecked(true);
    Click(D, "BitBtn1");
  });
  ASSERT_TRUE(Dialogs.ExecuteDXFExport2D(Values));
  EXPECT_DOUBLE_EQ(Values.SegmentLength, 0.025);
  EXPECT_EQ(Values.ExportDirectory, "/tmp/out/");
  EXPECT_EQ(Values.Units, duInch);
  EXPECT_TRUE(Values.CreateIndividualFiles);
}
