#pragma once
// Meshes for the polygon mesh tests (boxes, prisms over a polygon, spheres) and a
// check of every adjacency invariant, run after each operation.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "geometry/mesh/poly_mesh.h"
#include "geometry/subdivision_fixture.h"

// Builds a mesh from corner indexes without the snapping search of AddPoint, so
// that large meshes build fast.
class TMeshBuilder {
public:
  explicit TMeshBuilder(TVeskPolyMesh& Mesh) : FMesh(Mesh) {}
  int Point(const T3DCoordinate& P) {
    auto* point = new TVeskPolyMeshPoint(&FMesh);
    point->FSetCoordinate(P);
    FMesh.AddPointObject(point);
    FPoints.push_back(point);
    return static_cast<int>(FPoints.size()) - 1;
  }
  TVeskPolyMeshFace* Face(std::initializer_list<int> Corners) { return Face(std::vector<int>(Corners)); }
  TVeskPolyMeshFace* Face(const std::vector<int>& Corners) {
    std::vector<TVeskPolyMeshPoint*> points;
    for (int i : Corners) points.push_back(FPoints[static_cast<size_t>(i)]);
    return FMesh.AddFaceFromPointArray(points.data(), static_cast<int32_t>(points.size()));
  }
  TVeskPolyMeshPoint* At(int Index) const { return FPoints[static_cast<size_t>(Index)]; }

private:
  TVeskPolyMesh& FMesh;
  std::vector<TVeskPolyMeshPoint*> FPoints;
};

// A closed box of six outward quads.
inline void AddBox(TVeskPolyMesh& Mesh, const T3DCoordinate& Lo, const T3DCoordinate& Hi) {
  TMeshBuilder b(Mesh);
  for (int i = 0; i < 8; ++i)
    b.Point(C(i & 1 ? Hi.X : Lo.X, i & 2 ? Hi.Y : Lo.Y, i & 4 ? Hi.Z : Lo.Z));
  b.Face({0, 2, 3, 1});
  b.Face({4, 5, 7, 6});
  b.Face({0, 1, 5, 4});
  b.Face({2, 6, 7, 3});
  b.Face({0, 4, 6, 2});
  b.Face({1, 3, 7, 5});
}

// A closed prism of height H over a simple polygon in the plane z = 0 (given
// counter-clockwise), its ends single faces with every corner of the outline.
inline void AddPrism(TVeskPolyMesh& Mesh, const std::vector<T2DCoordinate>& Outline, float H) {
  TMeshBuilder b(Mesh);
  const int n = static_cast<int>(Outline.size());
  for (const T2DCoordinate& p : Outline) b.Point(C(p.X, p.Y, 0));
  for (const T2DCoordinate& p : Outline) b.Point(C(p.X, p.Y, H));
  std::vector<int> bottom, top;
  for (int i = 0; i < n; ++i) {
    bottom.push_back(n - 1 - i);
    top.push_back(n + i);
    const int j = (i + 1) % n;
    b.Face({i, j, n + j, n + i});
  }
  b.Face(bottom);
  b.Face(top);
}

// A sphere of Rings x 2 Rings quads (triangles at the poles), faces deliberately
// given in mixed orientation: building a closed mesh must orient them.
inline void AddSphere(TVeskPolyMesh& Mesh, const T3DCoordinate& Center, float R, int Rings) {
  TMeshBuilder b(Mesh);
  const int segments = 2 * Rings;
  const long double pi = std::acos(-1.0L);
  const int north = b.Point(C(Center.X, Center.Y, Center.Z + R));
  for (int i = 1; i < Rings; ++i) {
    const long double theta = pi * i / Rings;
    for (int j = 0; j < segments; ++j) {
      const long double phi = 2 * pi * j / segments;
      b.Point(C(static_cast<float>(Center.X + R * std::sin(theta) * std::cos(phi)),
                static_cast<float>(Center.Y + R * std::sin(theta) * std::sin(phi)),
                static_cast<float>(Center.Z + R * std::cos(theta))));
    }
  }
  const int south = b.Point(C(Center.X, Center.Y, Center.Z - R));
  auto ring = [&](int i, int j) { return 1 + (i - 1) * segments + (j % segments); };
  for (int j = 0; j < segments; ++j) {
    const bool flip = (j % 3) == 1;
    if (flip) b.Face({north, ring(1, j + 1), ring(1, j)});
    else b.Face({north, ring(1, j), ring(1, j + 1)});
    b.Face({south, ring(Rings - 1, j + 1), ring(Rings - 1, j)});
    for (int i = 1; i + 1 < Rings; ++i) {
      if ((i + j) % 2) b.Face({ring(i, j), ring(i + 1, j), ring(i + 1, j + 1), ring(i, j + 1)});
      else b.Face({ring(i, j), ring(i, j + 1), ring(i + 1, j + 1), ring(i + 1, j)});
    }
  }
}

// Every reference in the mesh is answered by the other side.
inline std::string MeshProblem(const TVeskPolyMesh& Mesh) {
  for (int i = 0; i < Mesh.FGetNumberOfPoints(); ++i) {
    const TVeskPolyMeshPoint* p = Mesh.FGetPoint(i);
    if (p->Owner != &Mesh) return "point " + std::to_string(i) + " has another owner";
    for (const TVeskPolyMeshEdge* e : p->Edges)
      if (e->StartPoint != p && e->EndPoint != p) return "point " + std::to_string(i) + " lists a foreign edge";
    for (const TVeskPolyMeshFace* f : p->Faces)
      if (f->IndexOfPoint(p) < 0) return "point " + std::to_string(i) + " lists a foreign face";
  }
  for (int i = 0; i < Mesh.FGetNumberOfEdges(); ++i) {
    const TVeskPolyMeshEdge* e = Mesh.FGetEdge(i);
    if (Mesh.Points().IndexOf(e->StartPoint) < 0 || Mesh.Points().IndexOf(e->EndPoint) < 0)
      return "edge " + std::to_string(i) + " ends outside the mesh";
    if (e->StartPoint->Edges.IndexOf(e) < 0 || e->EndPoint->Edges.IndexOf(e) < 0)
      return "edge " + std::to_string(i) + " not listed by its ends";
    if (e->Faces.Count() == 0) return "edge " + std::to_string(i) + " without faces";
    for (const TVeskPolyMeshFace* f : e->Faces)
      if (Mesh.Faces().IndexOf(f) < 0) return "edge " + std::to_string(i) + " lists a face outside the mesh";
  }
  for (int i = 0; i < Mesh.FGetNumberOfFaces(); ++i) {
    const TVeskPolyMeshFace* f = Mesh.FGetFace(i);
    const int n = f->FGetNumberOfPoints();
    if (n < 3) return "face " + std::to_string(i) + " of fewer than three points";
    for (int k = 0; k < n; ++k) {
      const TVeskPolyMeshPoint* p = f->FGetPoint(k);
      if (Mesh.Points().IndexOf(p) < 0) return "face " + std::to_string(i) + " has a point outside the mesh";
      if (p->Faces.IndexOf(f) < 0) return "face " + std::to_string(i) + " not listed by its point";
      const TVeskPolyMeshEdge* e = TVeskPolyMesh::EdgeExists(f->FGetPoint((k + n - 1) % n), p);
      if (!e) return "face " + std::to_string(i) + " side without an edge";
      if (e->Faces.IndexOf(f) < 0) return "face " + std::to_string(i) + " not listed by its edge";
    }
  }
  return "";
}

#define EXPECT_MESH_CONSISTENT(Mesh) EXPECT_EQ(MeshProblem(Mesh), "")

// Faces whose corners all lie in the plane z = Z (within 1e-4).
inline TVeskPolyMeshFaceList FacesAtZ(const TVeskPolyMesh& Mesh, float Z) {
  TVeskPolyMeshFaceList result;
  for (TVeskPolyMeshFace* f : Mesh.Faces()) {
    bool all = true;
    for (const TVeskPolyMeshPoint* p : f->Points) all = all && std::fabs(p->FGetCoordinate().Z - Z) < 1e-4f;
    if (all) result.Add(f);
  }
  return result;
}

inline TVeskPlane HorizontalPlane(float Z) { return SetPlane(0, 0, 1, -Z); }
