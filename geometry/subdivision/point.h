#pragma once
// Points of the subdivision surface: TVesksubdivisionPoint is a point of the refined
// mesh, TVeskSubdivisionControlPoint a point of the control net that the user moves,
// selects, locks, collapses and deletes.

#include <cstdint>

#include "foundation/faster_list.h"
#include "foundation/vector_math.h"
#include "geometry/subdivision/base.h"

class TVeskFileBuffer;
class TVeskSubdivisionFace;
class TVeskSubdivisionEdge;
class TVeskViewport;

class TVesksubdivisionPoint : public TVeskSubdivisionBase {
public:
  // Inline: a refinement makes a hundred thousand of them in one loop.
  explicit TVesksubdivisionPoint(TVeskSubdivisionSurface* AOwner) : TVeskSubdivisionBase(AOwner) {}
  ~TVesksubdivisionPoint() override = default;

  void Clear();

  const T3DCoordinate& FGetCoordinate() const { return FCoordinate; }
  virtual void FSetCoordinate(const T3DCoordinate& P);
  // Position in the surface's refined Points (the control point: in ControlPoints); -1 when absent.
  virtual int FGetIndex() const;

  int FGetNumberOfFaces() const { return Faces.Count(); }
  TVeskSubdivisionFace* FGetFace(int Index) const { return Faces.GetItem(Index); }
  int FGetNumberOfEdges() const { return Edges.Count(); }
  TVeskSubdivisionEdge* FGetEdge(int Index) const { return Edges.GetItem(Index); }
  int IndexOfFace(const TVeskSubdivisionFace* Face) const { return Faces.IndexOf(Face); }

  // Each adds when not yet present / removes when present.
  void AddFace(TVeskSubdivisionFace* Face);
  void AddEdge(TVeskSubdivisionEdge* Edge);
  void DeleteFace(TVeskSubdivisionFace* Face);
  void DeleteEdge(TVeskSubdivisionEdge* Edge);

  virtual bool FGetIsLeak() const;
  T3DCoordinate FGetVertexNormal() const;
  // The angle defect in degrees, used as the Gaussian curvature of the point.
  float FGetCurvature() const;
  // True when an edge line can run straight through the point.
  bool FGetIsRegularPoint() const;
  // The position of the point after one averaging step over the linearly split
  // mesh around it. Throws std::runtime_error for a face that is neither a
  // triangle nor a quad.
  T3DCoordinate Averaging() const;
  // The position on the limit surface.
  T3DCoordinate FGetLimitPoint() const;
  // The type the point's crease edges give it (a corner stays a corner unless it has
  // two faces or more and exactly two crease edges).
  void UpdateVertexType();

  // The faces having this point among their points, and the edges ending at it;
  // each once, unordered. The net's operations keep them in step with the faces'
  // point lists and the edges' end points.
  TFasterList<TVeskSubdivisionFace> Faces;
  TFasterList<TVeskSubdivisionEdge> Edges;
  TVeskVertexType VertexType = vtRegular;

protected:
  T3DCoordinate FCoordinate;
};

class TVeskSubdivisionControlPoint : public TVesksubdivisionPoint {
public:
  explicit TVeskSubdivisionControlPoint(TVeskSubdivisionSurface* AOwner);
  ~TVeskSubdivisionControlPoint() override;

  // Ignored while Locked; otherwise stores the position and unbuilds the surface.
  void FSetCoordinate(const T3DCoordinate& P) override;
  int FGetIndex() const override;

  bool FGetLocked() const { return Locked; }
  void FSetLocked(bool Value) { Locked = Value; }
  bool FGetSelected() const { return FSelected; }
  void FSetSelected(bool Value);

  bool FGetIsLeak() const override;
  uint32_t FGetColor() const;
  bool FGetVisible() const;
  // Wireframe views only: the shaded views need the depth buffer of the renderer.
  void Draw(TVeskViewport& Viewport) const;
  // Pixels from (X, Y) to the point as drawn; 1000000 when it lies off the view.
  int32_t DistanceToCursor(int32_t X, int32_t Y, const TVeskViewport& Viewport) const;

  // Removes the point and keeps the surface closed around it.
  void Collapse();
  // Removes the point with its edges and the faces on them and hands it to the
  // surface, which frees it when the outermost operation returns
  // (TVeskSurfaceOperation). A point that has left the net already stays as it is.
  void Delete();

  // The record refers to nothing else; the vertex type of a damaged record is read as regular.
  void LoadBinary(TVeskFileBuffer& Buffer);
  void SaveBinary(TVeskFileBuffer& Buffer) const;

  bool Locked = false;

private:
  friend class TVeskSubdivisionSurface;
  friend class TVeskSubdivisionControlEdge;
  void StoreCoordinate(const T3DCoordinate& P);  // bypasses the lock, keeps the point index
  void CollapseInterior();
  void CollapseOnBoundary();
  // Collapses P when it is left in the middle of a chain of two edges between faces.
  static void CollapseInChain(TVeskSubdivisionControlPoint* P);

  bool FSelected = false;  // mirrors membership of the surface's SelectedControlPoints
  // Bookkeeping of the surface's point index (which cell of its grid holds the point).
  bool FIndexed = false;
  uint64_t FCellKey = 0;
};
