#pragma once
// The memory of the refined mesh. A build makes some hundred thousand points, edges
// and faces with their neighbour lists; made one by one on the heap they cost more
// time than the refinement itself, and their destruction as much again. A build's
// objects are therefore made in one block: each kind in one array in the order of
// creation, and the neighbour lists borrow their slots from three flat arrays of the
// same block. Objects are destroyed in place, one by one (a control face clearing
// its children) or all at once (a mesh that is discarded, parked or on show: see
// Empty); the block's memory goes when its last object has gone, or is kept for the
// next build when that is of about the same size: every topology edit destroys the
// mesh and builds it again at once, and memory fresh from the system costs a page
// fault per page.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "geometry/subdivision/edge.h"
#include "geometry/subdivision/face.h"
#include "geometry/subdivision/point.h"

class TVeskSubdivisionSurface;

namespace subdivision_detail {

// How many objects and neighbour-list slots a block holds.
struct TBlockSize {
  int Points = 0, Edges = 0, Faces = 0;
  size_t FaceSlots = 0;   // the faces of the points and of the edges
  size_t EdgeSlots = 0;   // the edges of the points
  size_t PointSlots = 0;  // the points of the faces
};

class TRefinedObjectBlock {
public:
  explicit TRefinedObjectBlock(const TBlockSize& Size);
  // Destroys the objects still alive.
  ~TRefinedObjectBlock();
  TRefinedObjectBlock(const TRefinedObjectBlock&) = delete;
  TRefinedObjectBlock& operator=(const TRefinedObjectBlock&) = delete;

  // The next Count objects of their kind, made for Owner one after the other, each
  // handed to Init(object, i) for i from 0 as soon as it is made; at most the size's
  // count of each. Inline, and checked per run rather than per object: a build makes
  // a few hundred thousand in a row.
  template <class F>
  void MakePoints(int Count, TVeskSubdivisionSurface* Owner, F&& Init) {
    FPoints.Make(Count, Owner, Init);
  }
  template <class F>
  void MakeEdges(int Count, TVeskSubdivisionSurface* Owner, F&& Init) {
    FEdges.Make(Count, Owner, Init);
  }
  template <class F>
  void MakeFaces(int Count, TVeskSubdivisionSurface* Owner, F&& Init) {
    FFaces.Make(Count, Owner, Init);
  }
  // The next Count slots of the flat arrays.
  TVeskSubdivisionFace** FaceSlots(size_t Count);
  TVeskSubdivisionEdge** EdgeSlots(size_t Count);
  TVesksubdivisionPoint** PointSlots(size_t Count);

  TVesksubdivisionPoint* Point(int I) const { return FPoints.Items + I; }
  TVeskSubdivisionEdge* Edge(int I) const { return FEdges.Items + I; }
  TVeskSubdivisionFace* Face(int I) const { return FFaces.Items + I; }

  bool Holds(const TVesksubdivisionPoint* P) const { return FPoints.Holds(P); }
  bool Holds(const TVeskSubdivisionEdge* E) const { return FEdges.Holds(E); }
  bool Holds(const TVeskSubdivisionFace* F) const { return FFaces.Holds(F); }
  // True when the block can take a build of Size and is not much larger.
  bool Suits(const TBlockSize& Size) const;
  // Ends the objects still alive and takes back every slot: the block is as new. The
  // objects are destroyed as the next build makes its own in their place, when their
  // memory is in the cache anyway, or when the block goes: a walk over the whole
  // block just to destroy them would cost as much as making them.
  void Empty();

  // Destroys an object of this block in place (once: a second call does nothing).
  void Destroy(TVesksubdivisionPoint* P) { FPoints.Destroy(P); }
  void Destroy(TVeskSubdivisionEdge* E) { FEdges.Destroy(E); }
  void Destroy(TVeskSubdivisionFace* F) { FFaces.Destroy(F); }
  int Live() const { return FPoints.Live + FEdges.Live + FFaces.Live; }

private:
  [[noreturn]] static void Full();

  // One bit per object, read and set with plain shifts: a build tests one for every
  // object of the emptied build it makes its own in the place of.
  class TBits {
  public:
    explicit TBits(size_t N) : FWords((N + 63) / 64, 0) {}
    bool operator[](size_t I) const { return (FWords[I / 64] >> (I % 64)) & 1; }
    void Reset(size_t I) { FWords[I / 64] &= ~(uint64_t{1} << (I % 64)); }
    // Sets bits First .. End - 1.
    void Set(size_t First, size_t End);

  private:
    std::vector<uint64_t> FWords;
  };

  // The objects of one kind: raw memory for Capacity of them, the first Made made,
  // Live of them alive. Those from Made up to Ended may be objects of an emptied
  // build still to be destroyed (those marked Constructed).
  template <class T>
  struct TArray {
    T* Items = nullptr;
    int Capacity = 0, Made = 0, Live = 0, Ended = 0;
    TBits Constructed;

    explicit TArray(int N);
    ~TArray();
    // Only the objects of an emptied build may stand in the way, and only up to Ended.
    template <class F>
    void Make(int Count, TVeskSubdivisionSurface* Owner, F& Init) {
      if (Count > Capacity - Made) Full();
      const int first = Made, end = Made + Count, reused = std::clamp(Ended, first, end);
      int i = first;
      try {
        // The bits of these stay set: the catch below and the end set them anyway.
        for (; i < reused; ++i) {
          if (Constructed[static_cast<size_t>(i)]) Items[i].T::~T();
          Init(std::construct_at(Items + i, Owner), i - first);
        }
        for (; i < end; ++i) Init(std::construct_at(Items + i, Owner), i - first);
      } catch (...) {
        MarkMade(first, i + 1);  // the constructors do not throw: Init did, on object i
        throw;
      }
      MarkMade(first, end);
    }
    // Objects First .. End - 1 are made.
    void MarkMade(int First, int End) {
      Constructed.Set(static_cast<size_t>(First), static_cast<size_t>(End));
      Live += End - First;
      Made = End;
    }
    // The objects are of type T itself: no virtual call is needed.
    void DestroyAt(int I) {
      Items[I].T::~T();
      Constructed.Reset(static_cast<size_t>(I));
    }
    void Empty() {
      Ended = std::max(Ended, Made);
      Made = Live = 0;
    }
    // std::less: the object asked about may lie in no block at all, and only it
    // orders pointers into different arrays.
    bool Holds(const T* Object) const {
      const std::less<const T*> Before;
      return !Before(Object, Items) && Before(Object, Items + Made);
    }
    void Destroy(T* Object);
  };
  template <class T>
  struct TSlots {
    std::unique_ptr<T*[]> Items;
    size_t Capacity = 0, Used = 0;
    explicit TSlots(size_t N) : Items(new T*[N]), Capacity(N) {}
    T** Take(size_t Count);
  };

  // Declared before the objects, so that the objects go before the slots their lists borrow.
  TSlots<TVeskSubdivisionFace> FFaceSlots;
  TSlots<TVeskSubdivisionEdge> FEdgeSlots;
  TSlots<TVesksubdivisionPoint> FPointSlots;
  TArray<TVesksubdivisionPoint> FPoints;
  TArray<TVeskSubdivisionEdge> FEdges;
  TArray<TVeskSubdivisionFace> FFaces;
};

// The blocks of the builds whose objects are not all gone: the current build's, and
// those of earlier builds that a control face is taking apart; and the block of the
// last build that has gone, kept for the next.
class TRefinedBlocks {
public:
  TRefinedObjectBlock& Add(const TBlockSize& Size);
  // Destroys an object of one of the blocks; a block left without objects is kept for
  // the next build (the one kept before it is freed).
  void Destroy(TVesksubdivisionPoint* P) { DestroyIn(P); }
  void Destroy(TVeskSubdivisionEdge* E) { DestroyIn(E); }
  void Destroy(TVeskSubdivisionFace* F) { DestroyIn(F); }
  // Ends every object of Block that is still alive (as Empty does) and keeps the block
  // for the next build.
  void DestroyAll(const TRefinedObjectBlock* Block);
  void ReleaseSpare() { FSpare.reset(); }

private:
  template <class T>
  void DestroyIn(T* Object);
  // Keeps the emptied block I for the next build.
  void Spare(size_t I);

  std::vector<std::unique_ptr<TRefinedObjectBlock>> FBlocks;
  std::unique_ptr<TRefinedObjectBlock> FSpare;
};

}  // namespace subdivision_detail
