#pragma once
// TVeskCriterionBase: a node of a tree of intact stability criteria. Inner nodes
// are sections (criterion_section.h); the others are criteria of seven kinds
// (gz_criteria.h, heeling_criteria.h), each a requirement with its parameters.
// Every node has a description, a parent, the children it owns, a lock that its
// descendants inherit, an editable mark (false for the built-in nodes), a check
// mark, the unit systems of its values and the file version it is written with.
// Criteria are kept, edited, copied and stored; nothing here computes with them.
//
// A node is stored as its type name, the base fields, its children (each a whole
// record) and then the fields of its own kind. The reader that meets a type name
// creates the node, so LoadBinary starts after the name.

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/faster_list.h"
#include "foundation/file_version.h"
#include "foundation/unit_conversion.h"
#include "model/read_error.h"

class TVeskCraft;
class TVeskCriteriaList;
class TVeskFileBuffer;

// Records nested deeper are refused: no real tree comes near it, and the reader
// recurses once per level.
inline constexpr int MaxCriteriaDepth = 64;
// Every record holds at least the length of its type name and the base fields, so
// a count of records is bounded by the bytes left.
inline constexpr int MinimumCriterionRecordSize = 4 + 4 + 4 + 1 + 1 + 1 + 4 + 4 + 4;

// A criteria record that cannot be sound. The tree being read is dropped whole, so
// whatever held criteria before keeps them.
class ECriteriaReadError : public ECraftReadError {
public:
  // Standalone: Why is the whole message for the user (an unknown type name).
  explicit ECriteriaReadError(const std::string& Why, bool Standalone = false)
      : ECraftReadError(Why), FStandalone(Standalone) {}
  // What the user is told: Why alone, or after "Error reading from file!".
  std::string Message() const;

private:
  bool FStandalone;
};

class TVeskCriterionBase {
public:
  // Owner: the list the node is made for (copies are made for the same list);
  // nullptr for the project's own criteria.
  explicit TVeskCriterionBase(TVeskCriteriaList* AOwner) : FOwner(AOwner) {}
  // Destroys the children.
  virtual ~TVeskCriterionBase();
  TVeskCriterionBase(const TVeskCriterionBase&) = delete;
  TVeskCriterionBase& operator=(const TVeskCriterionBase&) = delete;

  // The stored name of the kind: the class name in capitals without its prefix.
  virtual const char* TypeName() const = 0;
  // The defaults of the kind; the children are destroyed. Owner, parent and model
  // stay as they are.
  virtual void Clear();
  // A deep copy of Source after Clear: the base fields and copies of the children,
  // and the fields of the kind when Source is of the same kind. Owner, parent and
  // model stay as they are. Source may be anywhere, even in this node's subtree.
  void Assign(const TVeskCriterionBase& Source);
  // A new node of the same kind for the same list, assigned from this one; it is
  // linked nowhere.
  virtual std::unique_ptr<TVeskCriterionBase> CreateCopy() const = 0;

  // Reads the record after its type name into a fresh node. Throws
  // ECriteriaReadError for a damaged record (the node is then to be dropped).
  void LoadBinary(TVeskFileBuffer& Buffer);
  // Writes the whole record, type name first.
  void SaveBinary(TVeskFileBuffer& Buffer) const;

  // --- the tree ---------------------------------------------------------------
  int GetCount() const { return FChildren.Count(); }
  // nullptr outside 0 .. GetCount() - 1.
  TVeskCriterionBase* GetChild(int Index) const { return FChildren.GetItem(Index); }
  // Appends Child and becomes its parent; its units stay as they are.
  TVeskCriterionBase* AddChild(std::unique_ptr<TVeskCriterionBase> Child);
  // Moves a node that a parent or a list holds: under NewParent, or with nullptr to
  // the roots of its list (sections only). Under a section a criterion takes the
  // section's Units. A move under the node itself or one of its descendants, a
  // criterion sent to the roots and a node held elsewhere stay where they are.
  void SetParent(TVeskCriterionBase* NewParent);
  // Takes the node out of its parent or list and destroys it with its subtree. The
  // project's own section goes through the project settings instead.
  void Delete();

  // --- marks --------------------------------------------------------------------
  // Set on the node or on any ancestor.
  bool GetLocked() const;
  bool GetOwnLocked() const { return FLocked; }
  // Ignored while an ancestor is locked.
  void SetLocked(bool Value);
  bool GetEditable() const { return FEditable; }
  // The node and every descendant.
  void SetEditable(bool Value);
  // The node or a descendant is not editable.
  bool HasNonEditable() const;

  // --- settings the whole subtree shares ---------------------------------------------
  void SetShip(TVeskCraft* Ship);
  void SetUnits(TVeskUnitSystem Units);
  void SetFileVersion(TVeskFileVersion Version);

  TVeskCriteriaList* GetOwner() const { return FOwner; }
  TVeskCriterionBase* GetParent() const { return FParent; }
  TVeskCraft* GetShip() const { return FShip; }
  TVeskFileVersion GetFileVersion() const { return FFileVersion; }
  // The unit system the lengths, masses and pressures are held in.
  TVeskUnitSystem GetValueUnits() const { return FValueUnits; }
  // The unit system the values are shown in (a section's output units).
  TVeskUnitSystem GetUnits() const { return FUnits; }

  std::string Description = "<>";
  bool CheckMark = false;

protected:
  // Assign from a node outside this node's subtree and line of ancestors; each kind
  // adds its own fields after the base class's.
  virtual void AssignFrom(const TVeskCriterionBase& Source);
  // The fields of the node's own kind, which follow the children in the record.
  virtual void LoadFields(TVeskFileBuffer& /*Buffer*/) {}
  virtual void SaveFields(TVeskFileBuffer& /*Buffer*/) const {}

  // CreateCopy of a kind.
  template <class TKind>
  static std::unique_ptr<TVeskCriterionBase> CopyOf(const TKind& Node) {
    auto Copy = std::make_unique<TKind>(Node.GetOwner());
    Copy->Assign(Node);
    return Copy;
  }

private:
  void LoadRecord(TVeskFileBuffer& Buffer, int Depth);
  void DestroyChildren();
  // Out of the parent's children, or out of the list's roots.
  void Unlink();
  // Held by a parent or by the roots of its list.
  bool IsLinked() const;
  bool IsAncestorOf(const TVeskCriterionBase* Node) const;

  TVeskCriteriaList* FOwner;
  TVeskCriterionBase* FParent = nullptr;
  TVeskCraft* FShip = nullptr;
  TVeskFileVersion FFileVersion = CurrentVersion;
  bool FLocked = false;
  TFasterList<TVeskCriterionBase> FChildren;  // owned
  bool FEditable = true;
  TVeskUnitSystem FValueUnits = usMetric;
  TVeskUnitSystem FUnits = usMetric;
};
