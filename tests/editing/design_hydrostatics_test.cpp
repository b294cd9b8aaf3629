// The design hydrostatics report of a box barge, whose every figure has a closed
// form, line for line against reports written by hand; its parts on their own
// (layer plating, sectional areas); hostile names; the command end to end.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <regex>

#include "analysis/hull_fixtures.h"
#include "editing/edit.h"
#include "editing/reports/design_hydrostatics.h"
#include "foundation/geometry_utils.h"
#include "foundation/html_writer.h"
#include "foundation/user_strings.h"
#include "geometry/subdivision/face.h"
#include "model/preferences.h"
#include "model/undo.h"
#include "reports/html_elements.h"
#include "support/scripted_messages.h"
#include "support/scripted_report_window.h"
#include "support/test_paths.h"

namespace {

// The box: 9 x 2 x 3 m at a draft of 1.5 m, built on one side in a symmetric
// layer "Hull" of 8 mm plating at 7.85 t/m^3, with stations at 1 .. 8 m. Its
// closed forms: V = LBT = 27, displacement 1.025 V, wetted surface LB + 2LT + 2BT
// = 51, waterplane LB = 18 with inertias LB^3/12 = 6 and BL^3/12 = 121.5, KM
// T/2 + B^2/12T and T/2 + L^2/12T, every coefficient 1, sections BT = 3; plating
// of 102 m^2 weighing 102 x 8 x 7.85 / 1000 tonnes centred at (4.5, 0, 1.5).
constexpr float L = 9, B = 2, D = 3, T = 1.5f;

class DesignHydrostaticsTest : public testing::Test {
protected:
  DesignHydrostaticsTest() : Model(MakeHullCraft()), Edit(std::make_unique<TVeskEdit>(*Model)) {
    SetMainDimensions(*Model, L, B, T);
    BuildBox(*Model, L, B, D, true);
    Model->GetProjectSettings().SetProjectName("Box barge");
    TVeskSubdivisionLayer* Hull = Surface().FGetLayer(0);
    Hull->FSetName("Hull");
    Hull->Thickness = 8;
    Hull->SpecificWeight = 7.85f;
    for (int I = 1; I <= 8; ++I) Edit->AddIntersection(fiStation, static_cast<float>(I));
  }
  ~DesignHydrostaticsTest() override { Edit.reset(); }

  TVeskSubdivisionSurface& Surface() const { return Model->GetSurface(); }

  // A flat rectangle on a new layer: Corner, then the two sides.
  TVeskSubdivisionLayer* AddPlate(const std::string& Name, const T3DCoordinate& Corner, const T3DCoordinate& U,
                                  const T3DCoordinate& V) {
    TVeskSubdivisionLayer* Layer = Surface().AddNewLayer();
    Layer->FSetName(Name);
    Layer->FSetSymmetric(false);
    const T3DCoordinate Points[] = {Corner, AddVector(Corner, U), AddVector(AddVector(Corner, U), V),
                                    AddVector(Corner, V)};
    TFasterList<TVeskSubdivisionControlPoint> Face;
    for (const T3DCoordinate& P : Points) Face.Add(Surface().AddControlPoint(P));
    Surface().AddControlFaceFromPointsOnLayer(Face, false, Layer);
    return Layer;
  }

  TScriptedMessages Messages;
  std::unique_ptr<TVeskCraft> Model;
  std::unique_ptr<TVeskEdit> Edit;
};

std::vector<std::string> ReadLines(const std::filesystem::path& File) {
  std::ifstream In(File);
  std::vector<std::string> Lines;
  for (std::string Line; std::getline(In, Line);) Lines.push_back(Line);
  return Lines;
}

// Picture names carry the clock's digits.
std::vector<std::string> WithoutClock(std::vector<std::string> Lines) {
  static const std::regex Digits(R"(sectional area curve [0-9.]+\.jpg)");
  for (std::string& Line : Lines) Line = std::regex_replace(Line, Digits, "sectional area curve NNN.jpg");
  return Lines;
}

// The texts of a row's cells, markup and all.
std::vector<std::string> Cells(const std::string& Row) {
  static const std::regex Cell(R"(<td [^>]*>(.*?)</td>)");
  std::vector<std::string> Texts;
  for (std::sregex_iterator I(Row.begin(), Row.end(), Cell), End; I != End; ++I) Texts.push_back((*I)[1]);
  return Texts;
}

std::vector<std::string> RowsOf(const std::vector<std::string>& Lines, const std::string& Section) {
  std::vector<std::string> Rows;
  bool In = false;
  for (const std::string& Line : Lines) {
    if (Line == "<" + Section + ">") In = true;
    else if (Line == "</" + Section + ">") In = false;
    else if (In) Rows.push_back(Line);
  }
  return Rows;
}

void ExpectLines(const std::vector<std::string>& Actual, const std::filesystem::path& Golden) {
  const std::vector<std::string> Expected = ReadLines(Golden);
  ASSERT_FALSE(Expected.empty()) << Golden;
  const std::vector<std::string> Got = WithoutClock(Actual);
  for (size_t I = 0; I < std::max(Got.size(), Expected.size()); ++I)
    EXPECT_EQ(I < Got.size() ? Got[I] : "<missing>", I < Expected.size() ? Expected[I] : "<extra>")
        << "line " << I + 1 << " of " << Golden.filename();
}

struct TBasisCase {
  const char* Name;
  uint8_t CoefficientBasis;
  const char* Golden;
};

class ReportOfTheBox : public DesignHydrostaticsTest, public testing::WithParamInterface<TBasisCase> {};

TEST_P(ReportOfTheBox, EveryLineAsWrittenByHand) {
  Model->GetProjectSettings().SetCoefficientBasis(GetParam().CoefficientBasis);
  const TVeskReport Report = DesignHydrostaticsReport(*Model);
  ExpectLines(Report.Lines, TestDataDir() / "editing" / GetParam().Golden);
  ASSERT_EQ(Report.Pictures.size(), 1u);
  EXPECT_EQ(Report.Pictures[0]->Width(), 1260);
  EXPECT_EQ(Report.Pictures[0]->Height(), 630);
  EXPECT_TRUE(Messages.Shown.empty());
}

INSTANTIATE_TEST_SUITE_P(Coefficients, ReportOfTheBox,
                         testing::Values(TBasisCase{"OfTheSubmergedBody", 1, "design_hydrostatics_submerged_body.txt"},
                                         TBasisCase{"OfTheProject", 0, "design_hydrostatics_project_dimensions.txt"}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST(SectionalAreaTable, TwentyOneStationsFillFiveRowsColumnByColumn) {
  std::vector<TVeskSectionalArea> Areas;
  for (int I = 1; I <= 21; ++I) Areas.push_back({static_cast<float>(I), 100.0f + I});
  std::vector<std::string> Lines;
  WriteSectionalAreaTable(Areas, {}, Lines);
  const std::vector<std::string> Body = RowsOf(Lines, "TBODY");
  ASSERT_EQ(Body.size(), 5u);
  const auto Entries = [](std::initializer_list<int> Numbers) {
    std::vector<std::string> Texts;
    for (int N : Numbers)
      if (N) Texts.insert(Texts.end(), {FormatFloatFixed(3, N), FormatFloatFixed(3, 100 + N)});
      else Texts.insert(Texts.end(), {"&nbsp", "&nbsp"});
    return Texts;
  };
  EXPECT_EQ(Cells(Body[0]), Entries({1, 6, 11, 16, 21}));
  EXPECT_EQ(Cells(Body[1]), Entries({2, 7, 12, 17, 0}));
  EXPECT_EQ(Cells(Body[4]), Entries({5, 10, 15, 20, 0}));
  for (size_t Row = 0; Row < Body.size(); ++Row)
    EXPECT_NE(Body[Row].find(Row % 2 == 0 ? "#FFFFFF" : "#F0F0F0"), std::string::npos) << Row;
  EXPECT_EQ(Lines.back(), "<br>");
  EXPECT_EQ(Lines[Lines.size() - 2], "</center>");
  Lines.clear();
  WriteSectionalAreaTable({}, {}, Lines);
  EXPECT_TRUE(Lines.empty());
}

struct TUnitCase {
  const char* Name;
  TVeskUnitSystem Units;
  std::vector<std::string> Deck, Side, Total;
};

class LayerTable : public DesignHydrostaticsTest, public testing::WithParamInterface<TUnitCase> {};

// Two plates weighing 26880 and 5376 (area x thickness x specific weight): 26.88
// and 5.376 tonnes, or 1 and 0.2 long tons with the thickness in inches.
TEST_P(LayerTable, WeightsInTheProjectsUnitsAndTheirWeightedTotal) {
  Surface().FGetLayer(0)->Delete();
  TVeskSubdivisionLayer* Deck = AddPlate("Deck", {0, 0, 3}, {2, 0, 0}, {0, 1, 0});
  Deck->Thickness = 12;
  Deck->SpecificWeight = 1120;
  TVeskSubdivisionLayer* Side = AddPlate("Side", {4, -1, 0}, {1, 0, 0}, {0, 0, 1});
  Side->Thickness = 10;
  Side->SpecificWeight = 537.6f;
  TVeskMainParticulars Particulars = Model->GetProjectSettings().GetMainParticulars();
  Particulars.Units = GetParam().Units;
  Model->GetProjectSettings().SetMainParticulars(Particulars);

  std::vector<std::string> Lines;
  WriteLayerTable(*Model, Lines);
  ASSERT_FALSE(Lines.empty());
  EXPECT_EQ(Lines[0], HTMLBold(Userstring(32)));
  const std::vector<std::string> Head = RowsOf(Lines, "THEAD"), Body = RowsOf(Lines, "TBODY"),
                                 Foot = RowsOf(Lines, "TFOOT");
  ASSERT_EQ(Head.size(), 2u);
  EXPECT_EQ(Cells(Head[1])[3], WeightUnitHTML(GetParam().Units));
  ASSERT_EQ(Body.size(), 2u);
  EXPECT_EQ(Cells(Body[0]), GetParam().Deck);
  EXPECT_EQ(Cells(Body[1]), GetParam().Side);
  ASSERT_EQ(Foot.size(), 1u);
  EXPECT_EQ(Cells(Foot[0]), GetParam().Total);

  Side->Delete();
  Lines.clear();
  WriteLayerTable(*Model, Lines);
  EXPECT_EQ(RowsOf(Lines, "TBODY").size(), 1u);
  EXPECT_TRUE(RowsOf(Lines, "TFOOT").empty()) << "no total for one layer";
}

// The total's centre: (26.88 (1, 0.5, 3) + 5.376 (4.5, -1, 0.5)) / 32.256.
INSTANTIATE_TEST_SUITE_P(
    Units, LayerTable,
    testing::Values(TUnitCase{"Metric",
                              usMetric,
                              {"Deck", "2.000", "12.000", "26.880", "3.000", "1.000", "0.500 (PS)"},
                              {"Side", "1.000", "10.000", "5.376", "0.500", "4.500", "-1.000 (SB)"},
                              {"<b>Total</b>", "<b>3.000</b>", "&nbsp", "<b>32.256</b>", "<b>2.583</b>",
                               "<b>1.583</b>", "<b>0.250 (PS)</b>"}},
                    TUnitCase{"Imperial",
                              usImperial,
                              {"Deck", "2.000", "12.000", "1.000", "3.000", "1.000", "0.500 (PS)"},
                              {"Side", "1.000", "10.000", "0.200", "0.500", "4.500", "-1.000 (SB)"},
                              {"<b>Total</b>", "<b>3.000</b>", "&nbsp", "<b>1.200</b>", "<b>2.583</b>",
                               "<b>1.583</b>", "<b>0.250 (PS)</b>"}}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST(DesignHydrostaticsReport, WithoutStationsOrFacesTheirPartsAreLeftOut) {
  TScriptedMessages Messages;
  std::unique_ptr<TVeskCraft> Model = MakeHullCraft();
  SetMainDimensions(*Model, L, B, T);
  BuildBox(*Model, L, B, D, true);
  const TVeskReport Report = DesignHydrostaticsReport(*Model);
  EXPECT_TRUE(Report.Pictures.empty());
  for (const std::string& Line : Report.Lines) EXPECT_EQ(Line.find(Userstring(38)), std::string::npos) << Line;
  std::vector<std::string> Lines;
  Model->GetSurface().FGetLayer(0)->Delete();
  WriteLayerTable(*Model, Lines);
  EXPECT_TRUE(Lines.empty());
}

// Every element of the tree, depth first.
void Walk(const TVeskHTMLObject& Object, const std::function<void(const TVeskHTMLObject&)>& Visit) {
  Visit(Object);
  for (const auto& Child : Object.Children()) Walk(*Child, Visit);
}

TEST_F(DesignHydrostaticsTest, HostileNamesShowAsWrittenAndTheCurveKeepsItsPicture) {
  Model->GetProjectSettings().SetProjectName("<font size=x>");
  Surface().FGetLayer(0)->FSetName("<img src=y>");
  TScriptedReportWindow Window;
  std::string Words;
  int Images = 0;
  Window.Inspect = [&](TPageList&, TVeskHTMLViewer& Viewer) {
    Walk(Viewer, [&](const TVeskHTMLObject& Object) {
      if (const auto* Text = dynamic_cast<const TVeskHTML_TEXT*>(&Object))
        for (const std::string& Word : Text->Words) Words += Word + " ";
      if (dynamic_cast<const TVeskHTML_IMG*>(&Object)) ++Images;
    });
    ASSERT_EQ(Viewer.PictureElements().size(), 1u);
    const TVeskHTML_IMG& Curve = *Viewer.PictureElements()[0];
    EXPECT_EQ(Curve.Alt, "sectional area curve");
    EXPECT_EQ(Curve.Src.rfind("sectional area curve ", 0), 0u) << Curve.Src;
    ASSERT_NE(Curve.Picture, nullptr);
    EXPECT_EQ(Curve.Picture->Width(), 1260);
  };
  Edit->DesignHydrostatics();
  ASSERT_EQ(Window.Shown.size(), 1u);
  EXPECT_EQ(Window.Shown[0].Title, Userstring(352));
  EXPECT_NE(Words.find("<font size=x>"), std::string::npos) << Words;
  EXPECT_NE(Words.find("<img src=y>"), std::string::npos) << Words;
  EXPECT_EQ(Images, 1);
  EXPECT_TRUE(Messages.Shown.empty());
}

TEST(DesignHydrostaticsCommand, WithoutMainParticularsItSaysSoAndShowsNothing) {
  TScriptedMessages Messages;
  std::unique_ptr<TVeskCraft> Model = MakeHullCraft();
  BuildBox(*Model, L, B, D, true);
  TVeskEdit Edit(*Model);
  TScriptedReportWindow Window;
  Edit.DesignHydrostatics();
  ASSERT_EQ(Messages.Shown.size(), 1u);
  EXPECT_EQ(Messages.Shown[0].Text, "You have to set the mainparticulars first!");
  EXPECT_TRUE(Window.Shown.empty());
  EXPECT_EQ(Model->GetUndoCount(), 0) << "no model check either";
}

// A face turned against its neighbours is turned back before the report, which
// then has the whole volume, unless the project switches the check off.
TEST_F(DesignHydrostaticsTest, TheModelIsCheckedFirstUnlessTheProjectSaysNot) {
  Surface().FGetControlFace(0)->FlipNormal();
  Surface().FSetBuild(false);
  TScriptedReportWindow Window;
  const auto VolumeRow = [&Window] {
    for (const std::string& Line : Window.Shown.back().Lines)
      if (Line.find(Userstring(3)) != std::string::npos) return Cells(Line).at(1);
    return std::string();
  };
  Model->GetProjectSettings().SetDisableSurfaceCheck(true);
  Edit->DesignHydrostatics();
  EXPECT_EQ(Model->GetUndoCount(), 0);
  EXPECT_NE(VolumeRow(), "27.000");
  Model->GetProjectSettings().SetDisableSurfaceCheck(false);
  Edit->DesignHydrostatics();
  EXPECT_EQ(VolumeRow(), "27.000");
  ASSERT_EQ(Window.Shown.size(), 2u);
}

TEST_F(DesignHydrostaticsTest, TheTablesFollowThePreferences) {
  Model->GetPreferences().HTMLShowTableBorders = false;
  Model->GetPreferences().HTMLReportFontSize = 11;
  Model->GetPreferences().HTMLReportFontName = "Liberation Serif";
  const TVeskReport Report = DesignHydrostaticsReport(*Model);
  EXPECT_EQ(Report.Lines[2], "<font FACE=\"Liberation Serif\" size=\"1\">");
  int Tables = 0;
  for (const std::string& Line : Report.Lines)
    if (Line.find("rules=\"groups\"") != std::string::npos) {
      ++Tables;
      EXPECT_NE(Line.find("border=\"0\""), std::string::npos) << Line;
      EXPECT_NE(Line.find("font-size: 11pt;"), std::string::npos) << Line;
    }
  EXPECT_EQ(Tables, 5);
}

}  // namespace
