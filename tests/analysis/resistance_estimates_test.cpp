// The resistance estimates against published values and worked hulls, the speed
// loops, the tables' edges, the report's lines and the curve picture's series.
#include "analysis_fixture.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include "analysis/resistance.h"
#include "analysis/resistance_tables.h"
#include "resistance_hulls.h"
#include "support/recording_canvas_factory.h"
#include "support/test_paths.h"

namespace {

constexpr float Knot = 1852.0f / 3600.0f;

// The canoe again, in an imperial project.
void ToImperial(TFakeModel& Model, TVeskResistanceModule& Module) {
  Module.ConvertUnits(usMetric, usImperial);
  Model.Units = usImperial;
  Module.InputData.EstimateEntranceAngle = false;
}

std::vector<float> Speeds(TVeskResistanceModule& Module) {
  std::vector<float> Result;
  float Speed = 0;
  Module.ForEachSpeed(Speed, [&] { Result.push_back(Speed); });
  return Result;
}

std::string Joined(const std::vector<std::string>& Lines) {
  std::string Result;
  for (const std::string& Line : Lines) Result += Line + "\n";
  return Result;
}

int Occurrences(const std::string& Text, const std::string& Part) {
  int N = 0;
  for (size_t At = Text.find(Part); At != std::string::npos; At = Text.find(Part, At + 1)) ++N;
  return N;
}

}  // namespace

// ITTC 1978 recommended procedures, fresh and sea water at 15 degrees C.
TEST(ResistanceEstimates, ViscosityOfFreshAndSeaWater) {
  TFakeModel Model;
  TVeskResistanceModule Module(&Model);
  EXPECT_NEAR(Module.InputData.GetKinematicViscosity(), 1.18831e-6, 1.18831e-6 * 1e-3);
  struct FreshWater : TFakeModel {
    float GetWaterDensity() const override { return 1.0f; }
  } Fresh;
  TVeskResistanceModule FreshModule(&Fresh);
  EXPECT_NEAR(FreshModule.InputData.GetKinematicViscosity(), 1.13902e-6, 1.13902e-6 * 1e-3);
}

// The ITTC-57 line: 0.075 / (log10 Rn - 2)^2, 0.003000 at 1e7 and 0.0015306 at 1e9.
TEST(ResistanceEstimates, FrictionLineAtPublishedReynoldsNumbers) {
  TFakeModel Model;
  TVeskResistanceModule Module(&Model);
  TVeskResistanceKaper& Method = Module.Kaper;
  Module.InputData.Lwl = 10;
  const double Nu = Module.InputData.GetKinematicViscosity();
  for (const auto& [Rn, Cf] : {std::pair{1e7, 0.003000}, std::pair{1e9, 0.0015306}}) {
    Method.Speed = static_cast<float>(Rn * Nu / 10 / Knot);
    EXPECT_NEAR(Method.GetFrictionCoefficient(), Cf, Cf * 1e-4) << Rn;
  }
  Method.Speed = 0;
  EXPECT_EQ(Method.GetFrictionCoefficient(), 0);
  EXPECT_EQ(Method.GetFrictionalResistance(), 0);
  EXPECT_FLOAT_EQ(Method.GetFroudeNumber(), 1e-6f);
}

// Holtrop & Mennen, "An approximate power prediction method" (1982), worked
// example: L 205 m, B 32 m, T 10 m, 37 500 m^3, CM 0.98, CWP 0.75, lcb -0.75 %.
TEST(ResistanceEstimates, HoltropMennenHalfAngleOfEntrance) {
  TFakeModel Model;
  TVeskResistanceModule Module(&Model);
  TVeskSharedInputData& D = Module.InputData;
  D.Lwl = D.Lpp = 205;
  D.Bwl = 32;
  D.Displacement = 37500 * 1.025f;
  D.MidshipArea = 0.98f * 32 * 10;
  D.WaterplaneArea = 0.75f * 205 * 32;
  D.LCB = 102.5f - 0.0075f * 205;
  EXPECT_NEAR(D.GetLCBPercent(), -0.75, 1e-4);
  EXPECT_NEAR(D.GetHalfEntranceAngle(), 12.08, 12.08 * 0.01);
}

TEST(ResistanceEstimates, EntranceAngleStaysWithinItsLimitsAndIsNeverNaN) {
  TFakeModel Model;
  TVeskResistanceModule Module(&Model);
  TVeskSharedInputData& D = Module.InputData;
  D.EstimateEntranceAngle = false;
  D.HalfEntranceAngle = 100;
  EXPECT_FLOAT_EQ(D.GetHalfEntranceAngle(), 89.99f);
  D.HalfEntranceAngle = -5;
  EXPECT_FLOAT_EQ(D.GetHalfEntranceAngle(), 0);
  D.EstimateEntranceAngle = true;
  SetDelftHull(D);
  D.Displacement = 0;  // no volume: a power of 0
  EXPECT_FLOAT_EQ(D.GetHalfEntranceAngle(), 89.99f);
  SetDelftHull(D);
  D.LCB = 9.9f;  // 1 - Cp - 0.0225 lcb below 0
  EXPECT_FLOAT_EQ(D.GetHalfEntranceAngle(), 89.99f);
  SetDelftHull(D);
  D.MidshipArea = 7 / (10 * 0.25f);  // Cp 0.25: the run length's denominator vanishes
  EXPECT_NEAR(D.GetPrismaticCoefficient(), 0.25, 1e-6);
  EXPECT_NEAR(D.GetRunLength(), 7.5, 1e-3);
  const float Angle = D.GetHalfEntranceAngle();
  EXPECT_FALSE(std::isnan(Angle));
  EXPECT_GE(Angle, 0);
  EXPECT_LE(Angle, 89.99f);
}

// The Delft worked hull at 6 knots, 15 degrees C, sea water: the series'
// definitions (Froude number on Lwl, friction on 0.7 Lwl).
TEST(ResistanceEstimates, DelftSeriesWorkedHull) {
  TFakeModel Model;
  TVeskResistanceModule Module(&Model);
  SetDelftHull(Module.InputData);
  EXPECT_NEAR(Module.InputData.GetVolume(), 7, 1e-5);
  EXPECT_NEAR(Module.InputData.GetPrismaticCoefficient(), 0.55, 1e-6);
  TVeskResistanceDelftSeries98& Delft = Module.DelftSeries98;
  Delft.Speed = 6;
  EXPECT_NEAR(Delft.GetFroudeNumber(), 0.31164, 1e-5);
  EXPECT_NEAR(Delft.GetFrictionalResistance(), 0.3309, 1e-4);
  EXPECT_NEAR(Delft.GetResiduaryResistance(), 0.2455, 1e-4);
  EXPECT_NEAR(Delft.GetTotalResistance(), 0.5764, 1e-4);
  EXPECT_NEAR(Delft.GetEffectivePower(), 1.779, 1e-3);
  EXPECT_NEAR(Delft.GetDeliveredPower(), 2.138, 1e-3);
  // 10 m at 5 knots.
  Delft.Speed = 5;
  EXPECT_NEAR(Delft.GetFroudeNumber(), 0.2597, 1e-4);
  // Valid up to Fn 0.6001; beyond it nothing counts.
  Delft.Speed = 0.6001f * std::sqrt(9.81f * 10) / Knot * 0.9999f;
  EXPECT_TRUE(Delft.IsValid(0));
  Delft.Speed = 0.6002f * std::sqrt(9.81f * 10) / Knot;
  EXPECT_FALSE(Delft.IsValid(0));
  EXPECT_EQ(Delft.GetTotalResistance(), 0);
}

TEST(ResistanceEstimates, DelftCoefficientsAtAndBetweenTheColumns) {
  for (int Row = 0; Row < 9; ++Row)
    for (int Column = 0; Column < 11; ++Column)
      EXPECT_NEAR(TVeskResistanceDelftSeries98::Coefficient(Row, 0.1f + 0.05f * Column), DelftResiduary[Row][Column],
                  1e-5)
          << Row << " " << Column;
  // Below the table the first segment goes on; above it there is nothing.
  const float A = DelftResiduary[1][0], B = DelftResiduary[1][1];
  EXPECT_NEAR(TVeskResistanceDelftSeries98::Coefficient(1, 0.05f), A - (B - A), 1e-5);
  EXPECT_EQ(TVeskResistanceDelftSeries98::Coefficient(1, 0.61f), 0);
}

TEST(ResistanceEstimates, DelftSeriesWithoutWaterplaneOrFlotationCentreGivesNoResiduary) {
  TFakeModel Model;
  TVeskResistanceModule Module(&Model);
  SetDelftHull(Module.InputData);
  Module.DelftSeries98.Speed = 6;
  Module.InputData.LCF = 10;  // at the forward perpendicular
  EXPECT_EQ(Module.DelftSeries98.GetResiduaryResistance(), 0);
  SetDelftHull(Module.InputData);
  Module.InputData.WaterplaneArea = 0;
  EXPECT_EQ(Module.DelftSeries98.GetResiduaryResistance(), 0);
}

// Kaper's canoe in a metric and in an imperial project.
TEST(ResistanceEstimates, KaperCanoe) {
  for (const bool Imperial : {false, true}) {
    TFakeModel Model;
    TVeskResistanceModule Module(&Model);
    SetCanoe(Module.InputData);
    if (Imperial) ToImperial(Model, Module);
    TVeskResistanceKaper& Kaper = Module.Kaper;
    EXPECT_NEAR(Module.InputData.GetPrismaticCoefficient(), 0.55, 1e-4) << Imperial;
    Kaper.Speed = 3;
    EXPECT_NEAR(Kaper.ResiduaryPounds(), 0.13358, 0.13358 * 1e-3) << Imperial;
    EXPECT_NEAR(Kaper.GetResiduaryResistance(), 5.944e-4, 5.944e-4 * 1e-3) << Imperial;
    Kaper.Speed = 5;
    EXPECT_NEAR(Kaper.ResiduaryPounds(), 2.1905, 2.1905 * 1e-3) << Imperial;
    EXPECT_NEAR(Kaper.GetResiduaryResistance(), 9.747e-3, 9.747e-3 * 1e-3) << Imperial;
    EXPECT_NEAR(Kaper.ForceInUnits(Kaper.GetResiduaryResistance()), Imperial ? 2.1905 : 9.747e-3,
                Imperial ? 2e-3 : 1e-5);
    EXPECT_TRUE(Kaper.IsValid(5.679f)) << Imperial;
    EXPECT_FALSE(Kaper.IsValid(5.681f)) << Imperial;
    Kaper.Speed = 5.681f;
    EXPECT_EQ(Kaper.GetTotalResistance(), 0);
    Kaper.Speed = 0;
    EXPECT_EQ(Kaper.GetResiduaryResistance(), 0);
  }
}

// Off the tables the edge rows and columns hold: finite values, no read outside.
TEST(ResistanceEstimates, KaperOffItsTables) {
  TFakeModel Model;
  TVeskResistanceModule Module(&Model);
  TVeskSharedInputData& D = Module.InputData;
  SetCanoe(D);
  D.Lwl = 16 * 0.304801f;  // 16 ft at 1 knot: below the first column of every table
  TVeskResistanceKaper& Kaper = Module.Kaper;
  Kaper.Speed = 1;
  const double Slow = Kaper.ResiduaryPounds();
  EXPECT_TRUE(std::isfinite(Slow) && Slow > 0);
  const auto AtCp = [&](float Cp) {
    D.MidshipArea = D.GetVolume() / (D.Lwl * Cp);
    return Kaper.ResiduaryPounds();
  };
  Kaper.Speed = 3;
  const double Low = AtCp(0.47f), Edge = AtCp(0.48f);
  EXPECT_GT(Low, 0) << "a fuller row holds, not nothing";
  EXPECT_NEAR(Low, Edge, Edge * 1e-4);  // the same factor row
  const double Full = AtCp(0.64f);
  EXPECT_NEAR(AtCp(0.70f), Full, Full * 1e-4);
  AtCp(0.55f);
  D.TransomArea = 0.05f * D.MidshipArea;
  const double Wide = Kaper.ResiduaryPounds();
  D.TransomArea = 0.04f * D.MidshipArea;
  EXPECT_NEAR(Wide, Kaper.ResiduaryPounds(), Wide * 1e-6);
  D.TransomArea = -0.01f * D.MidshipArea;
  const double Negative = Kaper.ResiduaryPounds();
  D.TransomArea = 0;
  EXPECT_NEAR(Negative, Kaper.ResiduaryPounds(), Negative * 1e-6);
  EXPECT_NEAR(Kaper.GetTransomRatio(), 0, 1e-9);
}

TEST(ResistanceEstimates, SpeedLoops) {
  TFakeModel Model;
  TVeskResistanceModule Module(&Model);
  Module.SetStartSpeed(0);
  Module.SetEndSpeed(20);
  Module.SetSpeedStep(3);
  EXPECT_EQ(Speeds(Module), (std::vector<float>{0, 3, 6, 9, 12, 15, 18}));
  Module.SetEndSpeed(1);
  Module.SetSpeedStep(0.5f);
  EXPECT_EQ(Speeds(Module), (std::vector<float>{0, 0.5f, 1}));
  // A step stored as 0 reads as 0.01; an end out of reach ends after the last point.
  Module.SpeedStep = 0;
  EXPECT_EQ(Speeds(Module).size(), 101u);
  Module.SpeedStep = 1;
  Module.EndSpeed = 1e30f;
  EXPECT_EQ(Speeds(Module).size(), size_t(TVeskResistanceModule::MaxSpeedPoints));
  Module.StartSpeed = 1e8f;  // a step lost in the speed's precision
  EXPECT_EQ(Speeds(Module).size(), 1u);
}

TEST(ResistanceEstimates, DeliveredPowerWithoutPropellers) {
  TFakeModel Model;
  TVeskResistanceModule Module(&Model);
  SetDelftHull(Module.InputData);
  TVeskResistanceDelftSeries98& Delft = Module.DelftSeries98;
  Delft.Speed = 6;
  EXPECT_NEAR(Delft.GetDeliveredPower(), Delft.GetEffectivePower() / (0.825 * Delft.GetRelativeRotativeEfficiency()),
              1e-5);
  Module.InputData.NumberOfPropellers = 2;
  Module.InputData.PropellerDiameter = 0.5f;
  const float Twin = Delft.GetDeliveredPower();
  EXPECT_GT(Twin, Delft.GetEffectivePower());
  EXPECT_TRUE(std::isfinite(Twin));
}

TEST(ResistanceEstimates, ReportTablesAtTwoSpeeds) {
  for (const bool Imperial : {false, true}) {
    TFakeModel Model;
    TVeskResistanceModule Module(&Model);
    SetCanoe(Module.InputData);
    if (Imperial) ToImperial(Model, Module);
    Module.SetStartSpeed(3);
    Module.SetEndSpeed(5);
    Module.SetSpeedStep(2);
    Module.HollenBach.Enabled = false;
    TRecordingCanvasFactory Canvases;
    const TVeskReport Report = Module.CreateReport();
    const std::string Text = Joined(Report.Lines);
    EXPECT_EQ(Report.Title, "Resistance calculations");
    EXPECT_EQ(Report.Lines.front(), "<html>");
    EXPECT_EQ(Report.Lines[1], "<body>");
    EXPECT_EQ(Report.Lines.back(), "</html>");
    EXPECT_NE(Text.find("<b>Resistance according to Delft Series (&#39;98)</b>"), std::string::npos) << Text;
    EXPECT_NE(Text.find("colspan=7"), std::string::npos);
    EXPECT_NE(Text.find("<b>Resistance according to Kaper</b>"), std::string::npos);
    EXPECT_NE(Text.find(HTMLTableRow(-1, {"V", "v", "Fn", "Rf", "Rr", "Rtotal", "Pe"}, {}, {"center"})),
              std::string::npos);
    const std::string Unit = Imperial ? "[Lbs]" : "[kN]";
    EXPECT_NE(Text.find(HTMLTableRow(-1, {"kn.", "m/s", "", Unit, Unit, Unit}, {}, {"center"})), std::string::npos)
        << Text;
    // Two speeds in each table.
    EXPECT_EQ(Occurrences(Text, "<td align=\"right\">3.00</td>"), 2);
    EXPECT_EQ(Occurrences(Text, "<td align=\"right\">5.00</td>"), 2);
    EXPECT_EQ(Occurrences(Text, "<td align=\"right\">1.543</td>"), 2);  // 3 knots in m/s
    // Kaper's residuary resistance: kN with 4 decimals, or pounds with 2.
    EXPECT_NE(Text.find(Imperial ? ">0.13</td>" : ">0.0006</td>"), std::string::npos) << Text;
    EXPECT_NE(Text.find(Imperial ? ">2.19</td>" : ">0.0097</td>"), std::string::npos) << Text;
    // One picture of 1260 x 920, shown at half its size.
    ASSERT_EQ(Report.Pictures.size(), 1u);
    EXPECT_EQ(Report.Pictures[0]->Width(), 1260);
    EXPECT_EQ(Report.Pictures[0]->Height(), 920);
    EXPECT_EQ(Occurrences(Text, "<img border=0 src=\"Resistance curve "), 1);
    EXPECT_NE(Text.find("\" alt=\"Resistance curve\" width=\"630\" height=\"460\">"), std::string::npos);
    EXPECT_NE(Text.find("</center>\n<br><br>\n</body>\n</html>\n"), std::string::npos);
    EXPECT_FLOAT_EQ(Module.Speed, 7);  // the first speed beyond the range
  }
}

TEST(ResistanceEstimates, AReportOfNoMethodHoldsOnlyThePicture) {
  TFakeModel Model;
  TVeskResistanceModule Module(&Model);
  Module.DelftSeries98.Enabled = Module.Kaper.Enabled = false;
  TRecordingCanvasFactory Canvases;
  const TVeskReport Report = Module.CreateReport();
  EXPECT_EQ(Joined(Report.Lines).find("<table"), std::string::npos);
  EXPECT_EQ(Report.Pictures.size(), 1u);
}

TEST(ResistanceEstimates, CurvePictureSeriesAndTitles) {
  struct Case {
    uint8_t Mode;
    TVeskUnitSystem Units;
    std::string YTitle;
  };
  for (const Case& C : {Case{0, usMetric, "Resistance kN"}, Case{0, usImperial, "Resistance [Lbs]"},
                        Case{1, usMetric, "Pe kW"}, Case{2, usImperial, "Pd kW"}}) {
    TFakeModel Model;
    TVeskResistanceModule Module(&Model);
    SetDelftHull(Module.InputData);
    Model.Units = C.Units;
    Module.Display.Mode = C.Mode;
    Module.SetEndSpeed(6);
    TRecordingCanvasFactory Canvases;
    const std::unique_ptr<Bitmap> Picture = Module.CreateGraphBitmap(1260, 920);
    EXPECT_EQ(Picture->Width(), 1260);
    bool Title = false;
    for (const std::string& Call : Canvases.Calls)
      Title |= Call.rfind("TextOutRotated(", 0) == 0 && Call.find(",90,\"" + C.YTitle + "\")") != std::string::npos;
    EXPECT_TRUE(Title) << C.YTitle;
    const std::string All = Joined(Canvases.Calls);
    EXPECT_NE(All.find("\"Speed [knots]\""), std::string::npos);
    EXPECT_NE(All.find("\"Resistance\""), std::string::npos);
    // The two evaluated curves carry their names; the three others have no points.
    EXPECT_NE(All.find("\"Delft Series ('98)\""), std::string::npos);
    EXPECT_NE(All.find("\"Kaper\""), std::string::npos);
    EXPECT_EQ(All.find("\"Hollenbach\""), std::string::npos);
    // Delft takes the fourth automatic colour and marker style, Kaper the fifth: the
    // markers of 0..6 knots are triangles pointing down in blue, and crosses.
    EXPECT_GT(Canvases.Count("SetBrushColor(0xEB2300)"), 0);
    int DownTriangles = 0;
    for (const std::string& Call : Canvases.Calls) DownTriangles += Call.rfind("Polygon((", 0) == 0;
    EXPECT_EQ(DownTriangles, 7) << C.YTitle;
    EXPECT_FLOAT_EQ(Module.Speed, 7);
  }
}

// The compiled tables hold every cell of the tables' text.
TEST(ResistanceEstimates, TablesMatchTheirText) {
  std::ifstream In(TestDataDir() / "analysis" / "resistance_tables.md");
  ASSERT_TRUE(In) << "resistance_tables.md";
  std::string Line, Name;
  int Row = 0, Checked = 0;
  while (std::getline(In, Line)) {
    if (Line.rfind("## ", 0) == 0) {
      Name = Line.substr(3);
      Row = 0;
      continue;
    }
    if (Line.rfind("| ", 0) != 0 || Line.rfind("| Fn", 0) == 0 || Line.rfind("| Cp", 0) == 0 ||
        Line.rfind("| AT", 0) == 0)
      continue;
    std::vector<double> Cells;
    std::stringstream Parts(Line.substr(1));
    std::string Cell;
    std::getline(Parts, Cell, '|');  // the row's name
    while (std::getline(Parts, Cell, '|'))
      if (Cell.find_first_not_of(' ') != std::string::npos) Cells.push_back(std::stod(Cell));
    for (size_t Column = 0; Column < Cells.size(); ++Column) {
      double Compiled = 0;
      if (Name == "DelftResiduary") Compiled = DelftResiduary[Row][Column];
      if (Name == "KaperA") Compiled = KaperA[Row][Column];
      if (Name == "KaperB") Compiled = KaperB[Row][Column];
      if (Name == "KaperC") Compiled = KaperC[Row][Column];
      if (Name == "KaperD") Compiled = KaperD[Row][Column];
      EXPECT_NEAR(Compiled, Cells[Column], 1e-6) << Name << " " << Row << " " << Column;
      ++Checked;
    }
    ++Row;
  }
  EXPECT_EQ(Checked, 9 * 11 + 3 * 17 * 14 + 5 * 15);
}

TEST(ResistanceEstimates, ShowReportHandsTheReportOver) {
  TFakeModel Model;
  TVeskResistanceModule Module(&Model);
  TRecordingCanvasFactory Canvases;
  std::string Title;
  size_t Lines = 0, Pictures = 0;
  Module.ShowReport([&](const std::vector<std::string>& L, const std::string& T, TVeskReportPictures P) {
    Title = T;
    Lines = L.size();
    Pictures = P.size();
  });
  EXPECT_EQ(Title, "Resistance calculations");
  EXPECT_GT(Lines, 8u);
  EXPECT_EQ(Pictures, 1u);
  Module.ShowReport(nullptr);  // nobody to show it to: nothing happens
}
