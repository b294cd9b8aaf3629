#pragma once
// The rules of the criteria editor's tree, apart from the window: which pictures
// a node shows, where a dragged node may go, and which commands the selected node
// allows.

class TVeskCriterionBase;

// The node picture: the built-in mark, the closed lock or the open lock.
enum TCriteriaImage { ciNone = 0, ciLocked = 1, ciUnlocked = 2, ciBuiltIn = 3 };
// The state picture beside it: a criterion's check mark, or the mark of a section
// that holds criteria only (a section holding sections has none).
enum TCriteriaStateImage { csNone = 0, csUnchecked = 1, csChecked = 2, csCriteriaSet = 3 };

TCriteriaImage NodeImage(const TVeskCriterionBase& Node);
TCriteriaStateImage NodeStateImage(const TVeskCriterionBase& Node);

bool IsSection(const TVeskCriterionBase* Node);

// A node may be dragged when it is editable and not locked.
bool CanDrag(const TVeskCriterionBase* Source);
// Source may be dropped on Target: an editable, unlocked section that is not
// Source or inside it; for a criterion, also not its parent and holding no
// sections.
bool CanDrop(const TVeskCriterionBase* Source, const TVeskCriterionBase* Target);

// What the editor's commands may do with the selected node (nullptr: none).
struct TCriteriaActionStates {
  bool NewSection = false;
  bool AddCriterion = false;  // the seven kinds
  bool Delete = false;
  bool Copy = false;
};
TCriteriaActionStates CriteriaActionStates(const TVeskCriterionBase* Selected);
