#pragma once
// Edges of the subdivision surface: TVeskSubdivisionEdge joins two points of the
// refined mesh, TVeskSubdivisionControlEdge two points of the control net. The
// crease flag makes refinement keep the line sharp; the number of crease edges at a
// point decides the point's vertex type.

#include <cstdint>

#include "foundation/faster_list.h"
#include "foundation/vector_math.h"
#include "geometry/subdivision/base.h"

class TVeskFileBuffer;
class TVesksubdivisionPoint;
class TVeskSubdivisionControlPoint;
class TVeskSubdivisionFace;
class TVeskSubdivisionControlCurve;
class TVeskViewport;

class TVeskSubdivisionEdge : public TVeskSubdivisionBase {
public:
  // Inline: a refinement makes a hundred thousand of them in one loop.
  explicit TVeskSubdivisionEdge(TVeskSubdivisionSurface* AOwner) : TVeskSubdivisionBase(AOwner) {}
  ~TVeskSubdivisionEdge() override = default;

  void Clear();

  int FGetNumberOfFaces() const { return Faces.Count(); }
  TVeskSubdivisionFace* FGetFace(int Index) const { return Faces.GetItem(Index); }
  void AddFace(TVeskSubdivisionFace* Face);
  // An edge left with one face becomes a crease; one left with none loses its crease.
  void DeleteFace(TVeskSubdivisionFace* Face);
  void SwapNodes();

  // Position in the surface's refined Edges, else in ControlEdges, else 0.
  virtual int FGetIndex() const;
  virtual bool FGetIsLeak() const;
  // Also recomputes the vertex types of both end points and unbuilds the surface.
  virtual void FSetCrease(bool Value);
  virtual void Assign(const TVeskSubdivisionEdge& Edge);
  // Pixels from (X, Y) to the edge as drawn, with P the nearest point of the edge.
  virtual int32_t DistanceToCursor(int32_t X, int32_t Y, const TVeskViewport& Viewport, T3DCoordinate& P) const;
  // The caller has set the pen; Mirror draws the edge a second time with y negated.
  virtual void Draw(bool Mirror, TVeskViewport& Viewport) const;

  // The edge that continues this one straight on beyond its start / end point, or nil.
  TVeskSubdivisionEdge* PreviousEdge() const;
  TVeskSubdivisionEdge* NextEdge() const;
  TVesksubdivisionPoint* OtherPoint(const TVesksubdivisionPoint* P) const {
    return P == StartPoint ? EndPoint : StartPoint;
  }

  TVesksubdivisionPoint* StartPoint = nullptr;
  TVesksubdivisionPoint* EndPoint = nullptr;
  TFasterList<TVeskSubdivisionFace> Faces;  // each once
  bool Crease = false;       // stored directly by readers and refinement; FSetCrease keeps the rules
  bool ControlEdge = false;  // a control edge, or a refined edge lying on one
  TVeskSubdivisionControlCurve* Curve = nullptr;

private:
  TVeskSubdivisionEdge* ContinuationAt(TVesksubdivisionPoint* P) const;
};

class TVeskSubdivisionControlEdge : public TVeskSubdivisionEdge {
public:
  explicit TVeskSubdivisionControlEdge(TVeskSubdivisionSurface* AOwner);
  ~TVeskSubdivisionControlEdge() override;

  int FGetIndex() const override;  // position in ControlEdges, -1 when absent
  bool FGetIsLeak() const override;
  int32_t DistanceToCursor(int32_t X, int32_t Y, const TVeskViewport& Viewport, T3DCoordinate& P) const override;
  // Visible edges only, in their own colour; wireframe views only.
  void Draw(bool Mirror, TVeskViewport& Viewport) const override;

  bool FGetSelected() const { return FSelected; }
  void FSetSelected(bool Value);
  uint32_t FGetColor() const;
  bool FGetVisible() const;

  TVeskSubdivisionControlPoint* ControlStart() const;
  TVeskSubdivisionControlPoint* ControlEnd() const;

  // Merges the two faces on the edge into one; does nothing unless the edge has two
  // faces and both ends have more than two edges.
  void Collapse();
  // Removes the edge and the faces on it; an end point left without edges goes too.
  // The surface frees the edge when the outermost operation returns; an edge that
  // has left the net already stays as it is.
  void Delete();
  // Splits the edge at P; returns the new control point. The caller unbuilds the surface.
  TVeskSubdivisionControlPoint* InsertControlPoint(const T3DCoordinate& P);
  void SelectEdgeLoop();

  void LoadBinary(TVeskFileBuffer& Buffer);
  void SaveBinary(TVeskFileBuffer& Buffer) const;

private:
  friend class TVeskSubdivisionSurface;
  // Carries this edge's selection along the straight line of edges beyond Point.
  void CarryLoop(TVesksubdivisionPoint* Point, bool AtStart);
  bool FSelected = false;  // mirrors membership of the surface's SelectedControlEdges
};
