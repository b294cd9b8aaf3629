// The resistance dialog offscreen with the example yacht: which inputs the checked
// methods open (the whole matrix on the pure rules, the rows in the window), the
// speed step, the units, taking the hull data from the model with and without the
// main particulars, the coalesced redraw, the report, and the one undo entry of a
// visit.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QTest>

#include <cmath>
#include <string>
#include <vector>

#include "analysis/craft_analysis.h"
#include "analysis/resistance.h"
#include "dialog_fixture.h"
#include "foundation/geometry_utils.h"
#include "foundation/user_strings.h"
#include "model/project_settings.h"
#include "model/undo.h"
#include "support/test_paths.h"
#include "ui/controls/check_list_box.h"
#include "ui/controls/num_input.h"
#include "ui/dialogs/resistance/calculations_dialog.h"
#include "ui/dialogs/resistance/input_rules.h"

namespace {

using TDialog = TVeskResistanceDialog;

constexpr TResistanceMethods None = 0, Delft = MethodBit(rmDelftSeries98), Kaper = MethodBit(rmKaper),
                             Both = Delft | Kaper;

// ---- the rules ----------------------------------------------------------------------------

TEST(TVeskResistanceDialogRules, TheCheckedMethodsOpenTheirRows) {
  const std::vector<TResistanceInput> Inputs = {riDraft,        riLpp,          riWaterplaneArea, riLCF,
                                                riTransomArea,  riExtractTransomData, riTransomLocation,
                                                riEntranceAngle};
  const struct {
    TResistanceMethods Checked;
    bool Extracting;
    std::vector<bool> Open;  // in the order of Inputs
  } Cases[] = {
      {None, false, {false, false, false, false, false, false, false, false}},
      {None, true, {false, false, false, false, false, false, false, false}},
      {Delft, false, {true, true, true, true, false, false, false, false}},
      {Delft, true, {true, false, false, false, false, false, false, false}},
      {Kaper, false, {true, true, false, false, true, true, false, true}},
      {Kaper, true, {true, false, false, false, true, true, false, false}},
      {Both, false, {true, true, true, true, true, true, false, true}},
      {Both, true, {true, false, false, false, true, true, false, false}},
  };
  TVeskSharedInputValues Data;
  Data.EstimateEntranceAngle = false;
  for (const auto& Case : Cases) {
    Data.ExtractFromModel = Case.Extracting;
    for (size_t i = 0; i < Inputs.size(); ++i)
      EXPECT_EQ(InputEnabled(Inputs[i], Data, Case.Checked), Case.Open[i])
          << "methods " << int(Case.Checked) << (Case.Extracting ? " extracting" : "") << ", input " << Inputs[i];
  }
}

TEST(TVeskResistanceDialogRules, RowsOfTheOtherMethodsStayClosed) {
  TVeskSharedInputValues Data;
  Data.ExtractFromModel = false;
  Data.NumberOfPropellers = 2;
  for (TResistanceInput Input : {riTrim, riLengthOverSurface, riBeam, riEstimateEntranceAngle, riSternType,
                                 riPropellerCount, riPropellerDiameter, riSkegCount, riBulbArea})
    EXPECT_FALSE(InputEnabled(Input, Data, Both)) << Input;
  // Under the methods that need them, their own conditions decide.
  Data.ExtractTransomData = true;
  EXPECT_TRUE(InputEnabled(riTransomLocation, Data, Kaper));
  EXPECT_FALSE(InputEnabled(riTransomArea, Data, Kaper));
  Data.NumberOfShaftBrackets = 0;
  EXPECT_TRUE(InputEnabled(riShaftBracketArea, Data, MethodBit(rmHoltropMennen)));
  Data.NumberOfPropellers = 0;
  EXPECT_FALSE(InputEnabled(riShaftBracketArea, Data, MethodBit(rmHoltropMennen)));
}

TEST(TVeskResistanceDialogRules, DecimalsFollowTheSizeOfTheHull) {
  TVeskSharedInputValues Data;
  Data.Lwl = 10;
  Data.Lpp = 9;
  Data.Bwl = 3;
  Data.Beam = 4;
  Data.Draft = 1;
  // 0.75 x 10 x 4 = 30 and 30 x 1: two decimals, one more.
  EXPECT_EQ(TDialog::AreaDecimals(Data), 3);
  EXPECT_EQ(TDialog::DisplacementDecimals(Data), 3);
  Data.Lwl = 200;
  Data.Beam = 30;
  Data.Draft = 10;
  EXPECT_EQ(TDialog::AreaDecimals(Data), 2);          // 4500
  EXPECT_EQ(TDialog::DisplacementDecimals(Data), 1);  // 45000
}

// ---- the window ----------------------------------------------------------------------------

class TVeskResistanceDialogTest : public DialogTest {
protected:
  void SetUp() override {
    DialogTest::SetUp();
    Module = &dynamic_cast<TVeskCraftAnalysis*>(Model->GetAttachment(0))->ResistanceComponent;
  }

  void OpenYacht() {
    ASSERT_TRUE(Edit->FileOpen((TestDataDir().parent_path().parent_path() / "examples" / "yacht.vsk").string()));
    ASSERT_TRUE(Model->GetProjectSettings().GetMainParticularsSet());
    Model->SetFileChanged(false);
  }

  void Methods(bool DelftSeries, bool KaperMethod) {
    Module->DelftSeries98.Enabled = DelftSeries;
    Module->Kaper.Enabled = KaperMethod;
  }

  // Runs the dialog; Body takes the user's place while it is open.
  bool Run(const std::function<void(TDialog&)>& Body) {
    TDialog Dialog;
    Script([&](QDialog&) {
      QCoreApplication::processEvents();
      Body(Dialog);
    });
    TVeskAnalysisCommands Commands;
    Commands.ShowReport = [this](const std::vector<std::string>& Lines, const std::string& Title,
                                 TVeskReportPictures Pictures) {
      Reports.push_back({Title, Lines.size(), Pictures.size()});
    };
    return Dialog.Execute(*Model, Commands);
  }

  // Types Text into Box and presses Enter.
  static void Type(TVeskNumInput& Box, const std::string& Text) {
    Box.setFocus();
    Box.selectAll();
    QTest::keyClicks(&Box, QString::fromStdString(Text));
    QTest::keyClick(&Box, Qt::Key_Return);
  }

  static bool Open(const TDialog& D, TResistanceInput Input) { return D.Row(Input).Control->isEnabled(); }

  struct TReportShown {
    std::string Title;
    size_t Lines, Pictures;
  };
  std::vector<TReportShown> Reports;
  TVeskResistanceModule* Module = nullptr;
};

TEST_F(TVeskResistanceDialogTest, WithNoMethodCheckedOnlyExtractionIsOpen) {
  OpenYacht();
  Methods(false, false);
  Run([&](TDialog& D) {
    EXPECT_EQ(D.GetCheckedMethods(), None);
    EXPECT_TRUE(D.CheckBox1->isEnabled());
    for (int i = 0; i < riInputCount; ++i) {
      const TResistanceInputRow& Row = D.Row(static_cast<TResistanceInput>(i));
      ASSERT_NE(Row.Control, nullptr) << i;
      EXPECT_FALSE(Row.Control->isEnabled()) << Row.Control->objectName().toStdString();
      if (Row.Caption) EXPECT_FALSE(Row.Caption->isEnabled());
    }
  });
}

TEST_F(TVeskResistanceDialogTest, DelftOpensTheWaterplaneAndKaperTheTransomAndEntranceAngle) {
  OpenYacht();
  Module->InputData.ExtractFromModel = false;
  Module->InputData.EstimateEntranceAngle = false;
  Methods(true, false);
  Run([&](TDialog& D) {
    EXPECT_TRUE(Open(D, riWaterplaneArea));
    EXPECT_TRUE(Open(D, riLCF));
    EXPECT_FALSE(Open(D, riTransomArea));
    EXPECT_FALSE(Open(D, riExtractTransomData));
    EXPECT_FALSE(Open(D, riEntranceAngle));
    // The user swaps the methods in the list.
    D.ListBox->SetChecked(0, false);
    D.MethodClicked(0);
    D.ListBox->SetChecked(1, true);
    D.MethodClicked(1);
    EXPECT_FALSE(Module->DelftSeries98.Enabled);
    EXPECT_TRUE(Module->Kaper.Enabled);
    EXPECT_FALSE(Open(D, riWaterplaneArea));
    EXPECT_FALSE(Open(D, riLCF));
    EXPECT_TRUE(Open(D, riTransomArea));
    EXPECT_TRUE(Open(D, riExtractTransomData));
    EXPECT_TRUE(Open(D, riEntranceAngle));
    EXPECT_TRUE(D.Row(riTransomArea).Unit->isEnabled());
  });
}

TEST_F(TVeskResistanceDialogTest, AStepOfZeroShowsTheSmallestStep) {
  OpenYacht();
  Run([&](TDialog& D) {
    Type(*D.StepSpeedBox, "0");
    EXPECT_EQ(D.StepSpeedBox->text(), "0.01");
    EXPECT_FLOAT_EQ(Module->SpeedStep, 0.01f);
  });
}

TEST_F(TVeskResistanceDialogTest, AnImperialProjectShowsFeetSquareFeetAndTons) {
  OpenYacht();
  Model->GetProjectSettings().SetUnits(usImperial);
  Run([&](TDialog& D) {
    EXPECT_EQ(D.Row(riDraft).Unit->text(), "ft");
    EXPECT_EQ(D.Row(riMidshipArea).Unit->text(), "ft^2");
    EXPECT_EQ(D.Row(riDisplacement).Unit->text(), "tons");
    EXPECT_EQ(D.Row(riEntranceAngle).Unit->text(), QString::fromStdString(AngleUnitText(usImperial)));
  });
}

TEST_F(TVeskResistanceDialogTest, ExtractingWithoutMainParticularsWarnsOnceAndTheBoxEndsUnchecked) {
  ASSERT_FALSE(Model->GetProjectSettings().GetMainParticularsSet());
  Module->InputData.ExtractFromModel = false;
  Run([&](TDialog& D) {
    ASSERT_TRUE(Messages.Shown.empty());
    D.CheckBox1->click();
    ASSERT_EQ(Messages.Shown.size(), 1u);
    EXPECT_EQ(Messages.Shown[0].Text, "You have to set the mainparticulars first");
    EXPECT_EQ(Messages.Shown[0].DlgType, mtWarning);
    EXPECT_EQ(Messages.Shown[0].Buttons, (TMsgDlgButtons{mbOK}));
    EXPECT_FALSE(D.CheckBox1->isChecked());
    EXPECT_FALSE(Module->InputData.ExtractFromModel);
  });
  EXPECT_EQ(Messages.Shown.size(), 1u);
}

TEST_F(TVeskResistanceDialogTest, OpeningWhileExtractingWithoutMainParticularsWarnsFirstAndKeepsTheBox) {
  ASSERT_TRUE(Module->InputData.ExtractFromModel);
  Run([&](TDialog& D) {
    EXPECT_EQ(Messages.Shown.size(), 1u);  // before the window showed
    EXPECT_TRUE(D.CheckBox1->isChecked());
    EXPECT_TRUE(Module->InputData.ExtractFromModel);
  });
  ASSERT_EQ(Messages.Shown.size(), 1u);
  EXPECT_EQ(Messages.Shown[0].Text, Userstring(96));
}

TEST_F(TVeskResistanceDialogTest, ChangingTheDraftWhileExtractingTakesTheHullDataAgain) {
  OpenYacht();
  Module->InputData.ExtractFromModel = true;
  Run([&](TDialog& D) {
    const float Displacement = Module->InputData.Displacement;
    const float Wetted = Module->InputData.WettedSurface;
    ASSERT_GT(Displacement, 0);
    const float Draft = Module->InputData.Draft * 0.8f;
    Type(*D.Box(riDraft), FormatFloatFixed(3, Draft));
    EXPECT_NEAR(Module->InputData.Draft, Draft, 1e-3);
    EXPECT_LT(Module->InputData.Displacement, Displacement);
    EXPECT_LT(Module->InputData.WettedSurface, Wetted);
    EXPECT_NEAR(static_cast<float>(D.Box(riDisplacement)->GetValue()), Module->InputData.Displacement,
                std::pow(10.0, -D.Box(riDisplacement)->GetDecimals()));
  });
}

TEST_F(TVeskResistanceDialogTest, ValuesPutIntoTheControlsRunNoHandler) {
  OpenYacht();
  Module->InputData.ExtractFromModel = false;
  Run([&](TDialog& D) {
    QCoreApplication::processEvents();
    const int Drawn = D.DrawCount();
    Module->StartSpeed = 3;
    Module->InputData.Lpp = 7.5f;
    Module->Kaper.Enabled = !Module->Kaper.Enabled;
    D.UpdateData();
    QCoreApplication::processEvents();
    EXPECT_EQ(D.StartSpeedBox->GetValue(), 3);
    EXPECT_EQ(D.Box(riLpp)->GetValue(), 7.5);
    EXPECT_EQ(D.ListBox->GetChecked(1), Module->Kaper.Enabled);
    EXPECT_EQ(D.DrawCount(), Drawn);
    EXPECT_FALSE(Model->GetFileChanged());
  });
}

TEST_F(TVeskResistanceDialogTest, EachChangeRedrawsThePictureOnce) {
  OpenYacht();
  Module->InputData.ExtractFromModel = true;
  Methods(true, true);
  Run([&](TDialog& D) {
    QCoreApplication::processEvents();
    const int Drawn = D.DrawCount();
    EXPECT_GE(Drawn, 1);
    EXPECT_FALSE(D.Image->pixmap().isNull());
    Type(*D.EndSpeedBox, "12");
    QCoreApplication::processEvents();
    EXPECT_EQ(D.DrawCount(), Drawn + 1);
    // The draft asks for the curves while the hull data are taken again.
    Type(*D.Box(riDraft), FormatFloatFixed(3, Module->InputData.Draft * 0.9f));
    QCoreApplication::processEvents();
    EXPECT_EQ(D.DrawCount(), Drawn + 2);
    D.CheckBox2->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(D.DrawCount(), Drawn + 3);
  });
}

TEST_F(TVeskResistanceDialogTest, AVisitIsOneUndoEntryKeptWithCancel) {
  OpenYacht();
  Module->InputData.ExtractFromModel = false;
  const int Entries = Model->GetUndoCount();
  const float Start = Module->StartSpeed;
  const bool Ok = Run([&](TDialog& D) {
    Type(*D.StartSpeedBox, "4");
    EXPECT_TRUE(Model->GetFileChanged());
    Type(*D.EndSpeedBox, "14");
    Click(D, "CancelButton");
  });
  EXPECT_FALSE(Ok);
  EXPECT_FLOAT_EQ(Module->StartSpeed, 4);
  EXPECT_FLOAT_EQ(Module->EndSpeed, 14);
  EXPECT_TRUE(Model->GetFileChanged());
  ASSERT_EQ(Model->GetUndoCount(), Entries + 1);
  EXPECT_EQ(Model->GetUndoObject(Entries)->GetUndoText(), "Resistance calculations");
  ASSERT_TRUE(Undo(*Model));
  Module = &dynamic_cast<TVeskCraftAnalysis*>(Model->GetAttachment(0))->ResistanceComponent;
  EXPECT_FLOAT_EQ(Module->StartSpeed, Start);
}

TEST_F(TVeskResistanceDialogTest, AVisitThatChangesNothingLeavesNoUndoEntry) {
  OpenYacht();
  Module->InputData.ExtractFromModel = false;
  const std::vector<uint8_t> Before = Record();
  const int Entries = Model->GetUndoCount();
  EXPECT_TRUE(Run([&](TDialog& D) { Click(D, "OKButton"); }));
  EXPECT_EQ(Model->GetUndoCount(), Entries);
  EXPECT_FALSE(Model->GetFileChanged());
  EXPECT_EQ(Record(), Before);
}

TEST_F(TVeskResistanceDialogTest, HullDataTakenAgainFromTheSameHullAreNoChange) {
  OpenYacht();
  ASSERT_TRUE(Module->InputData.ExtractFromModel);
  const int Entries = Model->GetUndoCount();
  Run([&](TDialog& D) { Click(D, "OKButton"); });
  EXPECT_GT(Module->InputData.Lwl, 0);
  EXPECT_EQ(Model->GetUndoCount(), Entries + 1);  // the first visit took them
  Model->SetFileChanged(false);
  Run([&](TDialog& D) { Click(D, "OKButton"); });
  EXPECT_EQ(Model->GetUndoCount(), Entries + 1);
  EXPECT_FALSE(Model->GetFileChanged());
}

TEST_F(TVeskResistanceDialogTest, ReportShowsTheResistanceReport) {
  OpenYacht();
  Methods(true, false);
  Run([&](TDialog& D) { D.Button1->click(); });
  ASSERT_EQ(Reports.size(), 1u);
  EXPECT_EQ(Reports[0].Title, "Resistance calculations");
  EXPECT_EQ(Reports[0].Pictures, 1u);
  EXPECT_GT(Reports[0].Lines, 4u);
}

TEST_F(TVeskResistanceDialogTest, TheAppendagesAreShownButClosed) {
  OpenYacht();
  Module->InputData.NumberOfPropellers = 2;
  Module->InputData.PropellerDiameter = 0.5f;
  Methods(true, true);
  Run([&](TDialog& D) {
    EXPECT_EQ(D.Box(riPropellerCount)->GetAsInteger(), 2);
    EXPECT_EQ(D.Box(riPropellerDiameter)->GetValue(), 0.5);
    EXPECT_FALSE(Open(D, riPropellerCount));
    EXPECT_FALSE(Open(D, riPropellerDiameter));
    EXPECT_FALSE(Open(D, riExtractBulbData));
  });
}

}  // namespace
