#pragma once
// TVeskAlphaBuffer: the transparent fragments of a shaded frame. Transparent faces
// do not write the depth buffer; their fragments are kept per pixel, sorted by
// depth after the scene and blended far to near over the opaque frame.
//
// Fragments live in small chunks of a pool that keeps its memory from frame to
// frame, so a steady stream of frames allocates nothing. A pixel holds at most
// MaxFragments; a further fragment replaces its last one. Pixels are blended in
// the order they first received a fragment: that is the order their chunks were
// taken from the pool and the order the faces were drawn, so the blending pass
// reads pool, frame and depths close to where it read last.
//
// When a frame is shaded by several threads, each lane (see shading_bands.h) has
// a pool and a list of touched pixels of its own, so lanes never share memory
// and can blend their pixels side by side.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "viewport/shading_bands.h"

class TVeskViewport;

// Plain data without initialisers: the blending pass gathers fragments into a
// scratch array on the stack that must cost nothing to set up.
struct TAlphaFragment {
  uint32_t Color;  // red bits 0-7, green 8-15, blue 16-23, alpha 24-31
  float Depth;
};

class TVeskAlphaBuffer {
public:
  static constexpr int MaxFragments = 200;
  static constexpr int ChunkSize = 4;
  // Bound of the pool: about eight fragments for every pixel of a full-HD frame.
  // Beyond it a pixel that needs a new chunk replaces its last fragment instead.
  static constexpr int32_t MaxChunks = 1 << 22;

  explicit TVeskAlphaBuffer(TVeskViewport& Owner) : Viewport(Owner) {}

  // Reallocates the per-pixel records when the frame size changed.
  void PrepareFrame();
  // The number of lanes the next fragments are kept in (1 unless a frame is
  // shaded by several threads); call after PrepareFrame, before any fragment.
  void SetLanes(int Count);
  int GetLanes() const { return static_cast<int>(FLanes.size()); }
  // Inline for the common case, a pixel whose newest chunk has room: the shader
  // calls it for every transparent pixel.
  void AddFragment(int32_t X, int32_t Y, float Depth, uint8_t R, uint8_t G, uint8_t B, uint8_t Alpha) {
    if (X < 0 || Y < 0 || X >= Width || Y >= Height) return;
    const size_t P = static_cast<size_t>(Y) * Width + X;
    const TAlphaFragment Fragment{static_cast<uint32_t>(R) | (static_cast<uint32_t>(G) << 8) |
                                      (static_cast<uint32_t>(B) << 16) | (static_cast<uint32_t>(Alpha) << 24),
                                  Depth};
    const int Count = FCount[P];
    TLane& Lane = FLanes[TVeskShadingBands::LaneOf(Y, static_cast<int>(FLanes.size()))];
    if (Count % ChunkSize == 0) {
      AddToNewChunk(Lane, P, Fragment);
      return;
    }
    Lane.Pool[FHead[P]].Fragments[Count % ChunkSize] = Fragment;
    FCount[P] = static_cast<uint8_t>(Count + 1);
  }
  // Blends every pixel's fragments that are not behind the opaque surface into
  // the frame bitmap and leaves the buffer empty.
  void BlendFragments();
  // The same for the pixels of one lane only; lanes may be blended at once.
  void BlendLane(int Lane);

  int FragmentCount(int32_t X, int32_t Y) const;
  // A pixel's fragments in the order they were added (for tests and tools).
  std::vector<TAlphaFragment> Fragments(int32_t X, int32_t Y) const;

  // Pixels holding fragments now.
  size_t PixelCount() const;

  TVeskViewport& Viewport;
  int32_t Width = 0, Height = 0;

private:
  struct TChunk {
    TAlphaFragment Fragments[ChunkSize];
    int32_t Next;  // the pixel's previous (older) chunk, -1 for none
  };
  // Each on cache lines of its own: the lanes' threads write their counts and
  // lists all the time.
  struct alignas(64) TLane {
    std::vector<uint32_t> Touched;  // pixel indices in order of their first fragment
    std::vector<TChunk> Pool;
    size_t PoolUsed = 0;
  };
  const TLane& LaneOfRow(int32_t Y) const {
    return FLanes[TVeskShadingBands::LaneOf(Y, static_cast<int>(FLanes.size()))];
  }
  // Writes a pixel's fragments, oldest first, to Out; returns their number.
  int Gather(const TLane& Lane, size_t Pixel, TAlphaFragment* Out) const;
  void BlendPixel(const TLane& Lane, uint32_t& Target, float Z, size_t Pixel);
  void Empty(TLane& Lane);
  void Empty();
  // A pixel without fragments or with a full newest chunk.
  void AddToNewChunk(TLane& Lane, size_t Pixel, const TAlphaFragment& Fragment);

  std::vector<int32_t> FHead;  // newest chunk of each pixel, in its lane's pool
  std::vector<uint8_t> FCount;
  std::vector<TLane> FLanes = std::vector<TLane>(1);
};
