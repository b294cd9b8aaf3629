// The hull-form transformation on the Wigley hull and the box barge, without a
// window: the half bodies against the integrals of the Wigley form, Lackenby runs
// checked by a fresh hydrostatic calculation, the first step against Lackenby's
// closed form, the midship type, and every way a run fails leaving the model as
// it was.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "analysis/hydrostatic_calc.h"
#include "foundation/file_buffer.h"
#include "geometry/subdivision/point.h"
#include "geometry/subdivision/surface.h"
#include "model/craft.h"
#include "model/model_file.h"
#include "model/project_settings.h"
#include "model/undo.h"
#include "support/scripted_messages.h"
#include "tools/hullform_transformation.h"
#include "tool_fixture.h"

namespace {

constexpr float L = WigleyLength, B = WigleyBeam, T = WigleyDraft;

class HullformTransformation : public testing::Test {
protected:
  void SetUp() override {
    Craft = MakeToolCraft();
  }

  void Wigley() {
    BuildWigley(*Craft, L, B, T, true);
    Start();
  }
  void Box() {
    BuildBox(*Craft, L, B, 2 * T, true);
    Start();
  }
  void Start() {
    Craft->SetFileChanged(false);
    Transformation = std::make_unique<TVeskHullformTransformation>(*Craft);
    Transformation->Setup();
    Transformation->OnIteration = [this](const TVeskHullformStep& Step) { Steps.push_back(Step); };
  }

  TVeskHullformRequest Request(TVeskHullformTransformationType Type = htLackenby) const {
    TVeskHullformRequest R;
    R.Type = Type;
    R.Redraw = false;
    R.Layers = {Surface().FGetLayer(0)};
    R.DesiredDisplacement = Transformation->CurrentValues().Displacement;
    return R;
  }
  // The displacement of a prismatic coefficient of the hull as it is.
  float DisplacementAt(float Cp) const {
    const TVeskHullformValues Now = Transformation->CurrentValues();
    return Now.Displacement / Now.PrismaticCoefficient * Cp;
  }
  void KeepCentreAt(float X) {
    Transformation->DesiredLCB = [X] { return X; };
  }

  TVeskSubdivisionSurface& Surface() const { return Craft->GetSurface(); }
  std::vector<uint8_t> Record() const {
    TVeskFileBuffer Buffer;
    TVeskModelFile::WriteRecord(*Craft, Buffer, false);
    return {Buffer.Data(), Buffer.Data() + Buffer.Count()};
  }
  std::vector<T3DCoordinate> Coordinates() const {
    std::vector<T3DCoordinate> Result;
    for (const TVeskSubdivisionControlPoint* P : Surface().ControlPoints()) Result.push_back(P->FGetCoordinate());
    return Result;
  }
  bool AllFinite() const {
    for (const T3DCoordinate& P : Coordinates())
      if (!std::isfinite(P.X) || !std::isfinite(P.Y) || !std::isfinite(P.Z)) return false;
    return true;
  }
  const std::string& LastMessage() const { return Messages.Shown.back().Text; }

  TScriptedMessages Messages;
  std::unique_ptr<TVeskCraft> Craft;
  std::unique_ptr<TVeskHullformTransformation> Transformation;
  std::vector<TVeskHullformStep> Steps;
};

TEST_F(HullformTransformation, WigleyHalfBodiesHaveTheCoefficientsOfTheirForm) {
  Wigley();
  for (TVeskStations* Stations : {&Transformation->AftStations, &Transformation->ForeStations}) {
    ASSERT_EQ(Stations->size(), size_t(HalfBodyStationCount));
    TVeskHalfBody Body;
    Transformation->CalculateBodyProperties(*Stations, Transformation->MidshipArea, Body);
    EXPECT_NEAR(Body.Length, L / 2, 1e-4);
    EXPECT_NEAR(Body.PrismaticCoefficient, 2.0 / 3, 0.005 * 2 / 3);
    EXPECT_NEAR(std::fabs(Body.Centroid - L / 2) / Body.Length, 3.0 / 8, 0.005 * 3 / 8);
    EXPECT_NEAR(std::pow(Body.RadiusOfGyration / Body.Length, 2), 1.0 / 5, 0.005 / 5);
  }
  // The midship section of the form: 2/3 of B T.
  EXPECT_NEAR(Transformation->MidshipArea, 2.0 / 3 * B * T, 0.005 * 2 / 3 * B * T);
}

TEST_F(HullformTransformation, LackenbyReachesAPrismaticAndACentreThatAFreshCalculationConfirms) {
  Wigley();
  TVeskHullformRequest R = Request();
  R.DesiredDisplacement = DisplacementAt(0.70f);
  const float DesiredVolume = R.DesiredDisplacement / Craft->GetProjectSettings().GetWaterDensity();
  KeepCentreAt(L / 2 - 0.1f);
  ASSERT_TRUE(Transformation->Transform(R)) << LastMessage();
  EXPECT_LE(int(Steps.size()), 15);
  EXPECT_EQ(Messages.Shown.back().DlgType, mtInformation);

  TVeskHydrostaticCalc Calc(Craft.get());
  Calc.SetDraft(T);
  Calc.Calculate();
  ASSERT_EQ(Calc.GetErrors(), 0);
  EXPECT_NEAR(Calc.Data.Volume, DesiredVolume, 0.001 * DesiredVolume);
  EXPECT_NEAR(Calc.Data.CenterOfBuoyancy.X, L / 2 - 0.1f, 0.001 * L);
  // Kept as one step of the undo list.
  ASSERT_EQ(Craft->GetUndoCount(), 1);
  EXPECT_EQ(Craft->GetUndoObject(0)->GetUndoText(), "Hullform tranformation");
}

TEST_F(HullformTransformation, TheFirstLackenbyStepMovesBothEndsAlikeByTheClosedForm) {
  Wigley();
  const std::vector<T3DCoordinate> Before = Coordinates();
  const TVeskHullformValues Now = Transformation->CurrentValues();
  KeepCentreAt(Now.LCB);
  TFasterList<TVeskSubdivisionControlPoint> Points, Locked;
  CollectLayerPoints({Surface().FGetLayer(0)}, Points, Locked);
  const float DesiredVolume = Now.Volume / Now.PrismaticCoefficient * 0.68f;
  EXPECT_FALSE(Transformation->TransformLackenby(Points, 1, DesiredVolume, false));
  const std::vector<T3DCoordinate> After = Coordinates();
  const double DCp = 0.68 - Now.PrismaticCoefficient, Half = L / 2;
  int Checked = 0;
  for (size_t i = 0; i < Before.size(); ++i) {
    const double T0 = std::fabs(Before[i].X - Half) / Half, T1 = std::fabs(After[i].X - Half) / Half;
    EXPECT_EQ(After[i].Y, Before[i].Y);
    EXPECT_EQ(After[i].Z, Before[i].Z);
    const double Expected = 6 * DCp * T0 * (1 - T0);
    if (Expected < 1e-3) continue;
    EXPECT_NEAR(T1 - T0, Expected, 0.05 * Expected) << Before[i].X;
    ++Checked;
    // The point at the mirrored place moved as the mirror image.
    for (size_t j = 0; j < Before.size(); ++j)
      if (std::fabs(Before[j].X - (L - Before[i].X)) < 1e-4f && Before[j].Z == Before[i].Z) {
        EXPECT_NEAR(After[j].X, L - After[i].X, 1e-4);
      }
  }
  EXPECT_GT(Checked, 100);
}

TEST_F(HullformTransformation, DesiredEqualToCurrentSucceedsAtTheFirstCheckAndMovesNothing) {
  Wigley();
  const std::vector<uint8_t> Before = Record();
  KeepCentreAt(Transformation->CurrentValues().LCB);
  ASSERT_TRUE(Transformation->Transform(Request()));
  EXPECT_EQ(LastMessage(), "Transformation succeeded after 1 iterations.");
  EXPECT_TRUE(Steps.empty());
  EXPECT_EQ(Record(), Before);
}

TEST_F(HullformTransformation, TheRelaxationFactorFallsEachStepAndStartsAgainWithEachTransform) {
  Wigley();
  TVeskHullformRequest R = Request();
  R.DesiredDisplacement = DisplacementAt(0.72f);
  KeepCentreAt(L / 2 - 0.4f);
  R.MaxIterations = 4;
  Transformation->Transform(R);
  ASSERT_EQ(Steps.size(), 4u);
  const double Expected[] = {2.2811, 2.1005, 1.9503, 1.8243};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(Steps[i].Iteration, i + 1);
    EXPECT_NEAR(Steps[i].Relaxation, Expected[i], 5e-5);
  }
  // The failed run put the model back, with layers of its own.
  const float Desired = R.DesiredDisplacement;
  R = Request();
  R.DesiredDisplacement = Desired;
  R.Redraw = false;
  R.MaxIterations = 1;
  Steps.clear();
  Transformation->Transform(R);
  ASSERT_EQ(Steps.size(), 1u);
  EXPECT_NEAR(Steps[0].Relaxation, 2.2811, 5e-5);
}

// Every failing run leaves the model's bytes, and so its locks, as they were,
// with no undo entry and no coordinate that is not a number.
class FailingTransformation : public HullformTransformation {
protected:
  void ExpectUnchangedAfter(const TVeskHullformRequest& R) {
    Surface().FGetControlPoint(3)->FSetLocked(true);
    const std::vector<uint8_t> Before = Record();
    Messages.Answer(mrYes);  // the locked points may move
    EXPECT_FALSE(Transformation->Transform(R));
    EXPECT_EQ(Record(), Before);
    EXPECT_TRUE(Surface().FGetControlPoint(3)->FGetLocked());
    EXPECT_TRUE(AllFinite());
    EXPECT_EQ(Craft->GetUndoCount(), 0);
    EXPECT_EQ(Messages.Shown.back().DlgType, mtWarning);
    EXPECT_EQ(LastMessage().rfind("Transformation failed!\r\n", 0), 0u) << LastMessage();
  }
};

TEST_F(FailingTransformation, TheBoxBargeHasNoLackenbyCoefficientToWorkWith) {
  Box();
  TVeskHullformRequest R = Request();
  R.DesiredDisplacement *= 0.9f;
  ExpectUnchangedAfter(R);
  EXPECT_NE(LastMessage().find("Displacement: "), std::string::npos);
  EXPECT_NE(LastMessage().find("Long. center of buoyancy: "), std::string::npos);
}

TEST_F(FailingTransformation, APrismaticAboveOneIsNeverReached) {
  Wigley();
  TVeskHullformRequest R = Request();
  R.DesiredDisplacement = DisplacementAt(1.05f);
  KeepCentreAt(L / 2);
  ExpectUnchangedAfter(R);
}

TEST_F(FailingTransformation, AMidshipCoefficientAboveOneIsNeverReached) {
  Wigley();
  TVeskHullformRequest R = Request(htMidshipCoefficient);
  R.DesiredMidshipCoefficient = 1.05f;
  ExpectUnchangedAfter(R);
  EXPECT_NE(LastMessage().find("Midship coefficient: "), std::string::npos);
  EXPECT_NE(LastMessage().find("desired 1.0500"), std::string::npos);
}

// A layer's faces always bring three points or more, so the run is given two.
TEST_F(FailingTransformation, TheMidshipTypeNeedsMoreThanTwoPoints) {
  Wigley();
  TFasterList<TVeskSubdivisionControlPoint> Points, Locked;
  Points.Add(Surface().FGetControlPoint(40));
  Points.Add(Surface().FGetControlPoint(41));
  const std::vector<uint8_t> Before = Record();
  EXPECT_FALSE(Transformation->TransformMidshipCoefficient(Points, 15, 0.7f, false));
  EXPECT_EQ(Record(), Before);
  EXPECT_TRUE(Steps.empty());
  EXPECT_EQ(LastMessage().rfind("Transformation failed!", 0), 0u);
}

TEST_F(HullformTransformation, NoDisplacementAndNoPointsAreRefused) {
  Wigley();
  const std::vector<uint8_t> Before = Record();
  TVeskHullformRequest R = Request();
  R.DesiredDisplacement = 0;
  EXPECT_FALSE(Transformation->Transform(R));
  EXPECT_EQ(LastMessage(), "Invalid displacement!");
  EXPECT_EQ(Messages.Shown.back().DlgType, mtError);
  R = Request();
  R.Layers.clear();
  EXPECT_FALSE(Transformation->Transform(R));
  EXPECT_EQ(LastMessage(), "No points to transfom in the current selection!");
  EXPECT_EQ(Messages.Shown.back().DlgType, mtError);
  EXPECT_EQ(Record(), Before);
  EXPECT_EQ(Craft->GetUndoCount(), 0);
}

TEST_F(HullformTransformation, LockedPointsAreMovedOnlyAfterAYes) {
  Wigley();
  Surface().FGetControlPoint(100)->FSetLocked(true);
  const std::vector<uint8_t> Before = Record();
  TVeskHullformRequest R = Request();
  R.DesiredDisplacement = DisplacementAt(0.69f);
  KeepCentreAt(L / 2);
  Messages.Answer(mrNo);
  EXPECT_FALSE(Transformation->Transform(R));
  EXPECT_EQ(Messages.Shown.back().Text,
            "This model contains locked points that will be modified by this operation.\r\n"
            "Are you sure you want to continue?");
  EXPECT_EQ(Messages.Shown.back().DlgType, mtWarning);
  EXPECT_TRUE(Messages.Shown.back().Buttons == TMsgDlgButtons({mbYes, mbNo}));
  EXPECT_EQ(Record(), Before);
  EXPECT_EQ(Craft->GetUndoCount(), 0);

  const T3DCoordinate Locked = Surface().FGetControlPoint(100)->FGetCoordinate();
  Messages.Answer(mrYes);
  ASSERT_TRUE(Transformation->Transform(R)) << LastMessage();
  EXPECT_NE(Surface().FGetControlPoint(100)->FGetCoordinate().X, Locked.X);
  EXPECT_TRUE(Surface().FGetControlPoint(100)->FGetLocked());
}

TEST_F(HullformTransformation, TheMidshipTypeReachesItsCoefficientAndKeepsTheLargestHalfBreadth) {
  Wigley();
  float WidestBefore = 0;
  for (const T3DCoordinate& P : Coordinates()) WidestBefore = std::max(WidestBefore, P.Y);
  TVeskHullformRequest R = Request(htMidshipCoefficient);
  R.DesiredMidshipCoefficient = 0.70f;
  ASSERT_TRUE(Transformation->Transform(R)) << (Messages.Shown.empty() ? "" : LastMessage());
  EXPECT_TRUE(Messages.Shown.empty());
  float Area = 0;
  EXPECT_NEAR(Transformation->CalculateMidshipCoefficient(Area), 0.70, 1e-4);
  float WidestAfter = 0;
  for (const T3DCoordinate& P : Coordinates()) WidestAfter = std::max(WidestAfter, P.Y);
  EXPECT_NEAR(WidestAfter, WidestBefore, 1e-6);
  ASSERT_FALSE(Steps.empty());
}

}  // namespace
