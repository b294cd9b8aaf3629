// Rebuilding: the position-only path after a point moved, the rules for damaged or
// unusual nets, one more level, and the refined mesh as new control net.

#include <gtest/gtest.h>

#include <cmath>

#include "geometry/subdivision_fixture.h"
#include "support/scripted_messages.h"

namespace {

// Builds small nets, damages or edits them, rebuilds and checks the refined mesh. Where two
// surfaces appear, one goes through the edit with a mesh already built and the other is made to
// refine in full, and their positions must agree element by element, in the same order. Object
// serials tell whether a rebuild kept its refined objects or made new ones. Tests that write
// fields directly call FSetBuild(false) before Rebuild, so that the surface builds again.
std::vector<T3DCoordinate> Positions(const TVeskSubdivisionSurface& S) {
  std::vector<T3DCoordinate> out;
  for (const TVesksubdivisionPoint* p : S.Points) out.push_back(p->FGetCoordinate());
  return out;
}

// A curved open sheet of 4 x 5 quads.
void AddSheet(TVeskSubdivisionSurface& S) {
  // Height is 0.1 i^2 - 0.05 j^2. The tests look points up by position, so they must repeat it:
  // row 2, column 2 gives 0.4 - 0.2 = 0.2.
  TVeskCoordinateGrid grid(5);
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 6; ++j) grid[i].push_back(C(float(j), float(i), 0.1f * float(i * i) - 0.05f * float(j * j)));
  S.ImportGrid(grid, 6, false, nullptr, 5);
}

}  // namespace

TEST(RefineRebuild, MovedPointIsFollowedByTheKeptMeshExactlyAsByAFreshRefinement) {
  const T3DCoordinate from = C(2, 2, 0.2f), to = C(2, 2, 1.5f);
  for (int level = 1; level <= 4; ++level) {
    for (bool limit : {false, true}) {
      TVeskSubdivisionSurface moved, fresh;
      AddSheet(moved);
      AddSheet(fresh);
      for (TVeskSubdivisionSurface* s : {&moved, &fresh}) {
        s->UseLimitPoints = limit;
        s->FSetDesiredSubdivisionLevel(level);
      }
      moved.Rebuild();
      const TVesksubdivisionPoint* first = moved.Points[0];
      // Kept besides the pointer because an address can be used again by a later object, which
      // would spoil the check for new objects further down.
      const uint64_t firstSerial = first->Serial();
      const int faces = moved.FGetNumberOfFaces();
      // The move alone must hide the mesh; the checks before the next Rebuild look at this state
      // in between.
      PointAt(moved, from)->FSetCoordinate(to);
      EXPECT_FALSE(moved.FGetBuild());
      EXPECT_EQ(moved.Points.Count(), 0);  // unbuilt as far as anyone can see
      EXPECT_EQ(moved.CurrentSubdivisionLevel, 0);
      moved.Rebuild();
      EXPECT_EQ(moved.Points[0], first) << "the refined objects were kept";
      EXPECT_EQ(moved.FGetNumberOfFaces(), faces);
      EXPECT_EQ(moved.CurrentSubdivisionLevel, level);

      // This surface has never been built, so its first refinement already sees the moved point.
      PointAt(fresh, from)->FSetCoordinate(to);
      fresh.Rebuild();
      const auto a = Positions(moved), b = Positions(fresh);
      ASSERT_EQ(a.size(), b.size());
      // Compared one by one so that a failure names the level and the point.
      for (size_t i = 0; i < a.size(); ++i) ASSERT_EQ(a[i], b[i]) << "level " << level << " point " << i;
      EXPECT_CONSISTENT(moved);

      // A new crease keeps the objects and gives what a fresh refinement gives.
      for (TVeskSubdivisionSurface* s : {&moved, &fresh}) EdgeBetween(*s, C(1, 1, 0.05f), C(2, 1, -0.1f))->FSetCrease(true);
      moved.Rebuild();
      // The second surface has a mesh by now. It is dropped here so that the crease is refined
      // from nothing.
      fresh.ClearMesh();
      fresh.FSetBuild(false);
      fresh.Rebuild();
      EXPECT_EQ(moved.Points[0]->Serial(), firstSerial);
      ASSERT_EQ(Positions(moved), Positions(fresh));
      for (int i = 0; i < moved.Points.Count(); ++i) ASSERT_EQ(moved.Points[i]->VertexType, fresh.Points[i]->VertexType);
      for (int i = 0; i < moved.Edges.Count(); ++i) ASSERT_EQ(moved.Edges[i]->Crease, fresh.Edges[i]->Crease);
      // A change of the structure makes new objects.
      moved.FGetControlFace(0)->Delete();
      moved.Rebuild();
      EXPECT_NE(moved.Points[0]->Serial(), firstSerial);
      EXPECT_CONSISTENT(moved);
    }
  }
}

TEST(RefineRebuild, PositionOnlyPathGivesTheSameResultAsAFullRebuild) {
  TVeskSubdivisionSurface kept, full;
  AddSheet(kept);
  AddSheet(full);
  for (TVeskSubdivisionSurface* s : {&kept, &full}) {
    s->FSetDesiredSubdivisionLevel(3);
    // Both need a finished mesh before the move, otherwise there would be no topology to keep or
    // to throw away.
    s->Rebuild();
    // Row 1, column 3 of the sheet: 0.1 * 1 - 0.05 * 9 = 0.1 - 0.45.
    PointAt(*s, C(3, 1, 0.1f - 0.45f))->FSetCoordinate(C(3.2f, 1.1f, -0.8f));
  }
  kept.Rebuild();                // position-only path
  full.FSetDesiredSubdivisionLevel(2);  // throws the kept topology away
  // Back to level 3, so that both results have the same number of points.
  full.FSetDesiredSubdivisionLevel(3);
  full.Rebuild();
  EXPECT_EQ(Positions(kept), Positions(full));
  T3DCoordinate lo1, hi1, lo2, hi2;
  // Extents widens the box it is given, so both boxes start from a point that belongs to the mesh.
  lo1 = hi1 = kept.Points[0]->FGetCoordinate();
  lo2 = hi2 = lo1;
  kept.Extents(lo1, hi1);
  full.Extents(lo2, hi2);
  EXPECT_EQ(lo1, lo2);
  EXPECT_EQ(hi1, hi2);
}

TEST(RefineRebuild, DeletingAFaceWhileTheMeshIsParkedRebuildsCleanly) {
  TVeskSubdivisionSurface s;
  AddSheet(s);
  s.FSetDesiredSubdivisionLevel(2);
  s.Rebuild();
  s.FGetControlPoint(3)->FSetCoordinate(C(3, 0, 2));  // parks the mesh
  // The deletion meets refined objects that still exist but are hidden by the move.
  s.FGetControlFace(5)->Delete();
  s.Rebuild();
  // The sheet has 4 * 5 = 20 quads; 19 are left, and two levels turn each into 4 * 4 = 16 faces.
  EXPECT_EQ(s.FGetNumberOfFaces(), 19 * 16);
  EXPECT_CONSISTENT(s);
  // And while it is on show.
  s.FGetControlFace(2)->Delete();
  s.Rebuild();
  EXPECT_EQ(s.FGetNumberOfFaces(), 18 * 16);
  EXPECT_CONSISTENT(s);
}

TEST(RefineRebuild, FaceSideWithoutEdgeAbortsTheRebuildOnceWithAMessage) {
  TScriptedMessages messages;
  TVeskSubdivisionSurface s;
  AddGrid(s, 2, 3);
  s.Rebuild();
  // Break the net: the edge of one side now ends elsewhere.
  TVeskSubdivisionControlEdge* edge = EdgeBetween(s, C(0, 0, 0), C(1, 0, 0));
  TVeskSubdivisionControlPoint* far = PointAt(s, C(2, 1, 0));
  // The old end point has to let go of the edge before EndPoint is overwritten, as the edge is the
  // only way used here to reach it. Whichever end that was, the face side then finds no edge
  // between its two points.
  edge->EndPoint->DeleteEdge(edge);
  edge->EndPoint = far;
  far->AddEdge(edge);
  s.FSetBuild(false);
  s.Rebuild();
  // A failed build leaves the surface unbuilt and empty, with no half-made mesh.
  EXPECT_FALSE(s.FGetBuild());
  EXPECT_EQ(s.FGetNumberOfFaces(), 0);
  EXPECT_EQ(s.Points.Count(), 0);
  ASSERT_EQ(messages.Shown.size(), 1u);
  EXPECT_EQ(messages.Shown[0].Text, "Error in TVeskSubdivisionFace.Subdivide");
  s.Rebuild();  // the same net is not reported again
  EXPECT_EQ(messages.Shown.size(), 1u);
  // An inverted box takes on the bounds of whatever is added to it. With no refined points left,
  // the result is the box of the control points, 0 to 2 by 0 to 1.
  T3DCoordinate lo = C(9, 9, 9), hi = C(-9, -9, -9);
  s.Extents(lo, hi);
  EXPECT_EQ(lo, C(0, 0, 0));
  EXPECT_EQ(hi, C(2, 1, 0));
}

TEST(RefineRebuild, AveragingRefusesFacesOtherThanTrianglesAndQuads) {
  // A closed pentagonal prism: every point is interior, one of its faces a pentagon.
  TVeskSubdivisionSurface s;
  TVeskCoordinateArray low, high;
  for (int k = 0; k < 5; ++k) {
    const float a = 2 * float(M_PI) * k / 5;
    low.push_back(C(std::cos(a), std::sin(a), 0));
    high.push_back(C(std::cos(a), std::sin(a), 1));
  }
  // Listed backwards so that the bottom faces down. Each edge is then run through in opposite
  // directions by its two faces, as the top and the sides do as well.
  AddFace(s, {low[4], low[3], low[2], low[1], low[0]});
  AddFace(s, high);
  for (int k = 0; k < 5; ++k) AddFace(s, {low[k], low[(k + 1) % 5], high[(k + 1) % 5], high[k]});
  // Called straight on a control point, before any refinement has split the pentagon next to it.
  EXPECT_THROW(PointAt(s, low[0])->Averaging(), std::runtime_error);
  // The refinement itself splits the pentagons into quads and never meets one.
  s.Rebuild();
  EXPECT_TRUE(s.FGetBuild());
  // Two pentagons give five quads each and the five sides four each: 10 + 20 = 30.
  EXPECT_EQ(s.FGetNumberOfFaces(), 30);
  EXPECT_CONSISTENT(s);
}

TEST(RefineRebuild, CreasePointsWithOtherThanTwoCreaseEdgesAreCornersOrSmooth) {
  struct TCase {
    const char* Name;
    int CreaseEdges;
    float Expected;  // z of the raised middle point after one level, no limit
  };
  // A 3 x 3 grid raised at its middle point; d = 1 smoothing gives 9/16 of the lift.
  const TCase cases[] = {{"one crease edge: smooth", 1, 0.6f * 9 / 16}, {"three crease edges: fixed", 3, 0.6f}};
  for (const TCase& c : cases) {
    TVeskSubdivisionSurface s;
    AddGrid(s, 3, 3);
    TVeskSubdivisionControlPoint* middle = PointAt(s, C(1, 1, 0));
    // After a linear split the small quads around this point have corner heights 0.6, 0.3, 0.3 and
    // 0.15. Their mean is 0.3375, which is 0.6 * 9 / 16.
    middle->FSetCoordinate(C(1, 1, 0.6f));
    s.Rebuild();
    const T3DCoordinate ends[] = {C(0, 1, 0), C(2, 1, 0), C(1, 0, 0)};
    // Flags and type are written to the fields directly to get a combination that does not fit
    // together: a crease point with one or three crease edges.
    for (int k = 0; k < c.CreaseEdges; ++k) s.ControlEdgeExists(middle, PointAt(s, ends[k]))->Crease = true;
    middle->VertexType = vtCrease;  // as a damaged file may hold it
    // Expected holds the refined position, not the limit position.
    s.UseLimitPoints = false;
    s.FSetBuild(false);
    s.Rebuild();
    // Without this flag the test would pass when no refined point lies at x = y = 1 and nothing
    // was compared.
    bool found = false;
    for (const TVesksubdivisionPoint* p : s.Points)
      if (std::fabs(p->FGetCoordinate().X - 1) < 1e-6f && std::fabs(p->FGetCoordinate().Y - 1) < 1e-6f) {
        EXPECT_NEAR(p->FGetCoordinate().Z, c.Expected, 1e-6f) << c.Name;
        found = true;
      }
    EXPECT_TRUE(found) << c.Name;
  }
}

TEST(RefineRebuild, BoundaryEdgeStoredAsSmoothStillKeepsTheRim) {
  TVeskSubdivisionSurface s;
  AddGrid(s, 3, 4);
  s.Rebuild();
  // A file may hold a boundary edge that is no crease and regular points on it.
  for (TVeskSubdivisionControlEdge* edge : s.ControlEdges())
    if (edge->FGetNumberOfFaces() == 1) edge->Crease = false;
  // Corners keep their type, so the damage is confined to the other points.
  for (TVeskSubdivisionControlPoint* p : s.ControlPoints())
    if (p->VertexType != vtCorner) p->VertexType = vtRegular;
  s.FSetDesiredSubdivisionLevel(3);
  s.FSetBuild(false);
  s.Rebuild();
  // Points of the rim stay on it (the grid spans 0..3 x 0..2): nothing is drawn inward.
  int onRim = 0;
  for (const TVesksubdivisionPoint* p : s.Points) {
    const T3DCoordinate& c = p->FGetCoordinate();
    EXPECT_GE(c.X, 0);
    EXPECT_LE(c.X, 3);
    EXPECT_GE(c.Y, 0);
    EXPECT_LE(c.Y, 2);
    if (c.Y == 0 || c.Y == 2 || c.X == 0 || c.X == 3) ++onRim;
  }
  // At level 3 each quad side has 8 segments. The long sides have 3 * 8 + 1 = 25 points each; the
  // short ones have 2 * 8 + 1 = 17, less the two corners already counted. That makes 50 + 30 = 80,
  // and a rim point drawn even slightly inward would be missing.
  EXPECT_EQ(onRim, 2 * (24 + 1) + 2 * (16 - 1));
}

TEST(RefineRebuild, SubdivideAddsOneLevelToTheCurrentMesh) {
  TVeskSubdivisionSurface s;
  AddUnitSquare(s);
  s.Rebuild();
  EXPECT_EQ(s.FGetNumberOfFaces(), 4);
  s.Subdivide();
  EXPECT_EQ(s.CurrentSubdivisionLevel, 2);
  EXPECT_EQ(s.FGetNumberOfFaces(), 16);
  // Sixteen quads in a 4 by 4 pattern have 5 * 5 points.
  EXPECT_EQ(s.Points.Count(), 25);
  EXPECT_CONSISTENT(s);
  // Subdivide leaves the desired level alone, so a new build returns to one level and 4 faces.
  s.FSetBuild(false);
  s.Rebuild();
  EXPECT_EQ(s.FGetNumberOfFaces(), 4);
}

TEST(RefineRebuild, SubdivideControlNetMakesTheOnceRefinedMeshTheNet) {
  TVeskSubdivisionSurface s;
  AddFace(s, {C(0, 0, 0), C(1, 0, 0), C(0, 1, 0)});
  AddFace(s, {C(1, 0, 0), C(1, 1, 0), C(0, 1, 0)});
  s.FSetDesiredSubdivisionLevel(1);
  s.UseLimitPoints = false;
  s.SubdivideControlNet();
  // Three quads per triangle, not four triangles: the net is split as in control net mode,
  // although the flag reads false afterwards.
  EXPECT_EQ(s.FGetNumberOfControlFaces(), 6);
  for (const TVeskSubdivisionControlFace* f : s.ControlFaces()) EXPECT_EQ(f->FGetNumberOfPoints(), 4);
  // The four corners, one point for each of the five edges and one for each of the two triangles.
  EXPECT_EQ(s.FGetNumberOfControlPoints(), 4 + 5 + 2);
  EXPECT_FALSE(s.ControlNetMode);
  EXPECT_CONSISTENT(s);
}

TEST(RefineRebuild, SubdivideControlNetOnAnUnbuiltSurfaceAtLevelOneLosesNoFaces) {
  TVeskSubdivisionSurface s;
  AddGrid(s, 3, 3);
  s.FSetDesiredSubdivisionLevel(1);
  // The precondition of the test: there is no refined mesh yet that could be taken over as the
  // net.
  ASSERT_FALSE(s.FGetBuild());
  s.SubdivideControlNet();
  // Four quads, each split into four.
  EXPECT_EQ(s.FGetNumberOfControlFaces(), 16);
  EXPECT_CONSISTENT(s);
}

namespace {

// 13 x 11 cells, one column of cells split into triangles, a crease along row 4.
void AddMixedSheet(TVeskSubdivisionSurface& S) {
  // The product is taken before the remainder: row 4, column 6 gives 24 % 7 = 3, so the height is
  // 0.15 - 0.12. The moves in the test below spell their starting points out this way.
  auto at = [](int I, int J) { return C(float(J), float(I), 0.05f * float(I * J % 7) - 0.02f * float(J)); };
  for (int i = 0; i < 11; ++i)
    for (int j = 0; j < 13; ++j) {
      if (j == 5) {
        // Both triangles share the diagonal from (i, j) to (i + 1, j + 1) and run round in the
        // same sense as the quads.
        AddFace(S, {at(i, j), at(i, j + 1), at(i + 1, j + 1)});
        AddFace(S, {at(i, j), at(i + 1, j + 1), at(i + 1, j)});
      } else {
        AddFace(S, {at(i, j), at(i, j + 1), at(i + 1, j + 1), at(i + 1, j)});
      }
    }
  // Comes after the faces, because the edges exist only once the faces have been added.
  for (int j = 1; j <= 13; ++j) EdgeBetween(S, at(4, j - 1), at(4, j))->FSetCrease(true);
}

}  // namespace

TEST(RefineRebuild, LocalReevaluationAfterMovesEqualsAFullRefinement) {
  // Each pair is the old and the new position: a point on the crease beside the triangles, one
  // inside the quads, and a corner of the sheet.
  const T3DCoordinate moves[][2] = {{C(6, 4, 0.05f * 3 - 0.12f), C(6.2f, 4.1f, 0.7f)},
                                    {C(1, 9, 0.05f * 2 - 0.02f), C(1, 9.3f, -0.4f)},
                                    {C(13, 0, -0.26f), C(13.5f, -0.2f, 0)}};
  for (bool limit : {false, true}) {
    TVeskSubdivisionSurface kept, fresh;
    AddMixedSheet(kept);
    AddMixedSheet(fresh);
    kept.UseLimitPoints = fresh.UseLimitPoints = limit;
    kept.FSetDesiredSubdivisionLevel(3);
    fresh.FSetDesiredSubdivisionLevel(3);
    kept.Rebuild();
    const uint64_t serial = kept.Points[0]->Serial();
    for (const auto& move : moves) {
      TVeskSubdivisionControlPoint* p = PointAt(kept, move[0]);
      ASSERT_NE(p, nullptr);
      p->FSetCoordinate(move[1]);
      // Rebuilt after each move, so later moves start from a mesh that was itself updated locally.
      // The other surface just collects the moves and is refined once.
      kept.Rebuild();
      PointAt(fresh, move[0])->FSetCoordinate(move[1]);
    }
    fresh.Rebuild();
    // Proves that the kept objects were updated; with new objects the comparison below would say
    // nothing about the local path.
    EXPECT_EQ(kept.Points[0]->Serial(), serial);
    ASSERT_EQ(Positions(kept), Positions(fresh)) << "limit " << limit;
    for (int i = 0; i < kept.FGetNumberOfControlFaces(); ++i) {
      EXPECT_EQ(kept.FGetControlFace(i)->Min, fresh.FGetControlFace(i)->Min);
      EXPECT_EQ(kept.FGetControlFace(i)->Max, fresh.FGetControlFace(i)->Max);
    }
  }
}

TEST(RefineRebuild, MovedLoosePointIsFollowedByItsRefinedCopy) {
  TVeskSubdivisionSurface s;
  AddMixedSheet(s);
  // Belongs to no face, so an update that reaches points only through the faces around a move
  // would miss it.
  TVeskSubdivisionControlPoint* loose = s.AddControlPoint(C(5, 5, 5));
  s.FSetDesiredSubdivisionLevel(2);
  s.Rebuild();
  loose->FSetCoordinate(C(6, 6, 6));
  s.Rebuild();
  bool found = false;
  // The sheet stays far below height 6, so only the copy of the loose point can match.
  for (const TVesksubdivisionPoint* p : s.Points) found = found || p->FGetCoordinate() == C(6, 6, 6);
  EXPECT_TRUE(found);
}
