// The progress guard of long loops: it sets the model's bar up, steps it, and
// leaves it empty however the loop ends; the flow-line rebuild shows its text
// through it.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/user_strings.h"
#include "item_fixture.h"
#include "model/flowline.h"
#include "model/progress.h"
#include "model/project_settings.h"
#include "progress_fixture.h"
#include "viewport/viewport.h"

namespace {

TEST_F(ProgressTest, StepsTheBarAndResetsItAndItsTextAtTheEnd) {
  {
    TVeskProgress Progress(*Model, 3, "Calculating");
    for (int I = 0; I < 3; ++I) Progress.Step();
    EXPECT_EQ(Progress.GetPosition(), 3);
  }
  EXPECT_EQ(Bar.Calls, (std::vector<std::string>{"pos 0", "max 3", "text Calculating", "pos 1", "pos 2", "pos 3",
                                                  "pos 0", "text "}));
}

TEST_F(ProgressTest, AnExceptionLeavingTheLoopStillResetsTheBar) {
  EXPECT_THROW(
      {
        TVeskProgress Progress(*Model, 10);
        Progress.Step();
        throw std::runtime_error("calculation failed");
      },
      std::runtime_error);
  ASSERT_GE(Bar.Calls.size(), 2u);
  EXPECT_EQ(Bar.Calls[Bar.Calls.size() - 2], "pos 0");
  EXPECT_EQ(Bar.Calls.back(), "text ");
}

TEST_F(ProgressTest, WithoutABarNothingIsCalled) {
  Model->ProgressBar = nullptr;
  {
    TVeskProgress Progress(*Model, 5, "Calculating");
    Progress.Step();
    // The bar attached meanwhile is not the one the guard set up.
    Model->ProgressBar = &Bar;
  }
  EXPECT_TRUE(Bar.Calls.empty());
}

TEST_F(ProgressTest, TheFlowlineRebuildShowsWhatItTracesAndClearsItAfterwards) {
  AddBoxHull(Model->GetSurface(), 10, 4, 3);
  Model->GetProjectSettings().SetDraft(1.5f);
  auto* Line = TVeskCraftBase::Make<TVeskFlowline>(Model.get());
  Line->ViewType = fvProfile;
  Line->StartPoint = {8.2f, 0.6f};
  Model->Flowlines.Add(Line);
  Line->Rebuild();
  const std::string Text = "text " + Userstring(383) + " " + Userstring(384) + " 0";
  EXPECT_EQ(Bar.Calls, (std::vector<std::string>{"pos 0", "max 0", Text, "pos 0", "text "}));
}

}  // namespace
