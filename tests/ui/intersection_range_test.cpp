// The distances of a range of intersections, as a table: the end rule, a step
// finer than the Singles near the range, and the limit on the number of values.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ui/dialogs/intersection_range.h"

TEST(IntersectionRange, CountsOfTheEndRule) {
  const struct {
    float Start, End, Interval;
    size_t Count;
  } Cases[] = {
      {0, 1, 0.25f, 5}, {0, 1, -0.25f, 5}, {0, 1, 0.3f, 4},  {0, 1, 0.1f, 11},
      {0, 1, 0, 10001}, {2, 1, 0.5f, 0},   {1, 1, 0.5f, 1},  {0, 1.000009f, 0.5f, 3},
  };
  for (const auto& Case : Cases) {
    std::vector<float> Distances;
    ASSERT_TRUE(IntersectionRange(Case.Start, Case.End, Case.Interval, Distances)) << Case.Interval;
    EXPECT_EQ(Distances.size(), Case.Count) << Case.Start << ".." << Case.End << " by " << Case.Interval;
  }
  std::vector<float> Quarters;
  IntersectionRange(0, 1, -0.25f, Quarters);
  EXPECT_EQ(Quarters, (std::vector<float>{0, 0.25f, 0.5f, 0.75f, 1}));
}

TEST(IntersectionRange, AStepFinerThanTheSinglesEndsWithEachDistinctDistanceOnce) {
  std::vector<float> Distances;
  ASSERT_TRUE(IntersectionRange(3000, 3001, 0, Distances));
  // The Singles from 3000 to 3001 lie 2^-12 apart.
  ASSERT_EQ(Distances.size(), 4097u);
  EXPECT_EQ(Distances.front(), 3000.0f);
  EXPECT_EQ(Distances.back(), 3001.0f);
  for (size_t i = 1; i < Distances.size(); ++i) ASSERT_EQ(Distances[i] - Distances[i - 1], 1.0f / 4096) << i;
}

TEST(IntersectionRange, MoreThanTenThousandAndOneValuesAreRefused) {
  std::vector<float> Distances{7};
  EXPECT_FALSE(IntersectionRange(0, 1.0002f, 0, Distances));
  EXPECT_TRUE(Distances.empty());
  EXPECT_FALSE(IntersectionRange(0, 1e9f, 1, Distances));
  EXPECT_FALSE(IntersectionRange(0, INFINITY, 1, Distances));
  EXPECT_FALSE(IntersectionRange(NAN, 1, 1, Distances));
  EXPECT_TRUE(IntersectionRange(0, 10000, 1, Distances));
  EXPECT_EQ(Distances.size(), 10001u);
}
