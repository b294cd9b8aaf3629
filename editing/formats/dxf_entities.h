#pragma once
// The entities of a DXF drawing as the DXF reader keeps them while it is alive,
// grouped by layer, and the spline each line-like entity gives. Nothing of them is
// stored in the model: the marker import takes their curves and lets them go.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/vector_math.h"

class TVeskDXFLayer;
class TVeskSpline;

using TPointlist = std::vector<T3DCoordinate>;
using TVeskSplineList = std::vector<std::unique_ptr<TVeskSpline>>;

// The colour index that means "the colour of the layer".
inline constexpr int32_t DXFColorByLayer = 256;

// Two points closer than this (the sum of the squared coordinate differences) are
// the same point of a drawing.
bool SameDXFPoint(const T3DCoordinate& A, const T3DCoordinate& B);

class TVeskDXFEntity {
public:
  TVeskDXFEntity() = default;
  virtual ~TVeskDXFEntity() = default;
  TVeskDXFEntity(const TVeskDXFEntity&) = delete;
  TVeskDXFEntity& operator=(const TVeskDXFEntity&) = delete;

  virtual void SetColor(int32_t Index) { ColorIndex = Index; }
  // Appends at most one new spline; entities that are not line-like give none.
  virtual void ExtractCurves(TVeskSplineList& List) const;

  TVeskDXFLayer* Layer = nullptr;  // not owned
  int32_t ColorIndex = DXFColorByLayer;
};

class TVeskDXFPoint : public TVeskDXFEntity {
public:
  T3DCoordinate Point;
};

class TVeskDXFLine : public TVeskDXFEntity {
public:
  void ExtractCurves(TVeskSplineList& List) const override;
  T3DCoordinate StartPoint, EndPoint;
};

// Angles in degrees.
class TVeskDXFCircle : public TVeskDXFEntity {
public:
  // 37 points, every 10 degrees, the first and the last on the same place.
  void ExtractCurves(TVeskSplineList& List) const override;
  T3DCoordinate Center;
  float Radius = 0;
  float StartAngle = 0;
  float EndAngle = 360;

protected:
  // Every point of the circle lies within MaxImportedCoordinate; else it gives no
  // curve.
  bool WithinBounds() const;
  void AddArcPoints(TVeskSpline& Curve, long double Start, long double Sweep, int32_t Steps) const;
};

class TVeskDXFArc : public TVeskDXFCircle {
public:
  // Counter-clockwise from the start to the end angle (at most a full turn), a
  // point about every 10 degrees and at least three.
  void ExtractCurves(TVeskSplineList& List) const override;
};

class TVeskDXFPolyline : public TVeskDXFEntity {
public:
  // Closed as asked; otherwise a last vertex on the first one closes the polyline
  // and is dropped.
  void SetVertices(TPointlist Points, bool CloseRequested);
  int32_t GetVertexCount() const { return static_cast<int32_t>(Vertices.size()); }
  const TPointlist& GetVertices() const { return Vertices; }
  bool GetClosed() const { return Closed; }
  // Every stored vertex in storage order, each a knuckle; being closed adds no
  // closing segment.
  void ExtractCurves(TVeskSplineList& List) const override;

private:
  bool Closed = false;
  TPointlist Vertices;
};

// A face of three corners (the third and fourth corner on one place) or four.
class TVeskDXF3DFace : public TVeskDXFPolyline {
public:
  void SetCorners(const std::array<T3DCoordinate, 4>& Corners);
};

class TVeskDXFSolid : public TVeskDXF3DFace {};

// M x N vertices in storage order.
class TVeskDXFPolygonMesh : public TVeskDXFPolyline {
public:
  int32_t M = 0;
  int32_t N = 0;
  bool ClosedInM = false;
  bool ClosedInN = false;
};

// Vertex indices of the file, 0-based; they are kept, never used to index.
using TVeskDXFFace = std::array<int64_t, 4>;

class TVeskDXFPolyFaceMesh : public TVeskDXFPolyline {
public:
  int32_t GetFaceCount() const { return static_cast<int32_t>(Faces.size()); }
  std::vector<TVeskDXFFace> Faces;
};

class TVeskDXFText : public TVeskDXFEntity {
public:
  T3DCoordinate InsertionPoint;
  std::string Text;
  float Height = 0;
  int32_t HorizontalAlignment = 0;
};

// Text holds the tag.
class TVeskDXFAttrib : public TVeskDXFText {
public:
  std::string Value;
  bool Visible = true;
};

class TVeskDXFAttDef : public TVeskDXFAttrib {
public:
  std::string Prompt;
};

// A block definition; its entities refer to their layers but are not in them.
class TVeskDXFBlock : public TVeskDXFEntity {
public:
  std::string Name;
  T3DCoordinate BasePoint;
  std::vector<std::unique_ptr<TVeskDXFEntity>> Entities;
};

class TVeskDXFInsert : public TVeskDXFEntity {
public:
  static constexpr int MaxAttribs = 16;
  std::string BlockName;
  T3DCoordinate InsertionPoint;
  T3DCoordinate Scale{1, 1, 1};
  float Rotation = 0;
  T3DCoordinate Extrusion{0, 0, 1};
  std::vector<std::unique_ptr<TVeskDXFAttrib>> Attribs;  // at most MaxAttribs
};

class TVeskDXFLayer {
public:
  // The name is cleaned (see SetName).
  explicit TVeskDXFLayer(const std::string& Name);
  TVeskDXFLayer(const TVeskDXFLayer&) = delete;
  TVeskDXFLayer& operator=(const TVeskDXFLayer&) = delete;

  // Every character but a letter, a digit, "-" and "_" becomes "_", except the
  // last one.
  void SetName(const std::string& Name);
  const std::string& GetName() const { return FName; }
  // Takes the entity and makes it refer to this layer.
  void Add(std::unique_ptr<TVeskDXFEntity> Entity);
  const std::vector<std::unique_ptr<TVeskDXFEntity>>& Entities() const { return FEntities; }

  int32_t ColorNumber = 0;

private:
  std::string FName;
  std::vector<std::unique_ptr<TVeskDXFEntity>> FEntities;
};

// The layer name as SetName stores it.
std::string CleanDXFLayerName(const std::string& Name);
