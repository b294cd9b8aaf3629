#include "foundation/worker_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <vector>

namespace {

class WorkerPoolSizes : public testing::TestWithParam<int> {};

// Rounds follow each other quickly, so threads that wake late for one round
// meet the next: every item must still run once, on a thread of the pool.
TEST_P(WorkerPoolSizes, EveryItemRunsOnceInEveryRound) {
  TWorkerPool Pool(GetParam());
  for (int Round = 0; Round < 200; ++Round) {
    const int Count = Round % 7 == 0 ? 0 : Round % 40;
    std::vector<std::atomic<int>> Runs(static_cast<size_t>(Count));
    std::atomic<bool> ThreadInRange = true;
    Pool.RunEach(Count, [&](int Thread, int Item) {
      if (Thread < 0 || Thread >= Pool.Size()) ThreadInRange = false;
      ++Runs[static_cast<size_t>(Item)];
    });
    ASSERT_TRUE(ThreadInRange);
    for (int Item = 0; Item < Count; ++Item) ASSERT_EQ(Runs[static_cast<size_t>(Item)], 1) << Round << " " << Item;
  }
}

TEST_P(WorkerPoolSizes, RunGivesEveryShareOnceBetweenOpenRounds) {
  TWorkerPool Pool(GetParam());
  for (int Round = 0; Round < 100; ++Round) {
    Pool.RunEach(3, [](int, int) {});
    std::vector<std::atomic<int>> Shares(static_cast<size_t>(Pool.Size()));
    Pool.Run([&](int Share) { ++Shares[static_cast<size_t>(Share)]; });
    for (const std::atomic<int>& Runs : Shares) ASSERT_EQ(Runs, 1) << Round;
  }
}

// The pool is whole afterwards: the next round runs every item again.
TEST_P(WorkerPoolSizes, AnItemsExceptionReachesTheCaller) {
  TWorkerPool Pool(GetParam());
  EXPECT_THROW(Pool.RunEach(50,
                            [&](int, int Item) {
                              if (Item == 17) throw std::runtime_error("item");
                            }),
               std::runtime_error);
  std::atomic<int> Runs = 0;
  Pool.RunEach(10, [&](int, int) { ++Runs; });
  EXPECT_EQ(Runs, 10);
}

INSTANTIATE_TEST_SUITE_P(Threads, WorkerPoolSizes, testing::Values(1, 2, 3, 8));

}  // namespace
