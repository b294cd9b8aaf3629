// The calculation object with its model: registration and invalidation, the
// floating condition and its frames, calculation sets, sectional areas at the
// stations, flooded tanks, and the two stand-alone routines.

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "analysis/hydrostatic_calc.h"
#include "analysis/tank.h"
#include "analysis/tank_compartment.h"
#include "analysis/tank_list.h"
#include "geometry/mesh/poly_mesh.h"
#include "hull_fixtures.h"
#include "model/intersection.h"
#include "support/scripted_messages.h"

namespace {

constexpr float L = 20, B = 6, D = 4, T = 2;

class HydrostaticCalc : public testing::Test {
protected:
  HydrostaticCalc() : Craft(MakeHullCraft()) {
    SetMainDimensions(*Craft, L, B, T);
    BuildBox(*Craft, L, B, D, true);
  }

  void AddStation(float X) {
    auto* Station = new TVeskIntersection(Craft.get());
    Station->IntersectionType = fiStation;
    Station->Plane = SetPlane(1, 0, 0, -X);
    Craft->Stations.Add(Station);
  }

  // A flooded tank of one box compartment.
  TVeskTank* AddFloodedTank(const T3DCoordinate& Min, const T3DCoordinate& Max) {
    TVeskTankList* Tanks = FindTankList(*Craft);
    auto* Tank = new TVeskTank(Tanks->Model);
    Tanks->AddTank(Tank);
    Tank->Flooded = true;
    auto Compartment = std::make_unique<TVeskTankBoxCompartment>(Tanks->Model);
    Compartment->Permeability = 1;
    Compartment->Mesh = std::make_unique<TVeskPolyMesh>();
    AddBoxMesh(*Compartment->Mesh, Min, Max);
    Compartment->Built = true;
    Tank->AddCompartment(std::move(Compartment));
    return Tank;
  }

  static void AddBoxMesh(TVeskPolyMesh& Mesh, const T3DCoordinate& A, const T3DCoordinate& C) {
    const auto P = [&](int i) {
      return Mesh.AddPoint(SetCoordinate(i & 1 ? C.X : A.X, i & 2 ? C.Y : A.Y, i & 4 ? C.Z : A.Z));
    };
    TVeskPolyMeshPoint* V[8];
    for (int i = 0; i < 8; ++i) V[i] = P(i);
    // Outward faces of the box, corners by the bits x = 1, y = 2, z = 4.
    const int Faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    for (const auto& F : Faces) {
      TVeskPolyMeshPoint* Corners[4] = {V[F[0]], V[F[1]], V[F[2]], V[F[3]]};
      Mesh.AddFaceFromPointArray(Corners, 4);
    }
  }

  TScriptedMessages Messages;
  std::unique_ptr<TVeskCraft> Craft;
};

TEST_F(HydrostaticCalc, RegistersWithItsModelForItsLifetime) {
  const int Before = Craft->GetHydrostaticCalcCount();
  {
    TVeskHydrostaticCalc Calc(Craft.get());
    ASSERT_EQ(Craft->GetHydrostaticCalcCount(), Before + 1);
    EXPECT_EQ(Craft->GetHydrostaticCalc(Before), &Calc);
  }
  EXPECT_EQ(Craft->GetHydrostaticCalcCount(), Before);
}

TEST_F(HydrostaticCalc, StartsClearedWithTheStandardSet) {
  TVeskHydrostaticCalc Calc(Craft.get());
  EXPECT_FALSE(Calc.GetCalculated());
  EXPECT_EQ(Calc.GetDraft(), 0);
  EXPECT_EQ(Calc.GetTrim(), 0);
  EXPECT_EQ(Calc.GetHeelingAngle(), 0);
  EXPECT_EQ(Calc.CalculationSet, hcStandard);
  EXPECT_EQ(Calc.GetErrors(), 0);
}

TEST_F(HydrostaticCalc, ChangesOfTheHullOrTheConditionMakeItStale) {
  TVeskHydrostaticCalc Calc(Craft.get());
  Calc.SetDraft(T);
  Calc.Calculate();
  ASSERT_TRUE(Calc.GetCalculated());
  Calc.SetDraft(T);
  EXPECT_TRUE(Calc.GetCalculated()) << "the same value changes nothing";
  Craft->SetBuild(false);
  EXPECT_FALSE(Calc.GetCalculated());
  EXPECT_EQ(Calc.Data.Volume, 0) << "stale results are cleared";

  const std::function<void()> Changes[] = {[&] { Calc.SetDraft(1); }, [&] { Calc.SetTrim(0.5f); },
                                           [&] { Calc.SetHeelingAngle(5); }, [&] { Craft->InvalidateHydrostatics(); }};
  for (const auto& Change : Changes) {
    Calc.Calculate();
    ASSERT_TRUE(Calc.GetCalculated());
    Change();
    EXPECT_FALSE(Calc.GetCalculated());
  }
}

TEST_F(HydrostaticCalc, ModelKeepsOneCalculationOfItsOwn) {
  TVeskHydrostaticCalc& Own = ModelHydrostaticCalc(*Craft);
  EXPECT_EQ(&ModelHydrostaticCalc(*Craft), &Own);
  Own.SetDraft(T);
  Own.Calculate();
  EXPECT_NEAR(Own.Data.Volume, L * B * T, 1e-3);
  Craft->SetBuild(false);
  EXPECT_FALSE(Own.GetCalculated());
}

TEST_F(HydrostaticCalc, WaterplaneFramesAndTrimAngle) {
  TVeskHydrostaticCalc Calc(Craft.get());
  Calc.SetDraft(T);
  Calc.SetTrim(1);
  Calc.SetHeelingAngle(30);
  const TVeskPlane Plane = Calc.GetWaterlinePlane();
  EXPECT_NEAR(std::sqrt(Plane.a * Plane.a + Plane.b * Plane.b + Plane.c * Plane.c), 1, 1e-6);
  EXPECT_GT(Plane.c, 0) << "the normal points up";
  // The draft at the perpendiculars on the centre line.
  EXPECT_NEAR(SignedPlaneDistance(SetCoordinate(0, 0, T - 0.5f), Plane), 0, 1e-5);
  EXPECT_NEAR(SignedPlaneDistance(SetCoordinate(L, 0, T + 0.5f), Plane), 0, 1e-5);
  EXPECT_LT(SignedPlaneDistance(SetCoordinate(L / 2, 1, T), Plane), 0) << "port is immersed";
  EXPECT_NEAR(Calc.GetTrimAngle(), std::atan(-std::cos(M_PI / 6) * 1 / L) * 180 / M_PI, 1e-5);
  // In the floating frame the waterplane is level.
  const T3DCoordinate N = Calc.ShipToEarth(SetCoordinate(Plane.a, Plane.b, Plane.c));
  EXPECT_NEAR(N.X, 0, 1e-6);
  EXPECT_NEAR(N.Y, 0, 1e-6);
  const T3DCoordinate P = SetCoordinate(3, -2, 5), Back = Calc.EarthToShip(Calc.ShipToEarth(P));
  EXPECT_NEAR(Back.X, P.X, 1e-5);
  EXPECT_NEAR(Back.Y, P.Y, 1e-5);
  EXPECT_NEAR(Back.Z, P.Z, 1e-5);
}

TEST_F(HydrostaticCalc, HeelOfNinetyDegreesKeepsATrimAngle) {
  TVeskHydrostaticCalc Calc(Craft.get());
  Calc.SetTrim(1);
  Calc.SetHeelingAngle(90);
  EXPECT_NEAR(Calc.GetTrimAngle(), std::atan(-std::cos(89.99 * M_PI / 180) / L) * 180 / M_PI, 1e-7);
  EXPECT_NE(Calc.GetTrimAngle(), 0);
}

// Within 0.01 degree of +-90 the heel moves 0.01 degree towards upright for the
// trim angle; further away it is taken as it is.
class TrimAngleNearNinetyDegrees : public HydrostaticCalc, public testing::WithParamInterface<std::pair<float, double>> {};

TEST_P(TrimAngleNearNinetyDegrees, TakesTheHeelNearerToUpright) {
  const auto [Heel, Taken] = GetParam();
  TVeskHydrostaticCalc Calc(Craft.get());
  Calc.SetTrim(1);
  Calc.SetHeelingAngle(Heel);
  EXPECT_NEAR(Calc.GetTrimAngle(), std::atan(-std::cos(Taken * M_PI / 180) / L) * 180 / M_PI, 1e-8) << Heel;
}

INSTANTIATE_TEST_SUITE_P(Heels, TrimAngleNearNinetyDegrees,
                         testing::Values(std::pair{90.0f, 89.99}, std::pair{-90.0f, -89.99},
                                         std::pair{89.995f, double(89.995f) - 0.01},
                                         std::pair{-89.995f, double(-89.995f) + 0.01},
                                         std::pair{90.005f, double(90.005f) - 0.01},
                                         std::pair{89.98f, double(89.98f)}));

TEST_F(HydrostaticCalc, StandardSetLeavesSectionalAreasAndLateralPlaneEmpty) {
  for (float X : {-2.0f, -1.0f, 5.0f, 10.0f, 15.0f, 22.0f, 24.0f}) AddStation(X);
  TVeskHydrostaticCalc Calc(Craft.get());
  Calc.SetDraft(T);
  Calc.Calculate();
  EXPECT_TRUE(Calc.Data.SectionalAreas.empty());
  EXPECT_EQ(Calc.Data.LateralArea, 0);
}

TEST_F(HydrostaticCalc, SectionalAreasKeepOneEmptyStationBeyondEachEnd) {
  for (float X : {-2.0f, -1.0f, 5.0f, 10.0f, 15.0f, 22.0f, 24.0f}) AddStation(X);
  TVeskHydrostaticCalc Calc(Craft.get());
  Calc.SetDraft(T);
  Calc.CalculationSet = hcStandard | hcSectionalAreas | hcLateralPlane;
  Calc.Calculate();
  ASSERT_EQ(Calc.GetErrors(), 0);
  const std::vector<TVeskSectionalArea>& A = Calc.Data.SectionalAreas;
  ASSERT_EQ(A.size(), 5u);
  const float Locations[] = {-1, 5, 10, 15, 22};
  const float Areas[] = {0, B * T, B * T, B * T, 0};
  for (size_t i = 0; i < A.size(); ++i) {
    EXPECT_FLOAT_EQ(A[i].Location, Locations[i]);
    EXPECT_NEAR(A[i].Area, Areas[i], 1e-3) << i;
  }
  EXPECT_NEAR(Calc.Data.LateralArea, L * T, 1e-3);
}

TEST_F(HydrostaticCalc, FloodedTankIsTakenOutOfTheBuoyancyAndTheWaterplane) {
  TVeskHydrostaticCalc Bare(Craft.get());
  Bare.SetDraft(T);
  Bare.Calculate();
  AddFloodedTank(SetCoordinate(8, -1, 0.5f), SetCoordinate(12, 1, 3));
  TVeskHydrostaticCalc Calc(Craft.get());
  Calc.SetDraft(T);
  Calc.Calculate();
  ASSERT_EQ(Calc.GetErrors(), 0);
  const double Tank = 4 * 2 * 1.5;
  EXPECT_NEAR(Calc.Data.Volume, L * B * T - Tank, 1e-3);
  EXPECT_NEAR(Calc.Data.CenterOfBuoyancy.Z, (L * B * T * 1 - Tank * 1.25) / (L * B * T - Tank), 1e-4);
  EXPECT_NEAR(Calc.Data.WaterplaneArea, L * B - 4 * 2, 1e-3);
  EXPECT_NEAR(Calc.Data.TransverseInertia, L * B * B * B / 12 - 4 * 8 / 12.0, 0.05);
  EXPECT_NEAR(Calc.Data.MidshipArea, B * T - 2 * 1.5, 1e-3);
  EXPECT_LT(Calc.Data.LongitudinalInertia, Bare.Data.LongitudinalInertia);
  EXPECT_EQ(Calc.Data.WettedSurface, Bare.Data.WettedSurface) << "the shell is still wetted outside";
}

TEST_F(HydrostaticCalc, TankThatIsNotFloodedChangesNothing) {
  TVeskHydrostaticCalc Bare(Craft.get());
  Bare.SetDraft(T);
  Bare.Calculate();
  AddFloodedTank(SetCoordinate(8, -1, 0.5f), SetCoordinate(12, 1, 3))->Flooded = false;
  TVeskHydrostaticCalc Calc(Craft.get());
  Calc.SetDraft(T);
  Calc.Calculate();
  EXPECT_EQ(Calc.Data.Volume, Bare.Data.Volume);
  EXPECT_EQ(Calc.Data.WaterplaneArea, Bare.Data.WaterplaneArea);
}

TEST(HydrostaticRoutines, FormatSideValue) {
  EXPECT_EQ(FormatSideValue(3, 0.00005f), "0.000 (CL)");
  EXPECT_EQ(FormatSideValue(3, -0.00005f), "0.000 (CL)");
  EXPECT_EQ(FormatSideValue(2, -1.5f), "-1.50 (SB)");
  EXPECT_EQ(FormatSideValue(2, 1.5f), "1.50 (PS)");
  EXPECT_EQ(FormatSideValue(1, 0.0002f), "0.0 (PS)");
}

TEST(HydrostaticRoutines, KinematicViscosity) {
  EXPECT_NEAR(KinematicViscosity(1.025f), 1.1867f, 1e-4);
  EXPECT_NEAR(KinematicViscosity(0.999f), 1.13902f, 1e-6);
}

}  // namespace
