// The refinement scheme against independent references: Catmull-Clark on quads,
// Loop on triangles, uniform cubic B-spline subdivision along creases.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>

#include "geometry/subdivision_fixture.h"
#include "support/scripted_messages.h"

namespace {

using TPoints = std::vector<T3DCoordinate>;

// Sums in double and rounds to float once at the end. P must not be empty, as the sum is divided
// by its size.
T3DCoordinate Avg(const TPoints& P) {
  double x = 0, y = 0, z = 0;
  for (const auto& p : P) x += p.X, y += p.Y, z += p.Z;
  return C(float(x / P.size()), float(y / P.size()), float(z / P.size()));
}

// The weights are used as given and not normalised, so for a point they have to add up to 1.
T3DCoordinate Mix(std::initializer_list<std::pair<double, T3DCoordinate>> Terms) {
  double x = 0, y = 0, z = 0;
  for (const auto& [w, p] : Terms) x += w * p.X, y += w * p.Y, z += w * p.Z;
  return C(float(x), float(y), float(z));
}

// True when some refined point lies within Tolerance of P.
::testing::AssertionResult HasPointNear(const TVeskSubdivisionSurface& S, const T3DCoordinate& P, float Tolerance = 2e-6f) {
  // Starts far beyond any tolerance, so a surface without refined points fails.
  float best = 1e30f;
  for (const TVesksubdivisionPoint* q : S.Points) best = std::min(best, std::sqrt(SquaredDistance(q->FGetCoordinate(), P)));
  if (best <= Tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "no refined point near (" << P.X << ", " << P.Y << ", " << P.Z
                                       << "), nearest at " << best;
}

void Refine(TVeskSubdivisionSurface& S, int Level, bool Limit = false) {
  S.UseLimitPoints = Limit;
  S.FSetDesiredSubdivisionLevel(Level);
  // Forces a new build even if level and limit setting are unchanged, so one surface can be
  // refined repeatedly.
  S.FSetBuild(false);
  S.Rebuild();
}

// A plain Catmull-Clark step on a closed quad mesh, written out from the textbook rules.
struct TQuadMesh {
  TPoints V;
  // Indices into V, in order around the face.
  std::vector<std::array<int, 4>> F;

  // Needs a closed mesh, since it reads two faces for each edge. The result lists the old vertices
  // first under their old indices, then the edge points, then the face points, which lets callers
  // find a vertex again after a step.
  TQuadMesh Step() const {
    std::map<std::pair<int, int>, std::vector<int>> edgeFaces;
    for (size_t f = 0; f < F.size(); ++f)
      for (int k = 0; k < 4; ++k) {
        int a = F[f][k], b = F[f][(k + 1) % 4];
        // The smaller index goes first, so both faces of an edge arrive at the same key whichever
        // way they run along it.
        edgeFaces[{std::min(a, b), std::max(a, b)}].push_back(int(f));
      }
    TPoints facePt;
    for (const auto& f : F) facePt.push_back(Avg({V[f[0]], V[f[1]], V[f[2]], V[f[3]]}));
    TQuadMesh out;
    std::map<std::pair<int, int>, int> edgeIndex;
    std::vector<TPoints> adjFaces(V.size()), adjMids(V.size());
    for (size_t f = 0; f < F.size(); ++f)
      for (int k = 0; k < 4; ++k) adjFaces[F[f][k]].push_back(facePt[f]);
    for (const auto& [e, faces] : edgeFaces) {
      // Plain midpoints for the vertex rule; they are not the new edge points, which also take in
      // the face points.
      adjMids[e.first].push_back(Avg({V[e.first], V[e.second]}));
      adjMids[e.second].push_back(Avg({V[e.first], V[e.second]}));
    }
    for (size_t v = 0; v < V.size(); ++v) {
      // On a closed mesh a vertex has as many faces as edges, so one n serves both averages. It is
      // a double to keep 1 / n from being an integer division.
      const double n = adjFaces[v].size();
      const T3DCoordinate Fa = Avg(adjFaces[v]), R = Avg(adjMids[v]);
      // The weights add up to 1. At valence 3 the old position drops out, which is the case for
      // each corner of the cube.
      out.V.push_back(Mix({{1 / n, Fa}, {2 / n, R}, {(n - 3) / n, V[v]}}));
    }
    for (const auto& [e, faces] : edgeFaces) {
      // Taken before the push, so it is the index of the point added next.
      edgeIndex[e] = int(out.V.size());
      out.V.push_back(Avg({V[e.first], V[e.second], facePt[faces[0]], facePt[faces[1]]}));
    }
    for (size_t f = 0; f < F.size(); ++f) {
      const int fp = int(out.V.size());
      out.V.push_back(facePt[f]);
      for (int k = 0; k < 4; ++k) {
        auto ei = [&](int a, int b) { return edgeIndex[{std::min(a, b), std::max(a, b)}]; };
        const int v = F[f][k], next = F[f][(k + 1) % 4], prev = F[f][(k + 3) % 4];
        // Old corner, edge point, face point, edge point: this keeps the sense of the parent face
        // and puts the face point diagonally opposite the old corner.
        out.F.push_back({v, ei(v, next), fp, ei(prev, v)});
      }
    }
    return out;
  }
};

// With Jitter 0 the result is the exact unit cube, whatever the Seed.
TQuadMesh CubeMesh(float Jitter, unsigned Seed) {
  std::mt19937 random(Seed);
  std::uniform_real_distribution<float> d(-Jitter, Jitter);
  TQuadMesh m;
  m.V = {C(0, 0, 0), C(1, 0, 0), C(1, 1, 0), C(0, 1, 0), C(0, 0, 1), C(1, 0, 1), C(1, 1, 1), C(0, 1, 1)};
  for (auto& p : m.V) p = C(p.X + d(random), p.Y + d(random), p.Z + d(random));
  // Each face runs round as seen from outside, so neighbours pass along their common edge in
  // opposite directions.
  m.F = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
  return m;
}

void AddMesh(TVeskSubdivisionSurface& S, const TQuadMesh& M) {
  // Faces are given by position; they join where their corners have equal coordinates.
  for (const auto& f : M.F) AddFace(S, {M.V[f[0]], M.V[f[1]], M.V[f[2]], M.V[f[3]]});
}

}  // namespace

TEST(RefineScheme, CubeAfterOneLevelMatchesHandComputedCatmullClarkPoints) {
  TVeskSubdivisionSurface s;
  AddCube(s);
  Refine(s, 1);
  EXPECT_EQ(s.FGetNumberOfFaces(), 24);
  // One point for each of the 8 corners, 12 edges and 6 faces.
  EXPECT_EQ(s.Points.Count(), 26);
  EXPECT_EQ(s.CurrentSubdivisionLevel, 1);
  // Corner (valence 3): (F + 2R + (n - 3) v) / n with F = (1/3, 1/3, 1/3), R = (1/6, 1/6, 1/6).
  EXPECT_TRUE(HasPointNear(s, C(2.f / 9, 2.f / 9, 2.f / 9)));
  EXPECT_TRUE(HasPointNear(s, C(7.f / 9, 7.f / 9, 7.f / 9)));
  // Edge point of (0,0,0)-(1,0,0): the average of its ends and the centres (.5,.5,0) and (.5,0,.5).
  EXPECT_TRUE(HasPointNear(s, C(0.5f, 0.125f, 0.125f)));
  // Face points stay at the face centres.
  EXPECT_TRUE(HasPointNear(s, C(0.5f, 0.5f, 0)));
  EXPECT_TRUE(HasPointNear(s, C(1, 0.5f, 0.5f)));
  EXPECT_CONSISTENT(s);
}

TEST(RefineScheme, DistortedCubeFollowsCatmullClarkForThreeLevels) {
  const TQuadMesh base = CubeMesh(0.2f, 7);
  TVeskSubdivisionSurface s;
  AddMesh(s, base);
  TQuadMesh ref = base;
  for (int level = 1; level <= 3; ++level) {
    ref = ref.Step();
    // The surface starts again from the base net and goes down to this level, whereas the
    // reference moves on by one step per round.
    Refine(s, level);
    // Together with the search below this rules out extra points: 26, 98 and 386 for the three
    // levels.
    ASSERT_EQ(s.Points.Count(), static_cast<int>(ref.V.size()));
    // Wider than the default tolerance, as the two computations round at different places and the
    // differences add up over the levels.
    for (const T3DCoordinate& p : ref.V) ASSERT_TRUE(HasPointNear(s, p, 1e-5f)) << "level " << level;
  }
}

TEST(RefineScheme, CubeLimitPositionsMatchTheCatmullClarkLimitMask) {
  TVeskSubdivisionSurface s;
  AddMesh(s, CubeMesh(0, 1));
  // The mask applies to the mesh after one level, so the reference makes that step itself. Its
  // vertex 0 is still the old corner 0.
  const TQuadMesh ref = CubeMesh(0, 1).Step();
  Refine(s, 1, true);
  // The limit of a corner of valence 3: (n^2 v + 4 sum of edge neighbours + sum of diagonals) / (n (n + 5)).
  const T3DCoordinate v = ref.V[0];
  std::vector<T3DCoordinate> edges, diagonals;
  for (const auto& f : ref.F)
    for (int k = 0; k < 4; ++k)
      if (f[k] == 0) {
        // Only the next corner is taken. The faces run round in the same sense, so the three of
        // them supply each neighbour exactly once, as the size check confirms.
        edges.push_back(ref.V[f[(k + 1) % 4]]);
        diagonals.push_back(ref.V[f[(k + 2) % 4]]);
      }
  ASSERT_EQ(edges.size(), 3u);
  // At valence 3 the divisor is 3 * 8 = 24 and the weights are 9 + 3 * 4 + 3 * 1 = 24 parts.
  const T3DCoordinate expected = Mix({{9.0 / 24, v},
                                      {4.0 / 24, edges[0]}, {4.0 / 24, edges[1]}, {4.0 / 24, edges[2]},
                                      {1.0 / 24, diagonals[0]}, {1.0 / 24, diagonals[1]}, {1.0 / 24, diagonals[2]}});
  EXPECT_TRUE(HasPointNear(s, expected, 1e-6f));
}

TEST(RefineScheme, TetrahedronFollowsLoopStencils) {
  const T3DCoordinate v[4] = {C(0, 0, 0), C(1, 0, 0), C(0.3f, 1, 0), C(0.4f, 0.3f, 1)};
  TVeskSubdivisionSurface s;
  AddFace(s, {v[0], v[2], v[1]});
  AddFace(s, {v[0], v[1], v[3]});
  AddFace(s, {v[1], v[2], v[3]});
  AddFace(s, {v[2], v[0], v[3]});
  Refine(s, 1);
  EXPECT_EQ(s.FGetNumberOfFaces(), 16);
  // Four vertices and one point for each of the six edges.
  EXPECT_EQ(s.Points.Count(), 10);
  // Vertex of valence 3: beta = 3/16.
  for (int i = 0; i < 4; ++i) {
    // The other three vertices are all neighbours of this one, and 1 - 3 * 3/16 leaves 7/16 for
    // the vertex itself.
    std::initializer_list<std::pair<double, T3DCoordinate>> terms = {
        {7.0 / 16, v[i]}, {3.0 / 16, v[(i + 1) % 4]}, {3.0 / 16, v[(i + 2) % 4]}, {3.0 / 16, v[(i + 3) % 4]}};
    EXPECT_TRUE(HasPointNear(s, Mix(terms))) << "vertex " << i;
  }
  // Edge (a, b) with opposite corners c, d: 3/8 (a + b) + 1/8 (c + d).
  EXPECT_TRUE(HasPointNear(s, Mix({{3.0 / 8, v[0]}, {3.0 / 8, v[1]}, {1.0 / 8, v[2]}, {1.0 / 8, v[3]}})));
  // The opposite edge: in a tetrahedron the two corners facing an edge are the two vertices not on
  // it.
  EXPECT_TRUE(HasPointNear(s, Mix({{3.0 / 8, v[2]}, {3.0 / 8, v[3]}, {1.0 / 8, v[0]}, {1.0 / 8, v[1]}})));
}

// Three rows of points with a wavy middle row whose edges are creases.
struct TCreasedStrip {
  static constexpr int Columns = 6;
  TVeskSubdivisionSurface S;
  // The unrefined positions of the middle row, from which the tests compute the curve they expect.
  std::vector<T3DCoordinate> Crease;
  TCreasedStrip() {
    TVeskCoordinateGrid grid(3);
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < Columns; ++j) {
        // The wave keeps neighbouring points off a straight line, where wrong weights could still
        // give the right position.
        const float z = i == 1 ? 0.4f * std::sin(1.3f * j) + 0.1f * j : 0.0f;
        grid[i].push_back(C(float(j), float(i), z));
      }
    S.ImportGrid(grid, Columns, false, nullptr, 3);
    Crease = grid[1];
    // The edges exist only after the import, and they are looked up by the positions just
    // imported.
    for (int j = 1; j < Columns; ++j) EdgeBetween(S, Crease[j - 1], Crease[j])->FSetCrease(true);
  }
};

TEST(RefineScheme, CreaseFollowsUniformCubicBSplineSubdivision) {
  TCreasedStrip strip;
  Refine(strip.S, 1);
  const auto& p = strip.Crease;
  // The ends of the crease lie on the boundary as well: three sharp edges make them fixed.
  EXPECT_TRUE(HasPointNear(strip.S, p.front()));
  EXPECT_TRUE(HasPointNear(strip.S, p.back()));
  // Points 1 to 4, which have a crease neighbour on both sides.
  for (int j = 1; j + 1 < TCreasedStrip::Columns; ++j)
    EXPECT_TRUE(HasPointNear(strip.S, Mix({{1.0 / 8, p[j - 1]}, {6.0 / 8, p[j]}, {1.0 / 8, p[j + 1]}}))) << j;
  for (int j = 1; j < TCreasedStrip::Columns; ++j) EXPECT_TRUE(HasPointNear(strip.S, Avg({p[j - 1], p[j]}))) << j;
}

TEST(RefineScheme, CreaseLimitPointIsOneSixthTwoThirdsOneSixthOfItsCreaseNeighbours) {
  // Two equal strips refined to the same level, so points with the same index correspond and
  // differ only by the step to the limit.
  TCreasedStrip plain, limit;
  Refine(plain.S, 2, false);
  Refine(limit.S, 2, true);
  ASSERT_EQ(plain.S.Points.Count(), limit.S.Points.Count());
  int checked = 0;
  for (int i = 0; i < plain.S.Points.Count(); ++i) {
    const TVesksubdivisionPoint* p = plain.S.Points[i];
    // Corners and smooth points follow other rules and are passed over.
    if (p->VertexType != vtCrease) continue;
    std::vector<const TVesksubdivisionPoint*> along;
    for (const TVeskSubdivisionEdge* e : p->Edges)
      if (e->Crease) along.push_back(e->OtherPoint(p));
    // The formula needs exactly two neighbours along the crease, and both are indexed below.
    ASSERT_EQ(along.size(), 2u);
    const T3DCoordinate expected = Mix({{1.0 / 6, along[0]->FGetCoordinate()}, {2.0 / 3, p->FGetCoordinate()},
                                        {1.0 / 6, along[1]->FGetCoordinate()}});
    const T3DCoordinate got = limit.S.Points[i]->FGetCoordinate();
    EXPECT_LT(std::sqrt(SquaredDistance(got, expected)), 2e-6f);
    // The limit asked of the unlimited point must agree with the position stored when limit points
    // are switched on.
    EXPECT_LT(std::sqrt(SquaredDistance(p->FGetLimitPoint(), expected)), 2e-6f);
    ++checked;
  }
  // Guards against a loop that skips nearly everything and so passes without a real check.
  EXPECT_GT(checked, 10);
}

TEST(RefineScheme, SingleCreasedQuadKeepsStraightSidesAndCorners) {
  TVeskSubdivisionSurface s;
  AddUnitSquare(s);
  // The same surface is used for both rounds; the expected points do not change, because on
  // straight sides and fixed corners the limit is the point itself.
  for (int limit = 0; limit < 2; ++limit) {
    Refine(s, 1, limit == 1);
    ASSERT_EQ(s.FGetNumberOfFaces(), 4);
    for (const T3DCoordinate& p : {C(0, 0, 0), C(1, 0, 1), C(0.5f, 0, 0), C(1, 0, 0.5f), C(0.5f, 0, 1), C(0, 0, 0.5f),
                                   C(0.5f, 0, 0.5f)})
      EXPECT_TRUE(HasPointNear(s, p, 1e-7f));
  }
}

TEST(RefineScheme, RegularPointsOfQuadGridAndTriangleFanStayAtTheAverageOfTheirCentres) {
  TVeskSubdivisionSurface grid;
  AddGrid(grid, 3, 3);
  PointAt(grid, C(1, 1, 0))->FSetCoordinate(C(1, 1, 0.6f));
  Refine(grid, 1);
  // d = 1: centres of the four linear quads around the raised point average to 9/16 of the lift.
  EXPECT_TRUE(HasPointNear(grid, C(1, 1, 0.6f * 9 / 16)));

  TVeskSubdivisionSurface fan;
  TVeskCoordinateArray ring;
  // The ring lies at height 0, so only the weight of the centre counts: 0.6 * 10 / 16 = 0.375.
  for (int k = 0; k < 6; ++k) ring.push_back(C(std::cos(k * float(M_PI) / 3), std::sin(k * float(M_PI) / 3), 0));
  for (int k = 0; k < 6; ++k) AddFace(fan, {C(0, 0, 0.6f), ring[k], ring[(k + 1) % 6]});
  Refine(fan, 1);
  // Loop at valence 6: (1 - 6/16) centre + 1/16 each neighbour = 10/16 of the lift.
  EXPECT_TRUE(HasPointNear(fan, C(0, 0, 0.6f * 10 / 16)));
}

TEST(RefineScheme, TriangleBecomesFourTrianglesOrThreeQuadsInControlNetMode) {
  for (bool mode : {false, true}) {
    TVeskSubdivisionSurface s;
    // Set before the refinement, as it decides how the triangle is split.
    s.ControlNetMode = mode;
    AddFace(s, {C(0, 0, 0), C(1, 0, 0), C(0, 1, 0)});
    Refine(s, 1);
    ASSERT_EQ(s.FGetNumberOfFaces(), mode ? 3 : 4);
    for (int i = 0; i < s.FGetControlFace(0)->FGetNumberOfChildren(); ++i)
      EXPECT_EQ(s.FGetControlFace(0)->FGetChild(i)->FGetNumberOfPoints(), mode ? 4 : 3);
  }
}

TEST(RefineScheme, LevelFourQuadHas256ChildrenAnd289RefinedPoints) {
  TVeskSubdivisionSurface s;
  AddUnitSquare(s);
  s.FSetDesiredSubdivisionLevel(4);
  s.Rebuild();
  const TVeskSubdivisionControlFace* face = s.FGetControlFace(0);
  // Four levels halve each side four times: 16 * 16 faces and 17 * 17 points.
  EXPECT_EQ(face->FGetNumberOfChildren(), 256);
  EXPECT_EQ(face->RefinedPoints.Count(), 289);
  EXPECT_EQ(s.CurrentSubdivisionLevel, 4);
  EXPECT_CONSISTENT(s);
}

TEST(RefineScheme, ChildrenKeepTheParentOrientationAndTheEdgeListsAgree) {
  TVeskSubdivisionSurface s;
  AddGrid(s, 3, 4);
  Refine(s, 2);
  for (const TVeskSubdivisionControlFace* face : s.ControlFaces()) {
    const T3DCoordinate n = face->FGetFaceNormal();
    for (const TVeskSubdivisionFace* child : face->Children) {
      // The grid is flat, so a child has the normal of its parent; a child with reversed winding
      // would give a negative product.
      EXPECT_GT(DotProduct(child->FGetFaceNormal(), n), 0.99f);
      for (int k = 0; k < child->FGetNumberOfPoints(); ++k) {
        const TVeskSubdivisionEdge* side =
            TVeskSubdivisionSurface::EdgeExists(child->FGetPoint(k), child->FGetPoint((k + 1) % child->FGetNumberOfPoints()));
        ASSERT_NE(side, nullptr);
        EXPECT_GE(side->Faces.IndexOf(child), 0);
      }
    }
    // Every refined edge of the face on its control edges is in the surface's list.
    for (TVeskSubdivisionEdge* edge : face->ControlEdgeEdges) EXPECT_GE(s.Edges.IndexOf(edge), 0);
  }
  // Two levels cut each control edge into four. Edges inside a face do not count here: the 17
  // control edges of this grid give 68.
  EXPECT_EQ(s.Edges.Count(), 4 * s.FGetNumberOfControlEdges());
}
