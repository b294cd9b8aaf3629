// The arithmetic of the hull-form transformation against closed forms: Simpson's
// rule on unequal spacing, the integrals of a few area curves, Lackenby's
// coefficients of a parabolic half body and his shift of its stations, the
// relaxation factor and the midship mapping.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tools/hullform_math.h"

namespace {

// N stations from 0 to Length, bunched toward the start (unequal spacing).
std::vector<double> Stations(int N, double Length) {
  std::vector<double> X;
  for (int i = 0; i < N; ++i) {
    const double U = double(i) / (N - 1);
    X.push_back(Length * (0.6 * U + 0.4 * U * U));
  }
  return X;
}

std::vector<double> Areas(const std::vector<double>& X, double Length, double (*Shape)(double)) {
  std::vector<double> A;
  for (double x : X) A.push_back(Shape(x / Length));
  return A;
}

double Uniform(double) { return 2.5; }
// The half body of a Wigley hull: its area curve falls as 1 - t^2 from the middle.
double Parabolic(double T) { return 1 - T * T; }

TEST(SimpsonWeights, AnEvenSpacedPairWeighsASixthOfItsWidthOneFourOne) {
  const double H = 0.8;
  const std::vector<double> W = SimpsonWeights({1.0, 1.0 + H / 2, 1.0 + H});
  ASSERT_EQ(W.size(), 3u);
  EXPECT_NEAR(W[0], H / 6 * 1, 1e-12);
  EXPECT_NEAR(W[1], H / 6 * 4, 1e-12);
  EXPECT_NEAR(W[2], H / 6 * 1, 1e-12);
}

TEST(SimpsonWeights, UnequalPairsIntegrateQuadraticsExactly) {
  const std::vector<double> X = {0, 0.3, 1.0, 1.1, 2.0};
  const std::vector<double> W = SimpsonWeights(X);
  double Sum = 0;
  for (size_t i = 0; i < X.size(); ++i) Sum += W[i] * (3 * X[i] * X[i] - X[i] + 2);
  EXPECT_NEAR(Sum, 8 - 2 + 4, 1e-12);  // x^3 - x^2/2 + 2x from 0 to 2
}

TEST(SimpsonWeights, AMiddleOrdinateAtAnEndIsHeldAwayFromIt) {
  const std::vector<double> W = SimpsonWeights({0, 0, 1});
  for (double w : W) EXPECT_TRUE(std::isfinite(w));
  EXPECT_NEAR(W[0] + W[1] + W[2], 1, 1e-12);
}

TEST(SimpsonWeights, ALastSingleIntervalAndAnEmptyPairCountNothing) {
  const std::vector<double> W = SimpsonWeights({0, 0.5, 1, 2});
  EXPECT_EQ(W[3], 0);
  const std::vector<double> Empty = SimpsonWeights({3, 3, 3});
  for (double w : Empty) EXPECT_EQ(w, 0);
}

TEST(AreaCurve, FortyOneStationsOfOneAreaGiveAreaTimesLength) {
  const double Length = 7.3;
  const std::vector<double> X = Stations(41, Length);
  const TVeskAreaCurveIntegrals I = IntegrateAreaCurve(X, Areas(X, Length, Uniform), 0);
  EXPECT_NEAR(I.Volume, 2.5 * Length, 1e-9);
  EXPECT_NEAR(I.Centroid, Length / 2, 1e-9);
}

TEST(AreaCurve, AUniformHalfBodyHasItsRadiusOfGyrationAtOneOverRootThree) {
  const double Length = 5;
  const std::vector<double> X = Stations(41, Length);
  const TVeskAreaCurveIntegrals I = IntegrateAreaCurve(X, Areas(X, Length, Uniform), 0);
  EXPECT_NEAR(I.Gyradius / Length, 0.577, 5e-4);
}

TEST(AreaCurve, AParabolicHalfBodyHasTheCentroidAndGyradiusOfItsForm) {
  const double Length = 5;
  const std::vector<double> X = Stations(41, Length);
  const TVeskAreaCurveIntegrals I = IntegrateAreaCurve(X, Areas(X, Length, Parabolic), 0);
  EXPECT_NEAR(I.Volume / Length, 2.0 / 3, 1e-12);
  // The moments are of third and fourth degree: close, not exact, on unequal spacing.
  EXPECT_NEAR(I.Centroid / Length, 3.0 / 8, 1e-5);
  EXPECT_NEAR(std::pow(I.Gyradius / Length, 2), 1.0 / 5, 1e-5);
}

TEST(AreaCurve, NoVolumeGivesNoCentroid) {
  const TVeskAreaCurveIntegrals I = IntegrateAreaCurve({0, 1, 2}, {0, 0, 0}, 1);
  EXPECT_EQ(I.Volume, 0);
  EXPECT_EQ(I.Centroid, 0);
  EXPECT_EQ(I.Gyradius, 0);
}

TVeskHalfBody ParabolicBody() {
  TVeskHalfBody Body;
  Body.PrismaticCoefficient = 2.0f / 3;
  LackenbyCoefficients(Body, 3.0 / 8, std::sqrt(1.0 / 5));
  return Body;
}

TEST(Lackenby, CoefficientsOfAParabolicHalfBody) {
  const TVeskHalfBody Body = ParabolicBody();
  EXPECT_NEAR(Body.A, 1.0 / 6, 1e-6);
  EXPECT_NEAR(Body.B, 0.6, 1e-6);
  // ((1 - Cp) B - (1 - 2x) Cp) / (1 - p)
  EXPECT_NEAR(Body.C, (1.0 / 3) * 0.6 - 0.25 * 2.0 / 3, 1e-6);
}

TEST(Lackenby, AUniformHalfBodyHasNoA) {
  TVeskHalfBody Body;
  Body.PrismaticCoefficient = 1;
  LackenbyCoefficients(Body, 0.5, std::sqrt(1.0 / 3));
  EXPECT_EQ(Body.A, 0);
  EXPECT_EQ(Body.B, 0);
}

TEST(Lackenby, APrismaticChangeWithTheCentreKeptIsSharedAlike) {
  TVeskHalfBody Aft = ParabolicBody(), Fore = ParabolicBody();
  ASSERT_TRUE(LackenbyChanges(Aft, Fore, 2.0 / 3, 0.03, 0, 0));
  EXPECT_NEAR(Aft.DCp, 0.03, 1e-7);
  EXPECT_NEAR(Fore.DCp, 0.03, 1e-7);
}

TEST(Lackenby, ACentreShiftForwardFillsTheForeBodyAndFinesTheAftBody) {
  TVeskHalfBody Aft = ParabolicBody(), Fore = ParabolicBody();
  const double Cp = 2.0 / 3, DC = 0.01;
  ASSERT_TRUE(LackenbyChanges(Aft, Fore, Cp, 0, 0, DC));
  // 2 (Cp + dCp) dc / (B_a + B_f) each way.
  EXPECT_NEAR(Fore.DCp, 2 * Cp * DC / 1.2, 1e-7);
  EXPECT_NEAR(Aft.DCp, -2 * Cp * DC / 1.2, 1e-7);
}

TEST(Lackenby, OpposedBsDivideNothing) {
  TVeskHalfBody Aft, Fore;
  Aft.B = 0.4f;
  Fore.B = -0.4f;
  Aft.DCp = Fore.DCp = 7;
  EXPECT_FALSE(LackenbyChanges(Aft, Fore, 0.6, 0.1, 0, 0));
  EXPECT_EQ(Aft.DCp, 7);
  EXPECT_EQ(Fore.DCp, 7);
}

TEST(Lackenby, StationsOfAParabolicBodyMoveBySixTimesTheChangeOfPrismatic) {
  TVeskHalfBody Body = ParabolicBody();
  Body.DCp = 0.02f;
  for (double T : {0.0, 0.1, 0.25, 0.5, 0.8, 1.0})
    EXPECT_NEAR(LackenbyShift(Body, T) - T, 6 * 0.02 * T * (1 - T), 1e-6) << T;
}

TEST(Relaxation, EachFactorIsThePreviousToThePowerNineTenths) {
  TVeskRelaxation Relaxation;
  EXPECT_EQ(Relaxation.Factor(), 2.5);
  for (double Expected : {2.2811, 2.1005, 1.9503, 1.8243}) EXPECT_NEAR(Relaxation.Next(), Expected, 5e-5);
}

TEST(MidshipMapping, PointsMoveAlongTheDiagonalToTheFactorTimesTheirDistance) {
  const T3DCoordinate Min{0, 0, 0}, Max{3, 1, 1};
  const double Slope = -1;  // from (0, 0, 1) down to (1, 0)
  const T3DCoordinate P{2, 0.25, 0.75};
  const T3DCoordinate Q = MidshipMapping(P, 2, Min, Max, Slope);
  EXPECT_FLOAT_EQ(Q.X, 2);
  EXPECT_NEAR(Q.Y, 0.5, 1e-6);
  EXPECT_NEAR(Q.Z, 0.5, 1e-6);
  // Never beyond the end of the line, here the bilge corner at the bottom.
  const T3DCoordinate End = MidshipMapping(P, 10, Min, Max, Slope);
  EXPECT_NEAR(End.Y, 1, 1e-6);
  EXPECT_NEAR(End.Z, 0, 1e-6);
}

TEST(MidshipMapping, TheCentrePlaneStaysAndTheStarboardSideMirrorsThePortSide) {
  const T3DCoordinate Min{0, 0, 0}, Max{3, 1, 1};
  const T3DCoordinate Keel{1, 0, 0.4f};
  EXPECT_EQ(MidshipMapping(Keel, 1.5, Min, Max, -0.5).Y, 0);
  EXPECT_EQ(MidshipMapping(Keel, 1.5, Min, Max, -0.5).Z, 0.4f);
  const T3DCoordinate Port = MidshipMapping({1, 0.3f, 0.6f}, 1.3, Min, Max, -0.5);
  const T3DCoordinate Starboard = MidshipMapping({1, -0.3f, 0.6f}, 1.3, Min, Max, -0.5);
  EXPECT_FLOAT_EQ(Starboard.Y, -Port.Y);
  EXPECT_FLOAT_EQ(Starboard.Z, Port.Z);
}

TEST(MidshipMapping, ALineThatMeetsTheSideFirstEndsThere) {
  const T3DCoordinate Min{0, 0, 0}, Max{3, 1, 2};
  // Slope -0.5 from (0, 1.5): the bottom lies at y = 3, beyond the side at y = 1.
  const T3DCoordinate End = MidshipMapping({0, 0.5f, 1.25f}, 100, Min, Max, -0.5);
  EXPECT_NEAR(End.Y, 1, 1e-6);
  EXPECT_NEAR(End.Z, 1.0, 1e-6);
}

}  // namespace
