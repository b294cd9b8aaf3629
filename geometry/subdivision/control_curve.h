#pragma once
// A control curve: a line drawn along a chain of control points that follows the
// surface through refinement. Points holds the control points in order (the data
// slot of each holds the refined point that currently stands for it); RefinedPoints
// the points along the curve at the current level; Spline is what is drawn.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/faster_list.h"
#include "geometry/subdivision/base.h"

class TVeskFileBuffer;
class TVeskSpline;
class TVesksubdivisionPoint;
class TVeskSubdivisionControlPoint;
class TVeskSubdivisionEdge;
class TVeskViewport;

class TVeskSubdivisionControlCurve : public TVeskSubdivisionBase {
public:
  explicit TVeskSubdivisionControlCurve(TVeskSubdivisionSurface* AOwner);
  ~TVeskSubdivisionControlCurve() override;

  void Clear();
  void AddPoint(TVeskSubdivisionControlPoint* P);
  int FGetNumberOfControlPoints() const { return Points.Count(); }
  TVeskSubdivisionControlPoint* FGetControlPoint(int Index) const { return Points.GetItem(Index); }

  bool FGetBuild() const { return Build; }
  void FSetBuild(bool Value) { Build = Value; }
  bool FGetSelected() const { return FSelected; }
  void FSetSelected(bool Value);
  uint32_t FGetColor() const;
  bool FGetVisible() const;

  // Puts New between P1 and P2 wherever they follow each other (either order).
  void InsertControlPoint(TVeskSubdivisionControlPoint* P1, TVeskSubdivisionControlPoint* P2,
                          TVeskSubdivisionControlPoint* New);
  void InsertEdgePoint(TVesksubdivisionPoint* P1, TVesksubdivisionPoint* P2, TVesksubdivisionPoint* New);
  // The spline through the refined points, with knuckles at corners and where the
  // curve crosses a crease line over smooth edges.
  void Rebuild();
  // Makes the control edges between consecutive points carry this curve.
  void AttachToEdges();
  // Removes the curve from the surface and from its edges; the surface frees it when
  // the outermost operation returns. A curve that has left the surface stays as it is.
  void Delete();
  // Splits the curve at a control edge of it into the parts before and after, which
  // replace it as Delete does. Nothing happens when the edge is not on the curve.
  void DeleteEdge(TVeskSubdivisionEdge* Edge);

  // The spline in the curve's colour, with the curvature comb when selected; in the
  // body plan cut at the split section with the aft part mirrored.
  void Draw(TVeskViewport& Viewport);
  int32_t DistanceToCursor(int32_t X, int32_t Y, TVeskViewport& Viewport);
  void ExportDXF(std::vector<std::string>& Strings);

  void LoadBinary(TVeskFileBuffer& Buffer);
  void SaveBinary(TVeskFileBuffer& Buffer) const;

  TFasterList<TVeskSubdivisionControlPoint> Points;
  TFasterList<TVesksubdivisionPoint> RefinedPoints;
  std::unique_ptr<TVeskSpline> Spline;
  bool Build = false;

private:
  friend class TVeskSubdivisionSurface;
  void DetachFromEdges();
  // Negates y of every point of the spline; twice restores it.
  void MirrorSpline();
  void DrawBodyPlanSplit(TVeskViewport& Viewport);
  bool FSelected = false;  // mirrors membership of SelectedControlCurves
};
