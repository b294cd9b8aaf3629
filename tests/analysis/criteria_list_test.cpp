// The criteria list: the default tree with the built-in IMO A.749 sets, the criteria
// file, its names, and files that are damaged or cannot be written.

#include <unistd.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <set>

#include "criteria_fixture.h"
#include "foundation/lzh_compression.h"
#include "foundation/user_strings.h"
#include "support/file_size_limit.h"
#include "support/scripted_messages.h"
#include "support/test_paths.h"

namespace {

namespace fs = std::filesystem;

// An empty folder of the test's own.
fs::path TestFolder() {
  const testing::TestInfo* Info = testing::UnitTest::GetInstance()->current_test_info();
  const std::string Name = std::string(Info->test_suite_name()) + "." + Info->name();
  const fs::path Folder = TestOutputDir() / "criteria-list" / Name;
  fs::remove_all(Folder);
  fs::create_directories(Folder);
  return Folder;
}

std::vector<uint8_t> FileBytes(const fs::path& Path) {
  std::ifstream File(Path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(File), {});
}

void WriteFile(const fs::path& Path, const std::vector<uint8_t>& Bytes) {
  std::ofstream(Path, std::ios::binary)
      .write(reinterpret_cast<const char*>(Bytes.data()), std::streamsize(Bytes.size()));
}

// The content of the list's file before compression.
std::vector<uint8_t> PlainContent(TVeskCriteriaList& List) {
  TVeskFileBuffer Buffer;
  List.SaveBinary(Buffer);
  Buffer.Decompress();
  return BytesOf(Buffer);
}

template <class T>
const T& As(const TVeskCriterionBase& Node) {
  return dynamic_cast<const T&>(Node);
}

// When Node is of TKind, its fields of that record are Expected.
template <class TKind, class TFields>
void ExpectFieldsOf(const TVeskCriterionBase& Node, const TFields& Expected) {
  const auto* Kind = dynamic_cast<const TKind*>(&Node);
  if (!Kind) return;
  EXPECT_TRUE(static_cast<const TFields&>(*Kind) == Expected);
}

class CriteriaList : public testing::Test {
protected:
  CriteriaList() { Defaults.LoadDefaults(); }
  const TVeskCriterionSection& Set(int Index) const { return As<TVeskCriterionSection>(*Container().GetChild(Index)); }
  const TVeskCriterionBase& Container() const { return *Defaults.GetSection(0)->GetChild(0); }

  TScriptedMessages Messages;
  TVeskCriteriaList Defaults;
};

TEST_F(CriteriaList, DefaultsAreARootTheIMOContainerAndThreeLockedSets) {
  ASSERT_EQ(Defaults.GetCount(), 1);
  const TVeskCriterionSection& Root = *Defaults.GetSection(0);
  EXPECT_EQ(Root.Description, "Intact stability criteria");
  EXPECT_EQ(Root.Comment, "Intact stability criteria");
  EXPECT_TRUE(Root.GetEditable());
  EXPECT_FALSE(Root.GetLocked());
  ASSERT_EQ(Root.GetCount(), 1);
  EXPECT_EQ(Container().Description, "IMO A.749 Code on Intact Stability");
  EXPECT_FALSE(Container().GetEditable());
  EXPECT_FALSE(Container().GetLocked());
  ASSERT_EQ(Container().GetCount(), 3);
  struct TExpectedSet {
    const char* ID;
    const char* Description;
    const char* Comment;
    int Count;
  } Sets[] = {
      {"IMO749ALLSHIPS", "Minimum design criteria applicable to all ships",
       "Cargo and passenger ships of 24 m. in length and over.", 7},
      {"IMO749SUPPLY", "Offshore supply vessels", "Offshore supply vessels from 24 to 100 m. in length.", 6},
      {"IMO749PASSENGER", "Passenger vessels", "Passenger vessels", 9},
  };
  std::set<const TVeskCriterionBase*> Criteria;
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(Sets[i].ID);
    const TVeskCriterionSection& S = Set(i);
    EXPECT_EQ(S.GetID(), Sets[i].ID);
    EXPECT_EQ(S.Description, Sets[i].Description);
    EXPECT_EQ(S.Comment, Sets[i].Comment);
    EXPECT_EQ(S.Author, "KORVAline B.V.");
    EXPECT_TRUE(S.GetOwnLocked());
    EXPECT_TRUE(S.Flag1);
    EXPECT_FALSE(S.Flag2);
    ASSERT_EQ(S.GetCount(), Sets[i].Count);
    for (int c = 0; c < S.GetCount(); ++c) {
      const TVeskCriterionBase& Criterion = *S.GetChild(c);
      Criteria.insert(&Criterion);
      EXPECT_FALSE(Criterion.GetEditable());
      EXPECT_TRUE(Criterion.GetLocked());
      EXPECT_FALSE(Criterion.GetOwnLocked());
      EXPECT_EQ(Criterion.GetOwner(), &Defaults);
      EXPECT_EQ(Criterion.GetValueUnits(), usMetric);
      EXPECT_EQ(Criterion.GetFileVersion(), fv320);
      EXPECT_EQ(Criterion.GetCount(), 0);
    }
  }
  EXPECT_EQ(Criteria.size(), 22u);  // every occurrence an object of its own
  EXPECT_EQ(Root.GetFileVersion(), fv320);
  EXPECT_FALSE(Defaults.Modified);
}

// Each built-in value against the published figure it stands for. Sources: IMO
// resolution A.749(18), Code on Intact Stability for All Types of Ships Covered by
// IMO Instruments (as amended by MSC.75(69)); the same figures stand in the 2008 IS
// Code (resolution MSC.267(85)), Part A 2.2, 2.3 and 3.1, and Part B 2.4.5.
TEST_F(CriteriaList, BuiltInValuesAreThePublishedIMOFigures) {
  using TValue = std::function<double(const TVeskCriterionBase&)>;
  // A field of a criterion of kind TKind.
  auto Of = []<class TKind>(auto Field) -> TValue {
    return [Field](const TVeskCriterionBase& N) { return As<TKind>(N).*Field; };
  };
  auto Area = [&](auto Field) { return Of.template operator()<TVeskAreaUnderGZCurve>(Field); };
  auto MaxGZ = [&](auto Field) { return Of.template operator()<TVeskValueOfMaxGZ>(Field); };
  auto Wind = [&](auto Field) { return Of.template operator()<TVeskWindMoment>(Field); };
  auto Crowd = [&](auto Field) { return Of.template operator()<TVeskPassengerCrowdingHeelingAngle>(Field); };
  auto Turn = [&](auto Field) { return Of.template operator()<TVeskHighSpeedTurningHeelingAngle>(Field); };
  const TValue AngleOfMax = [](const TVeskCriterionBase& N) { return As<TVeskAngleOfMaxGZ>(N).RequiredAngle; };
  const TValue GM = [](const TVeskCriterionBase& N) { return As<TVeskValueOfGMtAt>(N).RequiredGMt; };
  constexpr double g = 9.81;
  struct TFigure {
    std::vector<std::pair<int, int>> Where;  // (set, criterion) of every occurrence
    const char* What;
    TValue Value;
    double Published;
    double Tolerance;
    const char* Source;
  };
  const std::vector<std::pair<int, int>> A1{{0, 0}, {2, 0}}, A2{{0, 1}, {2, 1}}, A3{{0, 2}, {1, 1}, {2, 2}},
      G1{{0, 3}, {1, 2}, {2, 3}}, H1{{0, 5}, {1, 4}, {2, 5}}, W1{{0, 6}, {1, 5}, {2, 6}};
  const TFigure Figures[] = {
      // 3.1.2.1: area to 30 degrees >= 0.055 m.rad, to 40 degrees or the flooding angle
      // >= 0.09, between 30 and 40 (or flooding) >= 0.03.
      {A1, "A1 area", Area(&TAreaUnderGZCurveFields::RequiredArea), 0.055, 1e-7, "A.749 3.1.2.1"},
      {A1, "A1 from", Area(&TAreaUnderGZCurveFields::LowerAngle), 0, 0, "A.749 3.1.2.1"},
      {A1, "A1 to", Area(&TAreaUnderGZCurveFields::UpperAngle), 30, 0, "A.749 3.1.2.1"},
      {A2, "A2 area", Area(&TAreaUnderGZCurveFields::RequiredArea), 0.09, 1e-7, "A.749 3.1.2.1"},
      {A2, "A2 to", Area(&TAreaUnderGZCurveFields::UpperAngle), 40, 0, "A.749 3.1.2.1"},
      {A2, "A2 or flooding", Area(&TAreaUnderGZCurveFields::UseDownfloodingAngle), 1, 0, "A.749 3.1.2.1"},
      {A3, "A3 area", Area(&TAreaUnderGZCurveFields::RequiredArea), 0.03, 1e-7, "A.749 3.1.2.1, 4.5.6"},
      {A3, "A3 from", Area(&TAreaUnderGZCurveFields::LowerAngle), 30, 0, "A.749 3.1.2.1"},
      {A3, "A3 to", Area(&TAreaUnderGZCurveFields::UpperAngle), 40, 0, "A.749 3.1.2.1"},
      {A3, "A3 or flooding", Area(&TAreaUnderGZCurveFields::UseDownfloodingAngle), 1, 0, "A.749 3.1.2.1"},
      // 4.5.6 (supply vessels): 0.070 m.rad up to 15 degrees when the maximum GZ is
      // there, 0.055 up to 30 degrees when it is at 30 or beyond.
      {{{1, 0}}, "A4 area at 15", Area(&TAreaUnderGZCurveFields::RequiredArea), 0.070, 1e-7, "A.749 4.5.6"},
      {{{1, 0}}, "A4 lower limit", Area(&TAreaUnderGZCurveFields::LowerLimit), 15, 0, "A.749 4.5.6"},
      {{{1, 0}}, "A4 area at 30", Area(&TAreaUnderGZCurveFields::UpperRequiredArea), 0.055, 1e-7, "A.749 4.5.6"},
      {{{1, 0}}, "A4 upper limit", Area(&TAreaUnderGZCurveFields::UpperLimit), 30, 0, "A.749 4.5.6"},
      {{{1, 0}}, "A4 up to max GZ", Area(&TAreaUnderGZCurveFields::UseAngleOfMaxGZ), 1, 0, "A.749 4.5.6"},
      // 3.1.2.2: GZ at least 0.20 m at an angle of 30 degrees or more.
      {G1, "G1 lever", MaxGZ(&TValueOfMaxGZFields::RequiredGZ), 0.20, 1e-7, "A.749 3.1.2.2, 4.5.6"},
      {G1, "G1 from", MaxGZ(&TValueOfMaxGZFields::LowerAngle), 30, 0, "A.749 3.1.2.2"},
      {G1, "G1 from 30 at least", MaxGZ(&TValueOfMaxGZFields::UseLowerAngle), 1, 0, "A.749 3.1.2.2"},
      // 3.1.2.3: maximum GZ at not less than 25 degrees; 4.5.6: 15 for supply vessels.
      {{{0, 4}, {2, 4}}, "M1", AngleOfMax, 25, 0, "A.749 3.1.2.3"},
      {{{1, 3}}, "M2", AngleOfMax, 15, 0, "A.749 4.5.6"},
      // 3.1.2.4: GM0 not less than 0.15 m.
      {H1, "H1", GM, 0.15, 1e-7, "A.749 3.1.2.4, 4.5.6"},
      // 3.2.2: steady wind of 504 Pa (held as kg/m^2: 504 / 9.81), gust lever 1.5
      // times the steady one, areas to 50 degrees or flooding, b at least a, steady
      // heel not over 16 degrees nor 0.8 of the deck immersion angle, roll-back by
      // the Code's formula.
      {W1, "W1 pressure", Wind(&TWindMomentFields::WindPressure), 504.0 / g, 1e-5, "A.749 3.2.2.2"},
      {W1, "W1 gust", Wind(&TWindMomentFields::GustMultiplier), 1.5, 0, "A.749 3.2.2.2"},
      {W1, "W1 to", Wind(&TWindMomentFields::UpperAngle), 50, 0, "A.749 3.2.2.2"},
      {W1, "W1 to 50 at most", Wind(&TWindMomentFields::UseUpperAngle), 1, 0, "A.749 3.2.2.2"},
      {W1, "W1 or flooding", Wind(&TWindMomentFields::UseDownfloodingAngle), 1, 0, "A.749 3.2.2.2"},
      {W1, "W1 a/b", Wind(&TWindMomentFields::RequiredAreaRatio), 1, 0, "A.749 3.2.2.1.4"},
      {W1, "W1 a/b at most", Wind(&TWindMomentFields::Comparison), coLessOrEqual, 0, "A.749 3.2.2.1.4"},
      {W1, "W1 static heel", Wind(&TWindMomentFields::MaxStaticHeel), 16, 0, "A.749 3.2.2.1.2"},
      {W1, "W1 deck immersion", Wind(&TWindMomentFields::MaxDeckImmersionRatio), 0.8, 1e-7, "A.749 3.2.2.1.2"},
      {W1, "W1 both heel tests", Wind(&TWindMomentFields::TestDeckImmersion), 1, 0, "A.749 3.2.2.1.2"},
      {W1, "W1 roll-back by the Code", Wind(&TWindMomentFields::UseIMORollbackAngle), 1, 0, "A.749 3.2.2.3"},
      // 3.1.2.5 and 3.5.2.6: heel from crowding within 10 degrees, 75 kg a passenger.
      {{{2, 7}}, "P1 heel", Crowd(&THeelingMomentFields::RequiredAngle), 10, 0, "A.749 3.1.2.5"},
      {{{2, 7}}, "P1 passenger", Crowd(&TPassengerCrowdingFields::PassengerWeight), 75, 0, "A.749 3.5.2.6"},
      // 3.1.2.6: heel in a turn within 10 degrees, MR = 0.02 V0^2 / L x D (KG - d/2)
      // (tonne-metres): a centrifugal lever V^2 / (g R) with R = L / (0.02 g) = 5.1 L.
      {{{2, 8}}, "T1 heel", Turn(&THeelingMomentFields::RequiredAngle), 10, 0, "A.749 3.1.2.6"},
      {{{2, 8}}, "T1 radius / L", Turn(&THighSpeedTurningFields::LengthFraction), 1 / (0.02 * g), 0.005,
       "A.749 3.1.2.6"},
      {{{2, 8}}, "T1 radius from L", Turn(&THighSpeedTurningFields::RadiusFromLength), 1, 0, "A.749 3.1.2.6"},
      {{{2, 8}}, "T1 lever KG - d/2", Turn(&THighSpeedTurningFields::LeverFromHalfDraft), 1, 0, "A.749 3.1.2.6"},
  };
  for (const TFigure& Figure : Figures)
    for (auto [SetIndex, Index] : Figure.Where) {
      SCOPED_TRACE(testing::Message() << Figure.What << " in set " << SetIndex << " (" << Figure.Source << ")");
      EXPECT_NEAR(Figure.Value(*Set(SetIndex).GetChild(Index)), Figure.Published, Figure.Tolerance);
    }
  // The supply vessels' area between the limits is 0.055 + 0.001 (30 - max GZ angle).
  const auto& A4 = As<TVeskAreaUnderGZCurve>(*Set(1).GetChild(0));
  for (double Angle = 15; Angle <= 30; Angle += 2.5) {
    const double Fraction = (Angle - A4.LowerLimit) / (A4.UpperLimit - A4.LowerLimit);
    const double Required = A4.RequiredArea + Fraction * (double(A4.UpperRequiredArea) - A4.RequiredArea);
    EXPECT_NEAR(Required, 0.055 + 0.001 * (30 - Angle), 1e-7) << Angle;
  }
  // "Not exceed 10 degrees" is kept as less than (differs only at exactly 10).
  EXPECT_EQ(As<TVeskPassengerCrowdingHeelingAngle>(*Set(2).GetChild(7)).Comparison, coLess);
  EXPECT_EQ(As<TVeskHighSpeedTurningHeelingAngle>(*Set(2).GetChild(8)).Comparison, coLess);
}

// Every field of every built-in criterion: the figures above and nothing else set.
TEST_F(CriteriaList, BuiltInCriteriaHoldTheirValuesAndDefaultsElsewhere) {
  const std::string D = "\u00BA";
  TAreaUnderGZCurveFields A1{.LowerAngle = 0, .UpperAngle = 30, .RequiredArea = 0.055f, .UseLowerAngle = true,
                             .UseVanishingAngle = true, .Comparison = coGreaterOrEqual};
  TAreaUnderGZCurveFields A2 = A1;
  A2.UpperAngle = 40;
  A2.UseDownfloodingAngle = true;
  A2.RequiredArea = 0.09f;
  TAreaUnderGZCurveFields A3 = A2;
  A3.LowerAngle = 30;
  A3.RequiredArea = 0.03f;
  const TAreaUnderGZCurveFields A4{.LowerAngle = 0, .UpperAngle = 30, .LowerLimit = 15, .RequiredArea = 0.07f,
                                   .UpperLimit = 30, .UpperRequiredArea = 0.055f, .UseLowerAngle = true,
                                   .UseVanishingAngle = true, .UseAngleOfMaxGZ = true, .FixedRequiredArea = false};
  const TValueOfMaxGZFields G1{.LowerAngle = 30, .UpperAngle = 90, .UseLowerAngle = true, .RequiredGZ = 0.2f};
  const TAngleOfMaxGZFields M1{.RequiredAngle = 25, .Comparison = coGreaterOrEqual};
  const TAngleOfMaxGZFields M2{.RequiredAngle = 15, .Comparison = coGreaterOrEqual};
  const TValueOfGMtAtFields H1{.RequiredGMt = 0.15f};
  const TWindMomentFields W1{.GustMultiplier = 1.5f, .UseUpperAngle = true, .UpperAngle = 50,
                             .UseDownfloodingAngle = true, .UseVanishingAngle = true, .UseIMORollbackAngle = true,
                             .TestStaticHeel = true, .MaxStaticHeel = 16, .TestDeckImmersion = true,
                             .MaxDeckImmersionRatio = 0.8f};
  const THeelingMomentFields Ten{.RequiredAngle = 10};
  const TPassengerCrowdingFields P1{.PassengerWeight = 75};
  const THighSpeedTurningFields T1{.RadiusFromLength = true, .LengthFraction = 5.1f, .LeverFromHalfDraft = true};

  auto Check = [&](const TVeskCriterionBase& Node, const std::string& Description) {
    SCOPED_TRACE(Description);
    EXPECT_EQ(Node.Description, Description);
    if (const auto* Area = dynamic_cast<const TVeskAreaUnderGZCurve*>(&Node)) {
      TAreaUnderGZCurveFields Expected = Description == "Area 0" + D + " - 30" + D ? A1
                                         : Description == "Area 0" + D + " - 40" + D ? A2
                                         : Description == "Area 30" + D + " - 40" + D ? A3
                                                                                      : A4;
      Expected.Color = Area->Color;
      EXPECT_TRUE(static_cast<const TAreaUnderGZCurveFields&>(*Area) == Expected);
      EXPECT_FALSE(Node.CheckMark);
      return;
    }
    EXPECT_TRUE(Node.CheckMark);
    ExpectFieldsOf<TVeskValueOfMaxGZ>(Node, G1);
    ExpectFieldsOf<TVeskAngleOfMaxGZ>(Node, dynamic_cast<const TVeskAngleOfMaxGZ*>(&Node) &&
                                                    dynamic_cast<const TVeskAngleOfMaxGZ&>(Node).RequiredAngle == 15
                                                ? M2
                                                : M1);
    ExpectFieldsOf<TVeskValueOfGMtAt>(Node, H1);
    ExpectFieldsOf<TVeskWindMoment>(Node, W1);
    ExpectFieldsOf<TVeskCriterionHeelingMoment>(Node, Ten);
    ExpectFieldsOf<TVeskPassengerCrowdingHeelingAngle>(Node, P1);
    ExpectFieldsOf<TVeskHighSpeedTurningHeelingAngle>(Node, T1);
  };
  const std::vector<std::vector<std::string>> Descriptions = {
      {"Area 0" + D + " - 30" + D, "Area 0" + D + " - 40" + D, "Area 30" + D + " - 40" + D,
       "Max. GZ at 30" + D + " or greater", "Angle of max GZ", "Initial GM", "Severe wind and rolling criterion"},
      {"Area 0" + D + " - 30" + D + "/angle max GZ", "Area 30" + D + " - 40" + D, "Max. GZ at 30" + D + " or greater",
       "Angle of max GZ", "Initial GM", "Severe wind and rolling criterion"},
      {"Area 0" + D + " - 30" + D, "Area 0" + D + " - 40" + D, "Area 30" + D + " - 40" + D,
       "Max. GZ at 30" + D + " or greater", "Angle of max GZ", "Initial GM", "Severe wind and rolling criterion",
       "Angle of equilibrium due to passenger crowding", "Turning angle"}};
  for (int s = 0; s < 3; ++s)
    for (int c = 0; c < Set(s).GetCount(); ++c) Check(*Set(s).GetChild(c), Descriptions[s][c]);
  EXPECT_EQ(As<TVeskAngleOfMaxGZ>(*Set(0).GetChild(4)).RequiredAngle, 25);
  EXPECT_EQ(As<TVeskAngleOfMaxGZ>(*Set(1).GetChild(3)).RequiredAngle, 15);
  // The sign is U+00BA, held and written as UTF-8.
  EXPECT_EQ(D, "\xC2\xBA");
}

TEST_F(CriteriaList, DefaultsFileStartsWithTheMarkerAndItsContentIsLaidOutAsStored) {
  const fs::path File = TestFolder() / "defaults.crt";
  ASSERT_TRUE(Defaults.SaveToFile(File));
  const std::vector<uint8_t> Bytes = FileBytes(File);
  ASSERT_GT(Bytes.size(), 5u);
  EXPECT_EQ(std::string(Bytes.begin(), Bytes.begin() + 5), "/#$&/");
  const TDecompressResult Content = DecompressStream(std::span(Bytes.data() + 5, Bytes.size() - 5));
  const std::vector<uint8_t> Head =
      Join({{0x1D}, Int32Bytes(1), StringBytes("CRITERIONSECTION"), Int32Bytes(0x1D),
            StringBytes("Intact stability criteria"), {0, 1, 0}, Int32Bytes(0), Int32Bytes(0), Int32Bytes(1),
            StringBytes("CRITERIONSECTION"), Int32Bytes(0x1D), StringBytes("IMO A.749 Code on Intact Stability"),
            {0, 0, 0}});
  ASSERT_GT(Content.Data.size(), Head.size());
  EXPECT_EQ(std::vector<uint8_t>(Content.Data.begin(), Content.Data.begin() + Head.size()), Head);
  EXPECT_EQ(Content.Data, PlainContent(Defaults));
}

TEST_F(CriteriaList, DefaultsReadBackFromTheirFileFieldByField) {
  const fs::path File = TestFolder() / "set.crt";
  auto& Wind = dynamic_cast<TVeskWindMoment&>(*Defaults.GetSection(0)->GetChild(0)->GetChild(0)->GetChild(6));
  Wind.RequiredAreaRatio = 1.2f;
  Defaults.Modified = true;
  ASSERT_TRUE(Defaults.SaveToFile(File));
  EXPECT_FALSE(Defaults.Modified);
  TVeskCriteriaList Read;
  Read.Modified = true;
  ASSERT_TRUE(Read.LoadFromFile(File));
  EXPECT_FALSE(Read.Modified);
  const auto& ReadWind = As<TVeskWindMoment>(*Read.GetSection(0)->GetChild(0)->GetChild(0)->GetChild(6));
  EXPECT_EQ(ReadWind.RequiredAreaRatio, 1.0f);
  Wind.RequiredAreaRatio = 1.0f;
  ExpectSameLists(Defaults, Read);
  EXPECT_EQ(Read.GetSection(0)->GetChild(0)->GetChild(0)->GetOwner(), &Read);
  EXPECT_TRUE(Messages.Shown.empty());
}

TEST_F(CriteriaList, ALowerVersionByteIsKeptAndWrittenBack) {
  const fs::path Folder = TestFolder();
  std::vector<uint8_t> Content = PlainContent(Defaults);
  Content[0] = fv299;
  WriteFile(Folder / "old.crt", Content);  // a file without the marker is read as it is
  TVeskCriteriaList List;
  ASSERT_TRUE(List.LoadFromFile(Folder / "old.crt"));
  EXPECT_EQ(List.GetFileVersion(), fv299);
  const std::vector<uint8_t> Again = PlainContent(List);
  EXPECT_EQ(Again[0], fv299);
  EXPECT_EQ(Again[1 + 4 + 4 + 16], fv299);  // the root's own version follows suit
  EXPECT_EQ(List.GetSection(0)->GetChild(0)->GetFileVersion(), fv299);
}

TEST_F(CriteriaList, FileNamesTakeTheCriteriaExtension) {
  const fs::path Folder = TestFolder();
  TVeskCriteriaList List;
  EXPECT_EQ(List.GetFilename(), "criteria.crt");
  struct TCase {
    const char* Given;
    const char* Written;
  } Cases[] = {{"set.txt", "set.crt"}, {"set", "set.crt"}, {"Other.CRT", "Other.CRT"}, {"my.set.txt", "my.set.crt"}};
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Given);
    ASSERT_TRUE(Defaults.SaveToFile(Folder / Case.Given));
    EXPECT_TRUE(fs::exists(Folder / Case.Written));
    EXPECT_EQ(Defaults.GetFilename(), (Folder / Case.Written).string());
    EXPECT_EQ(Defaults.GetFileName(), (Folder / Case.Written).replace_extension().string());
    ASSERT_TRUE(List.LoadFromFile(Folder / Case.Given));
    EXPECT_EQ(List.GetFilename(), (Folder / Case.Written).string());
  }
  EXPECT_FALSE(fs::exists(Folder / "set.txt"));
  List.Clear();
  EXPECT_EQ(List.GetFilename(), "criteria.crt");
}

TEST_F(CriteriaList, AMissingFileIsToldAndChangesNothing) {
  const std::vector<uint8_t> Before = PlainContent(Defaults);
  Defaults.Modified = true;
  EXPECT_FALSE(Defaults.LoadFromFile(TestFolder() / "absent.crt"));
  ASSERT_EQ(Messages.Shown.size(), 1u);
  EXPECT_EQ(Messages.Shown[0].Text, Userstring(106));
  EXPECT_EQ(Messages.Shown[0].DlgType, mtError);
  EXPECT_EQ(PlainContent(Defaults), Before);
  EXPECT_TRUE(Defaults.Modified);
  EXPECT_EQ(Defaults.GetFilename(), "criteria.crt");
}

TEST_F(CriteriaList, AFailedSaveIsToldKeepsModifiedAndThePreviousFile) {
  Defaults.Modified = true;
  // A folder nobody may write to, not even root.
  EXPECT_FALSE(Defaults.SaveToFile("/proc/korvaline-criteria.crt"));
  ASSERT_EQ(Messages.Shown.size(), 1u);
  EXPECT_EQ(Messages.Shown[0].DlgType, mtError);
  EXPECT_TRUE(Defaults.Modified);
  EXPECT_EQ(Defaults.GetFilename(), "criteria.crt");
  // A write that fails half-way leaves the file that was there.
  const fs::path File = TestFolder() / "kept.crt";
  const std::vector<uint8_t> Previous = TextBytes("the criteria as they were saved last time");
  WriteFile(File, Previous);
  {
    TFileSizeLimit Limit(100);
    EXPECT_FALSE(Defaults.SaveToFile(File));
  }
  EXPECT_EQ(Messages.Shown.size(), 2u);
  EXPECT_TRUE(Defaults.Modified);
  EXPECT_EQ(FileBytes(File), Previous);
}

// ---- hostile files --------------------------------------------------------------------------

// A section record named Description with the given base and child bytes.
std::vector<uint8_t> SectionRecord(const std::vector<uint8_t>& Children, int32_t Count,
                                   const std::vector<uint8_t>& Units = Join({Int32Bytes(0), Int32Bytes(0)})) {
  return Join({StringBytes("CRITERIONSECTION"), Int32Bytes(29), StringBytes("S"), {0, 1, 0}, Units, Int32Bytes(Count),
               Children, StringBytes("1"), StringBytes(""), StringBytes(""), {1, 0}});
}

std::vector<uint8_t> FileOf(const std::vector<uint8_t>& Roots, int32_t Count = 1) {
  return Join({{29}, Int32Bytes(Count), Roots});
}

// Sections nested Levels deep.
std::vector<uint8_t> Nested(int Levels) {
  std::vector<uint8_t> Record = SectionRecord({}, 0);
  for (int i = 1; i < Levels; ++i) Record = SectionRecord(Record, 1);
  return Record;
}

std::vector<uint8_t> AreaRecordWith(float LowerAngle) {
  TVeskAreaUnderGZCurve Area(nullptr);
  Area.LowerAngle = LowerAngle;
  TVeskFileBuffer Buffer;
  Area.SaveBinary(Buffer);
  return BytesOf(Buffer);
}

// Reads Bytes as a criteria file into a list holding the defaults: one message, and
// the list as it was.
void ExpectRefused(TScriptedMessages& Messages, const std::vector<uint8_t>& Bytes, const std::string& Message = "") {
  Messages.Shown.clear();
  TVeskCriteriaList List;
  List.LoadDefaults();
  const std::vector<uint8_t> Before = PlainContent(List);
  const fs::path File = TestOutputDir() / "criteria-list" / ("hostile-" + std::to_string(::getpid()) + ".crt");
  fs::create_directories(File.parent_path());
  WriteFile(File, Bytes);
  EXPECT_FALSE(List.LoadFromFile(File));
  ASSERT_EQ(Messages.Shown.size(), 1u);
  EXPECT_EQ(Messages.Shown[0].DlgType, mtError);
  if (!Message.empty()) {
    EXPECT_EQ(Messages.Shown[0].Text, Message);
  }
  EXPECT_EQ(PlainContent(List), Before);
  EXPECT_EQ(List.GetFilename(), "criteria.crt");
  fs::remove(File);
  Messages.Shown.clear();
}

TEST_F(CriteriaList, DamagedFilesAreRefusedWholeWithOneMessage) {
  const float NaN = std::numeric_limits<float>::quiet_NaN();
  const std::vector<uint8_t> Unknown = Join({StringBytes("BOGUS"), Int32Bytes(29)});
  struct TCase {
    const char* What;
    std::vector<uint8_t> Bytes;
    std::string Message;
  } Cases[] = {
      {"unknown type name", FileOf(SectionRecord(Unknown, 1)), "Unknown criteriatype (BOGUS)"},
      {"unknown type after a sound child", FileOf(SectionRecord(Join({AreaRecordWith(1), Unknown}), 2)),
       "Unknown criteriatype (BOGUS)"},
      {"a criterion as a root", FileOf(AreaRecordWith(1)), "Unknown criteriatype (AREAUNDERGZCURVE)"},
      {"child count beyond the bytes", FileOf(SectionRecord({}, 1000000)), ""},
      {"negative child count", FileOf(SectionRecord({}, -1)), ""},
      {"root count beyond the bytes", FileOf(SectionRecord({}, 0), 1 << 30), ""},
      {"65 levels of nesting", FileOf(Nested(MaxCriteriaDepth + 1)), ""},
      {"a unit byte of 2", FileOf(SectionRecord({}, 0, Join({Int32Bytes(2), Int32Bytes(0)}))), ""},
      {"output units of 0x102 (low byte 2)", FileOf(SectionRecord({}, 0, Join({Int32Bytes(0), Int32Bytes(0x102)}))),
       ""},
      {"a value that is not a number", FileOf(SectionRecord(AreaRecordWith(NaN), 1)), ""},
      {"an infinite value", FileOf(SectionRecord(AreaRecordWith(std::numeric_limits<float>::infinity()), 1)), ""},
      {"a damaged compressed stream", Join({TextBytes("/#$&/"), Int32Bytes(500), {0xFF, 0x00, 0x13, 0x77}}), ""},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.What);
    ExpectRefused(Messages, Case.Bytes, Case.Message);
  }
  // The deepest tree that is still read, and a unit byte of imperial.
  TVeskCriteriaList List;
  const fs::path File = TestFolder() / "deep.crt";
  WriteFile(File, FileOf(Nested(MaxCriteriaDepth)));
  EXPECT_TRUE(List.LoadFromFile(File));
  WriteFile(File, FileOf(SectionRecord({}, 0, Join({Int32Bytes(1), Int32Bytes(0x101)}))));
  ASSERT_TRUE(List.LoadFromFile(File));
  EXPECT_EQ(List.GetSection(0)->GetValueUnits(), usImperial);
  EXPECT_EQ(List.GetSection(0)->GetUnits(), usImperial);
  EXPECT_TRUE(Messages.Shown.empty());
}

TEST_F(CriteriaList, AFileCutAtAnyOffsetIsRefusedWithOneMessage) {
  TVeskCriteriaList Small;
  Small.Add(nullptr, OneOfEachKind(&Small));
  const std::vector<uint8_t> Sound = PlainContent(Small);
  for (size_t Length = 0; Length < Sound.size(); ++Length) {
    SCOPED_TRACE(Length);
    ExpectRefused(Messages, std::vector<uint8_t>(Sound.begin(), Sound.begin() + Length));
  }
  const fs::path File = TestFolder() / "whole.crt";
  WriteFile(File, Sound);
  TVeskCriteriaList Read;
  ASSERT_TRUE(Read.LoadFromFile(File));
  ExpectSameLists(Small, Read);
}

TEST_F(CriteriaList, RootsAreSectionsAndAddingGoesToTheParent) {
  TVeskCriteriaList List;
  EXPECT_THROW(List.Add(nullptr, std::make_unique<TVeskWindMoment>(&List)), std::invalid_argument);
  TVeskCriterionSection* Root = List.AddSection(nullptr);
  TVeskCriterionSection* Inner = List.AddSection(Root);
  Root->SetUnits(usImperial);
  TVeskCriterionBase* Wind = List.Add(Inner, std::make_unique<TVeskWindMoment>(&List));
  EXPECT_EQ(List.GetCount(), 1);
  EXPECT_EQ(Inner->GetParent(), Root);
  EXPECT_EQ(Wind->GetParent(), Inner);
  EXPECT_EQ(Wind->GetUnits(), usMetric);
  EXPECT_EQ(List.GetSection(1), nullptr);
  EXPECT_EQ(Root->GetChild(-1), nullptr);
  EXPECT_EQ(Root->GetChild(1), nullptr);
}

TEST(GlobalCriteriaList, OneListWithTheDefaults) {
  TVeskCriteriaList& List = GlobalCriteriaList();
  EXPECT_EQ(&List, &GlobalCriteriaList());
  TVeskCriteriaList Defaults;
  Defaults.LoadDefaults();
  // Each new area criterion has a random colour of its own.
  const TVeskCriterionBase& Sets = *List.GetSection(0)->GetChild(0);
  TVeskCriterionBase& DefaultSets = *Defaults.GetSection(0)->GetChild(0);
  for (int s = 0; s < Sets.GetCount(); ++s)
    for (int c = 0; c < Sets.GetChild(s)->GetCount(); ++c)
      if (auto* Area = dynamic_cast<TVeskAreaUnderGZCurve*>(DefaultSets.GetChild(s)->GetChild(c)))
        Area->Color = As<TVeskAreaUnderGZCurve>(*Sets.GetChild(s)->GetChild(c)).Color;
  ExpectSameLists(List, Defaults, false);
}

}  // namespace
