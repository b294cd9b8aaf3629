#include <gtest/gtest.h>

#include <cmath>

#include "viewport/viewport.h"
#include "viewport_fixture.h"

namespace {

const T3DCoordinate BoxMin{0, -2, 0}, BoxMax{10, 2, 3};

}  // namespace

struct TPanStep {
  bool In;
  TPoint Before, After;
};

class ZoomPanRounding : public ::testing::TestWithParam<TPanStep> {};

// The pan offset scales with the zoom step (the Single 1.02, a little below 1.02)
// and is rounded to the nearest pixel.
TEST_P(ZoomPanRounding, ScalesThePanWithTheZoom) {
  const TPanStep& S = GetParam();
  TVeskViewport V;
  FitBox(V, fvProfile, BoxMin, BoxMax);
  V.SetPan(S.Before.X, S.Before.Y);
  S.In ? V.ZoomIn() : V.ZoomOut();
  EXPECT_EQ(V.GetPan(), S.After);
  EXPECT_FLOAT_EQ(V.GetZoom(), S.In ? 1.02f : 1 / 1.02f);
}

INSTANTIATE_TEST_SUITE_P(Table, ZoomPanRounding,
                         ::testing::Values(TPanStep{true, {10, -7}, {10, -7}}, TPanStep{true, {25, 75}, {25, 76}},
                                           TPanStep{true, {-75, 125}, {-76, 127}},
                                           TPanStep{false, {51, -51}, {50, -50}},
                                           TPanStep{false, {153, 10}, {150, 10}},
                                           TPanStep{false, {0, 0}, {0, 0}}));

TEST(ViewportZoom, TheModelPointAtTheScreenCentreStaysPut) {
  TVeskViewport V;
  FitBox(V, fvProfile, BoxMin, BoxMax);
  V.SetPan(40, -20);
  const TPoint C = V.GetScreenCenter();
  float U0, W0, U1, W1;
  V.ScreenToModel(C, U0, W0);
  V.ZoomIn();
  V.ScreenToModel(C, U1, W1);
  // Only the rounding of the pan offset moves it, by half a pixel at most.
  const float HalfPixel = 0.5f / (V.GetZoom() * V.GetScale());
  EXPECT_NEAR(U1, U0, HalfPixel * 1.01f);
  EXPECT_NEAR(W1, W0, HalfPixel * 1.01f);
}

// The limit is an absolute zoom factor: zooming in goes on until the projected box
// nears the edge of the safe integer range, far beyond a few dozen steps.
TEST(ViewportZoom, ZoomInStopsAtTheMaximumZoom) {
  TVeskViewport V;
  FitBox(V, fvProfile, BoxMin, BoxMax);
  const float Max = V.GetMaxZoom();
  EXPECT_GT(Max, 1000);
  for (int I = 0; I < 2000; ++I) V.ZoomIn();
  EXPECT_LE(V.GetZoom(), V.GetMaxZoom() * 1.0001f);
  EXPECT_GT(V.GetZoom(), 1000);
  const float Reached = V.GetZoom();
  V.ZoomIn();
  EXPECT_NEAR(V.GetZoom(), Reached, Reached * 1e-3);
  // Every corner still projects inside the 32-bit range with room to spare.
  const TPoint P = V.ProjectToScreen(BoxMax);
  EXPECT_LT(std::abs(static_cast<int64_t>(P.X)), int64_t(1) << 30);
}

TEST(ViewportZoom, ZoomOutHasNoLowerLimit) {
  TVeskViewport V;
  FitBox(V, fvPlan, BoxMin, BoxMax);
  for (int I = 0; I < 500; ++I) V.ZoomOut();
  EXPECT_GT(V.GetZoom(), 0);
  EXPECT_LT(V.GetZoom(), 1e-4);
}

TEST(ViewportZoom, ZoomExtentsResetsZoomAndPan) {
  TVeskViewport V;
  FitBox(V, fvPlan, BoxMin, BoxMax);
  V.ZoomIn();
  V.SetPan(5, 5);
  V.ZoomExtents();
  EXPECT_EQ(V.GetZoom(), 1);
  EXPECT_EQ(V.GetPan(), (TPoint{0, 0}));
}

TEST(ViewportZoom, WithoutAnExtentsHandlerZoomExtentsDoesNothing) {
  TVeskViewport V;
  FitBox(V, fvPlan, BoxMin, BoxMax);
  V.ZoomIn();
  V.OnRequestExtents = nullptr;
  V.ZoomExtents();
  EXPECT_FLOAT_EQ(V.GetZoom(), 1.02f);
}

TEST(ViewportSetters, ViewTypeChangeResetsZoomAndPanOnlyWhenItChanges) {
  TVeskViewport V;
  FitBox(V, fvProfile, BoxMin, BoxMax);
  int Changes = 0;
  V.OnChangeViewType = [&Changes](TVeskViewport*) { ++Changes; };
  V.ZoomIn();
  V.SetPan(3, 4);
  V.SetViewType(fvProfile);
  EXPECT_FLOAT_EQ(V.GetZoom(), 1.02f);
  EXPECT_EQ(Changes, 0);
  V.SetViewType(fvPlan);
  EXPECT_EQ(V.GetZoom(), 1);
  EXPECT_EQ(V.GetPan(), (TPoint{0, 0}));
  EXPECT_EQ(Changes, 1);
}

TEST(ViewportSetters, SetViewTypeFiresItsEventsInOrder) {
  TVeskViewport V;
  V.SetFrameSize(200, 100);
  std::string Order;
  V.OnRequestBackgroundImage = [&Order](TVeskViewport*) { Order += "B"; };
  V.OnRequestExtents = [&Order](TVeskViewport*, T3DCoordinate& A, T3DCoordinate& B) {
    Order += "E";
    A = BoxMin;
    B = BoxMax;
  };
  V.OnChangeViewType = [&Order, &V](TVeskViewport*) { Order += V.GetScale() > 0 ? "C" : "c"; };
  V.SetViewType(fvBodyplan);
  EXPECT_EQ(Order, "BEC");
  EXPECT_EQ(V.GetMax(), BoxMax);
}

TEST(ViewportSetters, AnglesRefitOnlyWhenTheyChangeAndScrollBarsFollow) {
  TFakeScrollBar H, E;  // outlive the viewport, which unbinds them when it goes
  TVeskViewport V;
  TCountingHost Host;
  V.SetHost(&Host);
  V.SetHorScrollbar(&H);
  V.SetVertScrollbar(&E);
  EXPECT_EQ(H.Min, -180);
  EXPECT_EQ(H.Max, 180);
  EXPECT_EQ(H.Position, 20);
  EXPECT_TRUE(H.Visible);
  const int Before = Host.Invalidates;
  V.SetAngle(20);
  EXPECT_EQ(Host.Invalidates, Before);
  V.SetAngle(200);
  EXPECT_EQ(V.GetAngle(), 200);
  EXPECT_EQ(H.Position, 180);
  EXPECT_EQ(Host.Invalidates, Before + 1);
  E.Drag(-45);
  EXPECT_EQ(V.GetElevation(), -45);
  V.SetViewType(fvBodyplan);
  EXPECT_FALSE(H.Visible);
  EXPECT_FALSE(E.Visible);
  EXPECT_EQ(H.Position, 0);
  V.SetHorScrollbar(nullptr);
  EXPECT_FALSE(H.OnChange);
  V.SetHost(nullptr);
}

TEST(ViewportSetters, NonFiniteAnglesAreRefused) {
  TVeskViewport V;
  V.SetAngle(std::nanf(""));
  V.SetElevation(INFINITY);
  EXPECT_EQ(V.GetAngle(), 20);
  EXPECT_EQ(V.GetElevation(), 20);
}

TEST(ViewportSetters, ModeAndPanRepaintOnlyWhenChanged) {
  TVeskViewport V;
  TCountingHost Host;
  V.SetHost(&Host);
  V.SetViewportMode(vmWireFrame);
  V.SetPan(0, 0);
  EXPECT_EQ(Host.Refreshes, 0);
  V.SetViewportMode(vmShade);
  V.SetPan(1, 0);
  EXPECT_EQ(Host.Refreshes, 2);
  V.SetHost(nullptr);
}

TEST(ViewportSetters, ResizeFitsAnewKeepingZoomAndPan) {
  TVeskViewport V;
  TCountingHost Host;
  V.SetHost(&Host);
  FitBox(V, fvProfile, BoxMin, BoxMax);
  V.ZoomIn();
  V.SetPan(7, 8);
  const float Scale = V.GetScale();
  Host.Width = 400;
  Host.Height = 200;
  V.Resize();
  EXPECT_FLOAT_EQ(V.GetScale(), 2 * Scale);
  EXPECT_FLOAT_EQ(V.GetZoom(), 1.02f);
  EXPECT_EQ(V.GetPan(), (TPoint{7, 8}));
  V.SetHost(nullptr);
}
