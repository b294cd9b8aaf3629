// The distances of a range of intersections: counts for the usual intervals, a
// zero interval far from the origin that ends, the refusal of huge ranges, and
// the progress bar stepping along while they are added.

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "model/intersection_range.h"
#include "progress_fixture.h"

namespace {

struct TRangeCase {
  float Start, End, Interval;
  size_t Count;
};

class IntersectionRangeCounts : public ::testing::TestWithParam<TRangeCase> {};

TEST_P(IntersectionRangeCounts, Distances) {
  const TRangeCase& C = GetParam();
  std::vector<float> Distances;
  ASSERT_TRUE(IntersectionRangeDistances(C.Start, C.End, C.Interval, Distances));
  EXPECT_EQ(Distances.size(), C.Count);
  if (!Distances.empty()) {
    EXPECT_EQ(Distances.front(), C.Start);
  }
}

INSTANTIATE_TEST_SUITE_P(Intervals, IntersectionRangeCounts,
                         ::testing::Values(TRangeCase{0, 1, 0.25f, 5}, TRangeCase{0, 1, -0.25f, 5},
                                           TRangeCase{0, 1, 0.3f, 4}, TRangeCase{0, 1, 0.1f, 11},
                                           TRangeCase{0, 1, 0, 10001}, TRangeCase{2, 1, 0.5f, 0},
                                           TRangeCase{-1, 1, 2, 2}));

TEST(IntersectionRange, AZeroIntervalFarFromTheOriginEndsWithEachSingleOnce) {
  std::vector<float> Distances;
  ASSERT_TRUE(IntersectionRangeDistances(3000, 3001, 0, Distances));
  // Singles near 3000 lie 1/4096 apart.
  EXPECT_EQ(Distances.size(), 4097u);
  EXPECT_EQ(Distances.front(), 3000.0f);
  EXPECT_EQ(Distances.back(), 3001.0f);
  for (size_t I = 1; I < Distances.size(); ++I) ASSERT_GT(Distances[I], Distances[I - 1]);
}

TEST(IntersectionRange, MoreThanTenThousandAndOneValuesAreRefused) {
  std::vector<float> Distances{1};
  EXPECT_FALSE(IntersectionRangeDistances(0, 2, 0, Distances));
  EXPECT_TRUE(Distances.empty());
  EXPECT_FALSE(IntersectionRangeDistances(0, std::numeric_limits<float>::infinity(), 1, Distances));
  EXPECT_FALSE(IntersectionRangeDistances(std::numeric_limits<float>::quiet_NaN(), 1, 1, Distances));
}

using IntersectionRangeProgress = ProgressTest;

TEST_F(IntersectionRangeProgress, TheBarStepsWithEveryDistanceAndIsEmptyAfterwards) {
  std::vector<float> Added;
  ASSERT_TRUE(AddIntersectionRange(*Model, 0, 1, 0.5f, [&](float D) { Added.push_back(D); }));
  EXPECT_EQ(Added, (std::vector<float>{0, 0.5f, 1}));
  EXPECT_EQ(Bar.Calls, (std::vector<std::string>{"pos 0", "max 3", "pos 1", "pos 2", "pos 3", "pos 0", "text "}));
}

TEST_F(IntersectionRangeProgress, ARefusedRangeAddsNothingAndAFailingAddStillEmptiesTheBar) {
  int Added = 0;
  EXPECT_FALSE(AddIntersectionRange(*Model, 0, 5, 0, [&](float) { ++Added; }));
  EXPECT_EQ(Added, 0);
  EXPECT_TRUE(Bar.Calls.empty());
  EXPECT_THROW(AddIntersectionRange(*Model, 0, 1, 0.25f,
                                    [&](float D) {
                                      if (D > 0.3f) throw std::runtime_error("no surface");
                                    }),
               std::runtime_error);
  ASSERT_GE(Bar.Calls.size(), 2u);
  EXPECT_EQ(Bar.Calls[Bar.Calls.size() - 2], "pos 0");
  EXPECT_EQ(Bar.Calls.back(), "text ");
}

}  // namespace
