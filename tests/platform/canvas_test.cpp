#include "platform/canvas.h"

#include <gtest/gtest.h>

TEST(Canvas, ColourChannelsSitRedLow) {
  EXPECT_EQ(RGBColor(255, 0, 0), clRed);
  EXPECT_EQ(RGBColor(0, 0, 255), clBlue);
  EXPECT_EQ(GetRValue(0x00112233), 0x33);
  EXPECT_EQ(GetGValue(0x00112233), 0x22);
  EXPECT_EQ(GetBValue(0x00112233), 0x11);
}

TEST(Canvas, RectanglesExcludeRightAndBottom) {
  const TRect R{2, 3, 5, 7};
  EXPECT_EQ(R.Width(), 3);
  EXPECT_EQ(R.Height(), 4);
  EXPECT_TRUE(R.Contains(TPoint{2, 3}));
  EXPECT_TRUE(R.Contains(TPoint{4, 6}));
  EXPECT_FALSE(R.Contains(TPoint{5, 6}));
  EXPECT_FALSE(R.Contains(TPoint{4, 7}));
}

TEST(Canvas, FontNamesCompareWithoutCase) {
  EXPECT_TRUE(SameFontName("Arial", "arial"));
  EXPECT_TRUE(SameFontName("", ""));
  EXPECT_FALSE(SameFontName("Arial", "Arial Black"));
}
