#pragma once
// Shading a frame on several threads. While a shaded frame is drawn, the
// viewport's triangle and line operations are only written down here; whenever
// something looks at the frame (the canvas, the frame bitmap, the depth or
// transparency buffer) or the frame ends, the written-down primitives are drawn:
// first their corners are projected and lit, shared out in runs between the
// threads, which also sort each primitive into the lanes whose bands of rows it
// reaches; then every thread draws its lane's primitives in order into the bands
// it owns. Each pixel therefore sees the same operations in the same order as
// when one thread draws them at once, and the picture is the same to the bit.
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
  // Face: front and back colour; Gouraud: the corners' colours; Fill and Line: one colour.
  uint8_t In[9] = {};
};

// A projected corner as the rasteriser reads it: the screen pixel, the depth and
// (of a Gouraud corner) the lit colour × 256; the camera-frame point that the
// lighting needs stays behind.
struct TShadedCorner {
  int32_t X = 0, Y = 0;
  float Depth = 0;
  int32_t R = 0, G = 0, B = 0;

  static TShadedCorner Of(const TVeskProjectedVertex& V) { return {V.X, V.Y, V.Depth, V.R, V.G, V.B}; }
};

// What PrepareShadingCommand makes of a command: its projected corners and the
// lit colour of a Face. A Fill command comes with its corners projected. Kept
// apart from the commands and small, so that writing a command down costs the
// thread that draws the frame little and the corners cross memory quickly.
struct TShadingCorners {
  TShadedCorner V[3];
  uint8_t Lit[3] = {};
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
// Projects and lights a command's corners (Fill commands come projected);
// Projected, when given, receives them whole, camera-frame points included.
void PrepareShadingCommand(const TVeskViewport& Viewport, TVeskProjectionCache& Cache, const TShadingCommand& Command,
                           TShadingCorners& Corners, TVeskProjectedVertex* Projected = nullptr);
// Draws a prepared command into the rows of Target's lane.
void DrawShadingCommand(const TShadingTarget& Target, const TShadingCommand& Command, const TShadingCorners& Corners);
// A wide line that reaches into more than one band must be drawn by one thread.
bool NeedsOneThread(const TShadingTarget& Target, const TShadingCommand& Command, const TShadingCorners& Corners);
// The rows [Top, Bottom] of Target a prepared command may write; false when none.
bool CommandRows(const TShadingTarget& Target, const TShadingCommand& Command, const TShadingCorners& Corners,
                 int& Top, int& Bottom);

class TVeskShadingQueue {
public:
  explicit TVeskShadingQueue(TVeskViewport& Owner) : FViewport(Owner) {}

  // 0: one thread per core (or KORVA_THREADS); 1 draws at once, as always.
  void SetThreads(int Count) { FThreads = Count; }
  int GetThreads() const { return FThreads; }
  int ThreadsToUse() const;

  // Starts writing down a frame's primitives when it is drawn by more than one
  // thread; returns the number of lanes the frame is split into.
  int Begin();
  bool Active() const { return FActive; }
  // Projected: the corners of a Fill command.
  void Add(const TShadingCommand& Command, const TShadingCorners* Projected = nullptr);
  // Draws what was written down.
  void Flush();
  // Flushes and stops writing down (a frame that failed half-way).
  void Stop();
  // Stops, then blends the transparent fragments lane by lane.
  void End();

private:
  // What one preparing thread found in its share of the commands, ascending:
  // the commands each lane must draw, and those one thread must draw alone.
  struct TShare {
    std::vector<std::vector<uint32_t>> Lanes;
    std::vector<uint32_t> Alone;
  };
  void Prepare(const TShadingTarget& Whole, int Share);
  void DrawRuns(const TShadingTarget& Whole);
  // Draws Lane's commands before End, from where the lane's last run stopped.
  void DrawLane(const TShadingTarget& Whole, int Lane, size_t End);

  TVeskViewport& FViewport;
  int FThreads = 0;
  bool FActive = false;
  bool FFlushing = false;
  TVeskProjectionCache::TState FState;
  std::vector<TShadingCommand> FCommands;
  // Of FCommands, index for index; only ever grows, so that a frame pays for no
  // clearing of the corners it will overwrite.
  std::vector<TShadingCorners> FCorners;
  std::vector<TVeskProjectionCache> FCaches;
  std::vector<TShare> FShares;
  // Per lane: the share and the position in it where its next run starts.
  std::vector<std::pair<size_t, size_t>> FCursors;
  std::unique_ptr<TWorkerPool> FPool;
};
