// The control net as DXF polygon meshes and 3D faces.

#include "foundation/geometry_utils.h"
#include "geometry/dxf_output.h"
#include "geometry/subdivision/face.h"
#include "geometry/subdivision/layer.h"
#include "geometry/subdivision/patches.h"
#include "geometry/subdivision/point.h"
#include "geometry/subdivision/surface.h"

namespace {

struct TDxfLayerStyle {
  std::string Name;
  int Colour = 7;
  // The mirror image is written as well.
  bool Mirror = false;
};

TDxfLayerStyle StyleOf(const TVeskSubdivisionLayer* Layer) {
  TDxfLayerStyle Style;
  Style.Colour = NearestDxfColorIndex(TVeskSubdivisionLayer::FGetColor(Layer));
  if (!Layer) return Style;
  Style.Name = DxfLayerName(Layer->FGetName());
  Style.Mirror = Layer->FGetSymmetric() && Layer->Surface && Layer->Surface->DrawMirror;
  return Style;
}

// The grid of refined points over Patch, empty when it does not cover the patch.
std::vector<TVeskCoordinateArray> PointGrid(TVeskSubdivisionSurface& Surface, const TVeskFaceGrid& Patch) {
  int32_t Columns = 0, Rows = 0;
  TVeskSubdivisionGrid Grid;
  if (!Surface.BuildPatchGrid(Patch, Columns, Grid, Rows)) return {};
  std::vector<TVeskCoordinateArray> Coordinates;
  for (const auto& Row : Grid) {
    TVeskCoordinateArray& Line = Coordinates.emplace_back();
    for (const TVesksubdivisionPoint* P : Row) Line.push_back(P->FGetCoordinate());
  }
  return Coordinates;
}

void WriteMesh(TVeskDxfLines& Strings, const TDxfLayerStyle& Style, const std::vector<TVeskCoordinateArray>& Grid) {
  DxfPolygonMesh(Strings, Style.Name, Style.Colour, Grid, false);
  if (Style.Mirror) DxfPolygonMesh(Strings, Style.Name, Style.Colour, Grid, true);
}

void WriteFace(TVeskDxfLines& Strings, const TDxfLayerStyle& Style, const TVeskCoordinateArray& Corners) {
  Dxf3DFace(Strings, Style.Name, Style.Colour, Corners, false);
  if (Style.Mirror) Dxf3DFace(Strings, Style.Name, Style.Colour, Corners, true);
}

TVeskCoordinateArray CornersOf(const TVeskSubdivisionFace& Face) {
  TVeskCoordinateArray Corners;
  for (const TVesksubdivisionPoint* P : Face.Points) Corners.push_back(P->FGetCoordinate());
  return Corners;
}

}  // namespace

void TVeskSubdivisionControlFace::ExportDXF(std::vector<std::string>& Strings) {
  const TDxfLayerStyle Style = StyleOf(FLayer);
  if (FGetNumberOfPoints() == 4 && Owner) {
    TVeskFaceGrid Patch;
    Patch.Faces = {{this}};
    Patch.Columns = Patch.Rows = 1;
    const std::vector<TVeskCoordinateArray> Grid = PointGrid(*Owner, Patch);
    if (!Grid.empty()) return WriteMesh(Strings, Style, Grid);
  }
  for (const TVeskSubdivisionFace* Child : Children) {
    const TVeskCoordinateArray Corners = CornersOf(*Child);
    if (Corners.size() <= 4) {
      WriteFace(Strings, Style, Corners);
      continue;
    }
    // A 3DFACE holds four corners at most: a larger refined face goes as its fan.
    for (size_t K = 2; K < Corners.size(); ++K) WriteFace(Strings, Style, {Corners[0], Corners[K - 1], Corners[K]});
  }
}

void TVeskSubdivisionLayer::ExportDXF(std::vector<std::string>& Strings) {
  if (!FVisible || !Surface) return;
  TFasterList<TVeskSubdivisionLayer> Only;
  Only.Add(this);
  int32_t Count = 0;
  TVeskFaceArray Patches;
  Surface->ExtractPatches(Only, Count, Patches);
  const TDxfLayerStyle Style = StyleOf(this);
  for (const TVeskFaceGrid& Patch : Patches) {
    const bool SingleQuad = Patch.Columns == 1 && Patch.Rows == 1 && Patch.Faces[0][0] &&
                            Patch.Faces[0][0]->FGetNumberOfPoints() == 4;
    if (Patch.Columns > 1 || Patch.Rows > 1 || SingleQuad) {
      const std::vector<TVeskCoordinateArray> Grid = PointGrid(*Surface, Patch);
      if (!Grid.empty()) {
        WriteMesh(Strings, Style, Grid);
        continue;
      }
    }
    for (const auto& Row : Patch.Faces)
      for (TVeskSubdivisionControlFace* Face : Row)
        if (Face) Face->ExportDXF(Strings);
  }
}
