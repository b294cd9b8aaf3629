/*
 * Checks the geometry helpers for points, vectors, planes, lines, boxes and triangles, mostly with
 * values that can be worked out by hand. Exact comparison is used where the float arithmetic comes
 * out even, and ExpectNear where roots or trigonometry round. Many cases sit just inside or
 * outside a tolerance or use degenerate input, because callers depend on those results. Planes are
 * written as a, b, c, d with a*x + b*y + c*z + d = 0.
 */
#include "foundation/vector_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

T3DCoordinate P(float X, float Y, float Z) { return SetCoordinate(X, Y, Z); }

void ExpectNear(const T3DCoordinate& Actual, const T3DCoordinate& Expected, float Tolerance = 1e-6f) {
  EXPECT_NEAR(Actual.X, Expected.X, Tolerance);
  EXPECT_NEAR(Actual.Y, Expected.Y, Tolerance);
  EXPECT_NEAR(Actual.Z, Expected.Z, Tolerance);
}

// Compares the coefficients as they are, so the same plane with its normal reversed fails here,
// unlike in PlanesEqual.
void ExpectNear(const TVeskPlane& Actual, const TVeskPlane& Expected, float Tolerance = 1e-6f) {
  EXPECT_NEAR(Actual.a, Expected.a, Tolerance);
  EXPECT_NEAR(Actual.b, Expected.b, Tolerance);
  EXPECT_NEAR(Actual.c, Expected.c, Tolerance);
  EXPECT_NEAR(Actual.d, Expected.d, Tolerance);
}

// The plane z = 0 with its normal upwards: positive z is the front.
const TVeskPlane kGround = SetPlane(0, 0, 1, 0);

TEST(VectorMath, VectorLengthNeverZero) {
  // The floor of 1e-7 lets callers divide by the length of a zero vector.
  EXPECT_EQ(VectorLength(ZERO), 1e-7f);
  EXPECT_EQ(VectorLength(P(3, 4, 0)), 5.0f);
}

// The floor here is not the one in VectorLength: 1e-8 * 1e6 gives 0.01, whereas dividing by 1e-7
// would give 0.1.
TEST(VectorMath, NormalizeVector) {
  EXPECT_EQ(NormalizeVector(ZERO), ZERO);
  // Shorter than the floor: scaled by 1e6, not brought to unit length.
  ExpectNear(NormalizeVector(P(1e-8f, 0, 0)), P(0.01f, 0, 0), 1e-8f);
  // A NaN in one component must not spread into the result; the whole vector becomes zero.
  EXPECT_EQ(NormalizeVector(P(std::numeric_limits<float>::quiet_NaN(), 1, 0)), ZERO);
  ExpectNear(NormalizeVector(P(0, 3, 4)), P(0, 0.6f, 0.8f));
}

TEST(VectorMath, TriangleNormal) {
  // The order of the corners decides the direction: counterclockwise seen from +Z gives +Z, and
  // swapping two corners flips it.
  ExpectNear(TriangleNormal(P(0, 0, 0), P(2, 0, 0), P(0, 2, 0)), P(0, 0, 1));
  ExpectNear(TriangleNormal(P(0, 0, 0), P(0, 2, 0), P(2, 0, 0)), P(0, 0, -1));
  // A degenerate triangle gives the zero vector rather than NaN.
  EXPECT_EQ(TriangleNormal(P(0, 0, 0), P(1, 0, 0), P(2, 0, 0)), ZERO);
}

TEST(VectorMath, VectorArithmetic) {
  EXPECT_EQ(AddVector(P(1, 2, 3), P(4, 5, 6)), P(5, 7, 9));
  EXPECT_EQ(SubtractVector(P(1, 2, 3), P(4, 5, 6)), P(-3, -3, -3));
  EXPECT_EQ(ScaleVector(P(1, -2, 3), 2), P(2, -4, 6));
  EXPECT_EQ(PointMidpoint(P(0, 0, 0), P(2, 4, 6)), P(1, 2, 3));
  EXPECT_EQ(InterpolatePoint(P(1, 1, 1), P(3, 5, 7), 0), P(1, 1, 1));
  EXPECT_EQ(InterpolatePoint(P(1, 1, 1), P(3, 5, 7), 1), P(3, 5, 7));
  EXPECT_EQ(InterpolatePoint(P(0, 0, 0), P(1, 2, 3), 2), P(2, 4, 6));  // not clamped
  EXPECT_EQ(DotProduct(P(1, 2, 3), P(4, 5, 6)), 32.0f);
  EXPECT_EQ(CrossProduct(P(1, 0, 0), P(0, 1, 0)), P(0, 0, 1));
  EXPECT_EQ(PointDistance(P(1, 1, 1), P(4, 5, 1)), 5.0f);
  EXPECT_EQ(SquaredDistance(P(1, 1, 1), P(4, 5, 1)), 25.0f);
}

// Both bounds are updated in place and each axis on its own, so the resulting corners need not be
// points that were passed in.
TEST(VectorMath, UpdateMinMaxPerAxis) {
  T3DCoordinate min = P(1, 1, 1), max = min;
  UpdateMinMax(P(2, 0, 1), min, max);
  UpdateMinMax(P(0, 3, -1), min, max);
  EXPECT_EQ(min, P(0, 0, -1));
  EXPECT_EQ(max, P(2, 3, 1));
}

TEST(VectorMath, PlaneConstruction) {
  EXPECT_EQ(PlaneFromPoints(P(0, 0, 0), P(1, 0, 0), P(0, 1, 0)), SetPlane(0, 0, 1, 0));
  const TVeskPlane collinear = PlaneFromPoints(P(0, 0, 0), P(1, 1, 1), P(2, 2, 2));
  EXPECT_EQ(collinear, SetPlane(0, 0, 0, 0));
  EXPECT_FALSE(IsValidPlane(collinear));
  // d is minus the dot product of normal and point, so a plane at z = 2 has d = -2. With the
  // unscaled normal (0, 0, 2) and z = 3 below, it becomes -6.
  ExpectNear(PlaneFromPoints(P(0, 0, 2), P(1, 0, 2), P(0, 1, 2)), SetPlane(0, 0, 1, -2));
  // Not normalised.
  EXPECT_EQ(PlaneFromPointNormal(P(1, 2, 3), P(0, 0, 2)), SetPlane(0, 0, 2, -6));
  EXPECT_EQ(PlaneNormal(SetPlane(1, 2, 3, 4)), P(1, 2, 3));
}

struct TPlaneSideCase {
  float Z;
  TVeskSurfaceClassification Expected;
};

class PlaneSideCases : public testing::TestWithParam<TPlaneSideCase> {};

// The band around the plane is 1e-4 to each side: 0.00009 still counts as on it, 0.0002 does not.
TEST_P(PlaneSideCases, ClassifiesWithinOneTenThousandth) {
  EXPECT_EQ(PlaneSide(P(5, -3, GetParam().Z), kGround), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(VectorMath, PlaneSideCases,
                         testing::Values(TPlaneSideCase{0.00009f, scOnPlane}, TPlaneSideCase{-0.00009f, scOnPlane},
                                         TPlaneSideCase{0.0f, scOnPlane}, TPlaneSideCase{0.0002f, scFront},
                                         TPlaneSideCase{-0.0002f, scBack}, TPlaneSideCase{10.0f, scFront}));

TEST(VectorMath, PlaneDistance) {
  const TVeskPlane plane = SetPlane(0, 1, 0, -2);
  // The plane is y = 2. Height 5 gives 5 - 2 = 3, and height -1 gives -1 - 2 = -3, negative behind
  // the plane.
  EXPECT_EQ(PlaneDistance(P(7, 5, 1), plane), 3.0f);
  EXPECT_EQ(SignedPlaneDistance(P(7, -1, 1), plane), -3.0f);
}

TEST(VectorMath, IsValidPlane) {
  // Validity depends on the normal alone: components of 1e-6 are too small and d = 5 does not
  // help, while a single 2e-6 is enough.
  EXPECT_FALSE(IsValidPlane(SetPlane(1e-6f, -1e-6f, 0, 5)));
  EXPECT_TRUE(IsValidPlane(SetPlane(0, 0, 2e-6f, 0)));
}

TEST(VectorMath, PlanesEqual) {
  // Negating all four coefficients describes the same plane. Negating the normal alone, as in the
  // last check, moves it from z = 2 to z = -2.
  EXPECT_TRUE(PlanesEqual(SetPlane(0, 0, 1, -2), SetPlane(0, 0, -1, 2)));
  EXPECT_TRUE(PlanesEqual(SetPlane(0, 0, 1, -2), SetPlane(0, 0, 1, -2.000005f)));
  EXPECT_FALSE(PlanesEqual(SetPlane(0, 0, 1, -2), SetPlane(0, 0, 1, -2.0001f)));
  EXPECT_FALSE(PlanesEqual(SetPlane(0, 0, 1, -2), SetPlane(0, 0, -1, -2)));
}

TEST(VectorMath, ProjectAndMirrorInPlane) {
  // The normal is deliberately not of unit length, so the formula must divide by its squared
  // length: (2*5 - 4) / 4 * 2 = 3, which takes z from 5 to 2. Mirroring goes twice as far, to -1.
  const TVeskPlane plane = SetPlane(0, 0, 2, -4);  // z = 2, normal of length 2
  EXPECT_EQ(ProjectOnPlane(P(1, 2, 5), plane), P(1, 2, 2));
  EXPECT_EQ(MirrorInPlane(P(1, 2, 5), plane), P(1, 2, -1));
  // An invalid plane has no projection; the result is the zero vector, not the point itself.
  EXPECT_EQ(ProjectOnPlane(P(1, 2, 5), SetPlane(0, 0, 0, 1)), ZERO);
}

// The two points define an endless line: from z = 1 to z = 2 the plane z = 0 lies one step
// backwards, at x = -1.
TEST(VectorMath, LinePlaneIntersection) {
  T3DCoordinate result = P(9, 9, 9);
  LinePlaneIntersection(P(1, 2, 3), P(1, 2, -1), kGround, result);
  EXPECT_EQ(result, P(1, 2, 0));
  // Beyond the segment.
  LinePlaneIntersection(P(0, 0, 1), P(1, 0, 2), kGround, result);
  EXPECT_EQ(result, P(-1, 0, 0));
  // Reset to a recognizable value, since a line parallel to the plane must leave result untouched.
  result = P(9, 9, 9);
  LinePlaneIntersection(P(0, 0, 1), P(5, 3, 1), kGround, result);
  EXPECT_EQ(result, P(9, 9, 9));
}

// P1 and P2 are opposite corners in either order. Side is the classification expected through the
// output argument, and Cuts and Intersects are the two return values.
struct TBoxCase {
  const char* Name;
  T3DCoordinate P1, P2;
  bool Cuts;
  TVeskSurfaceClassification Side;
  bool Intersects;
};

class BoxCases : public testing::TestWithParam<TBoxCase> {};

TEST_P(BoxCases, AgainstGroundPlane) {
  const TBoxCase& c = GetParam();
  // The start value differs from scFront, scBack and scOnPlane, so those cases prove that side is
  // written.
  TVeskSurfaceClassification side = scSpanning;
  EXPECT_EQ(BoxPlaneSide(c.P1, c.P2, kGround, side), c.Cuts) << c.Name;
  EXPECT_EQ(side, c.Side) << c.Name;
  EXPECT_EQ(BoxIntersectsPlane(c.P1, c.P2, kGround), c.Intersects) << c.Name;
}

// The tolerance lies between 0.000005, which still touches, and 0.00002, which is clear of the
// plane. That is tighter than the 1e-4 of PlaneSide. A box that touches from one side is spanning;
// a flat one is on the plane.
INSTANTIATE_TEST_SUITE_P(
    VectorMath, BoxCases,
    testing::Values(TBoxCase{"front beyond tolerance", {0, 0, 0.00002f}, {1, 1, 2}, false, scFront, false},
                    TBoxCase{"back beyond tolerance", {0, 0, -2}, {1, 1, -0.00002f}, false, scBack, false},
                    TBoxCase{"touches within tolerance", {1, 1, 2}, {0, 0, 0.000005f}, true, scSpanning, true},
                    TBoxCase{"crosses", {0, 0, -1}, {1, 1, 1}, true, scSpanning, true},
                    TBoxCase{"flat on the plane", {0, 0, 0}, {1, 1, 0}, true, scOnPlane, true},
                    TBoxCase{"below within tolerance", {0, 0, -1}, {1, 1, -0.000005f}, true, scSpanning, true}));

TEST(VectorMath, DistanceToAndProjectionOnLine) {
  EXPECT_FLOAT_EQ(DistanceToLine(P(0, 3, 0), P(-1, 0, 0), P(1, 0, 0)), 3.0f);
  // When both line points coincide, the distance is measured to that point: the root of 9 + 16 is
  // 5.
  EXPECT_FLOAT_EQ(DistanceToLine(P(3, 4, 0), P(0, 0, 0), P(0, 0, 0)), 5.0f);
  // The foot at x = 5 lies beyond the second point, so the projection is not limited to the
  // segment. With coinciding line points, as below, the point is returned unchanged.
  EXPECT_EQ(ProjectOnLine(P(5, 3, 0), P(0, 0, 0), P(1, 0, 0)), P(5, 0, 0));
  EXPECT_EQ(ProjectOnLine(P(5, 3, 2), P(1, 1, 1), P(1, 1, 1)), P(5, 3, 2));
}

struct TCollinearCase {
  T3DCoordinate P1, P2, P3;
  bool Expected;
};

class CollinearCases : public testing::TestWithParam<TCollinearCase> {};

TEST_P(CollinearCases, Decides) {
  const TCollinearCase& c = GetParam();
  EXPECT_EQ(PointsCollinear(c.P1, c.P2, c.P3), c.Expected);
}

// Coinciding points count as collinear. At x = 2 a sideways offset of 0.01 is still accepted and
// 0.1 is not.
INSTANTIATE_TEST_SUITE_P(VectorMath, CollinearCases,
                         testing::Values(TCollinearCase{{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, true},
                                         TCollinearCase{{0, 0, 0}, {1, 0, 0}, {0, 0, 0}, true},
                                         TCollinearCase{{0, 0, 0}, {1, 0, 0}, {2, 0.1f, 0}, false},
                                         TCollinearCase{{0, 0, 0}, {1, 0, 0}, {2, 0.01f, 0}, true},
                                         TCollinearCase{{0, 0, 0}, {20, 0, 0}, {20, 0, 0}, true},
                                         TCollinearCase{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, false}));

// Corners and edges belong to the triangle. (0.5, 0.5) lies exactly on the slanted edge x + y = 1,
// and (0.6, 0.6) with a sum of 1.2 is outside.
TEST(VectorMath, PointInTriangle) {
  const T3DCoordinate t1 = P(0, 0, 0), t2 = P(1, 0, 0), t3 = P(0, 1, 0);
  EXPECT_TRUE(PointInTriangle(P(0.25f, 0.25f, 0), t1, t2, t3));
  EXPECT_TRUE(PointInTriangle(t2, t1, t2, t3));
  EXPECT_TRUE(PointInTriangle(P(0.5f, 0.5f, 0), t1, t2, t3));
  EXPECT_TRUE(PointInTriangle(P(0.5f, 0, 0), t1, t2, t3));
  EXPECT_FALSE(PointInTriangle(P(0.6f, 0.6f, 0), t1, t2, t3));
  EXPECT_FALSE(PointInTriangle(P(-0.1f, 0.5f, 0), t1, t2, t3));
}

// Expected is used only when Fits is true, so the failing cases leave it empty.
struct TFitCase {
  const char* Name;
  TVeskCoordinateArray Points;
  bool Fits;
  TVeskPlane Expected;
};

class FitPlaneCases : public testing::TestWithParam<TFitCase> {};

TEST_P(FitPlaneCases, Fits) {
  const TFitCase& c = GetParam();
  // A failed fit must not change the output plane, and the odd value 7 makes a partial write
  // visible.
  const TVeskPlane untouched = SetPlane(7, 7, 7, 7);
  TVeskPlane plane = untouched;
  ASSERT_EQ(FitPlane(c.Points, static_cast<int>(c.Points.size()), plane), c.Fits) << c.Name;
  ExpectNear(plane, c.Fits ? c.Expected : untouched, 1e-5f);
}

// The plane x + y + z = 3 has a normal of length root 3. Dividing by it gives components of 1 /
// root 3 and d = -3 / root 3 = -root 3.
const float kRoot3 = std::sqrt(3.0f);

// Points that share one coordinate fit exactly, but a line or fewer than three points do not.
// Points on x + y + z = 0 and points balanced around the origin report no fit, so callers must
// handle false even for input that spans a plane.
INSTANTIATE_TEST_SUITE_P(
    VectorMath, FitPlaneCases,
    testing::Values(
        TFitCase{"equal z", {{0, 0, 2}, {1, 0, 2}, {0, 3, 2}, {5, 1, 2}}, true, {0, 0, 1, -2}},
        TFitCase{"equal x", {{4, 0, 2}, {4, 1, 0}, {4, 3, 2}}, true, {1, 0, 0, -4}},
        TFitCase{"line along x", {{0, 1, 2}, {1, 1, 2}, {3, 1, 2}}, false, {}},
        TFitCase{"one point", {{1, 2, 3}}, false, {}},
        TFitCase{"no points", {}, false, {}},
        TFitCase{"x + y + z = 3", {{3, 0, 0}, {0, 3, 0}, {0, 0, 3}, {1, 1, 1}}, true,
                 {1 / kRoot3, 1 / kRoot3, 1 / kRoot3, -kRoot3}},
        TFitCase{"plane through the origin", {{1, -1, 0}, {-1, 1, 0}, {1, 1, -2}, {-1, -1, 2}}, false, {}},
        TFitCase{"centred on the origin",
                 {{1, 2, 3}, {-1, -2, -3}, {2, -1, 0.5f}, {-2, 1, -0.5f}, {0, 1, -1}, {0, -1, 1}},
                 false,
                 {}}));

// The fourth point is off the plane z = 2 and would tilt the result if it were read. A count of
// 100 is cut to the three points present, and a negative count gives no fit.
TEST(VectorMath, FitPlaneUsesOnlyCountPointsAndClampsCount) {
  const TVeskCoordinateArray points{{0, 0, 2}, {1, 0, 2}, {0, 1, 2}, {5, 5, 9}};
  TVeskPlane plane;
  ASSERT_TRUE(FitPlane(points, 3, plane));
  EXPECT_EQ(plane, SetPlane(0, 0, 1, -2));
  const TVeskCoordinateArray flat{{0, 0, 2}, {1, 0, 2}, {0, 1, 2}};
  ASSERT_TRUE(FitPlane(flat, 100, plane));
  EXPECT_EQ(plane, SetPlane(0, 0, 1, -2));
  EXPECT_FALSE(FitPlane(flat, -1, plane));
}

TEST(VectorMath, RotatePoint) {
  // RotatePoint takes a sine and cosine per axis, with the X pair first and the Z pair last. The
  // pair 0, 1 means no turn about that axis.
  const float s = std::sin(0.5f), c = std::cos(0.5f);
  // No rotation.
  EXPECT_EQ(RotatePoint(P(1, 2, 3), 0, 1, 0, 1, 0, 1), P(1, 2, 3));
  // A quarter turn about Z carries Y onto X, about X carries Z onto Y.
  ExpectNear(RotatePoint(P(0, 1, 0), 0, 1, 0, 1, 1, 0), P(1, 0, 0));
  ExpectNear(RotatePoint(P(0, 0, 1), 1, 0, 0, 1, 0, 1), P(0, 1, 0));
  // Lengths are kept.
  const T3DCoordinate r = RotatePoint(P(1, 2, 3), s, c, s, c, s, c);
  EXPECT_NEAR(VectorLength(r), VectorLength(P(1, 2, 3)), 1e-5f);
}

TEST(VectorMath, RotateToAxis) {
  const T3DCoordinate origin = P(1, 2, 3);
  // An axis along +Z needs no rotation whatever its length, and a zero axis gives no direction, so
  // both return the point unchanged.
  EXPECT_EQ(RotateToAxis(P(4, 5, 6), origin, P(0, 0, 5)), P(4, 5, 6));
  EXPECT_EQ(RotateToAxis(P(4, 5, 6), origin, ZERO), P(4, 5, 6));
  const T3DCoordinate axes[] = {P(1, 0, 0), P(0, 1, 0), P(0, -3, 4), P(1, 2, 2), P(-2, 0, 0)};
  for (const T3DCoordinate& axis : axes) {
    // The axis need not be of unit length: (0, -3, 4) has length 5 and becomes (0, -0.6, 0.8). A
    // point one unit above origin along Z must land one unit from it along the axis.
    const T3DCoordinate unit = ScaleVector(axis, 1 / VectorLength(axis));
    ExpectNear(RotateToAxis(AddVector(origin, P(0, 0, 1)), origin, axis), AddVector(origin, unit), 1e-6f);
  }
}

}  // namespace
