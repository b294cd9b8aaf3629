#pragma once
// Points, vectors and planes, and the stateless routines every geometric part uses.
// Values are stored as float; expressions are evaluated in long double and rounded
// to float where a result is stored. The small floors and tolerances of each
// routine are deliberate: intersections and classifications depend on them.

#include <vector>

struct T3DCoordinate {
  float X = 0, Y = 0, Z = 0;
  bool operator==(const T3DCoordinate&) const = default;
};

struct T2DCoordinate {
  float X = 0, Y = 0;
  bool operator==(const T2DCoordinate&) const = default;
};

// a·x + b·y + c·z + d = 0; the value is the signed distance (exact for a unit normal).
struct TVeskPlane {
  float a = 0, b = 0, c = 0, d = 0;
  bool operator==(const TVeskPlane&) const = default;
};

enum TVeskSurfaceClassification { scOnPlane = 0, scFront = 1, scBack = 2, scSpanning = 3 };

using TVeskCoordinateArray = std::vector<T3DCoordinate>;
using TVeskPlaneArray = std::vector<TVeskPlane>;
using TFloatArray = std::vector<float>;
using T2DCoordinateArray = std::vector<T2DCoordinate>;

inline constexpr T3DCoordinate ZERO{0, 0, 0};

// False when any component is NaN or infinite: such a point cannot be drawn,
// refined, measured or stored in a file that opens again.
bool IsFiniteCoordinate(const T3DCoordinate& P);

T3DCoordinate SetCoordinate(float X, float Y, float Z);
TVeskPlane SetPlane(float a, float b, float c, float d);
T3DCoordinate PlaneNormal(const TVeskPlane& Plane);
TVeskPlane PlaneFromPointNormal(const T3DCoordinate& Point, const T3DCoordinate& Normal);
TVeskPlane PlaneFromPoints(const T3DCoordinate& P1, const T3DCoordinate& P2, const T3DCoordinate& P3);

T3DCoordinate AddVector(const T3DCoordinate& P1, const T3DCoordinate& P2);
T3DCoordinate SubtractVector(const T3DCoordinate& P1, const T3DCoordinate& P2);
T3DCoordinate ScaleVector(const T3DCoordinate& P, float Factor);
T3DCoordinate PointMidpoint(const T3DCoordinate& P1, const T3DCoordinate& P2);
T3DCoordinate InterpolatePoint(const T3DCoordinate& P1, const T3DCoordinate& P2, float T);
float DotProduct(const T3DCoordinate& P1, const T3DCoordinate& P2);
T3DCoordinate CrossProduct(const T3DCoordinate& P1, const T3DCoordinate& P2);
float PointDistance(const T3DCoordinate& P1, const T3DCoordinate& P2);
float SquaredDistance(const T3DCoordinate& P1, const T3DCoordinate& P2);
float VectorLength(const T3DCoordinate& P);
T3DCoordinate NormalizeVector(const T3DCoordinate& P);
T3DCoordinate TriangleNormal(const T3DCoordinate& P1, const T3DCoordinate& P2, const T3DCoordinate& P3);
void UpdateMinMax(const T3DCoordinate& P, T3DCoordinate& Min, T3DCoordinate& Max);

float DistanceToLine(const T3DCoordinate& P, const T3DCoordinate& L1, const T3DCoordinate& L2);
T3DCoordinate ProjectOnLine(const T3DCoordinate& P, const T3DCoordinate& L1, const T3DCoordinate& L2);
bool PointsCollinear(const T3DCoordinate& P1, const T3DCoordinate& P2, const T3DCoordinate& P3);
bool PointInTriangle(const T3DCoordinate& P, const T3DCoordinate& T1, const T3DCoordinate& T2,
                     const T3DCoordinate& T3);

float PlaneDistance(const T3DCoordinate& P, const TVeskPlane& Plane);
float SignedPlaneDistance(const T3DCoordinate& P, const TVeskPlane& Plane);
TVeskSurfaceClassification PlaneSide(const T3DCoordinate& P, const TVeskPlane& Plane);
bool IsValidPlane(const TVeskPlane& Plane);
bool PlanesEqual(const TVeskPlane& Plane1, const TVeskPlane& Plane2);
T3DCoordinate ProjectOnPlane(const T3DCoordinate& P, const TVeskPlane& Plane);
T3DCoordinate MirrorInPlane(const T3DCoordinate& P, const TVeskPlane& Plane);
// Result is written only when the line is not parallel to the plane.
void LinePlaneIntersection(const T3DCoordinate& L1, const T3DCoordinate& L2, const TVeskPlane& Plane,
                           T3DCoordinate& Result);
bool BoxIntersectsPlane(const T3DCoordinate& Min, const T3DCoordinate& Max, const TVeskPlane& Plane);
bool BoxPlaneSide(const T3DCoordinate& P1, const T3DCoordinate& P2, const TVeskPlane& Plane,
                  TVeskSurfaceClassification& Side);
// Least-squares plane through the first Count points; Plane is unchanged on failure.
bool FitPlane(const TVeskCoordinateArray& Points, int Count, TVeskPlane& Plane);

T3DCoordinate RotatePoint(const T3DCoordinate& P, float SinX, float CosX, float SinY, float CosY,
                          float SinZ, float CosZ);
T3DCoordinate RotateToAxis(const T3DCoordinate& P, const T3DCoordinate& Origin, const T3DCoordinate& Axis);
