// A hull that is not in the water, that leaks below the water or whose faces are
// turned the wrong way is reported through the error flags, never as a number
// that looks right.

#include <gtest/gtest.h>

#include <functional>

#include "analysis/hydrostatic_calc.h"
#include "geometry/subdivision/face.h"
#include "hull_fixtures.h"
#include "support/scripted_messages.h"

namespace {

constexpr float L = 20, B = 6, D = 4, T = 2;

class HullErrors : public testing::Test {
protected:
  HullErrors() : Craft(MakeHullCraft()) { SetMainDimensions(*Craft, L, B, T); }

  uint8_t ErrorsAt(float Draft, float Heel = 0) {
    TVeskHydrostaticCalc Calc(Craft.get());
    Calc.SetDraft(Draft);
    Calc.SetHeelingAngle(Heel);
    Calc.Calculate();
    EXPECT_TRUE(Calc.GetCalculated());
    return Calc.GetErrors();
  }

  // The first control face whose centre passes the test.
  TVeskSubdivisionControlFace* FaceWhere(const std::function<bool(const T3DCoordinate&)>& Test) {
    for (TVeskSubdivisionControlFace* Face : Craft->GetSurface().ControlFaces()) {
      T3DCoordinate C{};
      for (TVesksubdivisionPoint* P : Face->Points) C = AddVector(C, P->FGetCoordinate());
      C = ScaleVector(C, 1.0f / Face->Points.Count());
      if (Test(C)) return Face;
    }
    return nullptr;
  }

  void RemoveFace(TVeskSubdivisionControlFace* Face) {
    ASSERT_NE(Face, nullptr);
    Face->Delete();
    Craft->SetBuild(false);
  }

  TScriptedMessages Messages;
  std::unique_ptr<TVeskCraft> Craft;
};

TEST_F(HullErrors, SoundBoxHasNoErrorAtAnyDraftOrHeel) {
  BuildBox(*Craft, L, B, D, true);
  for (float Draft : {0.5f, T, D - 0.5f, D + 1})
    for (float Heel : {0.0f, 15.0f, -30.0f}) EXPECT_EQ(ErrorsAt(Draft, Heel), 0) << Draft << " " << Heel;
}

TEST_F(HullErrors, HullAboveTheWaterIsNotSubmergedAndEveryResultIsZero) {
  BuildBox(*Craft, L, B, D, true, [](const T3DCoordinate& P) { return SetCoordinate(P.X, P.Y, P.Z + 1); });
  TVeskHydrostaticCalc Calc(Craft.get());
  Calc.SetDraft(0);
  Calc.CalculationSet = hcStandard | hcSectionalAreas | hcLateralPlane;
  Calc.Calculate();
  EXPECT_TRUE(Calc.GetCalculated());
  EXPECT_EQ(Calc.GetErrors(), heNotSubmerged);
  EXPECT_EQ(Calc.Data.Volume, 0);
  EXPECT_EQ(Calc.Data.WettedSurface, 0);
  EXPECT_EQ(Calc.Data.WaterplaneArea, 0);
  EXPECT_EQ(Calc.Data.BlockCoefficient, 0);
  EXPECT_EQ(Calc.Data.LateralArea, 0);
  EXPECT_TRUE(Calc.Data.SectionalAreas.empty());
}

TEST_F(HullErrors, NoHydrostaticLayerIsNotSubmerged) {
  BuildBox(*Craft, L, B, D, true);
  Craft->GetSurface().FGetLayer(0)->FSetUseForHydrostatics(false);
  EXPECT_EQ(ErrorsAt(T), heNotSubmerged);
}

TEST_F(HullErrors, HoleInTheBottomLeaks) {
  BuildBox(*Craft, L, B, D, true);
  RemoveFace(FaceWhere([](const T3DCoordinate& C) { return C.Z < 1e-3f && C.X > 5 && C.X < 15; }));
  EXPECT_EQ(ErrorsAt(T) & heLeak, heLeak);
}

TEST_F(HullErrors, HoleInTheSideBelowTheWaterLeaks) {
  BuildBox(*Craft, L, B, D, true);
  RemoveFace(FaceWhere([](const T3DCoordinate& C) { return C.Y > B / 2 - 1e-3f && C.Z < T && C.X > 5; }));
  EXPECT_EQ(ErrorsAt(T) & heLeak, heLeak);
  EXPECT_EQ(ErrorsAt(T, 20) & heLeak, heLeak);
}

TEST_F(HullErrors, HoleInTheDeckAboveTheWaterDoesNotMatter) {
  BuildBox(*Craft, L, B, D, true);
  RemoveFace(FaceWhere([](const T3DCoordinate& C) { return C.Z > D - 1e-3f; }));
  EXPECT_EQ(ErrorsAt(T), 0);
  EXPECT_EQ(ErrorsAt(T, 10), 0);
  // Heeled until the waterplane crosses the hole, the hole is below water where
  // the hull still stands out of it.
  EXPECT_EQ(ErrorsAt(D - 0.2f, 30) & heLeak, heLeak) << "the waterplane cuts the hole";
  // Wholly under water the hull counts closed at its rim: the hole is capped.
  EXPECT_EQ(ErrorsAt(D + 1), 0);
}

TEST_F(HullErrors, OneSideInALayerThatIsNotSymmetricLeaks) {
  BuildBox(*Craft, L, B, D, true);
  Craft->GetSurface().FGetLayer(0)->FSetSymmetric(false);
  Craft->SetBuild(false);
  EXPECT_EQ(ErrorsAt(T) & heLeak, heLeak);
}

TEST_F(HullErrors, FaceTurnedAgainstItsNeighboursIsReported) {
  BuildBox(*Craft, L, B, D, true);
  TVeskSubdivisionControlFace* Face = FaceWhere([](const T3DCoordinate& C) { return C.Z < 1e-3f && C.X > 5; });
  ASSERT_NE(Face, nullptr);
  Face->FlipNormal();
  Craft->SetBuild(false);
  const uint8_t Errors = ErrorsAt(T);
  EXPECT_EQ(Errors & heInconsistentNormals, heInconsistentNormals);
  EXPECT_EQ(Errors & heLeak, heLeak) << "the flipped face also breaks the balance of areas";
}

TEST_F(HullErrors, HullTurnedInsideOutIsReported) {
  BuildBox(*Craft, L, B, D, true);
  for (TVeskSubdivisionControlFace* Face : Craft->GetSurface().ControlFaces()) Face->FlipNormal();
  Craft->SetBuild(false);
  EXPECT_EQ(ErrorsAt(T), heInconsistentNormals);
}

TEST_F(HullErrors, ResultsWithErrorsSkipTheSectionsThatNeedASoundHull) {
  BuildBox(*Craft, L, B, D, true);
  RemoveFace(FaceWhere([](const T3DCoordinate& C) { return C.Z < 1e-3f && C.X > 5 && C.X < 15; }));
  TVeskHydrostaticCalc Calc(Craft.get());
  Calc.SetDraft(T);
  Calc.Calculate();
  ASSERT_NE(Calc.GetErrors(), 0);
  EXPECT_EQ(Calc.Data.WaterplaneArea, 0);
  EXPECT_EQ(Calc.Data.MidshipArea, 0);
  EXPECT_EQ(Calc.Data.KMt, 0);
}

TEST_F(HullErrors, ErrorsClearWithTheNextChange) {
  BuildBox(*Craft, L, B, D, true, [](const T3DCoordinate& P) { return SetCoordinate(P.X, P.Y, P.Z + 1); });
  TVeskHydrostaticCalc Calc(Craft.get());
  Calc.Calculate();
  ASSERT_EQ(Calc.GetErrors(), heNotSubmerged);
  Calc.SetDraft(2);
  EXPECT_FALSE(Calc.GetCalculated());
  EXPECT_EQ(Calc.GetErrors(), 0);
  Calc.Calculate();
  EXPECT_EQ(Calc.GetErrors(), 0);
  EXPECT_NEAR(Calc.Data.Volume, L * B * 1, 1e-3);
}

}  // namespace
