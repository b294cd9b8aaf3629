#include "platform/bitmap.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cstring>
#include <fstream>
#include <iterator>

#include "foundation/jpeg_image.h"
#include "platform/qt/bitmap_image.h"
#include "support/test_paths.h"

namespace {

uint32_t UInt32At(const std::vector<uint8_t>& Data, size_t Offset) {
  uint32_t V;
  std::memcpy(&V, Data.data() + Offset, 4);
  return V;
}

}  // namespace

TEST(Bitmap, ColourAndPixelLayoutsConvertBothWays) {
  EXPECT_EQ(ColorToPixel(RGBColor(0x12, 0x34, 0x56)), 0xFF123456u);
  EXPECT_EQ(PixelToColor(0xFF123456u), RGBColor(0x12, 0x34, 0x56));
  EXPECT_EQ(PixelToColor(ColorToPixel(0x00ABCDEF)), 0x00ABCDEFu);
}

TEST(Bitmap, PixelsOutsideAreIgnoredOrBlack) {
  Bitmap B(3, 2, clWhite);
  B.SetPixel(2, 1, clRed);
  B.SetPixel(3, 0, clRed);
  B.SetPixel(-1, 0, clRed);
  EXPECT_EQ(B.GetPixel(2, 1), clRed);
  EXPECT_EQ(B.GetPixel(0, 0), clWhite);
  EXPECT_EQ(B.GetPixel(5, 5), clBlack);
  EXPECT_EQ(B.ScanLine(1)[2], ColorToPixel(clRed));
}

TEST(Bitmap, RefusesAbsurdSizes) {
  Bitmap B;
  EXPECT_THROW(B.SetSize(Bitmap::MaxSide + 1, 10), EBitmapError);
  B.SetSize(-5, 4);
  EXPECT_TRUE(B.Empty());
}

TEST(Bitmap, CopyClipsToTheSourceAndFillsTheRestBlack) {
  Bitmap B(4, 4, clBlue);
  B.SetPixel(3, 3, clRed);
  const Bitmap C = B.Copy(TRect{2, 2, 6, 5});
  ASSERT_EQ(C.Width(), 4);
  ASSERT_EQ(C.Height(), 3);
  EXPECT_EQ(C.GetPixel(0, 0), clBlue);
  EXPECT_EQ(C.GetPixel(1, 1), clRed);
  EXPECT_EQ(C.GetPixel(2, 0), clBlack);
  EXPECT_EQ(C.GetPixel(0, 2), clBlack);
}

TEST(Bitmap, ImageViewSharesTheBuffer) {
  Bitmap B(8, 8, clWhite);
  QImage View = ImageView(B);
  const uchar* Before = View.constBits();
  {
    QPainter P(&View);
    P.fillRect(0, 0, 2, 2, QColor(255, 0, 0));
  }
  EXPECT_EQ(View.constBits(), Before);
  EXPECT_EQ(static_cast<const void*>(View.constBits()), static_cast<const void*>(B.ScanLine(0)));
  EXPECT_EQ(B.GetPixel(1, 1), clRed);
  EXPECT_EQ(B.GetPixel(2, 2), clWhite);
}

TEST(Bitmap, FromImageCopiesAnyFormat) {
  QImage Image(3, 1, QImage::Format_RGB888);
  Image.setPixelColor(0, 0, QColor(10, 20, 30));
  Image.setPixelColor(1, 0, QColor(0, 0, 255));
  Image.setPixelColor(2, 0, QColor(255, 255, 255));
  const Bitmap B = BitmapFromImage(Image);
  EXPECT_EQ(B.GetPixel(0, 0), RGBColor(10, 20, 30));
  EXPECT_EQ(B.GetPixel(1, 0), clBlue);
  EXPECT_EQ(B.GetPixel(2, 0), clWhite);
}

// 3 × 2 pixels: rows of 9 bytes padded to 12, stored bottom row first as B, G, R.
TEST(Bitmap, BmpIsTwentyFourBitsBottomUpWithPaddedRows) {
  Bitmap B(3, 2, clWhite);
  B.SetPixel(0, 0, RGBColor(1, 2, 3));
  B.SetPixel(2, 1, RGBColor(4, 5, 6));
  const std::vector<uint8_t> Data = B.EncodeBmp();
  ASSERT_EQ(Data.size(), 54u + 24u);
  EXPECT_EQ(Data[0], 'B');
  EXPECT_EQ(Data[1], 'M');
  EXPECT_EQ(UInt32At(Data, 2), 78u);
  EXPECT_EQ(UInt32At(Data, 10), 54u);
  EXPECT_EQ(UInt32At(Data, 14), 40u);
  EXPECT_EQ(UInt32At(Data, 18), 3u);
  EXPECT_EQ(UInt32At(Data, 22), 2u);
  EXPECT_EQ(Data[28], 24);
  EXPECT_EQ(UInt32At(Data, 30), 0u);
  EXPECT_EQ(UInt32At(Data, 34), 24u);
  // Bottom row (y = 1) first: its last pixel is (4, 5, 6).
  EXPECT_EQ(Data[54 + 6], 6);
  EXPECT_EQ(Data[54 + 7], 5);
  EXPECT_EQ(Data[54 + 8], 4);
  EXPECT_EQ(Data[54 + 9], 0);  // padding
  // Top row second: its first pixel is (1, 2, 3).
  EXPECT_EQ(Data[66 + 0], 3);
  EXPECT_EQ(Data[66 + 1], 2);
  EXPECT_EQ(Data[66 + 2], 1);
}

TEST(Bitmap, SavedBmpReadsBackInQt) {
  Bitmap B(5, 3, clYellow);
  B.SetPixel(4, 2, clNavy);
  const auto File = TestOutputDir() / "bitmap_save.bmp";
  B.SaveToBmp(File);
  QImage Read(QString::fromStdString(File.string()));
  ASSERT_FALSE(Read.isNull());
  EXPECT_EQ(BitmapFromImage(Read), B);
}

TEST(Bitmap, SavingIntoAMissingFolderThrows) {
  Bitmap B(2, 2);
  EXPECT_THROW(B.SaveToBmp(TestOutputDir() / "no such folder" / "x.bmp"), EBitmapError);
}

TEST(Bitmap, JpegRoundTripKeepsTheColoursClose) {
  Bitmap B(16, 16, RGBColor(200, 40, 40));
  const TJpegImage Jpeg = B.EncodeJpeg(95);
  EXPECT_EQ(Jpeg.Width(), 16);
  const Bitmap C = Bitmap::FromJpeg(Jpeg);
  ASSERT_EQ(C.Width(), 16);
  const TColor P = C.GetPixel(8, 8);
  EXPECT_NEAR(GetRValue(P), 200, 4);
  EXPECT_NEAR(GetGValue(P), 40, 4);
  EXPECT_NEAR(GetBValue(P), 40, 4);
}
