// Compartments cut out of the test hulls, against the closed forms of their
// volumes, centres and sections; the box case; the states of a build; the cap
// polygons.
//
// Every compartment with an inside breadth of 0 lies 0.0005 off the centre plane,
// on each side: the expected values leave out that slab of 0.001.

#include <gtest/gtest.h>

#include <cmath>

#include "analysis/tank_cap.h"
#include "geometry/curves/spline.h"
#include "model/progress_fixture.h"
#include "tank_fixture.h"

namespace {

constexpr double Slab = 0.001;

TVeskVolumeData SubmergedAt(TVeskTank& Tank, float Z) {
  TVeskVolumeData Data;
  Tank.CalculateSubmerged(TVeskPlane{0, 0, 1, -Z}, Data, 1);
  return Data;
}

int OpenEdges(const TVeskPolyMesh& Mesh) {
  int Count = 0;
  for (const TVeskPolyMeshEdge* Edge : Mesh.Edges()) Count += Edge->FGetNumberOfFaces() != 2;
  return Count;
}

// The barge of the hydrostatic tests and a tank across it from x 4 to 8, from the
// centre plane to the shell, from the bottom to 2.5.
constexpr float BargeL = 20, BargeB = 6, BargeD = 4;
const TBoxEntries BargeTank{"4", "8", "0", "SHELL", "SHELL", "SHELL", "2.5"};

std::unique_ptr<TVeskCraft> Barge(bool OneSide, bool Open = false, const TPlacement& Place = Unmoved) {
  auto Craft = MakeHullCraft();
  BuildBox(*Craft, BargeL, BargeB, BargeD, OneSide, Place, Open);
  return Craft;
}

class BargeSides : public testing::TestWithParam<bool> {};

}  // namespace

TEST_P(BargeSides, TankIsTheBoxBetweenItsPlanes) {
  auto Craft = Barge(GetParam());
  TVeskTankBoxCompartment* Box = AddBoxTank(*Craft, BargeTank);
  TVeskTank& Tank = *Box->Tank;
  const double HalfBreadth = BargeB / 2 - Slab / 2;
  EXPECT_NEAR(Box->GetGeometricVolume(), 2 * 4 * HalfBreadth * 2.5, 1e-3);
  EXPECT_FALSE(Box->Error);
  EXPECT_TRUE(Box->Mesh->FGetIsClosed());
  EXPECT_TRUE(Box->HullGeometryFound);
  const T3DCoordinate C = Tank.GetCentroid();
  EXPECT_NEAR(C.X, 6, 1e-4);
  EXPECT_NEAR(C.Y, 0, 1e-4);
  EXPECT_NEAR(C.Z, 1.25, 1e-4);
  EXPECT_NEAR(Box->GetVolume(), 0.98 * Box->GetGeometricVolume(), 1e-4);
  for (float H : {0.5f, 1.25f, 2.0f}) {
    const TVeskVolumeData Part = SubmergedAt(Tank, H);
    EXPECT_NEAR(Part.Volume, 2 * 4 * HalfBreadth * H, 1e-3) << H;
    EXPECT_NEAR(Part.Centroid.Z, H / 2, 1e-4) << H;
    const TTankSection S = TankSectionAt(Tank, H);
    EXPECT_NEAR(S.Area, 2 * 4 * HalfBreadth, 1e-3) << H;
    EXPECT_NEAR(S.Inertia, 4 * std::pow(BargeB, 3) / 12, 1e-3) << H;  // 72
  }
}

TEST_P(BargeSides, TaperedTankIsATrapezoidalPrism) {
  auto Craft = Barge(GetParam());
  TBoxEntries Entries = BargeTank;
  Entries.AftOutside = "1.0";
  Entries.ForeOutside = "2.0";
  TVeskTankBoxCompartment* Box = AddBoxTank(*Craft, Entries);
  // Half-breadth 1 + (x - 4) / 4 from the slab out, both sides.
  const auto Width = [](double X) { return 1 + (X - 4) / 4 - Slab / 2; };
  double Area = 0, Moment = 0;
  for (int i = 0; i < 4000; ++i) {
    const double X = 4 + (i + 0.5) / 1000;
    Area += Width(X) / 1000;
    Moment += X * Width(X) / 1000;
  }
  EXPECT_NEAR(Box->GetGeometricVolume(), 2 * 2.5 * Area, 1e-3);
  EXPECT_FALSE(Box->Error);
  const T3DCoordinate C = Box->Tank->GetCentroid();
  EXPECT_NEAR(C.X, Moment / Area, 1e-4);
  EXPECT_NEAR(C.Y, 0, 1e-4);
  EXPECT_NEAR(C.Z, 1.25, 1e-4);
}

TEST_P(BargeSides, TopAtTheDeckMovesDownOffTheDeck) {
  auto Craft = Barge(GetParam());
  TBoxEntries Entries = BargeTank;
  Entries.Top = "4";
  TVeskTankBoxCompartment* Box = AddBoxTank(*Craft, Entries);
  EXPECT_NEAR(Box->GetGeometricVolume(), 2 * 4 * (BargeB / 2 - Slab / 2) * (BargeD - 0.0005), 1e-3);
  EXPECT_FALSE(Box->Error);
  EXPECT_NEAR(Box->GetMax().Z, BargeD - 0.0005f, 1e-5);
}

TEST_P(BargeSides, PlanarHoleIsFilled) {
  // No deck, the top above the hull: the caps leave the deck's opening, which is flat.
  auto Craft = Barge(GetParam(), true);
  TBoxEntries Entries = BargeTank;
  Entries.Top = "SHELL";
  TVeskTankBoxCompartment* Box = AddBoxTank(*Craft, Entries);
  EXPECT_NEAR(Box->GetGeometricVolume(), 2 * 4 * (BargeB / 2 - Slab / 2) * BargeD, 1e-3);
  EXPECT_FALSE(Box->Error);
  EXPECT_EQ(OpenEdges(*Box->Mesh), 0);
  EXPECT_NEAR(Box->Tank->GetCentroid().Z, BargeD / 2, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(OneAndTwoSided, BargeSides, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& Info) { return Info.param ? "OneSided" : "TwoSided"; });

TEST(TankCompartment, NonPlanarHoleStaysOpenInError) {
  // The open barge with a sheer that rises towards the ends.
  auto Craft = Barge(true, true, [](const T3DCoordinate& P) {
    return SetCoordinate(P.X, P.Y, P.Z * (1 + 0.002f * (P.X - 10) * (P.X - 10)));
  });
  TBoxEntries Entries = BargeTank;
  Entries.Top = "SHELL";
  TVeskTankBoxCompartment* Box = AddBoxTank(*Craft, Entries);
  EXPECT_FLOAT_EQ(Box->GetGeometricVolume(), 0);
  EXPECT_TRUE(Box->Error);
  EXPECT_TRUE(Box->Built);
  EXPECT_GT(OpenEdges(*Box->Mesh), 0);
}

TEST(TankBoxCompartment, InsideBreadthZeroMakesTheCentrePlaneExactly) {
  // The build moves exactly this plane off the centre plane; the default box has it.
  TVeskTankBoxCompartment Box(nullptr);
  std::array<TVeskPlane, 6> Planes{};
  Box.CreateBoundary(Planes);
  EXPECT_EQ(Planes[2].a, 0);
  EXPECT_EQ(Planes[2].b, -1);
  EXPECT_EQ(Planes[2].c, 0);
  EXPECT_EQ(Planes[2].d, 0);
}

TEST(TankCompartment, BoxWithoutTheHullOnEachSide) {
  struct TCase {
    uint8_t Position;
    float Volume;
    T3DCoordinate Centroid;
  };
  for (const TCase& Case : {TCase{tpPositiveSide, 1, {1.5f, 0.5f, 0.5f}}, TCase{tpNegativeSide, 1, {1.5f, -0.5f, 0.5f}},
                            TCase{tpBothSides, 2, {1.5f, 0, 0.5f}}}) {
    auto Craft = Barge(true);
    TVeskTankBoxCompartment* Box = AddBoxTank(*Craft, {"1", "2", "0", "1", "1", "0", "1"}, Case.Position);
    Box->ClipToShell = false;
    EXPECT_NEAR(Box->GetGeometricVolume(), Case.Volume, 1e-5) << int(Case.Position);
    EXPECT_FALSE(Box->Error);
    EXPECT_TRUE(Box->Mesh->FGetIsClosed());
    EXPECT_FALSE(Box->HullGeometryFound);
    const T3DCoordinate C = Box->GetCentroid();
    EXPECT_NEAR(C.X, Case.Centroid.X, 1e-5);
    EXPECT_NEAR(C.Y, Case.Centroid.Y, 1e-5);
    EXPECT_NEAR(C.Z, Case.Centroid.Z, 1e-5);
    if (Case.Position != tpBothSides) {
      EXPECT_EQ(Box->Mesh->FGetNumberOfPoints(), 8);
      EXPECT_EQ(Box->Mesh->FGetNumberOfFaces(), 6);
      EXPECT_EQ(Box->Mesh->FGetLastCreaseEdge(), 11);  // every edge is a crease
      EXPECT_NEAR(Box->GetVolume(), 0.98f, 1e-5);
    }
  }
}

TEST(TankCompartment, WigleyTankFollowsTheClosedFormsMoreCloselyWithPrecision) {
  const double L = 40, B = 4, T = 2.5, Xi1 = -0.4, Xi2 = 0.2;  // the tank from 0.3 L to 0.6 L
  const auto Length = [&](auto F) { return L / 2 * (F(Xi2) - F(Xi1)); };
  const double X0 = Length([](double x) { return x - x * x * x / 3; });
  const double XMoment = Length([&](double x) { return L / 2 * (x - x * x * x / 3 + x * x / 2 - x * x * x * x / 4); });
  const double XInertia = Length([](double x) { return x - x * x * x + 3 * std::pow(x, 5) / 5 - std::pow(x, 7) / 7; });
  for (bool OneSide : {true, false}) {
    double Previous[3][3];
    for (int Precision = fpLow; Precision <= fpVeryHigh; ++Precision) {
      auto Craft = MakeHullCraft();
      BuildWigley(*Craft, L, B, T, OneSide);
      Craft->SetPrecision(static_cast<TVeskPrecisionType>(Precision));
      TVeskTankBoxCompartment* Box = AddBoxTank(*Craft, {"12", "24", "0", "SHELL", "SHELL", "SHELL", "2.5"});
      const double Heights[3] = {0.4 * T, 0.7 * T, T};
      for (int k = 0; k < 3; ++k) {
        const double H = Heights[k], S = (H - T) / T;
        const double Z = T * (S - S * S * S / 3 + 2.0 / 3);
        const double ZMoment = T * T * (S * S / 2 - S * S * S * S / 4 - 0.25 + S - S * S * S / 3 + 2.0 / 3);
        const double Volume = B * X0 * Z - Slab * (L * (Xi2 - Xi1) / 2) * H;
        const double Area = B * (1 - S * S) * X0 - Slab * (L * (Xi2 - Xi1) / 2);
        const double Inertia = B * B * B / 12 * std::pow(1 - S * S, 3) * XInertia;
        const TVeskVolumeData Part = SubmergedAt(*Box->Tank, float(H));
        const TTankSection Section = TankSectionAt(*Box->Tank, float(H));
        const double Errors[3] = {std::fabs(Part.Volume / Volume - 1), std::fabs(Section.Area / Area - 1),
                                  std::fabs(Section.Inertia / Inertia - 1)};
        const std::string Where = std::string(OneSide ? "one side" : "two sides") + ", precision " +
                                  std::to_string(Precision) + ", h " + std::to_string(H);
        for (int q = 0; q < 3 && Precision > fpLow; ++q)
          EXPECT_LE(Errors[q], Previous[k][q] + 1e-5) << Where << ", quantity " << q;
        std::copy(Errors, Errors + 3, Previous[k]);
        if (Precision != fpVeryHigh) continue;
        for (double Error : Errors) EXPECT_LT(Error, 0.005) << Where;
        EXPECT_NEAR(Part.Centroid.X, XMoment / X0, 0.005 * XMoment / X0) << Where;
        EXPECT_NEAR(Part.Centroid.Y, 0, 1e-4) << Where;
        EXPECT_NEAR(Part.Centroid.Z, ZMoment / Z, 0.005 * ZMoment / Z) << Where;
      }
      EXPECT_FALSE(Box->Error);
    }
  }
}

// ---- states of a build ------------------------------------------------------------

TEST(TankCompartment, BoxOutsideTheHullIsInErrorAndBuiltOnce) {
  auto Craft = Barge(true);
  TRecordingBar Bar;
  Craft->ProgressBar = &Bar;
  TVeskTankBoxCompartment* Box = AddBoxTank(*Craft, {"30", "40", "0", "SHELL", "SHELL", "SHELL", "2.5"});
  EXPECT_FLOAT_EQ(Box->Tank->GetVolume(), 0);
  EXPECT_TRUE(Box->Error);
  EXPECT_TRUE(Box->Built);
  EXPECT_EQ(Box->Mesh->FGetNumberOfPoints(), 0);
  EXPECT_FALSE(Box->HullGeometryFound);
  TVeskVolumeData Part = SubmergedAt(*Box->Tank, 1);
  EXPECT_FLOAT_EQ(Part.Volume, 0);
  Box->Tank->GetCentroid();
  EXPECT_EQ(Bar.Calls, (std::vector<std::string>{"text Rebuilding: Tank", "text "}));
  // Once the hull or the box changes it is built again, the earlier failure forgotten.
  SetEntries(*Box, BargeTank);
  Box->SetBuilt(false);
  EXPECT_FALSE(Box->Error);
  Part = SubmergedAt(*Box->Tank, 1);
  EXPECT_NEAR(Part.Volume, 8 * (3 - Slab / 2), 1e-3);
  Craft->ProgressBar = nullptr;
}

TEST(TankCompartment, SuspendedNothingIsBuilt) {
  auto Craft = Barge(true);
  TVeskTankBoxCompartment* Box = AddBoxTank(*Craft, BargeTank);
  TVeskTankList& List = AnalysisOf(*Craft).TankList;
  List.BeginUpdate();
  EXPECT_FLOAT_EQ(Box->GetVolume(), 0);
  EXPECT_FALSE(Box->Built);
  EXPECT_FLOAT_EQ(SubmergedAt(*Box->Tank, 1).Volume, 0);
  EXPECT_FALSE(Box->Built);
  List.EndUpdate();
  EXPECT_GT(Box->GetVolume(), 0);
}

TEST(TankCompartment, StoredBuiltMeshIsUsedWithoutABuild) {
  auto Craft = Barge(true);
  TVeskTankBoxCompartment* Box = AddBoxTank(*Craft, BargeTank);
  const float Volume = Box->GetGeometricVolume();
  for (bool StoredBuilt : {true, false}) {
    auto Read = Barge(true);
    TRecordingBar Bar;
    Read->ProgressBar = &Bar;
    Box->Built = StoredBuilt;
    TVeskFileBuffer Stored;
    Stored.SetVersion(CurrentVersion);
    AnalysisOf(*Craft).TankList.SaveBinary(Stored);
    Stored.ResetPosition();
    TVeskTankList& List = AnalysisOf(*Read).TankList;
    List.LoadBinary(Stored);
    ASSERT_EQ(List.GetCount(), 1);
    TVeskTankCompartment* Loaded = List.GetTank(0)->GetCompartment(0);
    EXPECT_EQ(Loaded->Built, StoredBuilt);
    EXPECT_FALSE(Loaded->Error);
    EXPECT_NEAR(Loaded->GetGeometricVolume(), Volume, 1e-4);
    EXPECT_EQ(Bar.Calls.empty(), StoredBuilt) << "a stored geometry is used as it was read";
    Read->ProgressBar = nullptr;
  }
}

TEST(TankCompartment, TwistedTypeOneBoxIsInErrorWhileTypeZeroBuilds) {
  for (uint8_t Type : {0, 1}) {
    auto Craft = Barge(true);
    TVeskTankBoxCompartment* Box = AddBoxTank(*Craft, BargeTank);
    Box->ForeOutsideTopHeight = "3.0";  // the outboard top corner of the fore end half a metre up
    Box->CompartmentType = Type;
    const float Volume = Box->GetGeometricVolume();
    EXPECT_EQ(Box->Error, Type == 1);
    EXPECT_EQ(Box->Built, Type == 0);
    EXPECT_EQ(Volume > 2 * 4 * 2.9f * 2.5f, Type == 0);
    EXPECT_EQ(Volume == 0, Type == 1);
  }
}

TEST(TankCompartment, SectionBuildsAStaleCompartmentFirst) {
  auto Craft = Barge(true);
  TVeskTankBoxCompartment* Box = AddBoxTank(*Craft, BargeTank);
  ASSERT_FALSE(Box->Built);
  const TTankSection S = TankSectionAt(*Box->Tank, 1);
  EXPECT_TRUE(Box->Built);
  EXPECT_NEAR(S.Area, 8 * (3 - Slab / 2), 1e-3);
}

TEST(TankCompartment, DeletedLayerLeavesTheCompartments) {
  auto Craft = Barge(true);
  TVeskSubdivisionLayer* Hull = Craft->GetLayer(0);
  TVeskSubdivisionLayer* Extra = Craft->GetSurface().AddNewLayer();
  TVeskTankBoxCompartment* Box = AddBoxTank(*Craft, BargeTank);
  Box->AllLayers = false;
  Box->Layers.Add(Hull);
  Box->Layers.Add(Extra);
  EXPECT_GT(Box->GetVolume(), 0);
  Craft->SetFileChanged(false);
  Extra->Delete();
  ASSERT_EQ(Box->Layers.Count(), 1);
  EXPECT_EQ(Box->Layers[0], Hull);
  EXPECT_FALSE(Box->Built);
  EXPECT_TRUE(Craft->GetFileChanged());
  EXPECT_GT(Box->GetVolume(), 0);
}

// ---- cap polygons -----------------------------------------------------------------

TEST(CapPolygon, CrossingsLieOnWhatBothEndsLieOn) {
  struct TCase {
    uint8_t P, C;
    int K, S;
    uint8_t Crossing;
  };
  const uint8_t H = csHull;
  const TCase Cases[] = {
      {H, H, 3, 1, uint8_t(H | csPlane(3))},                                        // along the hull
      {uint8_t(H | csPlane(3)), uint8_t(H | csPlane(3)), 6, 1, uint8_t(csPlane(3) | csPlane(6))},  // across plane 3
      {uint8_t(H | csPlane(3)), uint8_t(H | csPlane(4)), 6, 1, uint8_t(H | csPlane(6))},  // the hull between planes
      {H, uint8_t(H | csPlane(2)), 5, 1, uint8_t(H | csPlane(5))},                  // one end on the hull alone
      {H, csClosingSegment, 2, 1, csPlane(2)},                                      // off the hull
      {uint8_t(H | csClosingSegment), csClosingSegment, 2, 1, uint8_t(csClosingSegment | csPlane(2))},
      {H, H, 3, 3, 0},                                                              // its own plane
  };
  for (const TCase& Case : Cases) {
    // Two vertices make two edges, crossed at the same point.
    TVeskCapPolygon Polygon{{SetCoordinate(0, -1, 0), Case.P}, {SetCoordinate(0, 1, 0), Case.C}};
    ClipCapPolygon(Polygon, TVeskPlane{0, 1, 0, 0}, Case.K, Case.S);  // keeps y <= 0
    ASSERT_EQ(Polygon.size(), 3u);
    EXPECT_EQ(Polygon[1].OnSurfaces, Case.P);
    for (size_t i : {0u, 2u}) {
      EXPECT_EQ(Polygon[i].P, SetCoordinate(0, 0, 0));
      EXPECT_EQ(int(Polygon[i].OnSurfaces), int(Case.Crossing)) << int(Case.P) << " " << int(Case.C);
    }
  }
}

TEST(CapPolygon, ClippingKeepsWhatIsBehindAndMarksWhatIsOn) {
  TVeskCapPolygon Polygon{{SetCoordinate(0, 0, 0), csHull},
                          {SetCoordinate(2, 0, 0), csHull},
                          {SetCoordinate(2, 0, 2), csHull},
                          {SetCoordinate(1, 0, 2), csHull},
                          {SetCoordinate(0, 0, 2), csHull}};
  ClipCapPolygon(Polygon, TVeskPlane{1, 0, 0, -1}, 2, 5);  // keeps x <= 1
  ASSERT_EQ(Polygon.size(), 4u);
  EXPECT_EQ(Polygon[0].P, SetCoordinate(0, 0, 0));
  EXPECT_EQ(Polygon[1].P, SetCoordinate(1, 0, 0));
  EXPECT_EQ(Polygon[1].OnSurfaces, csHull | csPlane(2));
  EXPECT_EQ(Polygon[2].P, SetCoordinate(1, 0, 2));
  EXPECT_EQ(Polygon[2].OnSurfaces, csHull | csPlane(2));  // a vertex lying on the plane
  EXPECT_EQ(Polygon[3].P, SetCoordinate(0, 0, 2));
  EXPECT_EQ(Polygon[3].OnSurfaces, csHull);
}

TEST(CapPolygon, SectionsAreClosedAcrossTheirEnds) {
  TVeskSpline Section;
  for (const T3DCoordinate& P : {SetCoordinate(4, -3, 4), SetCoordinate(4, -3, 0), SetCoordinate(4, 3, 0),
                                 SetCoordinate(4, 3, 4)})
    Section.Add(P);
  // Mirror images: closed in the centre plane.
  TVeskCapPolygon Polygon = CapPolygonFromSection(Section, false);
  ASSERT_EQ(Polygon.size(), 5u);
  EXPECT_EQ(Polygon[3].OnSurfaces, csHull | csClosingSegment);
  EXPECT_EQ(Polygon[4].P, SetCoordinate(4, 0, 4));
  EXPECT_EQ(Polygon[4].OnSurfaces, csClosingSegment);
  // Aft and fore sections go down to the centre plane first, off the hull.
  Polygon = CapPolygonFromSection(Section, true);
  ASSERT_EQ(Polygon.size(), 6u);
  EXPECT_EQ(Polygon[3].OnSurfaces, csHull);
  EXPECT_EQ(Polygon[4].P, SetCoordinate(4, 0, 4));
  EXPECT_EQ(Polygon[4].OnSurfaces, csClosingSegment);
  // Its ends are now (4, -3, 4) and (4, 0, 4): closed at their middle.
  EXPECT_EQ(Polygon[5].P, SetCoordinate(4, -1.5f, 4));
  EXPECT_EQ(Polygon[5].OnSurfaces, csClosingSegment);
  TVeskSpline Closed;
  for (const T3DCoordinate& P : {SetCoordinate(0, 1, 0), SetCoordinate(0, 1, 1), SetCoordinate(0, 1, 0.000005f)})
    Closed.Add(P);
  EXPECT_EQ(CapPolygonFromSection(Closed, true).size(), 3u);
}
