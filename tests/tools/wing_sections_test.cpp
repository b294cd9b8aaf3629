// The built-in wing sections: their order and sizes, the four-digit rows against
// the thickness equation of NACA Report 460, every row's greatest ordinate against
// half the thickness its name designates, and the sampling along the contour.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "geometry/curves/spline.h"
#include "tools/wing_sections.h"

namespace {

TNacaData Filled() {
  TNacaData Sections;
  int32_t Count = -1;
  FillNacaData(Sections, Count);
  EXPECT_EQ(Count, int32_t(Sections.size()));
  return Sections;
}

const TNacaRecord& Named(const TNacaData& Sections, const std::string& Name) {
  const auto It = std::find_if(Sections.begin(), Sections.end(), [&](const TNacaRecord& R) { return R.Name == Name; });
  EXPECT_NE(It, Sections.end()) << Name;
  return *It;
}

float At(const TNacaRecord& R, float X) {
  for (int I = 0; I < R.NumberOfPoints; ++I)
    if (std::fabs(R.X[I] - X) < 1e-6f) return R.Y[I];
  ADD_FAILURE() << R.Name << " has no station " << X;
  return NAN;
}

// Half thickness of a four-digit section of thickness T (NACA Report 460).
double FourDigit(double T, double X) {
  return 5 * T * (0.2969 * std::sqrt(X) - 0.1260 * X - 0.3516 * X * X + 0.2843 * X * X * X - 0.1015 * X * X * X * X);
}

TEST(WingSections, TwentyEightRecordsInListOrderEachClosedAtNoseAndTail) {
  const TNacaData S = Filled();
  const char* Names[] = {"0010",   "0012",   "0015",   "63-006", "63-009", "63-010", "63-012",
                         "63-015", "63-018", "63-021", "64-006", "64-008", "64-009", "64-010",
                         "64-012", "64-015", "64-018", "64-021", "65-006", "65-008", "65-009",
                         "65-010", "65-012", "65-015", "65-018", "65-021", "66-009", "66-010"};
  ASSERT_EQ(S.size(), 28u);
  for (size_t I = 0; I < S.size(); ++I) {
    SCOPED_TRACE(S[I].Name);
    EXPECT_EQ(S[I].Name, Names[I]);
    EXPECT_EQ(S[I].NumberOfPoints, I < 3 ? 19 : 26);
    ASSERT_EQ(S[I].X.size(), size_t(S[I].NumberOfPoints));
    ASSERT_EQ(S[I].Y.size(), size_t(S[I].NumberOfPoints));
    EXPECT_EQ(S[I].X.front(), 0.0f);
    EXPECT_EQ(S[I].Y.front(), 0.0f);
    EXPECT_EQ(S[I].X.back(), 1.0f);
    EXPECT_EQ(S[I].Y.back(), 0.0f);
  }
}

TEST(WingSections, FillingAgainStartsTheCountAtZero) {
  TNacaData Sections;
  int32_t Count = 0;
  FillNacaData(Sections, Count);
  FillNacaData(Sections, Count);
  EXPECT_EQ(Count, 28);
  EXPECT_EQ(Sections.size(), 28u);
}

TEST(WingSections, FourDigitRowsFollowTheThicknessEquationUpToTheClosedTail) {
  const TNacaData S = Filled();
  for (const auto& [Name, T] : {std::pair{"0010", 0.10}, {"0012", 0.12}, {"0015", 0.15}}) {
    const TNacaRecord& R = Named(S, Name);
    for (int I = 0; I + 1 < R.NumberOfPoints; ++I)
      EXPECT_NEAR(R.Y[I], FourDigit(T, R.X[I]), 2e-5) << Name << " at " << R.X[I];
  }
  EXPECT_NEAR(At(Named(S, "0012"), 0.3f), 0.06002f, 1e-6f);
  // The published leading-edge ordinates, which keep a keel's nose round.
  EXPECT_FLOAT_EQ(At(Named(S, "0010"), 0.005f), 0.01018f);
  EXPECT_FLOAT_EQ(At(Named(S, "0012"), 0.005f), 0.01221f);
  EXPECT_FLOAT_EQ(At(Named(S, "0015"), 0.005f), 0.01527f);
}

TEST(WingSections, EveryRowReachesHalfItsDesignatedThickness) {
  for (const TNacaRecord& R : Filled()) {
    const double Thickness = std::stoi(R.Name.substr(R.Name.size() - 2)) / 100.0;
    EXPECT_NEAR(*std::max_element(R.Y.begin(), R.Y.end()), Thickness / 2, 3e-4) << R.Name;
  }
}

TEST(WingSections, SixSeriesSpotValues) {
  const TNacaData S = Filled();
  EXPECT_FLOAT_EQ(At(Named(S, "65-021"), 0.4f), 0.10499f);
  EXPECT_FLOAT_EQ(At(Named(S, "66-010"), 0.45f), 0.05f);
  // The 64-010 ordinates (Report 824), not the 64A010 ones.
  const TNacaRecord& R = Named(S, "64-010");
  EXPECT_FLOAT_EQ(At(R, 0.005f), 0.00817f);
  EXPECT_FLOAT_EQ(At(R, 0.4f), 0.04980f);
  EXPECT_FLOAT_EQ(At(R, 0.95f), 0.00247f);
}

TEST(WingSections, SamplesRunFromNoseToTailAtEqualParameterSteps) {
  const TNacaData S = Filled();
  for (const TNacaRecord& R : S) {
    for (int N : {3, 15, 40}) {
      const auto P = SampleNacaSection(R, N);
      ASSERT_EQ(P.size(), size_t(N));
      EXPECT_NEAR(P.front().X, 0, 1e-6) << R.Name;
      EXPECT_NEAR(P.front().Y, 0, 1e-6) << R.Name;
      EXPECT_NEAR(P.back().X, 1, 1e-6) << R.Name;
      EXPECT_NEAR(P.back().Y, 0, 1e-6) << R.Name;
    }
  }
  // With three samples the middle one is the spline's value halfway along its
  // parameter, not the table's point at x = 0.5.
  const TNacaRecord& R = Named(S, "0012");
  TVeskSpline Spline;
  for (int I = 0; I < R.NumberOfPoints; ++I) Spline.Add({R.X[I], R.Y[I], 0});
  const T3DCoordinate Mid = Spline.Value(0.5);
  const auto P = SampleNacaSection(R, 3);
  EXPECT_FLOAT_EQ(P[1].X, Mid.X);
  EXPECT_FLOAT_EQ(P[1].Y, Mid.Y);
  EXPECT_GT(std::fabs(P[1].X - 0.5f), 0.01f);
  // Fewer than three become three.
  EXPECT_EQ(SampleNacaSection(R, 1).size(), 3u);
}

}  // namespace
