#include "geometry/curves/polyline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using TRing = std::vector<T3DCoordinate>;

void Fill(TVeskPolyLine& Line, const TRing& Points) {
  for (const T3DCoordinate& P : Points) Line.Add(P);
}

TEST(PolyLine, ValueLengthAndPartFollowTheSegments) {
  TVeskPolyLine line;
  Fill(line, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
  EXPECT_EQ(line.Value(0.5), (T3DCoordinate{1, 0, 0}));
  EXPECT_EQ(line.Value(0.25), (T3DCoordinate{0.5f, 0, 0}));
  EXPECT_EQ(line.Value(1), (T3DCoordinate{1, 1, 0}));
  EXPECT_EQ(line.Value(7), (T3DCoordinate{1, 1, 0}));  // no reach past the last point
  EXPECT_DOUBLE_EQ(static_cast<double>(line.ChordLength(0, 1)), 2.0);
  EXPECT_NEAR(static_cast<double>(line.ChordLength(0.25, 0.75)), 1.0, 1e-6);

  TVeskPolyLine part;
  line.ExtractPart(part, 0.25, 0.75);
  ASSERT_EQ(part.FGetNumberOfPoints(), 3);
  EXPECT_EQ(part.FGetPoint(0), (T3DCoordinate{0.5f, 0, 0}));
  EXPECT_EQ(part.FGetPoint(1), (T3DCoordinate{1, 0, 0}));
  EXPECT_EQ(part.FGetPoint(2), (T3DCoordinate{1, 0.5f, 0}));

  TVeskPolyLine backwards;
  line.ExtractPart(backwards, 1, 0);
  ASSERT_EQ(backwards.FGetNumberOfPoints(), 3);
  EXPECT_EQ(backwards.FGetPoint(0), (T3DCoordinate{1, 1, 0}));
  EXPECT_EQ(backwards.FGetPoint(2), (T3DCoordinate{0, 0, 0}));
}

TEST(PolyLine, EveryPointIsASampleAndInTheBox) {
  TVeskPolyLine line;
  for (int i = 0; i < 3000; ++i) line.Add({static_cast<float>(i), i == 2999 ? 50.f : 0.f, 0});
  EXPECT_EQ(line.FGetFragments(), 1500);
  EXPECT_EQ(line.FGetMax().Y, 50);
}

TEST(PolyLine, NormalNeedsThreePointsThatTurn) {
  TVeskPolyLine straight;
  Fill(straight, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
  T3DCoordinate N;
  EXPECT_FALSE(straight.GetNormal(N));
  EXPECT_EQ(N, ZERO);
  straight.Add({3, 1, 0});
  EXPECT_TRUE(straight.GetNormal(N));
  EXPECT_NEAR(N.Z, 1, 1e-6);
}

TEST(PolyLine, InsertPolyLineJoinsAtEitherEnd) {
  TVeskPolyLine line, other;
  Fill(line, {{0, 0, 0}, {1, 0, 0}});
  Fill(other, {{3, 0, 0}, {2, 0, 0}, {1, 0, 0}});
  line.InsertPolyLine(line.FGetNumberOfPoints(), true, other);
  ASSERT_EQ(line.FGetNumberOfPoints(), 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(line.FGetPoint(i).X, i);
}

// --- polygon ----------------------------------------------------------------------

TRing Reversed(TRing R) {
  std::reverse(R.begin(), R.end());
  return R;
}

// The same ring on the plane x = 5 (as (5, x, y)) and on a tilted plane.
TRing OnPlaneX(const TRing& R) {
  TRing out;
  for (const T3DCoordinate& P : R) out.push_back({5, P.X, P.Y});
  return out;
}

TRing Tilted(const TRing& R) {
  TRing out;
  for (const T3DCoordinate& P : R) out.push_back({P.X, P.Y * 0.6f, P.Y * 0.8f + 2});
  return out;
}

TRing Comb(int Teeth) {
  // A base bar with teeth standing up: every tooth gap has two reflex corners.
  TRing R{{0, 0, 0}, {static_cast<float>(2 * Teeth - 1), 0, 0}};
  for (int t = Teeth - 1; t >= 0; --t) {
    const float x = 2.0f * t;
    R.push_back({x + 1, 1, 0});
    R.push_back({x + 1, 4, 0});
    R.push_back({x, 4, 0});
    if (t > 0) R.push_back({x, 1, 0});
  }
  return R;
}

TRing Star(int Tips, float Inner, float Outer) {
  TRing R;
  for (int i = 0; i < 2 * Tips; ++i) {
    const double a = i * 3.14159265358979 / Tips;
    const double r = i % 2 ? Inner : Outer;
    R.push_back({static_cast<float>(r * std::cos(a)), static_cast<float>(r * std::sin(a)), 0});
  }
  return R;
}

const TRing Square{{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}};
const TRing LShape{{0, 0, 0}, {3, 0, 0}, {3, 1, 0}, {1, 1, 0}, {1, 3, 0}, {0, 3, 0}};

struct TAreaCase {
  const char* Name;
  TRing Ring;
  double Area;
  int Triangles;
};

std::vector<TAreaCase> AreaCases() {
  return {
      {"Square", Square, 4, 2},
      {"SquareClockwise", Reversed(Square), 4, 2},
      {"LShape", LShape, 5, 4},
      {"LShapeClockwise", Reversed(LShape), 5, 4},
      {"LShapeOnPlaneX", OnPlaneX(LShape), 5, 4},
      {"LShapeTilted", Tilted(LShape), 5, 4},
      {"Comb", Comb(12), 12 * 3 + 23, static_cast<int>(Comb(12).size()) - 2},
      {"CombClockwise", Reversed(Comb(12)), 12 * 3 + 23, static_cast<int>(Comb(12).size()) - 2},
      {"Star", Star(9, 1, 3), 9 * 2 * 0.5 * 1 * 3 * std::sin(3.14159265358979 / 9), 16},
      // A straight vertex in the middle of an edge: the triangles still add up.
      {"SquareWithStraightVertex", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}}, 4, 3},
  };
}

// Twice the signed area of a 2D triangle after dropping the coordinate the
// polygon's normal leans on most.
double TriangleArea(const T3DCoordinate& A, const T3DCoordinate& B, const T3DCoordinate& C) {
  const double ux = B.X - A.X, uy = B.Y - A.Y, uz = B.Z - A.Z;
  const double vx = C.X - A.X, vy = C.Y - A.Y, vz = C.Z - A.Z;
  const double nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
  return 0.5 * std::sqrt(nx * nx + ny * ny + nz * nz);
}

class PolygonCases : public testing::TestWithParam<TAreaCase> {};

TEST_P(PolygonCases, AreaAndTriangulationCoverTheWholePolygon) {
  const TAreaCase& c = GetParam();
  for (bool closed : {false, true}) {
    TVeskPolygon polygon;
    Fill(polygon, c.Ring);
    if (closed) polygon.Add(c.Ring[0]);
    EXPECT_NEAR(static_cast<double>(polygon.Area()), c.Area, 1e-4 * c.Area);
    for (bool drop : {false, true}) {
      ASSERT_TRUE(polygon.Triangulate(drop)) << closed << drop;
      EXPECT_EQ(polygon.FGetTriangleCount(), c.Triangles) << closed << drop;
      const TVeskCoordinateArray& P = polygon.FGetTrianglePoints();
      double sum = 0;
      for (int i = 0; i < polygon.FGetTriangleCount(); ++i) {
        const TVeskPolygonTriangle t = polygon.GetTriangle(i);
        const double a = TriangleArea(P.at(t.P1), P.at(t.P2), P.at(t.P3));
        if (drop) EXPECT_GT(a, 0) << i;
        sum += a;
      }
      EXPECT_NEAR(sum, c.Area, 1e-4 * c.Area) << closed << drop;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Polygon, PolygonCases, testing::ValuesIn(AreaCases()),
                         [](const testing::TestParamInfo<TAreaCase>& info) { return std::string(info.param.Name); });

TEST(Polygon, TrianglesKeepTheRingsWinding) {
  for (const TRing& ring : {LShape, Reversed(LShape)}) {
    TVeskPolygon polygon;
    Fill(polygon, ring);
    ASSERT_TRUE(polygon.Triangulate(false));
    const T3DCoordinate N = polygon.FGetNormal();
    const TVeskCoordinateArray& P = polygon.FGetTrianglePoints();
    for (int i = 0; i < polygon.FGetTriangleCount(); ++i) {
      const TVeskPolygonTriangle t = polygon.GetTriangle(i);
      const T3DCoordinate n = TriangleNormal(P[t.P1], P[t.P2], P[t.P3]);
      EXPECT_GT(DotProduct(n, N), 0.99f) << i;
    }
  }
}

TEST(Polygon, PlaneXIsProjectedOnYZ) {
  TVeskPolygon polygon;
  Fill(polygon, OnPlaneX(Square));
  ASSERT_TRUE(polygon.Triangulate(false));
  EXPECT_NEAR(std::fabs(polygon.FGetNormal().X), 1, 1e-6);
}

struct TFailureCase {
  const char* Name;
  TRing Ring;
};

class PolygonFailures : public testing::TestWithParam<TFailureCase> {};

TEST_P(PolygonFailures, ReportFailureWithoutTriangles) {
  TVeskPolygon polygon;
  Fill(polygon, GetParam().Ring);
  EXPECT_FALSE(polygon.Triangulate(false));
  EXPECT_EQ(polygon.FGetTriangleCount(), 0);
  EXPECT_FALSE(polygon.Triangulate(true));
  EXPECT_EQ(polygon.FGetTriangleCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Polygon, PolygonFailures,
    testing::Values(TFailureCase{"TwoPoints", {{0, 0, 0}, {1, 0, 0}}},
                    TFailureCase{"Collinear", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}},
                    TFailureCase{"AllTheSame", {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}}},
                    TFailureCase{"BowTie", {{0, 0, 0}, {2, 2, 0}, {2, 0, 0}, {0, 2, 0}}},
                    // Two squares meeting at one corner: the ring touches itself.
                    TFailureCase{"FigureEight", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {2, 1, 0}, {2, 2, 0}, {1, 2, 0}, {1, 1, 0}, {0, 1, 0}}},
                    // A spike that runs back along its own edge.
                    TFailureCase{"Spike", {{0, 0, 0}, {4, 0, 0}, {4, 2, 0}, {2, 2, 0}, {2, 5, 0}, {2, 3, 0}, {0, 2, 0}}},
                    TFailureCase{"SelfOverlapping", {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}, {0, 1, 0}, {5, 1, 0}, {5, 2, 0}, {0, 2, 0}}}),
    [](const testing::TestParamInfo<TFailureCase>& info) { return std::string(info.param.Name); });

TEST(Polygon, RebuildClosesTheRingAndChangesClearTheTriangles) {
  TVeskPolygon polygon;
  Fill(polygon, Square);
  polygon.Rebuild();
  EXPECT_EQ(polygon.FGetNumberOfPoints(), 5);
  EXPECT_EQ(polygon.FGetPoint(4), Square[0]);
  ASSERT_TRUE(polygon.Triangulate(false));
  const int32_t memory = polygon.FGetMemory();
  EXPECT_GT(memory, 0);
  polygon.FSetPoint(1, {3, 0, 0});
  EXPECT_EQ(polygon.FGetTriangleCount(), 0);
  EXPECT_TRUE(polygon.FGetTrianglePoints().empty());
}

}  // namespace

namespace {

// Star-shaped rings with random radii are simple but full of reflex corners.
TEST(Polygon, RandomStarShapedRingsAreCoveredExactly) {
  uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) / 16777216.0;
  };
  for (int ring = 0; ring < 20; ++ring) {
    const int n = 10 + ring * 15;
    TVeskPolygon polygon;
    for (int i = 0; i < n; ++i) {
      const double a = 2 * 3.14159265358979 * i / n;
      const double r = 0.2 + next();
      polygon.Add({static_cast<float>(100 + r * std::cos(a)), static_cast<float>(-50 + r * std::sin(a)),
                   static_cast<float>(3 + 0.5 * r * std::cos(a))});
    }
    const double area = static_cast<double>(polygon.Area());
    ASSERT_TRUE(polygon.Triangulate(false)) << n;
    EXPECT_EQ(polygon.FGetTriangleCount(), n - 2) << n;
    double sum = 0;
    const TVeskCoordinateArray& P = polygon.FGetTrianglePoints();
    for (int i = 0; i < polygon.FGetTriangleCount(); ++i) {
      const TVeskPolygonTriangle t = polygon.GetTriangle(i);
      sum += TriangleArea(P[t.P1], P[t.P2], P[t.P3]);
    }
    EXPECT_NEAR(sum, area, 1e-4 * area) << n;
  }
}

}  // namespace

namespace {

TEST(Polygon, ClosingAFullStorageKeepsTheFirstPoint) {
  // 25 points fill the storage exactly, so closing the ring must grow it.
  TVeskPolygon polygon;
  for (int i = 0; i < 25; ++i) {
    const double a = 2 * 3.14159265358979 * i / 25;
    polygon.Add({static_cast<float>(std::cos(a)), static_cast<float>(std::sin(a)), 0});
  }
  polygon.Rebuild();
  ASSERT_EQ(polygon.FGetNumberOfPoints(), 26);
  EXPECT_EQ(polygon.FGetPoint(25), polygon.FGetPoint(0));
}

}  // namespace
