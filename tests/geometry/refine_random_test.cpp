// Random nets, random edits: the kept-mesh paths of the rebuild always give what a
// fresh refinement of the same net gives.

#include <gtest/gtest.h>

#include <random>

#include "geometry/subdivision_fixture.h"

namespace {

// Draws a random control net and random edits from one seeded generator and applies each to two
// surfaces alike. The test rebuilds the first surface after every edit and the second just once at
// the end, then demands equal meshes. Edits address points and edges by index, so the pair must
// have received the same calls from the start; a draw made for one surface alone would make the
// nets differ.
struct TRandomNet {
  explicit TRandomNet(unsigned Seed) : Random(Seed) {}

  // N must be at least 1, since the range is 0 to N - 1; Pick(1) gives 0.
  int Pick(int N) { return std::uniform_int_distribution<int>(0, N - 1)(Random); }
  float Real(float Lo, float Hi) { return std::uniform_real_distribution<float>(Lo, Hi)(Random); }

  // The same calls on both surfaces give the same net.
  void Build(TVeskSubdivisionSurface& A, TVeskSubdivisionSurface& B) {
    const int rows = 3 + Pick(5), columns = 3 + Pick(6);
    TVeskCoordinateGrid grid(rows);
    for (int i = 0; i < rows; ++i)
      for (int j = 0; j < columns; ++j) grid[i].push_back(C(float(j), float(i), Real(-0.5f, 0.5f)));
    // Control net mode comes up in about one net of four, limit points in about half.
    const bool mode = Pick(4) == 0, limit = Pick(2) == 0;
    const int level = 1 + Pick(3);
    for (TVeskSubdivisionSurface* s : {&A, &B}) {
      s->ImportGrid(grid, columns, false, nullptr, rows);
      s->ControlNetMode = mode;
      s->UseLimitPoints = limit;
      s->FSetDesiredSubdivisionLevel(level);
    }
    for (int k = Pick(6); k > 0; --k) ToggleCrease(A, B);
    for (int k = Pick(3); k > 0; --k) {  // types a damaged file may carry
      const int p = Pick(A.FGetNumberOfControlPoints());
      const auto type = static_cast<TVeskVertexType>(Pick(4));
      A.FGetControlPoint(p)->VertexType = B.FGetControlPoint(p)->VertexType = type;
    }
  }

  void ToggleCrease(TVeskSubdivisionSurface& A, TVeskSubdivisionSurface& B) {
    const int e = Pick(A.FGetNumberOfControlEdges());
    // Read from A alone: both surfaces hold the same flag as long as they share their history.
    const bool value = !A.FGetControlEdge(e)->Crease;
    A.FGetControlEdge(e)->FSetCrease(value);
    B.FGetControlEdge(e)->FSetCrease(value);
  }

  void Move(TVeskSubdivisionSurface& A, TVeskSubdivisionSurface& B) {
    const int p = Pick(A.FGetNumberOfControlPoints());
    const T3DCoordinate c = A.FGetControlPoint(p)->FGetCoordinate();
    // Computed once and stored, so both surfaces receive identical floats.
    const T3DCoordinate to = C(c.X + Real(-0.3f, 0.3f), c.Y + Real(-0.3f, 0.3f), c.Z + Real(-1, 1));
    A.FGetControlPoint(p)->FSetCoordinate(to);
    B.FGetControlPoint(p)->FSetCoordinate(to);
  }

  std::mt19937 Random;
};

}  // namespace

TEST(RefineRandom, KeptMeshAfterMovesAndCreaseChangesEqualsAFreshRefinement) {
  for (unsigned seed = 1; seed <= 40; ++seed) {
    TRandomNet net(seed);
    TVeskSubdivisionSurface kept, fresh;
    net.Build(kept, fresh);
    kept.Rebuild();
    for (int step = 0; step < 6; ++step) {
      // About one step in four changes a crease, the others move a point.
      if (net.Pick(4) == 0) net.ToggleCrease(kept, fresh);
      else net.Move(kept, fresh);
      kept.Rebuild();
    }
    fresh.Rebuild();
    // Checked first because the loop indexes both lists with one counter.
    ASSERT_EQ(kept.Points.Count(), fresh.Points.Count()) << seed;
    for (int i = 0; i < kept.Points.Count(); ++i) {
      ASSERT_EQ(kept.Points[i]->FGetCoordinate(), fresh.Points[i]->FGetCoordinate()) << "seed " << seed << " point " << i;
      ASSERT_EQ(kept.Points[i]->VertexType, fresh.Points[i]->VertexType) << seed;
    }
    for (int i = 0; i < kept.FGetNumberOfControlFaces(); ++i) {
      ASSERT_EQ(kept.FGetControlFace(i)->Min, fresh.FGetControlFace(i)->Min) << seed;
      ASSERT_EQ(kept.FGetControlFace(i)->Max, fresh.FGetControlFace(i)->Max) << seed;
    }
    EXPECT_CONSISTENT(kept);
  }
}
