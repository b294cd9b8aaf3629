#include <gtest/gtest.h>

#include "model/craft_attachment.h"
#include "model/project_settings.h"
#include "model_fixture.h"

namespace {

// Writes down what the model forwards; tells the test when it is destroyed.
class TRecordingAttachment : public TVeskCraftAttachment {
public:
  TRecordingAttachment(std::vector<std::string>& Calls, bool& Destroyed) : FCalls(Calls), FDestroyed(Destroyed) {}
  ~TRecordingAttachment() override { FDestroyed = true; }
  void Clear() override { FCalls.push_back("Clear"); }
  void InvalidateTanks() override { FCalls.push_back("InvalidateTanks"); }
  void InvalidateLoadCases() override { FCalls.push_back("InvalidateLoadCases"); }
  void ConvertUnits(TVeskUnitSystem Old, TVeskUnitSystem New) override {
    FCalls.push_back("ConvertUnits " + std::to_string(Old) + " " + std::to_string(New));
  }
  void Scale(const T3DCoordinate& F) override { FCalls.push_back("Scale " + std::to_string(F.X).substr(0, 5)); }
  void Move(const T3DCoordinate&) override { FCalls.push_back("Move"); }

private:
  std::vector<std::string>& FCalls;
  bool& FDestroyed;
};

class AttachmentTest : public ModelTest {
protected:
  void SetUp() override {
    ModelTest::SetUp();
    Model->AddAttachment(std::make_unique<TRecordingAttachment>(Calls, Destroyed));
  }
  std::vector<std::string> Calls;
  bool Destroyed = false;
};

TEST_F(AttachmentTest, ClearAndGeometryChangesAreForwarded) {
  Model->Clear();
  Model->SetBuild(false);
  EXPECT_EQ(Calls, (std::vector<std::string>{"Clear", "InvalidateTanks", "InvalidateLoadCases"}));
}

TEST_F(AttachmentTest, SettingsThatChangeWeightsInvalidateTheLoadCases) {
  TVeskProjectSettings& P = Model->GetProjectSettings();
  P.SetLength(12);
  P.SetBeam(4);
  P.SetWaterDensity(1.0f);
  P.SetAppendageCoefficient(1.01f);
  P.SetShellThickness(0.01f);
  P.SetStabilityMethod(1);
  EXPECT_EQ(Calls, std::vector<std::string>(6, "InvalidateLoadCases"));
  Calls.clear();
  P.SetDraft(3);
  P.SetProjectName("x");
  EXPECT_TRUE(Calls.empty());
}

TEST_F(AttachmentTest, UnitSwitchConvertsBeforeScaling) {
  Model->GetProjectSettings().SetUnits(usImperial);
  ASSERT_GE(Calls.size(), 2u);
  EXPECT_EQ(Calls[0], "ConvertUnits 0 1");
  EXPECT_EQ(Calls[1], "Scale 3.280");
}

TEST_F(AttachmentTest, TheModelDestroysItsAttachmentsAfterClearing) {
  Model.reset();
  EXPECT_TRUE(Destroyed);
  EXPECT_EQ(Calls, (std::vector<std::string>{"Clear"}));
}

}  // namespace
