// Pictures of two tanks (one selected, one in error) in the barge and the Wigley
// hull, drawn through the Qt canvas and compared with references made by this code
// and checked by eye. Set KORVA_WRITE_REFERENCES=1 to write the references anew.

#include "support/picture_compare.h"
#include "tank_view_fixture.h"

namespace {

constexpr int PictureW = 320, PictureH = 200;

struct TPictureCase {
  const char* Name;
  bool Wigley;
  TVeskViewportmode Mode;
};

class TankPictures : public TankViewTest, public testing::WithParamInterface<TPictureCase> {};

}  // namespace

TEST_P(TankPictures, MatchTheReference) {
  const TPictureCase Case = GetParam();
  TTankScene Scene = MakeScene(Case.Wigley);
  Scene.Fuel->SetSelected(true);
  TModelView View(*Scene.Craft, fvPerspective, PictureW, PictureH);
  View.Viewport.SetViewportMode(Case.Mode);
  View.Viewport.ZoomExtents();
  View.Viewport.Paint();
  const Bitmap& Actual = View.Viewport.GetPanelBitmap();
  EXPECT_GT(DifferentPixels(Actual, Bitmap(PictureW, PictureH, Actual.GetPixel(0, 0))), 500) << "empty picture";
  ExpectMatchesReference(Actual, TestDataDir() / "analysis" / (std::string("tank_") + Case.Name + ".png"),
                         PictureW * PictureH / 400);
}

INSTANTIATE_TEST_SUITE_P(Views, TankPictures,
                         testing::Values(TPictureCase{"barge_wireframe", false, vmWireFrame},
                                         TPictureCase{"barge_shaded", false, vmShade},
                                         TPictureCase{"wigley_wireframe", true, vmWireFrame},
                                         TPictureCase{"wigley_shaded", true, vmShade}),
                         [](const testing::TestParamInfo<TPictureCase>& Info) { return std::string(Info.param.Name); });
