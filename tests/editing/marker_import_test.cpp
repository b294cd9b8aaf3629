// The marker import end to end: the command with its file question, message and
// undo entry, on the fixtures of the other programs' tools and on files written
// here.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "edit_fixture.h"
#include "editing/formats/marker_sources.h"
#include "editing/formats/reader_input.h"
#include "geometry/curves/spline.h"
#include "model/display.h"
#include "model/intersection.h"
#include "model/marker.h"
#include "model/preferences.h"
#include "model/project_settings.h"

namespace {

std::string Fixture(const std::string& Name) { return (TestDataDir() / "editing" / Name).string(); }

std::vector<float> Distances(const TFasterList<TVeskIntersection>& List) {
  std::vector<float> Values;
  for (const TVeskIntersection* Intersection : List) Values.push_back(Intersection->GetDistance());
  return Values;
}

}  // namespace

class MarkerImport : public EditTest {
protected:
  // A closed box of six quads with sharp edges, so that its surface is the box.
  void MakeBox(const T3DCoordinate& Min, const T3DCoordinate& Max) {
    TVeskSubdivisionControlPoint* Corners[8];
    for (int i = 0; i < 8; ++i)
      Corners[i] = Surface().AddControlPoint(
          {i & 1 ? Max.X : Min.X, i & 2 ? Max.Y : Min.Y, i & 4 ? Max.Z : Min.Z});
    const int Faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {1, 3, 7, 5}, {3, 2, 6, 7}, {2, 0, 4, 6}};
    for (const auto& Face : Faces) {
      TFasterList<TVeskSubdivisionControlPoint> Quad;
      for (int Corner : Face) Quad.Add(Corners[Corner]);
      Surface().AddControlFaceFromPoints(Quad, false);
    }
    for (TVeskSubdivisionControlEdge* Edge : Surface().ControlEdges()) Edge->FSetCrease(true);
    Model->SetFileChanged(false);
  }
  void MakeBox() { MakeBox({-1, -1, -1}, {3, 3, 3}); }

  // A fresh model, command object and message record, for one case of a table.
  void Fresh() {
    TearDown();
    SetUp();
    Messages.Shown.clear();
  }

  void AddReferenceMarker(std::initializer_list<T3DCoordinate> Points) {
    TVeskMarker* Marker = TVeskCraftBase::Make<TVeskMarker>(Model.get());
    for (const T3DCoordinate& P : Points) Marker->GetCurve().Add(P);
    Edit->AddMarker(Marker);
  }

  void Import(const std::string& FileName) {
    FileDialogs.Answer(FileName);
    Edit->ImportMarkers();
  }

  std::vector<int> MarkerPoints() const {
    std::vector<int> Counts;
    for (int i = 0; i < Model->GetMarkerCount(); ++i) Counts.push_back(Model->GetMarker(i)->GetCurve().FGetNumberOfPoints());
    return Counts;
  }

  std::vector<std::string> MessageTexts() const {
    std::vector<std::string> Texts;
    for (const TMessageRequest& Request : Messages.Shown) Texts.push_back(Request.Text);
    return Texts;
  }

  void WriteFile(const std::string& Name, const std::string& Bytes) const {
    std::ofstream(File(Name), std::ios::binary) << Bytes;
  }

  void ExpectUndoRestores(const std::vector<uint8_t>& Before) {
    ASSERT_EQ(Model->GetUndoCount(), 1);
    EXPECT_EQ(Model->GetUndoObject(0)->GetUndoText(), Userstring(146));
    ASSERT_TRUE(Undo(*Model));
    EXPECT_EQ(Record(), Before);
  }

  // A marker file as the marker export writes it.
  static std::string MarkerFile(TVeskFileVersion Version, const std::vector<TVeskSpline*>& Curves) {
    TVeskFileBuffer Buffer;
    Buffer.WriteVersion(Version);
    Buffer.WriteInt32(static_cast<int32_t>(Curves.size()));
    for (TVeskSpline* Curve : Curves) Curve->SaveBinary(Buffer);
    return std::string(reinterpret_cast<const char*>(Buffer.Data()), static_cast<size_t>(Buffer.Count()));
  }
};

TEST_F(MarkerImport, EzdxfDrawingsIntoABoxModel) {
  for (const char* Name : {"markers_r12.dxf", "markers_r2000.dxf"}) {
    SCOPED_TRACE(Name);
    Fresh();
    MakeBox();
    const std::vector<uint8_t> Before = Record();
    Import(Fixture(Name));
    EXPECT_TRUE(Messages.Shown.empty());
    EXPECT_EQ(MarkerPoints(), (std::vector<int>{5, 6, 37, 3, 3, 3, 3, 3, 2, 2}));
    EXPECT_EQ(Distances(Model->Waterlines), (std::vector<float>{0, 1}));
    EXPECT_EQ(Distances(Model->Stations), (std::vector<float>{2}));
    EXPECT_TRUE(Model->GetFileChanged());
    EXPECT_TRUE(Model->GetDisplay().GetShowMarkers());
    EXPECT_EQ(Model->GetPreferences().GetImportDirectory(), (TestDataDir() / "editing").string() + "/");
    ExpectUndoRestores(Before);
  }
  EXPECT_EQ(FileDialogs.Opened.front().Filter,
            "All files (*.dxf;*.txt;*.Igs;*.Iges;*.Mrk)|*.dxf; *.txt; *.igs; *.iges; *.mrk|Autocad DXF files "
            "(*.dxf)|*.dxf|IGES files (*.igs; *.iges)|*.igs; *.iges|Text files (*.txt)|*.txt|Marker files "
            "(*.mrk)|*.mrk|");
}

TEST_F(MarkerImport, DrawIgesFilesIntoABoxModel) {
  for (const char* Name : {"curves_m.igs", "curves_mm.igs"}) {
    SCOPED_TRACE(Name);
    Fresh();
    MakeBox();
    Import(Fixture(Name));
    EXPECT_TRUE(Messages.Shown.empty());
    EXPECT_EQ(MarkerPoints(), (std::vector<int>{17, 13}));
    EXPECT_EQ(Distances(Model->Waterlines), (std::vector<float>{0}));
    const T3DCoordinate Middle = Model->GetMarker(0)->GetCurve().FGetPoint(8);
    EXPECT_NEAR(Middle.X, 1.5f, 1e-5f);
    EXPECT_NEAR(Middle.Y, 0.75f, 1e-5f);
  }
}

TEST_F(MarkerImport, WithoutAHullOnlyMarkers) {
  Import(Fixture("markers_r12.dxf"));
  EXPECT_EQ(Model->GetMarkerCount(), 10);
  EXPECT_EQ(Model->GetWaterlineCount() + Model->GetStationCount(), 0);
}

TEST_F(MarkerImport, TextFileOfSections) {
  MakeBox();
  Import(Fixture("sections.txt"));
  EXPECT_TRUE(Messages.Shown.empty());
  ASSERT_EQ(MarkerPoints(), (std::vector<int>{3, 3}));
  const TVeskSpline& Second = Model->GetMarker(1)->GetCurve();
  EXPECT_EQ(Second.FGetPoint(1), (T3DCoordinate{2.5f, 1.2f, 0.6f}));
  for (int i = 0; i < 2; ++i) {
    const TVeskSpline& Curve = Model->GetMarker(i)->GetCurve();
    EXPECT_EQ(std::vector<bool>({Curve.FGetKnuckle(0), Curve.FGetKnuckle(1), Curve.FGetKnuckle(2)}),
              (std::vector<bool>{false, true, false}));
  }
  EXPECT_EQ(Distances(Model->Stations), (std::vector<float>{0, 2.5f}));
}

TEST_F(MarkerImport, TextFileProbes) {
  struct TCase {
    const char* What;
    std::string Bytes;
    std::vector<int> Points;
    std::vector<std::string> Messages;
  };
  const TCase Cases[] = {
      {"three points, an empty line, one point", "header\n0 0 0\n1 1 1\n2 2 2\n\n5 5 5\nEOF\n", {3}, {}},
      {"tabs, CR LF, lines after EOF", "header\r\n0\t0\t0\r\n1 1 1\r\neof\r\n2 2 2\r\n3 3 3\r\n", {2}, {}},
      {"a bad line keeps the curves before it", "h\n0 0 0\n1 1 1\n\n2 2 2\n3 x 3\n4 4 4\n",
       {2},
       {Userstring(132) + " 6"}},
      {"a coordinate beyond 1e9", "h\n0 0 0\n1 1 1e10\n", {}, {Userstring(132) + " 3", Userstring(147)}},
      {"a line with two numbers", "h\n0 0 0\n1 1\n", {}, {Userstring(132) + " 3", Userstring(147)}},
      {"only a header", "header only", {}, {Userstring(147)}},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.What);
    Fresh();
    Edit->ImportMarkers(TVeskMarkerSource::Text, Case.Bytes);
    EXPECT_EQ(MarkerPoints(), Case.Points);
    EXPECT_EQ(MessageTexts(), Case.Messages);
  }
  // "1" and "knuckle" in any case make a knuckle, "2" does not.
  Fresh();
  Edit->ImportMarkers(TVeskMarkerSource::Text, "h\n0 0 0 1\n1 0 0 Knuckle\n2 1 0 2\n3 1 1\n");
  const TVeskSpline& Curve = Model->GetMarker(0)->GetCurve();
  EXPECT_TRUE(Curve.FGetKnuckle(0));
  EXPECT_TRUE(Curve.FGetKnuckle(1));
  EXPECT_FALSE(Curve.FGetKnuckle(2));
}

TEST_F(MarkerImport, MarkerFilesRoundTrip) {
  TVeskSpline First, Second;
  for (int i = 0; i < 5; ++i) First.Add({float(i), 0.5f * i, 0.25f * i * i});
  First.FSetKnuckle(2, true);
  First.EndConditions[seStartX] = TVeskEndCondition{1, 0.5f};
  Second.Add({0, 0, 0});
  Second.Add({1, 1, 1});
  WriteFile("two.mrk", MarkerFile(CurrentVersion, {&First, &Second}));
  Import(File("two.mrk"));
  ASSERT_EQ(Model->GetMarkerCount(), 2);
  TVeskFileBuffer Written, Read;
  First.SaveBinary(Written);
  Model->GetMarker(0)->GetCurve().SaveBinary(Read);
  EXPECT_EQ(std::vector<uint8_t>(Read.Data(), Read.Data() + Read.Count()),
            std::vector<uint8_t>(Written.Data(), Written.Data() + Written.Count()));
  EXPECT_EQ(Model->GetFileVersion(), CurrentVersion);
  // An older file holds no end conditions.
  Fresh();
  Edit->ImportMarkers(TVeskMarkerSource::Marker, MarkerFile(fv300, {&First}));
  ASSERT_EQ(MarkerPoints(), (std::vector<int>{5}));
  EXPECT_TRUE(Model->GetMarker(0)->GetCurve().FGetKnuckle(2));
}

TEST_F(MarkerImport, DamagedMarkerFilesChangeNothing) {
  TVeskSpline Curve;
  Curve.Add({0, 0, 0});
  Curve.Add({1, 1, 1});
  std::string Later = MarkerFile(CurrentVersion, {&Curve});
  Later[0] = static_cast<char>(FileVersionCount);
  std::string Counted = MarkerFile(CurrentVersion, {&Curve});
  Counted[1] = Counted[2] = Counted[3] = '\xff';
  Counted[4] = '\x7f';
  const std::string Whole = MarkerFile(CurrentVersion, {&Curve, &Curve});
  const std::pair<std::string, std::string> Cases[] = {
      {Later, Userstring(113)},
      {Counted, Userstring(192) + "!"},
      {Whole.substr(0, Whole.size() - 3), Userstring(192) + "!"},
      {"", Userstring(192) + "!"},
  };
  AddReferenceMarker({{1, 1, 1}, {2, 2, 2}});
  const std::vector<uint8_t> Before = Record();
  for (const auto& [Bytes, Message] : Cases) {
    Messages.Shown.clear();
    Edit->ImportMarkers(TVeskMarkerSource::Marker, Bytes);
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{Message});
    EXPECT_EQ(Record(), Before);
    EXPECT_EQ(Model->GetUndoCount(), 0);
  }
}

TEST_F(MarkerImport, ExistingMarkersAreKeptReplacedOrTheImportCancelled) {
  const std::string Line = "h\n0 0 0\n1 1 1\n";
  AddReferenceMarker({{5, 5, 5}, {6, 6, 6}});
  Model->SetFileChanged(false);
  const std::vector<uint8_t> Before = Record();

  Messages.Answer(mrCancel);
  Edit->ImportMarkers(TVeskMarkerSource::Text, Line);
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{Userstring(145)});
  EXPECT_EQ(Messages.Shown[0].Buttons, (TMsgDlgButtons{mbYes, mbNo, mbCancel}));
  EXPECT_EQ(Record(), Before);
  EXPECT_EQ(Model->GetUndoCount(), 0);
  EXPECT_FALSE(Model->GetFileChanged());

  Messages.Answer(mrNo);
  Edit->ImportMarkers(TVeskMarkerSource::Text, Line);
  EXPECT_EQ(Model->GetMarkerCount(), 2);
  ExpectUndoRestores(Before);

  Model->ClearUndo();
  Messages.Answer(mrYes);
  Edit->ImportMarkers(TVeskMarkerSource::Text, Line);
  ASSERT_EQ(Model->GetMarkerCount(), 1);
  EXPECT_EQ(Model->GetMarker(0)->GetCurve().FGetPoint(1), (T3DCoordinate{1, 1, 1}));
  ExpectUndoRestores(Before);
}

TEST_F(MarkerImport, ReaderErrorsEndTheImportWithOneMessage) {
  MakeBox();
  AddReferenceMarker({{1, 1, 1}, {2, 2, 2}});
  const std::vector<uint8_t> Before = Record();
  const std::string BadHeader = "0\nSECTION\n2\nHEADER\n9\n$CECOLOR\n62\nred\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n"
                                "0\nLINE\n10\n0\n20\n0\n11\n1\n21\n1\n0\nENDSEC\n0\nEOF\n";
  Edit->ImportMarkers(TVeskMarkerSource::DXF, BadHeader);
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{"Invalid integer conversion in line 8"});
  // A curve of degree 0 among sound ones.
  std::string Bytes;
  ASSERT_TRUE(ReadFileBytes(Fixture("curves_m.igs"), Bytes));
  const size_t Degree = Bytes.find("126,2,2,");
  ASSERT_NE(Degree, std::string::npos);
  Bytes.replace(Degree, 8, "126,2,0,");
  Messages.Shown.clear();
  Edit->ImportMarkers(TVeskMarkerSource::IGES, Bytes);
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{"Invalid degree."});
  EXPECT_EQ(Record(), Before);
  EXPECT_EQ(Model->GetUndoCount(), 0);
}

TEST_F(MarkerImport, FilesThatCannotBeRead) {
  Import(File("missing.txt"));
  Import(File("missing.igs"));
  Import(File("missing.dxf"));
  WriteFile("notes.doc", "h\n0 0 0\n1 1 1\n");
  Import(File("notes.doc"));
  EXPECT_EQ(MessageTexts(), (std::vector<std::string>{Userstring(106), "File " + File("missing.igs") + " does not exist.",
                                                      Userstring(147), Userstring(147)}));
  // A text file keeps its extension in its own case.
  WriteFile("SECTIONS.TXT", "h\n0 0 0\n1 1 1\n");
  Import(File("SECTIONS.TXT"));
  EXPECT_EQ(Model->GetMarkerCount(), 1);
  EXPECT_EQ(Model->GetMarkerCount(), 1);
  EXPECT_EQ(Model->GetUndoCount(), 1);
  // Cancelled: nothing.
  FileDialogs.Cancel();
  Edit->ImportMarkers();
  EXPECT_EQ(Model->GetUndoCount(), 1);
}

TEST_F(MarkerImport, AddIntersectionKeepsOnePlaneEachInOrder) {
  MakeBox();
  for (float Distance : {2.0f, 0.0f, 1.0f, 2.000001f, -0.5f}) Edit->AddIntersection(fiStation, Distance);
  EXPECT_EQ(Distances(Model->Stations), (std::vector<float>{-0.5f, 0, 1, 2}));
  EXPECT_EQ(Edit->AddIntersection(fiWaterline, 10), nullptr);
  TVeskIntersection* Diagonal = Edit->AddIntersection(fiDiagonal, 1);
  ASSERT_NE(Diagonal, nullptr);
  EXPECT_EQ(Diagonal->GetPlane(), (TVeskPlane{0, 0.70710677f, 0.70710677f, -0.70710677f}));
  EXPECT_EQ(Edit->AddIntersection(fiDiagonal, 1), nullptr);
  EXPECT_EQ(Model->GetUndoCount(), 0);
  EXPECT_FALSE(Model->GetFileChanged());
}
