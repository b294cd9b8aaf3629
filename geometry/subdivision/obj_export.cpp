// The surface as Wavefront OBJ text: vertices ("v") and faces ("f") only, either
// of the refined mesh or of the control net.
//
// OBJ programs take y as up, so each vertex is written as (y, z, x) of the model.

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/geometry_utils.h"
#include "geometry/subdivision/surface.h"

namespace {

// Points in identity order, so that the file is the same from run to run and a
// point's vertex number is a bisection away.
class TVertexList {
public:
  template <class TList>
  explicit TVertexList(const TList& Points) : FPoints(Points.begin(), Points.end()) {
    std::sort(FPoints.begin(), FPoints.end(),
              [](const TVesksubdivisionPoint* A, const TVesksubdivisionPoint* B) { return A->Serial() < B->Serial(); });
  }
  TVertexList() = default;

  void Add(const TVesksubdivisionPoint* P) { FPoints.push_back(P); }
  int Count() const { return static_cast<int>(FPoints.size()); }
  const std::vector<const TVesksubdivisionPoint*>& Points() const { return FPoints; }
  // Position of P, -1 when it is not in the list.
  int PositionOf(const TVesksubdivisionPoint* P) const {
    const auto at = std::lower_bound(FPoints.begin(), FPoints.end(), P->Serial(),
                                     [](const TVesksubdivisionPoint* Q, uint64_t S) { return Q->Serial() < S; });
    return at != FPoints.end() && *at == P ? static_cast<int>(at - FPoints.begin()) : -1;
  }

private:
  std::vector<const TVesksubdivisionPoint*> FPoints;
};

std::string VertexLine(float Y, float Z, float X) {
  return "v " + FormatFloatPrecision(Y, 7, 4) + " " + FormatFloatPrecision(Z, 7, 4) + " " +
         FormatFloatPrecision(X, 7, 4);
}

bool OnMirroredSide(const TVesksubdivisionPoint* P) { return P->FGetCoordinate().Y > 0; }

// Faces of visible layers, with the mirror face of a symmetric layer after each.
class TFaceWriter {
public:
  TFaceWriter(const TVertexList& Vertices, const TVertexList& Mirrored, bool DrawMirror, std::vector<std::string>& Lines)
      : FVertices(Vertices), FMirrored(Mirrored), FDrawMirror(DrawMirror), FLines(Lines) {}

  void Write(const TVeskSubdivisionFace& Face, bool Symmetric) {
    std::string line = "f";
    for (const TVesksubdivisionPoint* p : Face.Points) AddNumber(line, FVertices.PositionOf(p));
    FLines.push_back(line);
    if (!Symmetric || !FDrawMirror) return;
    line = "f";
    for (int i = Face.FGetNumberOfPoints() - 1; i >= 0; --i) {
      const TVesksubdivisionPoint* p = Face.FGetPoint(i);
      if (OnMirroredSide(p)) AddNumber(line, FVertices.Count() + FMirrored.PositionOf(p));
      else AddNumber(line, FVertices.PositionOf(p));
    }
    FLines.push_back(line);
  }

private:
  // A point that is not among the vertices is left out.
  static void AddNumber(std::string& Line, int Position) {
    if (Position >= 0) Line += " " + std::to_string(Position + 1);
  }

  const TVertexList& FVertices;
  const TVertexList& FMirrored;
  bool FDrawMirror;
  std::vector<std::string>& FLines;
};

}  // namespace

void TVeskSubdivisionSurface::ExportObj(bool ControlNet, std::vector<std::string>& Lines) {
  if (!Build) Rebuild();
  Lines.push_back("# VESK!hull model");
  // Without a refined mesh its points are those of the control net.
  const TVertexList vertices = ControlNet || Points.Count() == 0 ? TVertexList(FControlPoints) : TVertexList(Points);
  TVertexList mirrored;
  for (const TVesksubdivisionPoint* p : vertices.Points()) {
    const T3DCoordinate& c = p->FGetCoordinate();
    Lines.push_back(VertexLine(c.Y, c.Z, c.X));
    if (OnMirroredSide(p)) mirrored.Add(p);
  }
  if (DrawMirror)
    for (const TVesksubdivisionPoint* p : mirrored.Points()) {
      const T3DCoordinate& c = p->FGetCoordinate();
      Lines.push_back(VertexLine(-c.Y, c.Z, c.X));
    }
  TFaceWriter writer(vertices, mirrored, DrawMirror, Lines);
  for (const TVeskSubdivisionControlFace* face : FControlFaces) {
    const TVeskSubdivisionLayer* layer = face->FGetLayer();
    if (!layer || !layer->FGetVisible()) continue;
    if (ControlNet) {
      writer.Write(*face, layer->FGetSymmetric());
      continue;
    }
    for (const TVeskSubdivisionFace* child : face->Children) writer.Write(*child, layer->FGetSymmetric());
  }
}
