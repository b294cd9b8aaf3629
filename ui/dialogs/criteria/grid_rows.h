#pragma once
// The rows the criteria editor's grid shows for each kind of node: a label, the
// value in the unit system the node is shown in, and the unit; what kind of cell
// the value is, and when a row takes a value or a toggle. The rows of every kind
// are tables of data (grid_rows.cpp); this interface answers for one node.
//
// Row 0 of every node is its description, edited in the tree only. Nothing here
// changes a locked node (locked itself or through an ancestor).

#include <string>
#include <vector>

class TVeskCriterionBase;

enum TCriteriaRowKind {
  rkDescription,  // row 0
  rkHeader,       // a caption across the row
  rkCheckBox,     // a flag
  rkDropDown,     // one of a few texts
  rkValue         // a number or a text, typed
};

enum TCriteriaEditResult { erUnchanged, erStored, erInvalid };

class TCriteriaRows {
public:
  virtual ~TCriteriaRows() = default;

  // The rows of Node, row 0 included.
  virtual int Count(const TVeskCriterionBase& Node) const = 0;
  virtual TCriteriaRowKind Kind(int Row) const = 0;
  // The three columns.
  virtual std::string Label(int Row) const = 0;
  virtual std::string Value(const TVeskCriterionBase& Node, int Row) const = 0;
  virtual std::string Unit(const TVeskCriterionBase& Node, int Row) const = 0;
  // The flag a check box shows.
  virtual bool Checked(const TVeskCriterionBase& Node, int Row) const = 0;
  // The node is not locked and the row's own condition holds: a value row takes a
  // value, a check box a toggle, a drop-down a choice.
  virtual bool Accepts(const TVeskCriterionBase& Node, int Row) const = 0;
  // Other rows depend on this check box.
  virtual bool Repaints(int Row) const = 0;

  // A typed value: numbers with "." as the separator and nothing else around
  // them, integers as whole numbers, texts as typed. A text that does not convert
  // (or whose value does not fit) changes nothing and answers erInvalid; the text
  // already shown, or the value already held, answers erUnchanged.
  virtual TCriteriaEditResult SetText(TVeskCriterionBase& Node, int Row, const std::string& Text) const = 0;
  // True when the flag changed.
  virtual bool Toggle(TVeskCriterionBase& Node, int Row) const = 0;
  // The texts of a drop-down, the one Node holds (-1 for none of them), and the
  // choice of one (true when it changed something).
  virtual std::vector<std::string> Choices(int Row) const = 0;
  // The drop-down of a comparison operator (the other is a section's units).
  virtual bool IsComparison(int Row) const = 0;
  virtual int Choice(const TVeskCriterionBase& Node, int Row) const = 0;
  virtual bool Choose(TVeskCriterionBase& Node, int Row, int Index) const = 0;
};

// The rows of Node's kind; nullptr for nullptr.
const TCriteriaRows* CriteriaRowsOf(const TVeskCriterionBase* Node);
// Node's rows, 0 for nullptr.
int CriteriaRowCount(const TVeskCriterionBase* Node);

// The five comparison texts in value order ("less than" .. "greater").
std::vector<std::string> ComparisonOperatorTexts();
