// The layout of a developed plate: how the seed is laid out, which seed a closed
// band takes, the turn into the smallest box, the join with the mirror image, the
// twin of Assign, the mirror switch, lines of the model, the names the layer
// gives, and a plate that has no layout at all.

#include <gtest/gtest.h>

#include <cmath>

#include "plates_fixture.h"
#include "platform/recording_canvas.h"
#include "viewport/viewport.h"

namespace {

long double Cross(const T2DCoordinate& O, const T2DCoordinate& A, const T2DCoordinate& B) {
  return (static_cast<long double>(A.X) - O.X) * (static_cast<long double>(B.Y) - O.Y) -
         (static_cast<long double>(A.Y) - O.Y) * (static_cast<long double>(B.X) - O.X);
}

struct TQuadCase {
  const char* Name;
  T3DCoordinate Corners[4];
};

class SeedTest : public PlatesTest, public testing::WithParamInterface<TQuadCase> {};

// Point 1 where it lies, point 2 straight above at the true distance, points 3 and
// 4 on the left of 1 -> 2 at their true distances (the fan (1, 2, 3), (1, 3, 4)).
TEST_P(SeedTest, TheSeedQuadIsLaidOutFromItsFirstSideUpwards) {
  const TQuadCase& Case = GetParam();
  AddNet({{Case.Corners[0], Case.Corners[1]}, {Case.Corners[3], Case.Corners[2]}});
  const auto Patch = Unrolled(1);
  ASSERT_TRUE(Patch->FGetHasLayout());
  const TVeskSubdivisionFace& Seed = *Patch->FGetFaces()[0];
  ASSERT_EQ(Seed.FGetNumberOfPoints(), 4);
  const TVesksubdivisionPoint* P[4];
  T2DCoordinate F[4];
  for (int j = 0; j < 4; ++j) {
    P[j] = Seed.FGetPoint(j);
    F[j] = Flat(*Patch, P[j]);
  }
  auto True = [&](int A, int B) { return ExactDistance(P[A]->FGetCoordinate(), P[B]->FGetCoordinate()); };
  EXPECT_EQ(F[0].X, P[0]->FGetCoordinate().X);
  EXPECT_EQ(F[0].Y, P[0]->FGetCoordinate().Y);
  EXPECT_EQ(F[1].X, F[0].X);
  EXPECT_FLOAT_EQ(F[1].Y, static_cast<float>(F[0].Y + True(0, 1)));
  EXPECT_GT(Cross(F[0], F[1], F[2]), 0);
  EXPECT_GT(Cross(F[0], F[1], F[3]), 0);
  for (const auto& [A, B] : {std::pair{0, 2}, {1, 2}, {0, 3}, {2, 3}})
    EXPECT_NEAR(FlatDistance(F[A], F[B]), True(A, B), 1e-5) << A << "-" << B;
}

INSTANTIATE_TEST_SUITE_P(
    Quads, SeedTest,
    testing::Values(TQuadCase{"flat", {{0, 2, 0}, {2, 2, 0}, {2, 3, 0}, {0, 3, 0}}},
                    TQuadCase{"tilted", {{1, 2, 0}, {3, 2.5f, 1}, {3, 4, 1.5f}, {1, 3.5f, 0.5f}}},
                    TQuadCase{"twisted", {{0, 2, 0}, {2, 2, 0.4f}, {2, 4, 0}, {0, 4, 0.4f}}}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(PlatesTest, AClosedBandStartsFromItsLargestFaceAndMarksOnlyCornerPoints) {
  // A tube of four sides of different widths with one crease along it, whose
  // ends are corners (three crease edges each).
  const float Y[4] = {2, 5, 4, 2}, Z[4] = {0, 0, 1, 1};
  for (int k = 0; k < 4; ++k) {
    const int Next = (k + 1) % 4;
    Surface.AddControlFace({SetCoordinate(0, Y[k], Z[k]), SetCoordinate(0, Y[Next], Z[Next]),
                            SetCoordinate(6, Y[Next], Z[Next]), SetCoordinate(6, Y[k], Z[k])},
                           4);
  }
  Surface.ControlEdgeExists(PointAt(SetCoordinate(0, 5, 0)), PointAt(SetCoordinate(6, 5, 0)))->FSetCrease(true);
  const auto Patch = Unrolled(2);
  ASSERT_TRUE(Patch->FGetHasLayout());

  const TVeskSubdivisionFace* Seed = Patch->FGetFaces()[0];
  for (const TVeskSubdivisionFace* Face : Patch->FGetFaces()) EXPECT_LE(Face->FGetArea(), Seed->FGetArea());
  ASSERT_EQ(Patch->FGetCornerPoints().Count(), 2);
  for (const TVesksubdivisionPoint* P : Patch->FGetCornerPoints()) {
    EXPECT_EQ(P->VertexType, vtCorner);
    EXPECT_EQ(P->FGetCoordinate().Y, 5);
    EXPECT_EQ(P->FGetCoordinate().Z, 0);
  }
}

struct TStripCase {
  const char* Name;
  double Width, Height;
};

class StripTest : public PlatesTest, public testing::WithParamInterface<TStripCase> {};

TEST_P(StripTest, ALongPlateLiesWithItsLongSideHorizontal) {
  AddNet(FlatGrid(2, 7, GetParam().Width, GetParam().Height));
  const auto Patch = Unrolled(2);
  T3DCoordinate Min, Max;
  Patch->Extents(Min, Max);
  EXPECT_NEAR(Max.X - Min.X, 6, 1e-5);
  EXPECT_NEAR(Max.Y - Min.Y, 1, 1e-5);
}

INSTANTIATE_TEST_SUITE_P(Strips, StripTest,
                         testing::Values(TStripCase{"along_x", 6, 1}, TStripCase{"along_y", 1, 6}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(PlatesTest, AStripLaidOutUprightIsTurnedByMinus90) {
  // The seed's first side runs along the strip, so it is laid out upright.
  AddNet(FlatGrid(2, 7, 6, 1));
  const auto Patch = Unrolled(2);
  const T2DCoordinate Min = Patch->FGetMin2D(), Max = Patch->FGetMax2D();
  ASSERT_GT(Max.Y - Min.Y, Max.X - Min.X);
  EXPECT_EQ(Patch->FGetRotation(), -90);
}

TEST_F(PlatesTest, AFlatBottomAcrossTheCentrePlaneIsJoinedWithItsMirrorImage) {
  Layer().FSetSymmetric(true);
  AddNet(FlatGrid(3, 5, 4, 1, 0, 0));
  std::vector<std::unique_ptr<TVeskDevelopedPatch>> Plates;
  Layer().Unroll(Plates);
  ASSERT_EQ(Plates.size(), 1u);
  TVeskDevelopedPatch& Patch = *Plates[0];
  EXPECT_EQ(Patch.Name, Layer().FGetName());
  EXPECT_TRUE(Patch.FGetJoinedWithMirror());

  // The box holds both halves: 4 by 2.
  const T2DCoordinate Min = Patch.FGetMin2D(), Max = Patch.FGetMax2D();
  EXPECT_NEAR(std::max(Max.X - Min.X, Max.Y - Min.Y), 4, 1e-5);
  EXPECT_NEAR(std::min(Max.X - Min.X, Max.Y - Min.Y), 2, 1e-5);
  Patch.FSetMirror(true);
  EXPECT_FALSE(Patch.FGetMirror());
}

TEST_F(PlatesTest, ASideThatLeansOffTheCentrePlaneIsNotJoined) {
  Layer().FSetSymmetric(true);
  // From the centre line up and outwards at 45 degrees.
  TVeskCoordinateGrid Grid = FlatGrid(3, 5, 4, 1, 0, 0);
  for (auto& Row : Grid)
    for (T3DCoordinate& P : Row) P.Z = P.Y;
  AddNet(Grid);
  std::vector<std::unique_ptr<TVeskDevelopedPatch>> Plates;
  Layer().Unroll(Plates);
  ASSERT_EQ(Plates.size(), 2u);
  EXPECT_FALSE(Plates[0]->FGetJoinedWithMirror());
  EXPECT_EQ(Plates[0]->Name, Layer().FGetName() + " (SB)");
  EXPECT_EQ(Plates[1]->Name, Layer().FGetName() + " (P)");
}

TEST_F(PlatesTest, TheTwinOfAssignIsTheMirrorImage) {
  AddNet(ExtrudedArc(3, 4, 2, 90, 4));
  const auto Patch = Unrolled(2);
  Patch->FSetRotation(30);
  TVeskDevelopedPatch Twin(&Layer());
  Twin.Assign(*Patch, true);

  EXPECT_EQ(Twin.FGetRotation(), -30);
  ASSERT_EQ(Twin.FGetPoints2D().size(), Patch->FGetPoints2D().size());
  T2DCoordinate Min = Twin.FGetPoints2D()[0], Max = Min;
  for (size_t i = 0; i < Twin.FGetPoints2D().size(); ++i) {
    const T2DCoordinate& P = Twin.FGetPoints2D()[i];
    EXPECT_EQ(P.X, Patch->FGetPoints2D()[i].X);
    EXPECT_EQ(P.Y, -Patch->FGetPoints2D()[i].Y);
    Min = {std::min(Min.X, P.X), std::min(Min.Y, P.Y)};
    Max = {std::max(Max.X, P.X), std::max(Max.Y, P.Y)};
    const T3DCoordinate Placed = Twin.FGetPlacedPoint(static_cast<int>(i));
    const T3DCoordinate Original = Patch->FGetPlacedPoint(static_cast<int>(i));
    EXPECT_NEAR(Placed.X, Original.X, 1e-5);
    EXPECT_NEAR(Placed.Y, -Original.Y, 1e-5);
  }
  EXPECT_EQ(Twin.FGetMin2D(), Min);
  EXPECT_EQ(Twin.FGetMax2D(), Max);
  EXPECT_EQ(Twin.FGetEdgeErrors(), Patch->FGetEdgeErrors());
}

TEST_F(PlatesTest, MirroringFlipsThePlateInItsPlace) {
  AddNet(Cone(3, 4, 2, 1.5, 90));
  const auto Patch = Unrolled(2);
  Patch->FSetRotation(30);
  Patch->FSetTranslation({5, 7});
  T3DCoordinate Min, Max, MirroredMin, MirroredMax;
  Patch->Extents(Min, Max);
  std::vector<T3DCoordinate> Before;
  for (int i = 0; i < Patch->FGetPoints().Count(); ++i) Before.push_back(Patch->FGetPlacedPoint(i));

  Patch->FSetMirror(true);
  EXPECT_TRUE(Patch->FGetMirror());
  Patch->Extents(MirroredMin, MirroredMax);
  EXPECT_NEAR(MirroredMin.X, Min.X, 1e-4);
  EXPECT_NEAR(MirroredMin.Y, Min.Y, 1e-4);
  EXPECT_NEAR(MirroredMax.X, Max.X, 1e-4);
  EXPECT_NEAR(MirroredMax.Y, Max.Y, 1e-4);
  const float Middle = (Min.Y + Max.Y) / 2;
  for (int i = 0; i < Patch->FGetPoints().Count(); ++i) {
    EXPECT_NEAR(Patch->FGetPlacedPoint(i).X, Before[i].X, 1e-4);
    EXPECT_NEAR(Patch->FGetPlacedPoint(i).Y, 2 * Middle - Before[i].Y, 1e-4);
  }
  Patch->FSetMirror(false);
  for (int i = 0; i < Patch->FGetPoints().Count(); ++i) {
    EXPECT_NEAR(Patch->FGetPlacedPoint(i).X, Before[i].X, 1e-4);
    EXPECT_NEAR(Patch->FGetPlacedPoint(i).Y, Before[i].Y, 1e-4);
  }
}

struct TPlaneCase {
  const char* Name;
  TVeskPlane Plane;
  int Stations, Buttocks, Waterlines, Diagonals;
};

class LinesTest : public PlatesTest, public testing::WithParamInterface<TPlaneCase> {};

TEST_P(LinesTest, APlaneGoesToTheListOfItsNormal) {
  AddNet(ExtrudedArc(4, 5, 2, 120, 6));
  const auto Patch = Unrolled(2);
  const TPlaneCase& Case = GetParam();
  Patch->AddIntersection(Case.Plane, clRed);
  EXPECT_EQ(static_cast<int>(Patch->FGetStations().size()), Case.Stations);
  EXPECT_EQ(static_cast<int>(Patch->FGetButtocks().size()), Case.Buttocks);
  EXPECT_EQ(static_cast<int>(Patch->FGetWaterlines().size()), Case.Waterlines);
  EXPECT_EQ(static_cast<int>(Patch->FGetDiagonals().size()), Case.Diagonals);
  for (const TVeskSplineList* Lines :
       {&Patch->FGetStations(), &Patch->FGetButtocks(), &Patch->FGetWaterlines(), &Patch->FGetDiagonals()})
    for (const auto& Line : *Lines) {
      EXPECT_EQ(Line->Color, clRed);
      EXPECT_GT(Line->FGetNumberOfPoints(), 4);
    }
}

// The arc runs from y = 3 - 1.73 to 3 + 1.73 and rises to z = 1 at both sides.
INSTANTIATE_TEST_SUITE_P(
    Planes, LinesTest,
    testing::Values(TPlaneCase{"station", {1, 0, 0, -3.1f}, 1, 0, 0, 0},
                    TPlaneCase{"station_on_a_row_of_points", {1, 0, 0, -3}, 1, 0, 0, 0},
                    TPlaneCase{"buttock", {0, 1, 0, -2.1f}, 0, 1, 0, 0},
                    TPlaneCase{"waterline", {0, 0, 1, -0.5f}, 0, 0, 2, 0},
                    TPlaneCase{"diagonal", {0, 0.7071f, 0.7071f, -3.5f * 0.7071f}, 0, 0, 0, 1},
                    TPlaneCase{"other", {0.6f, 0.8f, 0, -2}, 0, 0, 0, 0},
                    TPlaneCase{"missing", {1, 0, 0, -10}, 0, 0, 0, 0}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(PlatesTest, ASymmetricLayerOfTwoGroupsGivesTwoPairsOfPlates) {
  Layer().FSetSymmetric(true);
  Layer().FSetName("Bottom");
  AddNet(FlatGrid(2, 3, 2, 1, 0, 2));
  AddNet(FlatGrid(2, 3, 2, 1, 0, 5));
  std::vector<std::unique_ptr<TVeskDevelopedPatch>> Plates;
  Layer().Unroll(Plates);
  std::vector<std::string> Names;
  for (const auto& Plate : Plates) Names.push_back(Plate->Name);
  EXPECT_EQ(Names, (std::vector<std::string>{"Bottom part 1 (SB)", "Bottom part 1 (P)", "Bottom part 2 (SB)",
                                             "Bottom part 2 (P)"}));
  // The first group is the one with the layer's last face.
  const TVeskSubdivisionControlFace* Last = Layer().FGetFace(Layer().FGetNumberOfFaces() - 1);
  EXPECT_GE(Plates[0]->FGetFaces().IndexOf(Last->FGetChild(0)), 0);
}

TEST_F(PlatesTest, APlateWithoutRefinedFacesHasNoLayoutAndIsEmpty) {
  TVeskDevelopedPatch Patch(&Layer());
  Patch.Name = "Empty";
  Patch.Unroll(Layer().Faces());
  ASSERT_EQ(Messages.Shown.size(), 1u);
  EXPECT_EQ(Messages.Shown[0].Text, "Seed could not be found!");
  EXPECT_EQ(Messages.Shown[0].DlgType, mtError);
  EXPECT_FALSE(Patch.FGetHasLayout());

  T3DCoordinate Min, Max;
  Patch.Extents(Min, Max);
  EXPECT_EQ(Min, SetCoordinate(-1, -1, 0));
  EXPECT_EQ(Max, SetCoordinate(1, 1, 0));

  TVeskViewport Viewport;
  Viewport.SetFrameSize(100, 100);
  RecordingCanvas Recorder;
  Viewport.SetDrawingCanvas(&Recorder);
  Patch.DrawDevelopedPatch(Viewport);
  EXPECT_TRUE(Recorder.Calls.empty()) << Recorder.Text();
  EXPECT_EQ(Patch.DistanceToCursor(50, 50, Viewport), 1000000);
  Viewport.SetDrawingCanvas(nullptr);

  std::vector<std::string> Lines;
  Patch.ExportBoundary(Lines);
  EXPECT_EQ(Lines, (std::vector<std::string>{"", "Boundary coordinates for: Empty"}));
  Patch.AddIntersection({1, 0, 0, 0}, clRed);
  EXPECT_TRUE(Patch.FGetStations().empty());
  EXPECT_EQ(Patch.FGetMaxEdgeError(), 0);
  EXPECT_EQ(Patch.FGetMinEdgeError(), 0);
}

}  // namespace
