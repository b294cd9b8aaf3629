#include "analysis/stability/criterion.h"

#include "analysis/stability/criteria_list.h"
#include "analysis/stability/criterion_factory.h"
#include "analysis/stability/criterion_section.h"
#include "analysis/stability/record_io.h"
#include "foundation/file_buffer.h"
#include "foundation/user_strings.h"

namespace {

template <class TNode, class TAction>
void ForSubtree(TNode& Node, const TAction& Action) {
  Action(Node);
  for (int i = 0; i < Node.GetCount(); ++i) ForSubtree(*Node.GetChild(i), Action);
}

}  // namespace

std::string ECriteriaReadError::Message() const {
  return FStandalone ? std::string(what()) : Userstring(192) + "!\r\n" + what();
}

TVeskCriterionBase::~TVeskCriterionBase() { DestroyChildren(); }

void TVeskCriterionBase::DestroyChildren() {
  for (TVeskCriterionBase* Child : FChildren) delete Child;
  FChildren.Clear();
}

void TVeskCriterionBase::Clear() {
  FLocked = false;
  FFileVersion = CurrentVersion;
  Description = "<>";
  CheckMark = false;
  FValueUnits = usMetric;
  FUnits = FValueUnits;
  FEditable = true;
  DestroyChildren();
}

// ---- the tree ------------------------------------------------------------------------

TVeskCriterionBase* TVeskCriterionBase::AddChild(std::unique_ptr<TVeskCriterionBase> Child) {
  TVeskCriterionBase* Node = Child.release();
  FChildren.Add(Node);
  Node->FParent = this;
  return Node;
}

bool TVeskCriterionBase::IsAncestorOf(const TVeskCriterionBase* Node) const {
  for (const TVeskCriterionBase* Up = Node ? Node->FParent : nullptr; Up; Up = Up->FParent)
    if (Up == this) return true;
  return false;
}

bool TVeskCriterionBase::IsLinked() const {
  if (FParent) return true;
  const auto* Section = dynamic_cast<const TVeskCriterionSection*>(this);
  return Section && FOwner && FOwner->FSections.IndexOf(Section) >= 0;
}

void TVeskCriterionBase::Unlink() {
  if (FParent) {
    const int Index = FParent->FChildren.IndexOf(this);
    if (Index >= 0) FParent->FChildren.Delete(Index);
    FParent = nullptr;
    return;
  }
  const auto* Section = dynamic_cast<const TVeskCriterionSection*>(this);
  const int Index = Section && FOwner ? FOwner->FSections.IndexOf(Section) : -1;
  if (Index >= 0) FOwner->FSections.Delete(Index);
}

void TVeskCriterionBase::SetParent(TVeskCriterionBase* NewParent) {
  // A node that nothing in a tree or list holds belongs to whoever made it.
  if (!IsLinked()) return;
  // Under itself the subtree would hold itself and be lost.
  if (NewParent == this || IsAncestorOf(NewParent)) return;
  auto* Section = dynamic_cast<TVeskCriterionSection*>(this);
  // A list's roots are sections: its file has no place for anything else there.
  if (!NewParent && (!Section || !FOwner)) return;
  Unlink();
  if (NewParent) {
    NewParent->FChildren.Add(this);
    FParent = NewParent;
  } else {
    FOwner->FSections.Add(Section);
  }
  if (!Section && dynamic_cast<const TVeskCriterionSection*>(NewParent)) SetUnits(NewParent->GetUnits());
}

void TVeskCriterionBase::Delete() {
  Unlink();
  delete this;
}

// ---- marks and shared settings ---------------------------------------------------------

bool TVeskCriterionBase::GetLocked() const {
  for (const TVeskCriterionBase* Node = this; Node; Node = Node->FParent)
    if (Node->FLocked) return true;
  return false;
}

void TVeskCriterionBase::SetLocked(bool Value) {
  if (FParent && FParent->GetLocked()) return;
  FLocked = Value;
}

void TVeskCriterionBase::SetEditable(bool Value) {
  ForSubtree(*this, [Value](TVeskCriterionBase& Node) { Node.FEditable = Value; });
}

bool TVeskCriterionBase::HasNonEditable() const {
  bool Found = false;
  ForSubtree(*this, [&Found](const TVeskCriterionBase& Node) { Found = Found || !Node.FEditable; });
  return Found;
}

void TVeskCriterionBase::SetShip(TVeskCraft* Ship) {
  ForSubtree(*this, [Ship](TVeskCriterionBase& Node) { Node.FShip = Ship; });
}

void TVeskCriterionBase::SetUnits(TVeskUnitSystem Units) {
  ForSubtree(*this, [Units](TVeskCriterionBase& Node) { Node.FUnits = Units; });
}

void TVeskCriterionBase::SetFileVersion(TVeskFileVersion Version) {
  ForSubtree(*this, [Version](TVeskCriterionBase& Node) { Node.FFileVersion = Version; });
}

// ---- copying ---------------------------------------------------------------------------

void TVeskCriterionBase::Assign(const TVeskCriterionBase& Source) {
  if (&Source == this) return;
  // Clearing this node would destroy a Source inside it, and copying an ancestor
  // would copy the node while it changes: copy from a copy made first.
  if (IsAncestorOf(&Source) || Source.IsAncestorOf(this)) {
    const std::unique_ptr<TVeskCriterionBase> Copy = Source.CreateCopy();
    AssignFrom(*Copy);
    return;
  }
  AssignFrom(Source);
}

void TVeskCriterionBase::AssignFrom(const TVeskCriterionBase& Source) {
  Clear();
  FFileVersion = Source.FFileVersion;
  Description = Source.Description;
  FLocked = Source.FLocked;
  FEditable = Source.FEditable;
  CheckMark = Source.CheckMark;
  FUnits = Source.FUnits;
  for (const TVeskCriterionBase* Child : Source.FChildren) AddChild(Child->CreateCopy());
  FValueUnits = Source.FValueUnits;
}

// ---- the record ------------------------------------------------------------------------

void TVeskCriterionBase::LoadBinary(TVeskFileBuffer& Buffer) { LoadRecord(Buffer, 1); }

void TVeskCriterionBase::LoadRecord(TVeskFileBuffer& Buffer, int Depth) {
  using namespace CriteriaRecord;
  if (Depth > MaxCriteriaDepth) throw ECriteriaReadError("the stability criteria are nested too deeply");
  FFileVersion = static_cast<TVeskFileVersion>(ReadLowByte(Buffer));
  Description = ReadText(Buffer);
  FLocked = ReadBoolean(Buffer);
  FEditable = ReadBoolean(Buffer);
  CheckMark = ReadBoolean(Buffer);
  FValueUnits = ReadUnits(Buffer);
  FUnits = ReadUnits(Buffer);
  const int32_t Count = ReadCount(Buffer);
  for (int32_t i = 0; i < Count; ++i) {
    const std::string Name = ReadTypeName(Buffer);
    std::unique_ptr<TVeskCriterionBase> Child = CreateStoredCriterion(Name, FOwner);
    if (!Child) throw ECriteriaReadError(UnknownCriterionTypeText(Name), true);
    // In the tree before it reads, so that a failure destroys it with the tree.
    AddChild(std::move(Child))->LoadRecord(Buffer, Depth + 1);
  }
  LoadFields(Buffer);
  CheckComplete(Buffer);
}

void TVeskCriterionBase::SaveBinary(TVeskFileBuffer& Buffer) const {
  Buffer.WriteString(TypeName());
  Buffer.WriteInt32(FFileVersion);
  Buffer.WriteString(Description);
  Buffer.WriteBoolean(FLocked);
  Buffer.WriteBoolean(FEditable);
  Buffer.WriteBoolean(CheckMark);
  Buffer.WriteInt32(FValueUnits);
  Buffer.WriteInt32(FUnits);
  Buffer.WriteInt32(FChildren.Count());
  for (const TVeskCriterionBase* Child : FChildren) Child->SaveBinary(Buffer);
  SaveFields(Buffer);
}
