#include "model/preview_image.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "foundation/jpeg_image.h"
#include "model/craft.h"

namespace {

constexpr int PreviewQuality = 90;

uint32_t Channel(uint32_t Pixel, int Shift) { return (Pixel >> Shift) & 0xFFu; }

// One axis of the bilinear copy: the source index below the sample and the
// fraction towards the next. A single target or source line takes the first line.
struct TSample {
  int Index = 0;
  int Next = 0;
  float Fraction = 0;
};

TSample Sample(int Target, int TargetCount, int SourceCount) {
  TSample s;
  if (TargetCount < 2 || SourceCount < 2) return s;
  const float Position = float(SourceCount - 1) * float(Target) / float(TargetCount - 1);
  s.Index = std::clamp(static_cast<int>(Position), 0, SourceCount - 2);
  s.Next = s.Index + 1;
  s.Fraction = Position - float(s.Index);
  return s;
}

uint32_t Bilinear(const Bitmap& Source, const TSample& X, const TSample& Y) {
  const uint32_t P00 = Source.ScanLine(Y.Index)[X.Index], P01 = Source.ScanLine(Y.Next)[X.Index];
  const uint32_t P10 = Source.ScanLine(Y.Index)[X.Next], P11 = Source.ScanLine(Y.Next)[X.Next];
  uint32_t Result = P00 & 0xFF000000u;
  for (int Shift = 0; Shift <= 16; Shift += 8) {
    const float A = float(Channel(P00, Shift)) + (float(Channel(P01, Shift)) - float(Channel(P00, Shift))) * Y.Fraction;
    const float B = float(Channel(P10, Shift)) + (float(Channel(P11, Shift)) - float(Channel(P10, Shift))) * Y.Fraction;
    const float Value = std::nearbyint(A + (B - A) * X.Fraction);
    Result |= uint32_t(std::clamp(Value, 0.0f, 255.0f)) << Shift;
  }
  return Result;
}

// The plain stretched copy: the source pixel whose cell holds the target pixel.
uint32_t Stretched(const Bitmap& Source, int Column, int Row, const TPreviewSize& Size) {
  const int X = int(int64_t(Column) * Source.Width() / Size.Width);
  const int Y = int(int64_t(Row) * Source.Height() / Size.Height);
  return Source.ScanLine(Y)[X];
}

uint32_t Mix(uint32_t Smooth, uint32_t Plain) {
  uint32_t Result = Smooth & 0xFF000000u;
  for (int Shift = 0; Shift <= 16; Shift += 8)
    Result |= ((4 * Channel(Smooth, Shift) + Channel(Plain, Shift)) / 5) << Shift;
  return Result;
}

}  // namespace

TPreviewSize PreviewSize(int Width, int Height) {
  if (Width <= 0 || Height <= 0) return {};
  // Width / Height <= 4 / 3, in integers.
  if (int64_t(Width) * 3 <= int64_t(Height) * 4)
    return {std::max(1, int(std::nearbyint(300.0 * Width / Height))), 300};
  return {400, std::max(1, int(std::nearbyint(400.0 * Height / Width)))};
}

Bitmap ResamplePreview(const Bitmap& Capture) {
  const TPreviewSize Size = PreviewSize(Capture.Width(), Capture.Height());
  if (Size.Width == 0) return {};
  Bitmap Result(Size.Width, Size.Height);
  for (int Row = 0; Row < Size.Height; ++Row) {
    const TSample Y = Sample(Row, Size.Height, Capture.Height());
    uint32_t* Line = Result.ScanLine(Row);
    for (int Column = 0; Column < Size.Width; ++Column) {
      const TSample X = Sample(Column, Size.Width, Capture.Width());
      Line[Column] = Mix(Bilinear(Capture, X, Y), Stretched(Capture, Column, Row, Size));
    }
  }
  return Result;
}

std::unique_ptr<TJpegImage> TVeskCraft::CreatePreviewImage() {
  auto Picture = std::make_unique<TJpegImage>();
  if (!CapturePreview) return Picture;
  const Bitmap Preview = ResamplePreview(CapturePreview());
  if (!Preview.Empty()) *Picture = Preview.EncodeJpeg(PreviewQuality);
  return Picture;
}
