// The refined faces as the refinement's arrays give them hold the faces, corners
// and coordinates of the refined objects, in the same order, on every path that
// builds them; where the arrays do not hold a face's children they are not offered.

#include <gtest/gtest.h>

#include "geometry/subdivision/refined_faces.h"
#include "geometry/subdivision_fixture.h"

namespace {

// A curved open sheet of quads with a triangle and a pentagon along one side.
void AddMixedSheet(TVeskSubdivisionSurface& S) {
  TVeskCoordinateGrid grid(4);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 5; ++j) grid[i].push_back(C(float(j), float(i), 0.1f * float(i * i) - 0.05f * float(j * j)));
  S.ImportGrid(grid, 5, false, nullptr, 4);
  AddFace(S, {C(0, 0, 0), C(0.5f, -1, 0.2f), C(1, 0, -0.05f)});
  AddFace(S, {C(1, 0, -0.05f), C(1.5f, -1, 0.1f), C(2.5f, -1.2f, 0), C(3.2f, -0.8f, -0.2f), C(2, 0, -0.2f)});
}

// Every control face offers its refined faces exactly as its objects hold them.
void ExpectViewsMatchObjects(const TVeskSubdivisionSurface& S) {
  ASSERT_GT(S.FGetNumberOfControlFaces(), 0);
  for (const TVeskSubdivisionControlFace* Face : S.ControlFaces()) {
    TVeskRefinedFaces View;
    ASSERT_TRUE(S.RefinedFaces(*Face, View));
    ASSERT_EQ(View.FaceCount, Face->FGetNumberOfChildren());
    for (int F = 0; F < View.FaceCount; ++F) {
      const TVeskSubdivisionFace* Child = Face->FGetChild(F);
      ASSERT_EQ(View.CornerCount(F), Child->FGetNumberOfPoints());
      for (int K = 0; K < View.CornerCount(F); ++K)
        ASSERT_EQ(View.Corner(F, K), Child->FGetPoint(K)->FGetCoordinate()) << "face " << F << " corner " << K;
    }
    ASSERT_EQ(View.PointCount, Face->RefinedPoints.Count());
    for (int P = 0; P < View.PointCount; ++P)
      ASSERT_EQ(View.Position(View.Points[P]), Face->RefinedPoints[P]->FGetCoordinate());
  }
}

}  // namespace

TEST(RefinedFaces, FreshAndMovedAndRecreasedMeshesMatchTheirObjects) {
  for (int Level = 1; Level <= 4; ++Level) {
    for (bool Limit : {false, true}) {
      SCOPED_TRACE(testing::Message() << "level " << Level << (Limit ? " limit" : ""));
      TVeskSubdivisionSurface S;
      AddMixedSheet(S);
      S.UseLimitPoints = Limit;
      S.FSetDesiredSubdivisionLevel(Level);
      S.Rebuild();
      ExpectViewsMatchObjects(S);
      // Only positions are worked out again, and only near the moved point.
      PointAt(S, C(2, 2, 0.2f))->FSetCoordinate(C(2, 2, 1.5f));
      S.Rebuild();
      ExpectViewsMatchObjects(S);
      EdgeBetween(S, C(1, 1, 0.05f), C(2, 1, -0.1f))->FSetCrease(true);
      S.Rebuild();
      ExpectViewsMatchObjects(S);
    }
  }
}

TEST(RefinedFaces, AClosedNetAndOneMoreLevelMatchTheirObjects) {
  TVeskSubdivisionSurface S;
  AddCube(S);
  S.FSetDesiredSubdivisionLevel(2);
  S.Rebuild();
  ExpectViewsMatchObjects(S);
  S.Subdivide();
  ExpectViewsMatchObjects(S);
}

TEST(RefinedFaces, NoneInControlNetModeOrWhenUnbuilt) {
  TVeskSubdivisionSurface S;
  AddCube(S);
  S.FSetDesiredSubdivisionLevel(0);
  S.Rebuild();
  TVeskRefinedFaces View;
  EXPECT_FALSE(S.RefinedFaces(*S.FGetControlFace(0), View));
  S.FSetDesiredSubdivisionLevel(2);
  S.Rebuild();
  EXPECT_TRUE(S.RefinedFaces(*S.FGetControlFace(0), View));
  S.FSetBuild(false);
  EXPECT_FALSE(S.RefinedFaces(*S.FGetControlFace(0), View));
}
