/*
 * Supplies each build of the refined mesh with one block of memory and destroys the objects in it.
 * Add gives out a block, and a later Destroy is routed to the block whose address range holds the
 * object. A block with nothing left alive moves to the single spare place, where the next Add may
 * pick it up. Inside a block the Constructed bits, not the counters, decide which places still
 * need a destructor call.
 */
#include "geometry/subdivision/detail/refine_blocks.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "geometry/subdivision/surface.h"

namespace subdivision_detail {

template <class T>
TRefinedObjectBlock::TArray<T>::TArray(int N)
    : Items(std::allocator<T>().allocate(static_cast<size_t>(N))), Capacity(N), Constructed(static_cast<size_t>(N)) {}

template <class T>
TRefinedObjectBlock::TArray<T>::~TArray() {
  // After 100 objects are emptied and 40 made anew, Made is 40 and Ended 100: places 40 to 99 may
  // still hold old objects, so the walk must reach the larger count.
  for (int i = 0; i < std::max(Made, Ended); ++i)
    if (Constructed[static_cast<size_t>(i)]) DestroyAt(i);
  std::allocator<T>().deallocate(Items, static_cast<size_t>(Capacity));
}

void TRefinedObjectBlock::TBits::Set(size_t First, size_t End) {
  // Set(60, 200) sets 60 to 63 singly, 64 to 191 as two whole words, then 192 to 199 singly.
  for (size_t i = First; i < End;) {
    if (i % 64 == 0 && End - i >= 64) {
      FWords[i / 64] = ~uint64_t{0};
      i += 64;
    } else {
      FWords[i / 64] |= uint64_t{1} << (i % 64);
      ++i;
    }
  }
}

void TRefinedObjectBlock::Full() {
  throw std::logic_error("A block of refined objects is full");
}

template <class T>
void TRefinedObjectBlock::TArray<T>::Destroy(T* Object) {
  const auto i = static_cast<int>(Object - Items);
  // Keeps a repeated call from running the destructor again and from lowering Live twice.
  if (!Constructed[static_cast<size_t>(i)]) return;
  DestroyAt(i);
  --Live;
}

template <class T>
T** TRefinedObjectBlock::TSlots<T>::Take(size_t Count) {
  // The slots hold no useful values yet: the caller must write them before reading.
  T** slots = Items.get() + Used;
  Used += Count;
  return slots;
}

TRefinedObjectBlock::TRefinedObjectBlock(const TBlockSize& Size)
    : FFaceSlots(Size.FaceSlots),
      FEdgeSlots(Size.EdgeSlots),
      FPointSlots(Size.PointSlots),
      FPoints(Size.Points),
      FEdges(Size.Edges),
      FFaces(Size.Faces) {}

// The members go in reverse order: faces, edges and points, each destroying those
// still alive, then the slots.
TRefinedObjectBlock::~TRefinedObjectBlock() = default;

namespace {

// Within twice what is needed: a block kept from a much finer build is not worth its memory.
bool Fits(size_t Have, size_t Need) { return Need <= Have && Have <= 2 * Need + 1024; }

}  // namespace

bool TRefinedObjectBlock::Suits(const TBlockSize& Size) const {
  return Fits(FPoints.Capacity, Size.Points) && Fits(FEdges.Capacity, Size.Edges) && Fits(FFaces.Capacity, Size.Faces) &&
         Fits(FFaceSlots.Capacity, Size.FaceSlots) && Fits(FEdgeSlots.Capacity, Size.EdgeSlots) &&
         Fits(FPointSlots.Capacity, Size.PointSlots);
}

void TRefinedObjectBlock::Empty() {
  FFaces.Empty();
  FEdges.Empty();
  FPoints.Empty();
  FFaceSlots.Used = FEdgeSlots.Used = FPointSlots.Used = 0;
}

TVeskSubdivisionFace** TRefinedObjectBlock::FaceSlots(size_t Count) { return FFaceSlots.Take(Count); }
TVeskSubdivisionEdge** TRefinedObjectBlock::EdgeSlots(size_t Count) { return FEdgeSlots.Take(Count); }
TVesksubdivisionPoint** TRefinedObjectBlock::PointSlots(size_t Count) { return FPointSlots.Take(Count); }

TRefinedObjectBlock& TRefinedBlocks::Add(const TBlockSize& Size) {
  if (FSpare && FSpare->Suits(Size)) {
    // A spare whose objects went one by one still has Made and Used at their old ends; this
    // rewinds them.
    FSpare->Empty();
    return *FBlocks.emplace_back(std::move(FSpare));
  }
  FSpare.reset();  // before the new block, so that the two are never held at once
  return *FBlocks.emplace_back(std::make_unique<TRefinedObjectBlock>(Size));
}

void TRefinedBlocks::Spare(size_t I) {
  // Frees the previous spare. The erase then shifts later blocks down, so callers must not go on
  // using their index or iterator.
  FSpare = std::move(FBlocks[I]);
  FBlocks.erase(FBlocks.begin() + static_cast<std::ptrdiff_t>(I));
}

template <class T>
void TRefinedBlocks::DestroyIn(T* Object) {
  const auto block = std::find_if(FBlocks.begin(), FBlocks.end(), [&](const auto& B) { return B->Holds(Object); });
  if (block == FBlocks.end()) {
    // Not made by a build: the surface owns it as it owns anything in its lists.
    delete Object;
    return;
  }
  (*block)->Destroy(Object);
  // Live sums all three kinds, so a last remaining point keeps the whole block in place.
  if ((*block)->Live() == 0) Spare(static_cast<size_t>(block - FBlocks.begin()));
}

void TRefinedBlocks::DestroyAll(const TRefinedObjectBlock* Block) {
  for (size_t i = 0; i < FBlocks.size(); ++i) {
    if (FBlocks[i].get() != Block) continue;
    FBlocks[i]->Empty();
    Spare(i);
    return;
  }
}

// Destroy is inline in the header but the template body is here, so other sources link against
// these three.
template void TRefinedBlocks::DestroyIn(TVesksubdivisionPoint*);
template void TRefinedBlocks::DestroyIn(TVeskSubdivisionEdge*);
template void TRefinedBlocks::DestroyIn(TVeskSubdivisionFace*);

}  // namespace subdivision_detail
