#pragma once
// geometry/curves: the curves of the program, one class to a set of files.
//
//   curve.h, curve.cpp          TVeskCurve, the parametric base (below)
//   curve_drawing.cpp           TVeskCurve: drawing (wire frame and depth-tested) and picking
//   spline.h, spline.cpp        TVeskSpline, the interpolating cubic spline with knuckles,
//                               and its record in files
//   spline_dxf.cpp              TVeskSpline: DXF output
//   polyline.h, polyline.cpp    TVeskPolyLine, and TVeskPolygon with its triangulation
//   polyline_drawing.cpp        TVeskPolygon: shaded drawing
//   curve_join.h, curve_join.cpp  joining open curves end to end
//
// Names. Types, operations and fields are spelled as the file format and the rest of
// the program name them, odd spellings included (TVesksubdivisionPoint with its
// lower-case s, TVeskViewportmode), and the properties of the geometry classes keep
// their FGetX / FSetX accessors (FGetNumberOfPoints, FSetFragments): both on purpose,
// so follow them when you add to a class. Files are named by role in snake_case
// without the folder's name; a class's drawing and picking go into <file>_drawing.cpp.
//
// TVeskCurve: a parametric curve over 0 .. 1 through an ordered list of points.
// Everything here needs only Value (T) of a descendant: sampling for the box,
// arc length, the parameter at a fraction of the length, derivatives by finite
// differences, curvature and intersection with a plane.

#include <cstdint>

#include "foundation/vector_math.h"
#include "geometry/entity.h"

// The points where a curve meets a plane, in increasing parameter order. The
// arrays may be longer than the count.
struct TVeskIntersectionData {
  int32_t NumberOfIntersections = 0;
  TVeskCoordinateArray Points;
  TFloatArray Parameters;
};

class TVeskCurve : public TVeskEntity {
public:
  TVeskCurve() = default;

  // --- entity ---------------------------------------------------------------
  int32_t FGetMemory() const override;
  void Assign(const TVeskEntity& Source) override;
  void Clear() override;
  // Only a curve with points has a box to contribute.
  void Extents(T3DCoordinate& AMin, T3DCoordinate& AMax) override;
  // Trims the storage and takes the box of the samples.
  void Rebuild() override;
  // Draws the curve through its drawing samples (every defining point of a
  // polyline, every knot of a spline).
  void Draw(TVeskViewport& Viewport) override;
  // The nearest projected segment between drawing samples.
  int32_t DistanceToCursor(int32_t X, int32_t Y, TVeskViewport& Viewport) override;
  // Draws the curve through the points at Parameters: in a wireframe view with
  // the optional curvature plot and numbered points.
  void DrawCurve(const TFloatArray& Parameters, TVeskViewport& Viewport);

  // --- points ---------------------------------------------------------------
  // The sample count of drawing, length and the box, clamped to 2 .. 1500.
  virtual int32_t FGetFragments() const;
  // Values above 1500 become 1500; others are stored as given.
  virtual void FSetFragments(int32_t Value);
  int32_t FGetCapacity() const { return static_cast<int32_t>(Points.size()); }
  virtual void FSetCapacity(int32_t Value);
  int32_t FGetNumberOfPoints() const { return NumberOfPoints; }
  // The zero vector outside 0 .. NumberOfPoints - 1.
  T3DCoordinate FGetPoint(int32_t Index) const;
  // Throws EListError outside 0 .. NumberOfPoints - 1.
  virtual void FSetPoint(int32_t Index, const T3DCoordinate& P);
  virtual void Add(const T3DCoordinate& P);
  // Index 0 .. NumberOfPoints; throws EListError otherwise.
  virtual void InsertPoint(int32_t Index, const T3DCoordinate& P);
  // Nothing happens for an index outside the points.
  virtual void DeletePoint(int32_t Index);
  virtual void Invert();

  // --- evaluation -----------------------------------------------------------
  virtual T3DCoordinate Value(long double T) = 0;
  // Arc length between two parameters (walked backwards when T2 < T1).
  virtual long double ChordLength(long double T1, long double T2);
  // The parameter at which the length from the start is Fraction of the total.
  virtual long double ParameterAtLength(long double Fraction);
  // Unsigned curvature at T; Point is the curve point, Normal the principal normal.
  virtual long double Curvature(long double T, T3DCoordinate& Point, T3DCoordinate& Normal);
  virtual T3DCoordinate FirstDerivative(long double T);
  virtual T3DCoordinate SecondDerivative(long double T);
  // Unit principal normal towards the centre of curvature; zero on a straight part.
  virtual T3DCoordinate Normal(long double T);
  // Every point where the curve meets the plane, each crossing once, in increasing
  // parameter order. True when at least one was found.
  virtual bool IntersectPlane(const TVeskPlane& Plane, TVeskIntersectionData& Output);

  TColor CurvatureColor = clFuchsia;
  bool ShowCurvature = false;
  float CurvatureScale = 0.1f;
  bool ShowPoints = false;
  // Width of the drawn curve; it replaces the entity's PenWidth when a curve is drawn.
  uint8_t LineWidth = 1;

protected:
  // The ascending parameters at which the curve is sampled for its box, for
  // drawing and for picking. A defining point that is not among them could
  // leave the box and be drawn around.
  virtual void SampleParameters(TFloatArray& List);
  // The ascending parameters between which the plane value is searched for sign
  // changes. A descendant that knows where its plane value turns adds those
  // parameters, so that no interval holds two crossings.
  virtual void PlaneSampleParameters(const TVeskPlane& Plane, TFloatArray& List);
  // The parameters (i - 1) / (FGetFragments - 1), i = 1 .. FGetFragments.
  void FragmentParameters(TFloatArray& List) const;
  void Grow();
  void DrawDepthTested(const TFloatArray& Parameters, TVeskViewport& Viewport);
  // The crossing inside the bracket Tn (plane value Sn < 0) .. Tp (Sp > 0); P
  // receives its point.
  long double RefineCrossing(const TVeskPlane& Plane, long double Tn, long double Sn, long double Tp, long double Sp,
                             T3DCoordinate& P);
  // The class name used in the texts of index errors.
  virtual const char* ClassName() const { return "TVeskCurve"; }

  int32_t NumberOfPoints = 0;
  int32_t Fragments = 100;
  TVeskCoordinateArray Points;  // its size is the capacity
};

// The plane value a·x + b·y + c·z + d in extended precision.
long double PlaneValue(const T3DCoordinate& P, const TVeskPlane& Plane);
// The distance of two points in extended precision.
long double ExactDistance(const T3DCoordinate& A, const T3DCoordinate& B);
