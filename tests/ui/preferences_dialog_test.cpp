// The preferences through their edit routine and the Qt dialog: what is shown,
// the report lists, Reset, the font, and a new language that translates the open
// windows again. The preferences are the user's: nothing becomes undoable.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFrame>
#include <QTabWidget>

#include "dialog_fixture.h"
#include "foundation/file_buffer.h"
#include "foundation/language_file.h"
#include "model/preferences.h"
#include "support/scripted_color_chooser.h"
#include "support/scripted_font_chooser.h"
#include "ui/controls/check_list_box.h"
#include "ui/controls/num_input.h"
#include "ui/dialogs/preferences_dialog.h"
#include "ui/dialogs/preferences_edit.h"
#include "ui/dialogs/standard_dialog.h"

namespace {

class TVeskPreferencesDialogTest : public DialogTest {
protected:
  void TearDown() override {
    ReleaseLanguage();
    SetLanguageFolder({});
    DialogTest::TearDown();
  }
  TVeskPreferences& Preferences() const { return Model->GetPreferences(); }
  bool Run(const std::function<void(TVeskPreferencesDialog&)>& Body) {
    Script([&](QDialog& D) { Body(As<TVeskPreferencesDialog>(D)); });
    return EditPreferences(*Model);
  }
  static void Ok(TVeskPreferencesDialog& D) { D.OKButton->click(); }
  static void Cancel(TVeskPreferencesDialog& D) { D.CancelButton->click(); }
  static std::vector<uint8_t> Kinds(const TVeskHydrostaticsReport& Items) {
    std::vector<uint8_t> Result;
    for (const TVeskReportItem& Item : Items) Result.push_back(Item.Kind);
    return Result;
  }
  // A language file "Name.lng" in the test's folder with one window caption.
  void WriteLanguage(const std::string& Name, const std::string& Section, const std::string& Caption) {
    TVeskFileBuffer Buffer;
    Buffer.WriteInt32(1);
    Buffer.WriteString(Section);
    Buffer.WriteInt32(1);
    Buffer.WriteString(Section + ".Caption");
    Buffer.WriteString("");
    Buffer.WriteString(Caption);
    Buffer.WriteBoolean(false);
    Buffer.SaveToFile(Folder / (Name + ".lng"));
    SetLanguageFolder(Folder);
  }

  TScriptedColorChooser Colors;
  TScriptedFontChooser Fonts;
};

TEST_F(TVeskPreferencesDialogTest, TheUndoMemoryIsShownWithinOneToTwentyFive) {
  for (const auto& [Stored, ShownText] : {std::pair{0, "1"}, std::pair{-3, "1"}, std::pair{30, "25"}, std::pair{12, "12"}}) {
    Preferences().MaxUndoMemory = Stored;
    Run([&](TVeskPreferencesDialog& D) {
      EXPECT_EQ(D.VeskNumInput1->text().toStdString(), ShownText) << Stored;
      Cancel(D);
    });
    EXPECT_EQ(Preferences().MaxUndoMemory, Stored);
  }
}

TEST_F(TVeskPreferencesDialogTest, TheLastHydrostaticsEntryDraggedToTheTopGoesFirst) {
  const std::vector<uint8_t> Before = Kinds(Preferences().HydrostaticsReport);
  Run([](TVeskPreferencesDialog& D) {
    ASSERT_EQ(D.HydReport->GetCount(), 14);
    D.HydReportDragDrop(13, 0);
    EXPECT_EQ(D.HydReport->GetItemText(0), "S");
    EXPECT_EQ(D.HydReport->GetItemText(1), "Draft");
    Ok(D);
  });
  std::vector<uint8_t> Expected{Before.back()};
  Expected.insert(Expected.end(), Before.begin(), Before.end() - 1);
  EXPECT_EQ(Kinds(Preferences().HydrostaticsReport), Expected);
}

TEST_F(TVeskPreferencesDialogTest, ACheckClickChangesThatOneItem) {
  TVeskHydrostaticsReport Expected = Preferences().HydrostaticsReport;
  Expected[2].Enabled = false;
  Run([](TVeskPreferencesDialog& D) {
    D.HydReportClickCheck(2);
    Ok(D);
  });
  EXPECT_EQ(Preferences().HydrostaticsReport, Expected);
}

TEST_F(TVeskPreferencesDialogTest, EntriesOfUnknownKindsTakeNoRowOfOtherItems) {
  Preferences().HydrostaticsReport = {{0, true}, {42, true}, {4, true}};
  Run([](TVeskPreferencesDialog& D) {
    ASSERT_EQ(D.HydReport->GetCount(), 2);
    D.HydReportClickCheck(1);
    Ok(D);
  });
  EXPECT_EQ(Preferences().HydrostaticsReport,
            (TVeskHydrostaticsReport{{0, true}, {42, true}, {4, false}}));
}

TEST_F(TVeskPreferencesDialogTest, ResetAnsweredNoChangesNothingAndYesResetsAtOnce) {
  Preferences().SelectColor = 0x123456;
  Preferences().TankTransparency = 9;
  Run([this](TVeskPreferencesDialog& D) {
    Messages.Answer(mrNo);
    D.ResetClick();
    EXPECT_EQ(Preferences().SelectColor, 0x123456u);
    Messages.Answer(mrYes);
    D.ResetClick();
    EXPECT_EQ(D.PanelColor(1), Preferences().SelectColor);
    Cancel(D);
  });
  EXPECT_EQ(Messages.Shown.size(), 2u);
  EXPECT_EQ(Messages.Shown[0].DlgType, mtWarning);
  EXPECT_NE(Preferences().SelectColor, 0x123456u);
  EXPECT_EQ(Preferences().TankTransparency, 180);
}

TEST_F(TVeskPreferencesDialogTest, TheTanksAndLoadcasesPagesNeverShow) {
  Run([](TVeskPreferencesDialog& D) {
    EXPECT_EQ(D.PageControl1->currentIndex(), 0);
    EXPECT_FALSE(D.PageControl1->isTabVisible(4));
    EXPECT_FALSE(D.PageControl1->isTabVisible(5));
    EXPECT_TRUE(D.PageControl1->isTabVisible(3));
    Cancel(D);
  });
}

TEST_F(TVeskPreferencesDialogTest, OkTakesColoursAndTheFontHeldToNinePointsWithoutAnUndoEntry) {
  Model->SetFileChanged(false);
  Run([this](TVeskPreferencesDialog& D) {
    Colors.Answer(0x00FF00);
    QTest::mouseClick(D.ColorPanel(0), Qt::LeftButton);
    Fonts.Answer({"Liberation Sans", 14});
    D.Button1Click();
    Ok(D);
  });
  EXPECT_EQ(Colors.Presets.size(), 1u);
  EXPECT_EQ(Preferences().GetViewportColor(), 0x00FF00u);
  EXPECT_EQ(Preferences().HTMLReportFontName, "Liberation Sans");
  EXPECT_EQ(Preferences().HTMLReportFontSize, 9);
  ASSERT_EQ(Fonts.Presets.size(), 1u);
  EXPECT_EQ(Fonts.Presets[0], (TFontChoice{"Times New Roman", 8}));
  EXPECT_EQ(Model->GetUndoCount(), 0);
  EXPECT_FALSE(Model->GetFileChanged());
  EXPECT_TRUE(std::filesystem::exists(TVeskPreferences::FileName()));
}

TEST_F(TVeskPreferencesDialogTest, ANewLanguageTranslatesTheOpenWindowsAgain) {
  WriteLanguage("Deutsch", "TVeskStandardDialog", "Standarddialog");
  TVeskStandardDialog Open;
  Open.setWindowTitle("Standard");
  Open.show();
  Run([](TVeskPreferencesDialog& D) {
    ASSERT_EQ(D.ComboBox1->count(), 2);
    EXPECT_EQ(D.ComboBox1->currentText(), "English");
    D.ComboBox1->setCurrentIndex(D.ComboBox1->findText("Deutsch"));
    Ok(D);
  });
  EXPECT_EQ(Preferences().LanguageFile, "Deutsch");
  EXPECT_NE(CurrentLanguage(), nullptr);
  EXPECT_EQ(Open.windowTitle(), "Standarddialog");
}

TEST_F(TVeskPreferencesDialogTest, TheLanguageInUseIsChosenIgnoringCase) {
  WriteLanguage("Deutsch", "TVeskStandardDialog", "Standarddialog");
  Preferences().LanguageFile = "DEUTSCH";
  Run([](TVeskPreferencesDialog& D) {
    EXPECT_EQ(D.ComboBox1->currentText(), "Deutsch");
    Ok(D);
  });
  // The same language: nothing to load.
  EXPECT_EQ(Preferences().LanguageFile, "DEUTSCH");
  EXPECT_EQ(CurrentLanguage(), nullptr);
}

}  // namespace
