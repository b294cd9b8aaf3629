#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/hydrostatic_calc.h"
#include "hull_fixtures.h"
#include "model/craft.h"
#include "model/display.h"
#include "model/intersection.h"
#include "model/preferences.h"
#include "platform/recording_canvas.h"
#include "viewport/viewport.h"

namespace {

// A box barge 10 x 4 x 2 floating at draft 1, drawn whole by the model.
class HydrostaticLabels : public ::testing::Test {
protected:
  void SetUp() override {
    Craft = MakeHullCraft();
    BuildBox(*Craft, 10, 4, 2, false);
    SetMainDimensions(*Craft, 10, 4, 1);
  }

  // The texts the model writes in a 400 x 300 view.
  std::vector<std::string> DrawnTexts(TVeskViewType View, TVeskViewportmode Mode = vmWireFrame) {
    TVeskViewport Viewport;
    Viewport.SetViewportMode(Mode);
    Viewport.SetFrameSize(400, 300);
    Viewport.SetViewType(View);
    Viewport.InitializeViewport(T3DCoordinate{-1, -3, -1}, T3DCoordinate{11, 3, 3});
    RecordingCanvas Canvas(400, 300);
    Viewport.SetDrawingCanvas(&Canvas);
    Craft->Draw(Viewport);
    Viewport.SetDrawingCanvas(nullptr);
    std::vector<std::string> Texts;
    for (const std::string& Call : Canvas.Calls)
      if (Call.rfind("TextOut(", 0) == 0) {
        const size_t Quote = Call.find('"');
        Texts.push_back(Call.substr(Quote + 1, Call.size() - Quote - 3));
      }
    return Texts;
  }

  static int IndexOf(const std::vector<std::string>& Texts, const std::string& Text) {
    for (size_t I = 0; I < Texts.size(); ++I)
      if (Texts[I] == Text) return static_cast<int>(I);
    return -1;
  }

  std::unique_ptr<TVeskCraft> Craft;
};

TEST_F(HydrostaticLabels, CentresAreLabelledInOrderWithTheirValues) {
  const std::vector<std::string> Texts = DrawnTexts(fvProfile);
  // 40 m3 of water of density 1.025; KM = T/2 + B^2 / 12T; the waterplane's
  // centre at half the length; the lateral plane L x T.
  const int Displacement = IndexOf(Texts, "Displ.=41.00");
  const int KM = IndexOf(Texts, "KM=1.83");
  const int LCF = IndexOf(Texts, "LCF=5.00");
  const int Lateral = IndexOf(Texts, "Lateral area=10.00");
  ASSERT_GE(Displacement, 0);
  EXPECT_GT(KM, Displacement);
  EXPECT_GT(LCF, KM);
  EXPECT_GT(Lateral, LCF);
  EXPECT_FLOAT_EQ(ModelHydrostaticCalc(*Craft).GetDraft(), 1.0f);
}

TEST_F(HydrostaticLabels, EachLabelFollowsItsOption) {
  TVeskDisplay& Display = Craft->GetDisplay();
  Display.ShowHydroMetacentricHeight() = false;
  Display.ShowHydroLateralArea() = false;
  const std::vector<std::string> Texts = DrawnTexts(fvProfile);
  EXPECT_GE(IndexOf(Texts, "Displ.=41.00"), 0);
  EXPECT_GE(IndexOf(Texts, "LCF=5.00"), 0);
  EXPECT_EQ(IndexOf(Texts, "KM=1.83"), -1);
  EXPECT_EQ(IndexOf(Texts, "Lateral area=10.00"), -1);
  EXPECT_EQ(ModelHydrostaticCalc(*Craft).CalculationSet & hcLateralPlane, 0);
}

TEST_F(HydrostaticLabels, TheDesignDraftIsFollowed) {
  DrawnTexts(fvProfile);
  Craft->GetProjectSettings().SetDraft(0.5f);
  const std::vector<std::string> Texts = DrawnTexts(fvProfile);
  EXPECT_GE(IndexOf(Texts, "Displ.=20.50"), 0);
  EXPECT_GE(IndexOf(Texts, "Lateral area=5.00"), 0);
}

TEST_F(HydrostaticLabels, SectionalAreasOnlyInTheProfile) {
  for (float X : {2.5f, 5.0f, 7.5f}) {
    auto* Station = new TVeskIntersection(Craft.get());
    Station->IntersectionType = fiStation;
    Station->Plane = SetPlane(1, 0, 0, -X);
    Craft->Stations.Add(Station);
  }
  const std::vector<std::string> Profile = DrawnTexts(fvProfile);
  EXPECT_GE(IndexOf(Profile, "4.00"), 0);  // B x T of every section
  const std::vector<std::string> Plan = DrawnTexts(fvPlan);
  EXPECT_GE(IndexOf(Plan, "Displ.=41.00"), 0);
  EXPECT_EQ(IndexOf(Plan, "4.00"), -1);
  Craft->GetDisplay().ShowHydroSectionalAreas() = false;
  EXPECT_EQ(IndexOf(DrawnTexts(fvProfile), "4.00"), -1);
}

TEST_F(HydrostaticLabels, NothingInShadedViewsOrWhenSwitchedOff) {
  for (TVeskViewportmode Mode : {vmShade, vmShadeGauss, vmShadeZebra})
    EXPECT_EQ(IndexOf(DrawnTexts(fvProfile, Mode), "Displ.=41.00"), -1) << int(Mode);
  Craft->GetDisplay().SetShowHydrostaticData(false);
  EXPECT_EQ(IndexOf(DrawnTexts(fvProfile), "Displ.=41.00"), -1);
}

TEST_F(HydrostaticLabels, NothingWhileTheHullIsOutOfTheWater) {
  Craft->GetProjectSettings().SetDraft(-1);
  const std::vector<std::string> Texts = DrawnTexts(fvProfile);
  for (const std::string& Text : Texts) EXPECT_EQ(Text.find("Displ."), std::string::npos) << Text;
}

}  // namespace
