// Four compartments cut out of the refined Wigley hull (a 33 x 17 net on one side,
// in a symmetric layer) at each precision, all bounded by the shell, beside the
// hydrostatic calculation of the same hull at the same precision, the reference
// figure ("faces" counts the refined faces of the hull). Then the redraw at the end
// of a control-point drag, which rebuilds every tank (the drag made them stale) and
// draws a 1920 x 1080 frame, against the same frame with the tanks already built.
#include <benchmark/benchmark.h>

#include <memory>

#include "analysis/hydrostatic_calc.h"
#include "analysis/tank_fixture.h"
#include "geometry/subdivision/face.h"

namespace {

constexpr float kLength = 40, kBeam = 4, kDraft = 2.5f;
constexpr int FrameW = 1920, FrameH = 1080;

struct THull {
  std::unique_ptr<TVeskCraft> Craft;
  std::vector<TVeskTankBoxCompartment*> Boxes;
  int Faces = 0;
};

THull& Hull(TVeskPrecisionType Precision) {
  static THull Hulls[4];
  THull& H = Hulls[Precision];
  if (H.Craft) return H;
  H.Craft = MakeHullCraft();
  SetMainDimensions(*H.Craft, kLength, kBeam, kDraft);
  BuildWigley(*H.Craft, kLength, kBeam, kDraft, true);
  H.Craft->SetPrecision(Precision);
  H.Craft->GetSurface().Rebuild();
  for (const TVeskSubdivisionControlFace* Face : H.Craft->GetSurface().ControlFaces())
    H.Faces += Face->FGetNumberOfChildren();
  const TBoxEntries Tanks[] = {{"4", "10", "0", "SHELL", "SHELL", "SHELL", "2.5"},
                               {"12", "20", "0", "SHELL", "SHELL", "SHELL", "3.0"},
                               {"22", "28", "0.3", "SHELL", "SHELL", "0.4", "2.0"},
                               {"30", "36", "0", "SHELL", "SHELL", "SHELL", "SHELL"}};
  for (const TBoxEntries& Entries : Tanks) H.Boxes.push_back(AddBoxTank(*H.Craft, Entries));
  return H;
}

void Report(benchmark::State& State, const THull& H) { State.counters["faces"] = H.Faces; }

void BM_RebuildFourTanks(benchmark::State& State) {
  THull& H = Hull(static_cast<TVeskPrecisionType>(State.range(0)));
  for (auto _ : State) {
    for (TVeskTankBoxCompartment* Box : H.Boxes) {
      Box->SetBuilt(false);
      benchmark::DoNotOptimize(Box->GetVolume());
      if (Box->Error) State.SkipWithError("a compartment did not close");
    }
  }
  Report(State, H);
}
BENCHMARK(BM_RebuildFourTanks)->DenseRange(fpLow, fpVeryHigh)->Unit(benchmark::kMillisecond);

// The reference: the standard hydrostatics of the same hull.
void BM_HydrostaticsOfTheHull(benchmark::State& State) {
  THull& H = Hull(static_cast<TVeskPrecisionType>(State.range(0)));
  TVeskHydrostaticCalc Calc(H.Craft.get());
  Calc.SetDraft(kDraft);
  Calc.CalculationSet = hcStandard;
  for (auto _ : State) {
    Calc.SetCalculated(false);
    Calc.Calculate();
    benchmark::DoNotOptimize(Calc.Data.Volume);
  }
  Report(State, H);
}
BENCHMARK(BM_HydrostaticsOfTheHull)->DenseRange(fpLow, fpVeryHigh)->Unit(benchmark::kMillisecond);

void RenderFrames(benchmark::State& State, bool StaleTanks) {
  THull& H = Hull(static_cast<TVeskPrecisionType>(State.range(0)));
  TVeskViewport Viewport;
  Viewport.SetFrameSize(FrameW, FrameH);
  Viewport.OnRequestExtents = [&H](TVeskViewport*, T3DCoordinate& Min, T3DCoordinate& Max) { H.Craft->Extents(Min, Max); };
  Viewport.OnRedraw = [&H](TVeskViewport* Sender) { H.Craft->Draw(*Sender); };
  Viewport.SetViewType(fvPerspective);
  TVeskTankList& Tanks = AnalysisOf(*H.Craft).TankList;
  for (auto _ : State) {
    if (StaleTanks) Tanks.InvalidateAll();  // as the start of a drag leaves them
    const Bitmap Frame = Viewport.RenderToBitmap(FrameW, FrameH);
    benchmark::DoNotOptimize(Frame.Width());
  }
  Report(State, H);
}

void BM_RedrawAfterDrag(benchmark::State& State) { RenderFrames(State, true); }
void BM_FrameWithBuiltTanks(benchmark::State& State) { RenderFrames(State, false); }
BENCHMARK(BM_RedrawAfterDrag)->DenseRange(fpLow, fpVeryHigh)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameWithBuiltTanks)->DenseRange(fpLow, fpVeryHigh)->Unit(benchmark::kMillisecond);

}  // namespace
