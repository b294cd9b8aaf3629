// The seven kinds of criterion: their defaults, their copying and the exact layout
// of their records (the order of the fields is what other files rely on).

#include <cstring>

#include "criteria_fixture.h"

namespace {

std::vector<uint8_t> F(float Value) {
  uint32_t Bits = 0;
  std::memcpy(&Bits, &Value, 4);
  return Int32Bytes(static_cast<int32_t>(Bits));
}
std::vector<uint8_t> I(int32_t Value) { return Int32Bytes(Value); }
std::vector<uint8_t> B(bool Value) { return {uint8_t(Value ? 1 : 0)}; }

// The base record of a childless node with its defaults.
std::vector<uint8_t> BaseRecord(const char* TypeName, bool CheckMark) {
  return Join({StringBytes(TypeName), I(29), StringBytes("<>"), B(false), B(true), B(CheckMark), I(0), I(0), I(0)});
}

std::vector<uint8_t> Record(const TVeskCriterionBase& Node) {
  TVeskFileBuffer Buffer;
  Node.SaveBinary(Buffer);
  return BytesOf(Buffer);
}

std::unique_ptr<TVeskCriterionBase> ReadBack(const std::vector<uint8_t>& Bytes) {
  TVeskFileBuffer Buffer = ReadableBuffer(Bytes);
  std::string Name;
  Buffer.ReadString(Name);
  std::unique_ptr<TVeskCriterionBase> Node = CreateStoredCriterion(Name, nullptr);
  Node->LoadBinary(Buffer);
  return Node;
}

TEST(AreaUnderGZCurve, DefaultsAndALightColour) {
  for (int i = 0; i < 50; ++i) {
    TVeskAreaUnderGZCurve Area(nullptr);
    TAreaUnderGZCurveFields Expected;
    Expected.Color = Area.Color;
    EXPECT_TRUE(static_cast<TAreaUnderGZCurveFields&>(Area) == Expected);
    EXPECT_TRUE(Area.UseLowerAngle && Area.FixedRequiredArea);
    EXPECT_EQ(Area.Comparison, coGreaterOrEqual);
    EXPECT_FALSE(Area.CheckMark);
    EXPECT_EQ(Area.Color >> 24, 0u);
    for (int Shift : {0, 8, 16}) {
      const uint32_t Part = (Area.Color >> Shift) & 0xFF;
      EXPECT_GE(Part, 30u);
      EXPECT_LE(Part, 254u);
    }
  }
}

TEST(AreaUnderGZCurve, RecordLayoutKeepsTheUnshownValueAndColour) {
  TVeskAreaUnderGZCurve Area(nullptr);
  Area.LowerAngle = 1;
  Area.UpperAngle = 2;
  Area.UseLowerAngle = true;
  Area.UseEquilibriumAngle = false;
  Area.RequiredValue = 3;
  Area.Comparison = coEqual;
  Area.UseDownfloodingAngle = true;
  Area.UseVanishingAngle = false;
  Area.UseFirstPeak = true;
  Area.UseAngleOfMaxGZ = false;
  Area.LowerLimit = 4;
  Area.RequiredArea = 5;
  Area.UpperLimit = 6;
  Area.UpperRequiredArea = 7;
  Area.FixedRequiredArea = false;
  Area.Color = 0x00FEDCBA;
  EXPECT_EQ(Record(Area), Join({BaseRecord("AREAUNDERGZCURVE", false), F(1), F(2), B(true), B(false), F(3), I(2),
                                B(true), B(false), B(true), B(false), F(4), F(5), F(6), F(7), B(false),
                                I(0x00FEDCBA)}));
  ExpectSameTree(*ReadBack(Record(Area)), Area);
}

TEST(ValueOfMaxGZ, DefaultsAndRecordLayout) {
  TVeskValueOfMaxGZ GZ(nullptr);
  EXPECT_TRUE(static_cast<TValueOfMaxGZFields&>(GZ) == TValueOfMaxGZFields());
  EXPECT_EQ(GZ.Comparison, coGreaterOrEqual);
  EXPECT_TRUE(GZ.CheckMark);
  GZ.LowerAngle = 1;
  GZ.UpperAngle = 2;
  GZ.UseLowerAngle = true;
  GZ.UseEquilibriumAngle = false;
  GZ.RequiredGZ = 3;
  GZ.Comparison = coGreater;
  GZ.UseDownfloodingAngle = true;
  GZ.UseFirstPeak = false;
  EXPECT_EQ(Record(GZ), Join({BaseRecord("VALUEOFMAXGZ", true), F(1), F(2), B(true), B(false), F(3), I(4), B(true),
                              B(false)}));
  ExpectSameTree(*ReadBack(Record(GZ)), GZ);
}

TEST(AngleOfMaxGZ, DefaultsAndRecordLayout) {
  TVeskAngleOfMaxGZ Angle(nullptr);
  EXPECT_TRUE(static_cast<TAngleOfMaxGZFields&>(Angle) == TAngleOfMaxGZFields());
  EXPECT_EQ(Angle.Comparison, coLess);
  EXPECT_TRUE(Angle.CheckMark);
  Angle.RequiredAngle = 25;
  Angle.Comparison = coGreaterOrEqual;
  Angle.UseFirstPeak = true;
  Angle.UseDownfloodingAngle = false;
  EXPECT_EQ(Record(Angle), Join({BaseRecord("ANGLEOFMAXGZ", true), F(25), I(3), B(true), B(false)}));
  ExpectSameTree(*ReadBack(Record(Angle)), Angle);
}

TEST(ValueOfGMtAt, DefaultsAndRecordLayout) {
  TVeskValueOfGMtAt GM(nullptr);
  EXPECT_TRUE(static_cast<TValueOfGMtAtFields&>(GM) == TValueOfGMtAtFields());
  EXPECT_EQ(GM.Comparison, coGreaterOrEqual);
  EXPECT_TRUE(GM.CheckMark);
  GM.RequiredGMt = 0.15f;
  GM.Comparison = coEqual;
  GM.HeelingAngle = 5;
  GM.UserDefinedAngle = true;
  EXPECT_EQ(Record(GM), Join({BaseRecord("VALUEOFGMTAT", true), F(0.15f), I(2), F(5), B(true)}));
  ExpectSameTree(*ReadBack(Record(GM)), GM);
}

TEST(PassengerCrowdingHeelingAngle, DefaultsAndRecordLayout) {
  TVeskPassengerCrowdingHeelingAngle Crowding(nullptr);
  EXPECT_TRUE(Crowding.UseHalfBeam);
  EXPECT_EQ(Crowding.Comparison, coLess);
  EXPECT_TRUE(Crowding.CheckMark);
  EXPECT_TRUE(static_cast<TPassengerCrowdingFields&>(Crowding) == TPassengerCrowdingFields());
  EXPECT_TRUE(static_cast<THeelingMomentFields&>(Crowding) == THeelingMomentFields());
  Crowding.CosinePower = 1;
  Crowding.Comparison = coLessOrEqual;
  Crowding.RequiredAngle = 2;
  Crowding.PassengerCount = 3;
  Crowding.PassengerWeight = 4;
  Crowding.PassengerLocation = 5;
  Crowding.UseHalfBeam = false;
  EXPECT_EQ(Record(Crowding), Join({BaseRecord("PASSENGERCROWDINGHEELINGANGLE", true), I(1), I(1), F(2), I(3), F(4),
                                    F(5), B(false)}));
  ExpectSameTree(*ReadBack(Record(Crowding)), Crowding);
}

TEST(HighSpeedTurningHeelingAngle, DefaultsAndRecordLayout) {
  TVeskHighSpeedTurningHeelingAngle Turning(nullptr);
  EXPECT_EQ(Turning.ConstantMultiplier, 1.0f);
  EXPECT_FALSE(Turning.RadiusFromLength || Turning.LeverFromHalfDraft);
  EXPECT_EQ(Turning.Comparison, coLess);
  EXPECT_TRUE(Turning.CheckMark);
  EXPECT_TRUE(static_cast<THighSpeedTurningFields&>(Turning) == THighSpeedTurningFields());
  Turning.CosinePower = 2;
  Turning.Comparison = coEqual;
  Turning.RequiredAngle = 10;
  Turning.ConstantMultiplier = 3;
  Turning.ServiceSpeed = 4;
  Turning.TurningRadius = 5;
  Turning.RadiusFromLength = true;
  Turning.LengthFraction = 6;
  Turning.Lever = 7;
  Turning.LeverFromHalfDraft = false;
  EXPECT_EQ(Record(Turning), Join({BaseRecord("HIGHSPEEDTURNINGHEELINGANGLE", true), I(2), I(2), F(10), F(3), F(4),
                                   F(5), B(true), F(6), F(7), B(false)}));
  ExpectSameTree(*ReadBack(Record(Turning)), Turning);
}

TEST(HighSpeedTurningHeelingAngle, AssignFromPassengerCrowdingTakesTheHeelingFieldsOnly) {
  TVeskPassengerCrowdingHeelingAngle Crowding(nullptr);
  Crowding.Description = "crowd";
  Crowding.CosinePower = 2;
  Crowding.Comparison = coGreater;
  Crowding.RequiredAngle = 7;
  Crowding.PassengerWeight = 90;
  Crowding.UseHalfBeam = false;
  TVeskHighSpeedTurningHeelingAngle Turning(nullptr);
  Turning.ServiceSpeed = 20;
  Turning.Assign(Crowding);
  EXPECT_EQ(Turning.Description, "crowd");
  EXPECT_TRUE(static_cast<THeelingMomentFields&>(Turning) == static_cast<THeelingMomentFields&>(Crowding));
  EXPECT_TRUE(static_cast<THighSpeedTurningFields&>(Turning) == THighSpeedTurningFields());
}

TEST(WindMoment, DefaultsAndRecordLayoutOfSeventeenItems) {
  TVeskWindMoment Wind(nullptr);
  EXPECT_TRUE(static_cast<TWindMomentFields&>(Wind) == TWindMomentFields());
  EXPECT_EQ(Wind.WindPressure, 51.37615f);
  EXPECT_EQ(Wind.GustMultiplier, 1.0f);
  EXPECT_EQ(Wind.MaxDeckImmersionRatio, 1.0f);
  EXPECT_EQ(Wind.RequiredAreaRatio, 1.0f);
  EXPECT_EQ(Wind.Comparison, coLessOrEqual);
  EXPECT_FALSE(Wind.CEAtHalfDraft || Wind.UseUpperAngle || Wind.UseDownfloodingAngle || Wind.UseVanishingAngle ||
               Wind.UseFirstPeak || Wind.UseAngleOfMaxGZ || Wind.UseIMORollbackAngle || Wind.TestStaticHeel ||
               Wind.TestDeckImmersion);
  EXPECT_TRUE(Wind.CheckMark);
  Wind.WindPressure = 1;
  Wind.CosinePower = 2;
  Wind.GustMultiplier = 3;
  Wind.CEAtHalfDraft = true;
  Wind.UseUpperAngle = false;
  Wind.UpperAngle = 4;
  Wind.UseDownfloodingAngle = true;
  Wind.UseVanishingAngle = false;
  Wind.UseFirstPeak = true;
  Wind.UseAngleOfMaxGZ = false;
  Wind.RollbackAngle = 5;
  Wind.UseIMORollbackAngle = true;
  Wind.TestStaticHeel = false;
  Wind.MaxStaticHeel = 6;
  Wind.TestDeckImmersion = true;
  Wind.MaxDeckImmersionRatio = 7;
  Wind.Comparison = coEqual;
  EXPECT_EQ(Record(Wind), Join({BaseRecord("WINDMOMENT", true), F(1), I(2), F(3), B(true), B(false), F(4), B(true),
                                B(false), B(true), B(false), F(5), B(true), B(false), F(6), B(true), F(7), I(2)}));
}

TEST(WindMoment, RequiredRatioIsCopiedButNotStored) {
  TVeskWindMoment Wind(nullptr);
  Wind.RequiredAreaRatio = 1.2f;
  EXPECT_EQ(dynamic_cast<TVeskWindMoment&>(*Wind.CreateCopy()).RequiredAreaRatio, 1.2f);
  const std::unique_ptr<TVeskCriterionBase> Node = ReadBack(Record(Wind));
  auto& Read = dynamic_cast<TVeskWindMoment&>(*Node);
  EXPECT_EQ(Read.RequiredAreaRatio, 1.0f);
  Read.RequiredAreaRatio = 1.2f;
  ExpectSameTree(Read, Wind);
}

TEST(CriterionBase, EveryKindsCopyIsOfItsKindForTheSameList) {
  TVeskCriteriaList List;
  const std::unique_ptr<TVeskCriterionSection> Kinds = OneOfEachKind(&List);
  for (int i = 0; i < Kinds->GetCount(); ++i) {
    const std::unique_ptr<TVeskCriterionBase> Copy = Kinds->GetChild(i)->CreateCopy();
    EXPECT_EQ(Copy->GetOwner(), &List);
    EXPECT_EQ(Copy->GetParent(), nullptr);
    ExpectSameTree(*Copy, *Kinds->GetChild(i));
  }
}

}  // namespace
