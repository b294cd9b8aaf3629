#include "platform/qt/bitmap_image.h"

#include <algorithm>

QImage ImageView(Bitmap& Target) {
  if (Target.Empty()) return QImage();
  return QImage(reinterpret_cast<uchar*>(Target.ScanLine(0)), Target.Width(), Target.Height(), Target.Width() * 4,
                QImage::Format_RGB32);
}

QImage ImageView(const Bitmap& Source) {
  if (Source.Empty()) return QImage();
  return QImage(reinterpret_cast<const uchar*>(Source.ScanLine(0)), Source.Width(), Source.Height(),
                Source.Width() * 4, QImage::Format_RGB32);
}

Bitmap BitmapFromImage(const QImage& Image) {
  if (Image.width() > Bitmap::MaxSide || Image.height() > Bitmap::MaxSide)
    throw EBitmapError("Bitmap size out of range");
  const QImage Source = Image.convertToFormat(QImage::Format_RGB32);
  Bitmap Result(Source.width(), Source.height());
  for (int Y = 0; Y < Result.Height(); ++Y) {
    const auto* Row = reinterpret_cast<const uint32_t*>(Source.constScanLine(Y));
    std::copy(Row, Row + Result.Width(), Result.ScanLine(Y));
  }
  return Result;
}
