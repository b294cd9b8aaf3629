// The background-picture edit modes of the mouse: placing the origin by dragging,
// setting the scale from a typed coordinate, picking the transparent colour, and
// how a right click ends a mode. The viewport runs without a window here, with a
// picture layer that only records what is done to it.

#include <gtest/gtest.h>

#include <cmath>

#include "foundation/user_strings.h"
#include "support/scripted_input_query.h"
#include "support/scripted_messages.h"
#include "viewport_fixture.h"

namespace {

// A 100 × 50 picture whose pixels are their own coordinates as colours; four
// screen pixels per picture pixel.
class TRecordingLayer : public TVeskBackgroundLayer {
public:
  TPoint Origin{10, 20};
  float Scale = 0.5f;
  bool Transparent = false;
  TColor TransparentColor = 0;

  bool HasPicture() const override { return true; }
  void Draw(TVeskViewport&) override {}
  TPoint GetOrigin() const override { return Origin; }
  void SetOrigin(const TPoint& P) override { Origin = P; }
  float GetScale() const override { return Scale; }
  void SetScale(float S) override { Scale = S; }
  int PictureWidth() const override { return 100; }
  int PictureHeight() const override { return 50; }
  TColor PicturePixel(int X, int Y) const override { return RGBColor(X, Y, 7); }
  void SetTransparent(bool T) override { Transparent = T; }
  void SetTransparentColor(TColor C) override { TransparentColor = C; }
  TPoint ScreenToPicture(const TVeskViewport&, const TPoint& P) const override { return TPoint{P.X / 4, P.Y / 4}; }
};

class EditModes : public ::testing::Test {
protected:
  void SetUp() override {
    V.SetHost(&Host);
    Host.Width = 200, Host.Height = 100;
    FitBox(V, fvProfile, T3DCoordinate{-10, 0, -5}, T3DCoordinate{10, 0, 5}, 200, 100);
    V.SetBackgroundLayer(&Layer);
    V.OnMouseDown = [this](TVeskViewport*, TMouseButton, TShiftState, int, int) { ++OwnerDowns; };
    V.OnMouseUp = [this](TVeskViewport*, TMouseButton, TShiftState, int, int) { ++OwnerUps; };
    V.OnChangeBackground = [this](TVeskViewport*) { ++Changes; };
  }
  // Screen pixels per picture pixel at the present zoom.
  float PixelsPerPicturePixel() const { return V.GetScale() * V.GetZoom() * Layer.Scale; }

  TCountingHost Host;
  TVeskViewport V;
  TRecordingLayer Layer;
  int OwnerDowns = 0, OwnerUps = 0, Changes = 0;
};

}  // namespace

TEST_F(EditModes, EachModeShowsItsCursor) {
  const TVeskViewportCursor Expected[] = {crViewportCrosshair, crSetOrigin, crSetScale, crTransparentColor,
                                          crViewportCrosshair};
  for (uint8_t Mode = 0; Mode < 5; ++Mode) {
    V.SetBackgroundEditMode(Mode);
    EXPECT_EQ(Host.Shape, Expected[Mode]) << int(Mode);
  }
}

TEST_F(EditModes, ARightClickEndsAModeWithoutReachingTheOwner) {
  V.SetBackgroundEditMode(3);
  V.MouseDown(mbRight, ssRight, 50, 50);
  EXPECT_EQ(V.GetBackgroundEditMode(), 0);
  EXPECT_EQ(OwnerDowns, 0);
  EXPECT_EQ(Host.Shape, crViewportCrosshair);
  V.MouseDown(mbRight, ssRight, 50, 50);
  EXPECT_EQ(OwnerDowns, 1);
  EXPECT_FALSE(V.GetPanOrZoomActive());
}

TEST_F(EditModes, AnOriginDragAddsUpMovesSmallerThanAPicturePixel) {
  V.SetBackgroundEditMode(1);
  V.MouseDown(mbLeft, ssLeft, 40, 40);
  EXPECT_EQ(V.GetSavedBackgroundOrigin(), (TPoint{10, 20}));
  for (int X = 41; X <= 43; ++X) V.MouseMove(ssLeft, X, 40);
  EXPECT_EQ(Layer.Origin, (TPoint{10, 20})) << "three screen pixels are less than one picture pixel";
  V.MouseMove(ssLeft, 44, 40);
  EXPECT_EQ(Layer.Origin, (TPoint{9, 20})) << "the picture follows the mouse";
  V.MouseMove(ssLeft, 44, 33);
  EXPECT_EQ(Layer.Origin, (TPoint{9, 22}));
  V.MouseUp(mbLeft, 0, 44, 33);
  EXPECT_EQ(V.GetBackgroundEditMode(), 0);
  EXPECT_EQ(Changes, 1);
  EXPECT_EQ(OwnerDowns + OwnerUps, 0);
}

TEST_F(EditModes, AClickWithoutMovingKeepsTheOriginMode) {
  V.SetBackgroundEditMode(1);
  V.MouseDown(mbLeft, ssLeft, 40, 40);
  V.MouseUp(mbLeft, 0, 40, 40);
  EXPECT_EQ(V.GetBackgroundEditMode(), 1);
  EXPECT_EQ(Changes, 0);
}

TEST_F(EditModes, TheTypedCoordinateSetsTheScaleAlongTheFartherAxis) {
  TScriptedInputQuery Queries;
  Queries.Answer("25, 0");
  const TPoint O = V.ProjectToScreen(T3DCoordinate{0, 0, 0});
  const float K = PixelsPerPicturePixel();
  const int Dx = static_cast<int>(std::nearbyint(-40 / K));
  V.SetBackgroundEditMode(2);
  V.MouseDown(mbLeft, ssLeft, O.X + 40, O.Y + 1);
  ASSERT_EQ(Queries.Asked.size(), 1u);
  EXPECT_EQ(Queries.Asked[0].Caption, Userstring(91));
  EXPECT_EQ(Queries.Asked[0].Prompt, Userstring(196) + ":");
  EXPECT_NE(Queries.Asked[0].Proposed.find(", "), std::string::npos);
  EXPECT_FLOAT_EQ(Layer.Scale, 25.0f / -Dx);
  EXPECT_EQ(V.GetBackgroundEditMode(), 0);
  EXPECT_EQ(Changes, 1);
}

TEST_F(EditModes, AnInvalidOrUselessScaleIsRefusedAndTheModeStays) {
  TScriptedMessages Messages;
  TScriptedInputQuery Queries;
  const TPoint O = V.ProjectToScreen(T3DCoordinate{0, 0, 0});
  for (const char* Answer : {"12.5", "x, 3", "0, 0", "-4, 1", "1e999, 0"}) {
    Queries.Answer(Answer);
    V.SetBackgroundEditMode(2);
    V.MouseDown(mbLeft, ssLeft, O.X + 40, O.Y);
    EXPECT_EQ(Layer.Scale, 0.5f) << Answer;
    EXPECT_EQ(V.GetBackgroundEditMode(), 2) << Answer;
  }
  ASSERT_EQ(Messages.Shown.size(), 5u);
  EXPECT_EQ(Messages.Shown[0].Text, Userstring(197) + "!");
  EXPECT_EQ(Messages.Shown[0].DlgType, mtError);
  EXPECT_EQ(Changes, 0);
}

TEST_F(EditModes, ACancelledQueryOrAClickOnTheOriginChangesNothing) {
  TScriptedInputQuery Queries;
  Queries.Cancel();
  V.SetBackgroundEditMode(2);
  const TPoint O = V.ProjectToScreen(T3DCoordinate{0, 0, 0});
  V.MouseDown(mbLeft, ssLeft, O.X, O.Y);
  EXPECT_EQ(Queries.Asked.size(), 0u) << "no distance to scale by";
  V.MouseDown(mbLeft, ssLeft, O.X + 30, O.Y);
  EXPECT_EQ(Queries.Asked.size(), 1u);
  EXPECT_EQ(Layer.Scale, 0.5f);
  EXPECT_EQ(V.GetBackgroundEditMode(), 2);
}

TEST_F(EditModes, PickingTheTransparentColourInsideAndOutsideThePicture) {
  const TPoint O = V.ProjectToScreen(T3DCoordinate{0, 0, 0});
  const float K = PixelsPerPicturePixel();
  V.SetBackgroundEditMode(3);
  V.MouseDown(mbLeft, ssLeft, O.X + 30, O.Y - 10);
  const int Dx = static_cast<int>(std::nearbyint(-30 / K)), Dy = static_cast<int>(std::nearbyint(10 / K));
  EXPECT_TRUE(Layer.Transparent);
  EXPECT_EQ(Layer.TransparentColor, RGBColor(10 - Dx, 20 - Dy, 7));
  EXPECT_EQ(V.GetBackgroundEditMode(), 0);
  V.SetBackgroundEditMode(3);
  V.MouseDown(mbLeft, ssLeft, O.X - 90, O.Y);  // left of the picture's first column
  EXPECT_FALSE(Layer.Transparent);
  EXPECT_EQ(Changes, 2);
}

TEST_F(EditModes, WithoutAModeTheLeftButtonReachesTheOwner) {
  V.MouseDown(mbLeft, ssLeft, 10, 10);
  V.MouseUp(mbLeft, 0, 10, 10);
  EXPECT_EQ(OwnerDowns, 1);
  EXPECT_EQ(OwnerUps, 1);
}

TEST_F(EditModes, AnAbsurdAngleIsBroughtBackWithoutLooping) {
  V.SetViewType(fvPerspective);
  V.SetAngle(3e38f);
  V.MouseDown(mbMiddle, ssMiddle, 0, 0);
  V.MouseMove(ssMiddle, 4, 0);
  EXPECT_GE(V.GetAngle(), -180);
  EXPECT_LE(V.GetAngle(), 180);
}
