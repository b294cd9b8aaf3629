// The hydrostatics of a refined Wigley hull (a 33 x 17 net on one side, in a
// symmetric layer, with 21 stations) at each precision: one full calculation at
// the design draft, a sweep over 50 drafts as the hydrostatics table makes it, and
// the table itself over those drafts. The sweep over the same drafts through
// CalculateDrafts, which integrates every refined face once, and BM_SweepRatios
// prints that sweep against one full calculation (sectional areas and lateral
// plane included, as BM_OneDraft makes it) and against one standard calculation
// (the parts each draft of the sweep works out), its body integration per
// refined face, and one draft's body integration per refined face.
// The refinement itself is done before timing; "faces" counts the refined faces
// of one side, so the cost per face shows how the work grows with precision.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "analysis/hydrostatic_calc.h"
#include "analysis/hydrostatics_table.h"
#include "analysis/hull_fixtures.h"
#include "geometry/subdivision/face.h"

namespace {

constexpr float kLength = 40, kBeam = 4, kDraft = 2.5f;

struct THull {
  std::unique_ptr<TVeskCraft> Craft;
  int Faces = 0;
};

THull& Hull(TVeskPrecisionType Precision) {
  static THull Hulls[4];
  THull& H = Hulls[Precision];
  if (H.Craft) return H;
  H.Craft = MakeHullCraft();
  SetMainDimensions(*H.Craft, kLength, kBeam, kDraft);
  BuildWigley(*H.Craft, kLength, kBeam, kDraft, true);
  for (int i = 1; i < 21; ++i) {
    auto* Station = new TVeskIntersection(H.Craft.get());
    Station->IntersectionType = fiStation;
    Station->Plane = SetPlane(1, 0, 0, -kLength * i / 21);
    H.Craft->Stations.Add(Station);
  }
  H.Craft->SetPrecision(Precision);
  H.Craft->GetSurface().Rebuild();
  for (const TVeskSubdivisionControlFace* Face : H.Craft->GetSurface().ControlFaces())
    H.Faces += Face->FGetNumberOfChildren();
  return H;
}

void Report(benchmark::State& State, const THull& H, int Calculations) {
  State.counters["faces"] = H.Faces;
  State.counters["ns_per_face"] = benchmark::Counter(
      double(H.Faces) * Calculations, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Every part of the hydrostatics of one draft, as the design hydrostatics report asks for it.
constexpr uint8_t kFullCalculation = hcStandard | hcSectionalAreas | hcLateralPlane;

void BM_OneDraft(benchmark::State& State) {
  THull& H = Hull(static_cast<TVeskPrecisionType>(State.range(0)));
  TVeskHydrostaticCalc Calc(H.Craft.get());
  Calc.SetDraft(kDraft);
  Calc.CalculationSet = kFullCalculation;
  for (auto _ : State) {
    Calc.SetCalculated(false);
    Calc.Calculate();
    benchmark::DoNotOptimize(Calc.Data.Volume);
  }
  Report(State, H, 1);
}
BENCHMARK(BM_OneDraft)->DenseRange(fpLow, fpVeryHigh)->Unit(benchmark::kMillisecond);

// The body alone, without the sections that go through the intersection curves.
void BM_OneDraftBodyOnly(benchmark::State& State) {
  THull& H = Hull(static_cast<TVeskPrecisionType>(State.range(0)));
  TVeskHydrostaticCalc Calc(H.Craft.get());
  Calc.SetDraft(kDraft);
  Calc.CalculationSet = 0;
  for (auto _ : State) {
    Calc.SetCalculated(false);
    Calc.Calculate();
    benchmark::DoNotOptimize(Calc.Data.Volume);
  }
  Report(State, H, 1);
}
BENCHMARK(BM_OneDraftBodyOnly)->DenseRange(fpLow, fpVeryHigh)->Unit(benchmark::kMillisecond);

void BM_FiftyDrafts(benchmark::State& State) {
  THull& H = Hull(static_cast<TVeskPrecisionType>(State.range(0)));
  TVeskHydrostaticCalc Calc(H.Craft.get());
  for (auto _ : State) {
    for (int i = 1; i <= 50; ++i) {
      Calc.SetDraft(kDraft * 1.4f * i / 50);
      Calc.Calculate();
      benchmark::DoNotOptimize(Calc.Data.Volume);
    }
  }
  Report(State, H, 50);
}
BENCHMARK(BM_FiftyDrafts)->DenseRange(fpLow, fpVeryHigh)->Unit(benchmark::kMillisecond);

std::vector<float> FiftyDrafts() {
  std::vector<float> Drafts;
  for (int i = 1; i <= 50; ++i) Drafts.push_back(kDraft * 1.4f * i / 50);
  return Drafts;
}

void BM_FiftyDraftsSweep(benchmark::State& State) {
  THull& H = Hull(static_cast<TVeskPrecisionType>(State.range(0)));
  TVeskHydrostaticCalc Calc(H.Craft.get());
  const std::vector<float> Drafts = FiftyDrafts();
  for (auto _ : State) benchmark::DoNotOptimize(Calc.CalculateDrafts(Drafts));
  Report(State, H, 50);
}
BENCHMARK(BM_FiftyDraftsSweep)->DenseRange(fpLow, fpVeryHigh)->Unit(benchmark::kMillisecond);

// Milliseconds of the fastest of a few runs.
template <typename TRun>
double Milliseconds(TRun&& Run) {
  double Best = 1e30;
  for (int i = 0; i < 5; ++i) {
    const auto Start = std::chrono::steady_clock::now();
    Run();
    Best = std::min(Best, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - Start).count());
  }
  return Best;
}

void BM_SweepRatios(benchmark::State& State) {
  THull& H = Hull(fpVeryHigh);
  const std::vector<float> Drafts = FiftyDrafts();
  double Full = 0, Standard = 0, Sweep = 0, SweepBody = 0, Body = 0;
  for (auto _ : State) {
    TVeskHydrostaticCalc Calc(H.Craft.get());
    const auto OneDraft = [&](uint8_t Parts) {
      return [&, Parts] {
        Calc.CalculationSet = Parts;
        Calc.SetCalculated(false);
        Calc.SetDraft(kDraft);
        Calc.Calculate();
      };
    };
    Full = Milliseconds(OneDraft(kFullCalculation));
    Standard = Milliseconds(OneDraft(hcStandard));
    Calc.CalculationSet = hcStandard;
    Sweep = Milliseconds([&] { Calc.CalculateDrafts(Drafts); });
    Calc.CalculationSet = 0;
    SweepBody = Milliseconds([&] { Calc.CalculateDrafts(Drafts); });
    Body = Milliseconds(OneDraft(0));
  }
  State.counters["one_ms"] = Full;
  State.counters["one_standard_ms"] = Standard;
  State.counters["fifty_drafts_ms"] = Sweep;
  State.counters["fifty_over_one"] = Full > 0 ? Sweep / Full : 0;
  State.counters["fifty_over_standard"] = Standard > 0 ? Sweep / Standard : 0;
  // Both sides of the symmetric layer are integrated.
  State.counters["sweep_body_ns_per_face"] = SweepBody * 1e6 / (2.0 * H.Faces * Drafts.size());
  // One draft's body, per refined face of one side as BM_OneDraftBodyOnly counts them.
  State.counters["body_ns_per_face"] = Body * 1e6 / H.Faces;
}
BENCHMARK(BM_SweepRatios)->Iterations(1)->Unit(benchmark::kMillisecond);

// The hydrostatics table over the same 50 drafts, report lines included, beside
// the bare sweep above: the difference is what the table adds.
void BM_FiftyDraftTable(benchmark::State& State) {
  THull& H = Hull(static_cast<TVeskPrecisionType>(State.range(0)));
  const float Step = kDraft * 1.4f / 50;
  const TVeskHydrostaticsRange Range{Step, kDraft * 1.4f, Step, 0};
  if (HydrostaticsTableDrafts(Range).size() != 50) State.SkipWithError("not 50 drafts");
  for (auto _ : State) {
    const std::vector<std::string> Lines = BuildHydrostaticsTable(*H.Craft, Range);
    benchmark::DoNotOptimize(Lines.data());
  }
  Report(State, H, 50);
}
BENCHMARK(BM_FiftyDraftTable)->DenseRange(fpLow, fpVeryHigh)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
