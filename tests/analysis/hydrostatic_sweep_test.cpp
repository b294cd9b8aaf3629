// The sweep over drafts gives the body and the waterline curves the one-draft
// integration and the plane intersection of the whole surface give, and the
// calculation over drafts the results of one draft at a time, on the box barge,
// the Wigley hull and an example design, upright, heeled and trimmed, over 50
// drafts from the keel to above the deck.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "analysis/craft_analysis.h"
#include "analysis/hydrostatic_calc.h"
#include "analysis/hydrostatic_sweep.h"
#include "geometry/curves/spline.h"
#include "geometry/subdivision/layer.h"
#include "geometry/subdivision/surface.h"
#include "hull_fixtures.h"
#include "model/model_file.h"
#include "support/scripted_messages.h"
#include "support/test_paths.h"

namespace {

TVeskSubmergedBody OneDraft(TVeskCraft& Craft, const TVeskHydrostaticCalc& Calc) {
  const TVeskPlane Plane = Calc.GetWaterlinePlane();
  TVeskSubmergedIntegrator Integrator(Plane, ProjectOnPlane(ZERO, Plane), Calc);
  for (const TVeskSubdivisionLayer* Layer : Craft.GetSurface().Layers())
    if (Layer->FGetUseForHydrostatics() && Layer->FGetNumberOfFaces() > 0) Integrator.AddLayer(*Layer);
  return Integrator.Result();
}

void ExpectClose(long double Sweep, long double One, long double Scale, const std::string& What) {
  EXPECT_LE(std::fabs(Sweep - One), 1e-9L * std::max(std::fabs(One), Scale)) << What << ": " << double(Sweep)
                                                                             << " against " << double(One);
}

// Scale: a value near zero (a moment about a point near the centre, a closure)
// is judged against the size of its kind.
void ExpectSameBody(const TVeskSubmergedBody& S, const TVeskSubmergedBody& O, const std::string& At) {
  const long double Size = std::max(std::fabs(O.Volume), 1e-12L);
  const long double Reach = std::sqrt(std::max(O.SquaredReach, 1e-12));
  ExpectClose(S.Volume, O.Volume, Size, At + " volume");
  ExpectClose(S.WettedSurface, O.WettedSurface, 1e-12L, At + " wetted surface");
  for (int I = 0; I < 3; ++I) {
    ExpectClose(S.Moment[I], O.Moment[I], Size * Reach, At + " moment");
    ExpectClose(S.Closure[I], O.Closure[I], O.WettedSurface, At + " closure");
    ExpectClose(S.FieldVolume[I], O.FieldVolume[I], Size, At + " field volume");
  }
  EXPECT_EQ(S.InWater, O.InWater) << At;
  EXPECT_EQ(S.ReachesWaterplane, O.ReachesWaterplane) << At;
  EXPECT_EQ(S.SubmergedFound, O.SubmergedFound) << At;
  EXPECT_EQ(S.WaterlineFound, O.WaterlineFound) << At;
  EXPECT_EQ(S.OppositeNeighbours, O.OppositeNeighbours) << At;
  EXPECT_EQ(S.Leaks(), O.Leaks()) << At;
  if (S.SubmergedFound && O.SubmergedFound) {
    EXPECT_EQ(S.SubmergedMin, O.SubmergedMin) << At;
    EXPECT_EQ(S.SubmergedMax, O.SubmergedMax) << At;
  }
  if (S.WaterlineFound && O.WaterlineFound) {
    EXPECT_EQ(S.WaterlineMin, O.WaterlineMin) << At;
    EXPECT_EQ(S.WaterlineMax, O.WaterlineMax) << At;
  }
}

// The faces near the waterplane give the very curves of the whole surface.
void ExpectSameWaterline(TVeskCraft& Craft, const TVeskSubmergedSweep& Sweep, const TVeskPlane& Plane,
                         const std::string& At) {
  std::vector<std::unique_ptr<TVeskSpline>> Near, Whole;
  const bool Found = Sweep.Waterline(Plane, Near);
  EXPECT_EQ(Found, Craft.GetSurface().IntersectLayers(Plane, true, true, Whole)) << At;
  ASSERT_EQ(Near.size(), Whole.size()) << At;
  for (size_t C = 0; C < Near.size(); ++C) {
    ASSERT_EQ(Near[C]->FGetNumberOfPoints(), Whole[C]->FGetNumberOfPoints()) << At << " curve " << C;
    for (int32_t I = 0; I < Near[C]->FGetNumberOfPoints(); ++I) {
      EXPECT_EQ(Near[C]->FGetPoint(I), Whole[C]->FGetPoint(I)) << At << " curve " << C << " point " << I;
      EXPECT_EQ(Near[C]->FGetKnuckle(I), Whole[C]->FGetKnuckle(I)) << At << " curve " << C << " point " << I;
    }
  }
}

// 50 drafts from below the keel to above the deck at one heel and trim.
void CompareOverDrafts(TVeskCraft& Craft, float Depth, float Heel, float Trim) {
  Craft.GetSurface().Rebuild();
  TVeskHydrostaticCalc Calc(&Craft);
  Calc.SetHeelingAngle(Heel);
  Calc.SetTrim(Trim);
  Calc.SetDraft(Depth / 2);
  const TVeskSubmergedSweep Sweep(Craft.GetSurface(), Calc.GetWaterlinePlane(), Calc);
  ASSERT_GT(Sweep.FaceCount(), 0u);
  for (int I = 0; I < 50; ++I) {
    Calc.SetDraft(-0.05f * Depth + 1.3f * Depth * I / 49);
    const TVeskPlane Plane = Calc.GetWaterlinePlane();
    ASSERT_TRUE(Sweep.Serves(Plane)) << "draft " << Calc.GetDraft();
    const std::string At = "draft " + std::to_string(Calc.GetDraft()) + " heel " + std::to_string(Heel);
    ExpectSameBody(Sweep.Body(Plane, ProjectOnPlane(ZERO, Plane)), OneDraft(Craft, Calc), At);
    ExpectSameWaterline(Craft, Sweep, Plane, At);
  }
}

struct TCondition {
  float Heel, Trim;
};
constexpr TCondition Conditions[] = {{0, 0}, {12, 0}, {0, 0.3f}, {25, -0.2f}};

// The Wigley hull is 2.5 deep, the box barge 4.
enum class THull { Wigley, Barge };

std::unique_ptr<TVeskCraft> MakeHull(THull Kind, TVeskPrecisionType Precision) {
  auto Craft = MakeHullCraft();
  if (Kind == THull::Wigley) {
    SetMainDimensions(*Craft, 40, 4, 2.5f);
    BuildWigley(*Craft, 40, 4, 2.5f, true);
  } else {
    SetMainDimensions(*Craft, 20, 6, 2);
    BuildBox(*Craft, 20, 6, 4, true);
  }
  Craft->SetPrecision(Precision);
  return Craft;
}

// The example yacht, built, and its depth to the highest point.
void LoadYacht(TVeskCraft& Craft, float& Depth) {
  AttachAnalysis(Craft);
  ASSERT_TRUE(TVeskModelFile::Load(Craft, TestDataDir().parent_path().parent_path() / "examples" / "yacht.vsk"));
  T3DCoordinate Min, Max;
  Craft.Rebuild();
  Craft.Extents(Min, Max);
  Depth = Max.Z;
}

// A hull made afresh for every condition, so no calculation leaves anything behind.
void CompareUnderConditions(const std::function<std::unique_ptr<TVeskCraft>()>& Make, float Depth) {
  TScriptedMessages Messages;
  for (const TCondition& C : Conditions) {
    const std::unique_ptr<TVeskCraft> Craft = Make();
    CompareOverDrafts(*Craft, Depth, C.Heel, C.Trim);
  }
}

TEST(DraftSweep, BoxBargeOnOneSide) {
  CompareUnderConditions([] { return MakeHull(THull::Barge, fpMedium); }, 4);
}

TEST(DraftSweep, WigleyHullInASymmetricLayer) {
  CompareUnderConditions([] { return MakeHull(THull::Wigley, fpHigh); }, 2.5f);
}

TEST(DraftSweep, ExampleYacht) {
  TScriptedMessages Messages;
  TVeskCraft Craft;
  float Depth = 0;
  ASSERT_NO_FATAL_FAILURE(LoadYacht(Craft, Depth));
  for (const TCondition& C : Conditions) CompareOverDrafts(Craft, Depth, C.Heel, C.Trim);
}

using TData = TVeskHydrostaticsData;

struct TValue {
  float TData::*Member;
  const char* Name;
};
constexpr TValue Values[] = {
    {&TData::Volume, "volume"}, {&TData::Displacement, "displacement"}, {&TData::WettedSurface, "wetted surface"},
    {&TData::LengthWaterline, "Lwl"}, {&TData::BeamWaterline, "Bwl"}, {&TData::BlockCoefficient, "Cb"},
    {&TData::MidshipArea, "Am"}, {&TData::MidshipCoefficient, "Cm"}, {&TData::WaterplaneArea, "Aw"},
    {&TData::TransverseInertia, "It"}, {&TData::LongitudinalInertia, "Il"}, {&TData::EntranceAngle, "entrance angle"},
    {&TData::WaterplaneCoefficient, "Cw"}, {&TData::TonsPerImmersion, "TPI"}, {&TData::KMt, "KMt"},
    {&TData::KMl, "KMl"}, {&TData::MomentToChangeTrim, "MCT"}, {&TData::PrismaticCoefficient, "Cp"},
    {&TData::VertPrismaticCoefficient, "Cvp"}};

struct TPointValue {
  T3DCoordinate TData::*Member;
  float T3DCoordinate::*Part;
  const char* Name;
};
constexpr TPointValue PointValues[] = {{&TData::CenterOfBuoyancy, &T3DCoordinate::X, "LCB"},
                                       {&TData::CenterOfBuoyancy, &T3DCoordinate::Y, "TCB"},
                                       {&TData::CenterOfBuoyancy, &T3DCoordinate::Z, "VCB"},
                                       {&TData::MidshipCenter, &T3DCoordinate::Y, "midship centre y"},
                                       {&TData::MidshipCenter, &T3DCoordinate::Z, "midship centre z"},
                                       {&TData::CenterOfFloatation, &T3DCoordinate::X, "LCF"},
                                       {&TData::CenterOfFloatation, &T3DCoordinate::Y, "TCF"}};

void ExpectSameData(const TData& S, const TData& O, const std::string& At) {
  const auto Close = [&](float A, float B, const char* What) {
    EXPECT_LE(std::fabs(double(A) - B), 1e-9 * std::max(std::fabs(double(B)), 1e-6)) << At << " " << What;
  };
  for (const TValue& V : Values) Close(S.*V.Member, O.*V.Member, V.Name);
  for (const TPointValue& V : PointValues) Close(S.*V.Member.*V.Part, O.*V.Member.*V.Part, V.Name);
  EXPECT_EQ(S.WaterlineMin, O.WaterlineMin) << At;
  EXPECT_EQ(S.WaterlineMax, O.WaterlineMax) << At;
  EXPECT_EQ(S.SubmergedMin, O.SubmergedMin) << At;
  EXPECT_EQ(S.SubmergedMax, O.SubmergedMax) << At;
}

// CalculateDrafts over Drafts against one Calculate per draft, at one heel and trim.
void CompareCalculations(TVeskCraft& Craft, const std::vector<float>& Drafts, float Heel, float Trim) {
  TVeskHydrostaticCalc Sweep(&Craft);
  Sweep.SetHeelingAngle(Heel);
  Sweep.SetTrim(Trim);
  const std::vector<TVeskDraftHydrostatics> Results = Sweep.CalculateDrafts(Drafts);
  ASSERT_EQ(Results.size(), Drafts.size());
  EXPECT_EQ(Sweep.GetDraft(), Drafts.back());
  TVeskHydrostaticCalc One(&Craft);
  One.SetHeelingAngle(Heel);
  One.SetTrim(Trim);
  for (size_t I = 0; I < Drafts.size(); ++I) {
    One.SetDraft(Drafts[I]);
    One.Calculate();
    const std::string At = "draft " + std::to_string(Drafts[I]) + " heel " + std::to_string(Heel) + " trim " +
                           std::to_string(Trim);
    EXPECT_EQ(Results[I].Draft, Drafts[I]);
    EXPECT_EQ(Results[I].Errors, One.GetErrors()) << At;
    ExpectSameData(Results[I].Data, One.Data, At);
  }
}

std::vector<float> DraftsUpTo(float Depth) {
  std::vector<float> Drafts;
  for (int I = 0; I < 50; ++I) Drafts.push_back(0.04f * Depth + 1.2f * Depth * I / 49);
  return Drafts;
}

TEST(DraftSweep, CalculationOverDraftsIsTheOneDraftCalculation) {
  TScriptedMessages Messages;
  const std::unique_ptr<TVeskCraft> Craft = MakeHull(THull::Wigley, fpHigh);
  std::vector<float> Drafts;
  for (int I = 0; I < 50; ++I) Drafts.push_back(0.1f + 3.0f * I / 49);
  CompareCalculations(*Craft, Drafts, 0, 0);
}

TEST(DraftSweep, CalculationOverDraftsHeeledAndTrimmed) {
  TScriptedMessages Messages;
  for (const TCondition& C : Conditions) {
    CompareCalculations(*MakeHull(THull::Wigley, fpMedium), DraftsUpTo(2.5f), C.Heel, C.Trim);
    CompareCalculations(*MakeHull(THull::Barge, fpMedium), DraftsUpTo(4), C.Heel, C.Trim);
  }
}

TEST(DraftSweep, CalculationOverDraftsOfTheExampleYacht) {
  TScriptedMessages Messages;
  TVeskCraft Craft;
  float Depth = 0;
  ASSERT_NO_FATAL_FAILURE(LoadYacht(Craft, Depth));
  for (const TCondition& C : Conditions) CompareCalculations(Craft, DraftsUpTo(Depth), C.Heel, C.Trim);
}

}  // namespace
