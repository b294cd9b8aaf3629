// The demo box rendered off screen in the four view types, compared with the
// reference pictures made once by the demo and checked by eye.

#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>

#include "support/picture_compare.h"
#include "support/test_paths.h"
#include "viewport/demo/box_scene.h"

class ViewPictures : public ::testing::TestWithParam<TVeskViewType> {};

TEST_P(ViewPictures, MatchTheReference) {
  const std::string Name = ViewTypeName(GetParam());
  const std::filesystem::path Reference = TestDataDir() / "viewport" / (Name + ".png");
  const QImage Image(QString::fromStdString(Reference.string()));
  ASSERT_FALSE(Image.isNull()) << Name;
  const Bitmap Actual = RenderBoxView(GetParam(), Image.width(), Image.height());
  ExpectMatchesReference(Actual, Reference, Image.width() * Image.height() / 200, 32);
}

INSTANTIATE_TEST_SUITE_P(FourViews, ViewPictures, ::testing::Values(fvBodyplan, fvProfile, fvPlan, fvPerspective),
                         [](const ::testing::TestParamInfo<TVeskViewType>& Info) { return ViewTypeName(Info.param); });

// The pictures really differ between views, so a match above means something.
TEST(ViewPicturesSanity, ViewsAreDistinctAndNotBlank) {
  const Bitmap Profile = RenderBoxView(fvProfile, 240, 160);
  const Bitmap Plan = RenderBoxView(fvPlan, 240, 160);
  EXPECT_GT(DifferentPixels(Profile, Plan, 32), 1000);
  EXPECT_GT(DifferentPixels(Profile, Bitmap(240, 160, clWhite), 32), 300);
}
