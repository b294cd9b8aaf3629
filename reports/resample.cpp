#include "reports/resample.h"

#include <algorithm>
#include <cmath>

namespace {

struct TSample {
  int Low, High;  // the two source positions
  float Fraction;
};

TSample SampleAt(int SourceSize, int TargetSize, int Index) {
  if (SourceSize < 2 || TargetSize < 2) return {0, std::min(1, SourceSize - 1), 0.0f};
  const float Position = float(SourceSize - 1) * float(Index) / float(TargetSize - 1);
  const int Low = std::clamp(static_cast<int>(Position), 0, SourceSize - 2);
  return {Low, Low + 1, Position - float(Low)};
}

uint8_t Channel(uint32_t Pixel, int Shift) { return static_cast<uint8_t>((Pixel >> Shift) & 0xFF); }

}  // namespace

Bitmap ResampleBilinear(const Bitmap& Source, int Width, int Height) {
  Bitmap Target(std::max(Width, 0), std::max(Height, 0));
  if (Source.Empty() || Target.Empty()) return Target;
  for (int J = 0; J < Target.Height(); ++J) {
    const TSample Y = SampleAt(Source.Height(), Target.Height(), J);
    const uint32_t* Top = Source.ScanLine(Y.Low);
    const uint32_t* Bottom = Source.ScanLine(Y.High);
    uint32_t* Out = Target.ScanLine(J);
    for (int I = 0; I < Target.Width(); ++I) {
      const TSample X = SampleAt(Source.Width(), Target.Width(), I);
      uint32_t Pixel = 0xFF000000u;
      for (const int Shift : {0, 8, 16}) {
        const float Left = Channel(Top[X.Low], Shift) + (Channel(Bottom[X.Low], Shift) - Channel(Top[X.Low], Shift)) * Y.Fraction;
        const float Right =
            Channel(Top[X.High], Shift) + (Channel(Bottom[X.High], Shift) - Channel(Top[X.High], Shift)) * Y.Fraction;
        const float Value = Left + (Right - Left) * X.Fraction;
        Pixel |= static_cast<uint32_t>(std::clamp(std::nearbyint(Value), 0.0f, 255.0f)) << Shift;
      }
      Out[I] = Pixel;
    }
  }
  return Target;
}
