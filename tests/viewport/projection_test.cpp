/*
 * Checks how a viewport turns model coordinates into pixels and back, and how it chooses scale,
 * camera distance and depth. FitBox comes first in nearly all tests that project a point, because
 * the scale is 0 until a box has been fitted. The expected scales follow one rule: 0.99 times the
 * window size over the box extent, taken for the tighter screen direction. Tables of cases cover
 * the view directions, the lenses and the way from a model point to its pixel and back.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "viewport/viewport.h"
#include "viewport_fixture.h"

namespace {

// A cube of side 2 around the origin, so an extent of 2 enters the expected scales.
const T3DCoordinate UnitMin{-1, -1, -1}, UnitMax{1, 1, 1};

}  // namespace

TEST(ViewportProjection, ValuesOfANewViewport) {
  TVeskViewport V;
  EXPECT_EQ(V.GetAngle(), 20);
  EXPECT_EQ(V.GetElevation(), 20);
  EXPECT_EQ(V.GetCameraDistance(), 10000);
  EXPECT_EQ(V.GetViewType(), fvPerspective);
  EXPECT_EQ(V.GetCameraType(), ftStandard);
  EXPECT_NEAR(V.GetFieldOfView(), 34.992, 1e-3);
  EXPECT_EQ(V.GetZoom(), 1);
  EXPECT_EQ(V.GetPan(), (TPoint{0, 0}));
  EXPECT_EQ(V.GetMargin(), 0);
  EXPECT_TRUE(V.GetDoubleBuffer());
  EXPECT_EQ(V.GetViewportMode(), vmWireFrame);
  EXPECT_EQ(V.GetPrinterDpi(), 1);
  EXPECT_EQ(V.GetPrintLineFactor(), 1);
  EXPECT_EQ(V.GetScale(), 0);
  ASSERT_EQ(V.LightCount(), 2);
  EXPECT_EQ(V.Lights[0].Position, (T3DCoordinate{50, 20, 2}));
  EXPECT_EQ(V.Lights[1].Position, (T3DCoordinate{50, 0, -20}));
  // Before the first fitting everything lands on the screen centre plus the pan.
  EXPECT_EQ(V.ProjectToScreen(T3DCoordinate{5, 5, 5}), (TPoint{0, 0}));
}

TEST(ViewportProjection, FitsAUnitBoxInTheBodyPlan) {
  TVeskViewport V;
  FitBox(V, fvBodyplan, UnitMin, UnitMax);
  EXPECT_EQ(V.GetViewCenter(), (T3DCoordinate{0, 0, 0}));
  // The window is 200 × 100 pixels and the cube 2 × 2 units in this view. The height is tighter:
  // 0.99 × 100 / 2 = 49.5 pixels per unit.
  EXPECT_FLOAT_EQ(V.GetScale(), 49.5f);
  EXPECT_EQ(V.ProjectToScreen(T3DCoordinate{0, 0, 0}), (TPoint{100, 50}));
  // At this distance the depth of a point hardly moves its pixel, so the flat view looks like a
  // parallel projection.
  EXPECT_EQ(V.GetCameraDistance(), 1e8f);
}

TEST(ViewportProjection, MarginWidensTheFitButNotTheStoredBox) {
  TVeskViewport V;
  V.SetMargin(10);
  FitBox(V, fvBodyplan, UnitMin, UnitMax);
  EXPECT_EQ(V.GetMin(), UnitMin);
  EXPECT_EQ(V.GetMax(), UnitMax);
  // A margin of 10 adds a tenth of the extent on both sides: 2 + 2 × 0.2 = 2.4, which gives 41.25
  // pixels per unit.
  EXPECT_FLOAT_EQ(V.GetScale(), 0.99f * 100 / 2.4f);
  // Negative margins are stored as 0.
  V.SetMargin(-3);
  EXPECT_EQ(V.GetMargin(), 0);
  EXPECT_FLOAT_EQ(V.GetScale(), 49.5f);  // zoom 1: the margin change fits anew
}

struct TDirectionCase {
  TVeskViewType Type;
  T3DCoordinate Right;  // a step that moves the point right on the screen
  T3DCoordinate Up;     // a step that moves it up
  float Angle, Elevation;
};

class ViewDirections : public ::testing::TestWithParam<TDirectionCase> {};

// The scale is 0.99 × 100 / 10 = 9.9, so a step of 3 units moves a point about 30 pixels, well
// over the 20 asked for. Pixel rows count downwards, so a step up must make Y smaller, and the
// other coordinate may change only by rounding.
TEST_P(ViewDirections, ScreenAxesFollowTheViewType) {
  const TDirectionCase& C = GetParam();
  TVeskViewport V;
  FitBox(V, C.Type, T3DCoordinate{-5, -5, -5}, T3DCoordinate{5, 5, 5});
  EXPECT_EQ(V.GetAngle(), C.Angle);
  EXPECT_EQ(V.GetElevation(), C.Elevation);
  const TPoint O = V.ProjectToScreen(T3DCoordinate{0, 0, 0});
  const TPoint R = V.ProjectToScreen(C.Right);
  const TPoint U = V.ProjectToScreen(C.Up);
  EXPECT_GT(R.X, O.X + 20);
  EXPECT_NEAR(R.Y, O.Y, 1);
  EXPECT_LT(U.Y, O.Y - 20);
  EXPECT_NEAR(U.X, O.X, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Presets, ViewDirections,
    ::testing::Values(TDirectionCase{fvBodyplan, {0, 3, 0}, {0, 0, 3}, 0, 0},
                      TDirectionCase{fvProfile, {3, 0, 0}, {0, 0, 3}, 90, 0},
                      TDirectionCase{fvPlan, {3, 0, 0}, {0, 3, 0}, 90, 90}));

struct TLensCase {
  TVeskCameraType Camera;
  float FocalLength;
  float FieldOfView;
};

class Lenses : public ::testing::TestWithParam<TLensCase> {};

TEST_P(Lenses, FocalLengthGivesTheAngleOfView) {
  const TLensCase& C = GetParam();
  EXPECT_EQ(CameraFocalLength(C.Camera), C.FocalLength);
  EXPECT_NEAR(CameraFieldOfView(C.Camera), C.FieldOfView, 0.01);
  TVeskViewport V;
  V.SetCameraType(C.Camera);
  EXPECT_NEAR(V.GetFieldOfView(), C.FieldOfView, 0.01);
}

// The angles agree with atan(35 / focal length): 35 / 50 = 0.7 gives 34.99 degrees. The last case
// passes a value outside the table and gets the standard lens.
INSTANTIATE_TEST_SUITE_P(Table, Lenses,
                         ::testing::Values(TLensCase{ftWide, 20, 60.26f}, TLensCase{ftStandard, 50, 34.99f},
                                           TLensCase{ftShortTele, 90, 21.25f}, TLensCase{ftMediumTele, 130, 15.07f},
                                           TLensCase{ftFarTele, 200, 9.93f},
                                           TLensCase{static_cast<TVeskCameraType>(9), 50, 34.99f}));

TEST(ViewportProjection, PerspectiveDistanceGrowsWithTheBoxUpToALimit) {
  TVeskViewport V;
  FitBox(V, fvPerspective, UnitMin, UnitMax);
  const float T = std::atan(34.99202f * 3.14159265f / 180);
  // The square root of 8 is the diagonal of a 2 × 2 square, made of two sides of the cube, and not
  // the space diagonal, which would be the root of 12.
  EXPECT_NEAR(V.GetCameraDistance(), 1.5f * std::sqrt(8.0f) / T, 1e-3);
  EXPECT_EQ(V.GetCameraLocation().X, 1 + V.GetCameraDistance());
  // The side of 40000 alone would ask for about 109000 units, so the limit of 1e5 applies.
  FitBox(V, fvPerspective, T3DCoordinate{0, 0, 0}, T3DCoordinate{10, 40000, 20000});
  EXPECT_EQ(V.GetCameraDistance(), 1e5f);
}

// The body plan looks along X, so any point with the camera's X has no distance to divide by. It
// gets the fixed pixel (0, 0) instead of an infinite one.
TEST(ViewportProjection, APointAtTheEyeProjectsToTheOrigin) {
  TVeskViewport V;
  FitBox(V, fvBodyplan, UnitMin, UnitMax);
  const float D = V.GetCameraLocation().X;
  EXPECT_EQ(V.ProjectToScreen(T3DCoordinate{D, 0.5f, 0.5f}), (TPoint{0, 0}));
}

TEST(ViewportProjection, FarPointsAreClampedToThePixelRange) {
  TVeskViewport V;
  FitBox(V, fvProfile, UnitMin, UnitMax);
  // X to the right and Z downwards both lead to large positive pixels. Converting such a float to
  // int is undefined in C++, so the value has to be limited before the conversion.
  const TPoint P = V.ProjectToScreen(T3DCoordinate{1e30f, 0, -1e30f});
  EXPECT_EQ(P.X, INT32_MAX);
  EXPECT_EQ(P.Y, INT32_MAX);
}

TEST(ViewportProjection, ABoxFlatInOneScreenDirectionTakesTheOtherOnesScale) {
  TVeskViewport V;
  // A single station seen from the side: no extent along X.
  FitBox(V, fvProfile, T3DCoordinate{4, -1, 0}, T3DCoordinate{4, 1, 2});
  EXPECT_FLOAT_EQ(V.GetScale(), 0.99f * 100 / 2);
  // Fitting again must give the same scale; a fit that built on its own previous result would
  // drift here.
  V.Resize();
  V.Resize();
  EXPECT_FLOAT_EQ(V.GetScale(), 0.99f * 100 / 2);
  FitBox(V, fvProfile, T3DCoordinate{4, 0, 1}, T3DCoordinate{4, 0, 1});
  // With no extent in either direction nothing is left to divide by, and the scale is the bare
  // factor 0.99.
  EXPECT_FLOAT_EQ(V.GetScale(), 0.99f);
}

struct TRoundTripCase {
  TVeskViewType Type;
  T3DCoordinate P;
  float U, V;  // the point's two coordinates of the view plane
};

class ScreenToModelRoundTrip : public ::testing::TestWithParam<TRoundTripCase> {};

// A pixel is a whole number, so the way back can miss by up to one pixel, which is 1 / (zoom ×
// scale) model units. For the body plan the fit gives 0.99 × 400 / 6 = 66 pixels per unit before
// zooming. Pan and zoom are set so that undoing them is tested too.
TEST_P(ScreenToModelRoundTrip, GivesBackThePointWithinAPixel) {
  const TRoundTripCase& C = GetParam();
  TVeskViewport V;
  FitBox(V, C.Type, T3DCoordinate{0, -3, 0}, T3DCoordinate{20, 3, 4}, 400, 300);
  V.SetPan(17, -9);
  V.ZoomIn();
  V.ZoomIn();
  const float Pixel = 1 / (V.GetZoom() * V.GetScale());
  float U, W;
  V.ScreenToModel(V.ProjectToScreen(C.P), U, W);
  EXPECT_NEAR(U, C.U, Pixel);
  EXPECT_NEAR(W, C.V, Pixel);
}

// The coordinate along the line of sight cannot be recovered and is not compared: X in the body
// plan, Y in the profile and Z in the plan.
INSTANTIATE_TEST_SUITE_P(Views, ScreenToModelRoundTrip,
                         ::testing::Values(TRoundTripCase{fvBodyplan, {7, 2.5f, 1.25f}, 2.5f, 1.25f},
                                           TRoundTripCase{fvBodyplan, {15, -2, 3.5f}, -2, 3.5f},
                                           TRoundTripCase{fvProfile, {12.5f, 1, 0.75f}, 12.5f, 0.75f},
                                           TRoundTripCase{fvProfile, {0.1f, -3, 4}, 0.1f, 4},
                                           TRoundTripCase{fvPlan, {18, -2.25f, 2}, 18, -2.25f},
                                           TRoundTripCase{fvPlan, {3, 2.9f, 0}, 3, 2.9f}));

TEST(ViewportProjection, ScreenToModelWithoutScaleIsZero) {
  TVeskViewport V;
  // Starts away from zero, so the test shows that both results are written even without a scale.
  float U = 5, W = 5;
  V.ScreenToModel(TPoint{10, 10}, U, W);
  EXPECT_EQ(U, 0);
  EXPECT_EQ(W, 0);
}

TEST(ViewportProjection, RotateFromCameraUndoesRotateToCamera) {
  TVeskViewport V;
  FitBox(V, fvPerspective, UnitMin, UnitMax);
  // Two oblique angles mix all three axes, so a wrong sign or a wrong order of the rotations
  // cannot cancel out.
  V.SetAngle(37);
  V.SetElevation(-12);
  const T3DCoordinate P{0.3f, -0.7f, 0.9f};
  T3DCoordinate Q, R;
  V.RotateToCamera(P, Q);
  V.RotateFromCamera(Q, R);
  EXPECT_NEAR(R.X, P.X, 1e-6);
  EXPECT_NEAR(R.Y, P.Y, 1e-6);
  EXPECT_NEAR(R.Z, P.Z, 1e-6);
}

TEST(ViewportProjection, DepthRunsFromFarToNear) {
  TVeskViewport V;
  FitBox(V, fvBodyplan, UnitMin, UnitMax);
  // The depth range is set by hand to the front and back faces of the cube. X = 1 then gives (1 +
  // 1) / 2 = 1 and X = -1 gives 0; with the factor 1.004 the front face gives (1.004 + 1) / 2 =
  // 1.002.
  V.DepthNear = 1;
  V.DepthFar = -1;
  TVeskProjectedVertex Near, Far, Offset;
  V.ProjectWithDepth(T3DCoordinate{1, 0, 0}, Near);
  V.ProjectWithDepth(T3DCoordinate{-1, 0, 0}, Far);
  V.ProjectWithDepthOffset(T3DCoordinate{1, 0, 0}, Offset, 1.004f);
  EXPECT_NEAR(Near.Depth, 1, 1e-6);
  EXPECT_NEAR(Far.Depth, 0, 1e-6);
  EXPECT_NEAR(Offset.Depth, 1.002, 1e-5);  // lines drawn with the offset win the depth test
  // Both ways of projecting must agree on the pixel, or shaded faces and lines would not line up.
  EXPECT_EQ(TPoint({Near.X, Near.Y}), V.ProjectToScreen(T3DCoordinate{1, 0, 0}));
}
