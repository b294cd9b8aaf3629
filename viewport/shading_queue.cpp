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

void TVeskShadingQueue::Add(const TShadingCommand& Command, const TShadingCorners* Projected) {
  // Corners are projected when the primitives are drawn: a view changed in the
  // middle of a frame must not reach the primitives written down before.
  const TVeskProjectionCache::TState State = TVeskProjectionCache::CurrentState(FViewport);
  if (!(State == FState)) {
    Flush();
    FState = State;
  }
  FCommands.push_back(Command);
  if (!Projected) return;
  if (FCorners.size() < FCommands.size()) FCorners.resize(std::max(FCommands.size(), 2 * FCorners.size()));
  FCorners[FCommands.size() - 1] = *Projected;
}

void TVeskShadingQueue::Prepare(const TShadingTarget& Whole, int Share) {
  const int Lanes = FPool->Size();
  const size_t Count = FCommands.size();
  TShare& Out = FShares[static_cast<size_t>(Share)];
  Out.Lanes.resize(static_cast<size_t>(Lanes));
  for (std::vector<uint32_t>& Lane : Out.Lanes) Lane.clear();
  Out.Alone.clear();
  const size_t First = Count * Share / Lanes, Last = Count * (Share + 1) / Lanes;
  for (size_t I = First; I < Last; ++I) {
    const TShadingCommand& Command = FCommands[I];
    TShadingCorners& Corners = FCorners[I];
    PrepareShadingCommand(FViewport, FCaches[static_cast<size_t>(Share)], Command, Corners);
    const uint32_t Index = static_cast<uint32_t>(I);
    if (NeedsOneThread(Whole, Command, Corners)) {
      Out.Alone.push_back(Index);
      continue;
    }
    int Top, Bottom;
    if (!CommandRows(Whole, Command, Corners, Top, Bottom)) continue;
    TVeskShadingBands::ForEachLane(Top, Bottom, Lanes,
                                   [&](int Lane) { Out.Lanes[static_cast<size_t>(Lane)].push_back(Index); });
  }
}

void TVeskShadingQueue::DrawLane(const TShadingTarget& Whole, int Lane, size_t End) {
  TShadingTarget Part = Whole;
  Part.Bands = TVeskShadingBands::Split(FPool->Size(), Lane);
  auto& [Share, Position] = FCursors[static_cast<size_t>(Lane)];
  for (; Share < FShares.size(); ++Share, Position = 0) {
    const std::vector<uint32_t>& List = FShares[Share].Lanes[static_cast<size_t>(Lane)];
    for (; Position < List.size(); ++Position) {
      if (List[Position] >= End) return;
      DrawShadingCommand(Part, FCommands[List[Position]], FCorners[List[Position]]);
    }
  }
}

void TVeskShadingQueue::DrawRuns(const TShadingTarget& Whole) {
  const int Lanes = FPool->Size();
  FShares.resize(static_cast<size_t>(Lanes));
  if (FCorners.size() < FCommands.size()) FCorners.resize(FCommands.size());
  FPool->Run([&](int Share) { Prepare(Whole, Share); });
  FCursors.assign(static_cast<size_t>(Lanes), {0, 0});
  // Each command drawn alone ends a run: everything before it is drawn first.
  for (const TShare& Share : FShares)
    for (uint32_t Alone : Share.Alone) {
      FPool->Run([&](int Lane) { DrawLane(Whole, Lane, Alone); });
      DrawShadingCommand(Whole, FCommands[Alone], FCorners[Alone]);
    }
  FPool->Run([&](int Lane) { DrawLane(Whole, Lane, FCommands.size()); });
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
