#pragma once
// Small helpers for the reference lists of the subdivision net.

#include "foundation/faster_list.h"

namespace subdivision_detail {

// Position of Item in List, -1 when absent. A list built in creation order is
// searched by serial; any other from its end, where recent items are.
template <class T>
int FindInList(const TFasterList<T>& List, const T* Item) {
  if (List.Sorted()) return List.SortedIndexOf(Item);
  for (int i = List.Count() - 1; i >= 0; --i)
    if (List[i] == Item) return i;
  return -1;
}

template <class T>
bool RemoveFromList(TFasterList<T>& List, const T* Item) {
  const int index = FindInList(List, Item);
  if (index < 0) return false;
  List.Delete(index);
  return true;
}

template <class T>
void AddOnce(TFasterList<T>& List, T* Item) {
  if (List.IndexOf(Item) < 0) List.Add(Item);
}

template <class T>
void DestroyItems(TFasterList<T>& List) {
  for (T* item : List) delete item;
  List.Clear();
}

}  // namespace subdivision_detail
