#pragma once
// geometry/plates: developed plates, the flat shapes of the hull's developable
// layers as the plate shop cuts them.
//
//   developed_patch.h, .cpp      TVeskDevelopedPatch: fields, copying, the layout
//                                transform (rotation, translation, mirror), box, errors
//   unroll.cpp                   Unroll and the layout of one seed
//   patch_lines.cpp              the model's lines on the plate, the boundary as text
//   developed_patch_drawing.cpp  drawing and picking
//   layer_unroll.cpp             TVeskSubdivisionLayer::Unroll: a layer's plates
//
// TVeskDevelopedPatch: one edge-connected group of control faces of a layer,
// unrolled triangle by triangle into the plane. Every new point is put at its true
// distances from two points already placed, so a developable surface comes out
// true; a doubly curved one keeps per edge how much longer or shorter it came out
// flat and per face how its flat area differs. Of several start faces the layout
// with the smallest error is kept, then turned into its smallest box.
//
// A plate works on the refined mesh of its layer's surface: its lists point into
// that mesh, so it is valid only until the surface is refined again. Whoever makes
// plates releases them before the model can change.

#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <utility>
#include <string>
#include <vector>

#include "foundation/faster_list.h"
#include "foundation/unit_conversion.h"
#include "foundation/vector_math.h"
#include "geometry/curves/spline.h"
#include "platform/canvas.h"

class TVeskSubdivisionControlFace;
class TVeskSubdivisionEdge;
class TVeskSubdivisionFace;
class TVeskSubdivisionLayer;
class TVesksubdivisionPoint;
class TVeskViewport;

// A face point that is not among the plate's points: the drawing of this plate
// ends (the mesh changed under it).
class EUnrolledPointMissing : public std::runtime_error {
public:
  EUnrolledPointMissing() : std::runtime_error("Unrolled point could not be found!") {}
};

using TVeskSplineList = std::vector<std::unique_ptr<TVeskSpline>>;

class TVeskDevelopedPatch {
public:
  explicit TVeskDevelopedPatch(TVeskSubdivisionLayer* ALayer);
  ~TVeskDevelopedPatch();
  TVeskDevelopedPatch(const TVeskDevelopedPatch&) = delete;
  TVeskDevelopedPatch& operator=(const TVeskDevelopedPatch&) = delete;

  // Every field back to its first value except the layer, MirrorPlane and
  // JoinedWithMirror; the lines are destroyed.
  void Clear();

  // Builds and lays out the plate from control faces (their refined children).
  // Without a refined face the user is told "Seed could not be found!" and the
  // plate has no layout.
  void Unroll(const TFasterList<TVeskSubdivisionControlFace>& ControlFaces);
  // Copies Source's faces, layout and switches; FlipY makes the mirror image (the
  // other side's twin of a plate of a symmetric layer). The layer, Visible, the
  // lines, the mirror join, the grid spacings and Units stay.
  void Assign(const TVeskDevelopedPatch& Source, bool FlipY);
  // The lines in which Plane cuts the plate's faces, in the flat shape; a station,
  // buttock, waterline or diagonal plane by its normal, other planes are ignored.
  void AddIntersection(const TVeskPlane& Plane, TColor Color);
  // Appends an empty line, "Boundary coordinates for: <name>" and the outline's
  // laid-out points, measured from their lower left corner, one "x y" line each.
  void ExportBoundary(std::vector<std::string>& Strings) const;

  // The largest and smallest signed edge error, 0 without edges.
  double FGetMaxEdgeError() const;
  double FGetMinEdgeError() const;
  bool FGetDrawErrorEdges() const { return ShowInteriorEdges && ShowErrorEdges; }
  // True once a layout gave every point an unrolled position.
  bool FGetHasLayout() const;

  // --- layout transform -------------------------------------------------------
  // The centre of Min2D .. Max2D, about which the plate turns.
  T2DCoordinate FGetCenter() const;
  // The laid-out position of an unrolled point (z = 0).
  T3DCoordinate PlacePoint(const T2DCoordinate& P) const;
  // The laid-out position of point Index of Points, and of its mirror image in
  // MirrorPlane. Throws std::out_of_range for an index without a position.
  T3DCoordinate FGetPlacedPoint(int Index) const;
  T3DCoordinate FGetPlacedMirrorPoint(int Index) const;
  float FGetRotation() const { return FRotation; }
  void FSetRotation(float Degrees);
  T2DCoordinate FGetTranslation() const { return FTranslation; }
  void FSetTranslation(const T2DCoordinate& Value) { FTranslation = Value; }
  bool FGetMirror() const { return FMirror; }
  // Flips the plate about the horizontal centre line of its laid-out box, which
  // stays where it is; nothing for a plate joined with its mirror image.
  void FSetMirror(bool Value);
  // The laid-out box (z = 0); -1 .. 1 without a layout.
  void Extents(T3DCoordinate& AMin, T3DCoordinate& AMax) const;

  // --- drawing and picking (developed_patch_drawing.cpp) -----------------------------
  // Draws the plate as its switches say. Throws EUnrolledPointMissing when a face
  // point has no unrolled position; what was drawn until then stays.
  void DrawDevelopedPatch(TVeskViewport& Viewport);
  // Pixels from (X, Y) to the nearest edge as drawn (mirror image included);
  // 1000000 without edges.
  int32_t DistanceToCursor(int32_t X, int32_t Y, const TVeskViewport& Viewport) const;

  // --- what the unrolling made (read only) -------------------------------------------
  TVeskSubdivisionLayer* FGetLayer() const { return FLayer; }
  // The refined points and edges of the plate's faces, in reference order.
  const TFasterList<TVesksubdivisionPoint>& FGetPoints() const { return FPoints; }
  const TFasterList<TVeskSubdivisionEdge>& FGetEdges() const { return FEdges; }
  // The refined faces in the order the last layout placed them.
  const TFasterList<TVeskSubdivisionFace>& FGetFaces() const { return FFaces; }
  // The edges with one face of the plate, in the order of FGetEdges.
  const TFasterList<TVeskSubdivisionEdge>& FGetBoundaryEdges() const { return FBoundaryEdges; }
  // The points that get a coordinate text: plate corners and corner-type points.
  const TFasterList<TVesksubdivisionPoint>& FGetCornerPoints() const { return FCornerPoints; }
  // The unrolled position of each point, same index.
  const std::vector<T2DCoordinate>& FGetPoints2D() const { return FPoints2D; }
  // The corners of face Face of FGetFaces as positions in FGetPoints, in the
  // face's order (-1 for a corner that is not the plate's); none without a layout.
  std::span<const int> FGetFaceCorners(int Face) const;
  // The ends of edge Edge of FGetEdges as positions in FGetPoints (-1: not the plate's).
  std::pair<int, int> FGetEdgeEnds(int Edge) const;
  // Per edge: flat length minus true length.
  const std::vector<double>& FGetEdgeErrors() const { return FEdgeErrors; }
  const TVeskSplineList& FGetStations() const { return FStations; }
  const TVeskSplineList& FGetWaterlines() const { return FWaterlines; }
  const TVeskSplineList& FGetButtocks() const { return FButtocks; }
  const TVeskSplineList& FGetDiagonals() const { return FDiagonals; }
  // The plate crosses the centre plane and is shown joined with its mirror image
  // in MirrorPlane (upright through its straight centre-line edge).
  bool FGetJoinedWithMirror() const { return FJoinedWithMirror; }
  const TVeskPlane& FGetMirrorPlane() const { return FMirrorPlane; }
  // The box of the unrolled points (mirror images included when joined).
  T2DCoordinate FGetMin2D() const { return FMin2D; }
  T2DCoordinate FGetMax2D() const { return FMax2D; }
  // Of the last layout: the largest |flat - true| face area and the sum of the
  // signed differences.
  double MaxAreaError = 0;
  double TotalAreaError = 0;
  // Seed layouts tried by the last Unroll.
  int32_t NumberOfIterations = 0;

  // --- name and display switches, set by the viewer before each drawing ----------
  std::string Name;
  float GridSpacingX = 1;
  float GridSpacingY = 1;
  TVeskUnitSystem Units = usMetric;
  bool Visible = true;
  bool ShowFillColor = true;
  bool ShowPartName = true;
  bool Selected = false;
  bool ShowInteriorEdges = true;
  bool ShowStations = true;
  bool ShowButtocks = true;
  bool ShowDiagonals = true;
  bool ShowWaterlines = true;
  bool ShowErrorEdges = true;
  bool ShowDimensions = true;
  bool ShowSubmergedArea = true;

private:
  struct TSeedLayout {
    double Quality = 0;
    int TurnedFace = -1;  // in FPlateFaces
  };
  // The plate's mesh as positions, made once per Unroll, so that the layouts of
  // the seeds work on arrays: per face of FPlateFaces its corners (in FPoints), the
  // other plate faces across its sides and its true area; per edge of FEdges its
  // ends and true length.
  struct TMeshIndex {
    std::vector<int> CornerStart, Corners;
    std::vector<int> NeighbourStart, Neighbours;
    std::vector<double> Areas;
    std::vector<int> EdgeEnds;  // two per edge, -1 for an end that is not the plate's
    std::vector<long double> EdgeLengths;
    // Where each point and face is in FPoints and FPlateFaces; only while unrolling.
    std::unordered_map<const TVesksubdivisionPoint*, int> PointAt;
    std::unordered_map<const TVeskSubdivisionFace*, int> FaceAt;
  };
  // unroll.cpp
  void CollectMesh(const TFasterList<TVeskSubdivisionControlFace>& ControlFaces);
  void IndexMesh();
  std::vector<int> SeedCandidates() const;
  TSeedLayout LayOut(int Seed);
  void MeasureErrors(double& LargestEdgeError);
  void FindBoundaryEdges();
  void FindHull();
  void TurnIntoSmallestBox();
  void JoinWithMirror();
  bool StraightCentreLine(const std::vector<TVeskSubdivisionEdge*>& CentreLine);
  void FindCornerPoints();
  // Faces of the plate (FPlateFaces) around P, and where a face is among them (-1: not the plate's).
  int PlateFaceCount(const TVesksubdivisionPoint* P) const;
  int PlateFaceIndex(const TVeskSubdivisionFace* Face) const;
  // patch_lines.cpp
  TVeskSplineList* LinesFor(const TVeskPlane& Plane);

  // The index of P in Points when it has an unrolled position, else -1.
  int PositionIndex(const TVesksubdivisionPoint* P) const;
  // The same for an index of the mesh index.
  int Positioned(int Index) const { return Index >= 0 && static_cast<size_t>(Index) < FPoints2D.size() ? Index : -1; }
  void SetBoxOfPoints2D();
  T2DCoordinate MirrorOf(const T2DCoordinate& P) const;
  // The laid-out position of an unrolled (or mirrored) point, y negated first
  // while the plate is mirrored on its own.
  T3DCoordinate PlaceWithMirrorRule(T2DCoordinate P) const;
  void DestroyLines();

  TVeskSubdivisionLayer* FLayer;
  TFasterList<TVesksubdivisionPoint> FPoints;
  TFasterList<TVeskSubdivisionEdge> FEdges;
  TFasterList<TVeskSubdivisionFace> FFaces;
  // The plate's faces in reference order, for membership tests, and which of
  // them each entry of FFaces is.
  TFasterList<TVeskSubdivisionFace> FPlateFaces;
  std::vector<int> FLayoutOrder;
  TMeshIndex FIndex;
  // The unrolled points on the convex hull of the plate: the laid-out box is theirs.
  std::vector<int> FHull;
  TFasterList<TVeskSubdivisionEdge> FBoundaryEdges;
  TVeskSplineList FStations, FWaterlines, FButtocks, FDiagonals;
  TFasterList<TVesksubdivisionPoint> FCornerPoints;
  float FRotation = 0;
  float FRotationCos = 1;
  float FRotationSin = 0;
  TVeskPlane FMirrorPlane;
  bool FJoinedWithMirror = false;
  T2DCoordinate FMin2D, FMax2D;
  T2DCoordinate FTranslation;
  std::vector<T2DCoordinate> FPoints2D;
  std::vector<double> FEdgeErrors;
  bool FMirror = false;
};
