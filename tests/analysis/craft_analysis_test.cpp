// The analysis data owned by a real model.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "analysis/craft_analysis.h"
#include "model/craft.h"
#include "model/project_settings.h"
#include "model/wind_silhouette.h"
#include "support/scripted_messages.h"
#include "support/test_paths.h"

namespace {

class CraftAnalysis : public testing::Test {
protected:
  CraftAnalysis() : Config(TestOutputDir() / "analysis-config") {
    std::filesystem::create_directories(Config);
    setenv("XDG_CONFIG_HOME", Config.c_str(), 1);
    Craft = std::make_unique<TVeskCraft>();
    Analysis = &AttachAnalysis(*Craft);
  }

  TScriptedMessages Messages;
  std::filesystem::path Config;
  std::unique_ptr<TVeskCraft> Craft;
  TVeskCraftAnalysis* Analysis = nullptr;  // owned by the model
};

// The analysis sections of a model file in their order.
void WriteSections(TVeskCraftAnalysis& A, TVeskFileBuffer& B) {
  SaveWeightGroupSection(A, B);
  A.TankList.SaveBinary(B);
  A.LoadCases.SaveBinary(B);
  A.ResistanceComponent.SaveBinary(B);
}

void ReadSections(TVeskCraftAnalysis& A, TVeskFileBuffer& B) {
  A.BeginFileRead();
  LoadWeightGroupSection(A, B);
  A.TankList.LoadBinary(B);
  A.LoadCases.LoadBinary(B);
  A.ResistanceComponent.LoadBinary(B);
  A.EndFileRead();
}

}  // namespace

TEST_F(CraftAnalysis, NewAndClearedModelHasTheDefaultsAndIsUnchanged) {
  EXPECT_EQ(Analysis->WeightGroups.Count(), 2);
  EXPECT_FLOAT_EQ(Analysis->ResistanceComponent.InputData.Draft, Craft->GetProjectSettings().GetDraft());
  Analysis->LoadCases.AddWeightItem()->SetWeightGroup(Analysis->WeightGroups[0]);
  Analysis->TankList.AddTank(new TVeskTank(Analysis));
  Analysis->TankList.GetTank(0)->SetSelected(true);
  Analysis->ResistanceComponent.EndSpeed = 40;
  Craft->SetFileChanged(true);
  Craft->Clear();
  EXPECT_FALSE(Craft->GetFileChanged());
  EXPECT_EQ(Analysis->WeightGroups.Count(), 2);
  EXPECT_EQ(Analysis->TankList.GetCount(), 0);
  EXPECT_EQ(Analysis->SelectedTanks.Count(), 0);
  EXPECT_EQ(Analysis->LoadCases.GetWeightItemCount(), 0);
  EXPECT_FLOAT_EQ(Analysis->ResistanceComponent.EndSpeed, 20);
}

TEST_F(CraftAnalysis, SectionsRoundTripInFileOrder) {
  auto* tank = new TVeskTank(Analysis);
  Analysis->TankList.AddTank(tank);
  tank->SetWeightGroup(Analysis->WeightGroups[1]);
  tank->AddCompartment(std::make_unique<TVeskTankBoxCompartment>(Analysis));
  TVeskWeightItem* weight = Analysis->LoadCases.AddWeightItem();
  weight->SetWeightGroup(Analysis->WeightGroups[0]);
  TVeskLoadCase* loadCase = Analysis->LoadCases.AddLoadCase();
  loadCase->AddItem(lkTanks)->AddMember(tank);
  loadCase->AddItem(lkWeightItem)->AddMember(weight);
  loadCase->AddItem(lkLightship);
  Analysis->ResistanceComponent.Kaper.Factor = 0.9f;

  TVeskFileBuffer first;
  first.SetVersion(fv320);
  WriteSections(*Analysis, first);
  TVeskFileBuffer in = first;
  in.ResetPosition();
  ReadSections(*Analysis, in);
  EXPECT_EQ(in.BytesLeft(), 0);
  EXPECT_EQ(Analysis->WeightGroups.Count(), 2);
  ASSERT_EQ(Analysis->TankList.GetCount(), 1);
  EXPECT_EQ(Analysis->TankList.GetTank(0)->GetWeightGroup(), Analysis->WeightGroups[1]);
  EXPECT_FLOAT_EQ(Analysis->ResistanceComponent.Kaper.Factor, 0.9f);
  TVeskFileBuffer second;
  second.SetVersion(fv320);
  WriteSections(*Analysis, second);
  ASSERT_EQ(second.Count(), first.Count());
  EXPECT_TRUE(std::equal(first.Data(), first.Data() + first.Count(), second.Data()));
}

TEST_F(CraftAnalysis, StoredSilhouetteIndexFailsWhileTheModelHasNone) {
  TVeskLoadCase* loadCase = Analysis->LoadCases.AddLoadCase();
  TVeskFileBuffer out;
  out.SetVersion(fv320);
  Analysis->LoadCases.SaveBinary(out);
  // Patch the silhouette index of the one load case (behind display, options and
  // the empty weight-item list, then the name).
  const int options = 4 + 10 * 4 + 1 + 4 + 4;
  const int at = 5 + options + 4 + 4 + 4 + int(loadCase->Name.size());
  TVeskFileBuffer in;
  in.WriteBytes(out.Data(), at);
  in.WriteInt32(0);
  in.WriteBytes(out.Data() + at + 4, out.Count() - at - 4);
  in.ResetPosition();
  in.SetVersion(fv320);
  EXPECT_THROW(Analysis->LoadCases.LoadBinary(in), ECraftReadError);
  EXPECT_EQ(Analysis->LoadCases.GetLoadCase(0), loadCase);
}

TEST_F(CraftAnalysis, UnitSwitchOfTheProjectConvertsEveryValueOnce) {
  TVeskWeightItem* weight = Analysis->LoadCases.AddWeightItem();
  weight->Weight = 1.016046976f;
  weight->CenterOfGravity = {0.304801f, 0, 0};
  TVeskLoadCaseItem* fixed = Analysis->LoadCases.AddLoadCase()->AddItem(lkFixedWeight);
  fixed->Weight = 2 * 1.016046976f;
  fixed->CenterOfGravity = {0, 0, 3 * 0.304801f};
  fixed->LongitudinalEnd = 0.304801f;
  auto* tank = new TVeskTank(Analysis);
  Analysis->TankList.AddTank(tank);
  auto box = std::make_unique<TVeskTankBoxCompartment>(Analysis);
  box->ForeX = "3.048010";
  tank->AddCompartment(std::move(box));
  Analysis->ResistanceComponent.InputData.Lwl = 0.304801f;
  Craft->GetProjectSettings().SetUnits(usImperial);
  EXPECT_NEAR(weight->Weight, 1, 1e-5);
  EXPECT_NEAR(weight->CenterOfGravity.X, 1, 1e-4);
  EXPECT_NEAR(fixed->Weight, 2, 1e-5);
  EXPECT_NEAR(fixed->CenterOfGravity.Z, 3, 1e-4);
  EXPECT_NEAR(fixed->LongitudinalEnd, 1, 1e-4);
  EXPECT_EQ(static_cast<TVeskTankBoxCompartment*>(tank->GetCompartment(0))->ForeX, "10.000");
  EXPECT_NEAR(Analysis->ResistanceComponent.InputData.Lwl, 1, 1e-5);
  EXPECT_FLOAT_EQ(tank->Density, 1);  // kept in t/m^3 whatever the project's units
}

TEST_F(CraftAnalysis, HullChangeInvalidatesCompartmentsAndLoadCases) {
  auto* tank = new TVeskTank(Analysis);
  Analysis->TankList.AddTank(tank);
  auto box = std::make_unique<TVeskTankBoxCompartment>(Analysis);
  box->Built = true;
  tank->AddCompartment(std::move(box));
  TVeskLoadCase* loadCase = Analysis->LoadCases.AddLoadCase();
  TVeskLoadCaseItem* item = loadCase->AddItem(lkTanks);
  item->AddMember(tank);
  item->FillingValid = true;
  loadCase->SetSolved(true);
  Craft->SetBuild(false);
  EXPECT_FALSE(tank->GetCompartment(0)->Built);
  EXPECT_FALSE(loadCase->GetSolved());
  EXPECT_FALSE(item->FillingValid);
}

TEST_F(CraftAnalysis, LoadCasesFollowTheModelsWindSilhouettes) {
  auto* first = new TVeskWindSilhouette(Craft.get());
  auto* second = new TVeskWindSilhouette(Craft.get());
  Craft->WindSilhouettes.Add(first);
  Craft->WindSilhouettes.Add(second);
  TVeskLoadCase* loadCase = Analysis->LoadCases.AddLoadCase();
  loadCase->SetWindSilhouette(second);
  TVeskFileBuffer out;
  out.SetVersion(fv320);
  Analysis->LoadCases.SaveBinary(out);
  TVeskFileBuffer in = out;
  in.ResetPosition();
  Analysis->LoadCases.LoadBinary(in);
  loadCase = Analysis->LoadCases.GetLoadCase(0);
  EXPECT_EQ(loadCase->GetWindSilhouette(), second);

  loadCase->SetSolved(true);
  Craft->WindSilhouetteChanged(first, true);
  EXPECT_TRUE(loadCase->GetSolved());
  Craft->WindSilhouetteChanged(second, false);
  EXPECT_FALSE(loadCase->GetSolved());
  EXPECT_EQ(loadCase->GetWindSilhouette(), second);
  Craft->WindSilhouetteChanged(second, true);
  EXPECT_EQ(loadCase->GetWindSilhouette(), nullptr);
}
