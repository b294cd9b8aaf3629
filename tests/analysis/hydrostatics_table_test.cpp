// The hydrostatics table: a box barge against its closed forms at every draft,
// the rows a range makes, the columns the preferences choose, and the texts.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "analysis/hydrostatics_table.h"
#include "foundation/geometry_utils.h"
#include "hull_fixtures.h"
#include "model/preferences.h"
#include "support/scripted_messages.h"

namespace {

constexpr float L = 20, B = 6, D = 4;

class HydrostaticsTable : public testing::Test {
protected:
  HydrostaticsTable() : Craft(MakeHullCraft()) {
    SetMainDimensions(*Craft, L, B, 2);
    BuildBox(*Craft, L, B, D, true);
  }

  // Only the kinds given, in that order.
  void ShowOnly(std::vector<uint8_t> Kinds) {
    TVeskHydrostaticsReport& Items = Craft->GetPreferences().HydrostaticsReport;
    Items.clear();
    for (uint8_t Kind : Kinds) Items.push_back({Kind, true});
  }

  std::vector<std::string> Table(float Start, float End, float Step) {
    return BuildHydrostaticsTable(*Craft, {Start, End, Step, 0});
  }

  // The body lines of the table of drafts, the one table with head rows.
  static std::vector<std::string> BodyRows(const std::vector<std::string>& Lines) {
    const auto Head = std::find(Lines.begin(), Lines.end(), "<THEAD>");
    const auto Begin = std::find(Head, Lines.end(), "<TBODY>");
    const auto End = std::find(Begin, Lines.end(), "</TBODY>");
    return {Begin + 1, End};
  }
  static bool IsSeparator(const std::string& Row) { return Row.find("&nbsp") != std::string::npos; }
  static int CountOf(const std::vector<std::string>& Lines, const std::string& Text) {
    int Count = 0;
    for (const std::string& Line : Lines)
      for (size_t At = Line.find(Text); At != std::string::npos; At = Line.find(Text, At + 1)) ++Count;
    return Count;
  }

  TScriptedMessages Messages;
  std::unique_ptr<TVeskCraft> Craft;
};

TEST_F(HydrostaticsTable, ABoxBargeMatchesItsClosedFormsAtEveryDraft) {
  Craft->GetProjectSettings().SetCoefficientBasis(1);
  const std::vector<TVeskHydrostaticsColumn> Columns = HydrostaticsColumns(Craft->GetPreferences().HydrostaticsReport);
  ASSERT_EQ(Columns.size(), 14u);
  const TVeskTableDecimals Decimals{3, 3};
  for (float T : {0.5f, 1.0f, 1.7f, 3.0f}) {
    TVeskHydrostaticCalc Calc(Craft.get());
    Calc.SetDraft(T);
    Calc.Calculate();
    const std::vector<std::string> Cells = HydrostaticsTableCells(Columns, Calc, Decimals);
    const auto Expect = [&](uint8_t Kind, double Value) {
      for (size_t i = 0; i < Columns.size(); ++i) {
        if (Columns[i].Kind != Kind) continue;
        // Three decimals, the last one within the rounding of the float sums.
        EXPECT_NEAR(std::stod(Cells[i]), Value, 1.5e-3) << "kind " << int(Kind) << " at " << T;
        EXPECT_EQ(Cells[i].size() - Cells[i].find('.'), 4u) << Cells[i];
      }
    };
    Expect(0, T);
    Expect(1, L);
    Expect(2, B);
    Expect(3, L * B * T);
    Expect(4, 1.025 * L * B * T);
    Expect(5, L / 2);
    Expect(8, B * T);
    Expect(10, L * B);
    Expect(12, L / 2);
    Expect(14, L * B + 2 * T * (L + B));
    for (uint8_t Coefficient : {7, 9, 11, 13}) Expect(Coefficient, 1.0);
  }
}

TEST_F(HydrostaticsTable, AfterEveryFifthDraftComesARowOfEmptyCells) {
  struct TCase {
    float Start, End, Step;
    int Drafts, Separators;
  };
  for (const TCase& C : {TCase{0.5f, 1.0f, 0.1f, 6, 1}, TCase{0.5f, 0.9f, 0.1f, 5, 1}, TCase{1, 1.95f, 0.5f, 2, 0},
                         TCase{0.5f, 1.5f, 0.1f, 11, 2}}) {
    const std::vector<std::string> Rows = BodyRows(Table(C.Start, C.End, C.Step));
    ASSERT_EQ(Rows.size(), size_t(C.Drafts + C.Separators)) << C.Start << ".." << C.End;
    for (size_t i = 0; i < Rows.size(); ++i) EXPECT_EQ(IsSeparator(Rows[i]), i % 6 == 5) << i;
  }
}

TEST_F(HydrostaticsTable, RowsShowTheirDraftsInOrder) {
  ShowOnly({0});
  const std::vector<std::string> Rows = BodyRows(Table(1, 1.95f, 0.5f));
  ASSERT_EQ(Rows.size(), 2u);
  EXPECT_NE(Rows[0].find(">1.000<"), std::string::npos) << Rows[0];
  EXPECT_NE(Rows[1].find(">1.500<"), std::string::npos) << Rows[1];
}

TEST_F(HydrostaticsTable, AStepThatIsNotPositiveGivesTheStartDraftAlone) {
  for (float Step : {0.0f, -0.1f}) {
    const std::vector<float> Drafts = HydrostaticsTableDrafts({0.5f, 1.0f, Step, 0});
    ASSERT_EQ(Drafts.size(), 1u);
    EXPECT_EQ(Drafts[0], 0.5f);
  }
  EXPECT_EQ(HydrostaticsTableDrafts({2, 1, 0.1f, 0}).size(), 1u);
}

TEST_F(HydrostaticsTable, NeverMoreThanAThousandDrafts) {
  EXPECT_EQ(HydrostaticsTableDrafts({0, 100, 1e-5f, 0}).size(), size_t(HydrostaticsTableMaxDrafts));
}

TEST_F(HydrostaticsTable, TwoColumnsSpanTheTitleAndLeaveOneLegendRow) {
  ShowOnly({0, 4});
  const std::vector<std::string> Lines = Table(0.5f, 1.0f, 0.5f);
  EXPECT_EQ(CountOf(Lines, "colspan=2"), 1);
  EXPECT_EQ(CountOf(Lines, "<b>Trim: 0.000 m</b>"), 1);
  // The legend is the last table: one row, the displacement.
  const auto Legend = std::find(Lines.rbegin(), Lines.rend(), "<TBODY>");
  ASSERT_NE(Legend, Lines.rend());
  const std::vector<std::string> LegendRows{Legend.base(), std::find(Legend.base(), Lines.end(), "</TBODY>")};
  ASSERT_EQ(LegendRows.size(), 1u);
  EXPECT_NE(LegendRows[0].find("<b>Displ.</b>"), std::string::npos);
  EXPECT_NE(LegendRows[0].find("<i>Displacement</i>"), std::string::npos);
}

TEST_F(HydrostaticsTable, CoefficientsOutsideTheirRangeShowADash) {
  EXPECT_EQ(CoefficientText(1.2f), "-");
  EXPECT_EQ(CoefficientText(0.65f), "0.650");
  EXPECT_EQ(CoefficientText(1.0f), "1.000");
  EXPECT_EQ(CoefficientText(0.0f), "0.000");
  EXPECT_EQ(CoefficientText(-0.001f), "-");
  // The waterplane coefficient is a plain figure.
  TVeskHydrostaticCalc Calc(Craft.get());
  Calc.Data.BlockCoefficient = 1.2f;
  Calc.Data.WaterplaneCoefficient = 1.2f;
  const std::vector<std::string> Cells =
      HydrostaticsTableCells({*HydrostaticsColumn(7), *HydrostaticsColumn(11)}, Calc, {3, 3});
  EXPECT_EQ(Cells, (std::vector<std::string>{"-", "1.200"}));
}

TEST_F(HydrostaticsTable, ItemsOfKindsWithoutAColumnShiftNoOtherColumn) {
  // A vertical centre (kind 6) and an unknown kind between two known ones.
  Craft->GetPreferences().HydrostaticsReport = {{3, true}, {6, true}, {42, true}, {0, false}, {12, true}};
  const std::vector<TVeskHydrostaticsColumn> Columns = HydrostaticsColumns(Craft->GetPreferences().HydrostaticsReport);
  ASSERT_EQ(Columns.size(), 2u);
  EXPECT_EQ(Columns[0].Kind, 3);
  EXPECT_EQ(Columns[1].Kind, 12);
  const std::vector<std::string> Lines = Table(1, 1, 1);
  EXPECT_EQ(CountOf(Lines, "<b>Volume</b>"), 2);  // header and legend
  EXPECT_EQ(CountOf(Lines, "<b>LCF</b>"), 2);
  EXPECT_EQ(CountOf(Lines, "colspan=2"), 1);
}

TEST_F(HydrostaticsTable, TheNotesFollowTheCoefficientBasis) {
  const std::vector<std::string> Project = Table(1, 1, 1);
  EXPECT_EQ(CountOf(Project, "based on project length, draft and beam"), 1);
  Craft->GetProjectSettings().SetCoefficientBasis(1);
  const std::vector<std::string> Submerged = Table(1, 1, 1);
  EXPECT_EQ(CountOf(Submerged, "based on actual dimensions of submerged body"), 1);
  EXPECT_EQ(Submerged.front(), "<html>");
  EXPECT_EQ(Submerged.back(), "</html>");
}

}  // namespace
