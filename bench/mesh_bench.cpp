// Volume below a waterplane, a cut with caps and a section of a closed hull-like
// mesh of about 200 000 triangles, as the tank and hydrostatics code ask for them.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "geometry/mesh/poly_mesh.h"
#include "geometry/curves/polyline.h"

namespace {

constexpr int kStations = 500;  // along the length
constexpr int kAround = 200;    // around each section
constexpr float kLength = 40, kBeam = 8, kDepth = 5;

// A spindle of elliptic sections, full amidships and closing to points at both
// ends, split into triangles: 2 x 499 x 200 + 2 x 200 of them.
TVeskPolyMesh& Hull() {
  static TVeskPolyMesh* hull = [] {
    auto* mesh = new TVeskPolyMesh;
    const double pi = std::acos(-1.0);
    std::vector<TVeskPolyMeshPoint*> points;
    auto add = [&](float x, float y, float z) {
      auto* p = new TVeskPolyMeshPoint(mesh);
      p->FSetCoordinate(SetCoordinate(x, y, z));
      mesh->AddPointObject(p);
      points.push_back(p);
    };
    add(0, 0, kDepth / 2);
    for (int i = 1; i <= kStations; ++i) {
      const double u = static_cast<double>(i) / (kStations + 1);
      const double fullness = std::sqrt(1 - (2 * u - 1) * (2 * u - 1));
      for (int j = 0; j < kAround; ++j) {
        const double t = 2 * pi * j / kAround;
        add(static_cast<float>(u * kLength), static_cast<float>(kBeam / 2 * fullness * std::cos(t)),
            static_cast<float>(kDepth / 2 * (1 + fullness * std::sin(t))));
      }
    }
    add(kLength, 0, kDepth / 2);
    const int last = static_cast<int>(points.size()) - 1;
    auto at = [&](int i, int j) { return points[static_cast<size_t>(1 + (i - 1) * kAround + j % kAround)]; };
    auto face = [&](TVeskPolyMeshPoint* a, TVeskPolyMeshPoint* b, TVeskPolyMeshPoint* c) {
      TVeskPolyMeshPoint* corners[3] = {a, b, c};
      mesh->AddFaceFromPointArray(corners, 3);
    };
    for (int j = 0; j < kAround; ++j) {
      face(points[0], at(1, j + 1), at(1, j));
      face(points[static_cast<size_t>(last)], at(kStations, j), at(kStations, j + 1));
      for (int i = 1; i < kStations; ++i) {
        face(at(i, j), at(i, j + 1), at(i + 1, j + 1));
        face(at(i, j), at(i + 1, j + 1), at(i + 1, j));
      }
    }
    mesh->Rebuild();
    return mesh;
  }();
  return *hull;
}

const TVeskPlane kWaterplane = SetPlane(0, 0, 1, -0.4f * kDepth);

void BM_VolumeBelowWaterplane(benchmark::State& State) {
  TVeskPolyMesh& hull = Hull();
  const bool volumeOnly = State.range(0) != 0;
  TVeskMeshProperties p;
  for (auto _ : State) {
    hull.CalculateVolumeBelowPlane(kWaterplane, volumeOnly, p);
    benchmark::DoNotOptimize(p);
  }
  State.counters["triangles"] = hull.FGetNumberOfFaces();
  State.counters["volume"] = p.Volume;
  State.SetItemsProcessed(State.iterations() * hull.FGetNumberOfFaces());
}
BENCHMARK(BM_VolumeBelowWaterplane)->Arg(0)->Arg(1)->ArgName("volume_only")->Unit(benchmark::kMillisecond);

void BM_VolumeWholeMesh(benchmark::State& State) {
  TVeskPolyMesh& hull = Hull();
  TVeskMeshProperties p;
  for (auto _ : State) {
    hull.CalculateProperties(p);
    benchmark::DoNotOptimize(p);
  }
  State.SetItemsProcessed(State.iterations() * hull.FGetNumberOfFaces());
}
BENCHMARK(BM_VolumeWholeMesh)->Unit(benchmark::kMillisecond);

void BM_CutAtWaterplaneWithCap(benchmark::State& State) {
  TVeskPolyMesh& hull = Hull();
  int faces = 0;
  for (auto _ : State) {
    std::unique_ptr<TVeskPolyMesh> part = hull.CutByPlane(kWaterplane);
    faces = part ? part->FGetNumberOfFaces() : 0;
    benchmark::DoNotOptimize(part);
  }
  State.counters["faces_kept"] = faces;
}
BENCHMARK(BM_CutAtWaterplaneWithCap)->Unit(benchmark::kMillisecond);

void BM_Station(benchmark::State& State) {
  TVeskPolyMesh& hull = Hull();
  const TVeskPlane station = SetPlane(1, 0, 0, -0.37f * kLength);
  for (auto _ : State) {
    TVeskPolyLineList curves;
    hull.IntersectPlane(station, curves);
    benchmark::DoNotOptimize(curves);
  }
}
BENCHMARK(BM_Station)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
