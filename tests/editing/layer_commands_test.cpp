// The layer commands, headless.

#include <memory>

#include "analysis/craft_analysis.h"
#include "analysis/tank.h"
#include "analysis/tank_compartment.h"
#include "foundation/geometry_utils.h"
#include "model/preferences.h"
#include "net_fixture.h"

namespace {

class LayerCommands : public NetTest {
protected:
  // A strip of Columns - 1 quads in the plane y = Y on Layer.
  void Strip(float Y, int Columns, TVeskSubdivisionLayer* Layer = nullptr) {
    MakePatch(
        2, Columns,
        [Y](int r, int c) {
          return T3DCoordinate{float(c), Y, float(r)};
        },
        Layer);
  }
  TVeskSubdivisionLayer* Layer(int Index) const { return Surface().FGetLayer(Index); }
  int LayerCount() const { return Surface().FGetNumberOfLayers(); }
};

TEST_F(LayerCommands, NewLayerTakesThePreferredColourAndBecomesActive) {
  Model->GetPreferences().LayerColor = 0x123456;
  const std::vector<uint8_t> Before = Record();
  TVeskSubdivisionLayer* Added = Edit->NewLayer();
  ASSERT_EQ(LayerCount(), 2);
  EXPECT_EQ(Layer(1), Added);
  EXPECT_EQ(Surface().FGetActiveLayer(), Added);
  EXPECT_EQ(Added->FGetColor(), 0x123456u);
  ExpectOneEntryThatUndoes(142, Before);
}

TEST_F(LayerCommands, TheOnlyLayerStaysEvenWhenEmpty) {
  const std::vector<uint8_t> Before = Record();
  Edit->DeleteEmptyLayers(false);
  EXPECT_EQ(LayerCount(), 1);
  EXPECT_TRUE(Messages.Shown.empty());
  ExpectUntouched(Before);
}

TEST_F(LayerCommands, TwoOfThreeEmptyLayersGoAndAreCountedInThePlainBox) {
  Strip(1, 3);
  Surface().AddNewLayer();
  Surface().AddNewLayer();
  Model->SetFileChanged(false);
  const std::vector<uint8_t> Before = Record();
  Edit->DeleteEmptyLayers(false);
  ASSERT_EQ(LayerCount(), 1);
  EXPECT_EQ(Surface().FGetActiveLayer(), Layer(0));
  ASSERT_EQ(Messages.Shown.size(), 1u);
  EXPECT_EQ(Messages.Shown[0].Text, "2 " + Userstring(141) + ".");
  EXPECT_TRUE(Messages.Shown[0].Standard);
  ExpectOneEntryThatUndoes(140, Before);
}

TEST_F(LayerCommands, WithoutEmptyLayersNothingIsShownOrKept) {
  Strip(1, 3);
  Strip(3, 3, Surface().AddNewLayer());
  Model->SetFileChanged(false);
  const std::vector<uint8_t> Before = Record();
  Edit->DeleteEmptyLayers(false);
  EXPECT_TRUE(Messages.Shown.empty());
  ExpectUntouched(Before);
}

TEST_F(LayerCommands, ACompartmentLosesADeletedLayer) {
  Strip(1, 3);
  TVeskSubdivisionLayer* Empty = Surface().AddNewLayer();
  auto* Analysis = dynamic_cast<TVeskCraftAnalysis*>(Model->GetAttachment(0));
  ASSERT_NE(Analysis, nullptr);
  auto* Tank = new TVeskTank(Analysis);
  Analysis->TankList.AddTank(Tank);
  auto Box = std::make_unique<TVeskTankBoxCompartment>(Analysis);
  Box->AllLayers = false;
  Box->Layers.Add(Layer(0));
  Box->Layers.Add(Empty);
  Tank->AddCompartment(std::move(Box));
  Edit->DeleteEmptyLayers(true);
  ASSERT_EQ(LayerCount(), 1);
  ASSERT_EQ(Tank->GetCompartment(0)->Layers.Count(), 1);
  EXPECT_EQ(Tank->GetCompartment(0)->Layers[0], Layer(0));
  EXPECT_EQ(Model->GetUndoCount(), 0);
}

TEST_F(LayerCommands, TheLayerDialogRunsTheCommandsOfItsButtons) {
  Edit->LayerDialog();
  Dialogs.LayerPropertyRuns.push_back([](TVeskCraft&, const TVeskLayerCommands& Commands) {
    Commands.NewLayer();
    Commands.NewLayer();
    Commands.DeleteEmptyLayers();
    return true;
  });
  Edit->LayerDialog();
  EXPECT_EQ(LayerCount(), 1);
  ASSERT_EQ(Model->GetUndoCount(), 3);
  EXPECT_EQ(UndoText(2), Userstring(140));
  EXPECT_EQ(Messages.Shown.back().Text, "2 " + Userstring(141) + ".");
}

class LayerAutoGroup : public LayerCommands {
protected:
  // One layer of two strips side by side in the plane y = 1, joined along x = 3
  // by creased edges only; the layer's properties all off their defaults.
  void SetUp() override {
    LayerCommands::SetUp();
    G = MakePatch(2, 6, [](int r, int c) { return T3DCoordinate{float(c), 1, float(r)}; });
    Edge(G[0][3], G[1][3])->FSetCrease(true);
    TVeskSubdivisionLayer* L = Layer(0);
    L->FSetColor(0x102030);
    L->FSetSymmetric(false);
    L->FSetDevelopable(true);
    L->FSetUseInIntersections(false);
    L->FSetUseForHydrostatics(false);
    L->FSetShowInLinesplan(false);
    L->FSetShowInLoadCases(false);
    L->SpecificWeight = 7.5f;
    L->Thickness = 12;
    L->AlphaBlend = 100;
    Model->SetFileChanged(false);
  }
  std::vector<std::vector<TVeskSubdivisionControlPoint*>> G;
};

TEST_F(LayerAutoGroup, ThePartHoldingTheLastFaceMovesToANewLayerWithAllProperties) {
  int LayerData = 0;
  Model->SetOnChangeLayerData([&LayerData](void*) { ++LayerData; });
  const std::vector<uint8_t> Before = Record();
  Edit->LayerAutoGroup();
  Model->SetOnChangeLayerData(nullptr);
  ASSERT_EQ(LayerCount(), 2);
  const TVeskSubdivisionLayer* Old = Layer(0);
  const TVeskSubdivisionLayer* New = Layer(1);
  EXPECT_EQ(New->FGetNumberOfFaces(), 2);
  EXPECT_EQ(Old->FGetNumberOfFaces(), 3);
  EXPECT_EQ(Surface().FGetControlFace(FaceCount() - 1)->FGetLayer(), New);
  EXPECT_EQ(Surface().FGetControlFace(0)->FGetLayer(), Old);
  EXPECT_EQ(New->FGetColor(), Old->FGetColor());
  EXPECT_EQ(New->FGetSymmetric(), Old->FGetSymmetric());
  EXPECT_EQ(New->FGetDevelopable(), Old->FGetDevelopable());
  EXPECT_EQ(New->FGetUseInIntersections(), Old->FGetUseInIntersections());
  EXPECT_EQ(New->FGetUseForHydrostatics(), Old->FGetUseForHydrostatics());
  EXPECT_EQ(New->FGetShowInLinesplan(), Old->FGetShowInLinesplan());
  EXPECT_EQ(New->FGetShowInLoadCases(), Old->FGetShowInLoadCases());
  EXPECT_EQ(New->SpecificWeight, Old->SpecificWeight);
  EXPECT_EQ(New->Thickness, Old->Thickness);
  EXPECT_EQ(New->AlphaBlend, Old->AlphaBlend);
  EXPECT_EQ(Surface().FGetActiveLayer(), New);
  EXPECT_GT(LayerData, 0);
  ExpectOneEntryThatUndoes(139, Before);
}

TEST_F(LayerAutoGroup, ALayerOfOnePartKeepsItsFaces) {
  Edge(G[0][3], G[1][3])->FSetCrease(false);
  Edit->LayerAutoGroup();
  EXPECT_EQ(LayerCount(), 1);
  EXPECT_EQ(Layer(0)->FGetNumberOfFaces(), 5);
}

TEST_F(LayerAutoGroup, AGroupOverTwoLayersGetsARepeatableRandomColour) {
  Edge(G[0][3], G[1][3])->FSetCrease(false);
  TVeskSubdivisionLayer* Second = Surface().AddNewLayer();
  Second->AddControlFace(Surface().FGetControlFace(0));
  Model->SetFileChanged(false);
  SeedRandom(27);
  Edit->LayerAutoGroup();
  ASSERT_EQ(Surface().FGetNumberOfLayers(), 1);
  const uint32_t Colour = Layer(0)->FGetColor();
  EXPECT_EQ(Layer(0)->FGetNumberOfFaces(), 5);
  for (int Shift : {0, 8, 16}) {
    const uint32_t Channel = (Colour >> Shift) & 0xFF;
    EXPECT_GE(Channel, 30u);
    EXPECT_LT(Channel, 255u);
  }
  ASSERT_TRUE(Undo(*Model));
  SeedRandom(27);
  Edit->LayerAutoGroup();
  EXPECT_EQ(Layer(0)->FGetColor(), Colour);
}

class LayerIntersection : public LayerCommands {};

TEST_F(LayerIntersection, NeedsTwoLayersWithFaces) {
  Strip(1, 3);
  Surface().AddNewLayer();
  const std::vector<uint8_t> Before = Record();
  Edit->LayerIntersection();
  EXPECT_EQ(LastMessage(), "At least two layers are needed to perform this operation.");
  EXPECT_EQ(Messages.Shown.back().DlgType, mtError);
  EXPECT_TRUE(Dialogs.LayersOffered.empty());
  ExpectUntouched(Before);
}

TEST_F(LayerIntersection, CrossingLayersGetPointsWhereTheyMeet) {
  // An upright sheet y = 1 across a flat one z = 1.
  MakePatch(3, 3, [](int r, int c) { return T3DCoordinate{float(c), 1, float(r)}; });
  TVeskSubdivisionLayer* Flat = Surface().AddNewLayer();
  MakePatch(
      3, 3,
      [](int r, int c) {
        return T3DCoordinate{float(c), float(r), 1.3f};
      },
      Flat);
  const std::vector<uint8_t> Before = Record();
  const int Points = PointCount();
  Dialogs.LayerPairs.push_back(TScriptedEditDialogs::TLayerPair{Layer(0), Flat});
  Edit->LayerIntersection();
  ASSERT_EQ(Dialogs.LayersOffered.size(), 1u);
  EXPECT_EQ(Dialogs.LayersOffered[0], (std::vector<TVeskSubdivisionLayer*>{Layer(0), Flat}));
  EXPECT_GT(PointCount(), Points);
  ExpectOneEntryThatUndoes(164, Before);
}

TEST_F(LayerIntersection, LayersApartFindNothingAndCancelDoesNothing) {
  Strip(1, 3);
  TVeskSubdivisionLayer* Far = Surface().AddNewLayer();
  Strip(5, 3, Far);
  const std::vector<uint8_t> Before = Record();
  Edit->LayerIntersection();
  ExpectUntouched(Before);
  Dialogs.LayerPairs.push_back(TScriptedEditDialogs::TLayerPair{Layer(0), Far});
  Edit->LayerIntersection();
  EXPECT_EQ(LastMessage(), Userstring(165));
  ExpectUntouched(Before);
}

}  // namespace
