// The facts the main window reads from the model for its action rules.

#include <gtest/gtest.h>

#include "analysis/tank_fixture.h"
#include "model/model_fixture.h"
#include "ui/action_facts.h"

TEST(MainActionFacts, SelectedTanksCountOnceAmongTheSelectedItems) {
  UseEmptyConfigFolder();
  auto Craft = std::make_unique<TVeskCraft>();
  TVeskCraftAnalysis& Analysis = AttachAnalysis(*Craft);
  AddBoxTank(*Craft, {})->Tank->SetSelected(true);
  AddBoxTank(*Craft, {});
  TMainActionFacts F;
  ReadModelFacts(*Craft, &Analysis, F);
  EXPECT_EQ(F.Tanks, 2);
  EXPECT_EQ(F.SelectedItems, 1);
}
