#include "analysis_fixture.h"

#include <cmath>

#include "analysis/damage_stability.h"
#include "analysis/resistance.h"

namespace {

// The shared hull data of a new model whose project draft is Draft.
TBytes& DefaultInputRecord(TBytes& b, float Draft) {
  b.B(true).F32(15).F32(Draft);
  for (int i = 0; i < 11; ++i) b.F32(0);  // trim .. wetted surface
  b.I32(2).B(true).F32(15).F32(0).F32(0).B(false);
  b.I32(0).F32(0).I32(0).F32(0).F32(0.5f).F32(1.27f).I32(4).F32(0).I32(1).F32(0).I32(0).F32(0);
  b.I32(0).F32(0).I32(0).F32(0).F32(0).I32(0);
  for (int i = 0; i < 6; ++i) b.F32(0);  // thruster diameter .. bulb location
  return b.B(false);
}

TBytes NewModelSection(TVeskFileVersion Version, float Draft) {
  TBytes b;
  b.F32(0).F32(20).F32(1);
  if (Version >= fv313) b.I32(0).B(true).I32(1);
  DefaultInputRecord(b, Draft);
  const int methods = Version >= fv313 ? 5 : 4;
  for (int i = 0; i < methods; ++i) b.B(true).F32(1);
  return b;
}

}  // namespace

TEST(Resistance, NewModelSectionBytesPerVersion) {
  TFakeModel model;
  TVeskResistanceModule module(&model);
  EXPECT_FLOAT_EQ(module.Speed, 10);
  EXPECT_FLOAT_EQ(module.InputData.Draft, 1.5f);
  for (TVeskFileVersion version : {fv312, fv313, fv320}) {
    TVeskFileBuffer out = WriteBuffer(version);
    module.SaveBinary(out);
    EXPECT_EQ(out.Count(), version >= fv313 ? 214 : 200) << int(version);
    EXPECT_EQ(Contents(out), NewModelSection(version, 1.5f).Data) << int(version);
  }
}

TEST(Resistance, StoredPowerFactorsAreReadBackAsStored) {
  TFakeModel model;
  TVeskResistanceModule module(&model);
  module.HoltropMennen.Factor = 0.5f;
  module.DelftSeries98.Factor = 1.15f;
  module.Kaper.Factor = 0.87f;
  module.Kaper.Enabled = false;
  module.InputData.Lwl = 12.5f;
  module.InputData.NumberOfPropellers = 2;
  module.InputData.SternType = 3;
  module.InputData.LCF = 5;
  module.SetSpeedStep(0.5f);
  module.Display.Mode = 2;
  TVeskFileBuffer out = WriteBuffer(fv320);
  module.SaveBinary(out);

  TVeskResistanceModule read(&model);
  TVeskFileBuffer in = out;
  in.ResetPosition();
  read.LoadBinary(in);
  EXPECT_EQ(in.BytesLeft(), 0);
  EXPECT_FLOAT_EQ(read.HoltropMennen.Factor, 0.5f);
  EXPECT_FLOAT_EQ(read.DelftSeries98.Factor, 1.15f);
  EXPECT_FLOAT_EQ(read.Kaper.Factor, 0.87f);
  EXPECT_FLOAT_EQ(read.HollenBach.Factor, 1.0f);
  EXPECT_FALSE(read.Kaper.Enabled);
  EXPECT_FLOAT_EQ(read.InputData.Lwl, 12.5f);
  EXPECT_EQ(read.InputData.NumberOfPropellers, 2);
  EXPECT_EQ(read.InputData.SternType, 3);
  EXPECT_FLOAT_EQ(read.InputData.LCF, 0);  // not part of the record
  EXPECT_FLOAT_EQ(read.SpeedStep, 0.5f);
  EXPECT_EQ(read.Display.Mode, 2);
}

TEST(Resistance, Fv312SectionLeavesDisplayAndDelftSeriesCleared) {
  TFakeModel model;
  TBytes b;
  b.F32(2).F32(12).F32(2);
  DefaultInputRecord(b, 3);
  for (float factor : {0.9f, 0.8f, 0.7f, 0.6f}) b.B(false).F32(factor);
  TVeskFileBuffer in = b.Buffer(fv312);
  TVeskResistanceModule module(&model);
  module.LoadBinary(in);
  EXPECT_EQ(in.BytesLeft(), 0);
  EXPECT_FLOAT_EQ(module.StartSpeed, 2);
  EXPECT_FLOAT_EQ(module.InputData.Draft, 3);
  EXPECT_EQ(module.Display.Mode, 0);
  EXPECT_TRUE(module.Display.ShowDatapoints);
  EXPECT_TRUE(module.DelftSeries98.Enabled);
  EXPECT_FLOAT_EQ(module.DelftSeries98.Factor, 1.0f);
  EXPECT_FLOAT_EQ(module.HoltropMennen.Factor, 0.9f);
  EXPECT_FLOAT_EQ(module.HollenBach.Factor, 0.8f);
  EXPECT_FLOAT_EQ(module.Oortmerssen.Factor, 0.7f);
  EXPECT_FLOAT_EQ(module.Kaper.Factor, 0.6f);
  EXPECT_FALSE(module.Kaper.Enabled);
}

TEST(Resistance, DamagedSectionsFailAndLeaveTheModuleAsItWas) {
  TFakeModel model;
  TBytes badStern;
  badStern.F32(0).F32(20).F32(1).I32(0).B(true).I32(1);
  DefaultInputRecord(badStern, 1);
  badStern.Data[21 + 1 + 13 * 4] = 9;  // the stern type's low byte
  TBytes badMode;
  badMode.F32(0).F32(20).F32(1).I32(3).B(true).I32(1);
  TBytes notANumber;
  notANumber.F32(0).F32(std::nanf("")).F32(1);
  for (const TBytes* bytes : {&badStern, &badMode, &notANumber}) {
    TVeskResistanceModule module(&model);
    module.EndSpeed = 30;
    module.InputData.Lwl = 4;
    TVeskFileBuffer in = bytes->Buffer(fv320);
    in.SetShowErrors(false);
    EXPECT_THROW(module.LoadBinary(in), EAnalysisReadError);
    EXPECT_FLOAT_EQ(module.EndSpeed, 30);
    EXPECT_FLOAT_EQ(module.InputData.Lwl, 4);
    EXPECT_EQ(module.InputData.SternType, 2);
  }
}

TEST(Resistance, SpeedSetters) {
  TFakeModel model;
  TVeskResistanceModule module(&model);
  module.SetSpeedStep(0);
  EXPECT_FLOAT_EQ(module.SpeedStep, 0.01f);
  module.SetStartSpeed(0.00005f);
  EXPECT_FLOAT_EQ(module.StartSpeed, 0);
  module.SetStartSpeed(3);
  EXPECT_FLOAT_EQ(module.StartSpeed, 3);
  module.SetEndSpeed(20.00009f);
  EXPECT_FLOAT_EQ(module.EndSpeed, 20);
  module.Clear();
  EXPECT_FLOAT_EQ(module.StartSpeed, 0);
  EXPECT_FLOAT_EQ(module.SpeedStep, 1);
}

TEST(Resistance, UnitSwitchRoundTripKeepsTheValuesButNotTheEntranceAngle) {
  TFakeModel model;
  TVeskResistanceModule module(&model);
  module.InputData.Lwl = 10;
  module.InputData.LCF = 4;
  module.InputData.WettedSurface = 30;
  module.InputData.Displacement = 12;
  module.InputData.HalfEntranceAngle = 22;
  module.InputData.WaterTemperature = 20;
  module.InputData.NumberOfBlades = 3;
  module.ConvertUnits(usMetric, usImperial);
  EXPECT_NEAR(module.InputData.Lwl, 10 / 0.304801, 1e-3);
  EXPECT_NEAR(module.InputData.WettedSurface, 30 / (0.304801 * 0.304801), 1e-2);
  EXPECT_NEAR(module.InputData.Displacement, 12 / 1.016046976, 1e-4);
  EXPECT_FLOAT_EQ(module.InputData.HalfEntranceAngle, 15);
  module.ConvertUnits(usImperial, usMetric);
  EXPECT_NEAR(module.InputData.Lwl, 10, 1e-4);
  EXPECT_NEAR(module.InputData.LCF, 4, 1e-4);
  EXPECT_NEAR(module.InputData.WettedSurface, 30, 1e-3);
  EXPECT_NEAR(module.InputData.Displacement, 12, 1e-4);
  EXPECT_FLOAT_EQ(module.InputData.WaterTemperature, 20);
  EXPECT_EQ(module.InputData.NumberOfBlades, 3);
}

TEST(Resistance, ResultDecimals) {
  TFakeModel model;
  TVeskResistanceModule module(&model);
  module.InputData.Displacement = 12.5f;
  EXPECT_EQ(module.ResultDecimals(), 4);
  EXPECT_EQ(module.PowerDecimals(), 3);
  model.Units = usImperial;
  EXPECT_EQ(module.ResultDecimals(), 2);
  EXPECT_EQ(module.PowerDecimals(), 1);
}

TEST(Resistance, MethodNames) {
  TFakeModel model;
  TVeskResistanceModule module(&model);
  EXPECT_EQ(module.DelftSeries98.GetDescription(), "Delft Series ('98)");
  EXPECT_EQ(module.Kaper.GetDescription(), "Kaper");
  EXPECT_EQ(module.HoltropMennen.GetDescription(), "Holtrop & Mennen");
  EXPECT_EQ(module.HollenBach.GetDescription(), "Hollenbach");
  EXPECT_EQ(module.Oortmerssen.GetDescription(), "Oortmerssen");
}

TEST(DamageStability, ClearingTwiceLeavesItEmpty) {
  TFakeModel model;
  TVeskProbDamageStability damage(&model);
  damage.Zones1.push_back(std::make_unique<TVeskDamageZone>());
  damage.Cases2.push_back(std::make_unique<TVeskDamageCase>());
  damage.ZoneLimitHigh = 3;
  damage.Clear();
  damage.Clear();
  EXPECT_TRUE(damage.Zones1.empty() && damage.Zones2.empty() && damage.Cases1.empty() && damage.Cases2.empty());
  EXPECT_FLOAT_EQ(damage.ZoneLimitHigh, 0);
}
