#pragma once
// A small pool of worker threads for work that splits into a fixed number of
// independent shares, or into items that any thread may take (the batches and
// lanes of a shaded frame). The calling thread takes a share itself, so a pool
// of one thread starts no thread at all and runs everything on the caller, in order.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

// One thread per core, or the number in KORVA_THREADS (1 to 256) when it is set.
int DefaultThreadCount();

class TWorkerPool {
public:
  explicit TWorkerPool(int Threads);
  ~TWorkerPool();
  TWorkerPool(const TWorkerPool&) = delete;
  TWorkerPool& operator=(const TWorkerPool&) = delete;

  int Size() const { return FSize; }
  // Runs Share (0) .. Share (Size - 1), each on its own thread, and returns when
  // all have finished. The first exception a share throws is thrown here, after
  // every share has ended.
  void Run(const std::function<void(int)>& Share);
  // Runs Item (Thread, I) for I = 0 .. Count - 1, each thread taking the next item
  // as soon as it is free: a thread that the machine holds up, or that drew
  // lighter items, leaves the rest to the others instead of making them wait.
  // Returns when every item has been run; a thread that wakes only after the
  // last one was taken stays out of the round, so none is waited for.
  void RunEach(int Count, const std::function<void(int Thread, int Item)>& Item);

private:
  void Work(std::stop_token Stop, int Index);
  void RunShare(int Index);
  // Hands Share to the other threads. In an open round a thread joins only
  // while the round has not been closed.
  void Start(const std::function<void(int)>& Share, bool Open);
  // Closes the round, waits for the threads in it and throws what one threw.
  void Finish();
  // Share (0) on the calling thread between Start and Finish.
  void RunRound(const std::function<void(int)>& Share, bool Open);

  int FSize;
  std::mutex FMutex;
  std::condition_variable_any FStart;
  std::condition_variable FDone;
  const std::function<void(int)>* FShare = nullptr;
  uint64_t FRound = 0;  // counts rounds: a worker starts once per round
  int FPending = 0;     // threads that have yet to finish the round's share
  bool FOpen = false;
  bool FClosed = false;
  std::exception_ptr FError;
  std::vector<std::jthread> FThreads;  // last member: they stop before the rest goes
};
