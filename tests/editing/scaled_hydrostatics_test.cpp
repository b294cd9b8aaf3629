// The hydrostatics of a scaled hull follow the factors (refining commutes with
// scaling), at the draft the model's calculation is carried to; a change of units
// there and back leaves the volume and the stations where they were.

#include <cmath>

#include "analysis/hull_fixtures.h"
#include "analysis/hydrostatic_calc.h"
#include "edit_fixture.h"
#include "model/intersection.h"
#include "model/project_settings.h"

namespace {

constexpr float L = 40, B = 4, T = 2.5f;

class ScaledHydrostaticsTest : public EditTest {
protected:
  void SetUp() override {
    EditTest::SetUp();
    BuildHull();
  }
  // The Wigley hull of the hydrostatics' tests in a cleared model.
  void BuildHull() {
    Model->Clear();
    SetMainDimensions(*Model, L, B, T);
    BuildWigley(*Model, L, B, T, true);
    Model->SetPrecision(fpMedium);
  }
  TVeskHydrostaticsData Calculated() {
    TVeskHydrostaticCalc& Calc = ModelHydrostaticCalc(*Model);
    Calc.CalculationSet = hcStandard | hcLateralPlane;
    Calc.Calculate();
    EXPECT_EQ(Calc.GetErrors(), 0);
    return Calc.Data;
  }
};

// The lateral plane is the section of a buttock just off the centre plane, at a
// fixed y of 0.001: what the scaled hull shows there, the original shows at
// 0.001 / fy.
float LateralArea(TVeskCraft& Model, const TVeskPlane& WaterPlane, float Y) {
  TVeskIntersection Buttock(&Model);
  Buttock.IntersectionType = fiButtock;
  Buttock.Plane = SetPlane(0, 1, 0, -Y);
  Buttock.UseHydrostaticLayers = true;
  float Area = 0, Moments[2] = {0, 0};
  T3DCoordinate Centre;
  Buttock.CalculateNetArea(WaterPlane, Area, nullptr, nullptr, Moments, Centre);
  return Area;
}

void ExpectRatio(double Scaled, double Original, double Factor, const char* What) {
  EXPECT_NEAR(Scaled, Original * Factor, 1e-4 * std::fabs(Original * Factor)) << What;
}

}  // namespace

TEST_F(ScaledHydrostaticsTest, ResultsScaleWithTheFactors) {
  for (const T3DCoordinate& F : {T3DCoordinate{2, 1.5f, 0.5f}, T3DCoordinate{3, 3, 3}}) {
    SCOPED_TRACE(testing::Message() << F.X << " " << F.Y << " " << F.Z);
    BuildHull();
    ModelHydrostaticCalc(*Model).SetDraft(T);
    const TVeskHydrostaticsData H = Calculated();
    ASSERT_NEAR(H.Volume, 4.0 / 9 * L * B * T, 0.01 * L * B * T);
    const float Lateral = LateralArea(*Model, H.WaterlinePlane, 0.001f / F.Y);
    ASSERT_NEAR(Lateral, H.LateralArea, 1e-3 * H.LateralArea);
    Edit->ScaleWholeModel(F, true, true);
    EXPECT_FLOAT_EQ(ModelHydrostaticCalc(*Model).GetDraft(), T * F.Z);
    const TVeskHydrostaticsData S = Calculated();
    const double fx = F.X, fy = F.Y, fz = F.Z;
    ExpectRatio(S.Volume, H.Volume, fx * fy * fz, "volume");
    ExpectRatio(S.WaterplaneArea, H.WaterplaneArea, fx * fy, "waterplane area");
    ExpectRatio(S.CenterOfBuoyancy.X, H.CenterOfBuoyancy.X, fx, "LCB");
    ExpectRatio(S.CenterOfFloatation.X, H.CenterOfFloatation.X, fx, "LCF");
    ExpectRatio(S.CenterOfBuoyancy.Z, H.CenterOfBuoyancy.Z, fz, "KB");
    ExpectRatio(S.BMt, H.BMt, fy * fy / fz, "BMt");
    ExpectRatio(S.KMl - S.CenterOfBuoyancy.Z, H.KMl - H.CenterOfBuoyancy.Z, fx * fx / fz, "BMl");
    ExpectRatio(S.TransverseInertia, H.TransverseInertia, fx * fy * fy * fy, "transverse inertia");
    ExpectRatio(S.LongitudinalInertia, H.LongitudinalInertia, fx * fx * fx * fy, "longitudinal inertia");
    ExpectRatio(S.MidshipArea, H.MidshipArea, fy * fz, "midship area");
    ExpectRatio(S.LateralArea, Lateral, fx * fz, "lateral area");
    for (const auto& [Scaled, Original, What] :
         {std::tuple{S.BlockCoefficient, H.BlockCoefficient, "Cb"},
          std::tuple{S.PrismaticCoefficient, H.PrismaticCoefficient, "Cp"},
          std::tuple{S.MidshipCoefficient, H.MidshipCoefficient, "Cm"},
          std::tuple{S.WaterplaneCoefficient, H.WaterplaneCoefficient, "Cwp"}})
      ExpectRatio(Scaled, Original, 1, What);
    if (F.X == F.Y && F.Y == F.Z) ExpectRatio(S.WettedSurface, H.WettedSurface, fx * fx, "wetted surface");
  }
}

TEST_F(ScaledHydrostaticsTest, MetricToImperialAndBackKeepsTheVolumeAndTheStations) {
  for (const float X : {10.0f, 20.0f, 30.0f}) ASSERT_NE(Edit->AddIntersection(fiStation, X), nullptr);
  ModelHydrostaticCalc(*Model).SetDraft(T);
  const float Volume = Calculated().Volume;
  TVeskProjectSettings& Settings = Model->GetProjectSettings();
  Settings.SetUnits(usImperial);
  EXPECT_NEAR(Model->GetStation(1)->GetDistance(), 20 * 3.2808398950131235, 1e-4);
  EXPECT_NEAR(Settings.GetLength(), L * 3.2808398950131235, 1e-4);
  Settings.SetUnits(usMetric);
  EXPECT_NEAR(Calculated().Volume, Volume, 1e-5 * Volume);
  for (int i = 0; i < 3; ++i) {
    TVeskIntersection* Station = Model->GetStation(i);
    EXPECT_NEAR(Station->GetDistance(), 10.0f * (i + 1), 1e-5f) << i;
    Station->Rebuild();
    ASSERT_GT(Station->GetCount(), 0);
    EXPECT_NEAR(Station->GetItem(0)->FGetPoint(0).X, 10.0f * (i + 1), 1e-4f) << i;
  }
}
