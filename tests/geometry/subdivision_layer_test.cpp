#include <gtest/gtest.h>

#include <vector>

#include "subdivision_fixture.h"

namespace {

TEST(SubdivisionLayer, UnnamedLayerShowsItsDefaultNameAndStoresNone) {
  TVeskSubdivisionSurface s;
  TVeskSubdivisionLayer* layer = s.FGetLayer(0);
  layer->LayerID = 3;
  EXPECT_EQ(layer->FGetName(), "Layer 3");
  TVeskFileBuffer buffer;
  buffer.SetVersion(fv320);
  layer->SaveBinary(buffer);
  buffer.ResetPosition();
  int32_t length = -1;
  buffer.ReadInt32(length);
  EXPECT_EQ(length, 0);
}

TEST(SubdivisionLayer, IdentifiersStopAtTheTopOfTheirRange) {
  TVeskSubdivisionSurface s;
  s.LastUsedLayerID = INT32_MAX;
  EXPECT_EQ(s.AddNewLayer()->LayerID, INT32_MAX);
  EXPECT_EQ(s.LastUsedLayerID, INT32_MAX);
}

TEST(SubdivisionLayer, SettersReportChangesAndTheActiveLayerItsNameAndColour) {
  TVeskSubdivisionSurface s;
  int data = 0, active = 0;
  s.OnChangeLayerData = [&](void*) { ++data; };
  s.OnChangeActiveLayer = [&](void*, TVeskSubdivisionLayer*) { ++active; };
  TVeskSubdivisionLayer* layer = s.FGetLayer(0);
  layer->FSetName("Bottom");
  layer->FSetName("Bottom");
  layer->FSetColor(0x112233);
  layer->FSetVisible(false);
  EXPECT_EQ(data, 3);
  EXPECT_EQ(active, 2);
  s.AddNewLayer();
  active = 0;
  layer->FSetName("Deck");
  EXPECT_EQ(active, 0);
}

TEST(SubdivisionLayer, HydrostaticsMakeAJoinedLayerSymmetricButNotASeparateOne) {
  TVeskSubdivisionSurface s;
  AddGrid(s, 2, 3);
  TVeskSubdivisionLayer* other = s.AddNewLayer();
  s.FGetControlFace(1)->FSetLayer(other);
  other->FSetSymmetric(false);
  other->FSetUseForHydrostatics(false);
  other->FSetUseForHydrostatics(true);
  EXPECT_TRUE(other->FGetSymmetric());

  TVeskSubdivisionSurface t;
  AddUnitSquare(t);
  TVeskSubdivisionLayer* lone = t.AddNewLayer();
  AddFace(t, {C(5, 0, 0), C(6, 0, 0), C(6, 0, 1)});
  lone->FSetSymmetric(false);
  lone->FSetUseForHydrostatics(false);
  lone->FSetUseForHydrostatics(true);
  EXPECT_TRUE(lone->FGetIsSeparate());
  EXPECT_FALSE(lone->FGetSymmetric());
}

TEST(SubdivisionLayer, UnitSquareAreaWeightAndCentreOfGravity) {
  TVeskSubdivisionSurface s;
  AddUnitSquare(s, 1);
  TVeskSubdivisionLayer* layer = s.FGetLayer(0);
  layer->Thickness = 0.01f;
  layer->SpecificWeight = 7.8f;
  layer->FSetSymmetric(false);
  TVeskLayerProperties single = layer->CalculateSurfaceProperties();
  EXPECT_FLOAT_EQ(single.Area, 1.0f);
  EXPECT_EQ(single.CenterOfGravity, C(0.5f, 1, 0.5f));
  EXPECT_FLOAT_EQ(single.Weight, 0.078f);
  layer->FSetSymmetric(true);
  TVeskLayerProperties both = layer->CalculateSurfaceProperties();
  EXPECT_FLOAT_EQ(both.Area, 2.0f);
  EXPECT_EQ(both.CenterOfGravity, C(0.5f, 0, 0.5f));
  EXPECT_FLOAT_EQ(both.Weight, 2 * 0.01f * 7.8f);
}

TEST(SubdivisionLayer, EmptyLayerHasNoProperties) {
  TVeskSubdivisionSurface s;
  TVeskLayerProperties p = s.FGetLayer(0)->CalculateSurfaceProperties();
  EXPECT_EQ(p.Area, 0);
  EXPECT_EQ(p.Weight, 0);
  EXPECT_EQ(p.CenterOfGravity, ZERO);
}

TEST(SubdivisionLayer, AssigningPropertiesKeepsIdentityAndFaces) {
  TVeskSubdivisionSurface s;
  TVeskSubdivisionLayer* source = s.FGetLayer(0);
  source->FSetColor(0x0000AA);
  source->FSetDevelopable(true);
  source->Thickness = 2;
  source->AlphaBlend = 100;
  source->FSetVisible(false);
  TVeskSubdivisionLayer* target = s.AddNewLayer();
  target->FSetName("Target");
  AddUnitSquare(s);
  target->AssignProperties(*source);
  EXPECT_EQ(target->FGetColor(), 0x0000AAu);
  EXPECT_TRUE(target->FGetDevelopable());
  EXPECT_EQ(target->Thickness, 2);
  EXPECT_EQ(target->AlphaBlend, 100);
  EXPECT_TRUE(target->FGetVisible());
  EXPECT_EQ(target->StoredName(), "");
  EXPECT_EQ(target->LayerID, 1);
  EXPECT_EQ(target->FGetNumberOfFaces(), 1);
}

TEST(SubdivisionLayer, MovingFacesBetweenLayersKeepsOneMembership) {
  TVeskSubdivisionSurface s;
  AddGrid(s, 2, 3);
  TVeskSubdivisionLayer* first = s.FGetLayer(0);
  TVeskSubdivisionLayer* second = s.AddNewLayer();
  second->AddControlFace(s.FGetControlFace(0));
  s.FGetControlFace(1)->FSetLayer(second);
  s.FGetControlFace(1)->FSetLayer(second);
  EXPECT_EQ(first->FGetNumberOfFaces(), 0);
  EXPECT_EQ(second->FGetNumberOfFaces(), 2);
  EXPECT_CONSISTENT(s);
  second->MoveUp();
  EXPECT_EQ(s.FGetLayer(0), second);
  second->MoveUp();
  EXPECT_EQ(s.FGetLayer(0), second);
  second->MoveDown();
  EXPECT_EQ(s.FGetLayer(1), second);
}

TEST(SubdivisionLayer, DeletingTheActiveLayerTakesItsFacesAndLeavesNoActiveLayer) {
  TVeskSubdivisionSurface s;
  AddUnitSquare(s);
  TVeskSubdivisionLayer* second = s.AddNewLayer();
  AddFace(s, {C(5, 0, 0), C(6, 0, 0), C(6, 0, 1)});
  std::vector<void*> senders;
  s.OnChangeLayerData = [&](void* Sender) { senders.push_back(Sender); };
  second->Delete();
  EXPECT_EQ(s.FGetActiveLayer(), nullptr);
  EXPECT_EQ(s.FGetNumberOfLayers(), 1);
  EXPECT_EQ(s.FGetNumberOfControlFaces(), 1);
  EXPECT_EQ(senders.size(), 1u);
  EXPECT_CONSISTENT(s);
}

TEST(SubdivisionLayer, LayerExtentsMirrorASymmetricLayerWhenBothSidesAreShown) {
  TVeskSubdivisionSurface s;
  AddFace(s, {C(0, 1, 0), C(1, 2, 0), C(1, 2, 1)});
  s.Rebuild();
  T3DCoordinate min = C(0, 1, 0), max = min;
  s.FGetLayer(0)->Extents(min, max);
  EXPECT_EQ(min, C(0, 1, 0));
  EXPECT_EQ(max, C(1, 2, 1));
  s.DrawMirror = true;
  s.FGetLayer(0)->Extents(min, max);
  EXPECT_EQ(min, C(0, -2, 0));
}

TEST(SubdivisionLayer, IntersectingLayersThatDoNotMeetChangesNothing) {
  TVeskSubdivisionSurface s;
  AddUnitSquare(s);
  TVeskSubdivisionLayer* other = s.AddNewLayer();
  AddFace(s, {C(5, 0, 0), C(6, 0, 0), C(6, 0, 1)});
  const int points = s.FGetNumberOfControlPoints();
  EXPECT_FALSE(s.FGetLayer(0)->IntersectLayer(*other));
  EXPECT_EQ(s.FGetNumberOfControlPoints(), points);
}

TEST(SubdivisionLayer, IntersectingACrossingLayerSplitsAndJoinsTheEdges) {
  TVeskSubdivisionSurface s;
  AddFace(s, {C(0, 0, 0), C(2, 0, 0), C(2, 2, 0), C(0, 2, 0)});
  TVeskSubdivisionLayer* wall = s.AddNewLayer();
  AddFace(s, {C(1, -1, -1), C(1, 3, -1), C(1, 3, 1), C(1, -1, 1)});
  EXPECT_TRUE(s.FGetLayer(0)->IntersectLayer(*wall));
  EXPECT_CONSISTENT(s);
  EXPECT_NE(EdgeBetween(s, C(1, 0, 0), C(1, 2, 0)), nullptr);
  EXPECT_EQ(s.FGetLayer(0)->FGetNumberOfFaces(), 2);
  EXPECT_EQ(s.FGetNumberOfSelectedControlEdges(), 1);
}

struct TLayerVersionCase {
  TVeskFileVersion Version;
  int Size;  // bytes of the record of an unnamed layer
};

class SubdivisionLayerRecord : public ::testing::TestWithParam<TLayerVersionCase> {};

TEST_P(SubdivisionLayerRecord, RecordHasTheFieldsOfItsVersion) {
  TVeskSubdivisionSurface s;
  TVeskSubdivisionLayer* layer = s.FGetLayer(0);
  layer->SpecificWeight = 3;
  layer->Thickness = 4;
  layer->FSetShowInLinesplan(false);
  layer->FSetUseInIntersections(false);
  layer->AlphaBlend = 77;
  layer->FSetShowInLoadCases(false);
  TVeskFileBuffer buffer;
  buffer.SetVersion(GetParam().Version);
  layer->SaveBinary(buffer);
  EXPECT_EQ(buffer.Count(), GetParam().Size);
  buffer.ResetPosition();
  TVeskSubdivisionLayer* read = s.AddNewLayer();
  read->LoadBinary(buffer);
  EXPECT_FALSE(buffer.ReadError());
  const TVeskFileVersion v = GetParam().Version;
  EXPECT_EQ(read->SpecificWeight, v >= fv191 ? 3 : 0);
  EXPECT_EQ(read->FGetShowInLinesplan(), v < fv201);
  EXPECT_EQ(read->FGetUseInIntersections(), v < fv180);
  EXPECT_EQ(read->AlphaBlend, v >= fv260 ? 77 : 255);
  EXPECT_EQ(read->FGetShowInLoadCases(), v < fv300);
}

INSTANTIATE_TEST_SUITE_P(Versions, SubdivisionLayerRecord,
                         ::testing::Values(TLayerVersionCase{fv170, 15}, TLayerVersionCase{fv180, 17},
                                           TLayerVersionCase{fv191, 25}, TLayerVersionCase{fv201, 26},
                                           TLayerVersionCase{fv260, 30}, TLayerVersionCase{fv299, 27},
                                           TLayerVersionCase{fv320, 28}));

}  // namespace
