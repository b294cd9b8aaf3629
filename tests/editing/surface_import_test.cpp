// A surface through the curves of a 3D text file, and the wave elevations of the
// thin-ship wave program as a layer of the model.

#include <cmath>
#include <string>
#include <vector>

#include "geometry/subdivision/layer.h"
#include "hull_import_fixture.h"
#include "model/precision_type.h"

namespace {

class SurfaceImport : public HullImportTest {
protected:
  // The points the net's limit surface is to pass through, worked out from the
  // file's curves as the import describes them.
  static std::vector<TVeskCoordinateArray> DataGrid(int Rows, int Columns) {
    std::vector<TVeskSpline> Curves(3);
    const int Counts[3] = {5, 7, 9};
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < Counts[j]; ++i) {
        const float t = float(i) / float(Counts[j] - 1);
        Curves[j].Add({2.0f * j, 1 + 0.5f * t + 0.1f * j, 2.0f * t});
      }
    std::vector<TVeskCoordinateArray> D;
    for (int i = 0; i < Rows; ++i) {
      TVeskSpline Row;
      for (TVeskSpline& Curve : Curves) Row.Add(Curve.Value(static_cast<long double>(i) / (Rows - 1)));
      TVeskCoordinateArray Points;
      for (int k = 0; k < Columns; ++k) Points.push_back(Row.Value(static_cast<long double>(k) / (Columns - 1)));
      D.push_back(Points);
    }
    return D;
  }
};

TEST_F(SurfaceImport, ThreeCurvesMakeANetWhoseLimitPassesThroughTheData) {
  MakeGrid();
  const std::vector<uint8_t> Before = Record();
  Queries.Answer("3");
  ASSERT_TRUE(Edit->ImportSurface(HullFixture("surface.txt"), HullFixturePath("surface.txt")));
  ASSERT_EQ(Queries.Asked.size(), 2u);
  EXPECT_EQ(Queries.Asked[0].Proposed, "3");
  EXPECT_EQ(Queries.Asked[0].Prompt, Userstring(137) + ":");
  EXPECT_EQ(Queries.Asked[1].Proposed, "10");
  EXPECT_EQ(Queries.Asked[1].Prompt, Userstring(138) + ":");
  EXPECT_EQ(PointCount(), 30);
  EXPECT_EQ(Surface().FGetNumberOfControlFaces(), 18);
  EXPECT_EQ(Model->GetMarkerCount(), 3);
  EXPECT_EQ(Model->GetPrecision(), fpMedium);
  EXPECT_TRUE(Surface().CheckConsistency());
  const std::vector<TVeskCoordinateArray> D = DataGrid(10, 3);
  for (int i = 1; i < 9; ++i)
    for (int k = 1; k < 2; ++k) {
      SCOPED_TRACE(i);
      ExpectNear(Point(i * 3 + k)->FGetLimitPoint(), D[i][k], 1e-4f);
    }
  EXPECT_TRUE(Messages.Shown.empty());
  ExpectOneUndoEntry(Before, Userstring(136));
}

TEST_F(SurfaceImport, CountsBelowThreeBecomeThree) {
  MakeGrid();
  Queries.Answer("1");
  Queries.Answer("2");
  ASSERT_TRUE(Edit->ImportSurface(HullFixture("surface.txt"), "s.txt"));
  EXPECT_EQ(PointCount(), 9);
  EXPECT_EQ(Surface().FGetNumberOfControlFaces(), 4);
}

TEST_F(SurfaceImport, CurvesBeforeABadLineAreStillUsed) {
  std::string Bytes = HullFixture("surface.txt");
  // The third curve starts with a point that is no number.
  const size_t Third = Bytes.find("\n\n", Bytes.find("\n\n") + 2) + 2;
  Bytes.insert(Third, "4 x 0\n");
  MakeGrid();
  ASSERT_TRUE(Edit->ImportSurface(Bytes, "s.txt"));
  ASSERT_EQ(Messages.Shown.size(), 1u);
  EXPECT_EQ(Messages.Shown[0].Text, Userstring(132) + " 16");
  EXPECT_EQ(Model->GetMarkerCount(), 2);
}

TEST_F(SurfaceImport, RefusedFilesAreToldOnceAndChangeNothing) {
  ExpectRefused([](TVeskEdit& E, const std::string& Bytes) { return E.ImportSurface(Bytes, "/data/s.txt"); },
                {"0\n0 0 0\n1 1 1\n", "0\n1 x 1\n"}, {Userstring(123), Userstring(132) + " 2"});
  Fresh();
  MakeGrid();
  const std::vector<uint8_t> Before = Record();
  Queries.Answer("many");
  EXPECT_FALSE(Edit->ImportSurface(HullFixture("surface.txt"), "s.txt"));
  EXPECT_EQ(LastMessage(), Userstring(222));
  EXPECT_EQ(Record(), Before);
}

class MichletImport : public HullImportTest {};

TEST_F(MichletImport, RectangularPatchAtTheWaterline) {
  MakeBox({0, -1, 0}, {10, 1, 1});
  Settings().SetLength(10);
  Settings().SetDraft(0.5f);
  Model->SetFileChanged(false);
  const int Points = PointCount(), Faces = Surface().FGetNumberOfControlFaces();
  const std::vector<uint8_t> Before = Record();
  ASSERT_TRUE(Edit->ImportMichletWaves(HullFixture("waves.mlt"), "waves.mlt"));
  EXPECT_EQ(PointCount(), Points + 10);
  EXPECT_EQ(Surface().FGetNumberOfControlFaces(), Faces + 4);
  const TVeskSubdivisionLayer* Layer = Surface().FGetLayer(Surface().FGetNumberOfLayers() - 1);
  EXPECT_EQ(Layer->FGetName(), "Michlet waves, speed=5.0 m/s");
  EXPECT_EQ(Layer->FGetColor(), 0xFFFF00u);
  EXPECT_FALSE(Layer->FGetUseForHydrostatics());
  EXPECT_FALSE(Layer->FGetShowInLinesplan());
  EXPECT_FALSE(Layer->FGetUseInIntersections());
  int Corners = 0;
  T3DCoordinate Min{1e9f, 1e9f, 1e9f}, Max{-1e9f, -1e9f, -1e9f};
  for (int i = Points; i < PointCount(); ++i) {
    const T3DCoordinate P = Point(i)->FGetCoordinate();
    Min = SetCoordinate(std::min(Min.X, P.X), std::min(Min.Y, P.Y), std::min(Min.Z, P.Z));
    Max = SetCoordinate(std::max(Max.X, P.X), std::max(Max.Y, P.Y), std::max(Max.Z, P.Z));
    Corners += Point(i)->VertexType == vtCorner ? 1 : 0;
  }
  EXPECT_EQ(Corners, 4);
  ExpectNear(Min, {1, -2, 0.48f});
  ExpectNear(Max, {5, 0, 0.52f});
  EXPECT_TRUE(Model->GetFileChanged());
  ExpectOneUndoEntry(Before, "import Michlet waves");
}

TEST_F(MichletImport, OnlyTheLastOfTheLeadingFlatRowsIsKept) {
  std::string Bytes = HullFixture("waves.mlt");
  Bytes.replace(Bytes.find("Rows, 0, 4"), 10, "Rows, 0, 8");
  Bytes += "-0.5, 0, 0, 0, 0, 0\n3, 0.1, 0, 0, 0, 0\n";
  MakeBox({0, -1, 0}, {10, 1, 1});
  const int Points = PointCount();
  ASSERT_TRUE(Edit->ImportMichletWaves(Bytes, "waves.mlt"));
  // Rows at -2 (flat), -1 (waves), -0.5 (flat), 0: the one leading flat row stays.
  EXPECT_EQ(PointCount(), Points + 20);
}

TEST_F(MichletImport, SectorialPatchInAnImperialProject) {
  // Two radii (1 and 2 m), three angles: rows at -30 and (the last) 0 degrees.
  std::vector<std::string> Lines = {"SECTORIAL PATCH", "", "", "", "Radii, 0, 2", "", "Angles, 0, 3"};
  Lines.resize(20, "unused");
  Lines.push_back("r, 1, 2");
  Lines.push_back("30, 0.1, 0.2");
  Lines.push_back("45, 0, 0");
  std::string Bytes;
  for (const std::string& Line : Lines) Bytes += Line + "\n";
  MakeBox({0, -1, 0}, {10, 1, 1});
  Settings().SetUnits(usImperial);
  Settings().SetLength(10);
  Settings().SetDraft(0);
  const int Points = PointCount();
  T3DCoordinate Min, Max;
  Model->Extents(Min, Max);
  ASSERT_TRUE(Edit->ImportMichletWaves(Bytes, "w.mlt"));
  ASSERT_EQ(PointCount(), Points + 4);
  EXPECT_EQ(Surface().FGetLayer(Surface().FGetNumberOfLayers() - 1)->FGetName(), "Michlet wave elevations, speed= m/s");
  const float Feet = 1 / 0.304801f;
  const float Angle = -30 * 3.14159265f / 180;
  ExpectNear(Point(Points + 1)->FGetCoordinate(),
             {5 - 2 * std::cos(Angle) * Feet, 2 * std::sin(Angle) * Feet, Min.Z + 0.2f * Feet}, 1e-4f);
  // The last row lies on the centre line, 2 m = 6.56 ft from the origin of the grid.
  ExpectNear(Point(Points + 3)->FGetCoordinate(), {5 - 6.5617f, 0, Min.Z}, 1e-3f);
}

TEST_F(MichletImport, RefusedFilesAreToldOnceAndChangeNothing) {
  std::string Huge = HullFixture("waves.mlt");
  Huge.replace(Huge.find("Rows, 0, 4"), 10, "Rows, 0, 2000000000");
  std::string Wide = HullFixture("waves.mlt");
  Wide.replace(Wide.find("row, 0, 5"), 9, "row, 0, 99");
  std::string Bad = HullFixture("waves.mlt");
  Bad.replace(Bad.find("0.01"), 4, "zero");
  ExpectRefused([](TVeskEdit& E, const std::string& Bytes) { return E.ImportMichletWaves(Bytes, "w.mlt"); },
                {"Rectangular patch\n", Huge, Wide, Bad, "SECTORIAL PATCH\n"},
                {Userstring(102), Userstring(102), Userstring(102), Userstring(102), Userstring(102)});
}

}  // namespace
