#pragma once
// Shading a frame on several threads. While a shaded frame is drawn, the
// viewport's triangle and line operations are only written down here; whenever
// something looks at the frame (the canvas, the frame bitmap, the depth or
// transparency buffer) or the frame ends, the written-down primitives are drawn:
// first their corners are projected and lit, shared out in runs between the
// threads, then every thread draws all of them in order into the bands of rows
// it owns. Each pixel therefore sees the same operations in the same order as
// when one thread draws them at once, and the picture is the same to the bit.
// A wide line whose squares reach into more than one band is drawn by one thread
// between the runs, because its depth test and its pixels lie in different bands.

#include <cstdint>
#include <memory>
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
  // Made by PrepareShadingCommand: projected corners (lit colours of Gouraud
  // corners inside them) and the lit colour of a Face.
  TVeskProjectedVertex V[3];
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
// Projects and lights a command's corners (Fill commands come projected).
void PrepareShadingCommand(const TVeskViewport& Viewport, TVeskProjectionCache& Cache, TShadingCommand& Command);
// Draws a prepared command into the rows of Target's lane.
void DrawShadingCommand(const TShadingTarget& Target, const TShadingCommand& Command);
// A wide line that reaches into more than one band must be drawn by one thread.
bool NeedsOneThread(const TShadingTarget& Target, const TShadingCommand& Command);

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
  void Add(const TShadingCommand& Command);
  // Draws what was written down.
  void Flush();
  // Flushes and stops writing down (a frame that failed half-way).
  void Stop();
  // Stops, then blends the transparent fragments lane by lane.
  void End();

private:
  void DrawRuns(const TShadingTarget& Whole);

  TVeskViewport& FViewport;
  int FThreads = 0;
  bool FActive = false;
  bool FFlushing = false;
  TVeskProjectionCache::TState FState;
  std::vector<TShadingCommand> FCommands;
  std::vector<TVeskProjectionCache> FCaches;
  std::unique_ptr<TWorkerPool> FPool;
};
