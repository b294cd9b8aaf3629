#include "viewport/shading_queue.h"

#include <algorithm>

#include "viewport/alpha_buffer.h"

int TVeskShadingQueue::ThreadsToUse() const { return FThreads > 0 ? std::min(FThreads, 256) : DefaultThreadCount(); }

int TVeskShadingQueue::Begin() {
  FCommands.clear();
  FActive = false;
  FClearDepths = false;
  const int Threads = ThreadsToUse();
  // A page has no frame of its own: its faces go to the printer's canvas in order.
  if (Threads <= 1 || FViewport.IsPrinting()) return 1;
  const int Bands = (FViewport.GetFrameHeight() + TVeskShadingBands::BandRows - 1) / TVeskShadingBands::BandRows;
  FLanes = std::min(Threads * LanesPerThread, Bands);
  if (FLanes <= 1) return 1;
  if (!FPool || FPool->Size() != Threads) FPool = std::make_unique<TWorkerPool>(Threads);
  FCaches.resize(static_cast<size_t>(Threads));
  FState = TVeskProjectionCache::CurrentState(FViewport);
  FActive = true;
  FClearDepths = true;
  return FLanes;
}

void TVeskShadingQueue::Add(const TShadingCommand& Command, const TShadedPrimitive* Projected) {
  // Corners are projected when the primitives are drawn: a view changed in the
  // middle of a frame must not reach the primitives written down before.
  const TVeskProjectionCache::TState State = TVeskProjectionCache::CurrentState(FViewport);
  if (!(State == FState)) {
    Flush();
    FState = State;
  }
  FCommands.push_back(Command);
  if (!Projected) return;
  if (FFills.size() < FCommands.size()) FFills.resize(std::max(FCommands.size(), 2 * FFills.size()));
  FFills[FCommands.size() - 1] = *Projected;
}

void TVeskShadingQueue::Prepare(const TShadingTarget& Whole, int Thread, size_t Batch) {
  TBatch& Out = FBatches[Batch];
  Out.Lanes.resize(static_cast<size_t>(FLanes));
  for (std::vector<TShadedPrimitive>& Lane : Out.Lanes) Lane.clear();
  Out.Alone.clear();
  // Every command written down since the last flush was for the view of now.
  TVeskProjectionCache& Cache = FCaches[static_cast<size_t>(Thread)];
  Cache.Begin(FViewport);
  const size_t First = Batch * BatchCommands, Last = std::min(First + BatchCommands, FCommands.size());
  for (size_t I = First; I < Last; ++I) {
    const TShadingCommand& Command = FCommands[I];
    TShadedPrimitive Primitive;
    if (Command.Kind == TShadingCommand::Fill)
      Primitive = FFills[I];
    else
      PrepareShadingCommand(FViewport, Cache, Command, Primitive);
    Primitive.Index = static_cast<uint32_t>(I);
    if (NeedsOneThread(Whole, Primitive)) {
      Out.Alone.push_back(Primitive);
      continue;
    }
    int Top, Bottom;
    if (!CommandRows(Whole, Primitive, Top, Bottom)) continue;
    TVeskShadingBands::ForEachLane(Top, Bottom, FLanes,
                                   [&](int Lane) { Out.Lanes[static_cast<size_t>(Lane)].push_back(Primitive); });
  }
}

void TVeskShadingQueue::DrawLane(const TShadingTarget& Whole, int Lane, size_t End) {
  TShadingTarget Part = Whole;
  Part.Bands = TVeskShadingBands::Split(FLanes, Lane);
  // The cursors of the lanes lie side by side: a lane works on a copy of its own
  // and stores it once, instead of writing a line that other threads read.
  std::pair<size_t, size_t>& Cursor = FCursors[static_cast<size_t>(Lane)];
  auto [Batch, Position] = Cursor;
  for (; Batch < FBatchCount; ++Batch, Position = 0) {
    const std::vector<TShadedPrimitive>& List = FBatches[Batch].Lanes[static_cast<size_t>(Lane)];
    for (; Position < List.size() && List[Position].Index < End; ++Position) DrawShadingCommand(Part, List[Position]);
    if (Position < List.size()) break;
  }
  Cursor = {Batch, Position};
}

void TVeskShadingQueue::ClearLane(TVeskZBuffer& Depths, int Lane) const {
  TVeskShadingBands::Split(FLanes, Lane).ForEachBand(Depths.Height,
                                                     [&Depths](int Top, int Bottom) { Depths.ClearRows(Top, Bottom); });
}

void TVeskShadingQueue::DrawLanes(const TShadingTarget& Whole, size_t End) {
  // Cleared where the lane draws next, while the rows are at hand.
  TVeskZBuffer* Clear = std::exchange(FClearDepths, false) ? &FViewport.GetZBuffer() : nullptr;
  FPool->RunEach(FLanes, [&](int, int Lane) {
    if (Clear) ClearLane(*Clear, Lane);
    DrawLane(Whole, Lane, End);
  });
}

void TVeskShadingQueue::DrawRuns(const TShadingTarget& Whole) {
  FBatchCount = (FCommands.size() + BatchCommands - 1) / BatchCommands;
  if (FBatches.size() < FBatchCount) FBatches.resize(FBatchCount);
  FPool->RunEach(static_cast<int>(FBatchCount), [&](int Thread, int Batch) { Prepare(Whole, Thread, Batch); });
  FCursors.assign(static_cast<size_t>(FLanes), {0, 0});
  // Each command drawn alone ends a run: everything before it is drawn first.
  for (size_t Batch = 0; Batch < FBatchCount; ++Batch)
    for (const TShadedPrimitive& Alone : FBatches[Batch].Alone) {
      DrawLanes(Whole, Alone.Index);
      DrawShadingCommand(Whole, Alone);
    }
  DrawLanes(Whole, FCommands.size());
}

void TVeskShadingQueue::Flush() {
  if (FFlushing || (FCommands.empty() && !FClearDepths)) return;
  FFlushing = true;
  try {
    TShadingTarget Whole;
    if (MakeShadingTarget(FViewport, Whole))
      DrawRuns(Whole);
    else if (std::exchange(FClearDepths, false))
      FViewport.GetZBuffer().ClearRows(0, FViewport.GetZBuffer().Height);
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
  if (FPool && Fragments.GetLanes() == FLanes)
    FPool->RunEach(FLanes, [&Fragments](int, int Lane) { Fragments.BlendLane(Lane); });
  else
    Fragments.BlendFragments();
}
