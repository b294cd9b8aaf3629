// Deleting elements of a net while an operation still holds them: the element has
// left the net at once, its memory lasts until the outermost operation returns.
// These tests read deleted elements on purpose; under AddressSanitizer a use after
// free fails them.

#include <gtest/gtest.h>

#include <vector>

#include "mesh_fixture.h"
#include "subdivision_fixture.h"

namespace {

// A point of a net that tells when its memory is freed.
template <class TPoint, class TNet>
class TProbe : public TPoint {
public:
  TProbe(TNet& Net, bool& Freed) : TPoint(&Net), FFreed(Freed) {}
  ~TProbe() override { FFreed = true; }

private:
  bool& FFreed;
};

TVeskSubdivisionControlPoint* ProbePoint(TVeskSubdivisionSurface& Surface, bool& Freed) {
  auto* point = new TProbe<TVeskSubdivisionControlPoint, TVeskSubdivisionSurface>(Surface, Freed);
  Surface.AddControlPointObject(point);
  return point;
}

TVeskPolyMeshPoint* ProbePoint(TVeskPolyMesh& Mesh, bool& Freed) {
  auto* point = new TProbe<TVeskPolyMeshPoint, TVeskPolyMesh>(Mesh, Freed);
  Mesh.AddPointObject(point);
  return point;
}

TEST(NetDeletion, EveryKindOfElementDeletedInAnOperationStaysReadableUntilItEnds) {
  TVeskSubdivisionSurface s;
  AddGrid(s, 3, 4);  // two rows of three quads
  auto* curve = new TVeskSubdivisionControlCurve(&s);
  for (int x = 0; x < 4; ++x) curve->AddPoint(PointAt(s, C(static_cast<float>(x), 1, 0)));
  s.AddControlCurve(curve);
  curve->AttachToEdges();
  TVeskSubdivisionLayer* layer = s.AddNewLayer();
  TVeskSubdivisionControlFace* island = AddUnitSquare(s, 5);  // on the new, active layer
  ASSERT_EQ(island->FGetLayer(), layer);

  auto* face = static_cast<TVeskSubdivisionControlFace*>(PointAt(s, C(0, 0, 0))->FGetFace(0));
  // A boundary edge of the last quad of the first row: its face goes with it, and so
  // does the corner (3, 0, 0) once its last edge has gone.
  TVeskSubdivisionControlEdge* edge = EdgeBetween(s, C(2, 0, 0), C(3, 0, 0));
  TVeskSubdivisionControlPoint* taken = PointAt(s, C(3, 0, 0));
  TVeskSubdivisionControlPoint* corner = PointAt(s, C(3, 2, 0));
  ASSERT_TRUE(face && edge && taken && corner);
  {
    TVeskSurfaceOperation operation(s);
    curve->Delete();
    face->Delete();
    edge->Delete();
    corner->Delete();
    layer->Delete();

    EXPECT_EQ(s.FGetNumberOfControlCurves(), 0);
    EXPECT_EQ(curve->FGetNumberOfControlPoints(), 0);
    EXPECT_EQ(face->FGetLayer(), nullptr);
    EXPECT_EQ(face->FGetNumberOfPoints(), 0);
    EXPECT_EQ(edge->FGetIndex(), -1);
    EXPECT_EQ(edge->FGetNumberOfFaces(), 0);
    EXPECT_FALSE(s.ControlPointExists(taken));
    EXPECT_EQ(taken->FGetCoordinate().X, 3.0f);
    EXPECT_FALSE(s.ControlPointExists(corner));
    EXPECT_EQ(corner->FGetNumberOfEdges(), 0);
    EXPECT_EQ(corner->FGetCoordinate().Y, 2.0f);
    EXPECT_EQ(layer->FGetLayerIndex(), -1);
    EXPECT_EQ(layer->FGetNumberOfFaces(), 0);
    EXPECT_EQ(island->FGetNumberOfPoints(), 0);
    EXPECT_CONSISTENT(s);

    // Deleting what has gone already changes nothing.
    const int points = s.FGetNumberOfControlPoints(), edges = s.FGetNumberOfControlEdges();
    curve->Delete();
    face->Delete();
    island->Delete();
    edge->Delete();
    corner->Delete();
    layer->Delete();
    EXPECT_EQ(s.FGetNumberOfControlPoints(), points);
    EXPECT_EQ(s.FGetNumberOfControlEdges(), edges);
  }
  EXPECT_CONSISTENT(s);
  EXPECT_EQ(s.FGetNumberOfLayers(), 1);
  EXPECT_EQ(s.FGetNumberOfControlFaces(), 3);
  EXPECT_EQ(PointAt(s, C(3, 0, 0)), nullptr);
}

TEST(NetDeletion, DeletedElementsAreFreedWhenTheOutermostOperationReturns) {
  TVeskSubdivisionSurface s;
  bool freed = false;
  TVeskSubdivisionControlPoint* probe = ProbePoint(s, freed);
  {
    TVeskSurfaceOperation outer(s);
    {
      TVeskSurfaceOperation inner(s);
      probe->Delete();
    }
    EXPECT_FALSE(freed);
    EXPECT_FALSE(s.ControlPointExists(probe));
  }
  EXPECT_TRUE(freed);

  // Outside every operation nothing can still be reading the point.
  bool alone = false;
  ProbePoint(s, alone)->Delete();
  EXPECT_TRUE(alone);
  EXPECT_EQ(s.FGetNumberOfControlPoints(), 0);
}

TEST(NetDeletion, CollapsingTheCornersOfACubeOneByOneSkipsThoseTheCascadeTook) {
  // The walk of a command that collapses the selected points: the collapse of a
  // corner closes the hole with a hexagon and collapses the three neighbours it
  // leaves between two faces, which come later in the list.
  TVeskSubdivisionSurface s;
  AddCube(s);
  const std::vector<TVeskSubdivisionControlPoint*> corners(s.ControlPoints().begin(), s.ControlPoints().end());
  std::vector<int> left;  // control points after each collapse
  int taken = 0;
  {
    TVeskSurfaceOperation operation(s);
    for (TVeskSubdivisionControlPoint* p : corners) {
      if (!s.ControlPointExists(p)) {
        ++taken;
        EXPECT_EQ(p->FGetNumberOfFaces(), 0);
        continue;
      }
      p->Collapse();
      EXPECT_FALSE(s.ControlPointExists(p));
      EXPECT_CONSISTENT(s);
      left.push_back(s.FGetNumberOfControlPoints());
    }
  }
  ASSERT_FALSE(left.empty());
  EXPECT_EQ(left.front(), 4);
  EXPECT_EQ(taken + static_cast<int>(left.size()), 8);
  EXPECT_GE(taken, 3);
  EXPECT_CONSISTENT(s);
}

TEST(NetDeletion, CollapsingACubeEdgeTakesItsEndsWhichTheCallerMayStillRead) {
  TVeskSubdivisionSurface s;
  AddCube(s);
  TVeskSubdivisionControlEdge* edge = EdgeBetween(s, C(0, 0, 0), C(1, 0, 0));
  ASSERT_TRUE(edge);
  TVeskSubdivisionControlPoint* start = edge->ControlStart();
  TVeskSubdivisionControlPoint* end = edge->ControlEnd();
  {
    TVeskSurfaceOperation operation(s);
    edge->Collapse();
    // Each end is left between two faces by the merge and collapses in turn.
    EXPECT_EQ(edge->FGetIndex(), -1);
    EXPECT_FALSE(s.ControlPointExists(start));
    EXPECT_FALSE(s.ControlPointExists(end));
    EXPECT_EQ(start->FGetCoordinate().X + end->FGetCoordinate().X, 1.0f);
  }
  EXPECT_EQ(s.FGetNumberOfControlPoints(), 6);
  EXPECT_CONSISTENT(s);
}

TEST(NetDeletion, MeshElementsDeletedInAnOperationStayReadableUntilItEnds) {
  TVeskPolyMesh mesh;
  AddBox(mesh, C(0, 0, 0), C(1, 1, 1));
  bool freed = false;
  TVeskPolyMeshPoint* loose = ProbePoint(mesh, freed);
  TVeskPolyMeshFace* face = mesh.FGetFace(0);
  TVeskPolyMeshPoint* corner = face->FGetPoint(0);
  // An edge of the box away from the face's first corner.
  TVeskPolyMeshEdge* edge = nullptr;
  for (TVeskPolyMeshEdge* e : mesh.Edges())
    if (e->StartPoint != corner && e->EndPoint != corner && face->IndexOfPoint(e->StartPoint) < 0) edge = e;
  ASSERT_TRUE(edge);
  {
    TVeskPolyMeshOperation operation(mesh);
    face->Delete();
    edge->Delete();
    corner->Delete();
    loose->Delete();

    EXPECT_EQ(face->FGetNumberOfPoints(), 0);
    EXPECT_EQ(edge->FGetNumberOfFaces(), 0);
    EXPECT_EQ(mesh.Edges().IndexOf(edge), -1);
    EXPECT_EQ(corner->FGetIndex(), -1);
    EXPECT_EQ(corner->FGetNumberOfEdges(), 0);
    EXPECT_EQ(loose->FGetIndex(), -1);
    EXPECT_FALSE(freed);
    EXPECT_MESH_CONSISTENT(mesh);

    const int faces = mesh.FGetNumberOfFaces();
    face->Delete();
    edge->Delete();
    corner->Delete();
    EXPECT_EQ(mesh.FGetNumberOfFaces(), faces);
  }
  EXPECT_TRUE(freed);
  EXPECT_MESH_CONSISTENT(mesh);
}

}  // namespace
