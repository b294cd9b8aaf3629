#include "analysis_fixture.h"

#include <cmath>

#include "geometry/curves/polyline.h"
#include "viewport/viewport_fixture.h"

namespace {

std::vector<uint8_t> EmptyMeshRecord() {
  TVeskPolyMesh mesh;
  TVeskFileBuffer out = WriteBuffer(fv320);
  mesh.SaveBinary(out);
  return Contents(out);
}

// A box compartment record with the default entries and the given layers.
TBytes& BoxRecord(TBytes& b, const std::vector<int32_t>& Layers = {}, uint8_t Position = 2) {
  b.Str("VESKTANKBOXCOMPARTMENT");
  b.Str("Fore part").F32(0).P(0, 0, 0).F32(0.98f).U8(0).U8(0).U8(Position).B(true).B(false).B(false);
  b.P(0, 0, 0).P(0, 0, 0).B(Layers.empty()).I32(int32_t(Layers.size()));
  for (int32_t layer : Layers) b.I32(layer);
  b.Append(EmptyMeshRecord());
  for (const char* entry : {"1.0", "2.0", "0.000", "SHELL", "SHELL", "SHELL", "0.000", "1.000", "SHELL", "1.000",
                            "0.000", "SHELL", "SHELL", "SHELL", "0.000", "1.000", "SHELL", "1.000"})
    b.Str(entry);
  return b;
}

// A tank record of version fv310 or later with one box compartment.
TBytes& TankRecord(TBytes& b, TVeskFileVersion Version, int32_t Group, float StoredDensity = 1.0f) {
  b.Str("Fuel 1").Str("F1").U32(0x00102030).F32(StoredDensity).F32(0.95f).I32(Group);
  b.I32(2).P(1, 0, 0).B(true).P(1, 0, 2).B(false).I32(1).F32(0.1f).B(true);  // manual sounding pipe
  b.B(true).B(false);
  if (Version >= fv311) b.B(true);
  if (Version >= fv312) b.B(false);
  b.I32(1);
  BoxRecord(b);
  return b.B(false);
}

TBytes SwitchesOn() { return TBytes().B(true).B(true).B(true).B(true); }

// A section of one fv320 tank without group, pipe points or compartment records,
// up to and including the compartment count.
TBytes OneTankUpToCompartments(int32_t CompartmentCount) {
  TBytes b = SwitchesOn();
  b.I32(1).Str("T").Str("").U32(0).F32(1).F32(1).I32(-1);
  b.I32(0).I32(0).F32(0).B(true);
  return b.B(true).B(false).B(false).B(false).I32(CompartmentCount);
}

}  // namespace

TEST(TankList, NewModelSectionBytes) {
  TFakeModel model;
  EXPECT_TRUE(model.Tanks.Display.ShowTanks && model.Tanks.Display.ShowSoundingPipes &&
              model.Tanks.Display.ShowTransparent && model.Tanks.Display.ShowTankNames);
  for (TVeskFileVersion version : {fv299, fv313, fv314, fv320}) {
    TVeskFileBuffer out = WriteBuffer(version);
    model.Tanks.SaveBinary(out);
    TBytes expected = SwitchesOn();
    if (version <= fv313) expected.I32(0);
    expected.I32(0);
    EXPECT_EQ(Contents(out), expected.Data) << int(version);
  }
}

TEST(TankList, TankRecordReadsAndWritesBackByteForByte) {
  TFakeModel model;
  TBytes b = SwitchesOn();
  b.I32(1);
  TankRecord(b, fv320, 1);
  TVeskFileBuffer in = b.Buffer(fv320);
  model.Tanks.LoadBinary(in);
  EXPECT_EQ(in.BytesLeft(), 0);
  ASSERT_EQ(model.Tanks.GetCount(), 1);
  TVeskTank* tank = model.Tanks.GetTank(0);
  EXPECT_EQ(tank->Description, "Fuel 1");
  EXPECT_EQ(tank->Abbreviation, "F1");
  EXPECT_EQ(tank->GetWeightGroup(), model.Groups[1]);
  EXPECT_TRUE(tank->Flooded);
  EXPECT_TRUE(tank->SoundingPipe.Manual);
  ASSERT_EQ(tank->SoundingPipe.Curve.FGetNumberOfPoints(), 2);
  EXPECT_TRUE(tank->SoundingPipe.Curve.FGetKnuckle(0));
  EXPECT_FALSE(tank->SoundingPipe.Curve.FGetKnuckle(1));
  ASSERT_EQ(tank->GetCount(), 1);
  auto* box = dynamic_cast<TVeskTankBoxCompartment*>(tank->GetCompartment(0));
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->Tank, tank);
  EXPECT_EQ(box->AftInsideBottomHeight, "SHELL");
  EXPECT_EQ(box->ForeOutsideTopHeight, "1.000");
  EXPECT_TRUE(box->UsesShell());
  EXPECT_EQ(model.Groups.Count(), 2);  // every tank had a group

  TVeskFileBuffer out = WriteBuffer(fv320);
  model.Tanks.SaveBinary(out);
  EXPECT_EQ(Contents(out), b.Data);
}

TEST(TankList, GroupIndexIsWrittenOnlyFromFv314) {
  TFakeModel model;
  auto* tank = new TVeskTank(&model);
  model.Tanks.AddTank(tank);
  tank->SetWeightGroup(model.Groups[1]);
  for (TVeskFileVersion version : {fv313, fv314}) {
    TVeskFileBuffer out = WriteBuffer(version);
    tank->SaveBinary(out);
    TVeskFileBuffer in = out;
    in.ResetPosition();
    std::string text;
    uint32_t colour = 0;
    float value = 0;
    int32_t group = 0;
    in.ReadString(text);
    in.ReadString(text);
    in.ReadCardinal(colour);
    in.ReadSingle(value);
    in.ReadSingle(value);
    in.ReadInt32(group);
    EXPECT_EQ(group, version >= fv314 ? 1 : -1) << int(version);
  }
}

TEST(TankList, OldSectionBringsItsGroupsAndTheirDensities) {
  TFakeModel model;
  DestroyWeightGroups(model.Groups);  // as the model reader does before its sections
  TBytes b = SwitchesOn();
  b.I32(1).Str("Fuel oil").U32(0x00112233).B(true).F32(0.85f);
  b.I32(3);
  // fv312 tanks: the first in the old group, two without a group.
  for (int32_t group : {0, -1, -1}) TankRecord(b, fv312, group, 1.0f);
  TVeskFileBuffer in = b.Buffer(fv312);
  model.Tanks.LoadBinary(in);
  EXPECT_EQ(in.BytesLeft(), 0);
  ASSERT_EQ(model.Groups.Count(), 2);
  EXPECT_EQ(model.Groups[0]->Name, "Fuel oil");
  EXPECT_EQ(model.Groups[0]->Color, 0x00112233u);
  EXPECT_EQ(model.Groups[1]->Name, "Miscellaneous tanks");
  EXPECT_EQ(model.Groups[1]->GetCount(), 2);
  EXPECT_FLOAT_EQ(model.Tanks.GetTank(0)->Density, 0.85f);
  EXPECT_FLOAT_EQ(model.Tanks.GetTank(1)->Density, 1.0f);
  EXPECT_EQ(model.Tanks.GetTank(2)->GetWeightGroup(), model.Groups[1]);
}

TEST(TankList, ImperialDensityIsStoredInPoundsPerCubicFoot) {
  TFakeModel model;
  model.Units = usImperial;
  auto* tank = new TVeskTank(&model);
  model.Tanks.AddTank(tank);
  TVeskFileBuffer out = WriteBuffer(fv320);
  tank->SaveBinary(out);
  TVeskFileBuffer in = out;
  in.ResetPosition();
  std::string text;
  uint32_t colour = 0;
  float stored = 0;
  in.ReadString(text);
  in.ReadString(text);
  in.ReadCardinal(colour);
  in.ReadSingle(stored);
  EXPECT_NEAR(stored, 62.43f, 0.01f);
  in.ResetPosition();
  TVeskTank read(&model);
  read.LoadBinary(in);
  EXPECT_NEAR(read.Density, 1.0f, 1e-6);
}

TEST(TankList, PipeBeforeFv310IsManualWithKnuckles) {
  TFakeModel model;
  TBytes b;
  b.I32(2).P(1, 0, 0).P(1, 0, 3);
  TVeskFileBuffer in = b.Buffer(fv300);
  TVeskTank tank(&model);
  tank.SoundingPipe.Manual = false;
  tank.SoundingPipe.LoadBinary(in);
  EXPECT_TRUE(tank.SoundingPipe.Manual);
  EXPECT_TRUE(tank.SoundingPipe.Curve.FGetKnuckle(0));
  EXPECT_TRUE(tank.SoundingPipe.Curve.FGetKnuckle(1));
  EXPECT_EQ(in.BytesLeft(), 0);
}

TEST(TankList, DamagedSectionsFailAndLeaveTheModelAsItWas) {
  struct TCase {
    const char* What;
    TBytes Bytes;
    TVeskFileVersion Version;
  };
  auto tankWith = [](auto Body) {
    TBytes b = SwitchesOn();
    b.I32(1).Str("T").Str("").U32(0).F32(1).F32(1);
    Body(b);
    return b;
  };
  TBytes twoGood = SwitchesOn();
  twoGood.I32(2);
  TankRecord(twoGood, fv320, 0);
  TankRecord(twoGood, fv320, 9);  // names a group the model lacks
  TBytes badLayer = OneTankUpToCompartments(1);
  BoxRecord(badLayer, {4});
  TBytes badSide = OneTankUpToCompartments(1);
  BoxRecord(badSide, {}, 5);
  const std::vector<TCase> cases = {
      {"unknown compartment", OneTankUpToCompartments(1).Str("VESKTANKSPHERE").Append(std::vector<uint8_t>(200)), fv320},
      {"group that does not exist", twoGood, fv320},
      {"layer that does not exist", badLayer, fv320},
      {"unknown side", badSide, fv320},
      {"absurd tank count", SwitchesOn().I32(1 << 30), fv320},
      {"absurd old group count", SwitchesOn().I32(1 << 30), fv313},
      {"absurd pipe point count", tankWith([](TBytes& b) { b.I32(-1).I32(100000); }), fv320},
      {"unknown pipe kind", tankWith([](TBytes& b) { b.I32(-1).I32(0).I32(3).F32(0).B(true); }), fv320},
      {"absurd compartment count", OneTankUpToCompartments(99999), fv320},
      {"density that is no number", [] {
         TBytes b = SwitchesOn();
         return b.I32(1).Str("T").Str("").U32(0).F32(std::nanf(""));
       }(), fv320},
  };
  for (const TCase& c : cases) {
    TFakeModel model;
    auto* kept = new TVeskTank(&model);
    model.Tanks.AddTank(kept);
    kept->SetSelected(true);
    model.Tanks.Display.ShowTankNames = false;
    TVeskFileBuffer in = c.Bytes.Buffer(c.Version);
    in.SetShowErrors(false);
    EXPECT_THROW(model.Tanks.LoadBinary(in), EAnalysisReadError) << c.What;
    ASSERT_EQ(model.Tanks.GetCount(), 1) << c.What;
    EXPECT_EQ(model.Tanks.GetTank(0), kept) << c.What;
    EXPECT_FALSE(model.Tanks.Display.ShowTankNames) << c.What;
    EXPECT_EQ(model.Groups.Count(), 2) << c.What;
    EXPECT_EQ(model.Groups[0]->GetCount() + model.Groups[1]->GetCount(), 0) << c.What;
    ASSERT_EQ(model.Selected.Count(), 1) << c.What;
    EXPECT_EQ(model.Selected[0], kept) << c.What;
  }
}

TEST(TankList, UnknownCompartmentIsReportedToTheUser) {
  TFakeModel model;
  TVeskFileBuffer in = OneTankUpToCompartments(1).Str("VESKTANKSPHERE").Append(std::vector<uint8_t>(200)).Buffer(fv320);
  try {
    model.Tanks.LoadBinary(in);
    FAIL();
  } catch (const EAnalysisReadError& E) {
    EXPECT_STREQ(E.what(), "Unknown type of compartment encountered (VESKTANKSPHERE).");
  }
  ASSERT_EQ(model.Messages.Shown.size(), 1u);
  EXPECT_EQ(model.Messages.Shown[0].Text, "Unknown compartment type VESKTANKSPHERE");
  EXPECT_EQ(model.Messages.Shown[0].DlgType, mtError);
}

TEST(Tanks, TankWithoutCompartments) {
  TFakeModel model;
  TVeskTank tank(&model);
  EXPECT_FLOAT_EQ(tank.GetVolume(), 0);
  EXPECT_EQ(tank.GetCentroid(), (T3DCoordinate{0, 0, 0}));
  EXPECT_FLOAT_EQ(tank.GetPermeability(), 1);
  EXPECT_EQ(tank.GetPosition(), tpBothSides);
  EXPECT_EQ(tank.GetDescription(), "VeskTank");
  EXPECT_FLOAT_EQ(tank.GetCapacity(), 0);
  tank.Flooded = true;
  EXPECT_FLOAT_EQ(tank.GetDensity(), 1.025f);
}

TEST(Tanks, ColourFollowsSelectionThenGroup) {
  TFakeModel model;
  auto* tank = new TVeskTank(&model);
  model.Tanks.AddTank(tank);
  tank->Color = 0x00010203;
  EXPECT_EQ(tank->GetColor(), 0x00010203u);
  tank->SetWeightGroup(model.Groups[0]);
  EXPECT_EQ(tank->GetColor(), model.Groups[0]->Color);
  tank->SetSelected(true);
  EXPECT_EQ(tank->GetColor(), model.SelectColor);
  auto box = std::make_unique<TVeskTankBoxCompartment>(&model);
  TVeskTankBoxCompartment* compartment = box.get();
  tank->AddCompartment(std::move(box));
  tank->SetSelected(false);
  compartment->Negative = 1;
  EXPECT_EQ(compartment->GetColor(), ~model.Groups[0]->Color & 0x00FFFFFFu);
  EXPECT_EQ(compartment->GetDescription(), "SBox compartment");
  compartment->CompartmentType = 7;
  EXPECT_EQ(compartment->GetDescription(), "Unknown compartment");
}

TEST(Tanks, DeleteLeavesNothingBehind) {
  TFakeModel model;
  auto* tank = new TVeskTank(&model);
  model.Tanks.AddTank(tank);
  tank->Flooded = true;
  tank->SetWeightGroup(model.Groups[1]);
  tank->SetSelected(true);
  TVeskLoadCase* loadCase = model.LoadCases.AddLoadCase();
  loadCase->AddItem(lkTanks)->AddMember(tank);
  loadCase->SetSolved(true);
  tank->Delete();
  EXPECT_EQ(model.Tanks.GetCount(), 0);
  EXPECT_EQ(model.Selected.Count(), 0);
  EXPECT_EQ(model.Groups[1]->GetCount(), 0);
  EXPECT_EQ(loadCase->GetItem(0)->GetMemberCount(), 0);
  EXPECT_EQ(model.HydrostaticsInvalidated, 1);
  EXPECT_FALSE(loadCase->GetSolved());
}

TEST(Tanks, BoxEntriesScaleAsNumbersAndShellStays) {
  TFakeModel model;
  TVeskTankBoxCompartment box(&model);
  box.Built = true;
  box.ForeX = " 2.5";
  box.AftInsideTopHeight = "shell";
  box.Scale({2, 3, 1});
  EXPECT_EQ(box.AftX, "2.000");
  EXPECT_EQ(box.ForeX, "5.000");
  EXPECT_EQ(box.AftOutsideBottomBreadth, "SHELL");
  EXPECT_EQ(box.AftInsideTopHeight, "shell");
  EXPECT_EQ(box.AftOutsideTopHeight, "1.000");
  EXPECT_FALSE(box.Built);
}

TEST(Tanks, ShellIsFoundInAnyCaseAnywhereButNotInTheLengths) {
  TFakeModel model;
  TVeskTankBoxCompartment box(&model);
  for (std::string* entry : {&box.AftInsideBottomHeight, &box.AftOutsideBottomBreadth, &box.AftOutsideBottomHeight,
                             &box.AftOutsideTopBreadth, &box.ForeInsideBottomHeight, &box.ForeOutsideBottomBreadth,
                             &box.ForeOutsideBottomHeight, &box.ForeOutsideTopBreadth})
    *entry = "1";
  EXPECT_FALSE(box.UsesShell());
  box.AftX = "SHELL";
  EXPECT_FALSE(box.UsesShell());
  box.ForeOutsideTopHeight = "to the Shell top";
  EXPECT_TRUE(box.UsesShell());
}

TEST(Tanks, PermeabilityOfSeveralCompartments) {
  TFakeModel model;
  TVeskTank tank(&model);
  for (float p : {0.98f, 0.98000001f}) {
    auto box = std::make_unique<TVeskTankBoxCompartment>(&model);
    box->Permeability = p;
    tank.AddCompartment(std::move(box));
  }
  EXPECT_FLOAT_EQ(tank.GetPermeability(), 0.98f);
  // Geometry as a build would leave it: volumes 2 and 6.
  tank.GetCompartment(0)->Built = true;
  tank.GetCompartment(0)->Volume = 2;
  tank.GetCompartment(1)->Built = true;
  tank.GetCompartment(1)->Volume = 6;
  tank.GetCompartment(1)->Permeability = 0.5f;
  EXPECT_FLOAT_EQ(tank.GetPermeability(), (2 * 0.98f + 6 * 0.5f) / 8);
  EXPECT_FLOAT_EQ(tank.GetVolume(), 2 * 0.98f + 6 * 0.5f);
  tank.GetCompartment(1)->Negative = 1;
  tank.GetCompartment(1)->Centroid = {3, 0, 0};
  tank.GetCompartment(0)->Centroid = {1, 0, 0};
  const float w0 = 2 * 0.98f, w1 = -3.0f;
  EXPECT_NEAR(tank.GetCentroid().X, (w0 * 1 + w1 * 3) / (w0 + w1), 1e-5);
}

TEST(TankList, DisplaySwitches) {
  TFakeModel model;
  auto* a = new TVeskTank(&model);
  auto* b = new TVeskTank(&model);
  model.Tanks.AddTank(a);
  model.Tanks.AddTank(b);
  a->SetSelected(true);
  b->SetSelected(true);
  b->SetSelected(true);
  EXPECT_EQ(model.Selected.Count(), 2);
  EXPECT_EQ(model.SelectionEvents, 3);
  model.Tanks.Display.SetShowTanks(true);
  EXPECT_FALSE(model.FileChanged);
  EXPECT_EQ(model.Redraws, 0);
  model.Tanks.Display.SetShowTanks(false);
  EXPECT_EQ(model.Selected.Count(), 0);
  EXPECT_EQ(model.Redraws, 1);
  EXPECT_TRUE(model.FileChanged);
}

TEST(TankList, InvalidationWaitsWhileSuspended) {
  TFakeModel model;
  auto* tank = new TVeskTank(&model);
  model.Tanks.AddTank(tank);
  auto box = std::make_unique<TVeskTankBoxCompartment>(&model);
  box->Built = true;
  tank->AddCompartment(std::move(box));
  model.Tanks.BeginUpdate();
  model.Tanks.InvalidateAll();
  EXPECT_TRUE(tank->GetCompartment(0)->Built);
  model.Tanks.EndUpdate();
  model.Tanks.InvalidateAll();
  EXPECT_FALSE(tank->GetCompartment(0)->Built);
  model.Tanks.AddTank(tank);
  EXPECT_EQ(model.Tanks.GetCount(), 1);
}

TEST(TankList, RemovingALayerInvalidatesTheCompartmentsThatListIt) {
  TFakeModel model;
  TVeskSubdivisionLayer* layer = model.Surface.AddNewLayer();
  auto* tank = new TVeskTank(&model);
  model.Tanks.AddTank(tank);
  auto box = std::make_unique<TVeskTankBoxCompartment>(&model);
  box->AllLayers = false;
  box->Layers.Add(layer);
  box->Built = true;
  tank->AddCompartment(std::move(box));
  model.FileChanged = false;
  model.Tanks.RemoveLayer(layer);
  EXPECT_EQ(tank->GetCompartment(0)->Layers.Count(), 0);
  EXPECT_FALSE(tank->GetCompartment(0)->Built);
  EXPECT_TRUE(model.FileChanged);
}

TEST(TankList, FloodedTanksAreCollectedInOrder) {
  TFakeModel model;
  TFasterList<TVeskTank> flooded;
  model.Tanks.CollectFloodedTanks(flooded);
  EXPECT_EQ(flooded.Count(), 0);
  for (bool f : {true, false, true}) {
    auto* tank = new TVeskTank(&model);
    tank->Flooded = f;
    model.Tanks.AddTank(tank);
  }
  model.Tanks.CollectFloodedTanks(flooded);
  ASSERT_EQ(flooded.Count(), 2);
  EXPECT_EQ(flooded[0], model.Tanks.GetTank(0));
  EXPECT_EQ(flooded[1], model.Tanks.GetTank(2));
}

TEST(BoxCompartments, CornersAndPlanesFromTheEntries) {
  TFakeModel model;  // hull box (0, -2, 0) .. (10, 2, 3)
  TVeskTankBoxCompartment box(&model);
  for (std::string* inside : {&box.AftInsideBottomBreadth, &box.AftInsideTopBreadth, &box.ForeInsideBottomBreadth,
                              &box.ForeInsideTopBreadth})
    *inside = "-0.5";
  std::array<TVeskPlane, 6> planes{};
  box.CreateBoundary(planes);
  EXPECT_EQ(box.Corners[0], (T3DCoordinate{1, 0.5f, -0.1f}));
  EXPECT_EQ(box.Corners[2], (T3DCoordinate{2, 2.1f, -0.1f}));
  EXPECT_EQ(box.Corners[4], (T3DCoordinate{1, 0.5f, 1}));
  EXPECT_EQ(box.Corners[6], (T3DCoordinate{2, 2.1f, 1}));
  // Every normal points out of the box: the centre lies behind each plane.
  const T3DCoordinate centre{1.5f, 1.3f, 0.5f};
  const T3DCoordinate outward[6] = {{-1, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}, {0, 0, -1}, {0, 0, 1}};
  for (int k = 0; k < 6; ++k) {
    ASSERT_TRUE(IsValidPlane(planes[k])) << k;
    EXPECT_LT(SignedPlaneDistance(centre, planes[k]), 0) << k;
    EXPECT_NEAR(DotProduct(PlaneNormal(planes[k]), outward[k]), 1, 1e-5) << k;
  }
  EXPECT_LT(box.FlatnessError(planes), 1e-5);
  box.AftInsideBottomBreadth = "0";  // the inboard face twisted
  box.CreateBoundary(planes);
  EXPECT_GT(box.FlatnessError(planes), 0.1);
  box.AftX = "SHELL";
  box.CreateBoundary(planes);
  EXPECT_FLOAT_EQ(box.Corners[0].X, -0.1f);
}

namespace {

// A box compartment with the default entries in a new tank of the model.
TVeskTankBoxCompartment* AddBoxTank(TFakeModel& Model, TVeskTank*& Tank) {
  Tank = new TVeskTank(&Model);
  Model.Tanks.AddTank(Tank);
  auto Owned = std::make_unique<TVeskTankBoxCompartment>(&Model);
  TVeskTankBoxCompartment* Box = Owned.get();
  Tank->AddCompartment(std::move(Owned));
  return Box;
}

}  // namespace

TEST(BoxCompartments, TwistedTypeOneBoxIsInErrorAndBadEntriesDoNotThrow) {
  TFakeModel model;
  TVeskTank* tank = nullptr;
  TVeskTankBoxCompartment* box = AddBoxTank(model, tank);
  box->ForeOutsideTopHeight = "1.5";  // fore end twisted by far more than 0.001
  box->Rebuild();
  EXPECT_FALSE(box->Error);  // type 0 does not test its faces
  box->CompartmentType = 1;
  box->Rebuild();
  EXPECT_TRUE(box->Error);
  EXPECT_FALSE(box->Built);
  box->CompartmentType = 0;
  box->Error = false;
  box->AftX = "one";
  EXPECT_FLOAT_EQ(box->GetVolume(), 0);
  EXPECT_TRUE(box->Error);
  // While the tanks are suspended nothing is looked at.
  box->Error = false;
  model.Tanks.BeginUpdate();
  EXPECT_FLOAT_EQ(tank->GetVolume(), 0);
  EXPECT_FALSE(box->Error);
}

// How far the corners of a face of a type-1 box may lie off one plane: 0.0005
// times the cube root of the hull's box volume, never less than 0.001.
TEST(TankList, PlanarityToleranceFollowsTheSizeOfTheHull) {
  struct TCase {
    T3DCoordinate Min, Max;
    float Tolerance;
  };
  const TCase Cases[] = {
      {{0, -8, 0}, {100, 8, 10}, 0.0005f * std::cbrt(16000.0f)},
      {{0, -2, 0}, {10, 2, 3}, 0.0005f * std::cbrt(120.0f)},
      {{0, 0, 0}, {1, 1, 1}, 0.001f},          // 0.0005 would be below the least
      {{0, 0, 0}, {0.1f, 0.1f, 0.1f}, 0.001f},  // a volume of 0.001 or less
      {{0, -2, 0}, {10, 2, 0}, 0.001f},        // flat
      {{10, 2, 3}, {0, -2, 0}, 0.001f},        // no box at all
  };
  for (const TCase& Case : Cases) {
    TFakeModel model;
    model.HullMin = Case.Min;
    model.HullMax = Case.Max;
    EXPECT_NEAR(model.Tanks.PlanarityTolerance(), Case.Tolerance, 1e-7f) << Case.Max.X << " " << Case.Max.Z;
  }
  EXPECT_EQ(TVeskTankList(nullptr).PlanarityTolerance(), 0.001f);
}

TEST(BoxCompartments, ATypeOneBoxMayBeTwistedWithinThePlanarityTolerance) {
  TFakeModel model;
  TVeskTank* tank = nullptr;
  TVeskTankBoxCompartment* box = AddBoxTank(model, tank);
  for (std::string* inside : {&box->AftInsideBottomBreadth, &box->AftInsideTopBreadth, &box->ForeInsideBottomBreadth,
                              &box->ForeInsideTopBreadth})
    *inside = "0";
  for (std::string* outside : {&box->AftOutsideBottomBreadth, &box->AftOutsideTopBreadth,
                               &box->ForeOutsideBottomBreadth, &box->ForeOutsideTopBreadth})
    *outside = "1";
  for (std::string* bottom : {&box->AftInsideBottomHeight, &box->AftOutsideBottomHeight, &box->ForeInsideBottomHeight,
                              &box->ForeOutsideBottomHeight})
    *bottom = "0";
  for (std::string* top : {&box->AftInsideTopHeight, &box->AftOutsideTopHeight, &box->ForeInsideTopHeight})
    *top = "1";
  box->ForeOutsideTopHeight = "1.02";
  box->CompartmentType = 1;
  std::array<TVeskPlane, 6> planes{};
  box->CreateBoundary(planes);
  const float Twist = box->FlatnessError(planes);
  ASSERT_GT(Twist, 0.002f);
  // Hull cubes whose tolerance lies a quarter above and a fifth below the twist.
  for (const float Factor : {1.25f, 0.8f}) {
    const float Side = Factor * Twist / 0.0005f;
    model.HullMin = {0, 0, 0};
    model.HullMax = {Side, Side, Side};
    box->Error = false;
    box->Rebuild();
    EXPECT_EQ(box->Error, Factor < 1) << "tolerance " << model.Tanks.PlanarityTolerance() << ", twist " << Twist;
  }
}

namespace {

// A closed box mesh from Min to Max, as a compartment build would leave it.
TVeskTankBoxCompartment* AddBuiltBox(TVeskTank& Tank, TVeskAnalysisHost* Model, T3DCoordinate Min, T3DCoordinate Max,
                                     bool Negative = false) {
  auto owned = std::make_unique<TVeskTankBoxCompartment>(Model);
  TVeskTankBoxCompartment* box = owned.get();
  const float x[2] = {Min.X, Max.X}, y[2] = {Min.Y, Max.Y}, z[2] = {Min.Z, Max.Z};
  auto c = [&](int i, int j, int k) { return T3DCoordinate{x[i], y[j], z[k]}; };
  const TVeskCoordinateArray faces[6] = {
      {c(0, 0, 0), c(0, 1, 0), c(1, 1, 0), c(1, 0, 0)}, {c(0, 0, 1), c(1, 0, 1), c(1, 1, 1), c(0, 1, 1)},
      {c(0, 0, 0), c(1, 0, 0), c(1, 0, 1), c(0, 0, 1)}, {c(0, 1, 0), c(0, 1, 1), c(1, 1, 1), c(1, 1, 0)},
      {c(0, 0, 0), c(0, 0, 1), c(0, 1, 1), c(0, 1, 0)}, {c(1, 0, 0), c(1, 1, 0), c(1, 1, 1), c(1, 0, 1)}};
  for (const TVeskCoordinateArray& face : faces) box->Mesh->AddFace(face, 4);
  for (TVeskPolyMeshEdge* edge : box->Mesh->Edges()) edge->FSetCrease(true);
  box->Mesh->Rebuild();
  box->Built = true;
  box->Negative = Negative ? 1 : 0;
  box->Volume = (Max.X - Min.X) * (Max.Y - Min.Y) * (Max.Z - Min.Z);
  box->Centroid = PointMidpoint(Min, Max);
  Tank.AddCompartment(std::move(owned));
  return box;
}

}  // namespace

TEST(Tanks, SubmergedPartOfBoxesWithAHole) {
  TFakeModel model;
  TVeskTank tank(&model);
  AddBuiltBox(tank, &model, {0, 0, 0}, {2, 1, 1});
  AddBuiltBox(tank, &model, {0, 0, 0}, {1, 1, 1}, true);  // takes out the aft half
  TVeskVolumeData data;
  tank.CalculateSubmerged(TVeskPlane{0, 0, 1, -0.5f}, data, 0.5f);
  EXPECT_NEAR(data.Volume, 0.5f * (1.0f - 0.5f), 1e-5);
  EXPECT_NEAR(data.Centroid.X, 1.5f, 1e-4);
  EXPECT_NEAR(data.Centroid.Z, 0.25f, 1e-4);
  EXPECT_FLOAT_EQ(data.Area, 0);
  tank.GetCompartment(0)->Error = true;
  tank.CalculateSubmerged(TVeskPlane{0, 0, 1, -0.5f}, data, 1);
  EXPECT_NEAR(data.Volume, -0.5f, 1e-5);
  TVeskTank empty(&model);
  empty.CalculateSubmerged(TVeskPlane{0, 0, 1, -0.5f}, data, 1);
  EXPECT_FLOAT_EQ(data.Volume, 0);
  EXPECT_EQ(data.Centroid, (T3DCoordinate{0, 0, 0}));
}

TEST(Tanks, SectionsGoToTheirSide) {
  TFakeModel model;
  TVeskTank tank(&model);
  AddBuiltBox(tank, &model, {0, 0, 0}, {2, 1, 1});
  AddBuiltBox(tank, &model, {0.5f, 0.2f, 0.2f}, {1.5f, 0.8f, 0.8f}, true);
  TVeskPolyLineList positive, negative;
  EXPECT_TRUE(tank.IntersectWithPlane(TVeskPlane{1, 0, 0, -1}, positive, negative));
  EXPECT_EQ(positive.size(), 1u);
  EXPECT_EQ(negative.size(), 1u);
  TVeskPolyLineList p2, n2;
  EXPECT_FALSE(tank.IntersectWithPlane(TVeskPlane{1, 0, 0, -5}, p2, n2));
}

TEST(Tanks, AutomaticSoundingPipeRunsUpFromTheLowestPoint) {
  TFakeModel model;
  TVeskTank tank(&model);
  AddBuiltBox(tank, &model, {1, 0.5f, 0.2f}, {3, 1.5f, 2});
  AddBuiltBox(tank, &model, {0, -1, 0}, {1, 1, 3}, true);  // a hole counts only for the top
  tank.SoundingPipe.Manual = false;
  tank.SoundingPipe.AutoBuild();
  ASSERT_EQ(tank.SoundingPipe.Curve.FGetNumberOfPoints(), 2);
  EXPECT_EQ(tank.SoundingPipe.Curve.FGetPoint(0), (T3DCoordinate{1, 0.5f, 0.2f}));
  EXPECT_EQ(tank.SoundingPipe.Curve.FGetPoint(1), (T3DCoordinate{1, 0.5f, 3}));
  tank.SoundingPipe.Manual = true;
  tank.SoundingPipe.Curve.Clear();
  tank.SoundingPipe.AutoBuild();
  EXPECT_EQ(tank.SoundingPipe.Curve.FGetNumberOfPoints(), 0);
  TVeskTank empty(&model);
  empty.SoundingPipe.Manual = false;
  empty.SoundingPipe.AutoBuild();
  EXPECT_EQ(empty.SoundingPipe.Curve.FGetNumberOfPoints(), 0);
}

TEST(Tanks, PickingInWireframeViewsOnly) {
  TFakeModel model;
  TVeskTank tank(&model);
  TVeskViewport viewport;
  FitBox(viewport, fvProfile, {-1, -1, -1}, {3, 2, 2});
  EXPECT_EQ(tank.DistanceToCursor(0, 0, viewport), 1000000);
  AddBuiltBox(tank, &model, {0, 0, 0}, {2, 1, 1});
  const TPoint onEdge = viewport.ProjectToScreen(T3DCoordinate{1, 0, 0});
  EXPECT_LE(tank.DistanceToCursor(onEdge.X, onEdge.Y + 1, viewport), 2);
  const TPoint away = viewport.ProjectToScreen(T3DCoordinate{1, 0, 0.5f});
  EXPECT_GT(tank.DistanceToCursor(away.X, away.Y, viewport), 5);
  viewport.SetViewportMode(static_cast<TVeskViewportmode>(1));
  EXPECT_EQ(tank.DistanceToCursor(onEdge.X, onEdge.Y, viewport), 1000000);
}

TEST(TankList, TankRecordFieldsPerVersion) {
  struct TCase {
    TVeskFileVersion Version;
    bool Spare, Flooded, Slack;
  };
  for (const TCase& c : {TCase{fv300, false, false, false}, TCase{fv310, true, false, false},
                         TCase{fv311, true, true, false}, TCase{fv312, true, true, true}}) {
    TFakeModel model;
    TBytes b = SwitchesOn();
    if (c.Version <= fv313) b.I32(0);
    b.I32(1).Str("Water").Str("W").U32(0x00405060).F32(1.0f).F32(0.9f).I32(-1);
    if (c.Version >= fv310) b.I32(1).P(2, 0, 0).B(false).I32(0).F32(0.25f).B(false);
    else b.I32(1).P(2, 0, 0);
    b.B(false);  // visible
    if (c.Version >= fv310) b.B(true);
    if (c.Version >= fv311) b.B(true);
    if (c.Version >= fv312) b.B(true);
    b.I32(0).B(true);  // no compartments, selected
    TVeskFileBuffer in = b.Buffer(c.Version);
    model.Tanks.LoadBinary(in);
    EXPECT_EQ(in.BytesLeft(), 0) << int(c.Version);
    ASSERT_EQ(model.Tanks.GetCount(), 1);
    TVeskTank* tank = model.Tanks.GetTank(0);
    EXPECT_FALSE(tank->Visible);
    EXPECT_EQ(tank->SpareFlag, c.Spare) << int(c.Version);
    EXPECT_EQ(tank->Flooded, c.Flooded) << int(c.Version);
    EXPECT_EQ(tank->SurfaceMomentWhenSlack, c.Slack) << int(c.Version);
    EXPECT_TRUE(tank->GetSelected());
    EXPECT_EQ(tank->SoundingPipe.Manual, c.Version < fv310) << int(c.Version);
    EXPECT_EQ(tank->SoundingPipe.Curve.FGetKnuckle(0), c.Version < fv310) << int(c.Version);
    ASSERT_EQ(model.Groups.Count(), 3);
    EXPECT_EQ(tank->GetWeightGroup(), model.Groups[2]);
    EXPECT_EQ(model.Groups[2]->Name, "Miscellaneous tanks");
    // Written back at its own version, the record is the same.
    TVeskFileBuffer out = WriteBuffer(c.Version);
    model.Tanks.SaveBinary(out);
    EXPECT_EQ(Contents(out), b.Data) << int(c.Version);
  }
}
