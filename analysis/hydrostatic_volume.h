#pragma once
// The submerged body of the hydrostatic layers below a waterplane, integrated
// straight from the refined faces: volume and its moment as tetrahedra against a
// point of the waterplane (so the waterplane cap adds nothing and needs no
// triangulation), the wetted surface, and the boxes of the submerged points and of
// the points on the waterplane in the floating frame.
//
// It also tells whether the waterplane lies above the whole hull, and whether the
// wetted surface really bounds a body together with its waterplane cap: the
// vector area of a closed surface is zero, so the vector area of the wetted faces
// must equal that of the cap, which follows from the waterline edges alone; and
// the volume it encloses must not depend on how it is measured.
// A hole below the water, a face turned the wrong way or a one-sided
// hull not flagged symmetric break that balance. Faces whose neighbour runs their
// shared edge the same way are caught on the control net as well.

#include <algorithm>
#include <cstddef>
#include <vector>

#include "foundation/vector_math.h"

class TVeskFaceCorners;
class TVeskShipToEarth;
class TVeskSubdivisionControlFace;
class TVeskSubdivisionFace;
class TVeskSubdivisionLayer;

struct TVeskSubmergedBody {
  long double Volume = 0;
  // Of the volume about the reference point of the waterplane.
  long double Moment[3] = {0, 0, 0};
  long double WettedSurface = 0;
  // A face was taken whole, or a clipped face kept a polygon.
  bool InWater = false;
  // A layer's box is not wholly below the waterplane.
  bool ReachesWaterplane = false;
  bool SubmergedFound = false;
  bool WaterlineFound = false;
  // Floating frame.
  T3DCoordinate SubmergedMin{}, SubmergedMax{};
  T3DCoordinate WaterlineMin{}, WaterlineMax{};
  // Vector area of the wetted faces and the waterplane cap together.
  long double Closure[3] = {0, 0, 0};
  // The volume again, from the same closed surface by the divergence theorem with
  // the fields (x, 0, 0), (0, y, 0) and (0, 0, z): holes that balance each other
  // in the vector area (the two sides of a symmetric layer) do not here.
  long double FieldVolume[3] = {0, 0, 0};
  // Of the largest distance of a submerged point from the reference point.
  double SquaredReach = 0;
  // Two control faces of the hydrostatic layers run a shared edge the same way.
  bool OppositeNeighbours = false;

  long double ClosureLength() const;
  // Every point of the layers lies below the waterplane.
  bool WhollySubmerged() const { return InWater && !ReachesWaterplane; }
  // The balance fails by more than rounding can explain.
  bool Leaks() const;
};

class TVeskSubmergedIntegrator {
public:
  // R is a point of Plane; Frame takes points into the floating frame.
  TVeskSubmergedIntegrator(const TVeskPlane& Plane, const T3DCoordinate& R, const TVeskShipToEarth& Frame);

  // Its faces, and for a symmetric layer their mirror image as well.
  void AddLayer(const TVeskSubdivisionLayer& Layer);
  // The part of one refined face below the waterplane, as a face the waterplane
  // may cross (for the sweep over drafts, which takes whole faces from its table):
  // its Count corners, mirrored already where Mirror is set.
  void AddFacePart(const T3DCoordinate* Corners, std::size_t Count, bool Mirror);
  TVeskSubmergedBody& Result() { return Body; }
  // Some neighbour in a hydrostatic layer runs a shared edge the same way.
  static bool TurnedAgainstNeighbour(const TVeskSubdivisionControlFace& Face);
  const TVeskSubmergedBody& Result() const { return Body; }

private:
  // The side of the waterplane the layer's box (or its mirror image's) lies on.
  TVeskSurfaceClassification SideOfLayer(const TVeskSubdivisionLayer& Layer, bool Mirror);
  void AddControlFace(const TVeskSubdivisionControlFace& Face, bool Mirror, bool Whole);
  void AddWholeFaces(const TVeskFaceCorners& Refined, bool Mirror, bool Register);
  // The part below the waterplane of the face whose N corners are in Corners.
  void ClipCorners(std::size_t N, bool Mirror);
  void AddCapEdge(const T3DCoordinate& A, const T3DCoordinate& B);
  void RegisterPoints(const T3DCoordinate* P, const float* Distances, std::size_t Count);
  void CheckNeighbours(const TVeskSubdivisionControlFace& Face);
  float Distance(const T3DCoordinate& P) const;

  // What the refined faces of one control face add; FieldVolume three times over,
  // so that a triangle's share takes no division.
  struct TPartialSums {
    double Volume = 0, WettedSurface = 0;
    double Moment[3] = {0, 0, 0}, Closure[3] = {0, 0, 0}, FieldVolume[3] = {0, 0, 0};
  };
  void FlushPart();
  static void AddFan(TPartialSums& Part, const T3DCoordinate& R, const T3DCoordinate* Points, std::size_t Count,
                     bool Mirror);

  TVeskPlane Plane;
  T3DCoordinate R;
  TPartialSums Part;
  const TVeskShipToEarth& Frame;
  TVeskSubmergedBody Body;
  // Reused for every face: its corners (mirrored where asked), for a clipped face
  // their distances and the polygon below the water, and the points in the
  // floating frame.
  std::vector<T3DCoordinate> Corners, Polygon, Earth;
  std::vector<float> CornerDistances, PolygonDistances;
};

// Starts the box Min..Max at P, or widens it by P, as UpdateMinMax does; inline,
// as the integrations do it for every refined point.
inline void WidenBox(const T3DCoordinate& P, bool& Found, T3DCoordinate& Min, T3DCoordinate& Max) {
  if (!Found) {
    Min = Max = P;
    Found = true;
    return;
  }
  // Component by component, which keeps a box in registers.
  Min = T3DCoordinate{std::min(Min.X, P.X), std::min(Min.Y, P.Y), std::min(Min.Z, P.Z)};
  Max = T3DCoordinate{std::max(Max.X, P.X), std::max(Max.Y, P.Y), std::max(Max.Z, P.Z)};
}

// Mirror image in the centre plane.
inline T3DCoordinate MirrorY(const T3DCoordinate& P) { return T3DCoordinate{P.X, -P.Y, P.Z}; }
