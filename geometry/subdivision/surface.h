#pragma once
// geometry/subdivision: the subdivision surface of the hull and the elements of its
// nets. Each element class has a header of its own; the surface's operations are
// spread over files by role.
//
//   base.h                      TVeskSubdivisionBase, the vertex types, the surface's
//                               events, the read and write errors
//   point.h, point.cpp          TVesksubdivisionPoint, TVeskSubdivisionControlPoint
//                               (collapse, delete, file record)
//   edge.h, edge.cpp            TVeskSubdivisionEdge, TVeskSubdivisionControlEdge
//                               (creases, collapse, split, edge loops, file record)
//   face.h, face.cpp            TVeskSubdivisionFace, TVeskSubdivisionControlFace
//                               (geometry, layer, split, delete, connected faces,
//                               file record)
//   layer.h, layer.cpp          TVeskSubdivisionLayer (properties, surface properties,
//                               intersecting layers, file record); its Unroll, which
//                               makes developed plates, is in ../plates/layer_unroll.cpp
//   control_curve.h, .cpp       TVeskSubdivisionControlCurve; control_curve_drawing.cpp
//                               draws, picks and exports it
//   surface.h, surface.cpp      TVeskSubdivisionSurface: construction, build state,
//                               layers, element lists, selection, DeleteSelected
//   editing.cpp                 the surface: adding elements (with the point index that
//                               finds coincident points), grids, preparing new elements,
//                               extrusion, connecting points, curvature values, chains
//                               of edges
//   intersect.cpp               the surface: plane sections, points a plane inserts,
//                               crease lines
//   file.cpp                    the surface: its section of the model file
//   exchange.cpp                the surface: its part of the exchange file (VXE)
//   obj_export.cpp              the surface as Wavefront OBJ lines
//   mesh_import.h, .cpp         a polygon mesh (coordinate nodes and face sets)
//                               made the control net
//   patches.h, patches.cpp      rectangular patches of quads and the grids of
//                               refined points over them
//   surface_drawing.cpp         drawing and picking of the points, edges, faces, layers
//                               and the surface as a whole
//   surface_shading.cpp         the control faces in the shaded views
//   curvature.h, curvature.cpp  the Gaussian curvature value of a refined point
//   consistency.cpp             the surface: CheckConsistency, the invariants of the net
//   detail/                     the refinement (refine.h; refine.cpp builds and keeps the
//                               refined mesh, refine_levels.cpp runs the passes over its
//                               arrays, refine_points.cpp the rules of one point,
//                               refine_net.cpp SubdivideControlNet, refine_blocks.h
//                               and .cpp the memory of the refined objects), lists.h and
//                               record_reading.h (what the file readers share); all in
//                               namespace subdivision_detail, for this folder only
//   ../detail/                  face_ring.h, shared with the mesh (retired objects: foundation/retired_objects.h)
//                               (namespace geometry_detail)
//
// Names. Types, operations and fields are spelled as the file format and the rest of
// the program name them, and odd spellings are kept on purpose: TVesksubdivisionPoint
// with its lower-case s, TVeskViewportmode, and the FGetX / FSetX accessors of the
// geometry classes (FGetNumberOfControlPoints, FSetBuild, FSetCrease). Follow them
// when you add to a class. Files are named by role in snake_case without the folder's
// name.
//
// TVeskSubdivisionSurface: the hull. A control net of control points, edges and
// faces grouped in layers, with control curves along chains of control edges; from
// the net it builds a refined mesh by repeated subdivision.
//
// The surface owns every element, layer and refined element. Selection lists,
// adjacency lists and layer face lists hold references only; deleting an element
// removes every reference to it at once, and the surface frees it when the
// outermost operation returns (TVeskSurfaceOperation, below).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/faster_list.h"
#include "foundation/file_version.h"
#include "foundation/vector_math.h"
#include "foundation/retired_objects.h"
#include "geometry/entity.h"
#include "geometry/subdivision/base.h"
#include "geometry/subdivision/control_curve.h"
#include "geometry/subdivision/edge.h"
#include "geometry/subdivision/face.h"
#include "geometry/subdivision/layer.h"
#include "geometry/subdivision/mesh_import.h"
#include "geometry/subdivision/patches.h"
#include "geometry/subdivision/point.h"

class TVeskFileBuffer;
class TVeskSpline;
struct TVeskRefinedFaces;
namespace subdivision_detail {
struct TRefinementCache;
}

// Rows of coordinates, each row Columns long.
using TVeskCoordinateGrid = std::vector<TVeskCoordinateArray>;
// Point lists made by the chaining operations; the caller owns them.
using TVeskPointChains = std::vector<TFasterList<TVesksubdivisionPoint>>;

class TVeskSubdivisionSurface : public TVeskEntity {
public:
  TVeskSubdivisionSurface();
  ~TVeskSubdivisionSurface() override;
  TVeskSubdivisionSurface(const TVeskSubdivisionSurface&) = delete;
  TVeskSubdivisionSurface& operator=(const TVeskSubdivisionSurface&) = delete;

  // --- entity ---------------------------------------------------------------
  void FSetBuild(bool Value) override;
  void Clear() override;
  void Extents(T3DCoordinate& AMin, T3DCoordinate& AMax) override;
  // Reads the surface section into a fresh net and, only when the whole section is
  // sound, replaces this surface's net by it. A damaged section is reported to the
  // user once and raises ESubdivisionReadError with this surface unchanged.
  void LoadBinary(TVeskFileBuffer& Buffer) override;
  void SaveBinary(TVeskFileBuffer& Buffer) override;
  void Rebuild() override;
  // The layers, the control net when it is shown, the control curves; in every
  // viewport mode.
  void Draw(TVeskViewport& Viewport) override;

  // --- refinement -------------------------------------------------------------
  // Adds one refinement level to the current mesh (the control net at level 0).
  void Subdivide();
  // Replaces the control net by its refined mesh of one level, made of quads.
  void SubdivideControlNet();
  // The refined faces of Face as the refinement's arrays hold them; false when
  // they do not hold Face's children (control-net mode, a mesh not refined here).
  bool RefinedFaces(const TVeskSubdivisionControlFace& Face, TVeskRefinedFaces& View) const;

  // --- plane intersection -------------------------------------------------------
  // The sections of the refined faces of Layers by Plane, chained into splines
  // that are appended to Curves; BothSides also cuts the mirror image of
  // symmetric layers. True when Curves received a curve.
  virtual bool IntersectPlane(const TVeskPlane& Plane, bool BothSides, const TFasterList<TVeskSubdivisionLayer>& ALayers,
                              std::vector<std::unique_ptr<TVeskSpline>>& Curves);
  // One refined face for IntersectFaces: a child of Control, or its mirror image.
  struct TPlaneCutFace {
    const TVeskSubdivisionControlFace* Control;
    const TVeskSubdivisionFace* Face;
    bool Mirror;
    // The face's corners as indices into Positions (x, y, z each), where the
    // caller has them, else none: they are then read from the point objects.
    const float* Positions = nullptr;
    const int* Corners = nullptr;
  };
  // IntersectPlane of the built surface with BothSides, when only Faces, taken
  // from its layers in the order IntersectPlane visits them, can meet Plane: the
  // same curves without visiting every control face (the waterlines of a sweep
  // over drafts, which knows the faces near each waterplane).
  bool IntersectFaces(const TVeskPlane& Plane, const std::vector<TPlaneCutFace>& Faces,
                      std::vector<std::unique_ptr<TVeskSpline>>& Curves) const;
  // IntersectPlane over the layers used for hydrostatics, or those used in intersections.
  bool IntersectLayers(const TVeskPlane& Plane, bool ForHydrostatics, bool BothSides,
                       std::vector<std::unique_ptr<TVeskSpline>>& Curves);
  // Splits the visible control edges that cross Plane and joins the new points
  // across their faces; AddCurve puts control curves along the new edges.
  void InsertPlanePoints(const TVeskPlane& Plane, bool AddCurve);
  // The crease lines of the refined mesh as point chains.
  void ExtractCreaseLines(TVeskPointChains& Lines);

  // --- patches and point grids ------------------------------------------------
  // Splits the control faces of the visible layers among ALayers into rectangular
  // patches of quads that no crease crosses; every such face ends up in exactly one
  // patch (a face that fits none, or is no quad, in a patch of one cell). Count is
  // the number of patches.
  void ExtractPatches(const TFasterList<TVeskSubdivisionLayer>& ALayers, int32_t& Count, TVeskFaceArray& Patches);
  // The refined points over Patch as a grid of Rows x Columns points whose first row
  // runs in the point order of the faces; the surface is rebuilt first when needed.
  // True when the grid covers every refined face of the patch; otherwise the user
  // has been told and Grid covers part of it (a patch without cells leaves Grid as
  // it was).
  bool BuildPatchGrid(const TVeskFaceGrid& Patch, int32_t& Columns, TVeskSubdivisionGrid& Grid, int32_t& Rows);

  // --- exchange formats -----------------------------------------------------------
  // Appends the control net with its layers as the exchange file holds it. Throws
  // ESubdivisionWriteError, before writing anything, for a net the file cannot hold.
  void ExportVXE(TVeskFileBuffer& Buffer);
  // Replaces the net by the one at the buffer's read position, read into a fresh net
  // first. A damaged part is told to the user once (while the buffer reports errors)
  // and raises ESubdivisionReadError with this surface unchanged.
  void ImportVXE(TVeskFileBuffer& Buffer);
  // Appends the refined mesh (or the control net) as Wavefront OBJ lines: vertices
  // with the axes turned to (y, z, x), mirror vertices and faces when both sides are
  // drawn, faces of visible layers only.
  void ExportObj(bool ControlNet, std::vector<std::string>& Lines);
  // Replaces the net by the faces of Mesh, a layer per face set, coincident points
  // merged; a face set naming no node is left out. Refused (false, told, surface
  // untouched) without a face set or with a point that is no finite number.
  bool ImportFaceSets(const TVeskMeshData& Mesh);

  // --- build state ----------------------------------------------------------
  void ClearMesh();
  uint8_t FGetDesiredSubdivisionLevel() const { return FDesiredSubdivisionLevel; }
  void FSetDesiredSubdivisionLevel(int Value);
  void FSetShowControlNet(bool Value) { ShowControlNet = Value; }
  bool FGetGaussCurvatureValid() const;

  // --- layers ---------------------------------------------------------------
  int FGetNumberOfLayers() const { return FLayers.Count(); }
  // Throws std::out_of_range "Invalid layer index!" outside 0 .. count-1.
  TVeskSubdivisionLayer* FGetLayer(int Index) const;
  const TFasterList<TVeskSubdivisionLayer>& Layers() const { return FLayers; }
  TVeskSubdivisionLayer* FGetActiveLayer() const { return FActiveLayer; }
  void FSetActiveLayer(TVeskSubdivisionLayer* Layer);
  int32_t NewLayerID();
  TVeskSubdivisionLayer* AddNewLayer();

  // --- element lists (getters give nil outside the list) ---------------------
  int FGetNumberOfControlPoints() const { return FControlPoints.Count(); }
  TVeskSubdivisionControlPoint* FGetControlPoint(int Index) const { return FControlPoints.GetItem(Index); }
  int FGetNumberOfControlEdges() const { return FControlEdges.Count(); }
  TVeskSubdivisionControlEdge* FGetControlEdge(int Index) const { return FControlEdges.GetItem(Index); }
  int FGetNumberOfControlFaces() const { return FControlFaces.Count(); }
  TVeskSubdivisionControlFace* FGetControlFace(int Index) const { return FControlFaces.GetItem(Index); }
  int FGetNumberOfControlCurves() const { return FControlCurves.Count(); }
  TVeskSubdivisionControlCurve* FGetControlCurve(int Index) const { return FControlCurves.GetItem(Index); }
  const TFasterList<TVeskSubdivisionControlPoint>& ControlPoints() const { return FControlPoints; }
  const TFasterList<TVeskSubdivisionControlEdge>& ControlEdges() const { return FControlEdges; }
  const TFasterList<TVeskSubdivisionControlFace>& ControlFaces() const { return FControlFaces; }
  const TFasterList<TVeskSubdivisionControlCurve>& ControlCurves() const { return FControlCurves; }
  // The refined points / edges, or the control net while nothing is refined.
  int FGetNumberOfPoints() const;
  TVesksubdivisionPoint* FGetPoint(int Index) const;
  int FGetNumberOfEdges() const;
  TVeskSubdivisionEdge* FGetEdge(int Index) const;
  int FGetNumberOfFaces() const;
  int FGetNumberOfLockedPoints() const;

  // --- selection ------------------------------------------------------------
  int FGetNumberOfSelectedControlPoints() const { return FSelectedControlPoints.Count(); }
  TVeskSubdivisionControlPoint* FGetSelectedControlPoint(int Index) const { return FSelectedControlPoints.GetItem(Index); }
  int FGetNumberOfSelectedControlEdges() const { return FSelectedControlEdges.Count(); }
  TVeskSubdivisionControlEdge* FGetSelectedControlEdge(int Index) const { return FSelectedControlEdges.GetItem(Index); }
  int FGetNumberOfSelectedControlCurves() const { return FSelectedControlCurves.Count(); }
  TVeskSubdivisionControlCurve* FGetSelectedControlCurve(int Index) const { return FSelectedControlCurves.GetItem(Index); }
  int FGetNumberOfSelectedControlFaces() const { return FSelectedControlFaces.Count(); }
  TVeskSubdivisionControlFace* FGetSelectedControlFace(int Index) const { return FSelectedControlFaces.GetItem(Index); }
  int FGetNumberOfSelectedLockedPoints() const;
  void ClearSelection();
  void DeleteSelected();

  // --- editing operations -----------------------------------------------------
  // The control edge joining P1 and P2 (made when missing); nil for P1 = P2.
  virtual TVeskSubdivisionControlEdge* AddControlEdge(TVeskSubdivisionControlPoint* P1,
                                                      TVeskSubdivisionControlPoint* P2);
  // A face from the first NoPoints coordinates, on the active layer; nil when rejected.
  virtual TVeskSubdivisionControlFace* AddControlFace(const TVeskCoordinateArray& APoints, int NoPoints);
  // A boundary or loose point within sqrt(1e-5) of P, else a new point.
  virtual TVeskSubdivisionControlPoint* AddControlPoint(const T3DCoordinate& P);
  virtual void ExtractPointChains(TFasterList<TVeskSubdivisionEdge>& AEdges, TVeskPointChains& Chains);
  virtual void SortEdges(TFasterList<TVeskSubdivisionEdge>& AEdges);
  // Empty when Edges is empty.
  TFasterList<TVesksubdivisionPoint> EdgeChainToPoints(TFasterList<TVeskSubdivisionEdge>& AEdges);

  void AddControlPointObject(TVeskSubdivisionControlPoint* P);
  void AddControlCurve(TVeskSubdivisionControlCurve* Curve);
  TVeskSubdivisionControlFace* AddControlFaceFromPointsOnLayer(const TFasterList<TVeskSubdivisionControlPoint>& APoints,
                                                               bool AdjustCrease, TVeskSubdivisionLayer* Layer);
  TVeskSubdivisionControlFace* AddControlFaceFromPoints(const TFasterList<TVeskSubdivisionControlPoint>& APoints,
                                                        bool AdjustCrease);
  // Works for control and refined points alike.
  static TVeskSubdivisionEdge* EdgeExists(const TVesksubdivisionPoint* P1, const TVesksubdivisionPoint* P2);
  TVeskSubdivisionControlEdge* ControlEdgeExists(const TVeskSubdivisionControlPoint* P1,
                                                 const TVeskSubdivisionControlPoint* P2) const;
  void ImportGrid(const TVeskCoordinateGrid& APoints, int Columns, bool SetCorners, TVeskSubdivisionLayer* Layer,
                  int Rows);
  // Positions are 1-based; edges without faces are removed from the net.
  void InitializeNewElements(int FirstPoint, int FirstEdge);
  void ExtrudeEdges(TFasterList<TVeskSubdivisionControlEdge>& AEdges, const T3DCoordinate& Vector);
  void ConnectSelectedPoints();
  void CollectSelectedControlPoints(TFasterList<TVeskSubdivisionControlPoint>& APoints, int& LockedCount) const;
  bool ControlPointExists(const TVeskSubdivisionControlPoint* P) const;
  // The control points within Distance of P (P's own point among them), in creation
  // order. Distance is capped at the merge distance sqrt(1e-5) of AddControlPoint.
  std::vector<TVeskSubdivisionControlPoint*> ControlPointsNear(const T3DCoordinate& P, float Distance) const;
  void CalculateGaussianCurvature();

  // Every invariant of the net; the first broken one is described in Problem.
  bool CheckConsistency(std::string* Problem = nullptr) const;

  // --- switches and colours ---------------------------------------------------
  bool ShowControlNet = true;
  bool Initialized = false;
  bool ShowInteriorEdges = false;
  bool DrawMirror = false;
  bool ControlNetMode = false;
  bool UseLimitPoints = true;
  uint8_t CurrentSubdivisionLevel = 0;
  uint32_t CreaseColor = 0xFF0000;
  uint32_t CreaseEdgeColor = 0x0000FF;
  int32_t LastUsedLayerID = -1;
  uint32_t UnderWaterColor = 0x000000;
  TVeskPlane WaterlinePlane;
  bool ShadeUnderWater = false;
  bool ShowNormals = true;
  bool ShowLeakPointsOnly = false;
  int32_t ControlPointSize = 4;
  uint32_t EdgeColor = 0x808080;
  uint32_t SelectColor = 0x00FFFF;
  uint32_t CreasePointColor = 0x00FF00;
  uint32_t RegularPointColor = 0xC0C0C0;
  uint32_t CornerPointColor = 0xFFFF00;
  uint32_t DartPointColor = 0xC08000;
  uint32_t LayerColor = 0xFFFF00;
  uint32_t NormalColor = 0xC0C0C0;
  uint32_t LeakPointColor = 0x0000FF;
  uint32_t CurvaturePlotColor = 0xFFFFFF;
  uint32_t ControlCurveColor = 0x0000FF;
  uint32_t ZebraStripeColor = 0x000000;
  bool ShowCurvature = true;
  bool ShowControlCurves = true;
  float CurvatureScale = 0.25f;
  TFloatArray GaussCurvature;
  float MinGaussCurvature = 0;
  float MaxGaussCurvature = 0;
  float SplitSectionLocation = 1e10f;

  TSubdivisionNotifyEvent OnChangeLayerData;
  TSubdivisionLayerEvent OnChangeActiveLayer;
  TSubdivisionSelectEvent OnSelectItem;
  // A layer's Delete is about to take the layer out of the net (its owner drops
  // what refers to it); not fired when the whole net goes.
  TSubdivisionLayerEvent OnDeleteLayer;

  // The refined mesh of the current level (owned). Refined edges inside a control
  // face belong to that face; Edges holds those lying on control edges.
  TFasterList<TVesksubdivisionPoint> Points;
  TFasterList<TVeskSubdivisionEdge> Edges;

private:
  friend class TVeskSurfaceOperation;
  friend class TVesksubdivisionPoint;
  friend class TVeskSubdivisionControlPoint;
  friend class TVeskSubdivisionControlEdge;
  friend class TVeskSubdivisionControlFace;
  friend class TVeskSubdivisionControlCurve;
  friend class TVeskSubdivisionLayer;

  // Where refinement plugs in: builds the refined levels up to the desired level
  // (false when the net cannot be refined; the user has been told).
  bool BuildRefinedMesh();
  // Takes a built refined mesh out of the lists but keeps it for a rebuild that
  // finds the net's topology unchanged; false when there is none to keep.
  bool ParkRefinedMesh();
  // Destroys the refined mesh, parked or on show (emptying the lists that show it).
  void DiscardRefinement();
  // Frees the memory a discarded build leaves for the next one.
  void ReleaseRefinementMemory();
  // A control face is about to destroy refined faces the refinement made.
  void ForgetVisibleRefinement();
  // Destroys the refined objects in List, which the refinement made in its blocks,
  // and empties the list.
  void DestroyRefined(TFasterList<TVesksubdivisionPoint>& List);
  void DestroyRefined(TFasterList<TVeskSubdivisionEdge>& List);
  void DestroyRefined(TFasterList<TVeskSubdivisionFace>& List);
  struct TRefinementCacheDeleter {
    void operator()(subdivision_detail::TRefinementCache* Cache) const;
  };
  std::unique_ptr<subdivision_detail::TRefinementCache, TRefinementCacheDeleter> FRefinement;

  // Membership of the four element lists goes through these so that the point index
  // and the selection flags stay in step.
  void AttachControlPoint(TVeskSubdivisionControlPoint* P);
  void DetachControlPoint(TVeskSubdivisionControlPoint* P);
  void ForgetPointInCurves(const TVeskSubdivisionControlPoint* P);
  void AttachControlEdge(TVeskSubdivisionControlEdge* E);
  void DetachControlEdge(TVeskSubdivisionControlEdge* E);
  void AttachControlFace(TVeskSubdivisionControlFace* F);
  void DetachControlFace(TVeskSubdivisionControlFace* F);
  void DetachControlCurve(TVeskSubdivisionControlCurve* C);
  void DetachLayer(TVeskSubdivisionLayer* L);
  void Select(TVeskSubdivisionControlPoint* P, bool Value);
  void Select(TVeskSubdivisionControlEdge* E, bool Value);
  void Select(TVeskSubdivisionControlFace* F, bool Value);
  void Select(TVeskSubdivisionControlCurve* C, bool Value);
  void FireLayerData(void* Sender) const;
  void FireActiveLayer() const;

  // The point index: a hash grid of cells of twice the snapping distance.
  static uint64_t CellKey(int64_t X, int64_t Y, int64_t Z);
  static uint64_t CellKeyOf(const T3DCoordinate& P);
  void IndexPoint(TVeskSubdivisionControlPoint* P);
  void UnindexPoint(TVeskSubdivisionControlPoint* P);
  void ReindexPoint(TVeskSubdivisionControlPoint* P);
  template <class Visit>
  void ForPointsNear(const T3DCoordinate& P, Visit&& Visitor) const;

  void DestroyNet();
  void TakeNetFrom(TVeskSubdivisionSurface& Source);
  // Runs Read on a fresh surface and takes its net when Read returns; true when a
  // face side had no edge (to be told once the caller's events have fired).
  bool ReplaceNet(TVeskFileBuffer& Buffer, const std::function<void(TVeskSubdivisionSurface& Fresh)>& Read);
  static void ReportMissingEdges();
  // Throws ESubdivisionWriteError for a net that a file of Version cannot hold.
  void CheckStorable(TVeskFileVersion Version) const;
  void ReadSection(TVeskFileBuffer& Buffer, const TVeskSubdivisionSurface& Previous);
  void ReadExchangePart(TVeskFileBuffer& Buffer);
  TVeskSubdivisionControlPoint* ReadExchangePoint(TVeskFileBuffer& Buffer, bool MinusOneIsFirst) const;
  TVeskSubdivisionControlPoint* ReadPointReference(TVeskFileBuffer& Buffer) const;
  void NoteMissingEdge() { FMissingEdgeRead = true; }

  TFasterList<TVeskSubdivisionControlPoint> FControlPoints;
  TFasterList<TVeskSubdivisionControlEdge> FControlEdges;
  TFasterList<TVeskSubdivisionControlFace> FControlFaces;
  TFasterList<TVeskSubdivisionControlCurve> FControlCurves;
  TFasterList<TVeskSubdivisionLayer> FLayers;
  TFasterList<TVeskSubdivisionControlPoint> FSelectedControlPoints;
  TFasterList<TVeskSubdivisionControlEdge> FSelectedControlEdges;
  TFasterList<TVeskSubdivisionControlCurve> FSelectedControlCurves;
  TFasterList<TVeskSubdivisionControlFace> FSelectedControlFaces;
  TVeskSubdivisionLayer* FActiveLayer = nullptr;
  uint8_t FDesiredSubdivisionLevel = 1;
  std::unordered_map<uint64_t, std::vector<TVeskSubdivisionControlPoint*>> FPointGrid;
  bool FMissingEdgeRead = false;
  // The points whose collapse is under way, innermost last: a cascade that comes back
  // to one of them leaves it to the collapse that is running.
  std::vector<const TVeskSubdivisionControlPoint*> FRunningCollapses;

  // An element, or a layer, that has just left the net; it is freed when the
  // outermost operation returns. Declared last, so that what is still waiting goes
  // before the rest of the surface.
  void Retire(TSerialObject* Element) { FRetired.Retire(Element); }
  TRetiredObjects FRetired;
};

// One operation on a surface, open for the lifetime of the object. Deleting an
// element (Delete, Collapse, DeleteSelected, a split face, a layer) takes it out of
// the net at once, with everything that depends on it, but its memory is freed only
// when the outermost operation on the surface closes. Each of those operations opens
// one itself; a caller that walks elements it listed beforehand while deletions
// cascade through the net (collapsing the selected points one by one, say) opens one
// around the whole walk and may then read every listed element, asking whether it is
// still in the net (ControlPointExists, FGetIndex() >= 0, FGetLayerIndex() >= 0)
// before it works on it.
class TVeskSurfaceOperation : public TRetiredObjects::TScope {
public:
  explicit TVeskSurfaceOperation(TVeskSubdivisionSurface& Surface) : TScope(Surface.FRetired) {}
};
