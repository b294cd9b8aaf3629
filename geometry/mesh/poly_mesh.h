#pragma once
// geometry/mesh: the polygon mesh, one class with its elements in one set of files.
//
//   poly_mesh.h               TVeskPolyMesh and its elements TVeskPolyMeshPoint,
//                             TVeskPolyMeshEdge, TVeskPolyMeshFace
//   poly_mesh.cpp             the elements; the mesh's life cycle, building (points,
//                             edges, faces, polygons) and element bookkeeping
//   poly_mesh_geometry.cpp    copying the refined hull, cutting by a plane with closed
//                             caps, volumes and centres, orientation, mirroring, chains
//   poly_mesh_intersect.cpp   plane sections as polylines
//   poly_mesh_file.cpp        the mesh's record in a file buffer
//   poly_mesh_drawing.cpp     drawing and picking of the mesh and its elements
//
// Names. Types, operations and fields are spelled as the file format and the rest of
// the program name them (as TVesksubdivisionPoint and TVeskViewportmode are, elsewhere),
// and properties keep their FGetX / FSetX accessors (FGetNumberOfFaces, FSetCrease):
// both on purpose, so follow them when you add to the mesh. Files are named by role in
// snake_case; a new part of the mesh goes into another poly_mesh_<role>.cpp.
//
// TVeskPolyMesh: a plain polygon mesh (points, edges, faces with full adjacency)
// without refinement. Tank compartments copy the refined hull shell into one, cut
// it with planes, close the cuts with caps and ask it for volumes, sections and
// drawings.
//
// The mesh owns every element in its three lists; the adjacency lists of the
// elements hold references only. A deleted element leaves the lists and its
// neighbours at once; the mesh frees it when the outermost operation returns
// (TVeskPolyMeshOperation, below). The elements derive from TSerialObject so that
// "identity order" (used for copies and orientation) is the same on every run.

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

#include "foundation/faster_list.h"
#include "foundation/serial_object.h"
#include "foundation/vector_math.h"
#include "foundation/retired_objects.h"
#include "geometry/entity.h"

class TVeskFileBuffer;
class TVeskViewport;
class TVeskPolyLine;
class TVeskPolyMesh;
class TVeskPolyMeshPoint;
class TVeskPolyMeshEdge;
class TVeskPolyMeshFace;
class TVeskSubdivisionControlFace;

// Raised by TVeskPolyMesh::LoadBinary for a damaged record; the mesh read into is
// then unchanged.
class EPolyMeshReadError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// The result of the volume calculations; every field starts at 0.
struct TVeskMeshProperties {
  float Area = 0;
  T3DCoordinate AreaCenter;
  float Volume = 0;
  T3DCoordinate VolumeCenter;
};

using TVeskPolyMeshPointList = TFasterList<TVeskPolyMeshPoint>;
using TVeskPolyMeshEdgeList = TFasterList<TVeskPolyMeshEdge>;
using TVeskPolyMeshFaceList = TFasterList<TVeskPolyMeshFace>;
// Point lists made by the chaining routines; the caller owns them.
using TVeskPolyMeshPointChains = std::vector<TVeskPolyMeshPointList>;
// Section lines; the caller owns them.
using TVeskPolyLineList = std::vector<std::unique_ptr<TVeskPolyLine>>;

class TVeskPolyMeshPoint : public TSerialObject {
public:
  explicit TVeskPolyMeshPoint(TVeskPolyMesh* AOwner);
  TVeskPolyMeshPoint(const TVeskPolyMeshPoint&) = delete;
  TVeskPolyMeshPoint& operator=(const TVeskPolyMeshPoint&) = delete;

  void Clear();
  const T3DCoordinate& FGetCoordinate() const { return FCoordinate; }
  // Also unbuilds the owner: the box and the orientation depend on the points.
  void FSetCoordinate(const T3DCoordinate& P);
  int FGetNumberOfFaces() const { return Faces.Count(); }
  TVeskPolyMeshFace* FGetFace(int Index) const { return Faces.GetItem(Index); }
  int FGetNumberOfEdges() const { return Edges.Count(); }
  TVeskPolyMeshEdge* FGetEdge(int Index) const { return Edges.GetItem(Index); }
  // Position in the owner's point list, -1 when absent.
  int FGetIndex() const;

  // Each adds once / removes when present.
  void AddEdge(TVeskPolyMeshEdge* Edge);
  void AddFace(TVeskPolyMeshFace* Face);
  void DeleteEdge(TVeskPolyMeshEdge* Edge);
  void DeleteFace(TVeskPolyMeshFace* Face);
  // Removes the point from the mesh with its edges (and so with their faces) and
  // hands it to the mesh, which frees it when the outermost operation returns
  // (TVeskPolyMeshOperation). A point that has left the mesh stays as it is.
  void Delete();
  void Draw(TVeskViewport& Viewport) const;

  TVeskPolyMesh* Owner;
  TFasterList<TVeskPolyMeshFace> Faces;
  TFasterList<TVeskPolyMeshEdge> Edges;
  // The signed distance to the plane of the current cut, volume or section;
  // meaningless outside those calculations.
  float DistanceScratch = 0;

private:
  friend class TVeskPolyMesh;
  T3DCoordinate FCoordinate;
  bool FListed = false;  // in the owner's point list
};

class TVeskPolyMeshEdge : public TSerialObject {
public:
  TVeskPolyMeshEdge() = default;
  virtual ~TVeskPolyMeshEdge() = default;
  TVeskPolyMeshEdge(const TVeskPolyMeshEdge&) = delete;
  TVeskPolyMeshEdge& operator=(const TVeskPolyMeshEdge&) = delete;

  // The mesh of the start point, else of the end point, else none.
  TVeskPolyMesh* FGetOwner() const;
  int FGetNumberOfFaces() const { return Faces.Count(); }
  TVeskPolyMeshFace* FGetFace(int Index) const { return Faces.GetItem(Index); }
  void FSetCrease(bool Value) { Crease = Value; }
  TVeskPolyMeshPoint* OtherPoint(const TVeskPolyMeshPoint* P) const { return P == StartPoint ? EndPoint : StartPoint; }

  // Adds once.
  void AddFace(TVeskPolyMeshFace* Face);
  // An edge left with one face becomes crease (it is an outline), one left with
  // none loses the flag.
  void DeleteFace(TVeskPolyMeshFace* Face);
  // Removes the edge and its faces from the mesh; end points left without edges go
  // too. The mesh frees the edge as it frees a deleted point.
  void Delete();
  void SwapEnds();
  // Splits the edge at P: the faces on it get the new point between the ends.
  TVeskPolyMeshPoint* InsertPoint(const T3DCoordinate& P);
  virtual void Draw(TVeskViewport& Viewport) const;
  void DrawInColor(TVeskViewport& Viewport, TColor Color) const;
  // The rounded pixel distance from (X, Y) to the edge as drawn.
  int32_t DistanceToCursor(int32_t X, int32_t Y, TVeskViewport& Viewport) const;

  TVeskPolyMeshPoint* StartPoint = nullptr;
  TVeskPolyMeshPoint* EndPoint = nullptr;
  TFasterList<TVeskPolyMeshFace> Faces;
  // An outline: an open boundary of the shell, the rim of a cut, a crease of the
  // hull. An edge with one face and no crease flag is an unintended opening.
  bool Crease = false;

private:
  friend class TVeskPolyMesh;
  void ProjectEnds(TVeskViewport& Viewport, TPoint& A, TPoint& B) const;
  bool FListed = false;
};

class TVeskPolyMeshFace : public TSerialObject {
public:
  TVeskPolyMeshFace() = default;
  TVeskPolyMeshFace(const TVeskPolyMeshFace&) = delete;
  TVeskPolyMeshFace& operator=(const TVeskPolyMeshFace&) = delete;

  // The mesh of the first point; none for an empty face.
  TVeskPolyMesh* FGetOwner() const;
  int FGetNumberOfPoints() const { return Points.Count(); }
  TVeskPolyMeshPoint* FGetPoint(int Index) const { return Points.GetItem(Index); }
  int IndexOfPoint(const TVeskPolyMeshPoint* P) const { return Points.IndexOf(P); }

  // Appends P (the face is added to P's faces).
  void AddPoint(TVeskPolyMeshPoint* P);
  // Removes the face from the mesh and from its points and edges; edges left
  // without faces are deleted. The mesh frees the face as it frees a deleted point.
  void Delete();
  // Replaces the face by the two faces on either side of the line P1-P2 and returns
  // the edge between P1 and P2 (nil when there is none).
  TVeskPolyMeshEdge* Split(TVeskPolyMeshPoint* P1, TVeskPolyMeshPoint* P2);
  void FlipNormal();

  TFasterList<TVeskPolyMeshPoint> Points;  // in order around the face
  // The face comes from the hull shell (copies, splits and records carry it).
  bool ShellFace = false;

private:
  friend class TVeskPolyMesh;
  // Split, also telling the faces it made; nil (the face unchanged) when the two
  // points are not both corners of the face or are neighbours in it, or when a
  // piece cannot be made.
  TVeskPolyMeshEdge* SplitInto(TVeskPolyMeshPoint* P1, TVeskPolyMeshPoint* P2, TVeskPolyMeshFaceList* Pieces);
  bool FListed = false;
  bool FMarked = false;  // scratch of the walks over faces (orientation, cutting)
};

class TVeskPolyMesh : public TVeskEntity {
public:
  TVeskPolyMesh();
  ~TVeskPolyMesh() override;

  // --- entity ---------------------------------------------------------------
  void FSetBuild(bool Value) override;
  int32_t FGetMemory() const override;
  void Assign(const TVeskEntity& Source) override;
  void Clear() override;
  void Extents(T3DCoordinate& AMin, T3DCoordinate& AMax) override;
  // Replaces the mesh by the record only when the whole record is sound; a damaged
  // one raises EPolyMeshReadError and leaves the mesh as it was.
  void LoadBinary(TVeskFileBuffer& Buffer) override;
  // Moves the shell faces to the front of the face list first.
  void SaveBinary(TVeskFileBuffer& Buffer) override;
  // Box, closedness, crease edges to the front and, for a closed mesh, every face
  // turned outward.
  void Rebuild() override;
  void Draw(TVeskViewport& Viewport) override;
  // Pixel distance to the outline edges as drawn; 1000000 without crease edges.
  int32_t DistanceToCursor(int32_t X, int32_t Y, TVeskViewport& Viewport) override;

  // --- building -------------------------------------------------------------
  // A boundary or loose point closer than 1e-4 to P, else a new point.
  virtual TVeskPolyMeshPoint* AddPoint(const T3DCoordinate& P);
  void AddPointObject(TVeskPolyMeshPoint* P);
  // The edge joining P1 and P2, made when missing.
  virtual TVeskPolyMeshEdge* AddEdge(TVeskPolyMeshPoint* P1, TVeskPolyMeshPoint* P2);
  // A face through the first Count coordinates; corners within 1 / 10^Precision
  // merge. Nil for a face that collapses (fewer than three corners, or one point
  // twice).
  virtual TVeskPolyMeshFace* AddFace(const TVeskCoordinateArray& APoints, int32_t Count);
  // A face through existing points; nil for fewer than three, a point given twice,
  // or when a face on exactly these points exists.
  TVeskPolyMeshFace* AddFaceFromPoints(const TVeskPolyMeshPointList& APoints);
  TVeskPolyMeshFace* AddFaceFromPointArray(TVeskPolyMeshPoint* const* APoints, int32_t Count);
  // Closes the loop (last point may repeat the first) with triangles. False, with
  // nothing added or marked, when the loop cannot be triangulated.
  bool AddPolygon(const TVeskPolyMeshPointList& APoints, bool MarkCrease);
  static TVeskPolyMeshEdge* EdgeExists(const TVeskPolyMeshPoint* P1, const TVeskPolyMeshPoint* P2);

  // --- lists (getters give nil outside the list) -------------------------------
  TVeskPolyMeshPoint* FGetPoint(int Index) const { return FPoints.GetItem(Index); }
  TVeskPolyMeshEdge* FGetEdge(int Index) const { return FEdges.GetItem(Index); }
  TVeskPolyMeshFace* FGetFace(int Index) const { return FFaces.GetItem(Index); }
  int32_t FGetNumberOfPoints() const { return FPoints.Count(); }
  int32_t FGetNumberOfEdges() const { return FEdges.Count(); }
  int32_t FGetNumberOfFaces() const { return FFaces.Count(); }
  const TVeskPolyMeshPointList& Points() const { return FPoints; }
  const TVeskPolyMeshEdgeList& Edges() const { return FEdges; }
  const TVeskPolyMeshFaceList& Faces() const { return FFaces; }
  // Every edge has exactly two faces (rebuilds first when needed).
  bool FGetIsClosed();
  int32_t FGetLastCreaseEdge() const { return LastCreaseEdge; }

  // --- geometry ---------------------------------------------------------------
  // Replaces the mesh by the refined faces of the control faces; with BothSides a
  // face of a symmetric layer is copied mirrored as well, sharing the points that
  // lie on the centre plane.
  void CopySubdivisionMesh(bool BothSides, const TFasterList<TVeskSubdivisionControlFace>& ControlFaces);
  // The part on or behind the plane as a new mesh (nil when nothing is there), the
  // cut closed with caps when this mesh is closed. This mesh is not changed.
  // A face that cannot be cut is skipped and reported ("Error in face " n); such
  // faces and caps that cannot be triangulated are counted in FGetLastCutFailures.
  virtual std::unique_ptr<TVeskPolyMesh> CutByPlane(const TVeskPlane& Plane);
  int32_t FGetLastCutFailures() const { return FLastCutFailures; }
  // Caps every opening (each chain of edges with one face) with a fan of triangles
  // about the middle of its rim; answers how many openings could not be capped.
  int32_t CloseOpenings();
  // Volume and centre of the closed mesh behind the plane; unless VolumeOnly also
  // the area of the faces there and its centre.
  void CalculateVolumeBelowPlane(const TVeskPlane& Plane, bool VolumeOnly, TVeskMeshProperties& Properties);
  void CalculateVolume(const TVeskPolyMeshFaceList& AFaces, TVeskMeshProperties& Properties) const;
  // Over all faces; rebuilds first when needed so that a closed mesh is oriented.
  void CalculateProperties(TVeskMeshProperties& Properties);
  // Section lines with the plane, appended to Curves (the caller owns them). True
  // when there is one. On a closed mesh a section that does not close is red.
  bool IntersectPlane(const TVeskPlane& Plane, TVeskPolyLineList& Curves);
  // The mirror image in the centre plane y = 0.
  void Mirror();
  // Groups the edges (emptied) into chains of at least three edges.
  void ExtractPointChains(TVeskPolyMeshEdgeList& AEdges, TVeskPolyMeshPointChains& Chains);
  // Orients a chain head to tail by swapping edge ends.
  virtual void SortEdges(TVeskPolyMeshEdgeList& AEdges);
  void EdgeChainToPoints(TVeskPolyMeshEdgeList& AEdges, TVeskPolyMeshPointList& APoints);

  // --- settings ---------------------------------------------------------------
  uint8_t Precision = 4;          // decimals of the merging distance of AddFace
  TColor EdgeColor = clRed;       // crease edges and edges with two faces
  uint8_t Alpha = 255;            // opacity of the shaded faces
  bool CreaseEdgesOnly = false;   // wireframe drawing and picking use crease edges only

protected:
  std::unique_ptr<TVeskEntity> CreateInstance() const override;

private:
  friend class TVeskPolyMeshOperation;
  friend class TVeskPolyMeshPoint;
  friend class TVeskPolyMeshEdge;
  friend class TVeskPolyMeshFace;

  TVeskPolyMeshPoint* NewPoint(const T3DCoordinate& P);
  TVeskPolyMeshEdge* NewEdge(TVeskPolyMeshPoint* P1, TVeskPolyMeshPoint* P2, int Capacity);
  // A new face through N points, registered with them and with the edges between
  // consecutive points (made with room for EdgeCapacity faces when missing). A new
  // edge takes the crease flag of the edge at the same place in Source, if given.
  TVeskPolyMeshFace* LinkFace(TVeskPolyMeshPoint* const* Pts, int N, int EdgeCapacity,
                              const TVeskPolyMeshFace* Source);
  // Taking elements out of the lists. While a bulk removal runs, they leave the
  // lists only when it ends, so that many deletions stay linear. A bulk removal
  // runs inside an operation, which frees the elements after that.
  bool RemovePoint(TVeskPolyMeshPoint* P);
  bool RemoveEdge(TVeskPolyMeshEdge* E);
  bool RemoveFace(TVeskPolyMeshFace* F);
  void Retire(TSerialObject* Element) { FRetired.Retire(Element); }
  void BeginBulkRemoval();
  void EndBulkRemoval();
  void DestroyElements();
  void UndoFace(TVeskPolyMeshFace* Face, int FirstNewPoint);
  void OrientFaces();
  void TakeElementsFrom(TVeskPolyMesh& Source);
  // Cutting, step by step (poly_mesh_geometry.cpp).
  std::unique_ptr<TVeskPolyMesh> CopyPartBehind();
  void SplitCrossingEdges(TVeskPolyMeshFaceList& CutFaces);
  void JoinOnPlane(TVeskPolyMeshFaceList& CutFaces, int32_t& Failures);
  void CutFace(TVeskPolyMeshFace* Face);
  void DeleteFacesInFront();
  void CloseCut(int32_t& Failures);
  bool AddFanCap(const TVeskPolyMeshPointList& Rim);

  TVeskPolyMeshPointList FPoints;
  TVeskPolyMeshEdgeList FEdges;
  TVeskPolyMeshFaceList FFaces;
  bool IsClosed = false;
  int32_t LastCreaseEdge = -1;
  int32_t FLastCutFailures = 0;
  int FBulkDepth = 0;
  // Deleted elements until the outermost operation returns; declared last, so that
  // they go before the rest of the mesh.
  TRetiredObjects FRetired;
};

// One operation on a mesh, open for the lifetime of the object: elements deleted
// meanwhile have left the mesh, but their memory is freed only when the outermost
// operation closes (as TVeskSurfaceOperation does for the subdivision surface).
class TVeskPolyMeshOperation : public TRetiredObjects::TScope {
public:
  explicit TVeskPolyMeshOperation(TVeskPolyMesh& Mesh) : TScope(Mesh.FRetired) {}
};
