#pragma once
// TVeskStabilityCriteriaDialog: the stability criteria editor. A tree of sections
// and criteria on the left and, on the right, a grid of the parameters of the
// node selected in the tree, shown in the units chosen for its section. The user
// adds, copies, moves (by dragging), deletes, renames, locks and ticks nodes,
// edits parameters and reads and writes criteria files. It edits a criteria list
// in place; the list's Edit backs the list up and puts it back unless the editor
// answers true (closed with OK while nothing is marked changed).

#include <array>
#include <memory>
#include <string>

#include "ui/dialogs/standard_dialog.h"

class QAction;
class QComboBox;
class QMenu;
class QMenuBar;
class QSplitter;
class QTreeWidgetItem;
class TVeskCraft;
class TVeskCriteriaList;
class TVeskCriteriaTree;
class TVeskCriterionBase;
class TVeskStringGrid;
struct TVeskCellInfo;
enum TVeskComparisonOperator : uint8_t;

class TVeskStabilityCriteriaDialog : public TVeskStandardDialog {
  Q_OBJECT

public:
  explicit TVeskStabilityCriteriaDialog(QWidget* Parent = nullptr);

  // Runs the editor on List for the model Ship (whose preferences name the
  // criteria folder; may be nullptr). True when closed with OK while the list's
  // Modified is clear.
  bool Execute(TVeskCraft* AShip, TVeskCriteriaList& AList);

  // ---- the tree ----
  void BuildTree();
  // Node's item as the last child of Parent's (a root for nullptr), with items for
  // everything below it.
  QTreeWidgetItem* AddTreeNode(TVeskCriterionBase* Parent, TVeskCriterionBase* Node);
  QTreeWidgetItem* FindNode(const TVeskCriterionBase* Node) const;
  // Text and pictures from the item's node; UpdateNodeImages also for every item below.
  void UpdateNode(QTreeWidgetItem* Item);
  void UpdateNodeImages(QTreeWidgetItem* Item);
  // The node whose parameters the grid shows (nullptr: none).
  void SetSelected(TVeskCriterionBase* Node);
  void UpdateActions();
  // Adds Node below the selected section (or as a root) and starts editing its label.
  void AddCriterion(std::unique_ptr<TVeskCriterionBase> Node);
  static void FillComparisonCombo(TVeskComparisonOperator Operator, QComboBox& Combo);

  // ---- the commands ----
  void NewSectionExecute();
  template <class TKind>
  void AddKindExecute();
  void DeleteExecute();
  void CopyExecute();
  void FileOpenExecute();
  void FileSaveExecute();

  // ---- the tree's events ----
  void CriteriaTreeMouseDown(Qt::MouseButton Button, const QPoint& Position);
  void CriteriaTreeKeyDown(int Key);
  void CriteriaTreeKeyUp(int Key);
  bool CriteriaTreeEditing(QTreeWidgetItem* Item) const;
  void CriteriaTreeEdited(QTreeWidgetItem* Item, const std::string& Text);
  bool CriteriaTreeDragOver(const QPoint& Position) const;
  void CriteriaTreeDragDrop(const QPoint& Position);

  // ---- the grid's events ----
  void GridGetCellText(int Col, int Row, std::string& Text) const;
  void GridGetCellType(int Col, int Row, TVeskCellInfo& Info) const;
  bool GridAllowEditEvent(int Col, int Row) const;
  void GridSetEditText(int Col, int Row, const std::string& Text);
  void GridBeforeShowComboBox(int Col, int Row, QComboBox& Combo) const;
  void GridClickComboBox(int Col, int Row, const QComboBox& Combo);
  void GridButtonPressed(int Col, int Row);
  // The label column takes six tenths of the width, the unit column 50 pixels.
  static std::array<int, 3> GridColumnWidths(int ClientWidth);
  void GridResize();

  QMenuBar* MainMenu = nullptr;
  QMenu* File1 = nullptr;
  QMenu* Edit1 = nullptr;
  QMenu* Add1 = nullptr;
  TVeskCriteriaTree* CriteriaTree = nullptr;
  QSplitter* Splitter = nullptr;
  TVeskStringGrid* Grid = nullptr;

  QAction* NewSection = nullptr;
  QAction* AddAreaUnderCurve = nullptr;
  QAction* ValOfMaxGZ = nullptr;
  QAction* AngleMaxGZ = nullptr;
  QAction* InitialGM = nullptr;
  QAction* AddWindmoment = nullptr;
  QAction* AddPassengerCrowding = nullptr;
  QAction* AddHighSpeedTurning = nullptr;
  QAction* Delete = nullptr;
  QAction* FileSave = nullptr;
  QAction* FileOpen = nullptr;
  QAction* Copy = nullptr;
  // The menu's item for AddWindmoment, under a caption of its own.
  QAction* WindMenuItem = nullptr;

  TVeskCraft* Ship = nullptr;
  TVeskCriteriaList* List = nullptr;
  TVeskCriterionBase* Selected = nullptr;
  TVeskCriterionBase* DragSource = nullptr;

protected:
  // Asked whenever the window closes, OK included, while changes are marked.
  bool CloseQuery() override;
  void done(int Result) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  void CreateActions();
  void CreateMenu();
  void CreateGrid();
  void ConnectTree();
  QTreeWidgetItem* AddItem(QTreeWidgetItem* Parent, TVeskCriterionBase* Node);
  // A node just linked below Parent: its item, the selection, its label in edit,
  // the list marked changed.
  void ShowNewNode(TVeskCriterionBase* Parent, TVeskCriterionBase* Node);
  void SelectFirstSection();
  void RepaintGrid();
  // Typed labels and values are taken before the nodes change or the window closes.
  void EndEdits();
  bool AskClose() const;
};
