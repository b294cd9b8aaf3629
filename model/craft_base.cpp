#include "model/craft_base.h"

#include "model/craft.h"
#include "model/preferences.h"

TColor TVeskCraftBase::GetColor() const {
  return GetSelected() ? FOwner->GetPreferences().SelectColor : clRed;
}

void TVeskCraftBase::Delete() {
  if (TFasterList<TVeskCraftBase>* Selection = GetSelectionList()) {
    const int Index = Selection->SortedIndexOf(this);
    if (Index >= 0) Selection->Delete(Index);
  }
  if (TFasterList<TVeskCraftBase>* Owners = GetOwnerList()) {
    const int Index = Owners->IndexOf(this);
    if (Index >= 0) Owners->Delete(Index);
  }
  FOwner->RetireItem(this);
}

void TVeskCraftBase::SetIndex(int32_t Index) {
  TFasterList<TVeskCraftBase>* Owners = GetOwnerList();
  if (!Owners) return;
  const int Current = Owners->IndexOf(this);
  if (Current < 0) return;
  Owners->Delete(Current);
  if (Index >= 0 && Index < Owners->Count()) Owners->Insert(Index, this);
  else Owners->Add(this);
  FOwner->SetFileChanged(true);
}

bool TVeskCraftBase::GetSelected() const {
  const TFasterList<TVeskCraftBase>* Selection = GetSelectionList();
  return Selection && Selection->SortedIndexOf(this) >= 0;
}

void TVeskCraftBase::SetSelected(bool Value) {
  TFasterList<TVeskCraftBase>* Selection = GetSelectionList();
  if (!Selection) return;
  const int Index = Selection->SortedIndexOf(this);
  if (Value && Index < 0) Selection->AddSorted(this);
  else if (!Value && Index >= 0) Selection->Delete(Index);
  FOwner->FireSelectItem(this);
}
