// The commands that open the analysis windows (hydrostatics table, criteria
// editor, resistance) with scripted windows, and ShowReport with a scripted report
// window: what each window is given, what the commands keep of its answers.

#include <limits>
#include <stdexcept>

#include "analysis/stability/criteria_list.h"
#include "edit_fixture.h"
#include "model/preferences.h"
#include "model/project_settings.h"
#include "support/scripted_analysis_dialogs.h"
#include "support/scripted_report_window.h"

namespace {

class AnalysisCommands : public EditTest {
protected:
  void SetUp() override {
    EditTest::SetUp();
    Edit->Dialogs = &Analysis;
    TVeskProjectSettings& Settings = Model->GetProjectSettings();
    Settings.SetStartDraft(0.5f);
    Settings.SetEndDraft(2.5f);
    Settings.SetDraftStep(0.25f);
    Settings.SetTrim(0.1f);
    Model->SetFileChanged(false);
  }

  TVeskHydrostaticsRange Stored() const {
    const TVeskProjectSettings& S = Model->GetProjectSettings();
    return {S.GetStartDraft(), S.GetEndDraft(), S.GetDraftStep(), S.GetTrim()};
  }

  // The hydrostatics form closes with Answer after it showed Range.
  void FormAnswers(const TVeskHydrostaticsRange& Range, bool Answer) {
    Analysis.HydrostaticsRuns.push_back([Range, Answer](TVeskCraft&, TVeskHydrostaticsRange& Shown,
                                                        const TVeskAnalysisCommands&) {
      Shown = Range;
      return Answer;
    });
  }

  TScriptedAnalysisDialogs Analysis;
  TScriptedReportWindow Window;
};

constexpr TVeskHydrostaticsRange Preset{0.5f, 2.5f, 0.25f, 0.1f};

TEST_F(AnalysisCommands, TheHydrostaticsFormStartsFromTheProjectRange) {
  Edit->HydrostaticsDialog();
  ASSERT_EQ(Analysis.PresetRanges.size(), 1u);
  EXPECT_EQ(Analysis.PresetRanges[0], Preset);
}

struct TRangeCase {
  const char* Name;
  TVeskHydrostaticsRange Answer;
};

class HydrostaticsRange : public AnalysisCommands, public testing::WithParamInterface<TRangeCase> {};

TEST_P(HydrostaticsRange, OkStoresTheRangeAsOneUndoEntry) {
  const std::vector<uint8_t> Before = Record();
  FormAnswers(GetParam().Answer, true);
  Edit->HydrostaticsDialog();
  EXPECT_EQ(Stored(), GetParam().Answer);
  EXPECT_TRUE(Model->GetFileChanged());
  ASSERT_EQ(Model->GetUndoCount(), 1);
  EXPECT_EQ(Model->GetUndoObject(0)->GetUndoText(), "project settings");
  ASSERT_TRUE(Undo(*Model));
  EXPECT_EQ(Stored(), Preset);
  EXPECT_EQ(Record(), Before);
}

INSTANTIATE_TEST_SUITE_P(EachValue, HydrostaticsRange,
                         testing::Values(TRangeCase{"StartDraft", {0.75f, 2.5f, 0.25f, 0.1f}},
                                         TRangeCase{"EndDraft", {0.5f, 3.0f, 0.25f, 0.1f}},
                                         TRangeCase{"DraftStep", {0.5f, 2.5f, 0.1f, 0.1f}},
                                         TRangeCase{"Trim", {0.5f, 2.5f, 0.25f, 0.0f}},
                                         TRangeCase{"All", {1, 4, 0.5f, -0.2f}}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(AnalysisCommands, AnUnchangedRangeOrACancelLeavesTheModelAsItWas) {
  const std::vector<uint8_t> Before = Record();
  FormAnswers(Preset, true);
  FormAnswers({1, 2, 3, 4}, false);
  Edit->HydrostaticsDialog();
  Edit->HydrostaticsDialog();
  EXPECT_EQ(Record(), Before);
  EXPECT_EQ(Stored(), Preset);
  EXPECT_FALSE(Model->GetFileChanged());
  EXPECT_EQ(Model->GetUndoCount(), 0);
}

TEST_F(AnalysisCommands, ARangeThatIsNoNumberMakesNoUndoEntry) {
  FormAnswers({std::numeric_limits<float>::quiet_NaN(), 2.5f, 0.25f, 0.1f}, true);
  Edit->HydrostaticsDialog();
  EXPECT_EQ(Stored(), Preset);
  EXPECT_EQ(Model->GetUndoCount(), 0);
  EXPECT_FALSE(Model->GetFileChanged());
}

TEST_F(AnalysisCommands, TheAnalysisWindowsShowTheirReportsThroughShowReport) {
  Analysis.HydrostaticsRuns.push_back([](TVeskCraft&, TVeskHydrostaticsRange&, const TVeskAnalysisCommands& C) {
    C.CheckModel();
    C.ShowReport({"<html>", "<body>", "table", "</body>", "</html>"}, "Hydrostatics report", {});
    return false;
  });
  TVeskCraft* Shown = nullptr;
  Analysis.ResistanceRuns.push_back([&](TVeskCraft& M, const TVeskAnalysisCommands& C) {
    Shown = &M;
    TVeskReportPictures Pictures;
    Pictures.push_back(std::make_unique<Bitmap>(4, 3));
    C.ShowReport({"<body>", "<img src=\"curve.jpg\" width=\"4\" height=\"3\">", "</body>"}, "Resistance calculations",
                 std::move(Pictures));
    return true;
  });
  Edit->HydrostaticsDialog();
  Edit->ViewResistance();
  EXPECT_EQ(Shown, Model.get());
  ASSERT_EQ(Window.Shown.size(), 2u);
  EXPECT_EQ(Window.Shown[0].Title, "Hydrostatics report");
  EXPECT_EQ(Window.Shown[0].Lines[2], "table");
  EXPECT_EQ(Window.Shown[1].Title, "Resistance calculations");
  EXPECT_EQ(Window.Shown[1].Pictures, 1u);
  EXPECT_EQ(Analysis.ResistanceShown, 1);
}

TEST_F(AnalysisCommands, TheZoomChosenInTheViewerIsTheNextReportsZoom) {
  const std::vector<std::string> Report{"<body>", "text", "</body>"};
  EXPECT_EQ(Model->GetPreferences().HTMLReportZoomIndex, -1);
  Window.ZoomChoices = {7};
  Edit->ShowReport(Report, "First", {});
  EXPECT_EQ(Model->GetPreferences().HTMLReportZoomIndex, 7);
  Edit->ShowReport(Report, "Second", {});
  ASSERT_EQ(Window.Shown.size(), 2u);
  EXPECT_EQ(Window.Shown[1].ZoomIndex, 7);
  EXPECT_EQ(Window.Shown[1].Title, "Second");
  EXPECT_GE(Window.Shown[1].PageCount, 1u);
}

TEST_F(AnalysisCommands, AReportTheViewerRefusesIsToldWithoutAWindow) {
  Model->GetPreferences().HTMLReportZoomIndex = 3;
  TVeskReportPictures Pictures;
  Pictures.push_back(std::make_unique<Bitmap>(2, 2));
  Edit->ShowReport({"<body>", "<img src=\"a.jpg\" width=\"wide\">", "</body>"}, "Broken", std::move(Pictures));
  EXPECT_TRUE(Window.Shown.empty());
  EXPECT_NE(LastMessage().find("wide"), std::string::npos) << LastMessage();
  EXPECT_EQ(Model->GetPreferences().HTMLReportZoomIndex, 3);
}

// The program's one list, put back whatever a test does to it.
class CriteriaCommand : public AnalysisCommands {
protected:
  void TearDown() override {
    GlobalCriteriaList().Clear();
    GlobalCriteriaList().LoadDefaults();
    AnalysisCommands::TearDown();
  }
  static std::vector<uint8_t> ListBytes() {
    TVeskFileBuffer Buffer;
    GlobalCriteriaList().SaveBinary(Buffer);
    return {Buffer.Data(), Buffer.Data() + Buffer.Count()};
  }
  // The editor adds a section, marks the list changed when asked, and answers.
  void EditorAnswers(bool MarkModified, bool Answer) {
    Analysis.CriteriaRuns.push_back([this, MarkModified, Answer](TVeskCraft& M, TVeskCriteriaList& List) {
      EXPECT_EQ(&M, Model.get());
      EXPECT_EQ(&List, &GlobalCriteriaList());
      List.AddSection(nullptr);
      List.Modified = MarkModified;
      return Answer;
    });
  }
};

TEST_F(CriteriaCommand, TheEditorsChangesStayOnlyWhenItSaysSo) {
  const int Roots = GlobalCriteriaList().GetCount();
  const std::vector<uint8_t> Before = ListBytes();
  for (const bool Answer : {false, true}) EditorAnswers(true, Answer);
  Edit->EditCriteria();
  EXPECT_EQ(ListBytes(), Before) << "cancelled";
  EXPECT_FALSE(GlobalCriteriaList().Modified);
  Edit->EditCriteria();
  EXPECT_EQ(GlobalCriteriaList().GetCount(), Roots + 1) << "kept";
  EXPECT_EQ(Analysis.CriteriaShown, 2);
  EXPECT_FALSE(Model->GetFileChanged()) << "the criteria list is no part of the design";
}

TEST_F(CriteriaCommand, AFailingEditorLeavesTheListAsItWas) {
  GlobalCriteriaList().Modified = true;
  const std::vector<uint8_t> Before = ListBytes();
  const std::string FileName = GlobalCriteriaList().GetFilename();
  Analysis.CriteriaRuns.push_back([](TVeskCraft&, TVeskCriteriaList& List) -> bool {
    List.Clear();
    throw std::runtime_error("no window");
  });
  EXPECT_THROW(Edit->EditCriteria(), std::runtime_error);
  EXPECT_EQ(ListBytes(), Before);
  EXPECT_TRUE(GlobalCriteriaList().Modified);
  EXPECT_EQ(GlobalCriteriaList().GetFilename(), FileName);
}

TEST_F(AnalysisCommands, WithoutWindowsTheCommandsDoNothing) {
  const std::vector<uint8_t> Before = Record();
  Edit->Dialogs = nullptr;
  Edit->HydrostaticsDialog();
  Edit->EditCriteria();
  Edit->ViewResistance();
  TCancellingEditDialogs Cancelling;
  Edit->Dialogs = &Cancelling;
  Edit->HydrostaticsDialog();
  Edit->EditCriteria();
  Edit->ViewResistance();
  EXPECT_EQ(Record(), Before);
  EXPECT_TRUE(Window.Shown.empty());
  EXPECT_TRUE(Messages.Shown.empty());
}

}  // namespace
