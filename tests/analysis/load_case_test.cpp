#include "analysis_fixture.h"

#include <cmath>

namespace {

// Display and options as a new model has them.
TBytes DefaultHead() {
  TBytes b;
  for (int i = 0; i < 5; ++i) b.B(true);
  b.I32(10);
  for (float a : {0, 2, 5, 10, 15, 20, 30, 40, 50, 60}) b.F32(a);
  return b.B(true).I32(hhAuto).I32(rsExtensive);
}

}  // namespace

TEST(LoadCaseList, NewModelDefaultsAndSectionBytes) {
  TFakeModel model;
  EXPECT_EQ(model.LoadCases.GetCount(), 0);
  EXPECT_EQ(model.LoadCases.GetWeightItemCount(), 0);
  EXPECT_EQ(model.LoadCases.Options.HeelAngleCount, 10);
  EXPECT_TRUE(model.LoadCases.Options.IncludeShiftOfCOG);
  EXPECT_EQ(model.LoadCases.Options.ReportStyle, rsExtensive);
  for (TVeskFileVersion version : {fv299, fv310, fv311, fv320}) {
    TVeskFileBuffer out = WriteBuffer(version);
    model.LoadCases.SaveBinary(out);
    TBytes expected = DefaultHead();
    if (version >= fv311) expected.I32(0);
    expected.I32(0);
    EXPECT_EQ(Contents(out), expected.Data) << int(version);
  }
}

TEST(LoadCaseList, OldFileGetsAMiscellaneousGroupAndALightshipItem) {
  TFakeModel model;
  DestroyWeightGroups(model.Groups);  // as the model reader does before its sections
  // fv310: no weight items, no group indices, a silhouette index but no flag.
  TBytes b = DefaultHead();
  b.I32(1).Str("Departure").I32(-1).I32(1);
  b.Str("Crew").I32(lkFixedWeight).I32(0).P(1, 2, 3).F32(0.5f).F32(4).F32(5);
  TVeskFileBuffer in = b.Buffer(fv310);
  model.LoadCases.LoadBinary(in);
  EXPECT_EQ(in.BytesLeft(), 0);
  ASSERT_EQ(model.LoadCases.GetCount(), 1);
  TVeskLoadCase* loadCase = model.LoadCases.GetLoadCase(0);
  EXPECT_EQ(loadCase->Name, "Departure");
  ASSERT_EQ(loadCase->GetCount(), 2);
  EXPECT_EQ(loadCase->GetItem(1)->Kind, lkLightship);
  ASSERT_EQ(model.Groups.Count(), 1);
  EXPECT_EQ(model.Groups[0]->Name, "Miscellaneous");
  EXPECT_TRUE(model.Groups[0]->HasMember(loadCase->GetItem(0)));
  EXPECT_EQ(loadCase->GetItem(1)->GetWeightGroup(), nullptr);

  // Saving writes all three kinds of record the version has, the lightship item too.
  TVeskFileBuffer out = WriteBuffer(fv310);
  model.LoadCases.SaveBinary(out);
  TBytes expected = DefaultHead();
  expected.I32(1).Str("Departure").I32(-1).I32(2);
  expected.Str("Crew").I32(lkFixedWeight).I32(0).P(1, 2, 3).F32(0.5f).F32(4).F32(5);
  expected.Str("").I32(lkLightship).I32(0).P(0, 0, 0).F32(0).F32(0).F32(0);
  EXPECT_EQ(Contents(out), expected.Data);
}

TEST(LoadCaseList, FileWhoseItemsHaveGroupsAddsNoGroup) {
  TFakeModel model;
  TBytes b = DefaultHead();
  b.I32(1).Str("Engine").I32(0).F32(3).P(1, 0, 1).F32(0).F32(2).B(true);
  b.I32(1).Str("Case").I32(-1).B(true).I32(2);
  b.Str("Engine").I32(lkWeightItem).I32(0).I32(1).I32(0).P(0, 0, 0).F32(0).F32(0).F32(0);
  b.Str("").I32(lkLightship).I32(-1).I32(0).P(0, 0, 0).F32(0).F32(0).F32(0);
  TVeskFileBuffer in = b.Buffer(fv320);
  model.LoadCases.LoadBinary(in);
  EXPECT_EQ(model.Groups.Count(), 2);
  TVeskWeightItem* item = model.LoadCases.GetWeightItem(0);
  EXPECT_EQ(item->GetWeightGroup(), model.Groups[0]);
  TVeskLoadCaseItem* entry = model.LoadCases.GetLoadCase(0)->GetItem(0);
  EXPECT_TRUE(entry->HasMember(item));
  EXPECT_EQ(entry->GetWeightGroup(), model.Groups[0]);
  EXPECT_TRUE(model.LoadCases.GetLoadCase(0)->Flag);

  // Written back byte for byte.
  TVeskFileBuffer out = WriteBuffer(fv320);
  model.LoadCases.SaveBinary(out);
  EXPECT_EQ(Contents(out), b.Data);
}

TEST(LoadCaseList, RoundTripKeepsTanksSilhouettesOptionsAndSwitches) {
  TFakeModel model;
  model.Silhouettes.push_back(std::make_unique<TVeskWindSilhouette>(nullptr));
  model.Silhouettes.push_back(std::make_unique<TVeskWindSilhouette>(nullptr));
  auto* tank = new TVeskTank(&model);
  model.Tanks.AddTank(tank);
  tank->SetWeightGroup(model.Groups[1]);
  TVeskLoadCase* loadCase = model.LoadCases.AddLoadCase();
  loadCase->Name = "Arrival";
  loadCase->SetWindSilhouette(model.Silhouettes[1].get());
  TVeskLoadCaseItem* tanks = loadCase->AddItem(lkTanks);
  tanks->AddMember(tank);
  model.LoadCases.Options.HeelAngles = {0, 7.5f};
  model.LoadCases.Options.HeelAngleCount = 2;
  model.LoadCases.Options.SetHydrostaticsHeel(hhStarboard);
  model.LoadCases.Options.ReportStyle = rsShort;
  model.LoadCases.Display.Switch3 = false;

  TVeskFileBuffer out = WriteBuffer(fv320);
  model.LoadCases.SaveBinary(out);
  TVeskFileBuffer in = out;
  in.ResetPosition();
  model.LoadCases.LoadBinary(in);
  EXPECT_EQ(in.BytesLeft(), 0);
  ASSERT_EQ(model.LoadCases.GetCount(), 1);
  TVeskLoadCase* read = model.LoadCases.GetLoadCase(0);
  EXPECT_EQ(read->Name, "Arrival");
  EXPECT_EQ(read->GetWindSilhouette(), model.Silhouettes[1].get());
  ASSERT_EQ(read->GetCount(), 2);  // the lightship item was added on the first read
  EXPECT_EQ(read->GetItem(0)->GetTank(0), tank);
  EXPECT_EQ(read->GetItem(0)->GetWeightGroup(), model.Groups[1]);
  EXPECT_EQ(model.LoadCases.Options.HeelAngles, (TFloatArray{0, 7.5f}));
  EXPECT_EQ(model.LoadCases.Options.HydrostaticsHeel, hhStarboard);
  EXPECT_EQ(model.LoadCases.Options.ReportStyle, rsShort);
  EXPECT_FALSE(model.LoadCases.Display.Switch3);
  EXPECT_TRUE(model.LoadCases.Display.Switch4);
  EXPECT_EQ(model.Groups.Count(), 2);
}

TEST(LoadCaseList, DamagedSectionsFailAndLeaveTheListAsItWas) {
  struct TCase {
    const char* What;
    TBytes Bytes;
  };
  auto caseWith = [](auto Body) {
    TBytes b = DefaultHead();
    Body(b);
    return b;
  };
  const std::vector<TCase> cases = {
      {"unknown item kind", caseWith([](TBytes& b) { b.I32(0).I32(1).Str("C").I32(-1).B(false).I32(1).Str("X").I32(9); })},
      {"tank that does not exist",
       caseWith([](TBytes& b) { b.I32(0).I32(1).Str("C").I32(-1).B(false).I32(1).Str("X").I32(lkTanks).I32(-1).I32(1).I32(5); })},
      {"weight item that does not exist",
       caseWith([](TBytes& b) {
         b.I32(0).I32(1).Str("C").I32(-1).B(false).I32(1).Str("X").I32(lkWeightItem).I32(-1).I32(1).I32(0);
       })},
      {"group that does not exist", caseWith([](TBytes& b) { b.I32(1).Str("W").I32(7); })},
      {"silhouette that does not exist", caseWith([](TBytes& b) { b.I32(0).I32(1).Str("C").I32(3); })},
      {"absurd weight item count", caseWith([](TBytes& b) { b.I32(0x7FFFFFFF); })},
      {"absurd load case count", caseWith([](TBytes& b) { b.I32(0).I32(50000000); })},
      {"negative member count",
       caseWith([](TBytes& b) { b.I32(0).I32(1).Str("C").I32(-1).B(false).I32(1).Str("X").I32(lkTanks).I32(-1).I32(-2); })},
      {"absurd heel angle count", [] {
         TBytes b;
         for (int i = 0; i < 5; ++i) b.B(true);
         return b.I32(1 << 28);
       }()},
      {"unknown heel side", [] {
         TBytes b;
         for (int i = 0; i < 5; ++i) b.B(true);
         return b.I32(0).B(true).I32(7).I32(0);
       }()},
  };
  for (const TCase& c : cases) {
    TFakeModel model;
    TVeskLoadCase* kept = model.LoadCases.AddLoadCase();
    kept->Name = "Kept";
    TVeskFileBuffer in = c.Bytes.Buffer(fv320);
    EXPECT_THROW(model.LoadCases.LoadBinary(in), EAnalysisReadError) << c.What;
    ASSERT_EQ(model.LoadCases.GetCount(), 1) << c.What;
    EXPECT_EQ(model.LoadCases.GetLoadCase(0), kept) << c.What;
    EXPECT_EQ(model.Groups.Count(), 2) << c.What;
    EXPECT_EQ(model.Groups[0]->GetCount() + model.Groups[1]->GetCount(), 0) << c.What;
    EXPECT_EQ(model.LoadCases.Options.HeelAngleCount, 10) << c.What;
  }
}

TEST(LoadCases, MoveAndScaleOnlyFixedWeights) {
  TFakeModel model;
  TVeskLoadCase* loadCase = model.LoadCases.AddLoadCase();
  TVeskLoadCaseItem* fixed = loadCase->AddItem(lkFixedWeight);
  fixed->CenterOfGravity = {1, 2, 3};
  fixed->LongitudinalStart = 1;
  fixed->LongitudinalEnd = 2;
  TVeskLoadCaseItem* lightship = loadCase->AddItem(lkLightship);
  lightship->CenterOfGravity = {1, 2, 3};
  loadCase->SetSolved(true);
  model.LoadCases.Move({1, 1, 1});
  EXPECT_EQ(fixed->CenterOfGravity, (T3DCoordinate{2, 3, 4}));
  EXPECT_FLOAT_EQ(fixed->LongitudinalStart, 2);
  EXPECT_FLOAT_EQ(fixed->LongitudinalEnd, 3);
  EXPECT_EQ(lightship->CenterOfGravity, (T3DCoordinate{1, 2, 3}));
  EXPECT_FALSE(loadCase->GetSolved());
  model.LoadCases.Scale({2, 1, 0.5f});
  EXPECT_EQ(fixed->CenterOfGravity, (T3DCoordinate{4, 3, 2}));
  EXPECT_FLOAT_EQ(fixed->LongitudinalEnd, 6);
  EXPECT_EQ(lightship->CenterOfGravity, (T3DCoordinate{1, 2, 3}));
}

TEST(LoadCases, DeletingTheOnlyTankMakesAFixedWeightOfNothing) {
  TFakeModel model;
  auto* tank = new TVeskTank(&model);
  model.Tanks.AddTank(tank);
  TVeskLoadCase* loadCase = model.LoadCases.AddLoadCase();
  TVeskLoadCaseItem* item = loadCase->AddItem(lkTanks);
  item->Name = "Fuel";
  item->CenterOfGravity = {5, 0, 1};
  item->Weight = 3;
  item->AddMember(tank);
  item->FillingValid = true;
  loadCase->SetSolved(true);
  tank->Delete();
  EXPECT_EQ(model.Tanks.GetCount(), 0);
  EXPECT_EQ(item->Kind, lkFixedWeight);
  EXPECT_EQ(item->GetMemberCount(), 0);
  EXPECT_FLOAT_EQ(item->Weight, 0);
  EXPECT_EQ(item->Name, "Fuel");
  EXPECT_EQ(item->CenterOfGravity, (T3DCoordinate{5, 0, 1}));
  EXPECT_FALSE(item->FillingValid);
  EXPECT_FALSE(loadCase->GetSolved());
}

TEST(LoadCases, ClearingTheTanksLeavesNoTankInAnyItem) {
  TFakeModel model;
  auto* tank = new TVeskTank(&model);
  model.Tanks.AddTank(tank);
  TVeskLoadCaseItem* item = model.LoadCases.AddLoadCase()->AddItem(lkTanks);
  item->AddMember(tank);
  model.Tanks.Clear();
  EXPECT_EQ(item->GetMemberCount(), 0);
  TVeskFileBuffer out = WriteBuffer(fv320);
  model.LoadCases.SaveBinary(out);  // nothing stale to follow
  SUCCEED();
}

TEST(LoadCases, DestroyingAWeightItemTakesItOutOfTheItems) {
  TFakeModel model;
  TVeskWeightItem* weight = model.LoadCases.AddWeightItem();
  TVeskLoadCaseItem* entry = model.LoadCases.AddLoadCase()->AddItem(lkWeightItem);
  entry->AddMember(weight);
  delete weight;
  EXPECT_EQ(entry->GetMemberCount(), 0);
  EXPECT_EQ(model.LoadCases.GetWeightItemCount(), 0);
}

TEST(LoadCases, DeletedSilhouetteIsLetGo) {
  TFakeModel model;
  model.Silhouettes.push_back(std::make_unique<TVeskWindSilhouette>(nullptr));
  TVeskLoadCase* loadCase = model.LoadCases.AddLoadCase();
  loadCase->SetWindSilhouette(model.Silhouettes[0].get());
  loadCase->SetSolved(true);
  model.FileChanged = false;
  model.LoadCases.RemoveWindSilhouette(model.Silhouettes[0].get());
  EXPECT_EQ(loadCase->GetWindSilhouette(), nullptr);
  EXPECT_TRUE(model.FileChanged);
  EXPECT_FALSE(loadCase->GetSolved());
}

TEST(LoadCases, TankItemWeightIsLimitedToTheCapacity) {
  TFakeModel model;
  auto* tank = new TVeskTank(&model);  // no compartments: capacity 0
  model.Tanks.AddTank(tank);
  TVeskLoadCaseItem* item = model.LoadCases.AddLoadCase()->AddItem(lkTanks);
  item->AddMember(tank);
  item->SetWeight(10);
  EXPECT_FLOAT_EQ(item->Weight, 0);
  TVeskLoadCaseItem* lightship = model.LoadCases.GetLoadCase(0)->AddItem(lkLightship);
  lightship->SetWeight(4);
  EXPECT_FLOAT_EQ(lightship->Weight, 0);
}

TEST(LoadCases, SavingMovesATankItemIntoItsTanksGroup) {
  TFakeModel model;
  auto* tank = new TVeskTank(&model);
  model.Tanks.AddTank(tank);
  tank->SetWeightGroup(model.Groups[0]);
  TVeskLoadCaseItem* item = model.LoadCases.AddLoadCase()->AddItem(lkTanks);
  item->AddMember(tank);
  item->SetWeightGroup(model.Groups[1]);
  TVeskFileBuffer out = WriteBuffer(fv320);
  model.LoadCases.SaveBinary(out);
  EXPECT_EQ(item->GetWeightGroup(), model.Groups[0]);
  EXPECT_FALSE(model.Groups[1]->HasMember(item));
}

TEST(LoadCases, UnitSwitchConvertsWeights) {
  TFakeModel model;
  TVeskWeightItem* weight = model.LoadCases.AddWeightItem();
  weight->Weight = 1.016046976f;
  weight->CenterOfGravity = {0.304801f, 0, 0};
  TVeskLoadCaseItem* fixed = model.LoadCases.AddLoadCase()->AddItem(lkFixedWeight);
  fixed->Weight = 2 * 1.016046976f;
  fixed->CenterOfGravity = {0, 0, 3 * 0.304801f};
  model.LoadCases.ConvertUnits(usMetric, usImperial);
  EXPECT_NEAR(weight->Weight, 1, 1e-5);
  EXPECT_NEAR(weight->CenterOfGravity.X, 1, 1e-5);
  EXPECT_NEAR(fixed->Weight, 2, 1e-5);
  // The fixed weight's position is the model's scaling's to change.
  EXPECT_FLOAT_EQ(fixed->CenterOfGravity.Z, 3 * 0.304801f);
}

TEST(LoadCaseOptions, SettersMarkChangedOnlyOnChange) {
  TFakeModel model;
  TVeskLoadCase* loadCase = model.LoadCases.AddLoadCase();
  loadCase->SetSolved(true);
  model.LoadCases.Options.SetHydrostaticsHeel(hhAuto);
  model.LoadCases.Options.SetIncludeShiftOfCOG(true);
  EXPECT_FALSE(model.FileChanged);
  EXPECT_TRUE(loadCase->GetSolved());
  model.LoadCases.Options.SetIncludeShiftOfCOG(false);
  EXPECT_TRUE(model.FileChanged);
  EXPECT_FALSE(loadCase->GetSolved());
}

// The smallest records of the versions before the weight-group index (and before
// the silhouette and flag) are shorter: a section that ends right after such
// records is whole, not damaged.
TEST(LoadCaseList, SmallestOldRecordsAtTheEndOfTheFileAreRead) {
  for (TVeskFileVersion version : {fv299, fv300, fv310, fv311, fv312, fv313, fv314, fv320}) {
    SCOPED_TRACE(int(version));
    TFakeModel model;
    model.LoadCases.AddWeightItem()->Name = "";
    TVeskLoadCase* loadCase = model.LoadCases.AddLoadCase();
    loadCase->Name = "";
    loadCase->AddItem(lkFixedWeight);
    loadCase->AddItem(lkLightship);
    TVeskFileBuffer out = WriteBuffer(version);
    model.LoadCases.SaveBinary(out);

    TFakeModel other;
    TVeskFileBuffer in = out;
    in.ResetPosition();
    ASSERT_NO_THROW(other.LoadCases.LoadBinary(in));
    EXPECT_EQ(in.BytesLeft(), 0);
    ASSERT_EQ(other.LoadCases.GetCount(), 1);
    EXPECT_EQ(other.LoadCases.GetLoadCase(0)->GetCount(), 2);
    EXPECT_EQ(other.LoadCases.GetWeightItemCount(), version >= fv311 ? 1 : 0);
  }
}
