#pragma once
// The depth buffer of the software shading renderer and the passes it runs around
// the owner's drawing. The triangle, line and lighting operations themselves are
// members of TVeskViewport (drawing code calls them on the viewport); they live in
// shading.cpp next to the buffer they write.
//
// Depths are normalised: 0 at the farthest corner of the fitted box, 1 at the
// nearest, larger is nearer. An empty pixel holds -1.

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "viewport/viewport.h"

// Lines and points drawn on a shaded face must win the depth test against that
// face wherever the model sits. The pull toward the eye is therefore a fixed part
// of the box's depth range, not a factor on the depth value (a factor grows with
// the distance from the origin and turns into a push away for negative depths).
inline constexpr float DepthLineBias = 0.004f;
inline constexpr float VisiblePointBias = 0.006f;
// An opaque pixel must be nearer than what is there by more than this.
inline constexpr float DepthTieTolerance = 1e-4f;

// ProjectWithDepth of a viewport, remembered for the corners of the last few
// thousand triangles: a mesh hands every corner to about six triangles. Begin
// checks that the view is still the one the cache holds; call it before the
// corners of each primitive. Each thread that projects has a cache of its own.
class TVeskProjectionCache {
public:
  void Begin(const TVeskViewport& Viewport);
  void Project(const TVeskViewport& Viewport, const T3DCoordinate& P, TVeskProjectedVertex& V);

  // Everything a projection depends on; a change empties the cache.
  struct TState {
    float Values[14] = {};
    // Bit for bit: a view whose numbers did not change keeps its cache even
    // where a number is not a number.
    bool operator==(const TState& Other) const { return std::memcmp(Values, Other.Values, sizeof Values) == 0; }
  };
  static TState CurrentState(const TVeskViewport& Viewport);

private:
  struct TCachedCorner {
    uint32_t Key[3] = {0, 0, 0};
    uint32_t Generation = 0;
    TVeskProjectedVertex Vertex;
  };
  static constexpr size_t CacheSize = 4096;
  std::vector<TCachedCorner> FCache;
  TState FState;
  uint32_t FGeneration = 0;
};

class TVeskZBuffer {
public:
  explicit TVeskZBuffer(TVeskViewport& Owner) : Viewport(Owner) {}

  // Depth range of the viewport's box, grid sized to the frame and cleared
  // (unless Clear is false: the threads that shade the frame clear their own rows).
  void PrepareFrame(bool Clear = true);
  // Empties the rows [Top, Bottom) of the grid.
  void ClearRows(int Top, int Bottom);
  // A model point is visible when it lies inside the last shaded frame and
  // nothing drawn there is nearer than the point (pulled by VisiblePointBias).
  bool IsPointVisible(const T3DCoordinate& P) const;

  float* Row(int Y) { return Depths.data() + static_cast<size_t>(Y) * Width; }
  const float* Row(int Y) const { return Depths.data() + static_cast<size_t>(Y) * Width; }
  // The stored depth of a pixel; -1 outside the grid.
  float DepthAt(int X, int Y) const;

  // The viewport's projection through the cache of the drawing thread.
  void BeginProjection() { FProjection.Begin(Viewport); }
  void Project(const T3DCoordinate& P, TVeskProjectedVertex& V) { FProjection.Project(Viewport, P, V); }
  TVeskProjectionCache& Projection() { return FProjection; }

  TVeskViewport& Viewport;
  std::vector<float> Depths;  // Width × Height, row by row
  int Width = 0, Height = 0;
  float Near = 1;  // largest corner depth value of the box: depth 1
  float Far = 0;   // smallest: depth 0

private:
  TVeskProjectionCache FProjection;
};

// The passes of a shaded frame: both buffers prepared before OnRedraw, the
// transparent fragments blended after it. Every viewport installs them.
std::unique_ptr<TVeskShadingPasses> CreateSoftwareShadingPasses();
