#pragma once
// Reads the Wavefront OBJ lines of TVeskSubdivisionSurface::ExportObj back on its
// own, and tells whether they hold what the surface meant: its points (and their
// mirror images) as (y, z, x), the faces of its visible layers, and the mirror face
// of each face of a symmetric layer when both sides are drawn.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "foundation/geometry_utils.h"
#include "geometry/subdivision/surface.h"

struct TObjContents {
  std::vector<std::string> Vertices;           // "y z x" as written
  std::vector<std::vector<int>> Faces;         // 1-based vertex numbers
};

inline TObjContents ReadObj(const std::vector<std::string>& Lines) {
  TObjContents obj;
  for (const std::string& line : Lines) {
    if (line.rfind("v ", 0) == 0) {
      obj.Vertices.push_back(line.substr(2));
    } else if (line.rfind("f", 0) == 0) {
      std::istringstream in(line.substr(1));
      std::vector<int> face;
      for (int n; in >> n;) face.push_back(n);
      obj.Faces.push_back(face);
    }
  }
  return obj;
}

inline std::string ObjVertexText(const T3DCoordinate& P, bool Mirrored) {
  return FormatFloatPrecision(Mirrored ? -P.Y : P.Y, 7, 4) + " " + FormatFloatPrecision(P.Z, 7, 4) + " " +
         FormatFloatPrecision(P.X, 7, 4);
}

// The faces the surface means, each as the vertex texts of its points.
inline std::vector<std::vector<std::string>> MeantFaces(const TVeskSubdivisionSurface& S, bool ControlNet) {
  std::vector<std::vector<std::string>> faces;
  auto add = [&](const TVeskSubdivisionFace& Face, bool Symmetric) {
    std::vector<std::string> ring;
    for (const TVesksubdivisionPoint* p : Face.Points) ring.push_back(ObjVertexText(p->FGetCoordinate(), false));
    faces.push_back(ring);
    if (!Symmetric || !S.DrawMirror) return;
    ring.clear();
    for (int i = Face.FGetNumberOfPoints() - 1; i >= 0; --i) {
      const T3DCoordinate& c = Face.FGetPoint(i)->FGetCoordinate();
      ring.push_back(ObjVertexText(c, c.Y > 0));
    }
    faces.push_back(ring);
  };
  for (const TVeskSubdivisionControlFace* face : S.ControlFaces()) {
    const TVeskSubdivisionLayer* layer = face->FGetLayer();
    if (!layer->FGetVisible()) continue;
    if (ControlNet) add(*face, layer->FGetSymmetric());
    else
      for (const TVeskSubdivisionFace* child : face->Children) add(*child, layer->FGetSymmetric());
  }
  return faces;
}

// Lines of a built surface: N vertices and one mirror vertex per point on the
// positive side when both sides are drawn, then exactly the faces meant.
inline void ExpectObjMeansSurface(const TVeskSubdivisionSurface& S, bool ControlNet, const std::vector<std::string>& Lines) {
  const TObjContents obj = ReadObj(Lines);
  int points = ControlNet || S.Points.Count() == 0 ? S.FGetNumberOfControlPoints() : S.Points.Count();
  int positive = 0;
  for (int i = 0; i < points; ++i) {
    const TVesksubdivisionPoint* p = ControlNet || S.Points.Count() == 0 ? S.FGetControlPoint(i) : S.Points[i];
    positive += p->FGetCoordinate().Y > 0;
  }
  EXPECT_EQ(obj.Vertices.size(), static_cast<size_t>(points + (S.DrawMirror ? positive : 0)));
  std::vector<std::vector<std::string>> written;
  for (const std::vector<int>& face : obj.Faces) {
    std::vector<std::string> ring;
    for (int n : face) {
      ASSERT_GE(n, 1);
      ASSERT_LE(n, static_cast<int>(obj.Vertices.size()));
      ring.push_back(obj.Vertices[n - 1]);
    }
    written.push_back(ring);
  }
  EXPECT_EQ(written, MeantFaces(S, ControlNet));
}
