/*
 * Checks TJpegImage by encoding a small generated picture, decoding it again and comparing sizes
 * and pixels. Gradient supplies the source pixels and SmallPicture turns them into a valid stream,
 * which other tests then cut short or damage before loading it back. Rejected input must throw and
 * leave the image as it was, while a picture that merely ends early must still decode.
 */
#include "foundation/jpeg_image.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

constexpr int W = 40;
constexpr int H = 24;

// Red climbs with x and green with y. Dividing by W - 1 and H - 1 makes the last column and row
// reach 255, as in 39 * 255 / 39. The top byte stays zero.
uint32_t GradientPixel(int x, int y) {
  uint32_t r = static_cast<uint32_t>(x * 255 / (W - 1));
  uint32_t g = static_cast<uint32_t>(y * 255 / (H - 1));
  uint32_t b = 128;
  return (r << 16) | (g << 8) | b;
}

// A gradient stored with a row stride wider than the picture, the padding filled
// with a colour that must not leak into the picture.
std::vector<uint32_t> Gradient(int Stride) {
  std::vector<uint32_t> pixels(size_t(Stride) * H, 0x00FF00FFu);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) pixels[size_t(y) * Stride + x] = GradientPixel(x, y);
  return pixels;
}

int Channel(uint32_t Pixel, int Shift) { return static_cast<int>((Pixel >> Shift) & 0xFF); }

TJpegImage SmallPicture() {
  std::vector<uint32_t> pixels = Gradient(W);
  return TJpegImage::Encode(pixels.data(), W, H, W, 90);
}

TEST(JpegImage, EncodeDecodeRoundTripStaysCloseToTheSource) {
  // Seven padding pixels per row: an encoder that took rows to be W apart would drift by 7 pixels
  // a row and pick up the padding colour.
  const int stride = W + 7;
  std::vector<uint32_t> source = Gradient(stride);
  TJpegImage image = TJpegImage::Encode(source.data(), W, H, stride, 95);
  ASSERT_FALSE(image.Empty());
  EXPECT_EQ(image.Width(), W);
  EXPECT_EQ(image.Height(), H);
  EXPECT_EQ(image.Stream()[0], 0xFF);
  EXPECT_EQ(image.Stream()[1], 0xD8);

  TJpegPixels decoded = image.Decode();
  ASSERT_EQ(decoded.Width, W);
  ASSERT_EQ(decoded.Height, H);
  // Decoded rows are packed without padding, so the index below uses W and not stride.
  ASSERT_EQ(decoded.Pixels.size(), size_t(W) * H);
  int worst = 0;
  for (int y = 0; y < H; ++y) {
    for (int x = 0; x < W; ++x) {
      uint32_t got = decoded.Pixels[size_t(y) * W + x];
      EXPECT_EQ(got >> 24, 0u);
      for (int shift : {0, 8, 16})
        worst = std::max(worst, std::abs(Channel(got, shift) - Channel(GradientPixel(x, y), shift)));
    }
  }
  // JPEG is lossy, so the largest channel error is bounded instead of asking for equality.
  EXPECT_LE(worst, 12);
}

TEST(JpegImage, LoadFromStreamKeepsTheBytesAndReadsTheSize) {
  TJpegImage source = SmallPicture();
  TJpegImage loaded;
  loaded.LoadFromStream(source.Stream());
  EXPECT_EQ(loaded.Stream(), source.Stream());
  EXPECT_EQ(loaded.Width(), W);
  EXPECT_EQ(loaded.Height(), H);
}

TEST(JpegImage, GarbageIsRejectedAndTheImageIsUnchanged) {
  TJpegImage image = SmallPicture();
  const std::vector<uint8_t> before = image.Stream();

  std::vector<uint8_t> empty;
  std::vector<uint8_t> text = {'n', 'o', 't', ' ', 'a', ' ', 'j', 'p', 'e', 'g'};
  std::vector<uint8_t> onlyStart = {0xFF, 0xD8};
  // A valid picture whose frame header claims a width of 0.
  std::vector<uint8_t> zeroWidth = before;
  // FF C0 opens a baseline frame header: two length bytes, one precision byte, two for the height,
  // then the width at i + 7 and i + 8. The loop bound keeps those indexes inside the vector.
  for (size_t i = 0; i + 9 < zeroWidth.size(); ++i) {
    if (zeroWidth[i] == 0xFF && zeroWidth[i + 1] == 0xC0) {
      zeroWidth[i + 7] = 0;
      zeroWidth[i + 8] = 0;
      break;
    }
  }
  for (const std::vector<uint8_t>* bytes : {&empty, &text, &onlyStart, &zeroWidth}) {
    EXPECT_THROW(image.LoadFromStream(*bytes), EJpegError);
    EXPECT_EQ(image.Stream(), before);
    EXPECT_EQ(image.Width(), W);
  }
  // The process carries on: libjpeg still works after the failures.
  EXPECT_EQ(image.Decode().Width, W);
}

TEST(JpegImage, TruncatedPictureDecodesToItsFullSize) {
  // Cut halfway through the entropy-coded data after the start-of-scan marker.
  const std::vector<uint8_t> stream = SmallPicture().Stream();
  size_t scan = 0;
  while (scan + 1 < stream.size() && !(stream[scan] == 0xFF && stream[scan + 1] == 0xDA)) ++scan;
  // If the marker were not found, the midpoint taken below would not lie within the scan data.
  ASSERT_LT(scan + 1, stream.size());
  std::vector<uint8_t> half(stream.begin(), stream.begin() + (scan + stream.size()) / 2);
  TJpegImage image;
  image.LoadFromStream(half);
  TJpegPixels decoded = image.Decode();
  EXPECT_EQ(decoded.Width, W);
  EXPECT_EQ(decoded.Pixels.size(), size_t(W) * H);
}

TEST(JpegImage, EmptyPicture) {
  TJpegImage image;
  EXPECT_TRUE(image.Empty());
  EXPECT_EQ(image.Width(), 0);
  EXPECT_TRUE(image.Decode().Pixels.empty());
  image = SmallPicture();
  image.Clear();
  EXPECT_TRUE(image.Empty());
  EXPECT_EQ(image.Height(), 0);
}

TEST(JpegImage, EncodeRejectsBadArguments) {
  std::vector<uint32_t> pixels(16, 0);
  EXPECT_THROW(TJpegImage::Encode(nullptr, 4, 4, 4, 90), std::invalid_argument);
  EXPECT_THROW(TJpegImage::Encode(pixels.data(), 0, 4, 4, 90), std::invalid_argument);
  // Only the stride is wrong here: 3 is less than the width 4. The next two calls step just
  // outside the quality range, and the last one shows that 1 is still accepted.
  EXPECT_THROW(TJpegImage::Encode(pixels.data(), 4, 4, 3, 90), std::invalid_argument);
  EXPECT_THROW(TJpegImage::Encode(pixels.data(), 4, 4, 4, 0), std::invalid_argument);
  EXPECT_THROW(TJpegImage::Encode(pixels.data(), 4, 4, 4, 101), std::invalid_argument);
  EXPECT_EQ(TJpegImage::Encode(pixels.data(), 4, 4, 4, 1).Width(), 4);
}

}  // namespace
