#include "geometry/curves/curve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

#include "foundation/faster_list.h"
#include "geometry/curves/polyline.h"
#include "geometry/curves/spline.h"

namespace {

constexpr long double Pi = std::numbers::pi_v<long double>;

// A curve given by a formula, to test what the base class does with any Value.
class TFormulaCurve : public TVeskCurve {
public:
  explicit TFormulaCurve(std::function<T3DCoordinate(long double)> F) : Formula(std::move(F)) {}
  T3DCoordinate Value(long double T) override {
    ++Evaluations;
    return Formula(T);
  }
  std::function<T3DCoordinate(long double)> Formula;
  int Evaluations = 0;
};

T3DCoordinate Circle(long double T, long double R) {
  return {static_cast<float>(R * std::cos(2 * Pi * T)), static_cast<float>(R * std::sin(2 * Pi * T)), 0};
}

// A spline through N points of a circle of radius R (first and last the same).
void FillCircle(TVeskSpline& Spline, int N, float R) {
  for (int i = 0; i <= N; ++i) Spline.Add(Circle(static_cast<long double>(i) / N, R));
}

TEST(Curve, FragmentsAreClampedOnReadAndCappedOnWrite) {
  TVeskSpline spline;
  for (auto [set, read] : {std::pair{0, 2}, {1, 2}, {2, 2}, {100, 100}, {1500, 1500}, {5000, 1500}}) {
    spline.FSetFragments(set);
    EXPECT_EQ(spline.FGetFragments(), read) << set;
  }
  spline.FSetFragments(1);
  TVeskSpline copy;
  copy.Assign(spline);
  EXPECT_EQ(copy.FGetFragments(), 2);
}

TEST(Curve, PointAccessorsGuardTheirIndex) {
  TVeskSpline spline;
  EXPECT_EQ(spline.FGetPoint(0), ZERO);
  spline.Add({1, 2, 3});
  try {
    spline.FSetPoint(-1, {0, 0, 0});
    FAIL() << "no exception";
  } catch (const EListError& e) {
    EXPECT_STREQ(e.what(), "List index out of bounds in TVeskSpline.FSetPoint. (-1).");
  }
  EXPECT_EQ(spline.FGetPoint(5), ZERO);
  spline.FSetPoint(0, {4, 5, 6});
  EXPECT_EQ(spline.FGetPoint(0), (T3DCoordinate{4, 5, 6}));
}

TEST(Curve, StraightLineLengthIsExact) {
  TVeskSpline spline;
  spline.Add({0, 0, 0});
  spline.Add({3, 4, 0});
  spline.Add({6, 8, 0});
  EXPECT_NEAR(static_cast<double>(spline.ChordLength(0, 1)), 10.0, 1e-5);
  EXPECT_NEAR(static_cast<double>(spline.ChordLength(1, 0)), 10.0, 1e-5);
  EXPECT_NEAR(static_cast<double>(spline.ChordLength(0, 0.5)), 5.0, 1e-4);
}

TEST(Curve, CircleLikeSplineLengthConvergesToTheCircumference) {
  const float r = 2;
  double previousError = 1e9;
  for (int n : {8, 16, 32, 64}) {
    TVeskSpline spline;
    FillCircle(spline, n, r);
    spline.FSetFragments(1500);
    const double error = std::fabs(static_cast<double>(spline.ChordLength(0, 1)) - 2 * std::numbers::pi * r);
    EXPECT_LT(error, previousError) << n;
    previousError = error;
  }
  EXPECT_LT(previousError / (2 * std::numbers::pi * r), 2e-4);
}

TEST(Curve, ParameterAtLengthClampsAndFollowsTheLength) {
  TVeskPolyLine even;
  for (int i = 0; i <= 4; ++i) even.Add({static_cast<float>(i), 0, 0});
  EXPECT_EQ(even.ParameterAtLength(-0.5), 0);
  EXPECT_EQ(even.ParameterAtLength(2), 1);
  EXPECT_NEAR(static_cast<double>(even.ParameterAtLength(0.25)), 0.25, 1e-3);

  // Uneven point spacing: the parameter is not the fraction, the length is.
  TVeskSpline spline;
  for (float x : {0.f, 0.5f, 3.f, 3.5f, 10.f}) spline.Add({x, x * x / 10, 0});
  const long double total = spline.ChordLength(0, 1);
  for (long double f : {0.1L, 0.4L, 0.75L}) {
    const long double t = spline.ParameterAtLength(f);
    EXPECT_NEAR(static_cast<double>(spline.ChordLength(0, t)), static_cast<double>(f * total), 2e-3) << f;
  }
}

TEST(Curve, CurvatureOfACircleLikeSplineIsTheInverseRadius) {
  const float r = 5;
  TVeskSpline spline;
  FillCircle(spline, 48, r);
  // Away from the natural ends the spline is a circle.
  for (long double t : {0.3L, 0.45L, 0.5L, 0.6L, 0.7L}) {
    T3DCoordinate P, N;
    const long double k = spline.Curvature(t, P, N);
    EXPECT_NEAR(static_cast<double>(k), 1.0 / r, 0.01 / r) << t;
    // The normal points to the centre.
    EXPECT_LT(P.X * N.X + P.Y * N.Y, 0) << t;
    EXPECT_NEAR(std::hypot(N.X, N.Y), 1.0, 1e-4);
  }
}

TEST(Curve, CurvatureOfAStraightLineIsTheSmallFloor) {
  TFormulaCurve line([](long double T) { return T3DCoordinate{static_cast<float>(2 * T), 0, 0}; });
  T3DCoordinate P, N;
  const long double k = line.Curvature(0.5L, P, N);
  EXPECT_NEAR(static_cast<double>(k), 1e-5 / 8, 1e-9);
  EXPECT_EQ(N, ZERO);
}

// --- plane crossings ------------------------------------------------------------

struct TCrossingCase {
  const char* Name;
  std::function<void(TVeskSpline&)> Fill;
  TVeskPlane Plane;
  int Expected;
};

class PlaneCrossings : public testing::TestWithParam<TCrossingCase> {};

TEST_P(PlaneCrossings, EveryCrossingOnceInParameterOrder) {
  const TCrossingCase& c = GetParam();
  TVeskSpline spline;
  c.Fill(spline);
  TVeskIntersectionData out;
  const bool any = spline.IntersectPlane(c.Plane, out);
  EXPECT_EQ(any, c.Expected > 0);
  ASSERT_EQ(out.NumberOfIntersections, c.Expected);
  for (int i = 0; i < out.NumberOfIntersections; ++i) {
    EXPECT_LT(std::fabs(static_cast<double>(PlaneValue(out.Points[i], c.Plane))), 1e-4) << i;
    const T3DCoordinate P = spline.Value(out.Parameters[i]);
    EXPECT_NEAR(P.X, out.Points[i].X, 1e-4);
    EXPECT_NEAR(P.Y, out.Points[i].Y, 1e-4);
    if (i > 0) {
      EXPECT_GT(out.Parameters[i], out.Parameters[i - 1]);
    }
  }
}

void Fill(TVeskSpline& S, std::initializer_list<T3DCoordinate> Points) {
  for (const T3DCoordinate& P : Points) S.Add(P);
}

// The lowest point of the spline y(t) by dense sampling.
float LowestY(TVeskSpline& S) {
  float low = 1e9f;
  for (int i = 0; i <= 100000; ++i) low = std::min(low, S.Value(i / 100000.0L).Y);
  return low;
}

INSTANTIATE_TEST_SUITE_P(
    Spline, PlaneCrossings,
    testing::Values(
        TCrossingCase{"Straight", [](TVeskSpline& S) { Fill(S, {{0, -1, 0}, {2, 3, 0}}); }, {0, 1, 0, 0}, 1},
        TCrossingCase{"SCurve",
                      [](TVeskSpline& S) { Fill(S, {{0, -1, 0}, {1, 1, 0}, {2, -1, 0}, {3, 1, 0}}); },
                      {0, 1, 0, 0}, 3},
        TCrossingCase{"Parallel", [](TVeskSpline& S) { Fill(S, {{0, 1, 0}, {5, 1, 0}}); }, {0, 1, 0, 0}, 0},
        // Touches the plane at its middle knot without changing side.
        TCrossingCase{"TouchingAtKnot", [](TVeskSpline& S) { Fill(S, {{-1, 1, 0}, {0, 0, 0}, {1, 1, 0}}); },
                      {0, 1, 0, 0}, 1},
        TCrossingCase{"MissesJustAbove", [](TVeskSpline& S) { Fill(S, {{-1, 1, 0}, {0, 0, 0}, {1, 1, 0}}); },
                      {0, 1, 0, 0.001f}, 0},
        // Crosses exactly at a defining point: one crossing, not two.
        TCrossingCase{"CrossingAtKnot", [](TVeskSpline& S) { Fill(S, {{0, -1, 0}, {1, 0, 0}, {2, 1, 0}}); },
                      {0, 1, 0, 0}, 1},
        TCrossingCase{"EndOnPlane", [](TVeskSpline& S) { Fill(S, {{0, 0, 0}, {1, 1, 0}, {2, 3, 0}}); },
                      {0, 1, 0, 0}, 1},
        // A hairpin: the curve goes out and comes back within a tiny parameter span.
        TCrossingCase{"Hairpin",
                      [](TVeskSpline& S) {
                        Fill(S, {{0, 0, 0}, {100, 0, 0}, {100.02f, 0.01f, 0}, {100, 0.02f, 0}, {0, 0.02f, 0}});
                      },
                      {1, 0, 0, -100.01f}, 2}),
    [](const testing::TestParamInfo<TCrossingCase>& info) { return std::string(info.param.Name); });

TEST(Curve, NearlyTangentCrossingsAreFound) {
  // The plane just above the bottom of a trough between two knots: two
  // crossings closer together than any pair of drawing samples.
  TVeskSpline spline;
  Fill(spline, {{0, 1, 0}, {1, 0.2f, 0}, {2.2f, 0.2f, 0}, {3, 1, 0}});
  const float low = LowestY(spline);
  for (float gap : {1e-2f, 1e-3f, 1e-5f}) {
    TVeskIntersectionData out;
    spline.IntersectPlane({0, 1, 0, -(low + gap)}, out);
    EXPECT_EQ(out.NumberOfIntersections, 2) << gap;
  }
}

TEST(Curve, SteepCrossingIsRefinedInsteadOfLost) {
  // Nearly a step: plain regula falsi keeps one end for ever and would give up.
  TFormulaCurve step([](long double T) {
    return T3DCoordinate{static_cast<float>(T), static_cast<float>(std::tanh(2000 * (T - 0.50371L))), 0};
  });
  TVeskIntersectionData out;
  ASSERT_TRUE(step.IntersectPlane({0, 1, 0, 0}, out));
  ASSERT_EQ(out.NumberOfIntersections, 1);
  EXPECT_NEAR(out.Parameters[0], 0.50371, 1e-6);

  // A crossing whose plane value jumps: no evaluation can get within the
  // tolerance, the bracket still closes on it.
  TFormulaCurve jump([](long double T) {
    return T3DCoordinate{static_cast<float>(T), T < 0.3141L ? -1.0f : 1.0f, 0};
  });
  ASSERT_TRUE(jump.IntersectPlane({0, 1, 0, 0}, out));
  ASSERT_EQ(out.NumberOfIntersections, 1);
  EXPECT_NEAR(out.Parameters[0], 0.3141, 1e-6);
}

TEST(Curve, PolylineCrossingAtASharedPointIsReportedOnce) {
  TVeskPolyLine line;
  for (T3DCoordinate P : {T3DCoordinate{0, -1, 0}, {1, 0, 0}, {2, 1, 0}, {3, 0, 0}, {4, -1, 0}}) line.Add(P);
  TVeskIntersectionData out;
  line.IntersectPlane({0, 1, 0, 0}, out);
  ASSERT_EQ(out.NumberOfIntersections, 2);
  EXPECT_EQ(out.Points[0], (T3DCoordinate{1, 0, 0}));
  EXPECT_EQ(out.Points[1], (T3DCoordinate{3, 0, 0}));
  EXPECT_FLOAT_EQ(out.Parameters[0], 0.25f);

  // A point just off the plane but within the hit tolerance, with the curve
  // changing side there: still one crossing.
  TVeskPolyLine nearly;
  for (T3DCoordinate P : {T3DCoordinate{0, -1, 0}, {1, 5e-7f, 0}, {2, 1, 0}}) nearly.Add(P);
  nearly.IntersectPlane({0, 1, 0, 0}, out);
  ASSERT_EQ(out.NumberOfIntersections, 1);
  EXPECT_EQ(out.Points[0].X, 1);
}

TEST(Curve, CircleCrossesAPlaneThroughItsCentreTwice) {
  TFormulaCurve circle([](long double T) { return Circle(T, 3); });
  TVeskIntersectionData out;
  circle.IntersectPlane({0, 1, 0, 0}, out);  // y = 0 at t = 0, 0.5 and 1
  ASSERT_EQ(out.NumberOfIntersections, 3);
  EXPECT_NEAR(out.Parameters[1], 0.5, 1e-5);
  circle.IntersectPlane({1, 0, 0, 0}, out);  // x = 0 at t = 0.25 and 0.75
  ASSERT_EQ(out.NumberOfIntersections, 2);
  EXPECT_NEAR(out.Points[0].Y, 3, 1e-4);
  EXPECT_NEAR(out.Points[1].Y, -3, 1e-4);
}

}  // namespace
