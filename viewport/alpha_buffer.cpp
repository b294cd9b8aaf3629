#include "viewport/alpha_buffer.h"

#include <algorithm>

#include "viewport/shading.h"
#include "viewport/viewport.h"

namespace {

// Farthest first; fragments at equal depth keep the order they were drawn in.
void SortByDepth(TAlphaFragment* F, int Count) {
  for (int I = 1; I < Count; ++I) {
    const TAlphaFragment Item = F[I];
    int J = I;
    for (; J > 0 && F[J - 1].Depth > Item.Depth; --J) F[J] = F[J - 1];
    F[J] = Item;
  }
}

// c + ((f - c) × alpha) asr 8 on each channel of a frame pixel (0xAARRGGBB).
uint32_t BlendOver(uint32_t Pixel, uint32_t Fragment) {
  const int Alpha = static_cast<int>(Fragment >> 24);
  const int F[3] = {static_cast<int>(Fragment & 0xFF), static_cast<int>((Fragment >> 8) & 0xFF),
                    static_cast<int>((Fragment >> 16) & 0xFF)};
  int C[3] = {static_cast<int>((Pixel >> 16) & 0xFF), static_cast<int>((Pixel >> 8) & 0xFF),
              static_cast<int>(Pixel & 0xFF)};
  for (int I = 0; I < 3; ++I) C[I] += ((F[I] - C[I]) * Alpha) >> 8;
  return (Pixel & 0xFF000000u) | (static_cast<uint32_t>(C[0]) << 16) | (static_cast<uint32_t>(C[1]) << 8) |
         static_cast<uint32_t>(C[2]);
}

}  // namespace

void TVeskAlphaBuffer::Empty(TLane& Lane) {
  for (uint32_t P : Lane.Touched) {
    FCount[P] = 0;
    FHead[P] = -1;
  }
  Lane.Touched.clear();
  Lane.PoolUsed = 0;
}

void TVeskAlphaBuffer::Empty() {
  for (TLane& Lane : FLanes) Empty(Lane);
}

void TVeskAlphaBuffer::PrepareFrame() {
  const int32_t W = Viewport.GetFrameWidth(), H = Viewport.GetFrameHeight();
  if (W == Width && H == Height) {
    // A frame that ended without blending (the owner's drawing threw) must not
    // leave its fragments to the next one.
    Empty();
    return;
  }
  Width = std::max(W, 0);
  Height = std::max(H, 0);
  FHead.assign(static_cast<size_t>(Width) * Height, -1);
  FCount.assign(static_cast<size_t>(Width) * Height, 0);
  for (TLane& Lane : FLanes) {
    Lane.Touched.clear();
    Lane.PoolUsed = 0;
  }
}

void TVeskAlphaBuffer::SetLanes(int Count) {
  Empty();
  FLanes.resize(static_cast<size_t>(std::max(Count, 1)));
}

size_t TVeskAlphaBuffer::PixelCount() const {
  size_t Count = 0;
  for (const TLane& Lane : FLanes) Count += Lane.Touched.size();
  return Count;
}

void TVeskAlphaBuffer::AddToNewChunk(TLane& Lane, size_t P, const TAlphaFragment& Fragment) {
  const int Count = FCount[P];
  // The pool's bound is shared out between the lanes.
  const size_t Bound = static_cast<size_t>(MaxChunks) / FLanes.size();
  if (Count < MaxFragments && Lane.PoolUsed < Bound) {
    if (Lane.PoolUsed == Lane.Pool.size()) Lane.Pool.emplace_back();
    Lane.Pool[Lane.PoolUsed].Next = FHead[P];
    Lane.Pool[Lane.PoolUsed].Fragments[0] = Fragment;
    FHead[P] = static_cast<int32_t>(Lane.PoolUsed++);
    FCount[P] = static_cast<uint8_t>(Count + 1);
    if (Count == 0) Lane.Touched.push_back(static_cast<uint32_t>(P));
    return;
  }
  // A full pixel, or the pool is exhausted: the pixel's last fragment gives way
  // (a pixel with none has no place at all).
  if (Count > 0) Lane.Pool[FHead[P]].Fragments[ChunkSize - 1] = Fragment;
}

int TVeskAlphaBuffer::Gather(const TLane& Lane, size_t Pixel, TAlphaFragment* Out) const {
  const int Count = FCount[Pixel];
  if (Count == 0) return 0;
  int Chunk = (Count - 1) / ChunkSize;
  int Entries = Count - Chunk * ChunkSize;
  for (int32_t Index = FHead[Pixel]; Index >= 0 && Chunk >= 0; Index = Lane.Pool[Index].Next, --Chunk) {
    const TAlphaFragment* From = Lane.Pool[Index].Fragments;
    TAlphaFragment* To = Out + Chunk * ChunkSize;
    for (int I = 0; I < Entries; ++I) To[I] = From[I];
    Entries = ChunkSize;
  }
  return Count;
}

void TVeskAlphaBuffer::BlendPixel(const TLane& Lane, uint32_t& Target, float Z, size_t Pixel) {
  TAlphaFragment Sorted[MaxFragments];
  const int Count = Gather(Lane, Pixel, Sorted);
  SortByDepth(Sorted, Count);
  for (int I = 0; I < Count; ++I)
    if (Sorted[I].Depth >= Z) Target = BlendOver(Target, Sorted[I].Color);
}

void TVeskAlphaBuffer::BlendLane(int Index) {
  if (Index < 0 || Index >= static_cast<int>(FLanes.size())) return;
  TLane& Lane = FLanes[Index];
  Bitmap& Frame = Viewport.GetFrameBitmap();
  const TVeskZBuffer& Depths = Viewport.GetZBuffer();
  if (Frame.Width() == Width && Frame.Height() == Height && Depths.Width == Width && Depths.Height == Height) {
    // The usual frame: all three grids are alike, so the pixel index serves all.
    uint32_t* Pixels = Frame.ScanLine(0);
    for (uint32_t P : Lane.Touched) BlendPixel(Lane, Pixels[P], Depths.Depths[P], P);
  } else {
    for (uint32_t P : Lane.Touched) {
      const int32_t X = static_cast<int32_t>(P % Width), Y = static_cast<int32_t>(P / Width);
      if (X < Frame.Width() && Y < Frame.Height()) BlendPixel(Lane, Frame.ScanLine(Y)[X], Depths.DepthAt(X, Y), P);
    }
  }
  Empty(Lane);
}

void TVeskAlphaBuffer::BlendFragments() {
  for (int Lane = 0; Lane < static_cast<int>(FLanes.size()); ++Lane) BlendLane(Lane);
}

int TVeskAlphaBuffer::FragmentCount(int32_t X, int32_t Y) const {
  if (X < 0 || Y < 0 || X >= Width || Y >= Height) return 0;
  return FCount[static_cast<size_t>(Y) * Width + X];
}

std::vector<TAlphaFragment> TVeskAlphaBuffer::Fragments(int32_t X, int32_t Y) const {
  if (X < 0 || Y < 0 || X >= Width || Y >= Height) return {};
  TAlphaFragment Out[MaxFragments];
  const int Count = Gather(LaneOfRow(Y), static_cast<size_t>(Y) * Width + X, Out);
  return std::vector<TAlphaFragment>(Out, Out + Count);
}
