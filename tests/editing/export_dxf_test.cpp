// The DXF exports, as written and as an independent reader reads them.

#include "analysis/hull_fixtures.h"
#include "dxf_checks.h"
#include "editing/formats/dxf_export.h"
#include "export_fixture.h"
#include "geometry/curves/spline.h"
#include "geometry/dxf_output.h"
#include "geometry/subdivision/layer.h"
#include "platform/language_fixture.h"

namespace {

class DXFExport : public ExportTest {
protected:
  // A box barge 10 x 4 x 2 on one side in a symmetric layer, with stations,
  // buttocks, waterlines and a diagonal, shown on both sides.
  void MakeBarge() {
    BuildBox(*Model, 10, 4, 2, true);
    for (float X : {2.5f, 5.0f}) Edit->AddIntersection(fiStation, X);
    Edit->AddIntersection(fiButtock, 1);
    Edit->AddIntersection(fiWaterline, 1);
    Edit->AddIntersection(fiDiagonal, 1);
    TVeskDisplay& Display = Model->GetDisplay();
    Display.SetModelView(mvBoth);
    Display.SetShowStations(true);
    Display.SetShowButtocks(true);
    Display.SetShowWaterlines(true);
    Display.SetShowDiagonals(true);
    Model->SetFileChanged(false);
  }
  // The file as ezdxf reads it: no audit error, the same entities per layer as we
  // wrote, and the box of what we wrote.
  TDxfTally Judged(const std::string& Name) {
    const TDxfTally Ours = TallyOfOurFile(CrLfLines(Name));
    const TDxfTally Theirs = TallyOfEzdxf(Name);
    EXPECT_EQ(Theirs.AuditErrors, 0);
    EXPECT_EQ(Theirs.Layers, Ours.Layers);
    if (!Ours.Layers.empty()) {
      for (int A = 0; A < 3; ++A) {
        EXPECT_NEAR(AxisOf(Theirs.Min, A), AxisOf(Ours.Min, A), 1e-4);
        EXPECT_NEAR(AxisOf(Theirs.Max, A), AxisOf(Ours.Max, A), 1e-4);
      }
    }
    return Ours;
  }
  static void ExpectBox(const TDxfTally& Tally, const T3DCoordinate& Min, const T3DCoordinate& Max, double K) {
    for (int A = 0; A < 3; ++A) {
      EXPECT_NEAR(AxisOf(Tally.Min, A), AxisOf(Min, A), 1e-4 * K) << A;
      EXPECT_NEAR(AxisOf(Tally.Max, A), AxisOf(Max, A), 1e-4 * K) << A;
    }
  }
  void Export2D(TVeskDXFExportUnits Units, double SegmentLength, bool Individual) {
    TVeskDXFExport2DValues Values;
    Values.ExportDirectory = Folder.string();
    Values.Units = Units;
    Values.SegmentLength = SegmentLength;
    Values.CreateIndividualFiles = Individual;
    Dialogs.DXFExports.push_back(Values);
    Edit->ExportDXF2DPolylines();
  }
};

TEST_F(DXFExport, AFileWithoutEntitiesIsEightLines) {
  FileDialogs.Answer(File("empty.dxf"));
  Edit->ExportDXFFaces();
  EXPECT_EQ(CrLfLines(File("empty.dxf")),
            (std::vector<std::string>{"0", "SECTION", "2", "ENTITIES", "0", "ENDSEC", "0", "EOF"}));
  Judged(File("empty.dxf"));
}

TEST_F(DXFExport, ATenMetreStationInMillimetresIsCutEveryHundred) {
  for (int Points : {2, 60}) {
    SCOPED_TRACE(Points);
    TVeskIntersection Station(Model.get());
    Station.IntersectionType = fiStation;
    Station.Plane = {1, 0, 0, -3};
    auto* Curve = new TVeskSpline;
    for (int I = 0; I < Points; ++I) Curve->Add(SetCoordinate(3, 10.0f * I / (Points - 1), 0));
    Station.Items.Add(Curve);
    Station.Build = true;
    TVeskDxfLines Strings;
    ASSERT_TRUE(WriteDXF2DIntersection(Station, 1000, 100, false, Strings));
    std::vector<double> X;
    for (const std::string& Pair : Strings)
      if (Pair.rfind("10\r\n", 0) == 0) X.push_back(DxfValue(Pair.substr(4)));
    ASSERT_EQ(X.size(), 101u);
    for (size_t I = 0; I < X.size(); ++I) EXPECT_NEAR(X[I], 100.0 * I, 0.05) << I;
  }
}

TEST_F(DXFExport, ACurveTooLongForItsFragmentsIsSampledEvenlyToItsEnd) {
  TVeskIntersection Station(Model.get());
  Station.IntersectionType = fiStation;
  auto* Curve = new TVeskSpline;
  Curve->Add(SetCoordinate(3, 0, 0));
  Curve->Add(SetCoordinate(3, 10, 0));
  Station.Items.Add(Curve);
  Station.Build = true;
  TVeskDxfLines Strings;
  ASSERT_TRUE(WriteDXF2DIntersection(Station, 1000, 1, false, Strings));  // 10000 segments wanted
  std::vector<double> X;
  for (const std::string& Pair : Strings)
    if (Pair.rfind("10\r\n", 0) == 0) X.push_back(DxfValue(Pair.substr(4)));
  const int F = Curve->FGetFragments();
  ASSERT_LT(F, 10000);
  ASSERT_EQ(X.size(), size_t(F) + 1);
  for (size_t I = 0; I < X.size(); ++I) EXPECT_NEAR(X[I], 10000.0 * I / F, 0.05) << I;
}

TEST_F(DXFExport, ATriangleIsWrittenFromItsLastCornerAndMirroredFromItsFirst) {
  const TVeskCoordinateArray Triangle = {SetCoordinate(1, 2, 3), SetCoordinate(4, 5, 6), SetCoordinate(7, 8, 9)};
  struct TCase {
    bool Mirrored;
    std::vector<std::string> Corners;
  } Cases[] = {{false, {"7.0", "8.0", "9.0", "4.0", "5.0", "6.0", "1.0", "2.0", "3.0", "1.0", "2.0", "3.0"}},
               {true, {"1.0", "-2.0", "3.0", "4.0", "-5.0", "6.0", "7.0", "-8.0", "9.0", "7.0", "-8.0", "9.0"}}};
  for (const TCase& Case : Cases) {
    TVeskDxfLines Strings;
    Dxf3DFace(Strings, "Hull", 3, Triangle, Case.Mirrored);
    ASSERT_EQ(Strings.size(), 15u);
    EXPECT_EQ(Strings[0], "0\r\n3DFACE");
    // Corner by corner: codes 10, 20, 30, then 11, 21, 31 and so on.
    std::vector<std::string> Corners;
    for (int K = 0; K < 4; ++K)
      for (int Axis = 0; Axis < 3; ++Axis) {
        const std::string& Pair = Strings[3 + 3 * K + Axis];
        EXPECT_EQ(Pair.substr(0, Pair.find('\r')), std::to_string(10 * (Axis + 1) + K));
        Corners.push_back(Pair.substr(Pair.find('\n') + 1));
      }
    EXPECT_EQ(Corners, Case.Corners) << Case.Mirrored;
  }
}

TEST_F(DXFExport, FlatSectionsPerKindBothSidesForStationsAndWaterlinesOnly) {
  ASSERT_TRUE(GermanLocale);
  MakeBarge();
  Export2D(duMillimeters, 100, false);
  EXPECT_EQ(Model->GetPreferences().GetExportDirectory(), Folder.string() + "/");
  EXPECT_EQ(Entries(), (std::vector<std::string>{"buttocks.dxf", "stations.dxf", "waterlines.dxf"}));
  const double K = 1000;
  const TDxfTally Stations = Judged(File("stations.dxf"));
  const TDxfTally Buttocks = Judged(File("buttocks.dxf"));
  const TDxfTally Waterlines = Judged(File("waterlines.dxf"));
  auto Curves = [&](TFasterList<TVeskIntersection>& List) {
    int N = 0;
    for (TVeskIntersection* I : List) N += I->GetCount();
    return N;
  };
  EXPECT_EQ(Stations.Layers.at("Stations").at("AcDb2dPolyline"), 2 * Curves(Model->Stations));
  EXPECT_EQ(Buttocks.Layers.at("Buttocks").at("AcDb2dPolyline"), Curves(Model->Buttocks));
  EXPECT_EQ(Waterlines.Layers.at("Waterlines").at("AcDb2dPolyline"), 2 * Curves(Model->Waterlines));
  // Body plan (y, z), profile (x, z), plan (x, y), each times K.
  ExpectBox(Stations, SetCoordinate(-2 * K, 0, 0), SetCoordinate(2 * K, 2 * K, 0), K);
  ExpectBox(Buttocks, SetCoordinate(0, 0, 0), SetCoordinate(10 * K, 2 * K, 0), K);
  ExpectBox(Waterlines, SetCoordinate(0, -2 * K, 0), SetCoordinate(10 * K, 2 * K, 0), K);
}

TEST_F(DXFExport, IndividualFilesAreNamedAfterTheirIntersectionsInsideTheFolder) {
  MakeBarge();
  // A translated kind name that tries to leave the export folder.
  const TCurrentLanguage Language("Escape", {{"User", {{"User0058", "../Station"}}}});
  Export2D(duMeters, 0.1, true);
  EXPECT_EQ(Entries(), (std::vector<std::string>{".._Station 2.500.dxf", ".._Station 5.000.dxf",
                                                 "Buttock 1.000.dxf", "Waterline 1.000.dxf"}));
  EXPECT_FALSE(std::filesystem::exists(Folder.parent_path() / "Station 2.500.dxf"));
  const TDxfTally Station = Judged(File(".._Station 5.000.dxf"));
  EXPECT_EQ(Station.Layers.size(), 1u);
}

TEST_F(DXFExport, AMissingFolderIsToldAndNothingIsWrittenElsewhere) {
  MakeBarge();
  TVeskDXFExport2DValues Values;
  Values.ExportDirectory = (Folder / "missing").string();
  Dialogs.DXFExports.push_back(Values);
  Edit->ExportDXF2DPolylines();
  EXPECT_EQ(LastMessage(), Userstring(97));
  EXPECT_TRUE(Entries().empty());
}

TEST_F(DXFExport, LinesInSpaceWithTheirMirrorImagesAndTheCreaseLinesOnEdges) {
  ASSERT_TRUE(GermanLocale);
  MakeBarge();
  FileDialogs.Answer(File("lines"));
  Edit->ExportDXF3DPolylines();
  const TDxfTally Tally = Judged(File("lines.dxf"));
  for (const char* Layer : {"Stations", "Buttocks", "Waterlines", "Diagonals", "Edges"})
    EXPECT_GT(Tally.Layers.count(Layer) ? Tally.Layers.at(Layer).at("AcDb3dPolyline") : 0, 0) << Layer;
  EXPECT_EQ(Tally.Layers.at("Stations").at("AcDb3dPolyline") % 2, 0);
  ExpectBox(Tally, SetCoordinate(0, -2, 0), SetCoordinate(10, 2, 2), 1);
}

TEST_F(DXFExport, FacesOfAPatchLayerATriangleLayerAndAMirroredSymmetricLayer) {
  ASSERT_TRUE(GermanLocale);
  // On the first layer one patch of 2 x 3 quads, smooth across.
  TVeskCoordinateGrid Points(3);
  for (int I = 0; I < 3; ++I)
    for (int J = 0; J < 4; ++J) Points[I].push_back(SetCoordinate(1, float(I), float(J)));
  Surface().ImportGrid(Points, 4, false, Surface().FGetLayer(0), 3);
  TVeskSubdivisionLayer* Patch = Surface().FGetLayer(0);
  Patch->FSetName("Patch");
  Patch->FSetSymmetric(false);
  TVeskSubdivisionLayer* Triangles = Edit->NewLayer();
  Triangles->FSetName("Triangles");
  Triangles->FSetSymmetric(false);
  Surface().FSetActiveLayer(Triangles);
  TVeskCoordinateArray Corners = {SetCoordinate(5, 1, 0), SetCoordinate(5, 2, 0), SetCoordinate(5, 1.5f, 1)};
  Surface().AddControlFace(Corners, 3);
  TVeskSubdivisionLayer* Mirrored = Edit->NewLayer();
  Mirrored->FSetName("Mirrored");
  Surface().FSetActiveLayer(Mirrored);
  Corners = {SetCoordinate(8, 1, 0), SetCoordinate(8, 3, 0), SetCoordinate(8, 3, 2), SetCoordinate(8, 1, 2)};
  Surface().AddControlFace(Corners, 4);
  Model->GetDisplay().SetModelView(mvBoth);
  FileDialogs.Answer(File("faces.dxf"));
  Edit->ExportDXFFaces();

  const TDxfTally Tally = Judged(File("faces.dxf"));
  int Grid = 0;
  for (const auto& [Mode, Count] : Tally.Layers.at("Patch")) {
    EXPECT_EQ(Mode.rfind("AcDbPolygonMesh ", 0), 0u) << Mode;
    Grid += Count;
  }
  EXPECT_EQ(Grid, 1);
  const int Level = 1 << Surface().FGetDesiredSubdivisionLevel();
  EXPECT_EQ(Tally.Layers.at("Patch").begin()->first,
            "AcDbPolygonMesh " + std::to_string(2 * Level + 1) + "x" + std::to_string(3 * Level + 1));
  EXPECT_EQ(Tally.Layers.at("Triangles").at("3DFACE"), Surface().FGetControlFace(6)->FGetNumberOfChildren());
  EXPECT_EQ(Tally.Layers.at("Mirrored").size(), 1u);
  EXPECT_EQ(Tally.Layers.at("Mirrored").begin()->second, 2);
  ExpectBox(Tally, SetCoordinate(1, -3, 0), SetCoordinate(8, 3, 3), 1);
}

TEST_F(DXFExport, ALayerNameThatHoldsLineBreaksStaysOneValueLine) {
  MakeQuads(1, 1);
  Surface().FGetLayer(0)->FSetName("A\r\n0\r\nLINE");
  FileDialogs.Answer(File("name.dxf"));
  Edit->ExportDXFFaces();
  const std::vector<std::string> Lines = CrLfLines(File("name.dxf"));
  EXPECT_NE(std::find(Lines.begin(), Lines.end(), "A__0__LINE"), Lines.end());
  EXPECT_EQ(std::find(Lines.begin(), Lines.end(), "LINE"), Lines.end());
  const TDxfTally Tally = Judged(File("name.dxf"));
  for (const auto& [Layer, Kinds] : Tally.Layers) EXPECT_EQ(Kinds.count("LINE"), 0u) << Layer;
}

}  // namespace
