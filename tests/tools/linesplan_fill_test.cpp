// The flat fill of the lines plan: the light of each view, the triangle array, the
// painter's sort and the split of the hull at the design waterline.

#include <gtest/gtest.h>

#include "geometry/subdivision/layer.h"
#include "linesplan_fixture.h"
#include "tools/linesplan/fill.h"

namespace {

const TColor Brown = RGBColor(200, 100, 50);

TEST(LinesplanFill, ShadeTriangleByView) {
  struct TCase {
    const char* View;
    TLinesplanLight Light;
    T3DCoordinate Normal;
    TColor Expected;
  };
  const TCase Cases[] = {
      {"profile, normal across the light", ProfileLight, {1, 0, 0}, RGBColor(20, 10, 5)},
      {"aft body plan", AftBodyLight, {0.2f, 0.9798f, 0}, RGBColor(136, 68, 34)},
      {"fore body plan, facing away", ForeBodyLight, {-0.2f, 0.9798f, 0}, RGBColor(136, 68, 34)},
      {"plan, facing the light", PlanLight, {0, 0, 1}, Brown},
  };
  for (const TCase& C : Cases) EXPECT_EQ(ShadeTriangle(C.Normal, Brown, C.Light), C.Expected) << C.View;
  // The triangle's own normal: a triangle in the plane z = 0 faces the plan's light.
  TriangleArray Array;
  AddTriangle(Array, SetCoordinate(0, 0, 0), SetCoordinate(1, 0, 0), SetCoordinate(0, 1, 0), Brown, false);
  EXPECT_EQ(ShadeTriangle(Array.Triangles[0], PlanLight), Brown);
  EXPECT_EQ(ShadeTriangle(Array.Triangles[0], ProfileLight), RGBColor(20, 10, 5));
}

TEST(LinesplanFill, ArrayGrowsByFiftyAndKeepsCentres) {
  TriangleArray Array;
  for (int i = 0; i < 51; ++i)
    AddTriangle(Array, SetCoordinate(i, 0, 0), SetCoordinate(i, 3, 0), SetCoordinate(i, 0, 6), clRed, i % 2 == 0);
  EXPECT_EQ(Array.Count, 51);
  EXPECT_EQ(Array.Capacity, 100);
  EXPECT_EQ(Array.Triangles.size(), 100u);
  EXPECT_EQ(Array.Triangles[50].Center, SetCoordinate(50, 1, 2));
  EXPECT_TRUE(Array.Triangles[50].Symmetric);
  EXPECT_FALSE(Array.Triangles[49].Symmetric);
}

TEST(LinesplanFill, SortTrianglesByEachAxis) {
  TriangleArray Array;
  const T3DCoordinate Centres[] = {{3, 1, 2}, {1, 3, 1}, {2, 2, 3}};
  for (const T3DCoordinate& C : Centres) AddTriangle(Array, C, C, C, clBlack, false);
  const float Expected[3][3] = {{1, 2, 3}, {1, 2, 3}, {1, 2, 3}};
  for (int Axis = 0; Axis < 3; ++Axis) {
    SortTriangles(Array, Axis);
    for (int i = 0; i < 3; ++i) {
      const T3DCoordinate& C = Array.Triangles[i].Center;
      EXPECT_EQ(Axis == 0 ? C.X : Axis == 1 ? C.Y : C.Z, Expected[Axis][i]) << Axis;
    }
  }
  EXPECT_EQ(Array.Capacity, 50) << "the spare room is not sorted in";
}

// The box from z = 0 to 3 at the draft 1.5: its sides are split at the waterline,
// the bottom lies under it and the deck above; the part under water has the
// project's underwater colour.
TEST(LinesplanFill, SplitAtTheDesignWaterline) {
  auto Model = MakeBoxCraft();
  Model->GetProjectSettings().SetShadeUnderwater(true);
  Model->GetProjectSettings().SetUnderwaterColor(clBlue);
  Model->GetSurface().FGetLayer(0)->FSetColor(clYellow);
  TriangleArray Under, Above;
  BuildFillTriangles(*Model, 1.5f, Under, Above);
  ASSERT_GT(Under.Count, 0);
  ASSERT_GT(Above.Count, 0);
  double UnderArea = 0, AboveArea = 0;
  auto Area = [](const TLinesplanTriangle& T) {
    const T3DCoordinate A = SubtractVector(T.Corners[1], T.Corners[0]), B = SubtractVector(T.Corners[2], T.Corners[0]);
    const T3DCoordinate N = CrossProduct(A, B);
    return 0.5 * std::sqrt(double(N.X) * N.X + double(N.Y) * N.Y + double(N.Z) * N.Z);
  };
  for (int i = 0; i < Under.Count; ++i) {
    const TLinesplanTriangle& T = Under.Triangles[i];
    EXPECT_EQ(T.Color, clBlue);
    EXPECT_TRUE(T.Symmetric);
    for (const T3DCoordinate& P : T.Corners) EXPECT_LE(P.Z, 1.5f + 1e-5f);
    UnderArea += Area(T);
  }
  for (int i = 0; i < Above.Count; ++i) {
    const TLinesplanTriangle& T = Above.Triangles[i];
    EXPECT_EQ(T.Color, clYellow);
    for (const T3DCoordinate& P : T.Corners) EXPECT_GE(P.Z, 1.5f - 1e-5f);
    AboveArea += Area(T);
  }
  // Bottom 20, side 15, transom and bow 3 each under water; the same above it.
  EXPECT_NEAR(UnderArea, 20 + 15 + 3 + 3, 1e-3);
  EXPECT_NEAR(AboveArea, 20 + 15 + 3 + 3, 1e-3);

  // Without underwater shading the layer's colour is used throughout; a layer not
  // shown in the lines plan gives nothing.
  Model->GetProjectSettings().SetShadeUnderwater(false);
  TriangleArray Under2, Above2;
  BuildFillTriangles(*Model, 1.5f, Under2, Above2);
  EXPECT_EQ(Under2.Triangles[0].Color, clYellow);
  Model->GetSurface().FGetLayer(0)->FSetShowInLinesplan(false);
  TriangleArray Under3, Above3;
  BuildFillTriangles(*Model, 1.5f, Under3, Above3);
  EXPECT_EQ(Under3.Count + Above3.Count, 0);
}

}  // namespace
