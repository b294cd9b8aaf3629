#pragma once
// TVeskPolyLine: a curve of straight segments whose points sit at evenly spaced
// parameters (point i of n at i / (n - 1)). TVeskPolygon: a closed polyline in
// one plane (at least nearly) that triangulates itself for shaded drawing and for
// closing polygon meshes, whose callers integrate areas and volumes over the
// triangles: a triangulation either covers the whole polygon or is not made.

#include <cstdint>
#include <vector>

#include "geometry/curves/curve.h"

class TVeskPolyLine : public TVeskCurve {
public:
  TVeskPolyLine() = default;

  // Every point is a sample: the point count clamped to 2 .. 1500.
  int32_t FGetFragments() const override;
  T3DCoordinate Value(long double T) override;
  // The exact length along the segments; with T2 below T1 the straight distance
  // between the two values.
  long double ChordLength(long double T1, long double T2) override;

  // Appends the part from T1 to T2 to Target (walking backwards when T1 > T2),
  // leaving out points within 1e-5 of Target's last one.
  void ExtractPart(TVeskPolyLine& Target, long double T1, long double T2);
  // The normal of the first three consecutive points that are not collinear;
  // false (and the zero vector) when there are none.
  bool GetNormal(T3DCoordinate& N) const;
  // Joins Other at this polyline's start (Index 0) or end (Index NumberOfPoints);
  // this polyline's joint point stays and Other's meeting end is left out.
  void InsertPolyLine(int32_t Index, bool Invert, const TVeskPolyLine& Other);

protected:
  std::unique_ptr<TVeskEntity> CreateInstance() const override;
  void SampleParameters(TFloatArray& List) override;
  const char* ClassName() const override { return "TVeskPolyLine"; }
  // The parameter of point Index.
  long double PointParameter(int32_t Index) const;
};

struct TVeskPolygonTriangle {
  int32_t P1 = 0, P2 = 0, P3 = 0;  // indexes into TrianglePoints
  bool operator==(const TVeskPolygonTriangle&) const = default;
};
using TVeskPolygonTriangleArray = std::vector<TVeskPolygonTriangle>;

class TVeskPolygon : public TVeskPolyLine {
public:
  TVeskPolygon() = default;

  void FSetBuild(bool Value) override;
  int32_t FGetMemory() const override;
  void Assign(const TVeskEntity& Source) override;
  void Clear() override;
  // Closes the polygon (appends its first point when the last lies elsewhere),
  // then takes the box.
  void Rebuild() override;
  // The outline in a wireframe view; the triangles, opaque in Color, in a shaded one.
  void Draw(TVeskViewport& Viewport) override;

  // Triangulates the ring by ear clipping, in the ring's own winding. True only
  // when the triangles cover the whole polygon; a ring that crosses or touches
  // itself, or has no area, gives false and no triangles. DropDegenerate leaves
  // out triangles of three collinear points (they carry no area).
  bool Triangulate(bool DropDegenerate);
  int32_t FGetTriangleCount() const { return static_cast<int32_t>(Triangles.size()); }
  TVeskPolygonTriangle GetTriangle(int32_t Index) const { return Triangles.at(static_cast<size_t>(Index)); }
  const TVeskCoordinateArray& FGetTrianglePoints() const { return TrianglePoints; }
  // The unit normal found by the last triangulation.
  T3DCoordinate FGetNormal() const { return FNormal; }
  // The area enclosed by the ring (the closing point may be present or not),
  // whatever its winding.
  long double Area() const;

protected:
  std::unique_ptr<TVeskEntity> CreateInstance() const override;
  const char* ClassName() const override { return "TVeskPolygon"; }

private:
  void ClearTriangulation();
  bool ClipEars(bool DropDegenerate);

  T3DCoordinate FNormal;
  TVeskCoordinateArray TrianglePoints;
  TVeskPolygonTriangleArray Triangles;
};
