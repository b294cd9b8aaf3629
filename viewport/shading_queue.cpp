#include "viewport/shading_queue.h"

#include <algorithm>

#include "viewport/alpha_buffer.h"

int TVeskShadingQueue::ThreadsToUse() const { return FThreads > 0 ? std::min(FThreads, 256) : DefaultThreadCount(); }

int TVeskShadingQueue::Begin() {
  FCommands.clear();
  FActive = false;
  const int Threads = ThreadsToUse();
  // A page has no frame of its own: its faces go to the printer's canvas in order.
  if (Threads <= 1 || FViewport.IsPrinting()) return 1;
  if (!FPool || FPool->Size() != Threads) FPool = std::make_unique<TWorkerPool>(Threads);
  FCaches.resize(static_cast<size_t>(Threads));
  FState = TVeskProjectionCache::CurrentState(FViewport);
  FActive = true;
  return Threads;
}

void TVeskShadingQueue::Add(const TShadingCommand& Command) {
  // Corners are projected when the primitives are drawn: a view changed in the
  // middle of a frame must not reach the primitives written down before.
  const TVeskProjectionCache::TState State = TVeskProjectionCache::CurrentState(FViewport);
  if (!(State == FState)) {
    Flush();
    FState = State;
  }
  FCommands.push_back(Command);
}

void TVeskShadingQueue::DrawRuns(const TShadingTarget& Whole) {
  const int Lanes = FPool->Size();
  const size_t Count = FCommands.size();
  FPool->Run([&](int Lane) {
    const size_t First = Count * Lane / Lanes, Last = Count * (Lane + 1) / Lanes;
    for (size_t I = First; I < Last; ++I) PrepareShadingCommand(FViewport, FCaches[Lane], FCommands[I]);
  });
  for (size_t Start = 0; Start < Count;) {
    size_t End = Start;
    while (End < Count && !NeedsOneThread(Whole, FCommands[End])) ++End;
    if (End > Start) {
      FPool->Run([&](int Lane) {
        TShadingTarget Part = Whole;
        Part.Bands = TVeskShadingBands::Split(Lanes, Lane);
        for (size_t I = Start; I < End; ++I) DrawShadingCommand(Part, FCommands[I]);
      });
    }
    for (; End < Count && NeedsOneThread(Whole, FCommands[End]); ++End) DrawShadingCommand(Whole, FCommands[End]);
    Start = End;
  }
}

void TVeskShadingQueue::Flush() {
  if (FFlushing || FCommands.empty()) return;
  FFlushing = true;
  try {
    TShadingTarget Whole;
    if (MakeShadingTarget(FViewport, Whole)) DrawRuns(Whole);
  } catch (...) {
    FCommands.clear();
    FFlushing = false;
    throw;
  }
  FCommands.clear();
  FFlushing = false;
}

void TVeskShadingQueue::Stop() {
  Flush();
  FActive = false;
}

void TVeskShadingQueue::End() {
  Stop();
  TVeskAlphaBuffer& Fragments = FViewport.GetAlphaBuffer();
  if (FPool && Fragments.GetLanes() == FPool->Size())
    FPool->Run([&Fragments](int Lane) { Fragments.BlendLane(Lane); });
  else
    Fragments.BlendFragments();
}
