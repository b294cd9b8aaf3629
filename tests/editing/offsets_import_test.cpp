// Hulls from B-spline surface files and from tables of offsets.

#include <cmath>
#include <string>
#include <vector>

#include "foundation/geometry_utils.h"
#include "hull_import_fixture.h"
#include "model/display.h"
#include "model/precision_type.h"

namespace {

class PolyCadImport : public HullImportTest {};

TEST_F(PolyCadImport, ShipLinesAndASurfaceWithTheirContours) {
  MakeGrid();
  const std::vector<uint8_t> Before = Record();
  ASSERT_TRUE(Edit->ImportPolyCad(HullFixture("polycad.geo"), HullFixturePath("polycad.geo")));
  EXPECT_TRUE(Messages.Shown.empty());
  EXPECT_EQ(PointCount(), 12);
  EXPECT_EQ(Surface().FGetNumberOfControlFaces(), 4);
  EXPECT_EQ(Distances(Model->Stations), std::vector<float>{5});
  EXPECT_EQ(Distances(Model->Waterlines), std::vector<float>{0.8f});
  EXPECT_EQ(Model->GetButtockCount(), 0);
  EXPECT_EQ(Model->GetPrecision(), fpMedium);
  EXPECT_FLOAT_EQ(Settings().GetLength(), 10);
  EXPECT_FLOAT_EQ(Settings().GetBeam(), 3);
  EXPECT_FLOAT_EQ(Settings().GetDraft(), 1);
  EXPECT_TRUE(Surface().CheckConsistency());
  ExpectOneUndoEntry(Before, Userstring(118));
}

TEST_F(PolyCadImport, YachtLinesGiveTheMainDimensions) {
  std::string Bytes = "[TYachtLines]\nLength=12\na\nb\nBeam=4\nc\nd\nDraft=0.9\n";
  for (int k = 8; k < 20; ++k) Bytes += "skip\n";
  Bytes += "a\nb\nColumns=2\nRows=2\n0 0 0 1\n0 1 1 1\n12 0 0 1\n12 1 1 1\n";
  MakeGrid();
  ASSERT_TRUE(Edit->ImportPolyCad(Bytes, "y.geo"));
  EXPECT_FLOAT_EQ(Settings().GetLength(), 12);
  EXPECT_FLOAT_EQ(Settings().GetBeam(), 4);
  EXPECT_FLOAT_EQ(Settings().GetDraft(), 0.9f);
  EXPECT_EQ(PointCount(), 4);
  EXPECT_EQ(Surface().FGetNumberOfControlFaces(), 1);
}

TEST_F(PolyCadImport, AContourKindThatIsNoNumberEndsTheContours) {
  std::string Bytes = HullFixture("polycad.geo");
  Bytes.replace(Bytes.find("2 -1.5"), 6, "b -1.5");
  MakeGrid();
  ASSERT_TRUE(Edit->ImportPolyCad(Bytes, "p.geo"));
  ASSERT_EQ(Messages.Shown.size(), 1u);
  EXPECT_EQ(Messages.Shown[0].Text, Userstring(116) + " 50");
  EXPECT_EQ(Model->GetStationCount(), 1);
  EXPECT_EQ(Model->GetWaterlineCount(), 0);
  EXPECT_EQ(Model->GetPrecision(), fpMedium);
}

TEST_F(PolyCadImport, ASectionThatCannotBeReadRefusesTheFile) {
  std::string ThreeNumbers = HullFixture("polycad.geo");
  ThreeNumbers.replace(ThreeNumbers.find("0 0 2 1"), 7, "0 0 2");
  std::string BadX = HullFixture("polycad.geo");
  BadX.replace(BadX.find("5 0 2 1"), 7, "q 0 2 1");
  std::string Short = HullFixture("polycad.geo");
  Short.resize(Short.find("10 1.5 0.75"));
  std::string Huge = HullFixture("polycad.geo");
  Huge.replace(Huge.find("Rows=2"), 6, "Rows=2000000000");
  const auto Import = [this](const std::string& Bytes) {
    Fresh();
    MakeGrid();
    const std::vector<uint8_t> Before = Record();
    EXPECT_FALSE(Edit->ImportPolyCad(Bytes, "p.geo"));
    EXPECT_EQ(Record(), Before);
    EXPECT_EQ(Model->GetUndoCount(), 0);
    std::vector<std::string> Texts;
    for (const TMessageRequest& Request : Messages.Shown) Texts.push_back(Request.Text);
    return Texts;
  };
  EXPECT_EQ(Import(ThreeNumbers), std::vector<std::string>{Userstring(123)});
  EXPECT_EQ(Import(BadX), (std::vector<std::string>{Userstring(119) + " 2", Userstring(123)}));
  EXPECT_EQ(Import(Short), (std::vector<std::string>{Userstring(115), Userstring(123)}));
  EXPECT_EQ(Import(Huge), (std::vector<std::string>{Userstring(115), Userstring(123)}));
  EXPECT_EQ(Import("no surfaces\n"), std::vector<std::string>{Userstring(124)});
  EXPECT_EQ(Import("[TBSplineSurface]\na\nb\nColumns=1\nRows=4\n"), std::vector<std::string>{Userstring(123)});
}

class OffsetsImport : public HullImportTest {
protected:
  // NW = 5 waterlines 0 .. 1, NS = 10 stations 0 .. 10, flags 0, half-breadths above 0;
  // Change(s, w) gives the half-breadth of station s at waterline w.
  static std::string Table(const std::function<float(int, int)>& Change = {}) {
    std::string Text = "5\n10\n0\n0\n0\n0\n0\n10\n3\n1\n0 0.25 0.5 0.75 1.0\n";
    for (int s = 0; s < 10; ++s) {
      Text += FormatFloatTrimmed(4, 10.0 * s / 9);
      for (int w = 0; w < 5; ++w) Text += " " + FormatFloatTrimmed(4, Change ? Change(s, w) : 0.5 + 0.1 * w + 0.05 * s);
      Text += "\n";
    }
    return Text;
  }
};

TEST_F(OffsetsImport, ATableBecomesANetWithItsInnerSectionsAndAMarkerPerLine) {
  MakeGrid();
  const std::vector<uint8_t> Before = Record();
  ASSERT_TRUE(Edit->ImportOffsets(HullFixture("offsets.txt"), HullFixturePath("offsets.txt")));
  EXPECT_TRUE(Messages.Shown.empty());
  EXPECT_EQ(PointCount(), 50);
  EXPECT_EQ(Surface().FGetNumberOfControlFaces(), 36);
  EXPECT_EQ(Distances(Model->Waterlines), (std::vector<float>{0.25f, 0.5f, 0.75f}));
  EXPECT_EQ(Model->GetStationCount(), 8);
  EXPECT_EQ(Model->GetMarkerCount(), 15);
  EXPECT_TRUE(Model->GetDisplay().GetShowMarkers());
  EXPECT_FLOAT_EQ(Settings().GetBeam(), 3);
  EXPECT_TRUE(Surface().CheckConsistency());
  ExpectOneUndoEntry(Before, Userstring(136));
}

TEST_F(OffsetsImport, FacesOnTheCentrePlaneAreSplitOffAndDeleted) {
  struct TCase {
    const char* Name;
    std::function<float(int, int)> HalfBreadth;
    int Faces, Triangles, FirstStationMarkerPoints;
  };
  const auto Normal = [](int s, int w) { return 0.5f + 0.1f * w + 0.05f * s; };
  const TCase Cases[] = {
      // Stations 0 and 1 on the centre plane at the two lowest waterlines: the
      // face between them lies in it.
      {"four on the plane", [&](int s, int w) { return s < 2 && w < 2 ? 0 : Normal(s, w); }, 35, 0, 4},
      // Station 0 at two waterlines, station 1 at the lowest: a triangle is cut off.
      {"three on the plane",
       [&](int s, int w) { return (s == 0 && w < 2) || (s == 1 && w == 0) ? 0 : Normal(s, w); }, 36, 1, 4},
      {"none", Normal, 36, 0, 5}};
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    Fresh();
    ASSERT_TRUE(Edit->ImportOffsets(Table(Case.HalfBreadth), "o.txt"));
    EXPECT_EQ(Surface().FGetNumberOfControlFaces(), Case.Faces);
    int Triangles = 0;
    for (const TVeskSubdivisionControlFace* Face : Surface().ControlFaces()) Triangles += Face->FGetNumberOfPoints() == 3;
    EXPECT_EQ(Triangles, Case.Triangles);
    EXPECT_EQ(Model->GetMarker(0)->GetCurve().FGetNumberOfPoints(), Case.FirstStationMarkerPoints);
    EXPECT_TRUE(Surface().CheckConsistency());
  }
}

TEST_F(OffsetsImport, EndPositionsAndCentrelineHeights) {
  // 2 waterlines at 0 and 1, 3 stations at 0, 3 and 6; flags C and D.
  const std::string Ends =
      "2\n3\n0\n0\n1\n1\n0\n6\n2\n1\n0 1\n0.5 0.25\n0 0.5 0.5\n3 0.8 1\n6 0 0.4\n5 5.5\n";
  MakeGrid();
  ASSERT_TRUE(Edit->ImportOffsets(Ends, "o.txt"));
  ASSERT_EQ(Model->GetMarkerCount(), 5);
  // Both waterlines start at their first end; the lowest one ends on the centre
  // line at its second end, the other (off the centre plane there) keeps its end.
  const TVeskSpline& Lowest = Model->GetMarker(3)->GetCurve();
  ASSERT_EQ(Lowest.FGetNumberOfPoints(), 3);
  ExpectNear(Lowest.FGetPoint(0), {0.5f, 0.5f, 0});
  ExpectNear(Lowest.FGetPoint(1), {3, 0.8f, 0});
  ExpectNear(Lowest.FGetPoint(2), {5, 0, 0});
  const TVeskSpline& Upper = Model->GetMarker(4)->GetCurve();
  ExpectNear(Upper.FGetPoint(0), {0.25f, 0.5f, 1});
  ExpectNear(Upper.FGetPoint(2), {6, 0.4f, 1});

  // Flag B: a height between the waterlines puts the lower point on the centre
  // line at that height; one below the lowest waterline changes nothing.
  const std::string Heights = "2\n3\n0\n1\n0\n0\n0\n6\n2\n1\n0 1\n0 0.5 0.5 0.2\n3 0.8 1 -1\n6 0.3 0.4 0.5\n";
  Fresh();
  ASSERT_TRUE(Edit->ImportOffsets(Heights, "o.txt"));
  ExpectNear(Model->GetMarker(0)->GetCurve().FGetPoint(0), {0, 0, 0.2f});
  ExpectNear(Model->GetMarker(1)->GetCurve().FGetPoint(0), {3, 0.8f, 0});
  ExpectNear(Model->GetMarker(2)->GetCurve().FGetPoint(0), {6, 0, 0.5f});
}

TEST_F(OffsetsImport, ExtraPointsShiftTheWaterlinesAndEveryWaterlineTakesItsEnds) {
  // Flags A, C, D and E: columns extra first point, waterlines 0 and 1, extra last.
  const std::string Text =
      "2\n2\n1\n0\n1\n1\n1\n4\n2\n1\n0 1\n0.5 0.7\n"
      "0 0.5 0.6 1.5 0.7 -0.5 0.1\n"
      "4 0 0 1.5 0.7 -0.5 0.1\n"
      "3 3.5\n";
  ASSERT_TRUE(Edit->ImportOffsets(Text, "o.txt"));
  EXPECT_EQ(PointCount(), 8);
  ASSERT_EQ(Model->GetMarkerCount(), 6);
  const TVeskSpline& First = Model->GetMarker(0)->GetCurve();
  ASSERT_EQ(First.FGetNumberOfPoints(), 4);
  ExpectNear(First.FGetPoint(0), {0, 0.1f, -0.5f});
  ExpectNear(First.FGetPoint(3), {0, 0.7f, 1.5f});
  // Both waterlines, the last one too, run from their first to their second end.
  const TVeskSpline& Lower = Model->GetMarker(3)->GetCurve();
  ExpectNear(Lower.FGetPoint(0), {0.5f, 0.5f, 0});
  ExpectNear(Lower.FGetPoint(1), {3, 0, 0});
  const TVeskSpline& Upper = Model->GetMarker(4)->GetCurve();
  ExpectNear(Upper.FGetPoint(0), {0.7f, 0.6f, 1});
  ExpectNear(Upper.FGetPoint(1), {3.5f, 0, 1});
}

TEST_F(OffsetsImport, RefusedFilesAreToldOnceAndChangeNothing) {
  std::string Bad = HullFixture("offsets.txt");
  Bad.replace(Bad.find("0.75 1.0"), 4, "0.7x");
  std::string Short = HullFixture("offsets.txt");
  Short.resize(Short.size() - 30);
  ExpectRefused([](TVeskEdit& E, const std::string& Bytes) { return E.ImportOffsets(Bytes, "o.txt"); },
                {"0\n10\n", "5\n1\n", "5\n200000000\n0\n0\n0\n0\n0\n1\n1\n1\n", Bad, Short, "1\n2\n0\n0\n0\n0\n0\n"},
                {"Invalid floating point value in linenr. 1", "Invalid floating point value in linenr. 2",
                 Userstring(115), "Invalid floating point value in linenr. 11", Userstring(115),
                 "Invalid floating point value in linenr. 1"});
}

}  // namespace
