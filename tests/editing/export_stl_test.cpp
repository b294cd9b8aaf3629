// STL files of closed hulls as an independent mesh checker reads them: one closed,
// consistently turned part whose volume is our own.

#include <charconv>
#include <cmath>
#include <regex>

#include "analysis/hydrostatic_calc.h"
#include "analysis/hull_fixtures.h"
#include "export_fixture.h"
#include "support/external_tool.h"

namespace {

struct TAdmeshFigures {
  int Degenerate = -1, Disconnected = -1, Reversed = -1, Backwards = -1, Parts = -1;
  double Volume = -1;
};

// "Label : value" of admesh's report; the first column is what the file held.
double Figure(const std::string& Report, const std::string& Label) {
  const std::regex Pattern(Label + R"(\s*:\s*(-?[0-9.]+))");
  std::smatch Match;
  if (!std::regex_search(Report, Match, Pattern)) {
    ADD_FAILURE() << "no \"" << Label << "\" in\n" << Report;
    return -1;
  }
  const std::string Text = Match[1];
  double Value = -1;
  std::from_chars(Text.data(), Text.data() + Text.size(), Value);  // the German locale is on
  return Value;
}

TAdmeshFigures Admesh(const std::string& File) {
  const TToolRun Run = RunTool("/usr/bin/admesh", {File});
  EXPECT_EQ(Run.ExitCode, 0) << Run.Output;
  TAdmeshFigures F;
  F.Degenerate = static_cast<int>(Figure(Run.Output, "Degenerate facets"));
  F.Disconnected = static_cast<int>(Figure(Run.Output, "Total disconnected facets"));
  F.Reversed = static_cast<int>(Figure(Run.Output, "Facets reversed"));
  F.Backwards = static_cast<int>(Figure(Run.Output, "Backwards edges"));
  F.Parts = static_cast<int>(Figure(Run.Output, "Number of parts"));
  F.Volume = Figure(Run.Output, "Volume");
  return F;
}

class STLExport : public ExportTest {
protected:
  // Our volume of the hull wholly under water.
  double HydrostaticVolume() {
    T3DCoordinate Min, Max;
    Model->HullExtents(Min, Max);
    SetMainParticulars(Max.X - Min.X, Max.Y - Min.Y, 1);
    TVeskHydrostaticCalc Calc(Model.get());
    Calc.SetDraft(Max.Z + 1);
    Calc.Calculate();
    return Calc.Data.Volume;
  }
  void ExpectClosedPart(const std::string& Name, double Volume) {
    FileDialogs.Answer(File(Name));
    Edit->ExportSTL();
    const std::string Text = ReadFile(File(Name));
    ASSERT_FALSE(Text.empty());
    EXPECT_EQ(Text.find("-0 "), std::string::npos);
    EXPECT_EQ(Text.find("-0\r"), std::string::npos);
    EXPECT_EQ(Text.find(','), std::string::npos);
    const TAdmeshFigures F = Admesh(File(Name));
    EXPECT_EQ(F.Degenerate, 0);
    EXPECT_EQ(F.Disconnected, 0);
    EXPECT_EQ(F.Reversed, 0);
    EXPECT_EQ(F.Backwards, 0);
    EXPECT_EQ(F.Parts, 1);
    EXPECT_NEAR(F.Volume, Volume, 0.005 * Volume);
  }
};

TEST_F(STLExport, TheBoxOfTheAddBoxCommandIsOneClosedPartOfVolume24) {
  ASSERT_TRUE(GermanLocale);
  Dialogs.Boxes.push_back(TVeskBoxValues{{0, 0, 0}, {2, 3, 4}, false});
  Edit->AddBox();
  for (TVeskSubdivisionLayer* Layer : Surface().Layers()) Layer->FSetSymmetric(false);
  ExpectClosedPart("box.stl", 24);
}

TEST_F(STLExport, TheBothSidesBargeIsOneClosedPartOfItsHydrostaticVolume) {
  ASSERT_TRUE(GermanLocale);
  BuildBox(*Model, 20, 6, 4, false);
  // A face turned the wrong way: the silent check turns it back before writing.
  Surface().FGetControlFace(5)->FlipNormal();
  Model->SetBuild(false);
  ExpectClosedPart("barge.stl", HydrostaticVolume());
}

TEST_F(STLExport, ABothSidesWigleyHullWithAFlatDeckIsOneClosedPartOfItsHydrostaticVolume) {
  ASSERT_TRUE(GermanLocale);
  constexpr int NX = 17, NZ = 9;
  constexpr float L = 20, B = 2, T = 1.25f;
  BuildWigley(*Model, L, B, T, false, NX, NZ);
  // The deck joins the two sheer lines: quads, and a triangle at either end where
  // the sides meet on the centre plane.
  const float Top = 1.5f * T;
  auto SheerPoint = [&](int J, float Side) -> TVeskSubdivisionControlPoint* {
    const float X = L * J / (NX - 1);
    TVeskSubdivisionControlPoint* Best = nullptr;
    for (TVeskSubdivisionControlPoint* P : Surface().ControlPoints()) {
      const T3DCoordinate& C = P->FGetCoordinate();
      if (std::fabs(C.X - X) > 1e-4f || std::fabs(C.Z - Top) > 1e-4f || C.Y * Side < -1e-6f) continue;
      if (!Best || std::fabs(C.Y) > std::fabs(Best->FGetCoordinate().Y)) Best = P;
    }
    return Best;
  };
  for (int J = 0; J + 1 < NX; ++J) {
    TFasterList<TVeskSubdivisionControlPoint> Corners;
    for (TVeskSubdivisionControlPoint* P : {SheerPoint(J, 1), SheerPoint(J + 1, 1), SheerPoint(J + 1, -1),
                                            SheerPoint(J, -1)})
      if (P && Corners.IndexOf(P) < 0) Corners.Add(P);
    ASSERT_GE(Corners.Count(), 3);
    Surface().AddControlFaceFromPoints(Corners, true);
  }
  Model->SetPrecision(fpHigh);
  Model->SetBuild(false);
  ExpectClosedPart("wigley.stl", HydrostaticVolume());
}

}  // namespace
