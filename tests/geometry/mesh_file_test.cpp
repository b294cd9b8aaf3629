// The record of the polygon mesh in a file buffer: round trips, index widths and
// damaged records.

#include <gtest/gtest.h>

#include <cmath>
#include <array>
#include <functional>
#include <limits>
#include <optional>

#include "foundation/file_buffer.h"
#include "mesh_fixture.h"
#include "support/scripted_messages.h"

namespace {

TVeskFileBuffer Saved(TVeskPolyMesh& Mesh) {
  TVeskFileBuffer buffer;
  Mesh.SaveBinary(buffer);
  buffer.ResetPosition();
  return buffer;
}

TEST(MeshFile, RoundTripKeepsGeometryFlagsAndTopology) {
  TVeskPolyMesh mesh;
  AddBox(mesh, C(1, 2, 3), C(4, 6, 8));
  mesh.FGetFace(2)->ShellFace = true;
  mesh.FGetFace(4)->ShellFace = true;
  mesh.FGetEdge(5)->Crease = true;
  TVeskFileBuffer buffer = Saved(mesh);
  // The shell faces went to the front.
  EXPECT_TRUE(mesh.FGetFace(0)->ShellFace);
  EXPECT_TRUE(mesh.FGetFace(1)->ShellFace);

  TVeskPolyMesh read;
  read.LoadBinary(buffer);
  EXPECT_FALSE(buffer.ReadError());
  EXPECT_EQ(buffer.BytesLeft(), 0);
  EXPECT_MESH_CONSISTENT(read);
  EXPECT_FALSE(read.FGetBuild());
  ASSERT_EQ(read.FGetNumberOfPoints(), 8);
  ASSERT_EQ(read.FGetNumberOfEdges(), 12);
  ASSERT_EQ(read.FGetNumberOfFaces(), 6);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(read.FGetPoint(i)->FGetCoordinate(), mesh.FGetPoint(i)->FGetCoordinate());
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(read.FGetEdge(i)->Crease, mesh.FGetEdge(i)->Crease);
    EXPECT_EQ(read.FGetEdge(i)->StartPoint->FGetIndex(), mesh.FGetEdge(i)->StartPoint->FGetIndex());
    EXPECT_EQ(read.FGetEdge(i)->FGetNumberOfFaces(), 2);
  }
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(read.FGetFace(i)->ShellFace, i < 2);
    for (int k = 0; k < 4; ++k)
      EXPECT_EQ(read.FGetFace(i)->FGetPoint(k)->FGetIndex(), mesh.FGetFace(i)->FGetPoint(k)->FGetIndex());
  }
  TVeskMeshProperties p;
  read.CalculateProperties(p);
  EXPECT_NEAR(p.Volume, 3 * 4 * 5, 1e-4);
}

TEST(MeshFile, FaceOfMoreThan255CornersIsStoredAsItsFan) {
  TVeskPolyMesh mesh;
  TMeshBuilder b(mesh);
  std::vector<int> ring;
  for (int i = 0; i < 300; ++i) {
    const double a = 2 * std::acos(-1.0) * i / 300;
    ring.push_back(b.Point(C(static_cast<float>(std::cos(a)), static_cast<float>(std::sin(a)), 0)));
  }
  b.Face(ring)->ShellFace = true;
  TVeskFileBuffer buffer = Saved(mesh);
  TVeskPolyMesh read;
  read.LoadBinary(buffer);
  EXPECT_MESH_CONSISTENT(read);
  EXPECT_EQ(read.FGetNumberOfFaces(), 298);
  for (const TVeskPolyMeshFace* f : read.Faces()) EXPECT_TRUE(f->ShellFace);
  TVeskMeshProperties original, copy;
  mesh.CalculateProperties(original);
  read.CalculateProperties(copy);
  EXPECT_NEAR(copy.Area, original.Area, 1e-5);
}

// Points beyond the first triangle are loose.
int32_t RecordSize(int NumberOfPoints) {
  TVeskPolyMesh mesh;
  TMeshBuilder b(mesh);
  for (int i = 0; i < NumberOfPoints; ++i) b.Point(C(static_cast<float>(i), static_cast<float>(i % 7), 0));
  b.Face({0, 1, 2});
  TVeskFileBuffer buffer;
  mesh.SaveBinary(buffer);
  return buffer.Count();
}

TEST(MeshFile, IndexWidthFollowsThePointCount) {
  auto expected = [](int n, int width) { return 4 + 12 * n + 4 + 3 * (2 * width + 1) + 4 + 4 + 1 + 3 * width; };
  EXPECT_EQ(RecordSize(254), expected(254, 1));
  EXPECT_EQ(RecordSize(255), expected(255, 2));
  EXPECT_EQ(RecordSize(300), expected(300, 2));
  EXPECT_EQ(RecordSize(65534), expected(65534, 2));
  EXPECT_EQ(RecordSize(65535), expected(65535, 4));
}

TEST(MeshFile, WideIndexesReadBack) {
  for (int n : {300, 65535}) {
    TVeskPolyMesh mesh;
    TMeshBuilder b(mesh);
    for (int i = 0; i < n; ++i) b.Point(C(static_cast<float>(i), 0, static_cast<float>(i % 3)));
    b.Face({n - 1, 0, n / 2});
    TVeskFileBuffer buffer = Saved(mesh);
    TVeskPolyMesh read;
    read.LoadBinary(buffer);
    ASSERT_EQ(read.FGetNumberOfFaces(), 1) << n;
    EXPECT_EQ(read.FGetFace(0)->FGetPoint(0)->FGetIndex(), n - 1);
    EXPECT_EQ(read.FGetFace(0)->FGetPoint(2)->FGetIndex(), n / 2);
  }
}

// A hand-made record: points, edges (start, end, crease), faces.
struct TRecord {
  std::vector<T3DCoordinate> Points;
  std::vector<std::array<int, 3>> Edges;
  std::vector<std::vector<int>> Faces;
  int32_t ShellFaces = 0;
  std::optional<int32_t> PointCount, EdgeCount, FaceCount;  // counts that lie
  int Truncate = 0;                                          // bytes cut off the end
};

TVeskFileBuffer Write(const TRecord& R) {
  TVeskFileBuffer b;
  b.WriteInt32(R.PointCount.value_or(static_cast<int32_t>(R.Points.size())));
  for (const T3DCoordinate& p : R.Points) b.WriteCoordinate(p);
  b.WriteInt32(R.EdgeCount.value_or(static_cast<int32_t>(R.Edges.size())));
  for (const auto& e : R.Edges) {
    b.WriteByte(static_cast<uint8_t>(e[0]));
    b.WriteByte(static_cast<uint8_t>(e[1]));
    b.WriteBoolean(e[2] != 0);
  }
  b.WriteInt32(R.FaceCount.value_or(static_cast<int32_t>(R.Faces.size())));
  b.WriteInt32(R.ShellFaces);
  for (const auto& f : R.Faces) {
    b.WriteByte(static_cast<uint8_t>(f.size()));
    for (int i : f) b.WriteByte(static_cast<uint8_t>(i));
  }
  TVeskFileBuffer cut;
  const int size = b.Count() - R.Truncate;
  if (size > 0) cut.WriteBytes(b.Data(), size);
  cut.ResetPosition();
  return cut;
}

TRecord Triangle() {
  TRecord r;
  r.Points = {C(0, 0, 0), C(1, 0, 0), C(0, 1, 0)};
  r.Edges = {{{2, 0, 1}}, {{0, 1, 0}}, {{1, 2, 0}}};
  r.Faces = {{0, 1, 2}};
  r.ShellFaces = 1;
  return r;
}

TEST(MeshFile, HandMadeRecordReads) {
  TVeskFileBuffer buffer = Write(Triangle());
  TVeskPolyMesh mesh;
  mesh.LoadBinary(buffer);
  EXPECT_MESH_CONSISTENT(mesh);
  ASSERT_EQ(mesh.FGetNumberOfFaces(), 1);
  EXPECT_TRUE(mesh.FGetFace(0)->ShellFace);
  EXPECT_TRUE(mesh.FGetEdge(0)->Crease);
}

struct DamageCase {
  const char* Name;
  std::function<void(TRecord&)> Damage;
};

class MeshFileDamage : public ::testing::TestWithParam<DamageCase> {};

TEST_P(MeshFileDamage, FailsCleanlyAndKeepsTheMesh) {
  TScriptedMessages messages;
  TRecord r = Triangle();
  GetParam().Damage(r);
  TVeskFileBuffer buffer = Write(r);
  TVeskPolyMesh mesh;
  AddBox(mesh, C(0, 0, 0), C(1, 1, 1));
  EXPECT_THROW(mesh.LoadBinary(buffer), EPolyMeshReadError);
  EXPECT_EQ(mesh.FGetNumberOfPoints(), 8);
  EXPECT_EQ(mesh.FGetNumberOfFaces(), 6);
  EXPECT_MESH_CONSISTENT(mesh);
}

const float NaN = std::numeric_limits<float>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    Records, MeshFileDamage,
    ::testing::Values(
        DamageCase{"EdgeIndexBeyondPoints", [](TRecord& r) { r.Edges[1][1] = 3; }},
        DamageCase{"FaceIndexBeyondPoints", [](TRecord& r) { r.Faces[0][2] = 200; }},
        DamageCase{"PointCountBeyondBytes", [](TRecord& r) { r.PointCount = 1000000; }},
        DamageCase{"NegativePointCount", [](TRecord& r) { r.PointCount = -5; }},
        DamageCase{"EdgeCountBeyondBytes", [](TRecord& r) { r.EdgeCount = 0x7fffffff; }},
        DamageCase{"FaceCountBeyondBytes", [](TRecord& r) { r.FaceCount = 100000; }},
        DamageCase{"ShellCountAboveFaces", [](TRecord& r) { r.ShellFaces = 2; }},
        DamageCase{"NegativeShellCount", [](TRecord& r) { r.ShellFaces = -1; }},
        DamageCase{"CoordinateNotANumber", [](TRecord& r) { r.Points[1].Y = NaN; }},
        DamageCase{"EdgeOfOnePoint", [](TRecord& r) { r.Edges[0] = {{1, 1, 0}}; }},
        DamageCase{"EdgeTwice", [](TRecord& r) { r.Edges.push_back({{0, 1, 0}}); }},
        DamageCase{"FaceOfTwoPoints", [](TRecord& r) { r.Faces[0] = {0, 1}; }},
        DamageCase{"FacePointTwice", [](TRecord& r) { r.Faces[0] = {0, 1, 0}; }},
        DamageCase{"FaceSideWithoutEdge", [](TRecord& r) { r.Edges.pop_back(); }},
        DamageCase{"FaceCornersPastTheEnd", [](TRecord& r) { r.Faces[0] = {0, 1, 2, 1, 0, 2, 1}; r.Truncate = 3; }},
        DamageCase{"Empty", [](TRecord& r) { r.Truncate = 1000; }},
        DamageCase{"CutBeforeTheFaces", [](TRecord& r) { r.Truncate = 12; }},
        DamageCase{"CutInTheEdges", [](TRecord& r) { r.Truncate = 20; }}),
    [](const ::testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.Name); });

}  // namespace
