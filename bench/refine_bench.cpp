// Refinement of a hull net: ours from scratch, ours after one point moved or one
// crease changed, 20 station cuts, and OpenSubdiv refining the same net (uniform Catmull-Clark, the
// creases at sharpness 10) in the same run for comparison.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include <opensubdiv/far/primvarRefiner.h>
#include <opensubdiv/far/topologyDescriptor.h>
#include <opensubdiv/far/topologyRefinerFactory.h>

#include "geometry/curves/spline.h"
#include "geometry/subdivision/surface.h"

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

void BM_RefineFromScratch(benchmark::State& State) {
  TVeskSubdivisionSurface& s = Hull();
  s.FSetDesiredSubdivisionLevel(static_cast<int>(State.range(0)));
  for (auto _ : State) {
    s.ClearMesh();  // drops the kept topology as well
    s.FSetBuild(false);
    s.Rebuild();
  }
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

}  // namespace

BENCHMARK(BM_RefineFromScratch)->DenseRange(1, 4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenSubdivFromScratch)->DenseRange(1, 4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefineAfterPointMove)->DenseRange(1, 4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenSubdivPositionsOnly)->DenseRange(1, 4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefineAfterCreaseChange)->DenseRange(1, 4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TwentyStations)->DenseRange(1, 4)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
