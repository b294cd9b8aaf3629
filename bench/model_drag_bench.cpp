// One step of a control-point drag on a realistic hull: the mouse move (which
// moves the point and makes the hull stale), the rebuild of the refined surface
// and the intersections, and the frame redrawn into an off-screen 1920 x 1080
// view, in wireframe and shaded.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "analysis/craft_analysis.h"
#include "geometry/subdivision/surface.h"
#include "model/craft.h"
#include "model/display.h"
#include "model/intersection.h"
#include "viewport/viewport.h"

namespace {

constexpr int FrameW = 1920, FrameH = 1080;
constexpr int Rows = 25, Columns = 61;

// Half of a Wigley-type hull, 40 long, 8 wide, 2.5 draught, 4 deep, as a net of
// 25 x 61 points; eleven stations, five waterlines and three buttocks.
std::unique_ptr<TVeskCraft> HullModel() {
  setenv("XDG_CONFIG_HOME", "/nonexistent-korvaline-bench", 1);
  auto Model = std::make_unique<TVeskCraft>();
  AttachAnalysis(*Model);
  constexpr float L = 40, B = 8, T = 2.5f, D = 4;
  TVeskCoordinateGrid Grid(Rows);
  for (int i = 0; i < Rows; ++i)
    for (int j = 0; j < Columns; ++j) {
      const double X = (double(j) / (Columns - 1) - 0.5) * L, Z = double(i) / (Rows - 1) * D;
      const double Xi = 2 * X / L, S = (Z - T) / T;
      Grid[i].push_back(SetCoordinate(float(X), float(B / 2 * (1 - Xi * Xi) * (1 - S * S)), float(Z)));
    }
  Model->GetSurface().ImportGrid(Grid, Columns, false, nullptr, Rows);
  const auto Add = [&](uint8_t Kind, TVeskPlane Plane) {
    auto* Item = new TVeskIntersection(Model.get());
    Item->IntersectionType = Kind;
    Item->Plane = Plane;
    Model->IntersectionList(Kind)->Add(Item);
  };
  for (int k = 0; k <= 10; ++k) Add(fiStation, TVeskPlane{1, 0, 0, -(k - 5) * L / 10.5f});
  for (int k = 1; k <= 5; ++k) Add(fiWaterline, TVeskPlane{0, 0, 1, -k * 0.6f});
  for (int k = 1; k <= 3; ++k) Add(fiButtock, TVeskPlane{0, 1, 0, -k * 0.9f});
  return Model;
}

struct TDragScene {
  std::unique_ptr<TVeskCraft> Model = HullModel();
  TVeskViewport Viewport;
  Bitmap Frame{FrameW, FrameH, clWhite};

  explicit TDragScene(TVeskViewportmode Mode) {
    Viewport.SetFrameSize(FrameW, FrameH);
    Viewport.SetViewType(fvProfile);
    Viewport.SetViewportMode(Mode);
    Viewport.OnRequestExtents = [this](TVeskViewport*, T3DCoordinate& Min, T3DCoordinate& Max) {
      Model->Extents(Min, Max);
    };
    Viewport.OnRedraw = [this](TVeskViewport* Sender) { Model->Draw(*Sender); };
    Model->RegisterViewport(&Viewport);
    Frame = Viewport.RenderToBitmap(FrameW, FrameH);
  }
  ~TDragScene() { Model->UnregisterViewport(&Viewport); }

  // Presses on a point near the middle of the side so that the drag is armed.
  TPoint Arm() {
    TVeskSubdivisionControlPoint* P = Model->GetSurface().FGetControlPoint((Rows / 2) * Columns + Columns / 3);
    const TPoint S = Viewport.ProjectToScreen(P->FGetCoordinate());
    bool Picked = false;
    Model->MouseDown(Viewport, mbLeft, Picked, S.X, S.Y, 0);
    if (Model->GetActiveControlPoint() != P) std::abort();
    return S;
  }
};

void DragSteps(benchmark::State& State, TVeskViewportmode Mode) {
  TDragScene Scene(Mode);
  const TPoint S = Scene.Arm();
  // The first move past the threshold makes the drag's undo snapshot; the steps
  // measured are the ones that follow it.
  Scene.Model->MouseMove(Scene.Viewport, ssLeft, S.X + 5, S.Y);
  int Step = 0;
  for (auto _ : State) {
    const int DX = 5 + (Step++ % 20);
    Scene.Model->MouseMove(Scene.Viewport, ssLeft, S.X + DX, S.Y - DX / 2);
    Scene.Frame = Scene.Viewport.RenderToBitmap(FrameW, FrameH);
    benchmark::DoNotOptimize(Scene.Frame.Width());
  }
  Scene.Model->MouseUp(Scene.Viewport, mbLeft, 0, S.X, S.Y);
}

void BM_DragStepWireframe(benchmark::State& State) { DragSteps(State, vmWireFrame); }
void BM_DragStepShaded(benchmark::State& State) { DragSteps(State, vmShade); }

// The frame alone, without the move, for comparison.
void BM_FrameWithoutMove(benchmark::State& State) {
  TDragScene Scene(vmWireFrame);
  for (auto _ : State) {
    Scene.Frame = Scene.Viewport.RenderToBitmap(FrameW, FrameH);
    benchmark::DoNotOptimize(Scene.Frame.Width());
  }
}

BENCHMARK(BM_DragStepWireframe)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DragStepShaded)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameWithoutMove)->Unit(benchmark::kMillisecond);

}  // namespace
