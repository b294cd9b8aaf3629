#pragma once
// TFasterList: the list of object references used throughout the program.
// It never owns its items; an optional untyped data pointer travels with each
// item; a sorted list answers membership by binary search.
//
// "Address order" is the order of ListKey: the creation serial for objects
// derived from TSerialObject (stable from run to run), the address otherwise.

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "foundation/serial_object.h"

template <class T>
inline uint64_t ListKey(const T* Item) {
  if constexpr (std::is_base_of_v<TSerialObject, T>) {
    return Item ? Item->Serial() : 0;
  } else {
    return reinterpret_cast<uintptr_t>(Item);
  }
}

class EListError : public std::out_of_range {
public:
  using std::out_of_range::out_of_range;
};

template <class T>
class TFasterList {
public:
  TFasterList() = default;
  TFasterList(const TFasterList& Other) { Assign(Other); }
  TFasterList& operator=(const TFasterList& Other) {
    if (this != &Other) Assign(Other);
    return *this;
  }
  virtual ~TFasterList() = default;

  virtual void Clear() {
    FCount = 0;
    SetCapacity(0);
    FSorted = false;
    FHasData = false;
    FData.clear();
  }

  int Count() const { return FCount; }
  int Capacity() const { return static_cast<int>(FItems.size()); }
  bool Sorted() const { return FSorted; }
  bool HasData() const { return FHasData; }

  void SetCapacity(int N) {
    if (N < 0) N = 0;
    FItems.resize(N, nullptr);
    if (FHasData) FData.resize(N, nullptr);
    if (N < FCount) FCount = N;
  }

  // The statistics figure of the geometry objects, not the real heap use.
  int MemoryUsed() const { return 14 + 4 * Capacity() + (FHasData ? 4 * Capacity() : 0); }

  T* GetItem(int Index) const {
    return (Index >= 0 && Index < FCount) ? FItems[Index] : nullptr;
  }
  T* operator[](int Index) const { return GetItem(Index); }

  void* GetData(int Index) const {
    return (FHasData && Index >= 0 && Index < FCount) ? FData[Index] : nullptr;
  }

  int IndexOf(const T* Item) const {
    for (int i = 0; i < FCount; ++i)
      if (FItems[i] == Item) return i;
    return -1;
  }

  // Valid on a list kept in ascending address order.
  int SortedIndexOf(const T* Item) const {
    const uint64_t key = ListKey(Item);
    int lo = 0, hi = FCount - 1;
    while (lo <= hi) {
      const int mid = (lo + hi) / 2;
      const uint64_t k = ListKey(FItems[mid]);
      if (FItems[mid] == Item) return mid;
      if (key < k) hi = mid - 1;
      else lo = mid + 1;
    }
    return -1;
  }

  void Add(T* Item) { Append(Item, nullptr); }

  void AddWithData(T* Item, void* DataPointer) {
    EnsureData();
    Append(Item, DataPointer);
  }

  void AddSorted(T* Item) { InsertAt(SortedPosition(Item), Item, nullptr); }

  void AddSortedWithData(T* Item, void* DataPointer) {
    EnsureData();
    InsertAt(SortedPosition(Item), Item, DataPointer);
  }

  void Insert(int Index, T* Item) {
    if (Index < 0 || Index > FCount) throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
    InsertAt(Index, Item, nullptr);
    FSorted = false;
  }

  // Appends every item of Other; a side without data pointers contributes nil ones.
  void AddList(const TFasterList& Other) {
    const int total = FCount + Other.FCount;
    const bool hadData = FHasData;
    FHasData = FHasData || Other.FHasData;
    if (FHasData && !hadData) FData.assign(FItems.size(), nullptr);
    if (Capacity() < total) SetCapacity(total);
    std::copy(Other.FItems.begin(), Other.FItems.begin() + Other.FCount, FItems.begin() + FCount);
    if (FHasData) {
      for (int i = 0; i < Other.FCount; ++i) FData[FCount + i] = Other.GetData(i);
    }
    FCount = total;
    FSorted = false;
  }

  void Assign(const TFasterList& Other) {
    if (this == &Other) return;
    FHasData = Other.FHasData;
    FCount = 0;
    FItems.assign(Other.FItems.begin(), Other.FItems.begin() + Other.FCount);
    if (FHasData) FData.assign(Other.FData.begin(), Other.FData.begin() + Other.FCount);
    else FData.clear();
    FCount = Other.FCount;
    FSorted = Other.FSorted;
  }

  void SetItem(int Index, T* Item) {
    CheckIndex(Index);
    FItems[Index] = Item;
    if (FHasData) FData[Index] = nullptr;
  }

  void SetData(int Index, void* DataPointer) {
    CheckIndex(Index);
    EnsureData();
    FData[Index] = DataPointer;
  }

  void Delete(int Index) {
    CheckIndex(Index);
    std::copy(FItems.begin() + Index + 1, FItems.begin() + FCount, FItems.begin() + Index);
    if (FHasData) std::copy(FData.begin() + Index + 1, FData.begin() + FCount, FData.begin() + Index);
    --FCount;
    FItems[FCount] = nullptr;
    if (FHasData) FData[FCount] = nullptr;
  }

  void Exchange(int Index1, int Index2) {
    CheckIndex(Index1);
    CheckIndex(Index2);
    SwapSlots(Index1, Index2);
    FSorted = false;
  }

  void Sort() {
    if (FCount <= 1) return;
    QuickSort(0, FCount - 1);
    FSorted = true;
  }

  // Range-for over the items in use.
  T* const* begin() const { return FItems.data(); }
  T* const* end() const { return FItems.data() + FCount; }

private:
  void CheckIndex(int Index) const {
    if (Index < 0 || Index >= FCount) throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
  }

  void EnsureData() {
    if (!FHasData) {
      FData.assign(FItems.size(), nullptr);
      FHasData = true;
    }
  }

  void Grow() {
    const int cap = Capacity();
    int delta;
    if (cap <= 8) delta = 4;
    else if (cap <= 64) delta = 16;
    else delta = std::min(cap / 4, 1000);
    SetCapacity(cap + delta);
  }

  void Append(T* Item, void* DataPointer) {
    if (FCount == Capacity()) Grow();
    if (FCount == 0) FSorted = true;
    else FSorted = FSorted && ListKey(Item) > ListKey(FItems[FCount - 1]);
    FItems[FCount] = Item;
    if (FHasData) FData[FCount] = DataPointer;
    ++FCount;
  }

  void InsertAt(int Index, T* Item, void* DataPointer) {
    if (FCount == Capacity()) Grow();
    std::copy_backward(FItems.begin() + Index, FItems.begin() + FCount, FItems.begin() + FCount + 1);
    FItems[Index] = Item;
    if (FHasData) {
      std::copy_backward(FData.begin() + Index, FData.begin() + FCount, FData.begin() + FCount + 1);
      FData[Index] = DataPointer;
    }
    ++FCount;
  }

  // After every item whose key is less than or equal to the new one's.
  int SortedPosition(const T* Item) const {
    const uint64_t key = ListKey(Item);
    int lo = 0, hi = FCount;
    while (lo < hi) {
      const int mid = (lo + hi) / 2;
      if (key < ListKey(FItems[mid])) hi = mid;
      else lo = mid + 1;
    }
    return lo;
  }

  void SwapSlots(int I, int J) {
    std::swap(FItems[I], FItems[J]);
    if (FHasData) std::swap(FData[I], FData[J]);
  }

  void QuickSort(int L, int R) {
    // Iterate on the larger part so that sorted or reversed input cannot exhaust the stack.
    while (L < R) {
      const uint64_t pivot = ListKey(FItems[(L + R) / 2]);
      int i = L, j = R;
      do {
        while (ListKey(FItems[i]) < pivot) ++i;
        while (ListKey(FItems[j]) > pivot) --j;
        if (i <= j) {
          SwapSlots(i, j);
          ++i;
          --j;
        }
      } while (i <= j);
      if (j - L < R - i) {
        if (L < j) QuickSort(L, j);
        L = i;
      } else {
        if (i < R) QuickSort(i, R);
        R = j;
      }
    }
  }

  int FCount = 0;
  bool FSorted = false;
  bool FHasData = false;
  std::vector<T*> FItems;   // length Capacity
  std::vector<void*> FData; // length Capacity while FHasData
};
