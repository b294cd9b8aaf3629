// A waterplane above the whole hull: the body is the hull closed at its rim, open
// deck and all, and no leak is reported. Being a closed body, it does not depend on
// how far above the hull the water stands, nor on heel or trim.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "analysis/hydrostatic_calc.h"
#include "geometry/mesh/poly_mesh.h"
#include "geometry/subdivision/face.h"
#include "hull_fixtures.h"
#include "model/model_file.h"
#include "support/scripted_messages.h"

namespace {

struct TCondition {
  float Heel, Trim;
};

// Upright, heeled, heeled the other way and trimmed.
const TCondition Conditions[] = {{0, 0}, {20, 0}, {-10, 1.5f}};

// The hull of the hydrostatic layers, both sides, with every opening capped:
// built, closed and measured by the mesh routines.
TVeskMeshProperties ClosedHull(TVeskCraft& Craft) {
  TFasterList<TVeskSubdivisionControlFace> Faces;
  for (TVeskSubdivisionLayer* Layer : Craft.GetSurface().Layers())
    if (Layer->FGetUseForHydrostatics())
      for (TVeskSubdivisionControlFace* Face : Layer->Faces()) Faces.Add(Face);
  TVeskPolyMesh Mesh;
  Mesh.CopySubdivisionMesh(true, Faces);
  EXPECT_EQ(Mesh.CloseOpenings(), 0);
  EXPECT_TRUE(Mesh.FGetIsClosed());
  TVeskMeshProperties Properties;
  Mesh.CalculateProperties(Properties);
  return Properties;
}

// At Draft (far enough above the hull for the condition), with every check that
// holds for any hull under water.
TVeskHydrostaticsData Submerged(TVeskCraft& Craft, float Draft, const TCondition& Condition) {
  TVeskHydrostaticCalc Calc(&Craft);
  Calc.SetDraft(Draft);
  Calc.SetHeelingAngle(Condition.Heel);
  Calc.SetTrim(Condition.Trim);
  Calc.Calculate();
  EXPECT_TRUE(Calc.GetCalculated());
  EXPECT_EQ(Calc.GetErrors(), 0) << "heel " << Condition.Heel << ", trim " << Condition.Trim;
  EXPECT_EQ(Calc.Data.LengthWaterline, 0);
  EXPECT_EQ(Calc.Data.BeamWaterline, 0);
  return Calc.Data;
}

// So high that the heeled or trimmed waterplane still clears every point.
float DraftAbove(TVeskCraft& Craft) {
  T3DCoordinate Min, Max;
  Craft.GetSurface().Extents(Min, Max);
  return Max.Z + (Max.X - Min.X) + 2 * (Max.Y - Min.Y) + 1;
}

void ExpectNearRelative(double Actual, double Expected, double Relative, const std::string& What) {
  EXPECT_NEAR(Actual, Expected, Relative * std::max(1.0, std::fabs(Expected))) << What;
}

constexpr float L = 20, B = 6, D = 4, T = 2;

class OpenBox : public testing::TestWithParam<bool> {
protected:
  OpenBox() : Craft(MakeHullCraft()) {
    SetMainDimensions(*Craft, L, B, T);
    BuildBox(*Craft, L, B, D, GetParam(), Unmoved, true);
  }
  TScriptedMessages Messages;
  std::unique_ptr<TVeskCraft> Craft;
};

TEST_P(OpenBox, UnderWaterIsTheBoxClosedAtItsRim) {
  const TVeskMeshProperties Closed = ClosedHull(*Craft);
  ExpectNearRelative(Closed.Volume, L * B * D, 1e-5, "closed by the mesh");
  for (const TCondition& Condition : Conditions) {
    const std::string At = " at heel " + std::to_string(Condition.Heel) + ", trim " + std::to_string(Condition.Trim);
    const TVeskHydrostaticsData H = Submerged(*Craft, DraftAbove(*Craft), Condition);
    ExpectNearRelative(H.Volume, L * B * D, 1e-5, "volume" + At);
    ExpectNearRelative(H.Volume, Closed.Volume, 1e-6, "volume against the mesh" + At);
    ExpectNearRelative(H.CenterOfBuoyancy.X, L / 2, 1e-5, "LCB" + At);
    ExpectNearRelative(H.CenterOfBuoyancy.Y, 0, 1e-5, "TCB" + At);
    ExpectNearRelative(H.CenterOfBuoyancy.Z, D / 2, 1e-5, "KB" + At);
    // The shell has no deck.
    ExpectNearRelative(H.WettedSurface, L * B + 2 * L * D + 2 * B * D, 1e-5, "wetted surface" + At);
  }
}

INSTANTIATE_TEST_SUITE_P(Sides, OpenBox, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& Info) {
                           return std::string(Info.param ? "OneSide" : "TwoSides");
                         });

class ExampleUnderWater : public testing::TestWithParam<const char*> {
protected:
  ExampleUnderWater() : Craft(MakeHullCraft()) {}
  void SetUp() override {
    const std::filesystem::path File =
        TestDataDir().parent_path().parent_path() / "examples" / (std::string(GetParam()) + ".vsk");
    ASSERT_TRUE(TVeskModelFile::Load(*Craft, File)) << File;
    Craft->Rebuild();
  }
  TScriptedMessages Messages;
  std::unique_ptr<TVeskCraft> Craft;
};

TEST_P(ExampleUnderWater, IsTheHullClosedAtItsRim) {
  const TVeskMeshProperties Closed = ClosedHull(*Craft);
  const float Length = Craft->GetProjectSettings().GetLength();
  TVeskHydrostaticCalc Design(Craft.get());
  Design.SetDraft(Craft->GetProjectSettings().GetDraft());
  Design.Calculate();
  ASSERT_EQ(Design.GetErrors(), 0);
  EXPECT_GT(Closed.Volume, 1.5f * Design.Data.Volume) << "the whole hull holds more than its part below the design draft";
  for (const TCondition& Condition : Conditions) {
    const std::string At = " at heel " + std::to_string(Condition.Heel) + ", trim " + std::to_string(Condition.Trim);
    const TVeskHydrostaticsData H = Submerged(*Craft, DraftAbove(*Craft), Condition);
    ExpectNearRelative(H.Volume, Closed.Volume, 1e-6, "volume" + At);
    EXPECT_NEAR(H.CenterOfBuoyancy.X, Closed.VolumeCenter.X, 1e-5 * Length) << "LCB" << At;
    EXPECT_NEAR(H.CenterOfBuoyancy.Y, 0, 1e-5 * Length) << "TCB" << At;
    EXPECT_NEAR(H.CenterOfBuoyancy.Z, Closed.VolumeCenter.Z, 1e-5 * Length) << "KB" << At;
  }
}

INSTANTIATE_TEST_SUITE_P(Examples, ExampleUnderWater, testing::Values("yacht", "hardchine", "ship"),
                         [](const testing::TestParamInfo<const char*>& Info) { return std::string(Info.param); });

// A curved hull whose rim is level: closed at its rim it is the form up to the
// height of the net, 0 <= z <= 1.5 T, with the integrals of the Wigley form.
TEST(WigleyUnderWater, HoldsTheFormUpToItsRim) {
  constexpr float WL = 40, WB = 4, WT = 2.5f;
  TScriptedMessages Messages;
  auto Craft = MakeHullCraft();
  SetMainDimensions(*Craft, WL, WB, WT);
  BuildWigley(*Craft, WL, WB, WT, true);
  Craft->SetPrecision(fpVeryHigh);
  const TVeskHydrostaticsData H = Submerged(*Craft, 3 * WT, TCondition{0, 0});
  ExpectNearRelative(H.Volume, 0.75 * WL * WB * WT, 0.005, "volume");
  ExpectNearRelative(H.CenterOfBuoyancy.Z, 0.875 * WT, 0.005, "KB");
  ExpectNearRelative(H.CenterOfBuoyancy.X, WL / 2, 0.005, "LCB");
}

}  // namespace
