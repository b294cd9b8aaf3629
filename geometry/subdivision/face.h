#pragma once
// Faces of the subdivision surface: TVeskSubdivisionFace is an ordered ring of points
// of the refined mesh; TVeskSubdivisionControlFace a face of the control net that
// belongs to a layer and owns the refined faces and interior edges made from it.

#include <string>
#include <vector>

#include "foundation/faster_list.h"
#include "foundation/vector_math.h"
#include "geometry/subdivision/base.h"

class TVeskFileBuffer;
class TVesksubdivisionPoint;
class TVeskSubdivisionEdge;
class TVeskSubdivisionControlEdge;
class TVeskSubdivisionControlPoint;
class TVeskViewport;

class TVeskSubdivisionFace : public TVeskSubdivisionBase {
public:
  // Inline: a refinement makes a hundred thousand of them in one loop.
  explicit TVeskSubdivisionFace(TVeskSubdivisionSurface* AOwner) : TVeskSubdivisionBase(AOwner) {}
  ~TVeskSubdivisionFace() override = default;

  virtual void Clear();

  int FGetNumberOfPoints() const { return Points.Count(); }
  TVesksubdivisionPoint* FGetPoint(int Index) const { return Points.GetItem(Index); }
  int IndexOfPoint(const TVesksubdivisionPoint* P) const { return Points.IndexOf(P); }
  // Appends P and lists the face among P's faces.
  void AddPoint(TVesksubdivisionPoint* P);
  void FlipNormal();

  T3DCoordinate FGetFaceCenter() const;
  T3DCoordinate FGetFaceNormal() const;
  float FGetArea() const;

  // In order around the face; consecutive points (and the last and the first) are
  // joined by edges that list the face.
  TFasterList<TVesksubdivisionPoint> Points;
};

class TVeskSubdivisionControlFace : public TVeskSubdivisionFace {
public:
  explicit TVeskSubdivisionControlFace(TVeskSubdivisionSurface* AOwner);
  ~TVeskSubdivisionControlFace() override;

  void Clear() override;
  // Destroys the refined faces and interior edges made from this face.
  void ClearChildren();

  int FGetNumberOfChildren() const { return Children.Count(); }
  TVeskSubdivisionFace* FGetChild(int Index) const { return Children.GetItem(Index); }
  int FGetNumberOfControlEdges() const { return ControlEdgeEdges.Count(); }
  TVeskSubdivisionEdge* FGetControlEdge(int Index) const { return ControlEdgeEdges.GetItem(Index); }
  int FGetNumberOfInteriorEdges() const { return InteriorEdges.Count(); }
  TVeskSubdivisionEdge* FGetInteriorEdge(int Index) const { return InteriorEdges.GetItem(Index); }

  bool FGetSelected() const { return FSelected; }
  void FSetSelected(bool Value);
  bool FGetVisible() const;
  TVeskSubdivisionLayer* FGetLayer() const { return FLayer; }
  void FSetLayer(TVeskSubdivisionLayer* Layer);

  // The control edge of side I (from point I to point I+1, cyclic), or nil.
  TVeskSubdivisionControlEdge* SideEdge(int I) const;

  void CalcExtents();
  // Wireframe views: the refined edges of the face and, when selected, its normals.
  // Shaded views: DrawShaded.
  void Draw(TVeskViewport& Viewport) const;
  // The refined faces as lit triangles in the viewport's shaded mode: flat (with the
  // part under the waterline in its own colour when the surface asks for it), zebra
  // stripes, developability or Gaussian curvature.
  void DrawShaded(TVeskViewport& Viewport) const;
  // Every refined corner in the spectrum colour of its Gaussian curvature, scaled by
  // the surface's largest and smallest value.
  void DrawCurvature(TVeskViewport& Viewport, float MaxValue, float MinValue) const;
  // Pixels to the nearest interior edge; 1000000 unless interior edges are shown.
  int32_t DistanceToCursor(int32_t X, int32_t Y, const TVeskViewport& Viewport, T3DCoordinate& P) const;
  // Removes the face from the net with the sides and points only it used and hands
  // it to the surface, which frees it when the outermost operation returns; a face
  // that has left the net already stays as it is.
  void Delete();
  // Splits the face along a new edge from P1 to P2 into two faces that replace it
  // (this face is deleted); nil when the points are joined already.
  TVeskSubdivisionControlEdge* InsertEdge(TVeskSubdivisionControlPoint* P1, TVeskSubdivisionControlPoint* P2);
  void SelectConnected();

  void LoadBinary(TVeskFileBuffer& Buffer);
  void SaveBinary(TVeskFileBuffer& Buffer) const;
  // Appends the face as DXF entities on its layer's layer: a quad as one polygon
  // mesh over its refined points, any other face one 3DFACE per refined face; each
  // followed by its mirror image when the layer is symmetric and the surface draws
  // both sides. The surface must be built.
  void ExportDXF(std::vector<std::string>& Strings);

  // Refined data of the current level (filled by refinement, emptied by ClearChildren).
  TFasterList<TVeskSubdivisionFace> Children;       // owned
  TFasterList<TVeskSubdivisionEdge> InteriorEdges;  // owned
  TFasterList<TVeskSubdivisionEdge> ControlEdgeEdges;  // owned by the surface's refined Edges
  TFasterList<TVesksubdivisionPoint> RefinedPoints;    // distinct points of the children, sorted
  T3DCoordinate Min, Max;

private:
  friend class TVeskSubdivisionLayer;
  friend class TVeskSubdivisionSurface;
  TVeskSubdivisionLayer* FLayer = nullptr;  // the face is in FLayer's face list exactly when set
  bool FSelected = false;                   // mirrors membership of SelectedControlFaces
};
