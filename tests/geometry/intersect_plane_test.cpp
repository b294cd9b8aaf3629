// Sections of the refined surface by planes, and points inserted by a plane.

#include <gtest/gtest.h>

#include <cmath>

#include "geometry/curves/spline.h"
#include "geometry/subdivision_fixture.h"

namespace {

using TCurves = std::vector<std::unique_ptr<TVeskSpline>>;

// A sheet over x 0..Columns-1, y 0..Rows-1 with z = F(x, y).
template <class F>
void AddSheet(TVeskSubdivisionSurface& S, int Rows, int Columns, F&& Height) {
  TVeskCoordinateGrid grid(Rows);
  for (int i = 0; i < Rows; ++i)
    for (int j = 0; j < Columns; ++j) grid[i].push_back(C(float(j), float(i), Height(float(j), float(i))));
  S.ImportGrid(grid, Columns, false, nullptr, Rows);
}

TCurves Cut(TVeskSubdivisionSurface& S, const TVeskPlane& Plane, bool BothSides = false) {
  TCurves curves;
  S.IntersectLayers(Plane, false, BothSides, curves);
  return curves;
}

}  // namespace

TEST(IntersectPlane, StationAcrossASheetGivesOneCurveFromRimToRim) {
  TVeskSubdivisionSurface s;
  AddSheet(s, 3, 4, [](float X, float Y) { return 0.2f * X * Y; });
  s.FSetDesiredSubdivisionLevel(2);
  const TCurves curves = Cut(s, {1, 0, 0, -1.3f});
  ASSERT_EQ(curves.size(), 1u);
  const TVeskSpline& c = *curves[0];
  EXPECT_EQ(c.FGetNumberOfPoints(), 2 * 4 + 1);  // one point per refined row edge crossed, and the rims
  for (int i = 0; i < c.FGetNumberOfPoints(); ++i) EXPECT_NEAR(c.FGetPoint(i).X, 1.3f, 1e-5f);
  const float y0 = c.FGetPoint(0).Y, y1 = c.FGetPoint(c.FGetNumberOfPoints() - 1).Y;
  EXPECT_NEAR(std::min(y0, y1), 0, 1e-6f);
  EXPECT_NEAR(std::max(y0, y1), 2, 1e-6f);
}

TEST(IntersectPlane, PlaneMissingTheSurfaceGivesNothing) {
  TVeskSubdivisionSurface s;
  AddSheet(s, 2, 2, [](float, float) { return 0.0f; });
  TCurves curves;
  EXPECT_FALSE(s.IntersectLayers({1, 0, 0, -5}, false, false, curves));
  EXPECT_TRUE(curves.empty());
}

TEST(IntersectPlane, ButtockInTheCentrePlaneRunsAlongTheRimAtYZeroOnce) {
  TVeskSubdivisionSurface s;
  AddSheet(s, 3, 4, [](float, float Y) { return 0.3f * Y * Y; });
  s.FSetDesiredSubdivisionLevel(2);
  for (bool both : {false, true}) {
    const TCurves curves = Cut(s, {0, 1, 0, 0}, both);
    ASSERT_EQ(curves.size(), 1u) << both;
    const TVeskSpline& c = *curves[0];
    EXPECT_EQ(c.FGetNumberOfPoints(), 3 * 4 + 1);
    for (int i = 0; i < c.FGetNumberOfPoints(); ++i) EXPECT_EQ(c.FGetPoint(i).Y, 0);
  }
}

TEST(IntersectPlane, CrossingACreaseGivesAKnuckle) {
  TVeskSubdivisionSurface s;
  AddSheet(s, 3, 5, [](float, float Y) { return std::fabs(Y - 1); });
  for (int j = 1; j < 5; ++j) EdgeBetween(s, C(float(j - 1), 1, 0), C(float(j), 1, 0))->FSetCrease(true);
  s.FSetDesiredSubdivisionLevel(2);
  const TCurves curves = Cut(s, {1, 0, 0, -2.3f});
  ASSERT_EQ(curves.size(), 1u);
  const TVeskSpline& c = *curves[0];
  int knuckles = 0;
  for (int i = 1; i + 1 < c.FGetNumberOfPoints(); ++i)
    if (c.FGetKnuckle(i)) {
      ++knuckles;
      EXPECT_NEAR(c.FGetPoint(i).Y, 1, 1e-5f);
    }
  EXPECT_EQ(knuckles, 1);
}

TEST(IntersectPlane, TouchingOneCornerGivesNoCurve) {
  TVeskSubdivisionSurface s;
  AddFace(s, {C(0, 0, 0), C(1, 0, 1), C(1, 0, -1)});
  s.UseLimitPoints = false;
  s.FSetDesiredSubdivisionLevel(1);
  TCurves curves;
  EXPECT_FALSE(s.IntersectLayers({1, 0, 0, 0}, false, false, curves));
}

TEST(IntersectPlane, FlatSheetInItsOwnPlaneGivesOnlyItsRim) {
  TVeskSubdivisionSurface s;
  AddSheet(s, 3, 3, [](float, float) { return 0.0f; });
  s.FSetDesiredSubdivisionLevel(1);
  const TCurves curves = Cut(s, {0, 0, 1, 0});
  ASSERT_EQ(curves.size(), 1u);
  // 16 rim edges at level 1: a closed loop of 16 segments; no interior edge is taken.
  EXPECT_EQ(curves[0]->FGetNumberOfPoints(), 17);
  EXPECT_EQ(curves[0]->FGetPoint(0), curves[0]->FGetPoint(16));
}

TEST(IntersectPlane, BothSidesCutsTheMirrorOfSymmetricLayersOnly) {
  for (bool symmetric : {true, false}) {
    TVeskSubdivisionSurface s;
    TVeskCoordinateGrid grid(3);
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 4; ++j) grid[i].push_back(C(float(j), 0.5f + 0.2f * float(i), float(i)));
    s.ImportGrid(grid, 4, false, nullptr, 3);
    s.FGetLayer(0)->FSetSymmetric(symmetric);
    s.FSetDesiredSubdivisionLevel(1);
    const TCurves curves = Cut(s, {0, 0, 1, -1.2f}, true);
    ASSERT_EQ(curves.size(), symmetric ? 2u : 1u);
    int port = 0;
    for (const auto& c : curves)
      if (c->FGetPoint(0).Y < 0) ++port;
    EXPECT_EQ(port, symmetric ? 1 : 0);
  }
}

TEST(IntersectPlane, FaceMetFourTimesIsPairedAlongTheSectionLine) {
  // One refined face reshaped into an arrowhead (concave at its fourth corner); the
  // others pushed far out. The line x = 0.25 crosses the arrowhead four times, at
  // y = 0.125, 1.875, 1.5, 0.5 in walking order: inside are 0.125..0.5 and 1.5..1.875.
  TVeskSubdivisionSurface s;
  AddUnitSquare(s);
  s.FSetDesiredSubdivisionLevel(1);
  s.Rebuild();
  TVeskSubdivisionControlFace* face = s.FGetControlFace(0);
  TVeskSubdivisionFace* arrow = face->FGetChild(0);
  const T3DCoordinate shape[4] = {C(0, 0, 0), C(2, 1, 0), C(0, 2, 0), C(0.5f, 1, 0)};
  for (TVesksubdivisionPoint* p : face->RefinedPoints) p->FSetCoordinate(C(10, 4, 0));
  for (int k = 0; k < 4; ++k) arrow->FGetPoint(k)->FSetCoordinate(shape[k]);
  face->CalcExtents();
  TCurves curves;
  s.IntersectPlane({1, 0, 0, -0.25f}, false, s.Layers(), curves);
  bool low = false, high = false;
  for (const auto& c : curves)
    for (int i = 1; i < c->FGetNumberOfPoints(); ++i) {
      float a = c->FGetPoint(i - 1).Y, b = c->FGetPoint(i).Y;
      if (a > b) std::swap(a, b);
      EXPECT_FALSE(a < 0.6f && b > 1.4f) << "a piece bridges the notch from " << a << " to " << b;
      low = low || (std::fabs(a - 0.125f) < 1e-4f && std::fabs(b - 0.5f) < 1e-4f);
      high = high || (std::fabs(a - 1.5f) < 1e-4f && std::fabs(b - 1.875f) < 1e-4f);
    }
  EXPECT_TRUE(low);
  EXPECT_TRUE(high);
}

TEST(InsertPlanePoints, SplitsCrossingEdgesJoinsThemAndAddsACurve) {
  TVeskSubdivisionSurface s;
  AddGrid(s, 3, 4);
  s.Rebuild();
  s.InsertPlanePoints({1, 0, 0, -1.5f}, true);
  EXPECT_EQ(s.FGetNumberOfControlFaces(), 8);
  EXPECT_EQ(s.FGetNumberOfControlPoints(), 15);
  ASSERT_EQ(s.FGetNumberOfControlCurves(), 1);
  EXPECT_EQ(s.FGetControlCurve(0)->FGetNumberOfControlPoints(), 3);
  EXPECT_EQ(s.FGetNumberOfSelectedControlEdges(), 2);
  EXPECT_FALSE(s.FGetBuild());
  EXPECT_CONSISTENT(s);
}

TEST(InsertPlanePoints, EndsOnObliquePlanesFarFromTheOrigin) {
  for (float offset : {0.0f, 1e4f, 3e5f}) {
    TVeskSubdivisionSurface s;
    TVeskCoordinateGrid grid(6);
    for (int i = 0; i < 6; ++i)
      for (int j = 0; j < 8; ++j) grid[i].push_back(C(offset + 0.37f * float(j), offset + 0.29f * float(i), 0.1f * float(i * j)));
    s.ImportGrid(grid, 8, false, nullptr, 6);
    const int before = s.FGetNumberOfControlPoints();
    const float n = 1 / std::sqrt(3.0f);
    s.InsertPlanePoints({n, n, n, -n * (2 * offset + 1.4f)}, false);
    EXPECT_GT(s.FGetNumberOfControlPoints(), before) << offset;
    EXPECT_LT(s.FGetNumberOfControlPoints(), before + 2 * 7 * 6) << offset;
    EXPECT_CONSISTENT(s);
  }
}

TEST(ExtractCreaseLines, ChainsTheRefinedCreaseEdges) {
  TVeskSubdivisionSurface s;
  AddSheet(s, 3, 5, [](float, float Y) { return std::fabs(Y - 1); });
  for (int j = 1; j < 5; ++j) EdgeBetween(s, C(float(j - 1), 1, 0), C(float(j), 1, 0))->FSetCrease(true);
  s.FSetDesiredSubdivisionLevel(1);
  s.Rebuild();
  TVeskPointChains lines;
  s.ExtractCreaseLines(lines);
  bool middle = false;
  for (const auto& line : lines)
    if (line.Count() == 9 && std::fabs(line[4]->FGetCoordinate().Y - 1) < 1e-6f) middle = true;
  EXPECT_TRUE(middle);
  int onLines = 0, creases = 0;
  for (const auto& line : lines) onLines += line.Count() - 1;
  for (const TVeskSubdivisionEdge* e : s.Edges) creases += e->Crease ? 1 : 0;
  EXPECT_EQ(onLines, creases);  // every crease edge on exactly one line
}

TEST(IntersectPlane, TinyClosedSectionsAreDropped) {
  struct TCase {
    float Side;
    bool Kept;  // the section's box diagonal squared is about 2 x side^2 (less after refining)
  };
  for (const TCase& c : {TCase{0.02f, false}, TCase{0.1f, true}}) {
    TVeskSubdivisionSurface s;
    const float a = c.Side;
    const TVeskCoordinateArray v = {C(0, 0, 0), C(a, 0, 0), C(a, a, 0), C(0, a, 0), C(0, 0, a), C(a, 0, a), C(a, a, a), C(0, a, a)};
    const int quads[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
    for (const auto& q : quads) AddFace(s, {v[q[0]], v[q[1]], v[q[2]], v[q[3]]});
    s.FSetDesiredSubdivisionLevel(2);
    TCurves curves;
    EXPECT_EQ(s.IntersectLayers({0, 0, 1, -a / 2}, false, false, curves), c.Kept) << a;
    EXPECT_EQ(curves.size(), c.Kept ? 1u : 0u) << a;
  }
}
