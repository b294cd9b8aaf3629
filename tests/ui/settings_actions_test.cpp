// The main window's layer dialog, project settings, preferences and hydrostatics
// actions on the yacht: each is enabled and opens its window, whose answer takes
// effect.

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QToolButton>

#include <functional>
#include <string>

#include "foundation/user_strings.h"
#include "main_form_fixture.h"
#include "model/preferences.h"
#include "model/project_settings.h"
#include "model/undo.h"
#include "platform/qt/modal_run.h"
#include "support/scripted_report_window.h"
#include "ui/dialogs/hydrostatics_form.h"
#include "ui/dialogs/layer_dialog.h"
#include "ui/dialogs/number_text_box.h"
#include "ui/dialogs/preferences_dialog.h"
#include "ui/dialogs/project_settings_dialog.h"
#include "ui/controls/line_edit.h"

namespace {

class TSettingsActionsTest : public TMainFormTest {
protected:
  // Every window that opens is handed to Run, by its class.
  template <class T>
  void Answer(std::function<void(T&)> Run) {
    Runner = std::make_unique<TScopedModalRunner>([this, Run = std::move(Run)](QDialog& Dialog) {
      Dialog.setResult(0);
      Dialog.show();
      if (T* Typed = dynamic_cast<T*>(&Dialog)) {
        ++Opened;
        Run(*Typed);
      }
      const int Result = Dialog.isVisible() ? 0 : Dialog.result();
      Dialog.hide();
      return Result;
    });
  }
  void TearDown() override {
    Runner.reset();
    TMainFormTest::TearDown();
  }
  void Opens(const char* Action) {
    StartWith(ExampleFile("yacht"));
    ASSERT_TRUE(Form->Action(Action)->isEnabled()) << Action;
    Trigger(Action);
    EXPECT_EQ(Opened, 1) << Action;
  }
  int Opened = 0;
  std::unique_ptr<TScopedModalRunner> Runner;
};

TEST_F(TSettingsActionsTest, TheLayerDialogActionEditsTheLayersInOneUndoEntry) {
  Answer<TVeskLayerDialog>([](TVeskLayerDialog& D) {
    D.CheckBox1->click();
    D.ToolButton1->click();
  });
  Opens("LayerDialog");
  ASSERT_EQ(Form->Model().GetUndoCount(), 1);
  EXPECT_EQ(Form->Model().GetUndoObject(0)->GetUndoText(), Userstring(244));
}

TEST_F(TSettingsActionsTest, TheProjectSettingsActionAppliesTheDialog) {
  Answer<TVeskProjectSettingsDialog>([](TVeskProjectSettingsDialog& D) {
    D.Edit7->setText("A. Designer");
    D.OKButton->click();
  });
  Opens("EditProjectSettings");
  EXPECT_EQ(Form->Model().GetProjectSettings().GetDesigner(), "A. Designer");
  EXPECT_EQ(Form->Model().GetUndoCount(), 1);
}

TEST_F(TSettingsActionsTest, ThePreferencesActionAppliesTheDialog) {
  Answer<TVeskPreferencesDialog>([](TVeskPreferencesDialog& D) {
    D.CheckBox1->setChecked(false);
    D.OKButton->click();
  });
  Opens("Preferences");
  EXPECT_FALSE(Form->Model().GetPreferences().HTMLShowTableBorders);
  EXPECT_EQ(Form->Model().GetUndoCount(), 0);
}

TEST_F(TSettingsActionsTest, TheHydrostaticsActionReportsTheTableAndKeepsTheRange) {
  TScriptedReportWindow Reports;
  Answer<TVeskHydrostaticsForm>([](TVeskHydrostaticsForm& F) {
    F.Edit1->setText("0.2");
    F.Edit2->setText("0.6");
    F.Edit3->setText("0.1");
    F.Button2->click();
    F.Button1->click();
  });
  Opens("HydrostaticsDialog");
  ASSERT_EQ(Reports.Shown.size(), 1u);
  EXPECT_EQ(Reports.Shown[0].Title, Userstring(353));
  EXPECT_EQ(Form->Model().GetProjectSettings().GetEndDraft(), 0.6f);
}

}  // namespace
