// The model drawing itself: the order of its elements, the reference grid of the
// parallel views and the curvature legend, as the calls on a recording canvas (the
// pictures are in craft_drawing_picture_test.cpp).

#include <cstdlib>

#include "craft_drawing_fixture.h"
#include "model/critical_point.h"

namespace {

std::string PenColor(TColor Color) {
  char Buffer[32];
  std::snprintf(Buffer, sizeof Buffer, "SetPenColor(0x%06X)", static_cast<unsigned>(Color));
  return Buffer;
}

}  // namespace

class CraftDrawingTest : public CraftViewTest {
protected:
  void SetUp() override {
    CraftViewTest::SetUp();
    AddSmallHull(Model->GetSurface());
    Model->GetSurface().Rebuild();
  }

  TVeskMarker* AddMarker() {
    auto* Marker = TVeskCraftBase::Make<TVeskMarker>(Model.get());
    Marker->GetCurve().Add(SetCoordinate(2, 0.5f, 1));
    Marker->GetCurve().Add(SetCoordinate(8, 0.5f, 1));
    Model->Markers.Add(Marker);
    return Marker;
  }
};

TEST_F(CraftDrawingTest, WireframeOrderGridMarkersThenSurface) {
  AddIntersection(*Model, fiStation, 5);
  AddMarker();
  Model->GetDisplay().SetShowGrid(true);
  Model->GetDisplay().SetShowMarkers(true);
  TModelView View(*Model, fvProfile);
  const RecordingCanvas Calls = View.Record();
  const int Grid = FirstCall(Calls, PenColor(0x101010));
  const int Marker = FirstCall(Calls, PenColor(0x707070));
  const int Point = FirstCall(Calls, "SetBrushColor(0x808081)");
  ASSERT_GE(Grid, 0);
  ASSERT_GE(Marker, 0);
  ASSERT_GE(Point, 0);
  EXPECT_LT(Grid, Marker);
  EXPECT_LT(Marker, Point);
  // The station is a grid line labelled with its place, in millimetres.
  EXPECT_TRUE(HasText(Calls, "5000"));
  EXPECT_TRUE(HasText(Calls, "Base 0"));
  // The surface has taken the preferences over.
  EXPECT_EQ(Model->GetSurface().ControlPointSize, Model->GetPreferences().PointSize);
}

TEST_F(CraftDrawingTest, MarkersOnlyInWireframe) {
  AddMarker();
  Model->GetDisplay().SetShowMarkers(true);
  TModelView View(*Model, fvProfile);
  EXPECT_GE(FirstCall(View.Record(), PenColor(0x707070)), 0);
  for (TVeskViewportmode Mode : {vmShade, vmShadeGauss, vmShadeZebra}) {
    View.Viewport.SetViewportMode(Mode);
    EXPECT_LT(FirstCall(View.Record(), PenColor(0x707070)), 0) << Mode;
  }
}

TEST_F(CraftDrawingTest, DesignWaterlineOnlyWithMainParticulars) {
  Model->GetDisplay().SetShowGrid(true);
  TModelView View(*Model, fvProfile);
  RecordingCanvas Calls = View.Record();
  EXPECT_TRUE(HasText(Calls, "Base 0"));
  EXPECT_FALSE(HasText(Calls, "DWL 800"));
  Model->GetProjectSettings().SetDraft(0.8f);
  ASSERT_TRUE(Model->GetProjectSettings().GetMainParticularsSet());
  Calls = View.Record();
  EXPECT_TRUE(HasText(Calls, "DWL 800"));
  const TPoint Waterline = View.Viewport.ProjectToScreen(SetCoordinate(0, 0, 0.8f));
  EXPECT_GE(FirstCall(Calls, "LineTo("), 0);
  bool Drawn = false;
  for (const std::string& Call : Calls.Calls)
    Drawn |= Call.rfind("MoveTo(", 0) == 0 && Call.find("," + std::to_string(Waterline.Y) + ")") != std::string::npos;
  EXPECT_TRUE(Drawn);
}

TEST_F(CraftDrawingTest, BodyPlanGridShowsButtocksOnBothSidesAndNoStations) {
  AddIntersection(*Model, fiStation, 5);
  AddIntersection(*Model, fiButtock, 0.5f);
  AddIntersection(*Model, fiWaterline, 0.75f);
  Model->GetDisplay().SetShowGrid(true);
  TModelView View(*Model, fvBodyplan);
  const RecordingCanvas Calls = View.Record();
  EXPECT_FALSE(HasText(Calls, "5000"));
  EXPECT_TRUE(HasText(Calls, "500"));
  EXPECT_TRUE(HasText(Calls, "-500"));
  EXPECT_TRUE(HasText(Calls, "750"));
  EXPECT_TRUE(HasText(Calls, "Centerline"));
  // The buttock line and its mirror are vertical and lie symmetric about the centreline.
  const TPoint Port = View.Viewport.ProjectToScreen(SetCoordinate(5, 0.5f, 0));
  const TPoint Starboard = View.Viewport.ProjectToScreen(SetCoordinate(5, -0.5f, 0));
  const TPoint Centre = View.Viewport.ProjectToScreen(SetCoordinate(5, 0, 0));
  EXPECT_NEAR(Port.X - Centre.X, Centre.X - Starboard.X, 1);
  EXPECT_GE(FirstCall(Calls, "MoveTo(" + std::to_string(Port.X) + ","), 0);
  EXPECT_GE(FirstCall(Calls, "MoveTo(" + std::to_string(Starboard.X) + ","), 0);
}

TEST_F(CraftDrawingTest, BodyPlanDiagonalsAreCurvesOnBothSides) {
  AddIntersection(*Model, fiDiagonal, 0.8f);
  Model->GetDisplay().SetShowGrid(true);
  TModelView View(*Model, fvBodyplan);
  const RecordingCanvas Calls = View.Record();
  ASSERT_GT(Model->GetDiagonal(0)->GetCount(), 0);
  EXPECT_EQ(Calls.Count("Polyline("), 2 * Model->GetDiagonal(0)->GetCount());
}

TEST_F(CraftDrawingTest, IntersectionsOverTheShadedHullWithTheGrid) {
  AddIntersection(*Model, fiStation, 5);
  TModelView View(*Model, fvProfile);
  View.Viewport.SetViewportMode(vmShade);
  int Drawn = 0;
  // Count the intersection's Rebuilds through its build flag: each Draw of an
  // unbuilt intersection builds it, so unbuild it between draws.
  const auto DrawsOfStation = [&]() {
    Model->GetStation(0)->SetBuild(false);
    View.Record();
    return Model->GetStation(0)->GetBuild() ? 1 : 0;
  };
  Model->GetDisplay().SetShowGrid(false);
  Drawn = DrawsOfStation();
  EXPECT_EQ(Drawn, 1);  // seen edge-on in the profile: drawn before the surface only
  Model->GetDisplay().SetShowGrid(true);
  EXPECT_EQ(DrawsOfStation(), 1);  // after the surface, over the shading
  Model->GetDisplay().SetShowStations(false);
  EXPECT_EQ(DrawsOfStation(), 0);
}

struct TLegendCase {
  int ClientHeight;
  int LegendHeight;
};

class CurvatureLegend : public CraftDrawingTest, public ::testing::WithParamInterface<TLegendCase> {};

TEST_P(CurvatureLegend, HeightInWholeSteps) {
  const TLegendCase Case = GetParam();
  TModelView View(*Model, fvPerspective, 400, Case.ClientHeight);
  View.Viewport.SetViewportMode(vmShadeGauss);
  TVeskSubdivisionSurface& Surface = Model->GetSurface();
  Surface.MinGaussCurvature = -0.5f;
  Surface.MaxGaussCurvature = 0.25f;
  const RecordingCanvas Calls = View.Record();
  // The shaded surface may have measured its curvature anew while it was drawn;
  // the legend shows the range it has afterwards.
  ASSERT_GT(Surface.MaxGaussCurvature - Surface.MinGaussCurvature, 1e-7f);
  EXPECT_GE(FirstCall(Calls, "Rectangle(5,5,25," + std::to_string(5 + Case.LegendHeight) + ")"), 0) << Calls.Text();
  EXPECT_EQ(Calls.Count("FillRect("), 21);
  EXPECT_EQ(Calls.Count("TextOut("), 11);
  const auto Fixed = [](float Value) {
    char Buffer[32];
    std::snprintf(Buffer, sizeof Buffer, "%.3f", Value);
    return std::string(Buffer);
  };
  EXPECT_TRUE(HasText(Calls, Fixed(Surface.MaxGaussCurvature)));  // top: the largest curvature
  EXPECT_TRUE(HasText(Calls, "0.000"));                           // middle
  EXPECT_TRUE(HasText(Calls, Fixed(Surface.MinGaussCurvature)));  // bottom: the smallest
}

INSTANTIATE_TEST_SUITE_P(Heights, CurvatureLegend,
                         ::testing::Values(TLegendCase{300, 147}, TLegendCase{1000, 252}, TLegendCase{120, 105},
                                           TLegendCase{150, 105}));

TEST_F(CraftDrawingTest, NoLegendWithoutCurvatureRange) {
  // A flat net has no curvature to show.
  Model->GetSurface().Clear();
  AddPatch(Model->GetSurface(), 4, 4, [](float U, float V) { return SetCoordinate(U * 4, V * 2, 0); });
  Model->GetSurface().Rebuild();
  TModelView View(*Model, fvPerspective);
  View.Viewport.SetViewportMode(vmShadeGauss);
  Model->GetSurface().MinGaussCurvature = 0.1f;
  Model->GetSurface().MaxGaussCurvature = 0.1f;
  EXPECT_EQ(View.Record().Count("FillRect("), 0);
}

TEST_F(CraftDrawingTest, CriticalPointsOnlyWhenShown) {
  auto* Point = TVeskCraftBase::Make<TVeskCriticalPoint>(Model.get());
  Point->SetName("Downflooding");
  Point->SetPosition(SetCoordinate(5, 0.5f, 1.2f));
  Model->CriticalPoints.Add(Point);
  TModelView View(*Model, fvProfile);
  Model->GetDisplay().SetShowCriticalPoints(true);
  EXPECT_TRUE(HasText(View.Record(), Point->Label(0.5f)));
  Model->GetDisplay().SetShowCriticalPoints(false);
  EXPECT_FALSE(HasText(View.Record(), Point->Label(0.5f)));
}
