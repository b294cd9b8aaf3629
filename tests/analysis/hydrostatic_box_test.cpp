// Hydrostatics of a box barge against its closed forms: every result is exact for a
// box, at any precision, on one side in a symmetric layer or on both sides.

#include <gtest/gtest.h>

#include <cmath>

#include "analysis/hydrostatic_calc.h"
#include "hull_fixtures.h"
#include "support/scripted_messages.h"

namespace {

constexpr float L = 20, B = 6, D = 4, T = 2;

struct TBoxCase {
  const char* Name;
  bool OneSide;
  TVeskPrecisionType Precision;
};

class BoxBarge : public testing::TestWithParam<TBoxCase> {
protected:
  BoxBarge() : Craft(MakeHullCraft()) {
    SetMainDimensions(*Craft, L, B, T);
    BuildBox(*Craft, L, B, D, GetParam().OneSide);
    Craft->SetPrecision(GetParam().Precision);
  }

  TScriptedMessages Messages;
  std::unique_ptr<TVeskCraft> Craft;
};

void ExpectNear(float Actual, double Expected, double Relative, const char* What) {
  EXPECT_NEAR(Actual, Expected, Relative * std::max(1.0, std::fabs(Expected))) << What;
}

TEST_P(BoxBarge, EveryResultAtTheDesignDraftIsExact) {
  TVeskHydrostaticCalc Calc(Craft.get());
  Calc.SetDraft(T);
  Calc.CalculationSet = hcStandard | hcLateralPlane;
  Calc.Calculate();
  const TVeskHydrostaticsData& H = Calc.Data;
  ASSERT_TRUE(Calc.GetCalculated());
  ASSERT_EQ(Calc.GetErrors(), 0);
  // Sections are integrated along their splines, a little less exactly than the body.
  const double V = L * B * T, Tol = 1e-5, SectionTol = 1e-4;
  ExpectNear(H.Volume, V, Tol, "volume");
  ExpectNear(H.Displacement, V * 1.025, Tol, "displacement");
  ExpectNear(H.CenterOfBuoyancy.X, L / 2, Tol, "LCB");
  ExpectNear(H.CenterOfBuoyancy.Y, 0, Tol, "TCB");
  ExpectNear(H.CenterOfBuoyancy.Z, T / 2, Tol, "KB");
  ExpectNear(H.LCBPercentage, 0, Tol, "LCB %");
  ExpectNear(H.LengthWaterline, L, Tol, "LWL");
  ExpectNear(H.BeamWaterline, B, Tol, "BWL");
  ExpectNear(H.WettedSurface, L * B + 2 * L * T + 2 * B * T, Tol, "wetted surface");
  ExpectNear(H.WaterplaneArea, L * B, Tol, "waterplane area");
  ExpectNear(H.CenterOfFloatation.X, L / 2, Tol, "LCF");
  ExpectNear(H.TransverseInertia, L * B * B * B / 12, SectionTol, "transverse inertia");
  ExpectNear(H.LongitudinalInertia, B * L * L * L / 12, SectionTol, "longitudinal inertia");
  ExpectNear(H.BMt, B * B / (12 * T), SectionTol, "BMt");
  ExpectNear(H.KMt, T / 2 + B * B / (12 * T), SectionTol, "KMt");
  ExpectNear(H.KMl, T / 2 + L * L / (12 * T), SectionTol, "KMl");
  ExpectNear(H.MidshipArea, B * T, Tol, "midship area");
  ExpectNear(H.MidshipCenter.Z, T / 2, Tol, "midship centre");
  for (float C : {H.BlockCoefficient, H.PrismaticCoefficient, H.MidshipCoefficient, H.WaterplaneCoefficient,
                  H.VertPrismaticCoefficient})
    ExpectNear(C, 1, Tol, "form coefficient");
  ExpectNear(H.TonsPerImmersion, L * B * 0.01 * 1.025, Tol, "tonnes per cm");
  ExpectNear(H.MomentToChangeTrim, std::sin(std::atan(0.01 / L)) * (L * L / (12 * T)) * V * 1.025, 1e-4, "MCT");
  ExpectNear(H.EntranceAngle, 90, Tol, "entrance angle of a square bow");
  ExpectNear(H.LateralArea, L * T, Tol, "lateral area");
  ExpectNear(H.LateralCenter.X, L / 2, Tol, "centre of effort x");
  ExpectNear(H.LateralCenter.Z, T / 2, Tol, "centre of effort z");
  ExpectNear(H.SubmergedMax.Z - H.SubmergedMin.Z, T, Tol, "submerged depth");
}

TEST_P(BoxBarge, DraftAboveTheDeckCountsTheWholeBody) {
  TVeskHydrostaticCalc Calc(Craft.get());
  Calc.SetDraft(D + 1);
  Calc.Calculate();
  EXPECT_EQ(Calc.GetErrors(), 0);
  ExpectNear(Calc.Data.Volume, L * B * D, 1e-5, "volume");
  ExpectNear(Calc.Data.WettedSurface, 2 * (L * B + L * D + B * D), 1e-5, "whole surface");
  EXPECT_EQ(Calc.Data.LengthWaterline, 0);
  EXPECT_EQ(Calc.Data.BeamWaterline, 0);
  EXPECT_EQ(Calc.Data.LCBPercentage, 0);
}

INSTANTIATE_TEST_SUITE_P(Sides, BoxBarge,
                         testing::Values(TBoxCase{"OneSideLow", true, fpLow}, TBoxCase{"TwoSidesLow", false, fpLow},
                                         TBoxCase{"OneSideHigh", true, fpHigh}),
                         [](const testing::TestParamInfo<TBoxCase>& Info) { return std::string(Info.param.Name); });

class BoxOptions : public testing::Test {
protected:
  BoxOptions() : Craft(MakeHullCraft()) {
    SetMainDimensions(*Craft, L, B, T);
    BuildBox(*Craft, L, B, D, true);
  }
  TScriptedMessages Messages;
  std::unique_ptr<TVeskCraft> Craft;
};

TEST_F(BoxOptions, AppendagesScaleTheVolumeButNotTheMetacentricRadius) {
  Craft->GetProjectSettings().SetAppendageCoefficient(1.02f);
  TVeskHydrostaticCalc Calc(Craft.get());
  Calc.SetDraft(T);
  Calc.Calculate();
  ExpectNear(Calc.Data.Volume, L * B * T * 1.02, 1e-5, "volume");
  ExpectNear(Calc.Data.Displacement, L * B * T * 1.02 * 1.025, 1e-5, "displacement");
  ExpectNear(Calc.Data.BMt, B * B / (12 * T), 1e-4, "BMt");
}

TEST_F(BoxOptions, ShellVolumeIsTheWettedSurfaceTimesTheThickness) {
  Craft->GetProjectSettings().SetShellThickness(0.01f);
  TVeskHydrostaticCalc Calc(Craft.get());
  Calc.SetDraft(T);
  Calc.Calculate();
  ExpectNear(Calc.Data.Volume, L * B * T + 0.01 * (L * B + 2 * L * T + 2 * B * T), 1e-5, "volume with shell");
}

TEST_F(BoxOptions, HeeledBoxKeepsItsVolumeAtTheSameMeanDraftWhileTheDeckStaysDry) {
  TVeskHydrostaticCalc Calc(Craft.get());
  Calc.SetDraft(T);
  Calc.SetHeelingAngle(10);
  Calc.Calculate();
  ASSERT_EQ(Calc.GetErrors(), 0);
  // A wedge moves from the rising to the immersed side; the volume stays.
  ExpectNear(Calc.Data.Volume, L * B * T, 1e-5, "volume");
  EXPECT_GT(Calc.Data.CenterOfBuoyancy.Y, 0.1f) << "port goes down, the centre of buoyancy follows";
  // Beam on the heeled waterplane: B / cos(heel).
  ExpectNear(Calc.Data.BeamWaterline, B / std::cos(10 * M_PI / 180), 1e-4, "heeled beam");
}

TEST_F(BoxOptions, TrimmedBoxImmersesTheBow) {
  TVeskHydrostaticCalc Calc(Craft.get());
  Calc.SetDraft(T);
  Calc.SetTrim(1);
  Calc.Calculate();
  ASSERT_EQ(Calc.GetErrors(), 0);
  ExpectNear(Calc.Data.Volume, L * B * T, 1e-5, "volume");
  // Drafts 1.5 aft and 2.5 forward: the centroid of the trapezoid.
  ExpectNear(Calc.Data.CenterOfBuoyancy.X, L * (1.5 + 2 * 2.5) / (3 * (1.5 + 2.5)), 1e-5, "LCB");
  EXPECT_LT(Calc.GetTrimAngle(), 0);
}

TEST_F(BoxOptions, ActualDimensionsGiveTheCoefficientsOfTheSubmergedBody) {
  // Project dimensions that are not the box's.
  Craft->GetProjectSettings().SetLength(25);
  Craft->GetProjectSettings().SetBeam(7);
  Craft->GetProjectSettings().SetCoefficientBasis(1);
  TVeskHydrostaticCalc Calc(Craft.get());
  Calc.SetDraft(T);
  Calc.Calculate();
  ASSERT_EQ(Calc.GetErrors(), 0);
  for (float C : {Calc.Data.BlockCoefficient, Calc.Data.PrismaticCoefficient, Calc.Data.MidshipCoefficient,
                  Calc.Data.WaterplaneCoefficient})
    ExpectNear(C, 1, 1e-5, "coefficient on actual dimensions");
}

TEST_F(BoxOptions, WaterplaneThroughARowOfPointsKeepsThemAsWaterlinePoints) {
  // The net has a row of points at a third of the depth.
  const float Draft = D * 1 / 3;
  TVeskHydrostaticCalc Calc(Craft.get());
  Calc.SetDraft(Draft);
  Calc.Calculate();
  ASSERT_EQ(Calc.GetErrors(), 0);
  ExpectNear(Calc.Data.Volume, L * B * Draft, 1e-5, "volume");
  ExpectNear(Calc.Data.LengthWaterline, L, 1e-5, "LWL");
  ExpectNear(Calc.Data.BeamWaterline, B, 1e-5, "BWL");
  ExpectNear(Calc.Data.WettedSurface, L * B + 2 * (L + B) * Draft, 1e-5, "wetted surface");
}

}  // namespace
