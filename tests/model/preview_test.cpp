#include <gtest/gtest.h>

#include "foundation/jpeg_image.h"
#include "model/preview_image.h"
#include "model_fixture.h"

namespace {

TEST(PreviewSize, KeepsProportionsWithin400By300) {
  EXPECT_EQ(PreviewSize(1024, 768), (TPreviewSize{400, 300}));
  EXPECT_EQ(PreviewSize(1280, 1024), (TPreviewSize{375, 300}));
  EXPECT_EQ(PreviewSize(1600, 900), (TPreviewSize{400, 225}));
  EXPECT_EQ(PreviewSize(1024, 0), (TPreviewSize{}));
  EXPECT_EQ(PreviewSize(1, 5000), (TPreviewSize{1, 300}));
}

TEST(ResamplePreview, LastColumnAndRowAreFilled) {
  Bitmap Capture(800, 600, 0x00102030);
  const Bitmap Preview = ResamplePreview(Capture);
  ASSERT_EQ(Preview.Width(), 400);
  ASSERT_EQ(Preview.Height(), 300);
  EXPECT_EQ(Preview.GetPixel(399, 299), TColor(0x00102030));
  EXPECT_EQ(Preview.GetPixel(0, 0), TColor(0x00102030));
}

TEST(ResamplePreview, OnePixelSourcesAndEmptyOnes) {
  EXPECT_TRUE(ResamplePreview(Bitmap()).Empty());
  const Bitmap Line = ResamplePreview(Bitmap(1, 1000, 0x00FF0000));
  EXPECT_EQ(Line.GetPixel(Line.Width() - 1, Line.Height() - 1), TColor(0x00FF0000));
}

TEST(CreatePreviewImage, NoCaptureNoPicture) {
  UseEmptyConfigFolder();
  TScriptedMessages Messages;
  TVeskCraft Model;
  EXPECT_TRUE(Model.CreatePreviewImage()->Empty());
  Model.CapturePreview = [] { return Bitmap(640, 480, 0x00336699); };
  const auto Picture = Model.CreatePreviewImage();
  EXPECT_EQ(Picture->Width(), 400);
  EXPECT_EQ(Picture->Height(), 300);
  Model.CapturePreview = [] { return Bitmap(640, 0); };
  EXPECT_TRUE(Model.CreatePreviewImage()->Empty());
}

}  // namespace
