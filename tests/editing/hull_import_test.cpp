// The imports that replace the model by a hull from curves (Carene sections,
// chines, hull files), or read an exchange file, a VRML mesh or a part into it.

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/file_buffer.h"
#include "geometry/subdivision/layer.h"
#include "hull_import_fixture.h"
#include "model/critical_point.h"
#include "model/exchange_file.h"
#include "model/part_file.h"
#include "model/preferences.h"

namespace {

class HullImport : public HullImportTest {
protected:
  int FacesOnLayersNamed(const std::string& Prefix) const {
    int Count = 0;
    for (const TVeskSubdivisionLayer* Layer : Surface().Layers())
      if (Layer->FGetName().starts_with(Prefix)) Count += Layer->FGetNumberOfFaces();
    return Count;
  }
  // An exchange file of a model with one critical point.
  static std::string ExchangeFile() {
    TVeskCraft Other;
    TVeskSubdivisionSurface& S = Other.GetSurface();
    S.AddControlFace({SetCoordinate(0, 0, 0), SetCoordinate(2, 0, 0), SetCoordinate(2, 1, 1)}, 3);
    Other.CriticalPoints.Add(TVeskCraftBase::Make<TVeskCriticalPoint>(&Other));
    TVeskFileBuffer Buffer;
    WriteExchangeFile(Other, Buffer);
    return BytesOf(Buffer);
  }
  // The part of a 3 x 3 grid of points in the plane x = 1, written in feet.
  static std::string ImperialGridPart() {
    TVeskCraft Other;
    Other.GetProjectSettings().SetUnits(usImperial);
    TVeskSubdivisionSurface& S = Other.GetSurface();
    TVeskSubdivisionControlPoint* P[3][3];
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) P[i][j] = S.AddControlPoint({1, static_cast<float>(i), static_cast<float>(j)});
    for (int i = 0; i < 2; ++i)
      for (int j = 0; j < 2; ++j) {
        TFasterList<TVeskSubdivisionControlPoint> Quad;
        for (auto* Corner : {P[i][j], P[i + 1][j], P[i + 1][j + 1], P[i][j + 1]}) Quad.Add(Corner);
        S.AddControlFaceFromPoints(Quad, false);
      }
    TVeskFileBuffer Buffer;
    WritePartFile(Other, S.ControlFaces(), Buffer);
    return BytesOf(Buffer);
  }
};

TEST_F(HullImport, CareneSectionsAreLoftedWithEightPointsEach) {
  MakeGrid();
  const std::vector<uint8_t> Before = Record();
  ASSERT_TRUE(Edit->ImportCarene(HullFixture("carene.xyz"), HullFixturePath("carene.xyz")));
  EXPECT_EQ(Settings().GetProjectName(), "Demo hull from Car");
  ASSERT_EQ(Model->GetMarkerCount(), 2);
  T3DCoordinate Min, Max;
  MarkerBox(Min, Max);
  ExpectNear(Min, {0, 0, 0});
  ExpectNear(Max, {5, 1.8f, 1.6f});
  ASSERT_EQ(Surface().FGetNumberOfControlCurves(), 2);
  EXPECT_EQ(ControlCurvePoints(0), 8);
  EXPECT_EQ(ControlCurvePoints(1), 8);
  EXPECT_EQ(FacesOnLayersNamed(Userstring(186)), 7);
  EXPECT_TRUE(Surface().CheckConsistency());
  EXPECT_EQ(Model->GetFilename(), HullFixturePath("carene.vsk"));
  EXPECT_TRUE(Model->GetFileChanged());
  EXPECT_TRUE(Messages.Shown.empty());
  ExpectOneUndoEntry(Before, Userstring(105));
}

TEST_F(HullImport, ChinesProposeTheShortestChineAndKeepTheAnswerWithinItAndThree) {
  struct TCase {
    const char* Answer;
    int Points;
  };
  for (const TCase& Case : {TCase{"20", 9}, TCase{"2", 3}, TCase{"", 9}}) {
    SCOPED_TRACE(Case.Answer);
    Fresh();
    MakeGrid();
    const std::vector<uint8_t> Before = Record();
    if (*Case.Answer) Queries.Answer(Case.Answer);
    ASSERT_TRUE(Edit->ImportChines(HullFixture("chines.txt"), HullFixturePath("chines.txt")));
    ASSERT_EQ(Queries.Asked.size(), 1u);
    EXPECT_EQ(Queries.Asked[0].Proposed, "9");
    EXPECT_EQ(Queries.Asked[0].Prompt, Userstring(508) + ":");
    EXPECT_EQ(Model->GetMarkerCount(), 3);
    ASSERT_EQ(Surface().FGetNumberOfControlCurves(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(ControlCurvePoints(i), Case.Points);
    EXPECT_TRUE(Messages.Shown.empty());
    ExpectOneUndoEntry(Before, Userstring(107));
  }
}

TEST_F(HullImport, ChinesAfterABadLineAreStillUsed) {
  std::string Bytes = HullFixture("chines.txt");
  // The third chine breaks off on its second point.
  const size_t Third = Bytes.find("\n\n", Bytes.find("\n\n") + 2) + 2;
  const size_t Second = Bytes.find('\n', Third) + 1;
  Bytes.insert(Second, "1 2 three\n");
  MakeGrid();
  ASSERT_TRUE(Edit->ImportChines(Bytes, "/data/chines.txt"));
  ASSERT_EQ(Messages.Shown.size(), 1u);
  EXPECT_EQ(Messages.Shown[0].Text, "Error on line 26 in file /data/chines.txt");
  EXPECT_EQ(Model->GetMarkerCount(), 2);
  EXPECT_EQ(ControlCurvePoints(0), 9);
}

TEST_F(HullImport, ChinesWithAnEntryThatIsNoNumberChangeNothing) {
  MakeGrid();
  const std::vector<uint8_t> Before = Record();
  Queries.Answer("nine");
  EXPECT_FALSE(Edit->ImportChines(HullFixture("chines.txt"), "chines.txt"));
  ASSERT_EQ(Messages.Shown.size(), 1u);
  EXPECT_EQ(Messages.Shown[0].Text, Userstring(222));
  EXPECT_EQ(Record(), Before);
  EXPECT_EQ(Model->GetUndoCount(), 0);
}

TEST_F(HullImport, HullFileInFeetWithOrWithoutTheIntermediateBulkheads) {
  for (const bool Intermediate : {false, true}) {
    SCOPED_TRACE(Intermediate);
    Fresh();
    MakeGrid();
    const std::vector<uint8_t> Before = Record();
    Messages.Answer(Intermediate ? mrYes : mrNo);
    ASSERT_TRUE(Edit->ReadHullFile(HullFixture("hull.hul"), HullFixturePath("hull.hul")));
    ASSERT_EQ(Messages.Shown.size(), 1u);
    EXPECT_EQ(Messages.Shown[0].Text, Userstring(111));
    ASSERT_EQ(Surface().FGetNumberOfControlCurves(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(ControlCurvePoints(i), Intermediate ? 13 : 5);
    T3DCoordinate Min, Max;
    MarkerBox(Min, Max);
    ExpectNear(Min, {0, 0, 0});
    ExpectNear(Max, {10, 1.5f, 1.5f});
    EXPECT_EQ(Distances(Model->Stations), (std::vector<float>{2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(Settings().GetUnits(), usImperial);
    EXPECT_FLOAT_EQ(Settings().GetDraft(), 1.0f);
    EXPECT_FLOAT_EQ(Settings().GetWaterDensity(), 1.0f);
    EXPECT_EQ(Settings().GetDesigner(), "A. Designer");
    EXPECT_EQ(Settings().GetProjectName(), "Chine test hull");
    ExpectOneUndoEntry(Before, Userstring(110));
  }
}

TEST_F(HullImport, ExchangeFileAddsItsCriticalPointsAndKeepsTheMarkersAndTheVersion) {
  MakeGrid();
  for (int i = 0; i < 2; ++i) {
    TVeskMarker* Marker = TVeskCraftBase::Make<TVeskMarker>(Model.get());
    Marker->GetCurve().Add({0, 0, float(i)});
    Marker->GetCurve().Add({1, 0, float(i)});
    Edit->AddMarker(Marker);
  }
  Edit->AddCriticalPoint();
  Model->SetFileVersion(fv260);
  Model->SetFileChanged(false);
  const std::vector<uint8_t> Before = Record();
  TVeskFileBuffer Buffer = BufferOf(ExchangeFile());
  ASSERT_TRUE(Edit->ImportVXE(Buffer, "/data/other.vxe"));
  EXPECT_EQ(Model->GetMarkerCount(), 2);
  EXPECT_EQ(Model->GetCriticalPointCount(), 2);
  EXPECT_EQ(Model->GetFileVersion(), fv260);
  EXPECT_EQ(PointCount(), 3);
  EXPECT_TRUE(Model->GetFileChanged());
  EXPECT_TRUE(Model->FilenameSet);
  ExpectOneUndoEntry(Before, Userstring(109));
}

TEST_F(HullImport, ImperialPartIntoAMetricModel) {
  MakeGrid();
  const int Layers = Surface().FGetNumberOfLayers();
  const std::vector<uint8_t> Before = Record();
  TVeskFileBuffer Buffer = BufferOf(ImperialGridPart());
  ASSERT_TRUE(Edit->ImportPart(Buffer, "/data/grid.part"));
  EXPECT_EQ(PointCount(), 20);
  EXPECT_EQ(Surface().FGetNumberOfControlFaces(), 8);
  EXPECT_EQ(Surface().FGetNumberOfLayers(), Layers + 1);
  for (int i = 11; i < 20; ++i) EXPECT_FLOAT_EQ(Point(i)->FGetCoordinate().X, 0.304801f);
  for (const TVeskSubdivisionControlEdge* Edge : Surface().ControlEdges())
    if (Edge->FGetNumberOfFaces() == 1) EXPECT_TRUE(Edge->Crease);
  EXPECT_TRUE(Surface().CheckConsistency());
  ExpectOneUndoEntry(Before, Userstring(112));
}

TEST_F(HullImport, VRMLCubeReplacesTheNet) {
  MakeGrid();
  const std::vector<uint8_t> Before = Record();
  ASSERT_TRUE(Edit->ImportVRML(HullFixture("cube.wrl"), HullFixturePath("cube.wrl")));
  EXPECT_EQ(PointCount(), 8);
  EXPECT_EQ(Surface().FGetNumberOfControlFaces(), 6);
  EXPECT_EQ(Surface().FGetNumberOfLayers(), 1);
  EXPECT_TRUE(Messages.Shown.empty());
  ExpectOneUndoEntry(Before, Userstring(125));
}

TEST_F(HullImport, RefusedFilesAreToldOnceAndChangeNothing) {
  using TTextImport = bool (TVeskEdit::*)(std::string_view, const std::string&);
  using TBufferImport = bool (TVeskEdit::*)(TVeskFileBuffer&, const std::string&);
  const auto Text = [](TTextImport Method) -> TImport {
    return [Method](TVeskEdit& Edit, const std::string& Bytes) { return (Edit.*Method)(Bytes, "/data/file"); };
  };
  const auto Binary = [](TBufferImport Method) -> TImport {
    return [Method](TVeskEdit& Edit, const std::string& Bytes) {
      TVeskFileBuffer Buffer = BufferOf(Bytes);
      return (Edit.*Method)(Buffer, "/data/file");
    };
  };
  {
    SCOPED_TRACE("Carene");
    ExpectRefused(Text(&TVeskEdit::ImportCarene), {"Demo\nLINE\nname\n0 0 0\n1 2 x\n", "Demo\nLINE\nname\n0 0\n"},
                  {"Invalid floating point value in linenr. 5", "Invalid floating point value in linenr. 4"});
    // One section cannot be lofted.
    ExpectRefused(Text(&TVeskEdit::ImportCarene), {"Demo\nLINE\nname\n0 0 0\n1 1 1\n"}, {});
  }
  {
    SCOPED_TRACE("chines");
    ExpectRefused(Text(&TVeskEdit::ImportChines), {"0\n1 2 x\n"}, {"Error on line 2 in file /data/file"});
  }
  {
    SCOPED_TRACE("hull file");
    std::string Short = HullFixture("hull.hul");
    Short.resize(Short.size() / 2);
    ExpectRefused(Text(&TVeskEdit::ReadHullFile), {"three\n", Short, "100000000\n", "0\n", "1\n1\nx\n" + std::string(80, '\n')},
                  {"Invalid floating point value in linenr. 1", Userstring(115), Userstring(115),
                   "Invalid floating point value in linenr. 1", "Invalid floating point value in linenr. 3"});
  }
  {
    SCOPED_TRACE("exchange file");
    std::string Later = ExchangeFile();
    Later[0] = 40;
    ExpectRefused(Binary(&TVeskEdit::ImportVXE), {Later}, {});
  }
  {
    SCOPED_TRACE("VRML");
    ExpectRefused(Text(&TVeskEdit::ImportVRML),
                  {"no VRML\n", "#VRML V1.0 ascii\nSeparator { Coordinate3 { point [ 0 0 0 ] } }\n"},
                  {"", Userstring(203) + "."});
  }
  {
    SCOPED_TRACE("part");
    ExpectRefused(Binary(&TVeskEdit::ImportPart), {"not a part"}, {});
  }
}

}  // namespace

namespace {

// Each command asks for its file with its own filter, in the import directory, and
// takes the file chosen; the file's folder becomes the import directory.
TEST_F(HullImport, EachCommandAsksForItsFileAndTakesIt) {
  struct TCommand {
    void (TVeskEdit::*Command)();
    std::string File;
    const char* Filter;
  };
  Fresh();
  const std::string Exchange = File("other.vxe"), Part = File("grid.part");
  {
    std::ofstream(Exchange, std::ios::binary) << ExchangeFile();
    std::ofstream(Part, std::ios::binary) << ImperialGridPart();
  }
  const TCommand Commands[] = {
      {&TVeskEdit::ImportCarene, HullFixturePath("carene.xyz"), "Carene XYZ files (*.xyz)|*.xyz"},
      {&TVeskEdit::ImportChines, HullFixturePath("chines.txt"), "Text files (*.txt)|*.txt"},
      {&TVeskEdit::ImportHullFile, HullFixturePath("hull.hul"), "Carlsson Hull files (*.hul)|*.hul"},
      {&TVeskEdit::ImportVXE, Exchange, "KORVAline Exchange Format file (*.Vxe)|*.Vxe"},
      {&TVeskEdit::ImportVRML, HullFixturePath("cube.wrl"), "VRML files (*.wrl)|*.wrl"},
      {&TVeskEdit::ImportPart, Part, "KORVAline geometry part (*.Part)|*.part"},
      {&TVeskEdit::ImportSurface, HullFixturePath("surface.txt"), "3D text file (*.Txt)|*.txt"},
      {&TVeskEdit::ImportMichletWaves, HullFixturePath("waves.mlt"),
       "Michlet wave elevations file (*.mlt)|*.mlt"},
      {&TVeskEdit::ImportPolyCad, HullFixturePath("polycad.geo"), "PolyCad files (*.geo)|*.geo"},
      {&TVeskEdit::ImportOffsets, HullFixturePath("offsets.txt"), "Table of offsets (*.txt)|*.txt"}};
  for (const TCommand& Command : Commands) {
    SCOPED_TRACE(Command.Filter);
    MakeGrid();
    Model->ClearUndo();
    Model->GetPreferences().SetImportDirectory("/nowhere");
    const std::string Before = Model->GetPreferences().GetImportDirectory();
    FileDialogs.Opened.clear();
    FileDialogs.Cancel();
    (Edit.get()->*Command.Command)();
    EXPECT_EQ(Model->GetUndoCount(), 0);
    FileDialogs.Answer(Command.File);
    (Edit.get()->*Command.Command)();
    ASSERT_EQ(FileDialogs.Opened.size(), 2u);
    EXPECT_EQ(FileDialogs.Opened[1].Filter, Command.Filter);
    EXPECT_EQ(FileDialogs.Opened[1].InitialDir, Before);
    EXPECT_EQ(Model->GetUndoCount(), 1);
    // The wave elevations go into the model and leave the import directory alone.
    if (std::string(Command.Filter).find("Michlet") == std::string::npos) {
      EXPECT_EQ(Model->GetPreferences().GetImportDirectory(),
                std::filesystem::path(Command.File).parent_path().string() + "/");
    }
    Model->SetFileChanged(false);
  }
  // The curve files are read under their format's extension.
  Model->ClearUndo();
  Model->SetFileChanged(false);
  FileDialogs.Answer(HullFixturePath("carene"));
  Edit->ImportCarene();
  EXPECT_EQ(Model->GetUndoCount(), 1);
  EXPECT_EQ(Settings().GetProjectName(), "Demo hull from Car");
  // A file that cannot be read is told.
  Messages.Shown.clear();
  FileDialogs.Answer(File("missing.xyz"));
  Edit->ImportCarene();
  EXPECT_EQ(LastMessage(), Userstring(106));
}

}  // namespace
