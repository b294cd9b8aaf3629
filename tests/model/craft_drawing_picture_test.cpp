// Pictures of a small hull in each view, drawn through the Qt canvas and compared
// with references made by this code and checked by eye. Set
// KORVA_WRITE_REFERENCES=1 to write the references anew.

#include <string>

#include "craft_drawing_fixture.h"
#include "support/picture_compare.h"
#include "support/test_paths.h"

namespace {

constexpr int PictureW = 320, PictureH = 200;

struct TPictureCase {
  const char* Name;
  TVeskViewType View;
  bool Grid;
  TVeskViewportmode Mode = vmWireFrame;
};

}  // namespace

class CraftPictures : public CraftViewTest, public ::testing::WithParamInterface<TPictureCase> {
protected:
  void SetUp() override {
    CraftViewTest::SetUp();
    AddSmallHull(Model->GetSurface());
    Model->GetSurface().Rebuild();
  }
};

TEST_P(CraftPictures, MatchTheReference) {
  const TPictureCase Case = GetParam();
  for (float X : {2.5f, 5.0f, 7.5f}) AddIntersection(*Model, fiStation, X);
  AddIntersection(*Model, fiButtock, 0.5f);
  AddIntersection(*Model, fiWaterline, 0.75f);
  Model->GetProjectSettings().SetDraft(0.75f);
  Model->GetDisplay().SetShowGrid(Case.Grid);
  Model->GetDisplay().SetShowInteriorEdges(true);
  Model->GetSurface().FGetControlPoint(22)->FSetSelected(true);
  TModelView View(*Model, Case.View, PictureW, PictureH);
  View.Viewport.SetHost(nullptr);
  View.Viewport.SetViewportMode(Case.Mode);
  View.Viewport.ZoomExtents();
  const Bitmap Actual = View.Viewport.RenderToBitmap(PictureW, PictureH);
  EXPECT_GT(DifferentPixels(Actual, Bitmap(PictureW, PictureH, Actual.GetPixel(0, 0))), 500) << "empty picture";
  ExpectMatchesReference(Actual, TestDataDir() / "model" / (std::string("craft_") + Case.Name + ".png"),
                         PictureW * PictureH / 400);
}

INSTANTIATE_TEST_SUITE_P(Views, CraftPictures,
                         ::testing::Values(TPictureCase{"bodyplan_grid", fvBodyplan, true},
                                           TPictureCase{"profile_grid", fvProfile, true},
                                           TPictureCase{"plan", fvPlan, false},
                                           TPictureCase{"perspective", fvPerspective, false},
                                           TPictureCase{"profile_shaded_grid", fvProfile, true, vmShade},
                                           TPictureCase{"perspective_shaded", fvPerspective, false, vmShade},
                                           TPictureCase{"perspective_gauss", fvPerspective, false, vmShadeGauss},
                                           TPictureCase{"perspective_zebra", fvPerspective, false, vmShadeZebra}),
                         [](const ::testing::TestParamInfo<TPictureCase>& Info) { return std::string(Info.param.Name); });
