#pragma once
// Comparing rendered pictures with reference pictures made by our own code.
// Set KORVA_WRITE_REFERENCES=1 to write the references anew from the current
// renders (then look at them before committing).

#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/bitmap.h"
#include "platform/qt/bitmap_image.h"
#include "support/test_paths.h"

// Pixels whose colours differ by more than Threshold in some channel.
inline int DifferentPixels(const Bitmap& A, const Bitmap& B, int Threshold = 8) {
  int count = 0;
  for (int y = 0; y < A.Height(); ++y)
    for (int x = 0; x < A.Width(); ++x) {
      const TColor a = A.GetPixel(x, y), b = B.GetPixel(x, y);
      const int distance = std::max({std::abs(int(GetRValue(a)) - int(GetRValue(b))),
                                     std::abs(int(GetGValue(a)) - int(GetGValue(b))),
                                     std::abs(int(GetBValue(a)) - int(GetBValue(b)))});
      count += distance > Threshold;
    }
  return count;
}

// More than one colour: a window or picture really drew something.
inline bool HasContent(const QImage& Image) {
  const QRgb First = Image.pixel(0, 0);
  for (int y = 0; y < Image.height(); ++y)
    for (int x = 0; x < Image.width(); ++x)
      if (Image.pixel(x, y) != First) return true;
  return false;
}

// At most MaxDifferent pixels of Actual may differ from the reference picture; a
// picture that differs is saved under the same name in the test output folder.
inline void ExpectMatchesReference(const Bitmap& Actual, const std::filesystem::path& Reference, int MaxDifferent,
                                   int Threshold = 8) {
  if (std::getenv("KORVA_WRITE_REFERENCES")) {
    std::filesystem::create_directories(Reference.parent_path());
    ImageView(Actual).save(QString::fromStdString(Reference.string()));
  }
  const QImage image(QString::fromStdString(Reference.string()));
  ASSERT_FALSE(image.isNull()) << Reference;
  const Bitmap expected = BitmapFromImage(image);
  ASSERT_EQ(expected.Width(), Actual.Width()) << Reference;
  ASSERT_EQ(expected.Height(), Actual.Height()) << Reference;
  const int different = DifferentPixels(Actual, expected, Threshold);
  if (different > 0)
    ImageView(Actual).save(QString::fromStdString((TestOutputDir() / Reference.filename()).string()));
  EXPECT_LE(different, MaxDifferent) << Reference.filename() << ": " << different << " pixels differ";
}
