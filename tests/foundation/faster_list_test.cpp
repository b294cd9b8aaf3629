#include "foundation/faster_list.h"

#include <gtest/gtest.h>

#include <deque>
#include <vector>

namespace {

struct TItem : TSerialObject {};

// Items created in order, so their list order is their index here.
struct ListFixture : testing::Test {
  std::vector<TItem> Items = std::vector<TItem>(20);
  int IndexOf(const TItem* Item) const { return static_cast<int>(Item - Items.data()); }
  TItem* At(int Index) { return &Items[Index]; }
  void* Tag(int Value) { return reinterpret_cast<void*>(static_cast<intptr_t>(Value)); }
  void AddAll(TFasterList<TItem>& List, std::initializer_list<int> Indices) {
    for (int i : Indices) List.Add(At(i));
  }
  std::vector<TItem*> Contents(const TFasterList<TItem>& List) { return {List.begin(), List.end()}; }
  std::vector<TItem*> Expected(std::initializer_list<int> Indices) {
    std::vector<TItem*> result;
    for (int i : Indices) result.push_back(At(i));
    return result;
  }
};

TEST(FasterList, GrowthStepsOfSingleAdditions) {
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

struct TGrowthCase {
  int Capacity;
  int Grown;
};

class GrowthCases : public testing::TestWithParam<TGrowthCase> {};

TEST_P(GrowthCases, FullListGrowsByItsStep) {
  TItem item;
  TFasterList<TItem> list;
  list.SetCapacity(GetParam().Capacity);
  for (int i = 0; i < GetParam().Capacity; ++i) list.Add(&item);
  ASSERT_EQ(list.Capacity(), GetParam().Capacity);
  list.Add(&item);
  EXPECT_EQ(list.Capacity(), GetParam().Grown);
}

INSTANTIATE_TEST_SUITE_P(FasterList, GrowthCases,
                         testing::Values(TGrowthCase{0, 4}, TGrowthCase{8, 12}, TGrowthCase{9, 25},
                                         TGrowthCase{64, 80}, TGrowthCase{65, 81}, TGrowthCase{4000, 5000},
                                         TGrowthCase{8000, 9000}));

TEST_F(ListFixture, MemoryUsedFollowsTheStatisticsFormula) {
  TFasterList<TItem> list;
  EXPECT_EQ(list.MemoryUsed(), 14);
  list.SetCapacity(10);
  EXPECT_EQ(list.MemoryUsed(), 54);
  list.AddWithData(At(0), Tag(1));
  EXPECT_EQ(list.MemoryUsed(), 94);
}

TEST_F(ListFixture, ReadingOutOfRangeGivesNil) {
  TFasterList<TItem> list;
  AddAll(list, {0, 1});
  EXPECT_EQ(list.GetItem(-1), nullptr);
  EXPECT_EQ(list.GetItem(2), nullptr);
  EXPECT_EQ(list.GetItem(1), At(1));
  for (int i = -1; i <= 2; ++i) EXPECT_EQ(list.GetData(i), nullptr);
}

TEST_F(ListFixture, SortedFlagOfAdd) {
  TFasterList<TItem> list;
  list.Add(At(5));
  EXPECT_TRUE(list.Sorted());
  list.Add(At(7));
  list.AddWithData(At(9), Tag(1));
  EXPECT_TRUE(list.Sorted());
  list.Add(At(9));  // equal to the last one
  EXPECT_FALSE(list.Sorted());
  TFasterList<TItem> down;
  AddAll(down, {3, 2});
  EXPECT_FALSE(down.Sorted());
  down.Add(At(4));
  EXPECT_FALSE(down.Sorted());
}

TEST_F(ListFixture, AddSortedPlacesEqualKeysAfter) {
  TFasterList<TItem> list;
  for (int i : {4, 1, 9, 6, 1, 4, 0, 9, 5})
    list.AddSortedWithData(At(i), Tag(i * 10 + static_cast<int>(list.Count())));
  EXPECT_EQ(Contents(list), Expected({0, 1, 1, 4, 4, 5, 6, 9, 9}));
  // The second copy of each item went after the first.
  EXPECT_EQ(list.GetData(1), Tag(11));
  EXPECT_EQ(list.GetData(2), Tag(14));
  EXPECT_EQ(list.GetData(3), Tag(40));
  EXPECT_EQ(list.GetData(4), Tag(45));
  EXPECT_EQ(list.GetData(7), Tag(92));
  EXPECT_EQ(list.GetData(8), Tag(97));
  EXPECT_FALSE(list.Sorted());  // AddSorted leaves the flag alone
}

TEST_F(ListFixture, SortedIndexOf) {
  TFasterList<TItem> list;
  EXPECT_EQ(list.SortedIndexOf(At(0)), -1);
  for (int i : {2, 4, 6, 8, 10, 12, 14}) list.AddSorted(At(i));
  for (int i = 0; i < list.Count(); ++i) EXPECT_EQ(list.SortedIndexOf(list.GetItem(i)), i);
  for (int i : {0, 3, 13, 15}) EXPECT_EQ(list.SortedIndexOf(At(i)), -1);
}

TEST_F(ListFixture, SortKeepsDataBesideItems) {
  TFasterList<TItem> list;
  for (int i : {7, 3, 12, 0, 5, 3, 19, 1}) list.AddWithData(At(i), Tag(i));
  list.Sort();
  EXPECT_TRUE(list.Sorted());
  EXPECT_EQ(Contents(list), Expected({0, 1, 3, 3, 5, 7, 12, 19}));
  for (int i = 0; i < list.Count(); ++i) EXPECT_EQ(list.GetData(i), Tag(IndexOf(list.GetItem(i))));
}

TEST_F(ListFixture, SortOfOneItemLeavesTheFlag) {
  TFasterList<TItem> list;
  list.Add(At(1));
  list.Exchange(0, 0);
  ASSERT_FALSE(list.Sorted());
  list.Sort();
  EXPECT_FALSE(list.Sorted());
}

TEST_F(ListFixture, SortOfLongOrderedAndReversedLists) {
  std::deque<TItem> many(5000);
  TFasterList<TItem> list;
  for (auto it = many.rbegin(); it != many.rend(); ++it) list.Add(&*it);
  list.AddList(list);
  list.Sort();
  for (int i = 1; i < list.Count(); ++i) ASSERT_LE(ListKey(list.GetItem(i - 1)), ListKey(list.GetItem(i)));
  list.Sort();
  EXPECT_EQ(list.Count(), 10000);
}

TEST_F(ListFixture, InsertDeleteExchange) {
  TFasterList<TItem> list;
  AddAll(list, {0, 1, 2});
  list.SetData(1, Tag(11));
  list.Insert(1, At(5));
  EXPECT_FALSE(list.Sorted());
  list.Insert(4, At(6));  // Count appends
  EXPECT_EQ(Contents(list), Expected({0, 5, 1, 2, 6}));
  EXPECT_EQ(list.GetData(2), Tag(11));
  EXPECT_EQ(list.GetData(1), nullptr);
  list.Delete(4);  // last index only lowers Count
  EXPECT_EQ(Contents(list), Expected({0, 5, 1, 2}));
  list.Delete(0);
  EXPECT_EQ(list.GetData(1), Tag(11));
  list.Exchange(0, 1);
  EXPECT_EQ(Contents(list), Expected({1, 5, 2}));
  EXPECT_EQ(list.GetData(0), Tag(11));
  list.SetItem(0, At(3));
  EXPECT_EQ(list.GetData(0), nullptr);
}

TEST_F(ListFixture, BadIndicesRaise) {
  TFasterList<TItem> list;
  AddAll(list, {0, 1});
  EXPECT_THROW(list.SetItem(2, At(3)), EListError);
  EXPECT_THROW(list.SetData(-1, nullptr), EListError);
  EXPECT_THROW(list.Delete(2), EListError);
  EXPECT_THROW(list.Insert(3, At(3)), EListError);
  EXPECT_THROW(list.Exchange(0, 2), EListError);
  EXPECT_EQ(Contents(list), Expected({0, 1}));
}

TEST_F(ListFixture, DeleteKeepsTheSortedFlag) {
  TFasterList<TItem> list;
  AddAll(list, {1, 2, 3});
  list.Delete(1);
  EXPECT_TRUE(list.Sorted());
}

TEST_F(ListFixture, AddList) {
  TFasterList<TItem> list, empty;
  AddAll(list, {1, 2});
  list.AddList(empty);
  EXPECT_FALSE(list.Sorted());
  EXPECT_EQ(list.Count(), 2);
  TFasterList<TItem> other;
  other.AddWithData(At(3), Tag(3));
  other.Add(At(4));
  list.AddList(other);
  EXPECT_EQ(list.Capacity(), 4);  // exactly the needed size when not enough
  EXPECT_EQ(Contents(list), Expected({1, 2, 3, 4}));
  EXPECT_TRUE(list.HasData());
  EXPECT_EQ(list.GetData(0), nullptr);
  EXPECT_EQ(list.GetData(2), Tag(3));
  list.AddList(list);
  EXPECT_EQ(Contents(list), Expected({1, 2, 3, 4, 1, 2, 3, 4}));
  EXPECT_EQ(list.GetData(6), Tag(3));
}

TEST_F(ListFixture, AssignCopiesItemsDataAndFlags) {
  TFasterList<TItem> source;
  source.AddWithData(At(1), Tag(1));
  source.AddWithData(At(2), Tag(2));
  TFasterList<TItem> copy;
  AddAll(copy, {5, 4, 3});
  copy.Assign(source);
  EXPECT_EQ(copy.Capacity(), 2);
  EXPECT_EQ(Contents(copy), Expected({1, 2}));
  EXPECT_TRUE(copy.Sorted());
  EXPECT_TRUE(copy.HasData());
  EXPECT_EQ(copy.GetData(1), Tag(2));
  copy.Assign(copy);
  EXPECT_EQ(Contents(copy), Expected({1, 2}));
}

TEST_F(ListFixture, ClearAndSetCapacity) {
  TFasterList<TItem> list;
  list.AddWithData(At(0), Tag(1));
  AddAll(list, {1, 2});
  list.SetCapacity(2);
  EXPECT_EQ(list.Count(), 2);
  list.SetCapacity(6);
  EXPECT_EQ(list.GetItem(2), nullptr);
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.Capacity(), 0);
  EXPECT_FALSE(list.Sorted());
  EXPECT_FALSE(list.HasData());
}

// A list on borrowed slots writes into the lender's array until its capacity
// changes; then it carries on in slots of its own, the array left as it was.
TEST_F(ListFixture, BorrowedSlotsUntilTheCapacityChanges) {
  std::vector<TItem*> slots(5, At(19));
  TFasterList<TItem> list;
  list.BorrowSlots(slots.data() + 1, 3);
  EXPECT_EQ(slots[1], nullptr);
  EXPECT_EQ(list.Capacity(), 3);
  AddAll(list, {2, 3, 4});
  EXPECT_EQ(slots, (std::vector<TItem*>{At(19), At(2), At(3), At(4), At(19)}));
  list.Delete(0);
  EXPECT_EQ(Contents(list), Expected({3, 4}));
  EXPECT_EQ(slots[3], nullptr);
  AddAll(list, {5, 6});  // grows by the usual step into its own slots
  EXPECT_EQ(list.Capacity(), 7);
  EXPECT_EQ(Contents(list), Expected({3, 4, 5, 6}));
  EXPECT_EQ(slots, (std::vector<TItem*>{At(19), At(3), At(4), At(5), At(19)}));
}

TEST_F(ListFixture, CopyAndClearOfABorrowedList) {
  std::vector<TItem*> slots(2);
  TFasterList<TItem> list;
  list.BorrowSlots(slots.data(), 2);
  AddAll(list, {1, 2});
  const TFasterList<TItem> copy = list;
  list.Clear();
  EXPECT_EQ(Contents(copy), Expected({1, 2}));
  EXPECT_EQ(list.Capacity(), 0);
  EXPECT_EQ(slots, Expected({1, 2}));  // the lender's array is not the list's to free
  list.Add(At(3));
  EXPECT_EQ(Contents(list), Expected({3}));
}

TEST_F(ListFixture, BorrowedSlotsThatHoldItemsAlready) {
  std::vector<TItem*> slots = {At(1), At(2), At(9)};
  TFasterList<TItem> list;
  list.BorrowSlots(slots.data(), 3, 2);
  EXPECT_EQ(Contents(list), Expected({1, 2}));
  EXPECT_FALSE(list.Sorted());
  EXPECT_EQ(slots[2], nullptr);
  EXPECT_THROW(TFasterList<TItem>().BorrowSlots(slots.data(), 3, 4), EListError);
}

// A loop over a list that an edit inside the loop clears reads on through the
// items as they were, as it did when the list was a vector.
TEST_F(ListFixture, AClearedListKeepsItsRoomAndItsItems) {
  TFasterList<TItem> list;
  AddAll(list, {1, 2, 3});
  TItem* const* items = list.begin();
  list.Clear();
  EXPECT_EQ(std::vector<TItem*>(items, items + 3), Expected({1, 2, 3}));
  list.Add(At(4));
  EXPECT_EQ(list.begin(), items);
  EXPECT_EQ(Contents(list), Expected({4}));
  EXPECT_EQ(list.Capacity(), 4);
}

TEST_F(ListFixture, AddAfterAllKeepsTheSortedFlagAsAddWould) {
  TFasterList<TItem> list;
  for (int i : {1, 4, 7}) list.AddAfterAll(At(i));
  EXPECT_TRUE(list.Sorted());
  EXPECT_EQ(list.SortedIndexOf(At(7)), 2);
  list.AddWithData(At(2), Tag(2));  // out of order: no longer sorted
  list.AddAfterAll(At(9));
  EXPECT_FALSE(list.Sorted());
  EXPECT_EQ(Contents(list), Expected({1, 4, 7, 2, 9}));
  EXPECT_EQ(list.GetData(3), Tag(2));
  EXPECT_EQ(list.GetData(4), nullptr);
}

TEST_F(ListFixture, AddAllAfterAllIsAddAfterAllForEachItem) {
  for (bool withData : {false, true})
    for (bool borrowed : {false, true}) {
      SCOPED_TRACE(testing::Message() << (withData ? "with data" : "") << (borrowed ? " borrowed" : ""));
      std::vector<TItem*> slots(2);
      TFasterList<TItem> one, all;
      for (TFasterList<TItem>* list : {&one, &all}) {
        if (borrowed) list->BorrowSlots(list == &one ? slots.data() : slots.data() + 1, 1);
        if (withData) list->AddWithData(At(1), Tag(1));
        else list->AddAfterAll(At(1));
      }
      for (int i : {3, 5, 8}) one.AddAfterAll(At(i));
      const int more[] = {3, 5, 8};
      all.AddAllAfterAll(3, [&](int I) { return At(more[I]); });
      EXPECT_EQ(Contents(all), Contents(one));
      EXPECT_EQ(all.Sorted(), one.Sorted());
      EXPECT_EQ(all.Count(), 4);
      EXPECT_EQ(all.GetData(0), withData ? Tag(1) : nullptr);
      EXPECT_EQ(all.GetData(3), nullptr);
      EXPECT_GE(all.Capacity(), all.Count());
    }
  TFasterList<TItem> fresh;
  fresh.AddAllAfterAll(2, [&](int I) { return At(I + 4); });
  EXPECT_TRUE(fresh.Sorted());
  EXPECT_EQ(fresh.Capacity(), 2);
  fresh.AddAllAfterAll(0, [&](int) -> TItem* { ADD_FAILURE(); return nullptr; });
  EXPECT_EQ(Contents(fresh), Expected({4, 5}));
}

TEST_F(ListFixture, SwapExchangesItemsRoomFlagsAndData) {
  std::vector<TItem*> slots(3);
  TFasterList<TItem> borrowed, own;
  borrowed.BorrowSlots(slots.data(), 3);
  borrowed.AddAfterAll(At(1));
  own.AddWithData(At(7), Tag(7));
  own.AddWithData(At(2), Tag(2));
  borrowed.Swap(own);
  EXPECT_EQ(Contents(borrowed), Expected({7, 2}));
  EXPECT_FALSE(borrowed.Sorted());
  EXPECT_EQ(borrowed.GetData(1), Tag(2));
  EXPECT_EQ(Contents(own), Expected({1}));
  EXPECT_TRUE(own.Sorted());
  EXPECT_FALSE(own.HasData());
  own.Add(At(3));  // still in the borrowed slots
  EXPECT_EQ(slots[1], At(3));
}

TEST_F(ListFixture, OnlyAnEmptyListWithoutDataBorrows) {
  std::vector<TItem*> slots(2);
  TFasterList<TItem> list;
  list.Add(At(1));
  EXPECT_THROW(list.BorrowSlots(slots.data(), 2), EListError);
  TFasterList<TItem> tagged;
  tagged.AddWithData(At(1), Tag(1));
  tagged.Delete(0);
  EXPECT_THROW(tagged.BorrowSlots(slots.data(), 2), EListError);
}

}  // namespace
