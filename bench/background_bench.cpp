// A full-HD frame of a view with a large background picture (6000 × 4000, one
// colour transparent, half blended), fitted and zoomed in eight times, next to
// the same frame without a picture.

#include <benchmark/benchmark.h>

#include "platform/bitmap.h"
#include "viewport/background_image.h"
#include "viewport/viewport.h"

namespace {

constexpr int FrameW = 1920, FrameH = 1080;

// A scanned drawing: white paper with dark grid lines.
TJpegImage ScannedDrawing() {
  Bitmap B(6000, 4000, clWhite);
  for (int Y = 0; Y < B.Height(); ++Y) {
    uint32_t* Row = B.ScanLine(Y);
    for (int X = 0; X < B.Width(); ++X)
      if (X % 50 == 0 || Y % 50 == 0) Row[X] = ColorToPixel(RGBColor(30, 30, 90));
  }
  return B.EncodeJpeg(90);
}

void FitProfile(TVeskViewport& V) {
  V.SetFrameSize(FrameW, FrameH);
  V.OnRequestExtents = [](TVeskViewport*, T3DCoordinate& Min, T3DCoordinate& Max) {
    Min = T3DCoordinate{0, -3, 0};
    Max = T3DCoordinate{30, 3, 20};
  };
  V.SetViewType(fvProfile);
  V.ZoomExtents();
}

void BM_BackgroundFrame(benchmark::State& State) {
  const bool WithPicture = State.range(0) != 0;
  const float Zoom = static_cast<float>(State.range(1));
  TVeskViewport V;
  FitProfile(V);
  if (WithPicture) {
    static const TJpegImage Drawing = ScannedDrawing();
    TVeskBackgroundSettings S;
    S.ShowInView = fvProfile;
    S.Origin = TPoint{0, 4000};
    S.Scale = 30.0f / 6000;
    S.Transparent = true;
    S.TransparentColor = clWhite;
    S.Tolerance = 20;
    S.Alpha = 128;
    V.GetBackgroundImage().AssignData(&Drawing, S, true);
  }
  if (Zoom > 1) V.ZoomInBy(Zoom);
  Bitmap Frame(FrameW, FrameH);
  for (auto _ : State) benchmark::DoNotOptimize(Frame = V.RenderToBitmap(FrameW, FrameH));
  State.SetLabel(WithPicture ? "picture" : "no picture");
}
BENCHMARK(BM_BackgroundFrame)
    ->Args({0, 1})
    ->Args({1, 1})
    ->Args({1, 8})
    ->ArgNames({"picture", "zoom"})
    ->Unit(benchmark::kMillisecond);

}  // namespace
