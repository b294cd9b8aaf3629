// Refinement of a hull net: ours from scratch, ours after one point moved or one
// crease changed, 20 station cuts, and OpenSubdiv refining the same net (uniform Catmull-Clark, the
// creases at sharpness 10) in the same run for comparison.
// BM_RefineRatios prints ours / OpenSubdiv from scratch at levels 3 and 4 (processor
// time, best of five) and the peak heap bytes per refined face of a level-4 refinement from scratch (this
// binary counts every operator new and delete).

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <ctime>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include <opensubdiv/far/primvarRefiner.h>
#include <opensubdiv/far/topologyDescriptor.h>
#include <opensubdiv/far/topologyRefinerFactory.h>

#include "geometry/curves/spline.h"
#include "geometry/subdivision/surface.h"

// --- Heap use: the bytes handed out by operator new, now and at most since the last reset.

namespace heap_count {
std::atomic<size_t> Current{0}, Peak{0};

// Relaxed counting: the benchmarks allocate from one thread, and the count must
// cost next to nothing beside the allocation it counts.
void* Allocate(size_t Size, size_t Alignment) {
  void* p = Alignment <= alignof(std::max_align_t) ? std::malloc(Size ? Size : 1)
                                                    : std::aligned_alloc(Alignment, (Size + Alignment - 1) / Alignment * Alignment);
  if (!p) throw std::bad_alloc();
  const size_t bytes = malloc_usable_size(p);
  const size_t now = Current.fetch_add(bytes, std::memory_order_relaxed) + bytes;
  if (now > Peak.load(std::memory_order_relaxed)) Peak.store(now, std::memory_order_relaxed);
  return p;
}

void Release(void* P) {
  if (!P) return;
  Current.fetch_sub(malloc_usable_size(P), std::memory_order_relaxed);
  std::free(P);
}

// Starts a new peak from what is in use now; returns that.
size_t ResetPeak() {
  Peak.store(Current.load());
  return Current.load();
}
}  // namespace heap_count

void* operator new(size_t Size) { return heap_count::Allocate(Size, 0); }
void* operator new[](size_t Size) { return heap_count::Allocate(Size, 0); }
void* operator new(size_t Size, std::align_val_t A) { return heap_count::Allocate(Size, static_cast<size_t>(A)); }
void* operator new[](size_t Size, std::align_val_t A) { return heap_count::Allocate(Size, static_cast<size_t>(A)); }
void* operator new(size_t Size, const std::nothrow_t&) noexcept {
  try {
    return heap_count::Allocate(Size, 0);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](size_t Size, const std::nothrow_t& Tag) noexcept { return operator new(Size, Tag); }
void operator delete(void* P) noexcept { heap_count::Release(P); }
void operator delete[](void* P) noexcept { heap_count::Release(P); }
void operator delete(void* P, size_t) noexcept { heap_count::Release(P); }
void operator delete[](void* P, size_t) noexcept { heap_count::Release(P); }
void operator delete(void* P, std::align_val_t) noexcept { heap_count::Release(P); }
void operator delete[](void* P, std::align_val_t) noexcept { heap_count::Release(P); }
void operator delete(void* P, size_t, std::align_val_t) noexcept { heap_count::Release(P); }
void operator delete[](void* P, size_t, std::align_val_t) noexcept { heap_count::Release(P); }
void operator delete(void* P, const std::nothrow_t&) noexcept { heap_count::Release(P); }
void operator delete[](void* P, const std::nothrow_t&) noexcept { heap_count::Release(P); }

namespace {

constexpr int Stations = 31;  // 30 quads along the hull
constexpr int Girth = 13;     // 12 quads from keel to sheer, the chine half way

// Half a hard-chine hull: bottom and side panels meeting at a crease chine, a flat
// transom panel at the stern joined to the hull by a crease knuckle.
T3DCoordinate HullPoint(int I, int J) {
  const float x = 20.0f * I / (Stations - 1);
  const float fore = 0.25f + 0.75f * std::sin(3.14159265f * (0.55f + 0.45f * I / (Stations - 1)));
  const float beam = 3.0f * fore;
  const float s = static_cast<float>(J) / (Girth - 1);
  if (s <= 0.5f) {  // bottom: keel to chine
    const float t = s / 0.5f;
    return SetCoordinate(x, beam * 0.8f * t, 0.2f * fore * t * t + 0.3f * (1 - fore));
  }
  const float t = (s - 0.5f) / 0.5f;  // side: chine to sheer
  return SetCoordinate(x, beam * (0.8f + 0.2f * t), 0.2f * fore + 0.3f * (1 - fore) + 2.0f * t);
}

void BuildHull(TVeskSubdivisionSurface& S) {
  TVeskCoordinateGrid hull(Girth);
  for (int j = 0; j < Girth; ++j)
    for (int i = 0; i < Stations; ++i) hull[j].push_back(HullPoint(i, j));
  S.ImportGrid(hull, Stations, false, nullptr, Girth);
  TVeskCoordinateGrid transom(3);
  for (int k = 0; k < 3; ++k)
    for (int j = 0; j < Girth; ++j) {
      const T3DCoordinate p = HullPoint(0, j);
      transom[k].push_back(SetCoordinate(0, p.Y * (1 - 0.5f * k), p.Z));
    }
  S.ImportGrid(transom, Girth, false, nullptr, 3);
  auto point = [&](const T3DCoordinate& P) -> TVeskSubdivisionControlPoint* {
    for (TVeskSubdivisionControlPoint* p : S.ControlPoints())
      if (SquaredDistance(p->FGetCoordinate(), P) < 1e-8f) return p;
    return nullptr;
  };
  for (int i = 1; i < Stations; ++i)
    if (auto* e = S.ControlEdgeExists(point(HullPoint(i - 1, Girth / 2)), point(HullPoint(i, Girth / 2)))) e->FSetCrease(true);
  for (int j = 1; j < Girth; ++j)
    if (auto* e = S.ControlEdgeExists(point(HullPoint(0, j - 1)), point(HullPoint(0, j)))) e->FSetCrease(true);
  S.Rebuild();
}

TVeskSubdivisionSurface& Hull() {
  static TVeskSubdivisionSurface* hull = [] {
    auto* s = new TVeskSubdivisionSurface;
    BuildHull(*s);
    return s;
  }();
  return *hull;
}

void Report(benchmark::State& State, const TVeskSubdivisionSurface& S) {
  State.counters["faces"] = S.FGetNumberOfFaces();
  State.counters["points"] = S.Points.Count();
}

void RefineFromScratch(TVeskSubdivisionSurface& S) {
  S.ClearMesh();  // drops the kept topology as well
  S.FSetBuild(false);
  S.Rebuild();
}

void BM_RefineFromScratch(benchmark::State& State) {
  TVeskSubdivisionSurface& s = Hull();
  s.FSetDesiredSubdivisionLevel(static_cast<int>(State.range(0)));
  for (auto _ : State) RefineFromScratch(s);
  Report(State, s);
}

void BM_RefineAfterPointMove(benchmark::State& State) {
  TVeskSubdivisionSurface& s = Hull();
  s.FSetDesiredSubdivisionLevel(static_cast<int>(State.range(0)));
  s.Rebuild();
  TVeskSubdivisionControlPoint* p = s.FGetControlPoint(s.FGetNumberOfControlPoints() / 2);
  const T3DCoordinate home = p->FGetCoordinate();
  bool out = false;
  for (auto _ : State) {
    out = !out;
    p->FSetCoordinate(out ? SetCoordinate(home.X, home.Y + 0.1f, home.Z) : home);
    s.Rebuild();
  }
  Report(State, s);
}

void BM_RefineAfterCreaseChange(benchmark::State& State) {
  TVeskSubdivisionSurface& s = Hull();
  s.FSetDesiredSubdivisionLevel(static_cast<int>(State.range(0)));
  s.Rebuild();
  TVeskSubdivisionControlEdge* edge = nullptr;
  for (TVeskSubdivisionControlEdge* e : s.ControlEdges())
    if (!e->Crease && e->FGetNumberOfFaces() == 2) edge = e;
  for (auto _ : State) {
    edge->FSetCrease(!edge->Crease);
    s.Rebuild();
  }
  if (edge->Crease) edge->FSetCrease(false);
  s.Rebuild();
  Report(State, s);
}

void BM_TwentyStations(benchmark::State& State) {
  TVeskSubdivisionSurface& s = Hull();
  s.FSetDesiredSubdivisionLevel(static_cast<int>(State.range(0)));
  s.Rebuild();
  size_t curves = 0;
  for (auto _ : State) {
    std::vector<std::unique_ptr<TVeskSpline>> sections;
    for (int k = 0; k < 20; ++k) s.IntersectLayers({1, 0, 0, -(0.5f + 19.0f * k / 19)}, false, true, sections);
    curves = sections.size();
    benchmark::DoNotOptimize(sections.data());
  }
  State.counters["curves"] = static_cast<double>(curves);
}

// --- OpenSubdiv on the same net.

struct TOsdVertex {
  float P[3];
  void Clear() { P[0] = P[1] = P[2] = 0; }
  void AddWithWeight(const TOsdVertex& Src, float W) {
    P[0] += W * Src.P[0];
    P[1] += W * Src.P[1];
    P[2] += W * Src.P[2];
  }
};

struct TOsdNet {
  std::vector<int> VertsPerFace, FaceVerts, CreasePairs, Corners;
  std::vector<float> CreaseWeights, CornerWeights;
  std::vector<TOsdVertex> Coarse;
  OpenSubdiv::Far::TopologyDescriptor Descriptor;
};

const TOsdNet& OsdNet() {
  static TOsdNet* net = [] {
    auto* n = new TOsdNet;
    const TVeskSubdivisionSurface& s = Hull();
    for (const TVeskSubdivisionControlPoint* p : s.ControlPoints()) {
      const T3DCoordinate& c = p->FGetCoordinate();
      n->Coarse.push_back({{c.X, c.Y, c.Z}});
      if (p->VertexType == vtCorner) {
        n->Corners.push_back(p->FGetIndex());
        n->CornerWeights.push_back(10);
      }
    }
    for (const TVeskSubdivisionControlFace* f : s.ControlFaces()) {
      n->VertsPerFace.push_back(f->FGetNumberOfPoints());
      for (const TVesksubdivisionPoint* p : f->Points) n->FaceVerts.push_back(p->FGetIndex());
    }
    for (const TVeskSubdivisionControlEdge* e : s.ControlEdges())
      if (e->Crease && e->FGetNumberOfFaces() == 2) {
        n->CreasePairs.push_back(e->StartPoint->FGetIndex());
        n->CreasePairs.push_back(e->EndPoint->FGetIndex());
        n->CreaseWeights.push_back(10);
      }
    auto& d = n->Descriptor;
    d.numVertices = static_cast<int>(n->Coarse.size());
    d.numFaces = static_cast<int>(n->VertsPerFace.size());
    d.numVertsPerFace = n->VertsPerFace.data();
    d.vertIndicesPerFace = n->FaceVerts.data();
    d.numCreases = static_cast<int>(n->CreaseWeights.size());
    d.creaseVertexIndexPairs = n->CreasePairs.data();
    d.creaseWeights = n->CreaseWeights.data();
    d.numCorners = static_cast<int>(n->Corners.size());
    d.cornerVertexIndices = n->Corners.data();
    d.cornerWeights = n->CornerWeights.data();
    return n;
  }();
  return *net;
}

std::unique_ptr<OpenSubdiv::Far::TopologyRefiner> OsdRefine(int Level) {
  using namespace OpenSubdiv;
  Sdc::Options options;
  options.SetVtxBoundaryInterpolation(Sdc::Options::VTX_BOUNDARY_EDGE_AND_CORNER);
  using Factory = Far::TopologyRefinerFactory<Far::TopologyDescriptor>;
  std::unique_ptr<Far::TopologyRefiner> refiner(
      Factory::Create(OsdNet().Descriptor, Factory::Options(Sdc::SCHEME_CATMARK, options)));
  refiner->RefineUniform(Far::TopologyRefiner::UniformOptions(Level));
  return refiner;
}

void OsdInterpolate(const OpenSubdiv::Far::TopologyRefiner& Refiner, std::vector<TOsdVertex>& Buffer) {
  Buffer.resize(Refiner.GetNumVerticesTotal());
  std::copy(OsdNet().Coarse.begin(), OsdNet().Coarse.end(), Buffer.begin());
  OpenSubdiv::Far::PrimvarRefiner primvar(Refiner);
  TOsdVertex* src = Buffer.data();
  for (int level = 1; level <= Refiner.GetMaxLevel(); ++level) {
    TOsdVertex* dst = src + Refiner.GetLevel(level - 1).GetNumVertices();
    primvar.Interpolate(level, src, dst);
    src = dst;
  }
}

void BM_OpenSubdivFromScratch(benchmark::State& State) {
  std::vector<TOsdVertex> buffer;
  int faces = 0;
  for (auto _ : State) {
    auto refiner = OsdRefine(static_cast<int>(State.range(0)));
    OsdInterpolate(*refiner, buffer);
    faces = refiner->GetLevel(refiner->GetMaxLevel()).GetNumFaces();
    benchmark::DoNotOptimize(buffer.data());
  }
  State.counters["faces"] = faces;
}

void BM_OpenSubdivPositionsOnly(benchmark::State& State) {
  auto refiner = OsdRefine(static_cast<int>(State.range(0)));
  std::vector<TOsdVertex> buffer;
  for (auto _ : State) {
    OsdInterpolate(*refiner, buffer);
    benchmark::DoNotOptimize(buffer.data());
  }
  State.counters["faces"] = refiner->GetLevel(refiner->GetMaxLevel()).GetNumFaces();
}

// Processor milliseconds of this process (user and system) now: on a machine that
// other jobs share, the wall clock tells more about them than about the run.
double ProcessMilliseconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return 1e3 * static_cast<double>(t.tv_sec) + 1e-6 * static_cast<double>(t.tv_nsec);
}

// Processor milliseconds of the fastest of a few runs.
template <typename TRun>
double Milliseconds(TRun&& Run) {
  double best = 1e30;
  for (int i = 0; i < 5; ++i) {
    const double start = ProcessMilliseconds();
    Run();
    best = std::min(best, ProcessMilliseconds() - start);
  }
  return best;
}

struct TScratchTimes {
  double Ours = 0, Osd = 0;
  double Ratio() const { return Osd > 0 ? Ours / Osd : 0; }
};

TScratchTimes ScratchTimes(int Level) {
  TVeskSubdivisionSurface& s = Hull();
  s.FSetDesiredSubdivisionLevel(Level);
  TScratchTimes times;
  times.Ours = Milliseconds([&] { RefineFromScratch(s); });
  std::vector<TOsdVertex> buffer;
  times.Osd = Milliseconds([&] {
    auto refiner = OsdRefine(Level);
    OsdInterpolate(*refiner, buffer);
    benchmark::DoNotOptimize(buffer.data());
  });
  return times;
}

// The most heap a level-4 refinement from scratch holds at once, per refined face:
// a new surface is made, refined once and destroyed, so that nothing the shared
// hull keeps between builds counts as free.
double PeakBytesPerFace() {
  const size_t base = heap_count::ResetPeak();
  int faces = 0;
  {
    TVeskSubdivisionSurface s;
    BuildHull(s);
    s.FSetDesiredSubdivisionLevel(4);
    s.Rebuild();
    faces = s.FGetNumberOfFaces();
  }
  return faces > 0 ? static_cast<double>(heap_count::Peak.load() - base) / faces : 0;
}

void BM_RefineRatios(benchmark::State& State) {
  TScratchTimes level3, level4;
  double bytes = 0;
  for (auto _ : State) {
    level3 = ScratchTimes(3);
    level4 = ScratchTimes(4);
    bytes = PeakBytesPerFace();
  }
  State.counters["scratch_3_ms"] = level3.Ours;
  State.counters["osd_3_ms"] = level3.Osd;
  State.counters["scratch_4_ms"] = level4.Ours;
  State.counters["osd_4_ms"] = level4.Osd;
  State.counters["scratch_over_osd_3"] = level3.Ratio();
  State.counters["scratch_over_osd_4"] = level4.Ratio();
  State.counters["peak_bytes_per_face_4"] = bytes;
}

}  // namespace

BENCHMARK(BM_RefineRatios)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefineFromScratch)->DenseRange(1, 4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenSubdivFromScratch)->DenseRange(1, 4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefineAfterPointMove)->DenseRange(1, 4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenSubdivPositionsOnly)->DenseRange(1, 4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefineAfterCreaseChange)->DenseRange(1, 4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TwentyStations)->DenseRange(1, 4)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
