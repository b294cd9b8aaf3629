// A flooded tank cut out of the Wigley hull takes its water out of the buoyancy and
// its section out of the waterplane, at drafts below, across and above its top.

#include <gtest/gtest.h>

#include "analysis/hydrostatic_calc.h"
#include "tank_fixture.h"

namespace {

constexpr float L = 40, B = 4, T = 2.5f;

struct TFloatation {
  float Volume, WaterplaneArea, TransverseInertia;
};

TFloatation Calculate(TVeskCraft& Craft, float Draft) {
  TVeskHydrostaticCalc Calc(&Craft);
  Calc.SetDraft(Draft);
  Calc.Calculate();
  EXPECT_EQ(Calc.GetErrors(), 0) << Draft;
  return {Calc.Data.Volume, Calc.Data.WaterplaneArea, Calc.Data.TransverseInertia};
}

}  // namespace

TEST(HydrostaticCalc, FloodedTankTakesItsWaterAndItsSectionAway) {
  for (bool OneSide : {true, false}) {
    auto Craft = MakeHullCraft();
    SetMainDimensions(*Craft, L, B, T);
    BuildWigley(*Craft, L, B, T, OneSide);
    Craft->SetPrecision(fpHigh);
    TVeskTankBoxCompartment* Box = AddBoxTank(*Craft, {"12", "24", "0", "SHELL", "SHELL", "SHELL", "2.0"});
    Box->Permeability = 0.9f;
    TVeskTank& Tank = *Box->Tank;
    for (float Draft : {0.8f, 1.5f, 2.5f, 3.0f}) {
      Tank.Flooded = false;
      const TFloatation Bare = Calculate(*Craft, Draft);
      Tank.Flooded = true;
      const TFloatation Flooded = Calculate(*Craft, Draft);
      TVeskVolumeData Water;
      Tank.CalculateSubmerged(TVeskPlane{0, 0, 1, -Draft}, Water, Tank.GetPermeability());
      ASSERT_GT(Water.Volume, 0);
      EXPECT_NEAR(Bare.Volume - Flooded.Volume, Water.Volume, 1e-5 * Bare.Volume) << Draft;
      // Wholly under water the tank loses all its water.
      if (Draft > 2) {
        EXPECT_NEAR(Bare.Volume - Flooded.Volume, Tank.GetVolume(), 1e-5 * Bare.Volume) << Draft;
      }
      const auto [Area, Inertia] = TankSectionAt(Tank, Draft);
      EXPECT_EQ(Area > 0, Draft < 2) << Draft;
      EXPECT_NEAR(Bare.WaterplaneArea - Flooded.WaterplaneArea, Area, 1e-5 * Bare.WaterplaneArea) << Draft;
      EXPECT_NEAR(Bare.TransverseInertia - Flooded.TransverseInertia, Inertia, 1e-5 * Bare.TransverseInertia) << Draft;
    }
  }
}
