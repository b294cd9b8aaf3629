// Hydrostatics of a Wigley hull against the integrals of its form, heeled and
// trimmed against the same hull turned into the floating position, and a
// symmetric layer against the same hull modelled on both sides.

#include <gtest/gtest.h>

#include <cmath>

#include "analysis/hydrostatic_calc.h"
#include "hull_fixtures.h"
#include "support/scripted_messages.h"

namespace {

constexpr double L = 40, B = 4, T = 2.5;

// The wetted surface of both sides up to the draft, by the midpoint rule on a grid
// far finer than any refinement of the net.
double WigleyWettedSurface() {
  const int NX = 2000, NZ = 1000;
  const double DX = L / NX, DZ = T / NZ;
  double Sum = 0;
  for (int i = 0; i < NX; ++i)
    for (int k = 0; k < NZ; ++k) {
      const double X = (i + 0.5) * DX, Z = (k + 0.5) * DZ;
      const double Xi = 2 * X / L - 1, S = (Z - T) / T;
      const double Yx = B / 2 * (-2 * Xi) * (2 / L) * (1 - S * S);
      const double Yz = B / 2 * (1 - Xi * Xi) * (-2 * S / T);
      Sum += std::sqrt(1 + Yx * Yx + Yz * Yz);
    }
  return 2 * Sum * DX * DZ;
}

void ExpectWithin(double Actual, double Expected, double Relative, const char* What) {
  EXPECT_NEAR(Actual, Expected, Relative * std::fabs(Expected)) << What;
}

class WigleyHull : public testing::Test {
protected:
  std::unique_ptr<TVeskCraft> Build(bool OneSide, TVeskPrecisionType Precision,
                                    const TPlacement& Place = Unmoved) {
    auto Craft = MakeHullCraft();
    SetMainDimensions(*Craft, L, B, T);
    BuildWigley(*Craft, L, B, T, OneSide, 33, 17, Place);
    Craft->SetPrecision(Precision);
    return Craft;
  }
  TScriptedMessages Messages;
};

TEST_F(WigleyHull, ResultsAtTheDesignDraftFollowTheIntegralsOfTheForm) {
  auto Craft = Build(true, fpVeryHigh);
  TVeskHydrostaticCalc Calc(Craft.get());
  Calc.SetDraft(T);
  Calc.Calculate();
  ASSERT_EQ(Calc.GetErrors(), 0);
  const TVeskHydrostaticsData& H = Calc.Data;
  const double Tol = 0.005;
  ExpectWithin(H.Volume, 4.0 / 9 * L * B * T, Tol, "volume");
  ExpectWithin(H.BlockCoefficient, 4.0 / 9, Tol, "Cb");
  ExpectWithin(H.PrismaticCoefficient, 2.0 / 3, Tol, "Cp");
  ExpectWithin(H.MidshipCoefficient, 2.0 / 3, Tol, "Cm");
  ExpectWithin(H.WaterplaneCoefficient, 2.0 / 3, Tol, "Cwp");
  ExpectWithin(H.VertPrismaticCoefficient, 2.0 / 3, Tol, "vertical prismatic");
  ExpectWithin(H.CenterOfBuoyancy.Z, 5 * T / 8, Tol, "KB");
  ExpectWithin(H.CenterOfBuoyancy.X, L / 2, Tol, "LCB");
  ExpectWithin(H.CenterOfFloatation.X, L / 2, Tol, "LCF");
  ExpectWithin(H.BMt, 3 * B * B / (35 * T), Tol, "BMt");
  ExpectWithin(H.KMl - H.CenterOfBuoyancy.Z, 3 * L * L / (40 * T), Tol, "BMl");
  ExpectWithin(H.TransverseInertia, 4 * B * B * B * L / 105, Tol, "transverse inertia");
  ExpectWithin(H.LongitudinalInertia, B * L * L * L / 30, Tol, "longitudinal inertia");
  ExpectWithin(H.WaterplaneArea, 2.0 / 3 * L * B, Tol, "waterplane area");
  ExpectWithin(H.MidshipArea, 2.0 / 3 * B * T, Tol, "midship area");
  ExpectWithin(H.LengthWaterline, L, Tol, "LWL");
  ExpectWithin(H.BeamWaterline, B, Tol, "BWL");
  ExpectWithin(H.WettedSurface, WigleyWettedSurface(), Tol, "wetted surface");
  EXPECT_NEAR(H.CenterOfBuoyancy.Y, 0, 1e-4);
  // Half angle of entrance: atan(2B/L).
  EXPECT_NEAR(H.EntranceAngle, std::atan(2 * B / L) * 180 / M_PI, 1.0);
}

TEST_F(WigleyHull, TheErrorShrinksWithPrecision) {
  double Previous = 1e9;
  for (TVeskPrecisionType P : {fpLow, fpMedium, fpHigh, fpVeryHigh}) {
    auto Craft = Build(true, P);
    TVeskHydrostaticCalc Calc(Craft.get());
    Calc.SetDraft(T);
    Calc.Calculate();
    const double Error = std::fabs(Calc.Data.Volume - 4.0 / 9 * L * B * T);
    EXPECT_LT(Error, Previous) << "precision " << int(P);
    Previous = Error;
  }
}

TEST_F(WigleyHull, SymmetricLayerEqualsTheHullModelledOnBothSides) {
  auto Half = Build(true, fpHigh);
  auto Full = Build(false, fpHigh);
  TVeskHydrostaticCalc A(Half.get()), C(Full.get());
  for (TVeskHydrostaticCalc* Calc : {&A, &C}) {
    Calc->SetDraft(T);
    Calc->CalculationSet = hcStandard | hcLateralPlane;
    Calc->Calculate();
    ASSERT_EQ(Calc->GetErrors(), 0);
  }
  ExpectWithin(A.Data.Volume, C.Data.Volume, 1e-5, "volume");
  // The refined surface along a creased centre line differs a little from the one
  // along a boundary of the net; the volume hardly feels it, the area does.
  ExpectWithin(A.Data.WettedSurface, C.Data.WettedSurface, 1e-3, "wetted surface");
  ExpectWithin(A.Data.CenterOfBuoyancy.Z, C.Data.CenterOfBuoyancy.Z, 1e-5, "KB");
  ExpectWithin(A.Data.WaterplaneArea, C.Data.WaterplaneArea, 1e-4, "waterplane area");
  ExpectWithin(A.Data.TransverseInertia, C.Data.TransverseInertia, 1e-4, "transverse inertia");
  ExpectWithin(A.Data.MidshipArea, C.Data.MidshipArea, 1e-4, "midship area");
  EXPECT_NEAR(A.Data.CenterOfBuoyancy.Y, 0, 1e-5);
  EXPECT_NEAR(C.Data.CenterOfBuoyancy.Y, 0, 1e-4);
}

struct TCondition {
  float Heel;
  float Trim;
};

class WigleyFloating : public WigleyHull, public testing::WithParamInterface<TCondition> {};

// The heeled and trimmed hull gives what the same hull turned into its floating
// position gives upright at the matching draft.
TEST_P(WigleyFloating, EqualsTheTurnedHullFloatingUpright) {
  auto Craft = Build(false, fpHigh);
  TVeskHydrostaticCalc Calc(Craft.get());
  Calc.SetDraft(T);
  Calc.SetHeelingAngle(GetParam().Heel);
  Calc.SetTrim(GetParam().Trim);
  Calc.CalculationSet = hcStandard;
  Calc.Calculate();
  ASSERT_EQ(Calc.GetErrors(), 0);
  const TVeskPlane Plane = Calc.Data.WaterlinePlane;

  auto Turned = Build(false, fpHigh, Rotation(-GetParam().Heel, -Calc.GetTrimAngle()));
  TVeskHydrostaticCalc Upright(Turned.get());
  Upright.SetDraft(-Plane.d);
  Upright.Calculate();
  ASSERT_EQ(Upright.GetErrors(), 0);

  const TVeskHydrostaticsData &H = Calc.Data, &U = Upright.Data;
  ExpectWithin(H.Volume, U.Volume, 1e-4, "volume");
  ExpectWithin(H.WettedSurface, U.WettedSurface, 1e-4, "wetted surface");
  const T3DCoordinate CB = Calc.ShipToEarth(H.CenterOfBuoyancy);
  EXPECT_NEAR(CB.X, U.CenterOfBuoyancy.X, 2e-3);
  EXPECT_NEAR(CB.Y, U.CenterOfBuoyancy.Y, 2e-3);
  EXPECT_NEAR(CB.Z, U.CenterOfBuoyancy.Z, 2e-3);
  ExpectWithin(H.LengthWaterline, U.LengthWaterline, 1e-3, "LWL");
  ExpectWithin(H.BeamWaterline, U.BeamWaterline, 1e-3, "BWL");
  ExpectWithin(H.WaterplaneArea, U.WaterplaneArea, 1e-3, "waterplane area");
  ExpectWithin(H.TransverseInertia, U.TransverseInertia, 2e-3, "transverse inertia");
  ExpectWithin(H.LongitudinalInertia, U.LongitudinalInertia, 2e-3, "longitudinal inertia");
  const T3DCoordinate CF = Calc.ShipToEarth(H.CenterOfFloatation);
  EXPECT_NEAR(CF.X, U.CenterOfFloatation.X, 5e-3);
  EXPECT_NEAR(CF.Y, U.CenterOfFloatation.Y, 5e-3);
}

INSTANTIATE_TEST_SUITE_P(Conditions, WigleyFloating,
                         testing::Values(TCondition{10, 0}, TCondition{-25, 0}, TCondition{0, 0.8f},
                                         TCondition{15, -0.5f}));

TEST_F(WigleyHull, HeelImmersesThePortSide) {
  auto Craft = Build(true, fpMedium);
  TVeskHydrostaticCalc Calc(Craft.get());
  Calc.SetDraft(T);
  Calc.SetHeelingAngle(20);
  Calc.Calculate();
  ASSERT_EQ(Calc.GetErrors(), 0);
  EXPECT_GT(Calc.Data.CenterOfBuoyancy.Y, 0.05f);
  Calc.SetHeelingAngle(-20);
  Calc.Calculate();
  EXPECT_LT(Calc.Data.CenterOfBuoyancy.Y, -0.05f);
}

}  // namespace
