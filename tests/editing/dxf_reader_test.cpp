// The DXF reader on drawings made by ezdxf, on the polylines our spline writer
// makes, on small drawings written here and on damaged ones.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "editing/formats/dxf_reader.h"
#include "geometry/curves/spline.h"
#include "support/scripted_messages.h"
#include "support/test_paths.h"

namespace {

using TGroups = std::vector<std::pair<int, std::string>>;

std::string Groups(const TGroups& List) {
  std::string Text;
  for (const auto& [Code, Value] : List) Text += std::to_string(Code) + "\n" + Value + "\n";
  return Text;
}

std::string Section(const std::string& Name, const std::string& Body) {
  return Groups({{0, "SECTION"}, {2, Name}}) + Body + Groups({{0, "ENDSEC"}});
}

std::string Drawing(const std::string& EntityGroups) { return Section("ENTITIES", EntityGroups) + Groups({{0, "EOF"}}); }

std::string Line(float X1, float Y1, float X2, float Y2, const std::string& Layer = "0") {
  return Groups({{0, "LINE"}, {8, Layer}, {10, std::to_string(X1)}, {20, std::to_string(Y1)}, {30, "0"},
                 {11, std::to_string(X2)}, {21, std::to_string(Y2)}, {31, "0"}});
}

std::string Polyline(const std::vector<T3DCoordinate>& Points, const std::string& Layer = "0") {
  std::string Text = Groups({{0, "POLYLINE"}, {8, Layer}, {66, "1"}, {70, "8"}});
  for (const T3DCoordinate& P : Points)
    Text += Groups({{0, "VERTEX"}, {8, Layer}, {10, std::to_string(P.X)}, {20, std::to_string(P.Y)},
                    {30, std::to_string(P.Z)}, {70, "32"}});
  return Text + Groups({{0, "SEQEND"}, {8, Layer}});
}

std::string Arc(float Start, float End) {
  return Groups({{0, "ARC"}, {10, "0"}, {20, "0"}, {30, "0"}, {40, "1"}, {50, std::to_string(Start)},
                 {51, std::to_string(End)}});
}

struct TRead {
  TVeskSplineList Curves;
  std::vector<std::string> Layers;
  std::vector<std::string> Messages;
};

TRead ReadDrawing(const std::string& Bytes) {
  TScriptedMessages Messages;
  TVeskDXFObject Drawing("");
  Drawing.LoadFromBytes(Bytes);
  TRead Result;
  Drawing.ExtractCurves(Result.Curves);
  for (const auto& Layer : Drawing.Layers()) Result.Layers.push_back(Layer->GetName());
  for (const TMessageRequest& Request : Messages.Shown) Result.Messages.push_back(Request.Text);
  return Result;
}

std::vector<int> PointCounts(const TVeskSplineList& Curves) {
  std::vector<int> Counts;
  for (const auto& Curve : Curves) Counts.push_back(Curve->FGetNumberOfPoints());
  return Counts;
}

std::string Fixture(const std::string& Name) {
  std::string Bytes;
  EXPECT_TRUE(ReadFileBytes(TestDataDir() / "editing" / Name, Bytes)) << Name;
  return Bytes;
}

void ExpectPoint(const T3DCoordinate& P, float X, float Y, float Z) {
  EXPECT_NEAR(P.X, X, 1e-5f);
  EXPECT_NEAR(P.Y, Y, 1e-5f);
  EXPECT_NEAR(P.Z, Z, 1e-5f);
}

}  // namespace

// The block section's BLOCK records make layer "0" before any entity does; the
// LAYER records of ezdxf begin with a handle, so they name no layer.
TEST(DxfReader, EzdxfDrawingsGiveEveryLineLikeEntity) {
  for (const char* Name : {"markers_r12.dxf", "markers_r2000.dxf"}) {
    SCOPED_TRACE(Name);
    const TRead Read = ReadDrawing(Fixture(Name));
    EXPECT_EQ(Read.Messages, std::vector<std::string>());
    EXPECT_EQ(Read.Layers, (std::vector<std::string>{"0", "S1", "S2", "ST", "F", "HULL_A"}));
    // Layer 0: polyface (5 vertices), 2 x 3 mesh, circle, arc 350-10; then the
    // polylines S1, S2 (closing vertex dropped), ST, the face, the two lines.
    EXPECT_EQ(PointCounts(Read.Curves), (std::vector<int>{5, 6, 37, 3, 3, 3, 3, 3, 2, 2}));
    const TVeskSpline& Closed = *Read.Curves[5];
    ExpectPoint(Closed.FGetPoint(2), 1, 1, 1);
    EXPECT_TRUE(Closed.FGetKnuckle(0));
    const TVeskSpline& Arc = *Read.Curves[3];
    ExpectPoint(Arc.FGetPoint(1), 2, 1, 1);
  }
}

TEST(DxfReader, SplinesWrittenByTheSplineWriterReadBack) {
  TVeskSpline First, Second;
  for (int i = 0; i < 4; ++i) First.Add(T3DCoordinate{float(i), 0.5f * i, 1});
  for (int i = 0; i < 3; ++i) Second.Add(T3DCoordinate{2, float(i), 0.25f * i * i});
  First.FSetFragments(12);
  Second.FSetFragments(7);
  std::vector<std::string> Entries;
  First.ExportDXF(Entries, "HULL", false);
  Second.ExportDXF(Entries, "HULL", false);
  std::string Body;
  for (const std::string& Entry : Entries) Body += Entry + "\r\n";
  const TRead Read = ReadDrawing(Section("ENTITIES", Body) + "0\r\nEOF\r\n");
  ASSERT_EQ(PointCounts(Read.Curves), (std::vector<int>{12, 7}));
  ExpectPoint(Read.Curves[1]->FGetPoint(6), 2, 2, 1);
  EXPECT_TRUE(Read.Messages.empty());
}

TEST(DxfReader, RecordsThatEndWithSeqendLeaveTheNextEntity) {
  const std::string EmptyPolyline = Groups({{0, "POLYLINE"}, {8, "0"}, {66, "1"}, {70, "8"}, {0, "SEQEND"}, {5, "2A"}, {8, "0"}});
  const std::string Insert = Groups({{0, "INSERT"}, {8, "0"}, {66, "1"}, {2, "B"}, {10, "0"}, {20, "0"},
                                     {0, "ATTRIB"}, {8, "0"}, {2, "TAG"}, {1, "V"}, {10, "0"}, {20, "0"},
                                     {0, "SEQEND"}, {5, "2B"}, {8, "0"}, {330, "1F"}, {100, "AcDbEntity"}});
  for (const std::string& Before : {EmptyPolyline, Insert}) {
    const TRead Read = ReadDrawing(Drawing(Before + Line(0, 0, 1, 1)));
    EXPECT_EQ(PointCounts(Read.Curves), (std::vector<int>{2}));
    EXPECT_EQ(Read.Messages, std::vector<std::string>());
  }
  // SEQEND as the last record of a file without an end.
  const TRead Last = ReadDrawing(Groups({{0, "SECTION"}, {2, "ENTITIES"}}) + Polyline({{0, 0, 0}, {1, 0, 0}}));
  EXPECT_EQ(PointCounts(Last.Curves), (std::vector<int>{2}));
  EXPECT_TRUE(Last.Messages.empty());
}

TEST(DxfReader, ProbesOfSectionsAndEntities) {
  const std::string Table = Section("TABLES", Groups({{0, "TABLE"}, {2, "LAYER"}, {0, "LAYER"}, {2, "DECK"},
                                                      {62, "3"}, {0, "LAYER"}, {2, "A B"}, {0, "ENDTAB"}}));
  struct TCase {
    const char* What;
    std::string Bytes;
    std::vector<int> Points;
    std::vector<std::string> Layers;
  };
  const std::vector<TCase> Cases = {
      {"entities only", Drawing(Line(0, 0, 1, 0)), {2}, {"0"}},
      {"no entities section", Section("HEADER", "") + Groups({{0, "EOF"}}), {}, {}},
      {"a line ENTITIES before the section starts it",
       "999\nENTITIES\n" + Line(0, 0, 1, 0) + Groups({{0, "ENDSEC"}}), {2}, {"0"}},
      {"circle", Drawing(Groups({{0, "CIRCLE"}, {10, "0"}, {20, "0"}, {30, "0"}, {40, "2"}})), {37}, {""}},
      {"arc of 5 degrees", Drawing(Arc(0, 5)), {3}, {""}},
      {"arc sweeps at most a turn", Drawing(Arc(-1e8f, 1e8f)), {37}, {""}},
      {"polyline closed by its last vertex", Drawing(Polyline({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0, 0}})), {3}, {"0"}},
      {"3DFACE of three corners",
       Drawing(Groups({{0, "3DFACE"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "0"}, {12, "1"}, {22, "1"}, {13, "1"},
                       {23, "1"}})),
       {3},
       {""}},
      {"lightweight polylines and splines give nothing",
       Drawing(Groups({{0, "LWPOLYLINE"}, {90, "2"}, {10, "0"}, {20, "0"}, {10, "1"}, {20, "1"}, {0, "SPLINE"},
                       {71, "3"}})),
       {},
       {}},
      {"layers of the table first, then new ones", Table + Drawing(Line(0, 0, 1, 0, "HULL") + Line(0, 0, 1, 1, "DECK")),
       {2, 2}, {"DECK", "A_B", "HULL"}},
      {"one layer for A B however it is written", Table + Drawing(Line(0, 0, 1, 0, "A B") + Line(0, 0, 1, 1, "a_b")),
       {2, 2}, {"DECK", "A_B"}},
      {"a mesh whose vertices do not fill M x N is dropped",
       Drawing(Groups({{0, "POLYLINE"}, {70, "16"}, {71, "2147483647"}, {72, "2147483647"}, {0, "VERTEX"},
                       {70, "64"}, {10, "1"}, {0, "SEQEND"}})),
       {},
       {""}},
      {"polyface indices of 32 bits",
       Drawing(Groups({{0, "POLYLINE"}, {70, "64"}, {0, "VERTEX"}, {70, "192"}, {10, "1"}, {0, "VERTEX"},
                       {70, "192"}, {10, "2"}, {0, "VERTEX"}, {70, "128"}, {71, "-2147483648"}, {72, "2147483647"},
                       {0, "SEQEND"}})),
       {2},
       {""}},
      {"a polyline without SEQEND ends at the next record",
       Drawing(Groups({{0, "POLYLINE"}, {70, "8"}, {0, "VERTEX"}, {10, "1"}, {0, "VERTEX"}, {10, "2"}}) +
               Line(0, 0, 1, 1)),
       {2, 2},
       {"", "0"}},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.What);
    const TRead Read = ReadDrawing(Case.Bytes);
    EXPECT_EQ(PointCounts(Read.Curves), Case.Points);
    EXPECT_EQ(Read.Layers, Case.Layers);
    EXPECT_EQ(Read.Messages, std::vector<std::string>());
  }
}

TEST(DxfReader, ArcAcrossZeroDegrees) {
  const TRead Read = ReadDrawing(Drawing(Arc(350, 10)));
  ASSERT_EQ(PointCounts(Read.Curves), (std::vector<int>{3}));
  const float c = std::cos(10 * 3.14159265f / 180), s = std::sin(10 * 3.14159265f / 180);
  ExpectPoint(Read.Curves[0]->FGetPoint(0), c, -s, 0);
  ExpectPoint(Read.Curves[0]->FGetPoint(1), 1, 0, 0);
  ExpectPoint(Read.Curves[0]->FGetPoint(2), c, s, 0);
}

TEST(DxfReader, DamagedGroupsAreToldOncePerKind) {
  const std::string BadReal = Groups({{0, "LINE"}, {10, "one"}, {20, "1e10"}, {11, "nan"}, {21, "2"}});
  const std::string BadInteger = Groups({{0, "LINE"}, {62, "red"}, {10, "1"}, {11, "2"}});
  const std::string BadCode = "ten\n5\nfive\n5\n";
  const TRead Read = ReadDrawing(Drawing(BadReal + BadInteger + BadCode + BadInteger + BadReal + Line(0, 0, 3, 3)));
  // The lines with bad reals are read with 0 for each; those with a bad integer are
  // lost; every later entity is read.
  EXPECT_EQ(PointCounts(Read.Curves), (std::vector<int>{2, 2, 2}));
  ExpectPoint(Read.Curves[0]->FGetPoint(0), 0, 0, 0);
  ExpectPoint(Read.Curves[0]->FGetPoint(1), 0, 2, 0);
  ASSERT_EQ(Read.Messages.size(), 3u);
  EXPECT_EQ(Read.Messages[0], "Invalid floating point one in line 8");
  EXPECT_EQ(Read.Messages[1], "Error reading entity\r\nInvalid integer conversion in line 18");
  EXPECT_EQ(Read.Messages[2], "Invalid code in line 23");
}

TEST(DxfReader, TooManyAttribsAndTruncatedRecordsLoseTheirEntityOnly) {
  std::string Insert = Groups({{0, "INSERT"}, {66, "1"}, {2, "B"}});
  for (int i = 0; i < 17; ++i) Insert += Groups({{0, "ATTRIB"}, {2, "T"}});
  Insert += Groups({{0, "SEQEND"}});
  const TRead Read = ReadDrawing(Drawing(Insert + Line(0, 0, 1, 1)));
  EXPECT_EQ(PointCounts(Read.Curves), (std::vector<int>{2}));
  ASSERT_EQ(Read.Messages.size(), 1u);
  EXPECT_NE(Read.Messages[0].find("This version only handles 16 ATTRIBs"), std::string::npos);

  const std::string Whole = Drawing(Line(0, 0, 1, 1) + Polyline({{0, 0, 0}, {1, 1, 1}, {2, 0, 0}}));
  for (size_t Cut = 0; Cut < Whole.size(); Cut += 7) {
    const TRead Part = ReadDrawing(Whole.substr(0, Cut));
    EXPECT_LE(Part.Messages.size(), 3u);
    EXPECT_LE(Part.Curves.size(), 2u);
  }
}

TEST(DxfReader, ErrorsOfTheHeaderEndTheReading) {
  TScriptedMessages Messages;
  TVeskDXFObject Reader("");
  const std::string Header = Section("HEADER", Groups({{9, "$EXTMIN"}, {10, "0"}, {20, "0"}, {9, "$CECOLOR"}, {62, "x"}}));
  try {
    Reader.LoadFromBytes(Header + Drawing(Line(0, 0, 1, 1)));
    FAIL() << "no error";
  } catch (const EImportError& Error) {
    EXPECT_STREQ(Error.what(), "Invalid integer conversion in line 14");
  }
  // The same drawing with a sound header, with CR LF line ends and a value line of
  // a megabyte.
  std::string Sound = Section("HEADER", Groups({{9, "$CECOLOR"}, {62, "256"}, {999, std::string(1 << 20, 'x')}})) +
                      Drawing(Line(0, 0, 1, 1));
  std::string Crlf;
  for (char C : Sound) Crlf += C == '\n' ? std::string("\r\n") : std::string(1, C);
  const TRead Read = ReadDrawing(Crlf);
  EXPECT_EQ(PointCounts(Read.Curves), (std::vector<int>{2}));
  EXPECT_TRUE(Read.Messages.empty());
}

TEST(DxfReader, LayerNamesAreCleaned) {
  const std::pair<const char*, const char*> Cases[] = {
      {"HULL A", "HULL_A"}, {"A.B.", "A_B."}, {"x", "x"}, {"S-1_2", "S-1_2"}, {"D\xc3\xa9""ck", "D_ck"}, {"", ""}};
  for (const auto& [Name, Clean] : Cases) EXPECT_EQ(CleanDXFLayerName(Name), Clean) << Name;
}
