#pragma once
// Deferred destruction of objects that leave their owner: the elements of a net (the
// subdivision surface's control net, the polygon mesh) and the items of the model.
// Deleting an object takes it out of every list and off every neighbour at once and
// hands it to its owner, which frees it when the outermost operation on the owner
// returns. A cascade of deletions (an edge takes its faces, a face its last edges, an
// edge its last points) and the loops that started it may therefore still read an
// object that has left its owner: its memory stays valid until the operation is over.

#include <memory>
#include <vector>

#include "foundation/serial_object.h"

class TRetiredObjects {
public:
  TRetiredObjects() = default;
  TRetiredObjects(const TRetiredObjects&) = delete;
  TRetiredObjects& operator=(const TRetiredObjects&) = delete;

  void BeginOperation() { ++FDepth; }
  // The outermost operation frees what was retired while it ran.
  void EndOperation() {
    if (--FDepth == 0) FRetired.clear();
  }
  bool InOperation() const { return FDepth > 0; }

  // Takes ownership of an object that has just left its owner. Outside every
  // operation nothing of the owner can still be reading it, so it goes at once.
  void Retire(TSerialObject* Object) {
    if (FDepth == 0) delete Object;
    else FRetired.emplace_back(Object);
  }

  // Keeps one operation open for its lifetime.
  class TScope {
  public:
    explicit TScope(TRetiredObjects& Objects) : FObjects(Objects) { FObjects.BeginOperation(); }
    ~TScope() { FObjects.EndOperation(); }
    TScope(const TScope&) = delete;
    TScope& operator=(const TScope&) = delete;

  private:
    TRetiredObjects& FObjects;
  };

private:
  int FDepth = 0;
  std::vector<std::unique_ptr<TSerialObject>> FRetired;
};
