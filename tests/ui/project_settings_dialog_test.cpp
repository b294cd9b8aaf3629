// The project settings through their edit routine and the Qt dialog: the unit
// switch, the heel angles, values applied as shown, the hidden settings passing
// through, and Cancel and OK as undo sees them.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>

#include "analysis/craft_analysis.h"
#include "dialog_fixture.h"
#include "foundation/user_strings.h"
#include "model/project_settings.h"
#include "model/undo.h"
#include "ui/controls/group_box.h"
#include "ui/controls/line_edit.h"
#include "ui/controls/num_input.h"
#include "ui/dialogs/project_settings_dialog.h"
#include "ui/dialogs/project_settings_edit.h"

namespace {

class TVeskProjectSettingsDialogTest : public DialogTest {
protected:
  TVeskProjectSettings& Settings() const { return Model->GetProjectSettings(); }
  TVeskLoadCaseListOptions& Options() const {
    return dynamic_cast<TVeskCraftAnalysis&>(*Model->GetAttachment(0)).LoadCases.Options;
  }
  // Runs the edit routine with Body as what the user does; true for OK.
  bool Run(const std::function<void(TVeskProjectSettingsDialog&)>& Body) {
    Script([&](QDialog& D) { Body(As<TVeskProjectSettingsDialog>(D)); });
    return EditProjectSettings(*Model, Options(), 0);
  }
  static void Ok(QDialog& D) { Click(D, "OKButton"); }
  static void Cancel(QDialog& D) { Click(D, "CancelButton"); }
  static std::string Text(const TVeskNumInput* Input) { return Input->text().toStdString(); }
};

TEST_F(TVeskProjectSettingsDialogTest, ALengthOfTenIsShownInFeetAndBackInMetres) {
  Settings().SetLength(10);
  Settings().SetDefaultSplitSection(false);
  Settings().SetSplitSectionLocation(4);
  Run([](TVeskProjectSettingsDialog& D) {
    EXPECT_EQ(Text(D.LengthBox), "10.0000");
    EXPECT_EQ(D.Label9->text(), "m");
    D.Unitbox->setCurrentIndex(1);
    D.UnitboxClick();
    EXPECT_EQ(Text(D.LengthBox), "32.8084");
    EXPECT_EQ(Text(D.MidShip), "13.1234");
    EXPECT_EQ(D.Label9->text(), "ft");
    EXPECT_EQ(D.Label35->text(), "ft");
    D.Unitbox->setCurrentIndex(0);
    D.UnitboxClick();
    EXPECT_EQ(Text(D.LengthBox), "10.0000");
    EXPECT_EQ(Text(D.MidShip), "4.0000");
    Cancel(D);
  });
}

TEST_F(TVeskProjectSettingsDialogTest, WithTheMidshipAtHalfTheLengthTheLengthPlacesIt) {
  TVeskProjectSettingsDialog D;
  D.SetMidshipLocation(3);
  D.CheckBox2->setChecked(true);
  D.SetLength(20);
  EXPECT_EQ(D.GetMidshipLocation(), 10);
  EXPECT_FALSE(D.MidShip->isEnabled());
  D.CheckBox2->setChecked(false);
  D.SetLength(30);
  EXPECT_EQ(D.GetMidshipLocation(), 10);
  EXPECT_TRUE(D.MidShip->isEnabled());
}

TEST_F(TVeskProjectSettingsDialogTest, HeelAnglesAreListedSortedFromZeroWithoutNearDuplicates) {
  TVeskProjectSettingsDialog D;
  D.SetHeelAngles({10, -5, 5, 5.000001f}, 4);
  EXPECT_EQ(D.HeelBox->toPlainText(), "0.00\n5.00\n10.00");
  D.SetHeelAngles({}, 0);
  EXPECT_EQ(D.HeelBox->toPlainText(), "0.00");
  TFloatArray Angles{0, 2, 0.000001f};
  int32_t Count = 3;
  TVeskProjectSettingsDialog::NormalizeHeelAngles(Angles, Count);
  EXPECT_EQ(Angles, (TFloatArray{0, 2}));
  EXPECT_EQ(Count, 2);
}

TEST_F(TVeskProjectSettingsDialogTest, OkAppliesTheValuesAsShownInOneUndoEntry) {
  Settings().SetLength(12.34567f);
  Options().HeelAngles = {30, 10, 10};
  Options().HeelAngleCount = 3;
  Model->SetFileChanged(false);
  const std::vector<uint8_t> Before = Record();
  EXPECT_TRUE(Run(Ok));
  EXPECT_EQ(Settings().GetLength(), 12.3457f);
  EXPECT_EQ(Options().HeelAngles, (TFloatArray{0, 10, 30}));
  EXPECT_EQ(Options().HeelAngleCount, 3);
  EXPECT_TRUE(Model->GetFileChanged());
  ASSERT_EQ(Model->GetUndoCount(), 1);
  EXPECT_EQ(Model->GetUndoObject(0)->GetUndoText(), Userstring(178));
  ASSERT_TRUE(Undo(*Model));
  EXPECT_EQ(Record(), Before);
}

TEST_F(TVeskProjectSettingsDialogTest, TheHiddenSettingsPassThroughUnchanged) {
  TVeskLoadCaseListOptions& O = Options();
  O.SetHydrostaticsHeel(hhStarboard);
  O.HeelAngles = {0, 5, 12.5f};
  O.HeelAngleCount = 3;
  O.ReportStyle = rsShort;
  O.SetIncludeShiftOfCOG(false);
  Settings().AftDraftMark = {true, 1.5f, 0.02f};
  Settings().MidDraftMark = {false, 6.25f, 0};
  Settings().ForwardDraftMark = {true, 11.75f, 0.015f};
  Settings().SetStrengthInterval(2.5f);
  Settings().SetStabilityMethod(1);
  Run([](TVeskProjectSettingsDialog& D) {
    EXPECT_FALSE(D.PageControl1->isTabVisible(D.PageControl1->indexOf(D.TabSheet4)));
    EXPECT_FALSE(D.PageControl1->isTabVisible(D.PageControl1->indexOf(D.TabSheet5)));
    EXPECT_FALSE(D.PageControl1->isTabVisible(D.PageControl1->indexOf(D.LongitudinalStrengthPage)));
    EXPECT_TRUE(D.VeskGroupbox2->isHidden());
    EXPECT_TRUE(D.ComboBox3->isHidden());
    EXPECT_FALSE(D.ShellThicknessBox->isEnabled());
    EXPECT_FALSE(D.VeskNumInput3->isEnabled());  // the mid mark is not used
    EXPECT_EQ(D.Label39->text().toStdString(), Userstring(329));
    Ok(D);
  });
  EXPECT_EQ(O.GetHydrostaticsHeel(), hhStarboard);
  EXPECT_EQ(O.HeelAngles, (TFloatArray{0, 5, 12.5f}));
  EXPECT_EQ(O.ReportStyle, rsShort);
  EXPECT_FALSE(O.GetIncludeShiftOfCOG());
  EXPECT_EQ(Settings().AftDraftMark, (TVeskDraftMark{true, 1.5f, 0.02f}));
  EXPECT_EQ(Settings().MidDraftMark, (TVeskDraftMark{false, 6.25f, 0}));
  EXPECT_EQ(Settings().ForwardDraftMark, (TVeskDraftMark{true, 11.75f, 0.015f}));
  EXPECT_EQ(Settings().GetStrengthInterval(), 2.5f);
  EXPECT_EQ(Settings().GetStabilityMethod(), 1);
}

TEST_F(TVeskProjectSettingsDialogTest, CancelKeepsTheModelAndItsUndoList) {
  MakeTwoLayers();
  Settings().SetProjectName("Yacht");
  const std::vector<uint8_t> Before = Record();
  EXPECT_FALSE(Run([](TVeskProjectSettingsDialog& D) {
    D.Edit1->setText("Other");
    D.Unitbox->setCurrentIndex(1);
    D.UnitboxClick();
    D.CheckBox3->setChecked(true);
    Cancel(D);
  }));
  EXPECT_EQ(Record(), Before);
  EXPECT_EQ(Model->GetUndoCount(), 0);
}

TEST_F(TVeskProjectSettingsDialogTest, ANewUnitSystemIsAppliedFirstSoTheShownValuesStay) {
  MakeTwoLayers();
  Settings().SetLength(10);
  Settings().SetBeam(3);
  Run([](TVeskProjectSettingsDialog& D) {
    D.Unitbox->setCurrentIndex(1);
    D.UnitboxClick();
    D.Edit7->setText("N. Architect");
    Ok(D);
  });
  EXPECT_EQ(Settings().GetUnits(), usImperial);
  EXPECT_FLOAT_EQ(Settings().GetLength(), 32.8084f);
  EXPECT_FLOAT_EQ(Settings().GetBeam(), 9.8425f);
  EXPECT_EQ(Settings().GetDesigner(), "N. Architect");
  // The hull itself went over to feet.
  EXPECT_NEAR(Surface().FGetControlPoint(1)->FGetCoordinate().X, 3.2808f, 1e-3f);
}

}  // namespace
