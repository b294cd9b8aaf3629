// Tanks in the model's views, on the viewport core without a window: drawn after
// the surface, picked in wireframe views only, left alone while a control point is
// dragged, labelled where the shading does not hide them.

#include <gtest/gtest.h>

#include "analysis/hydrostatic_calc.h"
#include "model/progress_fixture.h"
#include "tank_view_fixture.h"

TEST_F(TankViewTest, TanksAreDrawnAfterTheSurfaceWithTheirPipesAndLabels) {
  TTankScene Scene = MakeScene(false);
  TModelView View(*Scene.Craft, fvProfile);
  RecordingCanvas Calls = View.Record();
  const int Hull = FirstCall(Calls, PenColor(HullCreaseColor));
  const int Fuel = FirstCall(Calls, PenColor(FuelColor));
  ASSERT_GE(Hull, 0);
  EXPECT_GT(Fuel, Hull);
  EXPECT_TRUE(HasText(Calls, "Fuel"));
  EXPECT_TRUE(HasText(Calls, "Ballast ERROR!!"));
  const TVeskPreferences& P = Scene.Craft->GetPreferences();
  EXPECT_GE(FirstCall(Calls, PenColor(P.AutoSoundingPipes)), 0);
  EXPECT_GE(FirstCall(Calls, PenColor(P.ManualSoundingPipes)), 0);
  EXPECT_GE(FirstCall(Calls, PenColor(clFuchsia)), 0) << "the open edges of the tank in error";
  EXPECT_GE(FirstCall(Calls, PenColor(clRed)), 0) << "the outline of an open mesh";

  TVeskTankListDisplay& Display = AnalysisOf(*Scene.Craft).TankList.Display;
  Display.SetShowSoundingPipes(false);
  Display.SetShowTankNames(false);
  Calls = View.Record();
  EXPECT_GE(FirstCall(Calls, PenColor(FuelColor)), 0);
  EXPECT_LT(FirstCall(Calls, PenColor(P.AutoSoundingPipes)), 0);
  EXPECT_FALSE(HasText(Calls, "Fuel"));
  Display.SetShowTanks(false);
  EXPECT_LT(FirstCall(View.Record(), PenColor(FuelColor)), 0);
}

TEST_F(TankViewTest, TanksWidenTheModelsBoxWhileShown) {
  TTankScene Scene = MakeScene(false);
  AnalysisOf(*Scene.Craft).TankList.GetTank(1)->SoundingPipe.Curve.FSetPoint(1, SetCoordinate(14, 1, 9));
  T3DCoordinate Min, Max;
  Scene.Craft->Extents(Min, Max);
  EXPECT_FLOAT_EQ(Max.Z, 9);
  AnalysisOf(*Scene.Craft).TankList.Display.SetShowTanks(false);
  Scene.Craft->Extents(Min, Max);
  EXPECT_FLOAT_EQ(Max.Z, 4);
}

TEST_F(TankViewTest, ClickNearACreaseEdgeTogglesTheTankInWireframeOnly) {
  TTankScene Scene = MakeScene(false);
  TModelView View(*Scene.Craft, fvProfile);
  View.Record();  // the surface takes the display's switches over
  const TPoint Edge = View.Viewport.ProjectToScreen(SetCoordinate(6, 3, 2.5f));  // the top of the fuel tank
  const auto Click = [&](int DY) {
    bool Picked = false;
    Scene.Craft->MouseDown(View.Viewport, mbLeft, Picked, Edge.X, Edge.Y + DY, 0);
    return Picked;
  };
  EXPECT_FALSE(Click(5));
  EXPECT_FALSE(Scene.Fuel->GetSelected());
  EXPECT_TRUE(Click(2));
  EXPECT_TRUE(Scene.Fuel->GetSelected());
  EXPECT_EQ(Scene.Craft->GetSelectedItemCount(), 1);
  EXPECT_TRUE(Click(-2));
  EXPECT_FALSE(Scene.Fuel->GetSelected());
  View.Viewport.SetViewportMode(vmShade);
  EXPECT_FALSE(Click(0));
  EXPECT_FALSE(Scene.Fuel->GetSelected());
}

TEST_F(TankViewTest, DragNeitherDrawsNorBuildsTanksUntilReleased) {
  for (bool Flooded : {false, true}) {
    TTankScene Scene = MakeScene(false);
    TVeskCraft& Craft = *Scene.Craft;
    Scene.Fuel->Flooded = Flooded;
    Craft.GetDisplay().SetShowControlNet(true);
    Craft.GetDisplay().SetShowHydrostaticData(true);
    TRecordingBar Bar;
    Craft.ProgressBar = &Bar;
    TModelView View(Craft, fvProfile);
    View.Record();
    const size_t BuildsBefore = Bar.Calls.size();
    // The aft top corner of the hull, far from the tanks.
    TVeskSubdivisionControlPoint* Point = nullptr;
    for (TVeskSubdivisionControlPoint* P : Craft.GetSurface().ControlPoints())
      if (P->FGetCoordinate() == SetCoordinate(0, 3, 4)) Point = P;
    ASSERT_NE(Point, nullptr);
    const TPoint S = View.Viewport.ProjectToScreen(Point->FGetCoordinate());
    bool Picked = false;
    Craft.MouseDown(View.Viewport, mbLeft, Picked, S.X, S.Y, 0);
    ASSERT_TRUE(Picked);
    for (int Step = 1; Step <= 10; ++Step) {
      Craft.MouseMove(View.Viewport, ssLeft, S.X - Step, S.Y - Step);
      const RecordingCanvas Frame = View.Record();
      if (!Craft.PointDragged) continue;  // a drag starts 3 pixels away
      EXPECT_LT(FirstCall(Frame, PenColor(FuelColor)), 0) << Step;
      EXPECT_FALSE(HasText(Frame, "Fuel")) << Step;
    }
    ASSERT_TRUE(Craft.PointDragged);
    EXPECT_EQ(Bar.Calls.size(), BuildsBefore) << "no tank was built during the drag";
    EXPECT_FALSE(Scene.Fuel->GetCompartment(0)->Built);
    EXPECT_TRUE(ModelHydrostaticCalc(Craft).GetCalculated());
    const int Refreshes = View.Refreshes;
    Craft.MouseUp(View.Viewport, mbLeft, 0, S.X - 10, S.Y - 10);
    EXPECT_GT(View.Refreshes, Refreshes);
    // The labels were calculated without the flooded tank's water.
    EXPECT_EQ(ModelHydrostaticCalc(Craft).GetCalculated(), !Flooded);
    EXPECT_TRUE(HasText(View.Record(), "Fuel"));
    EXPECT_TRUE(Scene.Fuel->GetCompartment(0)->Built);
    EXPECT_GT(Bar.Calls.size(), BuildsBefore);
    Craft.ProgressBar = nullptr;
  }
}

TEST_F(TankViewTest, ShadingHidesTheLabelOfATankInsideTheHull) {
  TTankScene Scene = MakeScene(false);
  Scene.Craft->GetDisplay().SetModelView(mvBoth);  // the whole hull round the tank
  TModelView View(*Scene.Craft, fvPerspective);
  View.Viewport.SetViewportMode(vmShade);
  for (bool HullVisible : {true, false}) {
    Scene.Craft->GetLayer(0)->FSetVisible(HullVisible);
    View.Viewport.Paint();
    // The tank again over the frame just shaded, on a canvas that records.
    RecordingCanvas Calls(400, 300);
    View.Viewport.SetDrawingCanvas(&Calls);
    Scene.Fuel->DrawTank(View.Viewport, false);
    View.Viewport.SetDrawingCanvas(nullptr);
    EXPECT_EQ(HasText(Calls, "Fuel"), !HullVisible);
  }
}

