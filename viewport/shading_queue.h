#pragma once
// Shading a frame on several threads. While a shaded frame is drawn, the
// viewport's triangle and line operations are only written down here; whenever
// something looks at the frame (the canvas, the frame bitmap, the depth or
// transparency buffer) or the frame ends, the written-down primitives are drawn:
// first their corners are projected and lit, in batches shared out between the
// threads, which also sort each primitive into the lanes whose bands of rows it
// reaches; then the threads draw the lanes, each lane's primitives in order by
// one thread into the bands the lane owns. Each pixel therefore sees the same
// operations in the same order as when one thread draws them at once, and the
// picture is the same to the bit.
// A wide line whose squares reach into more than one band is drawn by one thread
// between the runs, because its depth test and its pixels lie in different bands.

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "foundation/worker_pool.h"
#include "viewport/shading.h"
#include "viewport/shading_bands.h"

struct TShadingCommand {
  enum TKind : uint8_t { Face, Fill, Gouraud, Line };
  TKind Kind = Face;
  uint8_t Alpha = 255;
  int32_t Pen = 1;
  T3DCoordinate P[3];
  // Face: front and back colour; Gouraud: the corners' colours; Line: one colour
  // (a Fill comes with its primitive ready, colour included).
  uint8_t In[9] = {};
};

// A projected corner as the rasteriser reads it: the screen pixel, the depth and
// (of a Gouraud corner) the lit colour; the camera-frame point that the
// lighting needs stays behind.
struct TShadedCorner {
  int32_t X = 0, Y = 0;
  float Depth = 0;
  uint8_t R = 0, G = 0, B = 0;

  static TShadedCorner Of(const TVeskProjectedVertex& V) { return {V.X, V.Y, V.Depth}; }
};

// What PrepareShadingCommand makes of a command: everything the rasteriser reads
// of it, with its corners projected and lit. A Fill command comes with its
// corners projected. Small (64 bytes) and copied into the lists of the lanes, so
// that the threads that draw a frame read their primitives one after the other
// and never go back to the commands.
struct TShadedPrimitive {
  TShadedCorner V[3];
  // Face and Fill: the colour to fill with (a Face's lit); Line: its colour.
  uint8_t Lit[3] = {};
  TShadingCommand::TKind Kind = TShadingCommand::Face;
  uint8_t Alpha = 255;
  int32_t Pen = 1;
  // The command's place among those written down, where a lane stops before a
  // line that one thread draws alone.
  uint32_t Index = 0;
};

// The pixels a primitive may write, and the lanes it may write for.
struct TShadingTarget {
  uint32_t* Pixels = nullptr;
  float* Depths = nullptr;
  int PixelStride = 0, DepthStride = 0;
  int Width = 0, Height = 0;
  TVeskAlphaBuffer* Fragments = nullptr;
  TVeskShadingBands Bands;
};

// False when there is nothing to draw on (no frame prepared yet).
bool MakeShadingTarget(TVeskViewport& Viewport, TShadingTarget& Target);
// Projects and lights a command's corners (not of a Fill command: it comes
// projected) through Cache, begun for the viewport's present view; Projected,
// when given, receives them whole, camera-frame points included.
void PrepareShadingCommand(const TVeskViewport& Viewport, TVeskProjectionCache& Cache, const TShadingCommand& Command,
                           TShadedPrimitive& Primitive, TVeskProjectedVertex* Projected = nullptr);
// Draws a prepared primitive into the rows of Target's lane.
void DrawShadingCommand(const TShadingTarget& Target, const TShadedPrimitive& Primitive);
// A wide line that reaches into more than one band must be drawn by one thread.
bool NeedsOneThread(const TShadingTarget& Target, const TShadedPrimitive& Primitive);
// The rows [Top, Bottom] of Target a prepared primitive may write; false when none.
bool CommandRows(const TShadingTarget& Target, const TShadedPrimitive& Primitive, int& Top, int& Bottom);

class TVeskShadingQueue {
public:
  explicit TVeskShadingQueue(TVeskViewport& Owner) : FViewport(Owner) {}

  // 0: one thread per core (or KORVA_THREADS); 1 draws at once, as always.
  void SetThreads(int Count) { FThreads = Count; }
  int GetThreads() const { return FThreads; }
  int ThreadsToUse() const;

  // Starts writing down a frame's primitives when it is drawn by more than one
  // thread; returns the number of lanes the frame is split into. The depth
  // buffer is then left to the lanes to clear, each its own rows as it starts.
  int Begin();
  bool Active() const { return FActive; }
  // Projected: a Fill command, ready to draw.
  void Add(const TShadingCommand& Command, const TShadedPrimitive* Projected = nullptr);
  // Draws what was written down.
  void Flush();
  // Flushes and stops writing down (a frame that failed half-way).
  void Stop();
  // Stops, then blends the transparent fragments lane by lane.
  void End();

private:
  // Commands are projected in batches of this many, each batch by whichever
  // thread is free: long enough that a thread's projection cache finds the
  // corners it shares with the batch's earlier primitives.
  static constexpr size_t BatchCommands = 4096;
  // A few lanes for every thread, taken by whichever thread is free, so that a
  // thread the machine holds up or a lane with more of the hull does not keep
  // the others waiting at the end of a run.
  static constexpr int LanesPerThread = 4;
  // What preparing one batch found, ascending: the primitives each lane must
  // draw, and those one thread must draw alone.
  struct TBatch {
    std::vector<std::vector<TShadedPrimitive>> Lanes;
    std::vector<TShadedPrimitive> Alone;
  };
  void Prepare(const TShadingTarget& Whole, int Thread, size_t Batch);
  void DrawRuns(const TShadingTarget& Whole);
  // Draws every lane's commands before End, each lane from where its last run stopped.
  void DrawLanes(const TShadingTarget& Whole, size_t End);
  void DrawLane(const TShadingTarget& Whole, int Lane, size_t End);
  void ClearLane(TVeskZBuffer& Depths, int Lane) const;

  TVeskViewport& FViewport;
  int FThreads = 0;
  int FLanes = 1;
  bool FActive = false;
  bool FFlushing = false;
  bool FClearDepths = false;  // the lanes have yet to clear the depth buffer
  TVeskProjectionCache::TState FState;
  std::vector<TShadingCommand> FCommands;
  // The Fill commands of FCommands, index for index (the others' places unused);
  // only ever grows, so that a frame pays for no clearing of places it overwrites.
  std::vector<TShadedPrimitive> FFills;
  // One per thread.
  std::vector<TVeskProjectionCache> FCaches;
  // The first FBatchCount are those of the commands being drawn; the vector only
  // grows, so that the lists keep their memory from frame to frame.
  std::vector<TBatch> FBatches;
  size_t FBatchCount = 0;
  // Per lane: the batch and the position in it where its next run starts.
  std::vector<std::pair<size_t, size_t>> FCursors;
  std::unique_ptr<TWorkerPool> FPool;
};
