// The main window's "Edit criteria" and "Resistance..." offscreen on the example
// yacht: each action opens its window over the program's data, and what the user
// does there reaches the criteria list or the model's resistance settings.

#include <QDialog>
#include <QToolButton>

#include "analysis/craft_analysis.h"
#include "analysis/resistance.h"
#include "analysis/stability/criteria_list.h"
#include "analysis/stability/criterion_section.h"
#include "main_form_fixture.h"
#include "platform/qt/modal_run.h"
#include "ui/controls/num_input.h"
#include "ui/dialogs/criteria/editor_dialog.h"
#include "ui/dialogs/resistance/calculations_dialog.h"

namespace {

class TAnalysisWindows : public TMainFormTest {
protected:
  // Every window that opens is handed to Run, shown, and answers as it closed.
  void Script(std::function<void(QDialog&)> Run) {
    Runner = std::make_unique<TScopedModalRunner>([this, Run = std::move(Run)](QDialog& Dialog) {
      Dialog.show();
      ++Opened;
      Run(Dialog);
      const int Result = Dialog.isVisible() ? 0 : Dialog.result();
      Dialog.hide();
      return Result;
    });
  }
  static void Press(QDialog& Dialog, const char* Button) { Dialog.findChild<QToolButton*>(Button)->click(); }

  void TearDown() override {
    Runner.reset();
    TMainFormTest::TearDown();
  }

  std::unique_ptr<TScopedModalRunner> Runner;
  int Opened = 0;
};

TEST_F(TAnalysisWindows, EditCriteriaOpensTheEditorOnTheProgramsList) {
  TMainForm& F = StartWith(ExampleFile("yacht"));
  TVeskCriteriaList& List = GlobalCriteriaList();
  const std::string Name = List.GetSection(0)->Description;
  ASSERT_TRUE(F.Action("EditCriteria")->isEnabled());
  Script([&](QDialog& D) {
    auto& Editor = dynamic_cast<TVeskStabilityCriteriaDialog&>(D);
    EXPECT_EQ(Editor.List, &List);
    EXPECT_EQ(Editor.Ship, &F.Model());
    Editor.NewSection->trigger();  // a change not written to a file
    Messages.Answer(mrYes);
    Press(D, "OKButton");
  });
  Trigger("EditCriteria");
  EXPECT_EQ(Opened, 1);
  EXPECT_EQ(List.GetSection(0)->GetCount(), 1);  // put back
  EXPECT_EQ(List.GetSection(0)->Description, Name);
  EXPECT_FALSE(F.Model().GetFileChanged());
}

TEST_F(TAnalysisWindows, ResistanceOpensTheDialogOnTheModelsModule) {
  TMainForm& F = StartWith(ExampleFile("yacht"));
  ASSERT_TRUE(F.Action("ViewResistance")->isEnabled());
  Script([&](QDialog& D) {
    auto& Dialog = dynamic_cast<TVeskResistanceDialog&>(D);
    Dialog.StartSpeedBox->SetValue(5);
    Dialog.StartSpeedBox->OnAfterSetValue(Dialog.StartSpeedBox);
    Press(D, "OKButton");
  });
  Trigger("ViewResistance");
  EXPECT_EQ(Opened, 1);
  EXPECT_FLOAT_EQ(F.Analysis().ResistanceComponent.StartSpeed, 5);
  EXPECT_TRUE(F.Model().GetFileChanged());
}

}  // namespace
