#include "editing/edit_support.h"

#include <algorithm>

#include "geometry/subdivision/surface.h"
#include "model/craft.h"
#include "model/undo.h"

namespace edit_detail {

uint64_t PutActivePointAside(TVeskCraft& Model) {
  const TVeskSubdivisionControlPoint* Active = Model.GetActiveControlPoint();
  Model.SetActiveControlPoint(nullptr);
  return Active ? Active->Serial() : 0;
}

void BringBackActivePoint(TVeskCraft& Model, uint64_t Serial) {
  if (Serial == 0) return;
  for (TVeskSubdivisionControlPoint* Point : Model.GetSurface().ControlPoints())
    if (Point->Serial() == Serial) {
      Model.SetActiveControlPoint(Point);
      return;
    }
}

namespace {

bool EarlierFace(const TVeskSubdivisionControlFace* A, const TVeskSubdivisionControlFace* B) {
  return A->Serial() < B->Serial();
}

}  // namespace

TFacePool::TFacePool(std::vector<TVeskSubdivisionControlFace*> Faces) : FFaces(std::move(Faces)) {
  std::sort(FFaces.begin(), FFaces.end(), EarlierFace);
  FFaces.erase(std::unique(FFaces.begin(), FFaces.end()), FFaces.end());
  FGroups.assign(FFaces.size(), 0);
  FLast = static_cast<int>(FFaces.size()) - 1;
}

TVeskSubdivisionControlFace* TFacePool::TakeLast(int Group) {
  while (FLast >= 0 && FGroups[FLast] != 0) --FLast;
  if (FLast < 0) return nullptr;
  FGroups[FLast] = Group;
  return FFaces[FLast];
}

bool TFacePool::Take(const TVeskSubdivisionControlFace* Face, int Group) {
  const int Index = Find(Face);
  if (Index < 0 || FGroups[Index] != 0) return false;
  FGroups[Index] = Group;
  return true;
}

int TFacePool::GroupOf(const TVeskSubdivisionControlFace* Face) const {
  const int Index = Find(Face);
  return Index < 0 ? 0 : FGroups[Index];
}

int TFacePool::Find(const TVeskSubdivisionControlFace* Face) const {
  const auto At = std::lower_bound(FFaces.begin(), FFaces.end(), Face, EarlierFace);
  return At != FFaces.end() && *At == Face ? static_cast<int>(At - FFaces.begin()) : -1;
}

TUndoEntriesSince::TUndoEntriesSince(TVeskCraft& Model)
    : FModel(Model), FPosition(Model.UndoPosition), FPreviousPosition(Model.PreviousUndoPosition) {
  for (const TVeskUndoObject* Entry : Model.UndoList) FBefore.insert(Entry->Serial());
}

void TUndoEntriesSince::Drop() {
  for (int i = FModel.GetUndoCount() - 1; i >= 0; --i)
    if (!FBefore.contains(FModel.GetUndoObject(i)->Serial())) FModel.GetUndoObject(i)->Delete();
  FModel.UndoPosition = std::min(FPosition, FModel.GetUndoCount());
  FModel.PreviousUndoPosition = FPreviousPosition;
}

}  // namespace edit_detail
