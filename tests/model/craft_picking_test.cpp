// Picking with the mouse, dragging the active control point and nudging it with
// the arrow keys, driven through the model's mouse and key operations on views
// rendered off-screen.

#include <cmath>

#include "craft_picking_fixture.h"
#include "model/undo.h"

struct TToleranceCase {
  int DX, DY;
  bool Hit;
};

class PickTolerance : public CraftPickingTest, public ::testing::WithParamInterface<TToleranceCase> {};

TEST_P(PickTolerance, ThreePixelsHitFourMiss) {
  const TToleranceCase Case = GetParam();
  TVeskSubdivisionControlPoint* P = Point(Middle);
  const TPoint S = Screen(P);
  Press(S.X + Case.DX, S.Y + Case.DY);
  EXPECT_EQ(P->FGetSelected(), Case.Hit);
  EXPECT_EQ(Model->GetActiveControlPoint() == P, Case.Hit);
  EXPECT_EQ(Model->DragArmed, Case.Hit);
}

INSTANTIATE_TEST_SUITE_P(Offsets, PickTolerance,
                         ::testing::Values(TToleranceCase{0, 0, true}, TToleranceCase{3, 0, true},
                                           TToleranceCase{0, -3, true}, TToleranceCase{2, 2, true},
                                           TToleranceCase{4, 0, false}, TToleranceCase{0, 4, false},
                                           TToleranceCase{3, 3, false}));

TEST_F(CraftPickingTest, PointWinsOverEdgeAndEdgeOverFace) {
  Model->GetDisplay().SetShowInteriorEdges(true);
  const TPoint S = Screen(Point(Middle));
  EXPECT_TRUE(Press(S.X, S.Y));
  EXPECT_EQ(Model->GetSelectedControlPointCount(), 1);
  EXPECT_EQ(Model->GetSelectedControlEdgeCount(), 0);
  // Half way to the next point of the row lies the edge between them.
  const TPoint N = Screen(Point(Middle + 1));
  EXPECT_TRUE(Press((S.X + N.X) / 2, (S.Y + N.Y) / 2));
  EXPECT_EQ(Model->GetSelectedControlEdgeCount(), 1);
  EXPECT_EQ(Model->GetSelectedControlFaceCount(), 0);
  // The same press again toggles the edge off.
  EXPECT_TRUE(Press((S.X + N.X) / 2, (S.Y + N.Y) / 2));
  EXPECT_EQ(Model->GetSelectedControlEdgeCount(), 0);
}

TEST_F(CraftPickingTest, MarkerOnlyWhenNoControlElementIsHit) {
  Model->GetDisplay().SetShowMarkers(true);
  Model->GetDisplay().SetShowControlNet(true);
  const T3DCoordinate Under = Point(Middle)->FGetCoordinate();
  auto* Marker = TVeskCraftBase::Make<TVeskMarker>(Model.get());
  Marker->GetCurve().Add(SetCoordinate(Under.X, Under.Y, Under.Z));
  Marker->GetCurve().Add(SetCoordinate(Under.X, Under.Y, Under.Z + 3));
  Model->Markers.Add(Marker);
  View->Viewport.ZoomExtents();
  const TPoint S = Screen(Point(Middle));
  Press(S.X, S.Y);
  EXPECT_FALSE(Marker->GetSelected());
  // Above the hull only the marker is there.
  const TPoint Above = View->Viewport.ProjectToScreen(SetCoordinate(Under.X, Under.Y, Under.Z + 2.5f));
  EXPECT_TRUE(Press(Above.X, Above.Y));
  EXPECT_TRUE(Marker->GetSelected());
  Marker->Visible = false;
  Marker->SetSelected(false);
  EXPECT_FALSE(Press(Above.X, Above.Y));
  EXPECT_FALSE(Marker->GetSelected());
}

TEST_F(CraftPickingTest, CtrlClickDeselectsAndActivatesTheLastSelectedPoint) {
  const TPoint A = Screen(Point(Middle)), B = Screen(Point(Middle + 1)), C = Screen(Point(Middle + 2));
  Press(A.X, A.Y);
  Press(B.X, B.Y, ssCtrl);
  Press(C.X, C.Y, ssCtrl);
  EXPECT_EQ(Model->GetSelectedControlPointCount(), 3);
  EXPECT_EQ(Model->GetActiveControlPoint(), Point(Middle + 2));
  Press(B.X, B.Y, ssCtrl);
  EXPECT_EQ(Model->GetSelectedControlPointCount(), 2);
  EXPECT_FALSE(Point(Middle + 1)->FGetSelected());
  const int Last = Model->GetSelectedControlPointCount() - 1;
  EXPECT_EQ(Model->GetActiveControlPoint(), Model->GetSelectedControlPoint(Last));
  // A plain click keeps only the point clicked.
  Press(A.X, A.Y);
  EXPECT_EQ(Model->GetSelectedControlPointCount(), 1);
  EXPECT_EQ(Model->GetActiveControlPoint(), Point(Middle));
}

TEST_F(CraftPickingTest, DragStartsAtThreePixelsWithOneUndoSnapshot) {
  TVeskSubdivisionControlPoint* P = Point(Middle);
  const T3DCoordinate Start = P->FGetCoordinate();
  const TPoint S = Screen(P);
  Press(S.X, S.Y);
  const int Snapshots = Model->GetUndoCount();
  Move(S.X + 1, S.Y);
  Move(S.X + 2, S.Y);
  EXPECT_EQ(P->FGetCoordinate(), Start);
  EXPECT_FALSE(Model->PointDragged);
  EXPECT_EQ(Model->GetUndoCount(), Snapshots);
  Move(S.X + 3, S.Y);
  EXPECT_TRUE(Model->PointDragged);
  EXPECT_NE(P->FGetCoordinate().X, Start.X);
  EXPECT_EQ(P->FGetCoordinate().Y, Start.Y);  // the profile moves x and z only
  EXPECT_EQ(Model->GetUndoCount(), Snapshots + 1);
  EXPECT_TRUE(Model->GetFileChanged());
  for (int I = 4; I < 30; ++I) Move(S.X + I, S.Y + I / 2);
  Move(S.X + 30, S.Y + 15);
  EXPECT_EQ(Model->GetUndoCount(), Snapshots + 1);
  float U = 0, V = 0;
  View->Viewport.ScreenToModel(TPoint{S.X + 30, S.Y + 15}, U, V);
  EXPECT_EQ(P->FGetCoordinate().X, U);
  EXPECT_EQ(P->FGetCoordinate().Z, V);
  Release(S.X + 30, S.Y + 15);
  EXPECT_FALSE(Model->DragArmed);
  EXPECT_FALSE(Model->PointDragged);
  Move(S.X + 40, S.Y);
  EXPECT_EQ(P->FGetCoordinate().X, U);
  // The snapshot restores the point where the drag began.
  ASSERT_TRUE(Undo(*Model));
  EXPECT_EQ(Model->GetSurface().FGetControlPoint(Middle)->FGetCoordinate(), Start);
}

TEST_F(CraftPickingTest, DragNeedsTheLeftButtonAParallelViewAndEditModeZero) {
  TVeskSubdivisionControlPoint* P = Point(Middle);
  const T3DCoordinate Start = P->FGetCoordinate();
  const TPoint S = Screen(P);
  Press(S.X, S.Y);
  Model->MouseMove(View->Viewport, 0, S.X + 10, S.Y);
  EXPECT_EQ(P->FGetCoordinate(), Start);
  TModelView Perspective(*Model, fvPerspective);
  Move(S.X + 10, S.Y, &Perspective.Viewport);
  EXPECT_EQ(P->FGetCoordinate(), Start);
  // Another active point ends the drag.
  Model->SetActiveControlPoint(Point(0));
  Model->SetActiveControlPoint(P);
  Move(S.X + 10, S.Y);
  EXPECT_EQ(P->FGetCoordinate(), Start);
}

TEST_F(CraftPickingTest, BodyPlanDragOfAPointAtTheSplitMirrorsTheMouse) {
  Model->GetProjectSettings().SetDefaultSplitSection(false);
  Model->GetProjectSettings().SetSplitSectionLocation(5);
  TModelView BodyPlan(*Model, fvBodyplan);
  BodyPlan.Record();  // a click follows a frame, which tells the surface where the split is
  struct TCase {
    int Index;
    float Sign;
  };
  // Column 2 lies at x = 2.5 (shown mirrored), column 6 at x = 7.5.
  for (TCase Case : {TCase{2 * 9 + 2, -1}, TCase{2 * 9 + 6, 1}}) {
    TVeskSubdivisionControlPoint* P = Point(Case.Index);
    T3DCoordinate Q = P->FGetCoordinate();
    if (Case.Sign < 0) Q.Y = -Q.Y;
    const TPoint S = BodyPlan.Viewport.ProjectToScreen(Q);
    Press(S.X, S.Y, 0, &BodyPlan.Viewport);
    ASSERT_EQ(Model->GetActiveControlPoint(), P);
    Move(S.X + 5, S.Y - 5, &BodyPlan.Viewport);
    float U = 0, V = 0;
    BodyPlan.Viewport.ScreenToModel(TPoint{S.X + 5, S.Y - 5}, U, V);
    EXPECT_EQ(P->FGetCoordinate().Y, Case.Sign * U);
    EXPECT_EQ(P->FGetCoordinate().Z, V);
    Model->MouseUp(BodyPlan.Viewport, mbLeft, 0, 0, 0);
  }
}

TEST_F(CraftPickingTest, LockedPointWarnsOncePerDragAndStays) {
  TVeskSubdivisionControlPoint* P = Point(Middle);
  P->FSetLocked(true);
  const T3DCoordinate Start = P->FGetCoordinate();
  const TPoint S = Screen(P);
  const int Snapshots = Model->GetUndoCount();
  for (int Drag = 1; Drag <= 2; ++Drag) {
    Press(S.X, S.Y);
    for (int I = 1; I < 40; ++I) Move(S.X + I, S.Y);
    Release(S.X + 40, S.Y);
    ASSERT_EQ(static_cast<int>(Messages.Shown.size()), Drag);
    EXPECT_EQ(Messages.Shown.back().Text, "Locked points can not be moved!!");
    EXPECT_EQ(Messages.Shown.back().DlgType, mtWarning);
    EXPECT_EQ(Messages.Shown.back().Buttons, (TMsgDlgButtons{mbOK}));
  }
  EXPECT_EQ(P->FGetCoordinate(), Start);
  EXPECT_EQ(Model->GetUndoCount(), Snapshots);
  EXPECT_FALSE(Model->GetFileChanged());
  // Nudging it does nothing either.
  Key(39);
  EXPECT_EQ(P->FGetCoordinate(), Start);
  EXPECT_EQ(Model->GetUndoCount(), Snapshots);
  EXPECT_FALSE(Model->GetFileChanged());
}

TEST_F(CraftPickingTest, EveryDragStepAsksEachViewForOneRepaint) {
  TModelView Second(*Model, fvPlan);
  const TPoint S = Screen(Point(Middle));
  Press(S.X, S.Y);
  View->Refreshes = Second.Refreshes = 0;
  int Frames = 0;
  View->Viewport.OnRedraw = [&](TVeskViewport*) { ++Frames; };
  for (int I = 3; I < 23; ++I) Move(S.X + I, S.Y);
  EXPECT_EQ(View->Refreshes, 20);
  EXPECT_EQ(Second.Refreshes, 20);
  EXPECT_EQ(Frames, 0);  // nothing is rendered while the mouse moves
}

struct TNudgeCase {
  TVeskViewType View;
  uint16_t Key;
  int Index;  // column 2 (x = 2.5) or 6 (x = 7.5) of row 2
  T3DCoordinate Delta;
};

class ArrowNudge : public CraftPickingTest, public ::testing::WithParamInterface<TNudgeCase> {};

TEST_P(ArrowNudge, MovesByTheIncrementWithASnapshotPerPress) {
  const TNudgeCase Case = GetParam();
  Model->GetProjectSettings().SetDefaultSplitSection(false);
  Model->GetProjectSettings().SetSplitSectionLocation(5);
  Model->GetDisplay().SetCursorIncrement(0.25f);
  TModelView Nudged(*Model, Case.View);
  TVeskSubdivisionControlPoint* P = Point(Case.Index);
  Model->SetActiveControlPoint(P);
  const T3DCoordinate Start = P->FGetCoordinate();
  const int Snapshots = Model->GetUndoCount();
  uint16_t Key = Case.Key;
  Model->KeyUp(Nudged.Viewport, Key, 0);
  Key = Case.Key;
  Model->KeyUp(Nudged.Viewport, Key, 0);
  const T3DCoordinate End = P->FGetCoordinate();
  EXPECT_FLOAT_EQ(End.X - Start.X, 2 * Case.Delta.X);
  EXPECT_FLOAT_EQ(End.Y - Start.Y, 2 * Case.Delta.Y);
  EXPECT_FLOAT_EQ(End.Z - Start.Z, 2 * Case.Delta.Z);
  EXPECT_EQ(Model->GetUndoCount(), Snapshots + (Case.View == fvPerspective ? 0 : 2));
}

INSTANTIATE_TEST_SUITE_P(
    Keys, ArrowNudge,
    ::testing::Values(TNudgeCase{fvProfile, 37, 22, {-0.25f, 0, 0}}, TNudgeCase{fvProfile, 38, 22, {0, 0, 0.25f}},
                      TNudgeCase{fvProfile, 39, 22, {0.25f, 0, 0}}, TNudgeCase{fvProfile, 40, 22, {0, 0, -0.25f}},
                      TNudgeCase{fvPlan, 38, 22, {0, 0.25f, 0}}, TNudgeCase{fvPlan, 37, 22, {-0.25f, 0, 0}},
                      TNudgeCase{fvBodyplan, 37, 20, {0, 0.25f, 0}}, TNudgeCase{fvBodyplan, 39, 20, {0, -0.25f, 0}},
                      TNudgeCase{fvBodyplan, 37, 24, {0, -0.25f, 0}}, TNudgeCase{fvBodyplan, 39, 24, {0, 0.25f, 0}},
                      TNudgeCase{fvBodyplan, 38, 24, {0, 0, 0.25f}}, TNudgeCase{fvPerspective, 37, 22, {0, 0, 0}}));

TEST_F(CraftPickingTest, PlusAndMinusKeysScaleTheCursorIncrement) {
  Model->GetDisplay().SetCursorIncrement(0.1f);
  Key(187);
  Key(107);
  EXPECT_FLOAT_EQ(Model->GetDisplay().GetCursorIncrement(), 0.121f);
  Key(189);
  Key(109);
  EXPECT_FLOAT_EQ(Model->GetDisplay().GetCursorIncrement(), 0.1f);
  TModelView Perspective(*Model, fvPerspective);
  uint16_t Code = 187;
  Model->KeyUp(Perspective.Viewport, Code, 0);
  EXPECT_FLOAT_EQ(Model->GetDisplay().GetCursorIncrement(), 0.1f);
}

TEST_F(CraftPickingTest, RightButtonEndsTheEditModeAndPicksNothing) {
  Model->SetEditMode(2);
  const TPoint S = Screen(Point(Middle));
  EXPECT_FALSE(Press(S.X, S.Y));  // nothing is picked outside edit mode 0
  EXPECT_FALSE(Point(Middle)->FGetSelected());
  bool Picked = true;
  Model->MouseDown(View->Viewport, mbRight, Picked, S.X, S.Y, 0);
  EXPECT_FALSE(Picked);
  EXPECT_EQ(Model->GetEditMode(), 0);
  EXPECT_FALSE(Point(Middle)->FGetSelected());
  EXPECT_TRUE(View->HasFocus);
}
