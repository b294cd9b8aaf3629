#pragma once
// TFasterList: the list of object references used throughout the program.
// It never owns its items; an optional untyped data pointer travels with each
// item; a sorted list answers membership by binary search.
//
// The slots of a list are its own, or borrowed from a larger array whose owner
// keeps it for the list's lifetime (BorrowSlots): the refined mesh gives its
// hundreds of thousands of neighbour lists slices of a few flat arrays instead
// of a heap block each. A borrowed list moves to slots of its own only when it
// needs more room than it borrowed. Like a vector, a list keeps the room it has
// when it shrinks or is cleared: whoever still runs over its items finds them
// where they were.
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
  // Not virtual, and Clear neither: nothing derives from a list, and the refined
  // mesh holds half a million of them, each of which would carry a table pointer.
  ~TFasterList() {
    if (!FBorrowed) delete[] FItems;
    delete[] FData;
  }

  void Clear() {
    FCount = 0;
    SetCapacity(0);
    FSorted = false;
    FHasData = false;
    delete[] FData;
    FData = nullptr;
  }

  int Count() const { return FCount; }
  int Capacity() const { return FCapacity; }
  bool Sorted() const { return FSorted; }
  bool HasData() const { return FHasData; }

  void SetCapacity(int N) {
    if (N < 0) N = 0;
    FCount = std::min(FCount, N);
    // Room grows as a vector's does, so that growing by steps stays cheap.
    if (N > FRoom) Relocate(std::max(N, 2 * FCapacity));
    else if (N > FCapacity) std::fill(FItems + FCapacity, FItems + N, nullptr);
    if (FHasData && N != FCapacity) ResizeData(N);
    FCapacity = N;
  }

  // Makes Slots[0 .. Capacity - 1] the slots of this empty list without data
  // pointers, the first Count of them holding its items (unordered). The array
  // stays the caller's: it must outlive the list, or the list must have moved to
  // slots of its own (needing more than Capacity does that).
  void BorrowSlots(T** Slots, int Capacity, int Count = 0) {
    if (FCount > 0 || FHasData || Count < 0 || Count > Capacity) [[unlikely]]
      RefuseSlots(Count);
    if (!FBorrowed) delete[] FItems;
    std::fill(Slots + Count, Slots + Capacity, nullptr);
    FItems = Slots;
    FRoom = FCapacity = Capacity;
    FCount = Count;
    FSorted = false;
    FBorrowed = true;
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

  // Add for an item that the caller knows to come after every item of the list in
  // address order (it made them in that order): the sorted flag is kept without
  // reading the items, which a list of a hundred thousand fresh objects would
  // otherwise fetch one by one.
  void AddAfterAll(T* Item) { Append(Item, nullptr, true); }

  // AddAfterAll for Count items at once, ItemAt(i) giving the i-th: the list ends with as
  // many places as items, as after making room for them and adding them one by one, but
  // each place is written once instead of being cleared first and checked per item.
  template <class TItemAt>
  void AddAllAfterAll(int Count, TItemAt&& ItemAt) {
    if (Count <= 0) return;
    if (FHasData) {
      for (int i = 0; i < Count; ++i) AddAfterAll(ItemAt(i));
      return;
    }
    const int total = FCount + Count;
    if (total > FRoom) Relocate(total, false);
    for (int i = 0; i < Count; ++i) FItems[FCount + i] = ItemAt(i);
    if (FCount == 0) FSorted = true;
    FCount = total;
    FCapacity = std::max(FCapacity, total);
  }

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
    if (FHasData && !hadData) ResizeData(FCapacity);
    if (Capacity() < total) SetCapacity(total);
    CopySlots(Other.FItems, Other.FCount, FItems + FCount);
    if (FHasData) {
      for (int i = 0; i < Other.FCount; ++i) FData[FCount + i] = Other.GetData(i);
    }
    FCount = total;
    FSorted = false;
  }

  // Exchanges the items, room, order flag and data pointers of the two lists; no item
  // is copied.
  void Swap(TFasterList& Other) noexcept {
    std::swap(FItems, Other.FItems);
    std::swap(FData, Other.FData);
    std::swap(FCapacity, Other.FCapacity);
    std::swap(FRoom, Other.FRoom);
    std::swap(FCount, Other.FCount);
    std::swap(FSorted, Other.FSorted);
    std::swap(FHasData, Other.FHasData);
    std::swap(FBorrowed, Other.FBorrowed);
  }

  void Assign(const TFasterList& Other) {
    if (this == &Other) return;
    // The copy's capacity is the other's count, as a copied vector's would be.
    FCount = FCapacity = 0;
    if (Other.FCount > FRoom) Relocate(Other.FCount);
    CopySlots(Other.FItems, Other.FCount, FItems);
    FCapacity = Other.FCount;
    delete[] FData;
    FData = Other.FHasData ? CopyOf(Other.FData, Other.FCount) : nullptr;
    FHasData = Other.FHasData;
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
    std::copy(FItems + Index + 1, FItems + FCount, FItems + Index);
    if (FHasData) std::copy(FData + Index + 1, FData + FCount, FData + Index);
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
  T* const* begin() const { return FItems; }
  T* const* end() const { return FItems + FCount; }

private:
  // Apart from BorrowSlots, which a refinement calls for every list it makes.
  [[noreturn]] void RefuseSlots(int Count) const {
    if (FCount > 0 || FHasData) throw EListError("Only an empty list without data can borrow slots");
    throw EListError("List count out of bounds (" + std::to_string(Count) + ")");
  }

  void CheckIndex(int Index) const {
    if (Index < 0 || Index >= FCount) throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
  }

  void EnsureData() {
    if (!FHasData) {
      ResizeData(FCapacity);
      FHasData = true;
    }
  }

  // The data pointers take N slots, the first ones kept, the new ones nil.
  void ResizeData(int N) {
    void** data = nullptr;
    if (N > 0) {
      data = new void*[N]();
      if (FHasData && FData) CopySlots(FData, std::min(FCount, N), data);
    }
    delete[] FData;
    FData = data;
  }

  // An empty run may have no array on either side.
  template <class S>
  static void CopySlots(const S* From, int Count, S* To) {
    if (Count > 0) std::copy(From, From + Count, To);
  }

  template <class S>
  static S* CopyOf(const S* From, int Count) {
    if (Count == 0) return nullptr;
    S* copy = new S[Count];
    std::copy(From, From + Count, copy);
    return copy;
  }

  // The items in use into Room slots of the list's own, the others nil unless the
  // caller writes them all (Clear false).
  void Relocate(int Room, bool Clear = true) {
    T** items = Clear ? new T*[Room]() : new T*[Room];
    CopySlots(FItems, FCount, items);
    if (!FBorrowed) delete[] FItems;
    FItems = items;
    FRoom = Room;
    FBorrowed = false;
  }

  void Grow() {
    const int cap = Capacity();
    int delta;
    if (cap <= 8) delta = 4;
    else if (cap <= 64) delta = 16;
    else delta = std::min(cap / 4, 1000);
    SetCapacity(cap + delta);
  }

  void Append(T* Item, void* DataPointer, bool KnownAfterAll = false) {
    if (FCount == Capacity()) Grow();
    if (FCount == 0) FSorted = true;
    else FSorted = FSorted && (KnownAfterAll || ListKey(Item) > ListKey(FItems[FCount - 1]));
    FItems[FCount] = Item;
    if (FHasData) FData[FCount] = DataPointer;
    ++FCount;
  }

  void InsertAt(int Index, T* Item, void* DataPointer) {
    if (FCount == Capacity()) Grow();
    std::copy_backward(FItems + Index, FItems + FCount, FItems + FCount + 1);
    FItems[Index] = Item;
    if (FHasData) {
      std::copy_backward(FData + Index, FData + FCount, FData + FCount + 1);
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

  T** FItems = nullptr;   // Room slots, nil from Count to Capacity
  void** FData = nullptr; // Capacity slots while FHasData
  int FCapacity = 0;
  int FRoom = 0;
  int FCount = 0;
  bool FSorted = false;
  bool FHasData = false;
  bool FBorrowed = false;  // FItems is a slice of someone else's array
};
