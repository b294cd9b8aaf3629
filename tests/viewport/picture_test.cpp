// The demo box rendered off screen in the four view types, compared with the
// reference pictures made once by the demo and checked by eye.

#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>

#include "support/test_paths.h"
#include "viewport/demo/box_scene.h"

namespace {

int ChannelDistance(TColor A, TColor B) {
  return std::max({std::abs(GetRValue(A) - GetRValue(B)), std::abs(GetGValue(A) - GetGValue(B)),
                   std::abs(GetBValue(A) - GetBValue(B))});
}

// Pixels differing by more than a small step in some channel.
int DifferentPixels(const Bitmap& A, const Bitmap& B) {
  int N = 0;
  for (int Y = 0; Y < A.Height(); ++Y)
    for (int X = 0; X < A.Width(); ++X) N += ChannelDistance(A.GetPixel(X, Y), B.GetPixel(X, Y)) > 32;
  return N;
}

}  // namespace

class ViewPictures : public ::testing::TestWithParam<TVeskViewType> {};

TEST_P(ViewPictures, MatchTheReference) {
  const std::string Name = ViewTypeName(GetParam());
  const QImage Reference(QString::fromStdString((TestDataDir() / "viewport" / (Name + ".png")).string()));
  ASSERT_FALSE(Reference.isNull()) << Name;
  const Bitmap Expected = Bitmap::FromImage(Reference);
  const Bitmap Actual = RenderBoxView(GetParam(), Expected.Width(), Expected.Height());
  const int Different = DifferentPixels(Actual, Expected);
  if (Different > 0) Actual.ImageView().save(QString::fromStdString((TestOutputDir() / (Name + ".png")).string()));
  EXPECT_LE(Different, Expected.Width() * Expected.Height() / 200) << Name << ": " << Different << " pixels differ";
}

INSTANTIATE_TEST_SUITE_P(FourViews, ViewPictures, ::testing::Values(fvBodyplan, fvProfile, fvPlan, fvPerspective),
                         [](const ::testing::TestParamInfo<TVeskViewType>& Info) { return ViewTypeName(Info.param); });

// The pictures really differ between views, so a match above means something.
TEST(ViewPicturesSanity, ViewsAreDistinctAndNotBlank) {
  const Bitmap Profile = RenderBoxView(fvProfile, 240, 160);
  const Bitmap Plan = RenderBoxView(fvPlan, 240, 160);
  EXPECT_GT(DifferentPixels(Profile, Plan), 1000);
  EXPECT_GT(DifferentPixels(Profile, Bitmap(240, 160, clWhite)), 300);
}
