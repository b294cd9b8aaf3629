// The criteria editor on the default tree and the resistance dialog with a Delft
// Series '98 curve of the example yacht, on an X server, saved as pictures for a
// person to look at: the tests only run on the xcb platform with a display (CI
// runs them under Xvfb).

#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QTabWidget>
#include <QTreeWidgetItem>

#include "analysis/craft_analysis.h"
#include "analysis/resistance.h"
#include "analysis/stability/criteria_list.h"
#include "analysis/stability/criterion_section.h"
#include "dialog_fixture.h"
#include "support/picture_compare.h"
#include "support/screenshot.h"
#include "ui/dialogs/criteria/editor_dialog.h"
#include "ui/dialogs/criteria/tree_view.h"
#include "ui/dialogs/resistance/calculations_dialog.h"

namespace {

class TAnalysisDialogsScreenshot : public DialogTest {
protected:
  void SetUp() override {
    if (!OnXDisplay()) GTEST_SKIP() << "needs an X display and QT_QPA_PLATFORM=xcb";
    DialogTest::SetUp();
  }

  // The window's own picture, saved under Name.
  static void Save(QWidget& Window, const char* Name) {
    QCoreApplication::processEvents();
    const QImage Image = Window.grab().toImage();
    ASSERT_FALSE(Image.isNull());
    EXPECT_TRUE(HasContent(Image));
    SaveScreenshot(Image, Name);
  }
};

TEST_F(TAnalysisDialogsScreenshot, TheCriteriaEditorOnTheDefaultTree) {
  TVeskCriteriaList List;
  List.LoadDefaults();
  TVeskStabilityCriteriaDialog Dialog;
  Script([&](QDialog&) {
    // The first built-in set open, its wind criterion selected.
    TVeskCriterionBase* Set = List.GetSection(0)->GetChild(0)->GetChild(0);
    Dialog.FindNode(Set)->setExpanded(true);
    Dialog.SetSelected(Set->GetChild(6));
    Save(Dialog, "criteria_editor.png");
  });
  Dialog.Execute(Model.get(), List);
}

TEST_F(TAnalysisDialogsScreenshot, TheResistanceDialogWithADelftCurveOfTheYacht) {
  ASSERT_TRUE(Edit->FileOpen((TestDataDir().parent_path().parent_path() / "examples" / "yacht.vsk").string()));
  TVeskResistanceModule& Module = dynamic_cast<TVeskCraftAnalysis*>(Model->GetAttachment(0))->ResistanceComponent;
  Module.DelftSeries98.Enabled = true;
  Module.Kaper.Enabled = false;
  Module.InputData.ExtractFromModel = true;
  Module.EndSpeed = 12;
  Module.SpeedStep = 0.5f;
  TVeskResistanceDialog Dialog;
  Script([&](QDialog&) {
    QCoreApplication::processEvents();
    EXPECT_FALSE(Dialog.Image->pixmap().isNull());
    Save(Dialog, "resistance_dialog.png");
    Dialog.PageControl->setCurrentIndex(1);
    Save(Dialog, "resistance_dialog_hull.png");
  });
  Dialog.Execute(*Model, {});
}

}  // namespace
