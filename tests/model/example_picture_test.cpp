// The example designs as a designer first sees them: each hull in a wireframe body
// plan, a shaded profile with its stations and waterlines over it, and zebra and
// curvature views in perspective, against reference pictures made by our code.

#include <gtest/gtest.h>

#include <string>

#include "analysis/craft_analysis.h"
#include "craft_drawing_fixture.h"
#include "model/craft.h"
#include "model/model_file.h"
#include "support/picture_compare.h"
#include "support/scripted_messages.h"

namespace {

constexpr int PictureW = 360, PictureH = 240;

struct TExamplePicture {
  const char* Stem;
  const char* View;
  TVeskViewType ViewType;
  TVeskViewportmode Mode;
};

std::string PictureName(const TExamplePicture& Case) { return std::string(Case.Stem) + "_" + Case.View; }

// PrintTo keeps failure messages readable.
void PrintTo(const TExamplePicture& Case, std::ostream* Out) { *Out << PictureName(Case); }

class ExamplePictures : public ::testing::TestWithParam<TExamplePicture> {
protected:
  void SetUp() override { UseEmptyConfigFolder(); }
};

TEST_P(ExamplePictures, MatchTheReference) {
  const TExamplePicture Case = GetParam();
  TScriptedMessages Messages;
  TVeskCraft Model;
  AttachAnalysis(Model);
  Model.Clear();
  const auto File = TestDataDir().parent_path().parent_path() / "examples" / (std::string(Case.Stem) + ".vsk");
  ASSERT_TRUE(TVeskModelFile::Load(Model, File)) << File;
  TModelView View(Model, Case.ViewType, PictureW, PictureH);
  View.Viewport.SetHost(nullptr);
  View.Viewport.SetViewportMode(Case.Mode);
  View.Viewport.ZoomExtents();
  const Bitmap Actual = View.Viewport.RenderToBitmap(PictureW, PictureH);
  EXPECT_TRUE(Messages.Shown.empty()) << Messages.Shown.front().Text;
  EXPECT_GT(DifferentPixels(Actual, Bitmap(PictureW, PictureH, Actual.GetPixel(0, 0))), PictureW * PictureH / 20)
      << "the hull hardly shows";
  ExpectMatchesReference(Actual, TestDataDir() / "model" / ("example_" + PictureName(Case) + ".png"),
                         PictureW * PictureH / 400);
}

const TExamplePicture Pictures[] = {
    {"yacht", "bodyplan", fvBodyplan, vmWireFrame},       {"yacht", "profile_shaded", fvProfile, vmShade},
    {"yacht", "zebra", fvPerspective, vmShadeZebra},      {"hardchine", "bodyplan", fvBodyplan, vmWireFrame},
    {"hardchine", "shaded", fvPerspective, vmShade},      {"hardchine", "gauss", fvPerspective, vmShadeGauss},
    {"ship", "profile_shaded", fvProfile, vmShade},       {"ship", "developable", fvPerspective, vmShadeDevelopable},
};

INSTANTIATE_TEST_SUITE_P(Examples, ExamplePictures, ::testing::ValuesIn(Pictures),
                         [](const ::testing::TestParamInfo<TExamplePicture>& Info) { return PictureName(Info.param); });

}  // namespace
