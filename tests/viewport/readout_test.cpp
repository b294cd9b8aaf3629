/*
 * Checks the small box that shows the model coordinates under the cursor: its decimals, its text,
 * its place and look, and when it appears or goes away. The tests attach a counting host to a
 * viewport, fit a box and turn the coordinates on. Where the box itself is examined, Paint runs
 * before the readout is drawn, as the box is a lightened piece of the painted frame. The viewport
 * is detached from its host at the end of each test.
 */
#include <gtest/gtest.h>

#include "viewport/viewport.h"
#include "viewport_fixture.h"

namespace {

// A profile box whose visible range (the smaller of width and height seen) is
// about 10.1 × Size units on a 200 × 100 window.
void ShowProfile(TVeskViewport& V, TCountingHost& Host, float Size) {
  V.SetHost(&Host);
  FitBox(V, fvProfile, T3DCoordinate{0, 0, 0}, T3DCoordinate{20 * Size, 0, 10 * Size});
  V.SetShowCoordinates(true);
}

}  // namespace

struct TDecimalsCase {
  float Size;
  int Decimals;
};

class ReadoutDecimals : public ::testing::TestWithParam<TDecimalsCase> {};

TEST_P(ReadoutDecimals, FollowTheVisibleRange) {
  TCountingHost Host;
  TVeskViewport V;
  ShowProfile(V, Host, GetParam().Size);
  EXPECT_EQ(V.CoordinateReadoutDecimals(), GetParam().Decimals);
  V.SetHost(nullptr);
}

// The visible ranges are about 10.1, 0.0101, 50500 and 0.000101 units. A range a thousand times
// smaller gets three more decimals, and a very large one stops at 0 instead of going negative.
INSTANTIATE_TEST_SUITE_P(Table, ReadoutDecimals,
                         ::testing::Values(TDecimalsCase{1, 3}, TDecimalsCase{0.001f, 6}, TDecimalsCase{5000, 0},
                                           TDecimalsCase{1e-5f, 8}));

TEST(CoordinateReadout, TextNamesTheAxesOfTheView) {
  TCountingHost Host;
  TVeskViewport V;
  ShowProfile(V, Host, 1);
  const TPoint P = V.ProjectToScreen(T3DCoordinate{5, 0, 2.5f});
  float U, W;
  V.ScreenToModel(P, U, W);
  EXPECT_EQ(V.CoordinateReadoutText(P.X, P.Y).substr(0, 2), "X=");
  EXPECT_NE(V.CoordinateReadoutText(P.X, P.Y).find(",   Z="), std::string::npos);
  const TPoint Origin = V.ProjectToScreen(T3DCoordinate{0, 0, 0});
  EXPECT_EQ(V.CoordinateReadoutText(Origin.X, Origin.Y), "X=0.000,   Z=0.000");
  V.SetHost(nullptr);
}

TEST(CoordinateReadout, BoxSitsTopRightAndLightensTheFrame) {
  TCountingHost Host;
  TVeskViewport V;
  ShowProfile(V, Host, 1);
  V.SetColor(clBlack);
  V.Paint();
  V.DrawCoordinateReadout(50, 50);
  const Bitmap* Box = V.GetCoordinateReadout();
  ASSERT_NE(Box, nullptr);
  const TRect R = V.GetCoordinateReadoutRect();
  // The window is 200 pixels wide, so the box keeps 5 pixels from the right edge as well as from
  // the top.
  EXPECT_EQ(R.Right, 195);
  EXPECT_EQ(R.Top, 5);
  EXPECT_EQ(R.Width(), Box->Width());
  // Black lightens to (255 × 145) >> 8 = 144 in every channel.
  EXPECT_EQ(Box->GetPixel(Box->Width() - 3, Box->Height() - 3), RGBColor(144, 144, 144));
  EXPECT_GT(Host.OverlayUpdates, 0);
  // The frame under the box is untouched, so taking it away restores it exactly.
  EXPECT_EQ(V.GetPanelBitmap().GetPixel(R.Left + 3, R.Top + 3), clBlack);
  V.MouseLeave();
  EXPECT_EQ(V.GetCoordinateReadout(), nullptr);
  V.SetHost(nullptr);
}

TEST(CoordinateReadout, NeverInPerspectiveOrWhenSwitchedOff) {
  TCountingHost Host;
  TVeskViewport V;
  V.SetHost(&Host);
  FitBox(V, fvPerspective, T3DCoordinate{0, 0, 0}, T3DCoordinate{1, 1, 1});
  V.SetShowCoordinates(true);
  V.Paint();
  V.DrawCoordinateReadout(10, 10);
  EXPECT_EQ(V.GetCoordinateReadout(), nullptr);
  // The same viewport shows the box once it leaves perspective, so it was the view type that held
  // it back.
  V.SetViewType(fvPlan);
  V.Paint();
  V.DrawCoordinateReadout(10, 10);
  EXPECT_NE(V.GetCoordinateReadout(), nullptr);
  // Switching off removes the box at once, without another Paint, and the later draw request must
  // not bring it back.
  V.SetShowCoordinates(false);
  EXPECT_EQ(V.GetCoordinateReadout(), nullptr);
  V.DrawCoordinateReadout(10, 10);
  EXPECT_EQ(V.GetCoordinateReadout(), nullptr);
  V.SetHost(nullptr);
}

TEST(CoordinateReadout, FrameEndsWithTheReadoutUnderTheCursor) {
  TCountingHost Host;
  TVeskViewport V;
  ShowProfile(V, Host, 1);
  // Paint asks the host for the cursor and draws the readout itself, with no mouse event needed.
  // At X = 250 the cursor is outside the 200 pixel window, so the next Paint has to drop the
  // earlier box.
  Host.Cursor = TPoint{20, 20};
  V.Paint();
  EXPECT_NE(V.GetCoordinateReadout(), nullptr);
  Host.Cursor = TPoint{250, 20};
  V.Paint();
  EXPECT_EQ(V.GetCoordinateReadout(), nullptr);
  V.SetHost(nullptr);
}
