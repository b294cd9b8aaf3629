#include "geometry/curves/curve_join.h"

#include <gtest/gtest.h>

namespace {

template <class T>
std::unique_ptr<T> Make(std::initializer_list<T3DCoordinate> Points) {
  auto curve = std::make_unique<T>();
  for (const T3DCoordinate& P : Points) curve->Add(P);
  return curve;
}

// The x of every point: the pieces lie on the x axis.
template <class T>
std::vector<float> Xs(T& C) {
  std::vector<float> xs;
  for (int i = 0; i < C.FGetNumberOfPoints(); ++i) xs.push_back(C.FGetPoint(i).X);
  return xs;
}

TEST(JoinCurves, PiecesHeadToTailBecomeOneCurveWithEachJointOnce) {
  std::vector<std::unique_ptr<TVeskSpline>> list;
  list.push_back(Make<TVeskSpline>({{4, 0, 0}, {5, 0, 0}, {6, 0, 0}}));  // C
  list.push_back(Make<TVeskSpline>({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}));  // A
  list.push_back(Make<TVeskSpline>({{4, 0, 0}, {3, 0, 0}, {2, 0, 0}}));  // B, reversed
  JoinCurves(false, list, 0.01f);
  ASSERT_EQ(list.size(), 1u);
  std::vector<float> xs = Xs(*list[0]);
  if (xs.front() > xs.back()) std::reverse(xs.begin(), xs.end());
  EXPECT_EQ(xs, (std::vector<float>{0, 1, 2, 3, 4, 5, 6}));
}

TEST(JoinCurves, DistantEndsJoinOnlyWhenForced) {
  for (bool force : {false, true}) {
    std::vector<std::unique_ptr<TVeskSpline>> list;
    list.push_back(Make<TVeskSpline>({{0, 0, 0}, {1, 0, 0}}));
    list.push_back(Make<TVeskSpline>({{2, 0, 0}, {3, 0, 0}}));
    list.push_back(Make<TVeskSpline>({{0, 5, 0}, {1, 5, 0}, {0, 5, 0}}));  // closed: never joined
    JoinCurves(force, list, 0.05f);
    EXPECT_EQ(list.size(), force ? 2u : 3u);
    // Across a gap both end points stay.
    const std::vector<float> expected = force ? std::vector<float>{0, 1, 2, 3} : std::vector<float>{0, 1};
    EXPECT_EQ(Xs(*list[0]), expected);
  }
}

TEST(JoinCurves, ForcedJoinAtTheStartKeepsBothEnds) {
  std::vector<std::unique_ptr<TVeskSpline>> list;
  list.push_back(Make<TVeskSpline>({{1, 0, 0}, {0, 0, 0}}));
  list.push_back(Make<TVeskSpline>({{2, 0, 0}, {3, 0, 0}}));
  list[1]->FSetKnuckle(0, true);
  JoinCurves(true, list, 0.01f);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(Xs(*list[0]), (std::vector<float>{3, 2, 1, 0}));
  EXPECT_TRUE(list[0]->FGetKnuckle(1));
  EXPECT_FALSE(list[0]->FGetKnuckle(2));  // the joint itself stays smooth
}

TEST(JoinPolyLines, EqualDistancesPreferTheShorterCandidate) {
  std::vector<std::unique_ptr<TVeskPolyLine>> list;
  list.push_back(Make<TVeskPolyLine>({{0, 0, 0}, {1, 0, 0}}));
  list.push_back(Make<TVeskPolyLine>({{1, 0, 0}, {1, 10, 0}}));  // long
  list.push_back(Make<TVeskPolyLine>({{1, 0, 0}, {2, 0, 0}}));   // short
  JoinPolyLines(false, list, 0.001f);
  // The short piece is joined; the long one now starts in the middle and stays.
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(Xs(*list[0]), (std::vector<float>{0, 1, 2}));
  EXPECT_EQ(list[1]->FGetPoint(1), (T3DCoordinate{1, 10, 0}));
}

}  // namespace
