// The hydrostatics form through the hydrostatics command and the Qt window: its
// boxes, "Calculate" with its progress, hourglass, model check and report, and the
// range that "Close" hands back to the project.

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

#include <algorithm>

#include "dialog_fixture.h"
#include "foundation/user_strings.h"
#include "model/project_settings.h"
#include "model/undo.h"
#include "support/counting_cursor.h"
#include "support/scripted_report_window.h"
#include "ui/dialogs/hydrostatics_form.h"
#include "ui/dialogs/number_text_box.h"

namespace {

// The progress bar as the model drives it, and whether the hourglass showed at each step.
class TRecordingProgress final : public TVeskProgressIndicator {
public:
  explicit TRecordingProgress(const TCountingCursor& Cursor) : FCursor(Cursor) {}
  void ShowText(const std::string&) override {}
  void SetMax(int Value) override { Max = Value; }
  void SetPosition(int Value) override {
    Positions.push_back(Value);
    if (Value > 0) Hourglass = Hourglass && FCursor.Depth > 0;
  }
  int Max = -1;
  std::vector<int> Positions;
  bool Hourglass = true;

private:
  const TCountingCursor& FCursor;
};

class TVeskHydrostaticsFormTest : public DialogTest {
protected:
  void SetUp() override {
    DialogTest::SetUp();
    // A 10 x 2 x 1 box on one layer; the table needs a hull in the water.
    TVeskSubdivisionLayer* Layer = Surface().FGetLayer(0);
    for (int i = 0; i < 10; ++i)
      for (int j = -1; j < 1; ++j) AddQuad(float(i), float(j), Layer);
    Model->GetProjectSettings().SetStartDraft(0.5f);
    Model->GetProjectSettings().SetEndDraft(1.0f);
    Model->GetProjectSettings().SetDraftStep(0.1f);
    Model->SetFileChanged(false);
    Model->ProgressBar = &Progress;
  }
  void TearDown() override {
    Model->ProgressBar = nullptr;
    DialogTest::TearDown();
  }
  void Run(const std::function<void(TVeskHydrostaticsForm&)>& Body) {
    Script([&](QDialog& D) { Body(As<TVeskHydrostaticsForm>(D)); });
    Edit->HydrostaticsDialog();
  }
  static int BodyRows(const std::vector<std::string>& Lines) {
    const auto Head = std::find(Lines.begin(), Lines.end(), "<THEAD>");
    const auto Begin = std::find(Head, Lines.end(), "<TBODY>");
    return static_cast<int>(std::find(Begin, Lines.end(), "</TBODY>") - Begin) - 1;
  }

  TScriptedReportWindow Reports;
  TCountingCursor Cursor;
  TRecordingProgress Progress{Cursor};
};

TEST_F(TVeskHydrostaticsFormTest, TheFormShowsTheProjectsRangeInTheLengthUnitWithoutTrim) {
  Run([](TVeskHydrostaticsForm& F) {
    EXPECT_EQ(F.Edit1->text(), "0.500");
    EXPECT_EQ(F.Edit2->text(), "1.000");
    EXPECT_EQ(F.Edit3->text(), "0.100");
    EXPECT_EQ(F.Edit4->text(), "0.000");
    EXPECT_TRUE(F.Edit4->isHidden());
    EXPECT_TRUE(F.Label4->isHidden());
    EXPECT_EQ(F._Label5->text(), "m");
    F.Button1->click();
  });
  // Nothing changed: no undo entry, no change mark.
  EXPECT_EQ(Model->GetUndoCount(), 0);
  EXPECT_FALSE(Model->GetFileChanged());
}

TEST_F(TVeskHydrostaticsFormTest, CalculateReportsEveryDraftWithOneProgressStepEachUnderTheHourglass) {
  Run([&](TVeskHydrostaticsForm& F) {
    F.Button2->click();
    F.Button1->click();
  });
  ASSERT_EQ(Reports.Shown.size(), 1u);
  EXPECT_EQ(Reports.Shown[0].Title, Userstring(353));
  EXPECT_EQ(BodyRows(Reports.Shown[0].Lines), 7);  // six drafts and a separator
  EXPECT_EQ(Progress.Max, 6);
  EXPECT_EQ(Progress.Positions, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 0}));
  EXPECT_TRUE(Progress.Hourglass);
  EXPECT_EQ(Cursor.Depth, 0);
}

TEST_F(TVeskHydrostaticsFormTest, ATypedRangeIsUsedAsItStandsAndStoredOnCloseAsOneUndoEntry) {
  // The model check would make an entry of its own for the faces it turns.
  Model->GetProjectSettings().SetDisableSurfaceCheck(true);
  Run([&](TVeskHydrostaticsForm& F) {
    F.Edit1->setText("1");
    F.Edit2->setText("1.95");
    F.Edit3->setText("0.5");
    F.Button2->click();
    F.Button1->click();
  });
  ASSERT_EQ(Reports.Shown.size(), 1u);
  EXPECT_EQ(BodyRows(Reports.Shown[0].Lines), 2);
  const TVeskProjectSettings& P = Model->GetProjectSettings();
  EXPECT_EQ(P.GetStartDraft(), 1.0f);
  EXPECT_EQ(P.GetEndDraft(), 1.95f);
  EXPECT_EQ(P.GetDraftStep(), 0.5f);
  ASSERT_EQ(Model->GetUndoCount(), 1);
  EXPECT_EQ(Model->GetUndoObject(0)->GetUndoText(), Userstring(178));
}

TEST_F(TVeskHydrostaticsFormTest, ABoxThatIsNoNumberIsToldAndMakesNoTable) {
  Run([&](TVeskHydrostaticsForm& F) {
    Activate(F);
    F.Edit2->setFocus();
    F.Edit2->clear();
    QTest::keyClicks(F.Edit2, "1..2");
    F.Edit3->setFocus();  // leaving the box tells it once
    EXPECT_EQ(Messages.Shown.size(), 1u);
    EXPECT_EQ(F.Edit2->text(), "1..2");
    F.Button2->click();
    EXPECT_EQ(Messages.Shown.size(), 2u);
    // Close tells it again and stays open; Escape leaves.
    F.Button1->click();
    EXPECT_TRUE(F.isVisible());
    QTest::keyClick(&F, Qt::Key_Escape);
  });
  EXPECT_TRUE(Reports.Shown.empty());
  EXPECT_EQ(Model->GetProjectSettings().GetEndDraft(), 1.0f);
}

TEST_F(TVeskHydrostaticsFormTest, TheModelIsCheckedFirstUnlessTheProjectSaysNot) {
  int Checks = 0;
  TVeskAnalysisCommands Commands{[&] { ++Checks; }, [](const std::vector<std::string>&, const std::string&,
                                                       TVeskReportPictures) {}};
  TVeskHydrostaticsForm Form;
  Script([&](QDialog&) {
    Form.Button2Click();
    Model->GetProjectSettings().SetDisableSurfaceCheck(true);
    Form.Button2Click();
    Form.Button1->click();
  });
  EXPECT_TRUE(Form.Execute(*Model, Commands));
  EXPECT_EQ(Checks, 1);
}

}  // namespace
