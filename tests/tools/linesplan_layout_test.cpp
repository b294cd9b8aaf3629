// The lines plan sheet: where the four views stand for a model box, how the
// mirrored half, the developed diagonals and a short model change it, and which
// parts of the model make the box.

#include <gtest/gtest.h>

#include "geometry/subdivision/layer.h"
#include "linesplan_fixture.h"
#include "tools/linesplan/layout.h"

namespace {

void ExpectPoint(const T3DCoordinate& P, float U, float V, float W = 0) {
  EXPECT_NEAR(P.X, U, 1e-4f);
  EXPECT_NEAR(P.Y, V, 1e-4f);
  EXPECT_NEAR(P.Z, W, 1e-4f);
}

const T3DCoordinate BoxMin = SetCoordinate(0, 0, 0), BoxMax = SetCoordinate(10, 2, 3);

TEST(LinesplanLayout, BoxWithoutDiagonals) {
  const TLinesplanLayout S = LayoutSheet(BoxMin, BoxMax, 0, false, false);
  EXPECT_FLOAT_EQ(S.SheetLength, 10);
  EXPECT_FLOAT_EQ(S.SheetDepth, 3);
  EXPECT_FLOAT_EQ(S.SheetBeam, 4);
  EXPECT_FLOAT_EQ(S.DiagonalWidth, 0);
  ExpectPoint(S.ProfileOrigin, 0, 0);
  ExpectPoint(S.AftBodyOrigin, 1.76667f, -3.6f);
  ExpectPoint(S.ForeBodyOrigin, 7.93333f, -3.6f);
  ExpectPoint(S.PlanOrigin, 0, -6.2f);
  // The sheet u -0.3 .. 10.0, v -6.5 .. 3.3 and 3 % of the box on every side.
  ExpectPoint(S.SheetMin, -0.6f, -6.56f, -0.09f);
  ExpectPoint(S.SheetMax, 10.3f, 3.36f, 0.09f);
}

TEST(LinesplanLayout, MirroredHalfAndDiagonalsLowerTheSheet) {
  const float Plain = LayoutSheet(BoxMin, BoxMax, 0, false, false).SheetMin.Y;
  EXPECT_NEAR(LayoutSheet(BoxMin, BoxMax, 0, false, true).SheetMin.Y, Plain - 2, 1e-4f) << "B / 2";
  // Diagonals take the mirror's place: m + D more, whatever the switch says.
  for (const bool Mirror : {false, true}) {
    const TLinesplanLayout S = LayoutSheet(BoxMin, BoxMax, 1.5f, true, Mirror);
    EXPECT_NEAR(S.SheetMin.Y, -6.5f - 0.6f - 1.5f - 0.06f, 1e-4f);
    EXPECT_FLOAT_EQ(S.DiagonalWidth, 1.5f);
  }
}

TEST(LinesplanLayout, ShortModelWidensTheSheet) {
  // 2B + m = 8.6 > 4: the body plans need the room.
  const TLinesplanLayout S = LayoutSheet(BoxMin, SetCoordinate(4, 2, 3), 0, false, false);
  EXPECT_FLOAT_EQ(S.SheetLength, 8.6f);
  EXPECT_NEAR(S.SheetMax.X - S.SheetMin.X, 8.6f + 0.3f + 2 * 0.03f * 4, 1e-4f);
  // (L - 2B - 3m) / 3 < 0: the body plans stand at the sheet's edges, not off them.
  EXPECT_NEAR(S.AftBodyOrigin.X - 2, -0.3f, 1e-4f);
  EXPECT_NEAR(S.ForeBodyOrigin.X + 2, 8.6f, 1e-4f);
}

// A hull whose bottom lies above the base plane keeps its views on the sheet: the
// profile's top and the plan's lower edge lie inside the box.
TEST(LinesplanLayout, RaisedHullStaysOnTheSheet) {
  const T3DCoordinate Min = SetCoordinate(0, 0, 1), Max = SetCoordinate(10, 2, 4);
  const TLinesplanLayout S = LayoutSheet(Min, Max, 0, false, false);
  EXPECT_GT(S.SheetMax.Y, SheetPoint(S, lvProfile, Max).Y);
  EXPECT_LT(S.SheetMin.Y, S.PlanOrigin.Y);
  EXPECT_NEAR(SheetPoint(S, lvAftBody, Max).Y, -0.6f, 1e-4f) << "the body plans' tops m under the base line";
}

TEST(LinesplanLayout, SheetPointsOfTheViews) {
  const TLinesplanLayout S = LayoutSheet(BoxMin, BoxMax, 0, false, false);
  const T3DCoordinate P = SetCoordinate(2, 0.5f, 1);
  ExpectPoint(SheetPoint(S, lvProfile, P), 2, 1);
  ExpectPoint(SheetPoint(S, lvAftBody, P), 1.76667f - 0.5f, -2.6f);
  ExpectPoint(SheetPoint(S, lvAftBody, P, true), 1.76667f + 0.5f, -2.6f);
  ExpectPoint(SheetPoint(S, lvForeBody, P, true), 7.93333f + 0.5f, -2.6f);
  ExpectPoint(SheetPoint(S, lvPlan, P), 2, -5.7f);
  ExpectPoint(SheetPoint(S, lvPlan, P, true), 2, -6.7f);
}

TEST(LinesplanLayout, ModelBoxFromShownLayersAndSections) {
  auto Model = MakeBoxCraft();
  T3DCoordinate Min, Max;
  LinesplanModelBox(*Model, Min, Max);
  ExpectPoint(Min, 0, 0, 0);
  ExpectPoint(Max, 10, 2, 3);

  // Without the layer only the sections make the box.
  Model->GetSurface().FGetLayer(0)->FSetShowInLinesplan(false);
  LinesplanModelBox(*Model, Min, Max);
  ExpectPoint(Min, -1, -1, -1);
  ExpectPoint(Max, 1, 1, 1);
  AddStation(*Model, 4);
  LinesplanModelBox(*Model, Min, Max);
  EXPECT_NEAR(Min.X, 4, 1e-4f);
  EXPECT_NEAR(Max.X, 4, 1e-4f);
  EXPECT_NEAR(Max.Y, 2, 1e-3f);
  EXPECT_NEAR(Max.Z, 3, 1e-3f);
}

TEST(LinesplanLayout, EmptyModelIsLaidOutAsTheUnitBox) {
  auto Model = MakeHullCraft();
  const TLinesplanLayout S = LayoutLinesplan(*Model, false);
  ExpectPoint(S.ModelBoxMin, -1, -1, -1);
  ExpectPoint(S.ModelBoxMax, 1, 1, 1);
  EXPECT_FLOAT_EQ(S.SheetLength, 2 * 2 + 0.4f);
}

TEST(LinesplanLayout, DiagonalWidthIsTheDevelopedDistance) {
  auto Model = MakeBoxCraft();
  EXPECT_FLOAT_EQ(DiagonalWidthOf(*Model), 0);
  EXPECT_FALSE(MirrorShown(*Model, false));
  EXPECT_TRUE(MirrorShown(*Model, true));
  // Through z = 2 at the centre plane the diagonal meets the side y = 2 at z = 0:
  // sqrt(2) * 2 from the centreline in its plane.
  AddDiagonal(*Model, 2);
  EXPECT_NEAR(DiagonalWidthOf(*Model), 2 * std::sqrt(2.0f), 1e-3f);
  EXPECT_FALSE(MirrorShown(*Model, true));

  // Its trace in the body plans: from the centre plane at z = 2 out to the side.
  T2DCoordinate Inner, Outer;
  ASSERT_TRUE(DiagonalTrace(Model->GetDiagonal(0)->GetPlane(), 0, 2 * std::sqrt(2.0f), Inner, Outer));
  EXPECT_NEAR(Inner.X, 0, 1e-5f);
  EXPECT_NEAR(Inner.Y, 2, 1e-5f);
  EXPECT_NEAR(Outer.X, 2, 1e-5f);
  EXPECT_NEAR(Outer.Y, 0, 1e-5f);
  EXPECT_FALSE(DiagonalTrace(SetPlane(0, 1, 0, -1), 0, 1, Inner, Outer)) << "a plane parallel to z has no height";
}

}  // namespace
