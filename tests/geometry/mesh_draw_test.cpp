// Drawing and picking polygon meshes.

#include <gtest/gtest.h>

#include <string>

#include "geometry/mesh_fixture.h"
#include "plan_view_fixture.h"

namespace {

class MeshDrawing : public TPlanViewTest {
protected:
  int LinesInColor(TColor Color) const {
    int n = 0;
    TColor pen = 0;
    const std::string prefix = "SetPenColor(";
    for (const std::string& call : Recorder.Calls) {
      if (call.rfind(prefix, 0) == 0) pen = static_cast<TColor>(std::stoul(call.substr(prefix.size()), nullptr, 16));
      else if (call.rfind("LineTo(", 0) == 0) n += pen == Color;
    }
    return n;
  }
};

TEST_F(MeshDrawing, WireframeShowsOutlinesAndShellEdges) {
  TVeskPolyMesh mesh;
  AddBox(mesh, C(1, 1, 0), C(9, 9, 8));
  mesh.FGetFace(0)->ShellFace = true;  // the bottom: four edges
  TVeskPolyMeshEdge* crease = TVeskPolyMesh::EdgeExists(mesh.FGetPoint(4), mesh.FGetPoint(5));  // on the top
  ASSERT_TRUE(crease);
  crease->Crease = true;
  mesh.EdgeColor = clBlue;
  mesh.Draw(Viewport);
  EXPECT_EQ(Recorder.Count("LineTo("), 5);
  EXPECT_EQ(LinesInColor(clBlue), 1);
  EXPECT_EQ(LinesInColor(clSilver), 4);
  EXPECT_EQ(Recorder.Count("Ellipse("), 0);

  Recorder.ClearCalls();
  mesh.CreaseEdgesOnly = true;
  mesh.Draw(Viewport);
  EXPECT_EQ(Recorder.Count("LineTo("), 1);
  EXPECT_EQ(LinesInColor(clBlue), 1);
}

TEST_F(MeshDrawing, OpeningWithoutOutlineIsFuchsia) {
  TVeskPolyMesh mesh;
  ASSERT_TRUE(mesh.AddFace({C(1, 1, 0), C(5, 1, 0), C(1, 5, 0)}, 3));
  TVeskPolyMeshEdge* edge = mesh.FGetEdge(0);
  edge->Crease = false;
  edge->Draw(Viewport);
  EXPECT_EQ(LinesInColor(clFuchsia), 1);
  Recorder.ClearCalls();
  edge->Crease = true;
  edge->Draw(Viewport);
  EXPECT_EQ(LinesInColor(clRed), 1);
}

TEST_F(MeshDrawing, LoosePointsAreDrawnWhenThereAreNoEdges) {
  TVeskPolyMesh mesh;
  mesh.AddPoint(C(2, 2, 0));
  mesh.AddPoint(C(4, 4, 0));
  mesh.Draw(Viewport);
  EXPECT_EQ(Recorder.Count("Ellipse("), 2);
  EXPECT_EQ(Recorder.GetPenColor(), clYellow);
  EXPECT_EQ(Recorder.GetBrushStyle(), bsClear);
}

TEST_F(MeshDrawing, ShadedFacesAreFansThroughTheTransformation) {
  TVeskPolyMesh mesh;
  AddBox(mesh, C(1, 1, 0), C(9, 9, 8));
  int transformed = 0;
  mesh.OnTransformPoint = [&](const T3DCoordinate& P, T3DCoordinate& Q) {
    ++transformed;
    Q = SetCoordinate(P.Y, P.X, P.Z);
  };
  Viewport.SetViewportMode(vmShade);
  Viewport.SetDrawingCanvas(&Page);
  Viewport.SetPrinting(true);
  mesh.Draw(Viewport);
  EXPECT_EQ(Page.Count("Polygon("), 12);
  EXPECT_EQ(transformed, 6 * 4);
  EXPECT_EQ(Page.Count("LineTo("), 0);
}

TEST_F(MeshDrawing, PickingUsesTheOutlineEdges) {
  TVeskPolyMesh mesh;
  AddBox(mesh, C(1, 1, 0), C(9, 9, 1));
  mesh.Rebuild();
  EXPECT_EQ(mesh.DistanceToCursor(100, 100, Viewport), 1000000);
  TVeskPolyMeshEdge* edge = TVeskPolyMesh::EdgeExists(mesh.FGetPoint(0), mesh.FGetPoint(1));  // y = 1, x 1 .. 9
  ASSERT_TRUE(edge);
  edge->Crease = true;
  mesh.Rebuild();
  const TPoint a = Viewport.ProjectToScreen(C(5, 1, 0));
  EXPECT_LE(mesh.DistanceToCursor(a.X, a.Y - 3, Viewport), 3);
  EXPECT_GE(mesh.DistanceToCursor(a.X, a.Y - 3, Viewport), 2);
}

}  // namespace
