#include <gtest/gtest.h>

#include <limits>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "subdivision_fixture.h"
#include "support/scripted_messages.h"

namespace {

// A net using every field of the section: two layers, creases, a corner, a lock,
// selections, a curve.
void BuildSample(TVeskSubdivisionSurface& S) {
  TVeskSubdivisionLayer* hull = S.FGetLayer(0);
  hull->FSetName("Hull");
  hull->Thickness = 0.006f;
  hull->SpecificWeight = 7.85f;
  AddGrid(S, 3, 4);
  TVeskSubdivisionLayer* deck = S.AddNewLayer();
  deck->FSetColor(0x00AA55);
  deck->FSetSymmetric(false);
  deck->AlphaBlend = 128;
  AddFace(S, {C(0, 2, 0), C(1, 2, 0), C(0.5f, 3, 0.5f)});
  EdgeBetween(S, C(1, 0, 0), C(1, 1, 0))->FSetCrease(true);
  PointAt(S, C(2, 1, 0))->VertexType = vtCorner;
  PointAt(S, C(3, 2, 0))->FSetLocked(true);
  PointAt(S, C(1, 1, 0))->FSetSelected(true);
  EdgeBetween(S, C(2, 1, 0), C(3, 1, 0))->FSetSelected(true);
  S.FGetControlFace(2)->FSetSelected(true);
  auto* curve = new TVeskSubdivisionControlCurve(&S);
  for (float x : {0.f, 1.f, 2.f, 3.f}) curve->AddPoint(PointAt(S, C(x, 1, 0)));
  S.AddControlCurve(curve);
  curve->AttachToEdges();
  curve->FSetSelected(true);
  S.FSetActiveLayer(deck);
}

class SubdivisionFileVersion : public ::testing::TestWithParam<TVeskFileVersion> {};

TEST_P(SubdivisionFileVersion, RoundTripKeepsTheNetAndSavesTheSameBytes) {
  const TVeskFileVersion version = GetParam();
  TScriptedMessages messages;
  TVeskSubdivisionSurface source;
  BuildSample(source);
  const TVeskByteArray bytes = SavedBytes(source, version);
  EXPECT_EQ(SavedBytes(source, version), bytes);

  TVeskSubdivisionSurface read;
  LoadBytes(read, bytes, version);
  EXPECT_TRUE(messages.Shown.empty());
  EXPECT_CONSISTENT(read);
  EXPECT_EQ(SavedBytes(read, version), bytes);
  EXPECT_FALSE(read.FGetBuild());
  EXPECT_TRUE(read.Initialized);

  ASSERT_EQ(read.FGetNumberOfLayers(), 2);
  EXPECT_EQ(read.FGetLayer(0)->FGetName(), "Hull");
  EXPECT_EQ(read.FGetActiveLayer(), read.FGetLayer(1));
  EXPECT_EQ(read.FGetLayer(1)->LayerID, 1);
  EXPECT_EQ(read.LastUsedLayerID, 2);  // the two read layers were made before their records raised it
  EXPECT_EQ(read.FGetNumberOfControlPoints(), source.FGetNumberOfControlPoints());
  EXPECT_EQ(read.FGetNumberOfControlEdges(), source.FGetNumberOfControlEdges());
  EXPECT_EQ(read.FGetNumberOfControlFaces(), 7);
  EXPECT_EQ(read.FGetLayer(1)->FGetNumberOfFaces(), 1);
  EXPECT_TRUE(EdgeBetween(read, C(1, 0, 0), C(1, 1, 0))->Crease);
  EXPECT_EQ(PointAt(read, C(2, 1, 0))->VertexType, vtCorner);
  EXPECT_TRUE(PointAt(read, C(1, 1, 0))->FGetSelected());
  EXPECT_TRUE(EdgeBetween(read, C(2, 1, 0), C(3, 1, 0))->FGetSelected());
  EXPECT_EQ(read.FGetNumberOfSelectedControlFaces(), 1);
  EXPECT_EQ(PointAt(read, C(3, 2, 0))->Locked, version >= fv198);
  EXPECT_EQ(read.FGetNumberOfControlCurves(), version >= fv195 ? 1 : 0);
  if (version >= fv195) {
    EXPECT_EQ(read.FGetControlCurve(0)->FGetNumberOfControlPoints(), 4);
    EXPECT_EQ(EdgeBetween(read, C(0, 1, 0), C(1, 1, 0))->Curve, read.FGetControlCurve(0));
  }
}

INSTANTIATE_TEST_SUITE_P(Versions, SubdivisionFileVersion,
                         ::testing::Values(fv160, fv180, fv191, fv195, fv198, fv201, fv260, fv299, fv300, fv320));

TEST(SubdivisionFile, OutputDoesNotDependOnWhereObjectsLive) {
  TVeskSubdivisionSurface a;
  BuildSample(a);
  std::vector<TVeskSubdivisionSurface*> clutter;
  for (int i = 0; i < 3; ++i) clutter.push_back(new TVeskSubdivisionSurface);
  TVeskSubdivisionSurface b;
  BuildSample(b);
  EXPECT_EQ(SavedBytes(a), SavedBytes(b));
  for (auto* s : clutter) delete s;
}

TEST(SubdivisionFile, PointRecordOfAnOldVersionHasAWideTypeAndNoLock) {
  TVeskSubdivisionSurface s;
  TVeskSubdivisionControlPoint* p = s.AddControlPoint(C(1, 2, 3));
  p->VertexType = vtDart;
  for (auto [version, size] : {std::pair{fv195, 17}, std::pair{fv198, 18}, std::pair{fv299, 15}}) {
    TVeskFileBuffer buffer;
    buffer.SetVersion(version);
    p->SaveBinary(buffer);
    EXPECT_EQ(buffer.Count(), size) << VersionString(version);
  }
}

TEST(SubdivisionFile, SurfaceWithoutActiveLayerStillOpens) {
  TScriptedMessages messages;
  TVeskSubdivisionSurface source;
  AddUnitSquare(source);
  TVeskSubdivisionLayer* extra = source.AddNewLayer();
  extra->Delete();
  ASSERT_EQ(source.FGetActiveLayer(), nullptr);
  TVeskSubdivisionSurface read;
  LoadBytes(read, SavedBytes(source));
  EXPECT_TRUE(messages.Shown.empty());
  EXPECT_EQ(read.FGetActiveLayer(), read.FGetLayer(0));
  EXPECT_CONSISTENT(read);
}

TEST(SubdivisionFile, FaceOfMoreThan255PointsIsRefusedBeforeWritingInByteCountVersions) {
  TVeskSubdivisionSurface s;
  TVeskCoordinateArray ring;
  for (int i = 0; i < 300; ++i) ring.push_back(C(std::cos(i * 0.021f) * 10, std::sin(i * 0.021f) * 10, 0));
  ASSERT_NE(AddFace(s, ring), nullptr);
  TVeskFileBuffer buffer;
  buffer.SetVersion(fv320);
  EXPECT_THROW(s.SaveBinary(buffer), ESubdivisionWriteError);
  EXPECT_EQ(buffer.Count(), 0);
  TVeskSubdivisionSurface read;
  LoadBytes(read, SavedBytes(s, fv260), fv260);
  EXPECT_EQ(read.FGetControlFace(0)->FGetNumberOfPoints(), 300);
}

// ---------------------------------------------------------------------------
// Sections written by hand, to feed the reader what our writer never makes.

struct TRawPoint {
  T3DCoordinate P;
  int Type = 0;
  bool Selected = false;
};
struct TRawEdge {
  int Start, End;
  bool Crease = true;
};
struct TRawFace {
  std::vector<int> Points;
  int Layer = 0;
  std::optional<int> Count = std::nullopt;  // the stored count, when it should lie
};
struct TRawSection {
  std::optional<int> LayerCount;
  int Layers = 1;
  float SpecificWeight = 0;
  int Active = 0;
  std::vector<TRawPoint> Points = {{C(0, 0, 0)}, {C(1, 0, 0)}, {C(1, 1, 0)}, {C(0, 1, 0)}};
  std::optional<int> PointCount;
  std::vector<TRawEdge> Edges = {{0, 1}, {1, 2}, {2, 3}, {3, 0}};
  std::optional<int> EdgeCount;
  std::vector<std::vector<int>> Curves;
  std::optional<int> CurveCount;
  std::vector<TRawFace> Faces = {{{0, 1, 2, 3}}};
  std::optional<int> FaceCount;
};

TVeskByteArray Write(const TRawSection& R) {
  TVeskSubdivisionSurface scratch;
  TVeskFileBuffer b;
  b.SetVersion(fv320);
  b.WriteInt32(R.LayerCount.value_or(R.Layers));
  scratch.FGetLayer(0)->SpecificWeight = R.SpecificWeight;
  for (int i = 0; i < R.Layers; ++i) scratch.FGetLayer(0)->SaveBinary(b);
  b.WriteInt32(R.Active);
  b.WriteInt32(R.PointCount.value_or(static_cast<int>(R.Points.size())));
  for (const TRawPoint& p : R.Points) {
    b.WriteCoordinate(p.P);
    b.WriteByte(static_cast<uint8_t>(p.Type));
    b.WriteBoolean(p.Selected);
    b.WriteBoolean(false);
  }
  b.WriteInt32(R.EdgeCount.value_or(static_cast<int>(R.Edges.size())));
  for (const TRawEdge& e : R.Edges) {
    b.WriteInt32(e.Start);
    b.WriteInt32(e.End);
    b.WriteBoolean(e.Crease);
    b.WriteBoolean(false);
  }
  b.WriteInt32(R.CurveCount.value_or(static_cast<int>(R.Curves.size())));
  for (const auto& c : R.Curves) {
    b.WriteInt32(static_cast<int>(c.size()));
    for (int i : c) b.WriteInt32(i);
    b.WriteBoolean(false);
  }
  b.WriteInt32(R.FaceCount.value_or(static_cast<int>(R.Faces.size())));
  for (const TRawFace& f : R.Faces) {
    b.WriteByte(static_cast<uint8_t>(f.Count.value_or(static_cast<int>(f.Points.size()))));
    for (int i : f.Points) b.WriteInt32(i);
    b.WriteInt32(f.Layer);
    b.WriteBoolean(false);
  }
  return TVeskByteArray(b.Data(), b.Data() + b.Count());
}

TEST(SubdivisionFile, PointWithoutAValidPositionIsNeitherTakenNorWritten) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  TVeskSubdivisionSurface s;
  TVeskSubdivisionControlPoint* p = s.AddControlPoint(C(1, 2, 3));
  p->FSetCoordinate(C(nan, 0, 0));
  EXPECT_EQ(p->FGetCoordinate(), C(1, 2, 3));
  s.AddControlPoint(C(0, nan, 0));
  TVeskFileBuffer buffer;
  buffer.SetVersion(fv320);
  EXPECT_THROW(s.SaveBinary(buffer), ESubdivisionWriteError);
  EXPECT_EQ(buffer.Count(), 0);
}

TEST(SubdivisionFile, HandWrittenSectionReadsAsItsNet) {
  TScriptedMessages messages;
  TVeskSubdivisionSurface s;
  LoadBytes(s, Write(TRawSection{}));
  EXPECT_TRUE(messages.Shown.empty());
  EXPECT_EQ(s.FGetNumberOfControlFaces(), 1);
  EXPECT_CONSISTENT(s);
}

struct THostileCase {
  const char* Name;
  TRawSection Section;
};

class SubdivisionHostileSection : public ::testing::TestWithParam<THostileCase> {};

TEST_P(SubdivisionHostileSection, DamageIsReportedOnceAndLeavesTheSurfaceAsItWas) {
  TScriptedMessages messages;
  TVeskSubdivisionSurface s;
  AddCube(s);
  PointAt(s, C(1, 1, 1))->FSetSelected(true);
  const TVeskByteArray before = SavedBytes(s);
  TVeskFileBuffer buffer;
  buffer.SetVersion(fv320);
  const TVeskByteArray bytes = Write(GetParam().Section);
  buffer.WriteBytes(bytes.data(), static_cast<int>(bytes.size()));
  buffer.ResetPosition();
  EXPECT_THROW(s.LoadBinary(buffer), ESubdivisionReadError);
  EXPECT_EQ(messages.Shown.size(), 1u);
  EXPECT_TRUE(buffer.ShowErrors());
  EXPECT_EQ(SavedBytes(s), before);
  EXPECT_CONSISTENT(s);
}

TRawSection With(std::function<void(TRawSection&)> Change) {
  TRawSection r;
  Change(r);
  return r;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SubdivisionHostileSection,
    ::testing::Values(
        THostileCase{"HugeLayerCount", With([](TRawSection& r) { r.LayerCount = 0x7FFFFFFF; })},
        THostileCase{"NegativeLayerCount", With([](TRawSection& r) { r.LayerCount = -3; })},
        THostileCase{"ActiveLayerOutside", With([](TRawSection& r) { r.Active = 5; })},
        THostileCase{"HugePointCount", With([](TRawSection& r) { r.PointCount = 0x7FFFFFF0; })},
        THostileCase{"NegativePointCount", With([](TRawSection& r) { r.PointCount = -1; })},
        THostileCase{"HugeEdgeCount", With([](TRawSection& r) { r.EdgeCount = 100000000; })},
        THostileCase{"HugeCurveCount", With([](TRawSection& r) { r.CurveCount = 200000000; })},
        THostileCase{"HugeFaceCount", With([](TRawSection& r) { r.FaceCount = 300000000; })},
        THostileCase{"EdgePointBeyondList", With([](TRawSection& r) { r.Edges[1].End = 99; })},
        THostileCase{"EdgePointNegative", With([](TRawSection& r) { r.Edges[2].Start = -7; })},
        THostileCase{"EdgeToItself", With([](TRawSection& r) { r.Edges[2].End = r.Edges[2].Start; })},
        THostileCase{"EdgeTwice", With([](TRawSection& r) { r.Edges.push_back({1, 0}); })},
        THostileCase{"FacePointBeyondList", With([](TRawSection& r) { r.Faces[0].Points[2] = 50; })},
        THostileCase{"FacePointTwice", With([](TRawSection& r) { r.Faces[0].Points = {0, 1, 0, 3}; })},
        THostileCase{"FaceOfTwoPoints", With([](TRawSection& r) { r.Faces.push_back({{0, 1}}); })},
        THostileCase{"FaceCountBeyondData", With([](TRawSection& r) { r.Faces[0].Count = 200; })},
        THostileCase{"CurvePointBeyondList", With([](TRawSection& r) { r.Curves = {{0, 1, 9}}; })},
        THostileCase{"CurveCountNegative", With([](TRawSection& r) { r.CurveCount = -2; })},
        THostileCase{"LayerWeightNotANumber", With([](TRawSection& r) { r.SpecificWeight = std::nanf(""); })},
        THostileCase{"PointNotANumber", With([](TRawSection& r) { r.Points[2].P.Y = std::nanf(""); })},
        THostileCase{"PointInfinite", With([](TRawSection& r) { r.Points[1].P.X = INFINITY; })},
        THostileCase{"NoPointsForAnEdge", With([](TRawSection& r) {
                       r.Points.clear();
                       r.Faces.clear();
                     })}),
    [](const ::testing::TestParamInfo<THostileCase>& Info) { return std::string(Info.param.Name); });

TEST(SubdivisionFile, EveryTruncationIsOneMessageAndChangesNothing) {
  TVeskSubdivisionSurface sample;
  BuildSample(sample);
  ExpectEveryPrefixRefused(SavedBytes(sample), &TVeskSubdivisionSurface::LoadBinary);
}

TEST(SubdivisionFile, ToleratedOddities) {
  TScriptedMessages messages;
  TRawSection r;
  r.Points[0].Type = 9;     // unknown vertex type
  r.Edges[0].Start = -1;    // old files wrote -1 for the first point
  r.Faces[0].Layer = 7;     // no such layer
  r.Layers = 3;
  r.Active = -1;            // written without an active layer
  TVeskSubdivisionSurface s;
  LoadBytes(s, Write(r));
  EXPECT_TRUE(messages.Shown.empty());
  EXPECT_EQ(s.FGetControlPoint(0)->VertexType, vtRegular);
  EXPECT_EQ(s.FGetControlFace(0)->FGetLayer(), s.FGetLayer(0));
  EXPECT_EQ(s.FGetActiveLayer(), s.FGetLayer(0));
  EXPECT_CONSISTENT(s);
}

TEST(SubdivisionFile, SectionWithoutLayersKeepsTheSurfacesLayer) {
  TScriptedMessages messages;
  TRawSection r;
  r.LayerCount = 0;
  r.Layers = 0;
  r.Faces[0].Layer = -1;
  TVeskSubdivisionSurface s;
  s.FGetLayer(0)->FSetName("Kept");
  LoadBytes(s, Write(r));
  ASSERT_EQ(s.FGetNumberOfLayers(), 1);
  EXPECT_EQ(s.FGetLayer(0)->FGetName(), "Kept");
  EXPECT_EQ(s.FGetControlFace(0)->FGetLayer(), s.FGetLayer(0));
  EXPECT_CONSISTENT(s);
}

TEST(SubdivisionFile, MissingEdgesAreMadeAsCreasesWithOneMessage) {
  TScriptedMessages messages;
  TRawSection r;
  r.Edges = {{0, 1, false}};
  r.Points.push_back({C(2, 0, 0)});
  r.Faces.push_back({{1, 4, 2}});
  TVeskSubdivisionSurface s;
  LoadBytes(s, Write(r));
  ASSERT_EQ(messages.Shown.size(), 1u);
  EXPECT_EQ(messages.Shown[0].Text, "Could not find edge!");
  EXPECT_EQ(s.FGetNumberOfControlEdges(), 6);
  EXPECT_TRUE(EdgeBetween(s, C(1, 1, 0), C(0, 1, 0))->Crease);
  // Stored as it was: the next rebuild does not prepare the net again.
  EXPECT_FALSE(EdgeBetween(s, C(0, 0, 0), C(1, 0, 0))->Crease);
  s.Rebuild();
  EXPECT_FALSE(EdgeBetween(s, C(0, 0, 0), C(1, 0, 0))->Crease);
  EXPECT_CONSISTENT(s);
}

}  // namespace
