#include "analysis_fixture.h"

#include "analysis/weight_item.h"

TEST(WeightGroups, NewModelHasLightshipAndMiscellaneousAndIsUnchanged) {
  TFakeModel model;
  ASSERT_EQ(model.Groups.Count(), 2);
  EXPECT_TRUE(model.Groups[0]->Lightship);
  EXPECT_FALSE(model.Groups[0]->Flag2);
  EXPECT_EQ(model.Groups[0]->Name, "Lightship");
  EXPECT_FALSE(model.Groups[1]->Lightship);
  EXPECT_TRUE(model.Groups[1]->Flag2);
  EXPECT_EQ(model.Groups[1]->Name, "Miscellaneous");
  EXPECT_FALSE(model.FileChanged);
  CreateDefaultWeightGroups(model);
  EXPECT_EQ(model.Groups.Count(), 2);
}

TEST(WeightGroups, RecordPerVersion) {
  TFakeModel model;
  TVeskWeightGroup group(&model);
  group.Name = "Deck";
  group.Color = 0x00123456;
  group.Lightship = true;
  group.Flag2 = true;
  for (TVeskFileVersion version : {fv314, fv320}) {
    TVeskFileBuffer out = WriteBuffer(version);
    group.SaveBinary(out);
    TBytes expected;
    expected.Str("Deck").U32(0x00123456).B(true);
    if (version >= fv320) expected.B(true);
    EXPECT_EQ(Contents(out), expected.Data) << int(version);
  }
  // Before the second flag was stored it is the opposite of the lightship flag.
  TVeskFileBuffer in = TBytes().Str("Old").U32(0xFFFFFFFF).B(true).Buffer(fv314);
  TVeskWeightGroup read(&model);
  read.LoadBinary(in);
  EXPECT_EQ(read.Name, "Old");
  EXPECT_EQ(read.Color, 0xFFFFFFFFu);
  EXPECT_TRUE(read.Lightship);
  EXPECT_FALSE(read.Flag2);
  EXPECT_EQ(in.BytesLeft(), 0);
}

TEST(WeightGroups, SectionReplacesTheGroupsOnlyWhenSound) {
  TFakeModel model;
  TVeskFileBuffer good = TBytes().I32(1).Str("Cargo").U32(7).B(false).B(true).Buffer(fv320);
  LoadWeightGroupSection(model, good);
  ASSERT_EQ(model.Groups.Count(), 1);
  EXPECT_EQ(model.Groups[0]->Name, "Cargo");
  EXPECT_EQ(model.Groups[0]->GetIndex(), 0);

  TVeskFileBuffer absurd = TBytes().I32(1000000).Str("X").Buffer(fv320);
  EXPECT_THROW(LoadWeightGroupSection(model, absurd), EAnalysisReadError);
  TVeskFileBuffer negative = TBytes().I32(-3).Buffer(fv320);
  EXPECT_THROW(LoadWeightGroupSection(model, negative), EAnalysisReadError);
  ASSERT_EQ(model.Groups.Count(), 1);
  EXPECT_EQ(model.Groups[0]->Name, "Cargo");

  TVeskFileBuffer out = WriteBuffer(fv320);
  SaveWeightGroupSection(model, out);
  EXPECT_EQ(Contents(out), TBytes().I32(1).Str("Cargo").U32(7).B(false).B(true).Data);
}

TEST(WeightGroups, SetNameMarksChangedOnlyWhenDifferent) {
  TFakeModel model;
  TVeskWeightGroup* group = model.Groups[1];
  group->SetName("Miscellaneous");
  EXPECT_FALSE(model.FileChanged);
  group->SetName("Stores");
  EXPECT_TRUE(model.FileChanged);
}

TEST(WeightGroups, MovingAWeightItemMovesItsLoadCaseEntries) {
  TFakeModel model;
  TVeskWeightItem* item = model.LoadCases.AddWeightItem();
  TVeskLoadCase* loadCase = model.LoadCases.AddLoadCase();
  TVeskLoadCaseItem* entry = loadCase->AddItem(lkWeightItem);
  entry->AddMember(item);
  TVeskLoadCaseItem* fixed = loadCase->AddItem(lkFixedWeight);
  TVeskWeightGroup* lightship = model.Groups[0];
  TVeskWeightGroup* misc = model.Groups[1];

  item->SetWeightGroup(misc);
  EXPECT_EQ(entry->GetWeightGroup(), misc);
  EXPECT_EQ(fixed->GetWeightGroup(), nullptr);
  EXPECT_TRUE(misc->HasMember(item));
  EXPECT_TRUE(misc->HasMember(entry));
  EXPECT_TRUE(model.FileChanged);

  model.FileChanged = false;
  item->SetWeightGroup(misc);
  EXPECT_FALSE(model.FileChanged);

  item->SetWeightGroup(lightship);
  EXPECT_FALSE(misc->HasMember(item));
  EXPECT_FALSE(misc->HasMember(entry));
  EXPECT_EQ(lightship->GetCount(), 2);
}

TEST(WeightGroups, DestroyingAGroupLetsGoOfEveryMember) {
  TFakeModel model;
  auto* group = new TVeskWeightGroup(&model);
  model.Groups.Add(group);
  TVeskWeightItem* item = model.LoadCases.AddWeightItem();
  item->SetWeightGroup(group);
  TVeskLoadCaseItem* entry = model.LoadCases.AddLoadCase()->AddItem(lkFixedWeight);
  entry->SetWeightGroup(group);
  auto* tank = new TVeskTank(&model);
  model.Tanks.AddTank(tank);
  tank->SetWeightGroup(group);
  EXPECT_EQ(group->GetCount(), 3);

  group->Delete();
  EXPECT_EQ(model.Groups.Count(), 2);
  EXPECT_EQ(item->GetWeightGroup(), nullptr);
  EXPECT_EQ(entry->GetWeightGroup(), nullptr);
  EXPECT_EQ(tank->GetWeightGroup(), nullptr);
  // Saving now names no group rather than a stale one.
  TVeskFileBuffer out = WriteBuffer(fv320);
  item->SaveBinary(out);
  TVeskFileBuffer in = out;
  in.ResetPosition();
  std::string name;
  int32_t index = 0;
  in.ReadString(name);
  in.ReadInt32(index);
  EXPECT_EQ(index, -1);
}

TEST(WeightGroups, ClearingAGroupLetsGoOfItsMembers) {
  TFakeModel model;
  TVeskWeightItem* item = model.LoadCases.AddWeightItem();
  item->SetWeightGroup(model.Groups[1]);
  model.Groups[1]->Clear();
  EXPECT_EQ(model.Groups[1]->GetCount(), 0);
  EXPECT_EQ(item->GetWeightGroup(), nullptr);
}
