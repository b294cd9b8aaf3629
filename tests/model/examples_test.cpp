// The example designs shipped in examples/: each opens, refines, has the size its
// project settings state, floats without leaks below its waterline, and goes
// through saving and opening again unchanged.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "analysis/craft_analysis.h"
#include "analysis/hydrostatic_calc.h"
#include "foundation/file_buffer.h"
#include "geometry/subdivision/edge.h"
#include "geometry/subdivision/point.h"
#include "geometry/subdivision/surface.h"
#include "model/model_file.h"
#include "model/project_settings.h"
#include "model_fixture.h"

namespace {

struct TExampleCase {
  const char* Stem;
  float Length, Beam, Draft;
};

std::filesystem::path ExampleFile(const TExampleCase& Case) {
  return TestDataDir().parent_path().parent_path() / "examples" / (std::string(Case.Stem) + ".vsk");
}

std::vector<uint8_t> FileBytes(const std::filesystem::path& File) {
  std::ifstream Stream(File, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(Stream), std::istreambuf_iterator<char>());
}

std::vector<uint8_t> RecordBytes(TVeskCraft& Model) {
  TVeskFileBuffer Buffer;
  TVeskModelFile::WriteRecord(Model, Buffer, false);
  return std::vector<uint8_t>(Buffer.Data(), Buffer.Data() + Buffer.Count());
}

class ExampleDesign : public testing::TestWithParam<TExampleCase> {
protected:
  void SetUp() override {
    UseEmptyConfigFolder();
    AttachAnalysis(Model);
    ASSERT_TRUE(TVeskModelFile::Load(Model, ExampleFile(GetParam()))) << ExampleFile(GetParam());
  }

  TScriptedMessages Messages;
  TVeskCraft Model;
};

TEST_P(ExampleDesign, OpensAndRefinesWithoutComplaint) {
  TVeskSubdivisionSurface& Surface = Model.GetSurface();
  Model.Rebuild();
  EXPECT_TRUE(Surface.FGetBuild());
  EXPECT_GT(Surface.CurrentSubdivisionLevel, 0);
  EXPECT_GT(Surface.FGetNumberOfFaces(), 4 * Surface.FGetNumberOfControlFaces());
  std::string Problem;
  EXPECT_TRUE(Surface.CheckConsistency(&Problem)) << Problem;
  EXPECT_TRUE(Messages.Shown.empty()) << Messages.Shown.front().Text;
}

TEST_P(ExampleDesign, HasTheSizeItsSettingsState) {
  const TExampleCase Case = GetParam();
  const TVeskProjectSettings& Settings = Model.GetProjectSettings();
  EXPECT_FALSE(Settings.GetProjectName().empty());
  EXPECT_EQ(Settings.GetDesigner(), "KORVAline examples");
  EXPECT_EQ(Settings.GetLength(), Case.Length);
  EXPECT_EQ(Settings.GetBeam(), Case.Beam);
  EXPECT_EQ(Settings.GetDraft(), Case.Draft);
  T3DCoordinate Min, Max;
  Model.GetSurface().Extents(Min, Max);
  // A half hull on the positive side with its keel on the base line.
  EXPECT_NEAR(Min.Y, 0, 1e-4);
  EXPECT_NEAR(Min.Z, 0, 0.02f * Case.Draft);
  EXPECT_NEAR(Max.X - Min.X, Case.Length, 0.05f * Case.Length);
  EXPECT_NEAR(2 * Max.Y, Case.Beam, 0.05f * Case.Beam);
  EXPECT_GT(Max.Z, 1.5f * Case.Draft);
}

TEST_P(ExampleDesign, IsClosedBelowItsWaterlineAndFloatsPlausibly) {
  const TExampleCase Case = GetParam();
  Model.Rebuild();
  for (TVeskSubdivisionControlEdge* Edge : Model.GetSurface().ControlEdges())
    if (Edge->FGetIsLeak()) {
      EXPECT_GE(Edge->StartPoint->FGetCoordinate().Z, Case.Draft);
      EXPECT_GE(Edge->EndPoint->FGetCoordinate().Z, Case.Draft);
    }
  TVeskHydrostaticCalc Calc(&Model);
  Calc.SetDraft(Case.Draft);
  Calc.Calculate();
  ASSERT_EQ(Calc.GetErrors(), 0);
  const TVeskHydrostaticsData& Data = Calc.Data;
  EXPECT_GT(Data.LengthWaterline, 0.75f * Case.Length);
  EXPECT_LE(Data.LengthWaterline, Case.Length);
  EXPECT_GT(Data.BeamWaterline, 0.75f * Case.Beam);
  EXPECT_LE(Data.BeamWaterline, Case.Beam);
  EXPECT_GT(Data.BlockCoefficient, 0.25f);
  EXPECT_LT(Data.BlockCoefficient, 0.85f);
  EXPECT_NEAR(Data.CenterOfBuoyancy.Y, 0, 1e-3f * Case.Beam);
}

TEST_P(ExampleDesign, SavesTheSameBytesAndOpensAgainUnchanged) {
  const TExampleCase Case = GetParam();
  const std::filesystem::path Copy = TestOutputDir() / "examples" / (std::string(Case.Stem) + ".vsk");
  std::filesystem::create_directories(Copy.parent_path());
  std::filesystem::remove(Copy);
  ASSERT_TRUE(TVeskModelFile::Save(Model, Copy));
  EXPECT_EQ(FileBytes(Copy), FileBytes(ExampleFile(Case)));
  TVeskCraft Again;
  AttachAnalysis(Again);
  ASSERT_TRUE(TVeskModelFile::Load(Again, Copy));
  EXPECT_EQ(RecordBytes(Again), RecordBytes(Model));
  EXPECT_TRUE(Messages.Shown.empty());
}

INSTANTIATE_TEST_SUITE_P(Examples, ExampleDesign,
                         testing::Values(TExampleCase{"yacht", 12.0f, 3.8f, 0.6f},
                                         TExampleCase{"hardchine", 9.0f, 3.0f, 0.5f},
                                         TExampleCase{"ship", 100.0f, 16.0f, 6.0f}),
                         [](const testing::TestParamInfo<TExampleCase>& Info) { return std::string(Info.param.Stem); });

}  // namespace
