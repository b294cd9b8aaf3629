// Lofting a hull from station curves: the control net, its layers, creases,
// markers and control curves, the main dimensions, and refused input.

#include <gtest/gtest.h>

#include <cmath>

#include "foundation/faster_list.h"
#include "geometry/curves/spline.h"
#include "geometry/subdivision/surface.h"
#include "model/hull_from_curves.h"
#include "model/marker.h"
#include "model/project_settings.h"
#include "model_fixture.h"

namespace {

class LoftTest : public ModelTest {
protected:
  void SetUp() override {
    ModelTest::SetUp();
    // Refinement of the net at the end is not what these tests look at.
    Model->SetPrecision(fpLow);
  }
  // A station at X from the bottom at Y0 to the deck edge.
  static TVeskSpline* Station(float X, float Y0, float Z0 = 0) {
    auto* Curve = new TVeskSpline;
    Curve->Add(SetCoordinate(X, Y0, Z0));
    Curve->Add(SetCoordinate(X, 1, 0.5f));
    Curve->Add(SetCoordinate(X, 1.2f, 1));
    return Curve;
  }
  TVeskSubdivisionLayer* LayerNamed(const std::string& Name) const {
    for (TVeskSubdivisionLayer* Layer : Model->GetSurface().Layers())
      if (Layer->FGetName() == Name) return Layer;
    return nullptr;
  }
  static bool HasPoint(const TVeskSubdivisionSurface& S, const T3DCoordinate& P, float Tolerance = 1e-4f) {
    for (const TVeskSubdivisionControlPoint* Q : S.ControlPoints())
      if (PointDistance(Q->FGetCoordinate(), P) < Tolerance) return true;
    return false;
  }
};

TEST_F(LoftTest, TwoStationsOfThreePointsMakeOneStrakeAndCloseTheHull) {
  TFasterList<TVeskSpline> Curves;
  Curves.Add(Station(0, 0.2f));
  Curves.Add(Station(2, 0.2f));
  Model->LoftStations(3, Curves);
  EXPECT_EQ(Curves.Count(), 0);
  EXPECT_TRUE(Messages.Shown.empty());
  TVeskSubdivisionSurface& S = Model->GetSurface();
  TVeskSubdivisionLayer* Strake = LayerNamed("Strake 1");
  ASSERT_NE(Strake, nullptr);
  EXPECT_EQ(Strake->FGetNumberOfFaces(), 2);
  EXPECT_TRUE(Strake->FGetDevelopable());
  TVeskSubdivisionLayer* Closing = LayerNamed("Close hull");
  ASSERT_NE(Closing, nullptr);
  EXPECT_GT(Closing->FGetNumberOfFaces(), 0);
  // The ends of each curve are control points themselves; the middle one is placed
  // so that the crease line passes through the curve's middle sample.
  for (float X : {0.0f, 2.0f}) {
    EXPECT_TRUE(HasPoint(S, SetCoordinate(X, 0.2f, 0)));
    EXPECT_TRUE(HasPoint(S, SetCoordinate(X, 1.2f, 1)));
    EXPECT_TRUE(HasPoint(S, SetCoordinate(X, 0, 0)));  // projected onto the centre plane
  }
  EXPECT_EQ(Model->GetMarkerCount(), 2);
  EXPECT_EQ(Model->GetMarker(1)->GetCurve().FGetNumberOfPoints(), 3);
  EXPECT_EQ(S.FGetNumberOfControlCurves(), 2);
  std::string Problem;
  EXPECT_TRUE(S.CheckConsistency(&Problem)) << Problem;
  T3DCoordinate Min, Max;
  Model->Extents(Min, Max);
  EXPECT_EQ(Model->GetProjectSettings().GetBeam(), 2 * Max.Y);
  EXPECT_EQ(Model->GetProjectSettings().GetLength(), Max.X - Min.X);
  EXPECT_EQ(Model->GetProjectSettings().GetDraft(), 1.0f);
  EXPECT_EQ(Model->GetPrecision(), fpHigh);
  EXPECT_TRUE(Model->GetFileChanged());
}

TEST_F(LoftTest, CurvesAreCreasesAndTheMiddleSampleLiesOnTheLimitCurve) {
  TFasterList<TVeskSpline> Curves;
  for (float X : {0.0f, 1.0f, 2.0f}) Curves.Add(Station(X, 0.2f));
  // The middle sample of the reference curve at parameter 0.5.
  TVeskSpline Reference;
  Reference.Assign(*Curves[1]);
  const T3DCoordinate Middle = Reference.Value(0.5L);
  Model->LoftStations(3, Curves);
  TVeskSubdivisionSurface& S = Model->GetSurface();
  int Creases = 0;
  for (const TVeskSubdivisionControlEdge* E : S.ControlEdges()) Creases += E->Crease;
  EXPECT_GE(Creases, 3 * 2);
  // The limit of a crease point is 1/6, 2/3, 1/6 of its neighbours and itself.
  TVeskSubdivisionControlPoint *Lower = nullptr, *Centre = nullptr, *Upper = nullptr;
  for (TVeskSubdivisionControlPoint* P : S.ControlPoints()) {
    const T3DCoordinate C = P->FGetCoordinate();
    if (std::fabs(C.X - 1) > 1e-5f || C.Y == 0) continue;
    if (PointDistance(C, SetCoordinate(1, 0.2f, 0)) < 1e-5f) Lower = P;
    else if (PointDistance(C, SetCoordinate(1, 1.2f, 1)) < 1e-5f) Upper = P;
    else Centre = P;
  }
  ASSERT_TRUE(Lower && Centre && Upper);
  const T3DCoordinate L = Lower->FGetCoordinate(), C = Centre->FGetCoordinate(), U = Upper->FGetCoordinate();
  EXPECT_NEAR((L.Y + 4 * C.Y + U.Y) / 6, Middle.Y, 1e-4f);
  EXPECT_NEAR((L.Z + 4 * C.Z + U.Z) / 6, Middle.Z, 1e-4f);
}

TEST_F(LoftTest, NegativeYIsTakenAsTheCentrePlane) {
  TFasterList<TVeskSpline> Curves;
  Curves.Add(Station(0, -0.5f));
  Curves.Add(Station(2, -0.5f));
  Model->LoftStations(3, Curves);
  for (const TVeskSubdivisionControlPoint* P : Model->GetSurface().ControlPoints()) EXPECT_GE(P->FGetCoordinate().Y, 0);
  EXPECT_TRUE(HasPoint(Model->GetSurface(), SetCoordinate(0, 0, 0)));
}

TEST_F(LoftTest, CurvesInTheCentrePlaneLeaveNoClosingLayer) {
  TFasterList<TVeskSpline> Curves;
  for (float Z : {0.0f, 1.0f}) {
    auto* Curve = new TVeskSpline;
    Curve->Add(SetCoordinate(0, 0, Z));
    Curve->Add(SetCoordinate(2, 0, Z + 0.2f));
    Curve->Add(SetCoordinate(4, 0, Z));
    Curves.Add(Curve);
  }
  Model->LoftStations(3, Curves);
  EXPECT_EQ(LayerNamed("Close hull"), nullptr);
  ASSERT_NE(LayerNamed("Strake 1"), nullptr);
  EXPECT_EQ(LayerNamed("Strake 1")->FGetNumberOfFaces(), 2);
}

TEST_F(LoftTest, TooFewOrDegenerateCurvesAreRefusedWithAMessage) {
  const auto Degenerate = [] {
    auto* Curve = new TVeskSpline;
    Curve->Add(SetCoordinate(1, 1, 1));
    Curve->Add(SetCoordinate(1, 1, 1));
    return Curve;
  };
  struct TCase {
    int N;
    std::vector<TVeskSpline*> Curves;
  };
  std::vector<TCase> Cases;
  Cases.push_back({3, {}});
  Cases.push_back({3, {Station(0, 0.2f)}});
  Cases.push_back({2, {Station(0, 0.2f), Station(1, 0.2f)}});
  Cases.push_back({-5, {Station(0, 0.2f), Station(1, 0.2f)}});
  Cases.push_back({3, {Station(0, 0.2f), Degenerate()}});
  Cases.push_back({3, {Station(0, 0.2f), new TVeskSpline}});
  Cases.push_back({3, {Station(0, 0.2f), Station(0, std::nanf(""))}});
  for (TCase& Case : Cases) {
    Messages.Shown.clear();
    TFasterList<TVeskSpline> Curves;
    for (TVeskSpline* Curve : Case.Curves) Curves.Add(Curve);
    EXPECT_FALSE(LoftProblem(Case.N, Curves).empty());
    Model->LoftStations(Case.N, Curves);
    EXPECT_EQ(Messages.Shown.size(), 1u);
    EXPECT_EQ(Curves.Count(), 0);
    EXPECT_EQ(Model->GetSurface().FGetNumberOfControlPoints(), 0);
    EXPECT_EQ(Model->GetMarkerCount(), 0);
  }
}

}  // namespace
