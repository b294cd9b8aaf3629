// A polygon mesh (coordinate nodes and face sets) made the control net.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "subdivision_fixture.h"
#include "support/scripted_messages.h"

namespace {

const TVeskCoordinateArray Square = {C(0, 0, 0), C(1, 0, 0), C(1, 1, 0), C(0, 1, 0)};

TVeskMeshData OneNode(const TVeskCoordinateArray& Points, std::vector<std::vector<std::vector<int32_t>>> Sets) {
  TVeskMeshData mesh;
  mesh.Nodes.push_back(Points);
  for (auto& faces : Sets) mesh.FaceSets.push_back(TVeskMeshFaceSet{0, std::move(faces)});
  return mesh;
}

std::vector<int> PointPositions(const TVeskSubdivisionSurface& S, const TVeskSubdivisionControlFace& F) {
  std::vector<int> positions;
  for (const TVesksubdivisionPoint* p : F.Points) positions.push_back(p->FGetIndex());
  return positions;
}

TEST(SubdivisionMeshImport, FaceSetsSharingANodeBecomeLayersJoinedAlongTheirEdges) {
  TScriptedMessages messages;
  TVeskSubdivisionSurface s;
  AddCube(s);
  int layerEvents = 0;
  s.OnChangeLayerData = [&](void*) { ++layerEvents; };
  const TVeskCoordinateArray points = {C(0, 0, 0), C(1, 0, 0), C(1, 1, 0), C(0, 1, 0), C(2, 0, 0), C(2, 1, 0)};
  ASSERT_TRUE(s.ImportFaceSets(OneNode(points, {{{0, 1, 2, 3}}, {{1, 4, 5, 2}}})));
  EXPECT_CONSISTENT(s);
  EXPECT_EQ(layerEvents, 0);
  EXPECT_TRUE(s.OnChangeLayerData != nullptr);
  ASSERT_EQ(s.FGetNumberOfLayers(), 2);
  EXPECT_EQ(s.FGetActiveLayer(), s.FGetLayer(1));
  EXPECT_EQ(s.FGetNumberOfControlPoints(), 6);
  ASSERT_EQ(s.FGetNumberOfControlFaces(), 2);
  EXPECT_EQ(s.FGetControlFace(0)->FGetLayer(), s.FGetLayer(0));
  EXPECT_EQ(s.FGetControlFace(1)->FGetLayer(), s.FGetLayer(1));
  const TVeskSubdivisionControlEdge* shared = EdgeBetween(s, C(1, 0, 0), C(1, 1, 0));
  ASSERT_NE(shared, nullptr);
  EXPECT_EQ(shared->FGetNumberOfFaces(), 2);
  EXPECT_FALSE(shared->Crease);
  EXPECT_TRUE(EdgeBetween(s, C(0, 0, 0), C(1, 0, 0))->Crease);
  EXPECT_FALSE(s.FGetBuild());
  EXPECT_TRUE(messages.Shown.empty());
}

TEST(SubdivisionMeshImport, PointsOfDifferentNodesThatCoincideBecomeOne) {
  TVeskMeshData mesh;
  mesh.Nodes = {{C(0, 0, 0), C(1, 0, 0), C(1, 1, 0)}, {C(1.002f, 0, 0), C(2, 0, 0), C(1, 1.001f, 0)}};
  mesh.FaceSets = {{0, {{0, 1, 2}}}, {1, {{0, 1, 2}}}};
  TVeskSubdivisionSurface s;
  ASSERT_TRUE(s.ImportFaceSets(mesh));
  EXPECT_CONSISTENT(s);
  EXPECT_EQ(s.FGetNumberOfControlPoints(), 4);
  EXPECT_EQ(EdgeBetween(s, C(1, 0, 0), C(1, 1, 0))->FGetNumberOfFaces(), 2);
}

TEST(SubdivisionMeshImport, IndicesAreTakenOnceAndOnlyInsideTheNode) {
  struct TCase {
    const char* Name;
    std::vector<int32_t> Face;
    std::vector<int> Positions;  // of the face made, empty for none
  };
  const TCase cases[] = {
      {"a repeated index", {0, 1, 2, 1}, {0, 1, 2}},
      {"the point count", {0, 1, 4, 2}, {0, 1, 2}},
      {"negative and huge", {-1, 0, INT32_MIN, 1, INT32_MAX, 3}, {0, 1, 3}},
      {"two valid points", {0, 1, 4, -1}, {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TVeskSubdivisionSurface s;
    ASSERT_TRUE(s.ImportFaceSets(OneNode(Square, {{c.Face}})));
    EXPECT_CONSISTENT(s);
    if (c.Positions.empty()) {
      EXPECT_EQ(s.FGetNumberOfControlFaces(), 0);
      // The layer the clear left stays, without faces.
      EXPECT_EQ(s.FGetNumberOfLayers(), 1);
    } else {
      ASSERT_EQ(s.FGetNumberOfControlFaces(), 1);
      EXPECT_EQ(PointPositions(s, *s.FGetControlFace(0)), c.Positions);
    }
  }
}

TEST(SubdivisionMeshImport, MillionIndicesInOneFaceMakeOneQuad) {
  std::vector<int32_t> face;
  for (int i = 0; i < 1000000; ++i) face.push_back(i % 5 == 4 ? 1000000 + i : i % 5);
  TVeskSubdivisionSurface s;
  ASSERT_TRUE(s.ImportFaceSets(OneNode(Square, {{face}})));
  ASSERT_EQ(s.FGetNumberOfControlFaces(), 1);
  EXPECT_EQ(PointPositions(s, *s.FGetControlFace(0)), (std::vector<int>{0, 1, 2, 3}));
}

TEST(SubdivisionMeshImport, FacesOfMoreThan255PointsAreLeftOutAndToldOnce) {
  TScriptedMessages messages;
  TVeskCoordinateArray circle;
  std::vector<int32_t> ring;
  for (int i = 0; i < 300; ++i) {
    circle.push_back(C(10 * std::cos(i * 0.02f), 10 * std::sin(i * 0.02f), 0));
    ring.push_back(i);
  }
  circle.push_back(C(0, 0, 5));
  TVeskSubdivisionSurface s;
  ASSERT_TRUE(s.ImportFaceSets(OneNode(circle, {{ring, ring, {0, 1, 300}}})));
  EXPECT_CONSISTENT(s);
  EXPECT_EQ(s.FGetNumberOfControlFaces(), 1);
  ASSERT_EQ(messages.Shown.size(), 1u);
  EXPECT_EQ(messages.Shown[0].Text, "2 faces with more than 255 points were not imported.");
}

TEST(SubdivisionMeshImport, EmptyLayersGoFromTheLastAndTheLastLayerIsActive) {
  TVeskSubdivisionSurface s;
  ASSERT_TRUE(s.ImportFaceSets(OneNode(Square, {{{0, 1}}, {{0, 1, 2}}, {{0, 1}}, {{0, 2, 3}}, {{3, 3, 3}}})));
  EXPECT_CONSISTENT(s);
  ASSERT_EQ(s.FGetNumberOfLayers(), 2);
  EXPECT_EQ(s.FGetControlFace(0)->FGetLayer(), s.FGetLayer(0));
  EXPECT_EQ(s.FGetControlFace(1)->FGetLayer(), s.FGetLayer(1));
  EXPECT_EQ(s.FGetActiveLayer(), s.FGetLayer(1));
}

TEST(SubdivisionMeshImport, FaceOnTheSamePointsAsAnotherIsLeftOut) {
  TVeskSubdivisionSurface s;
  ASSERT_TRUE(s.ImportFaceSets(OneNode(Square, {{{0, 1, 2, 3}, {1, 2, 3, 0}}, {{3, 2, 1, 0}}})));
  EXPECT_EQ(s.FGetNumberOfControlFaces(), 1);
  EXPECT_EQ(s.FGetNumberOfLayers(), 1);
}

TEST(SubdivisionMeshImport, RefusedMeshLeavesTheSurfaceAsItWas) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct TCase {
    const char* Name;
    TVeskMeshData Mesh;
    std::string Message;
  };
  const TCase cases[] = {
      {"no face sets", TVeskMeshData{{Square}, {}}, "No meshdata could be imported."},
      {"a face set naming no node", TVeskMeshData{{Square}, {{1, {{0, 1, 2}}}, {-1, {{0, 1, 2}}}}},
       "No meshdata could be imported."},
      {"a point that is no number", OneNode({C(0, 0, 0), C(1, 0, 0), C(nan, 1, 0)}, {{{0, 1, 2}}}),
       "The mesh holds points that are not numbers; nothing was imported."},
      {"an infinite point", OneNode({C(0, 0, 0), C(1, 0, 0), C(0, std::numeric_limits<float>::infinity(), 0)}, {{{0, 1}}}),
       "The mesh holds points that are not numbers; nothing was imported."},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TScriptedMessages messages;
    TVeskSubdivisionSurface s;
    AddCube(s);
    const TVeskByteArray before = SavedBytes(s);
    EXPECT_FALSE(s.ImportFaceSets(c.Mesh));
    EXPECT_EQ(SavedBytes(s), before);
    ASSERT_EQ(messages.Shown.size(), 1u);
    EXPECT_EQ(messages.Shown[0].Text, c.Message);
  }
}

}  // namespace
