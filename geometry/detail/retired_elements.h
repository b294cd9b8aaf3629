#pragma once
// Deferred destruction of the elements of a net (the subdivision surface's control
// net, the polygon mesh). Deleting an element takes it out of every list and off
// every neighbour at once and hands it to its net, which frees it when the
// outermost operation on the net returns. A cascade of deletions (an edge takes its
// faces, a face its last edges, an edge its last points) and the loops that started
// it may therefore still read an element that has left the net: its memory stays
// valid until the operation is over.

#include <memory>
#include <vector>

#include "foundation/serial_object.h"

namespace geometry_detail {

class TRetiredElements {
public:
  TRetiredElements() = default;
  TRetiredElements(const TRetiredElements&) = delete;
  TRetiredElements& operator=(const TRetiredElements&) = delete;

  void BeginOperation() { ++FDepth; }
  // The outermost operation frees what was retired while it ran.
  void EndOperation() {
    if (--FDepth == 0) FRetired.clear();
  }
  bool InOperation() const { return FDepth > 0; }

  // Takes ownership of an element that has just left its net. Outside every
  // operation nothing of the net can still be reading it, so it goes at once.
  void Retire(TSerialObject* Element) {
    if (FDepth == 0) delete Element;
    else FRetired.emplace_back(Element);
  }

  // Keeps one operation open for its lifetime.
  class TScope {
  public:
    explicit TScope(TRetiredElements& Elements) : FElements(Elements) { FElements.BeginOperation(); }
    ~TScope() { FElements.EndOperation(); }
    TScope(const TScope&) = delete;
    TScope& operator=(const TScope&) = delete;

  private:
    TRetiredElements& FElements;
  };

private:
  int FDepth = 0;
  std::vector<std::unique_ptr<TSerialObject>> FRetired;
};

}  // namespace geometry_detail
