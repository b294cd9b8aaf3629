#pragma once
// What the command files share: the line break of their messages, the steps a
// command takes however it ends, the active control point kept aside while a change
// may delete points, and the pool of faces that the model check and the layer
// grouping take groups from.

#include <cstdint>
#include <exception>
#include <unordered_set>
#include <utility>
#include <vector>

class TVeskCraft;
class TVeskSubdivisionControlFace;

namespace edit_detail {

inline constexpr char CRLF[] = "\r\n";

// Runs Steps when the scope ends, also when an exception leaves it. A step that
// fails while an exception is on its way out gives way to that exception.
template <class TSteps>
class TFinally {
public:
  explicit TFinally(TSteps Steps) : FSteps(std::move(Steps)), FExceptionsBefore(std::uncaught_exceptions()) {}
  ~TFinally() noexcept(false) {
    if (std::uncaught_exceptions() == FExceptionsBefore) {
      FSteps();
      return;
    }
    try {
      FSteps();
    } catch (...) {
    }
  }
  TFinally(const TFinally&) = delete;
  TFinally& operator=(const TFinally&) = delete;

private:
  TSteps FSteps;
  int FExceptionsBefore;
};

// The model holds no active point while the change runs (the point is kept by
// identity, 0 for none); afterwards it gets it back when it is still in the net.
uint64_t PutActivePointAside(TVeskCraft& Model);
void BringBackActivePoint(TVeskCraft& Model, uint64_t Serial);

// Both of the above around a scope, the point brought back also when an exception
// passes.
class TActivePointAside {
public:
  explicit TActivePointAside(TVeskCraft& Model) : FModel(Model), FSerial(PutActivePointAside(Model)) {}
  ~TActivePointAside() { BringBackActivePoint(FModel, FSerial); }
  TActivePointAside(const TActivePointAside&) = delete;
  TActivePointAside& operator=(const TActivePointAside&) = delete;

private:
  TVeskCraft& FModel;
  uint64_t FSerial;
};

// The undo entries a dialog or a step makes on its own from here on: Drop takes
// them out again, last first, and puts the list's positions back.
class TUndoEntriesSince {
public:
  explicit TUndoEntriesSince(TVeskCraft& Model);
  void Drop();

private:
  TVeskCraft& FModel;
  std::unordered_set<uint64_t> FBefore;
  int32_t FPosition, FPreviousPosition;
};

// Faces in creation order, each taken out once into a numbered group: the last one
// left starts a group, a neighbour joins one only while it is still in the pool.
// Membership is a binary search, so a pass over the whole net stays near linear.
class TFacePool {
public:
  explicit TFacePool(std::vector<TVeskSubdivisionControlFace*> Faces);
  // The last face still in the pool, now in group Group (> 0); nullptr when empty.
  TVeskSubdivisionControlFace* TakeLast(int Group);
  // Moves Face into group Group when it is in the pool; false otherwise.
  bool Take(const TVeskSubdivisionControlFace* Face, int Group);
  // The group Face was taken into; 0 for a face still in the pool or not of it.
  int GroupOf(const TVeskSubdivisionControlFace* Face) const;

private:
  int Find(const TVeskSubdivisionControlFace* Face) const;
  std::vector<TVeskSubdivisionControlFace*> FFaces;
  std::vector<int> FGroups;
  int FLast;
};

}  // namespace edit_detail
