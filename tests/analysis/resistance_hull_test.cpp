// The resistance estimates take their hull data from the box barge's hydrostatics
// and its sections, with a flooded tank cut out of them.
#include <gtest/gtest.h>

#include "analysis/hydrostatic_calc.h"
#include "analysis/resistance.h"
#include "support/scripted_messages.h"
#include "tank_fixture.h"

namespace {

constexpr float L = 20, B = 6, D = 4, T = 2;

class ResistanceHull : public testing::Test {
protected:
  ResistanceHull() : Craft(MakeHullCraft()) {
    SetMainDimensions(*Craft, L, B, T);
    BuildBox(*Craft, L, B, D, true);
    Craft->SetPrecision(fpMedium);
    Input.Draft = T;
  }

  TScriptedMessages Messages;
  std::unique_ptr<TVeskCraft> Craft;
  TVeskSharedInputData& Input = AnalysisOf(*Craft).ResistanceComponent.InputData;
};

TEST_F(ResistanceHull, HullDataAreTheHydrostaticsAndTheProjectsDimensions) {
  Input.Lpp = Input.Beam = 1;
  Input.RetrieveHullData();
  TVeskHydrostaticCalc Calc(Craft.get());
  Calc.SetDraft(T);
  Calc.Calculate();
  ASSERT_EQ(Calc.GetErrors(), 0);
  const TVeskHydrostaticsData& H = Calc.Data;
  EXPECT_FLOAT_EQ(Input.Lwl, H.LengthWaterline);
  EXPECT_FLOAT_EQ(Input.Bwl, H.BeamWaterline);
  EXPECT_FLOAT_EQ(Input.Displacement, H.Displacement);
  EXPECT_FLOAT_EQ(Input.MidshipArea, H.MidshipArea);
  EXPECT_FLOAT_EQ(Input.WaterplaneArea, H.WaterplaneArea);
  EXPECT_FLOAT_EQ(Input.WettedSurface, H.WettedSurface);
  EXPECT_FLOAT_EQ(Input.LCB, H.CenterOfBuoyancy.X);
  EXPECT_FLOAT_EQ(Input.LCF, H.CenterOfFloatation.X);
  EXPECT_FLOAT_EQ(Input.HalfEntranceAngle, H.EntranceAngle);
  EXPECT_FLOAT_EQ(Input.LengthOverSurface, H.SubmergedMax.X - H.SubmergedMin.X);
  EXPECT_FLOAT_EQ(Input.Lpp, L);
  EXPECT_FLOAT_EQ(Input.Beam, B);
  // The box itself.
  EXPECT_NEAR(Input.Lwl, L, 1e-4);
  EXPECT_NEAR(Input.Displacement, L * B * T * 1.025, 1e-2);
  EXPECT_NEAR(Input.GetPrismaticCoefficient(), 1, 1e-4);
  EXPECT_EQ(Input.TransomArea, 0) << "the transom is taken only when asked for";
}

TEST_F(ResistanceHull, TransomAndBulbSectionsLessAFloodedTank) {
  Input.ExtractFromModel = false;
  Input.ExtractTransomData = true;
  Input.TransomLocation = 5;
  Input.ExtractBulbData = true;
  Input.BulbLocation = 15;
  Input.RetrieveHullData();
  EXPECT_NEAR(Input.TransomArea, B * T, 1e-3);
  EXPECT_NEAR(Input.BulbArea, B * T, 1e-3);
  EXPECT_NEAR(Input.BulbCogHeight, T / 2, 1e-3);
  EXPECT_EQ(Input.Lwl, 0) << "the hydrostatics are taken only when asked for";

  TVeskTankBoxCompartment* Box = AddBoxTank(*Craft, {"4", "6", "0", "SHELL", "SHELL", "SHELL", "1.0"});
  Box->Tank->Flooded = true;
  Input.RetrieveHullData();
  EXPECT_NEAR(Input.TransomArea, B * T - B * 1.0, 1e-2);
  EXPECT_NEAR(Input.BulbArea, B * T, 1e-3) << "the tank is not at the bulb";
}

}  // namespace
