#include "foundation/faster_list.h"

#include <gtest/gtest.h>

namespace {

struct TItem : TSerialObject {};

TEST(FasterList, GrowthSteps) {
  TFasterList<TItem> list;
  std::vector<TItem> items(13);
  std::vector<int> capacities;
  for (auto& item : items) {
    list.Add(&item);
    capacities.push_back(list.Capacity());
  }
  EXPECT_EQ(capacities[0], 4);
  EXPECT_EQ(capacities[4], 8);
  EXPECT_EQ(capacities[8], 12);
  EXPECT_EQ(capacities[12], 28);
}

}  // namespace
