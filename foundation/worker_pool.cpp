#include "foundation/worker_pool.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>

int DefaultThreadCount() {
  if (const char* Text = std::getenv("KORVA_THREADS")) {
    int Value = 0;
    const char* End = Text + std::strlen(Text);
    const auto [Stop, Error] = std::from_chars(Text, End, Value);
    if (Error == std::errc() && Stop == End && Value >= 1) return std::min(Value, 256);
  }
  return static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 256u));
}

TWorkerPool::TWorkerPool(int Threads) : FSize(std::clamp(Threads, 1, 256)) {
  FThreads.reserve(FSize - 1);
  for (int I = 1; I < FSize; ++I) FThreads.emplace_back([this, I](std::stop_token Stop) { Work(Stop, I); });
}

TWorkerPool::~TWorkerPool() {
  for (std::jthread& Thread : FThreads) Thread.request_stop();
  FStart.notify_all();
}

void TWorkerPool::RunShare(int Index) {
  try {
    (*FShare)(Index);
  } catch (...) {
    const std::lock_guard Lock(FMutex);
    if (!FError) FError = std::current_exception();
  }
}

void TWorkerPool::Work(std::stop_token Stop, int Index) {
  uint64_t Seen = 0;
  for (;;) {
    {
      std::unique_lock Lock(FMutex);
      if (!FStart.wait(Lock, Stop, [&] { return FRound != Seen; })) return;
      Seen = FRound;
      if (FOpen) {
        if (FClosed) continue;
        ++FPending;
      }
    }
    RunShare(Index);
    const std::lock_guard Lock(FMutex);
    if (--FPending == 0) FDone.notify_one();
  }
}

void TWorkerPool::Start(const std::function<void(int)>& Share, bool Open) {
  {
    const std::lock_guard Lock(FMutex);
    FShare = &Share;
    FOpen = Open;
    FClosed = false;
    FPending = Open ? 0 : FSize - 1;
    FError = nullptr;
    ++FRound;
  }
  FStart.notify_all();
}

void TWorkerPool::Finish() {
  std::unique_lock Lock(FMutex);
  FClosed = true;
  FDone.wait(Lock, [this] { return FPending == 0; });
  FShare = nullptr;
  if (FError) std::rethrow_exception(std::exchange(FError, nullptr));
}

void TWorkerPool::RunRound(const std::function<void(int)>& Share, bool Open) {
  if (FSize == 1) {
    Share(0);
    return;
  }
  Start(Share, Open);
  RunShare(0);
  Finish();
}

void TWorkerPool::Run(const std::function<void(int)>& Share) { RunRound(Share, false); }

void TWorkerPool::RunEach(int Count, const std::function<void(int, int)>& Item) {
  std::atomic<int> Next = 0;
  // The calling thread takes items too and closes the round once none is left.
  RunRound(
      [&](int Thread) {
        for (int I = Next.fetch_add(1, std::memory_order_relaxed); I < Count;
             I = Next.fetch_add(1, std::memory_order_relaxed))
          Item(Thread, I);
      },
      true);
}
