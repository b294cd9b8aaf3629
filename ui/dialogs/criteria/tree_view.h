#pragma once
// TVeskCriteriaTree: the criteria editor's tree. Every item carries its criterion
// node and shows, left of its text, a state picture (a check mark, or the mark of
// a set of criteria) and the node picture (built-in, locked, unlocked). The
// delegate that paints them also tells where they lie, so that a click can be
// taken as a click on either picture. Labels are edited in place; the owner is
// asked before an edit starts and handed the text afterwards. Nodes are dragged
// inside the tree only; the owner decides where they may go and moves them.

#include <QStyledItemDelegate>
#include <QTreeWidget>

#include <functional>
#include <string>

#include "ui/dialogs/criteria/tree_rules.h"

class TVeskCriterionBase;

// The parts of an item's row a point may hit.
enum TCriteriaHit { chNowhere, chText, chImage, chStateImage };

// Where the pictures and the text of an item lie within its cell rectangle.
struct TCriteriaItemLayout {
  QRect StateImage;  // empty without a state picture
  QRect Image;
  QRect Text;
};
TCriteriaItemLayout CriteriaItemLayout(const QRect& Cell, bool HasStateImage);

// The 13 x 13 pictures; an empty pixmap for ciNone and csNone.
const QPixmap& CriteriaImagePixmap(TCriteriaImage Image);
const QPixmap& CriteriaStatePixmap(TCriteriaStateImage Image);

class TVeskCriteriaTree : public QTreeWidget {
  Q_OBJECT

public:
  explicit TVeskCriteriaTree(QWidget* Parent = nullptr);

  static TVeskCriterionBase* NodeOf(const QTreeWidgetItem* Item);
  QTreeWidgetItem* NewItem(QTreeWidgetItem* Parent, TVeskCriterionBase* Node);
  void SetImages(QTreeWidgetItem* Item, TCriteriaImage Image, TCriteriaStateImage State);
  static TCriteriaImage ImageOf(const QTreeWidgetItem* Item);
  static TCriteriaStateImage StateImageOf(const QTreeWidgetItem* Item);
  // What Position (viewport pixels) hits of Item's row.
  TCriteriaHit HitTest(const QTreeWidgetItem* Item, const QPoint& Position) const;
  // The centre of a picture or of the text, for clicks.
  QPoint PointOf(const QTreeWidgetItem* Item, TCriteriaHit Part) const;
  // A label's editor is open.
  bool IsEditingLabel() const { return state() == EditingState; }
  // Ends it and hands its text to the owner, before the nodes change under it.
  void EndLabelEdit();
  // The item being dropped on, painted as the drop target (nullptr: none).
  QTreeWidgetItem* GetDropTarget() const { return FDropTarget; }

  // Rows within this distance of the top or bottom edge scroll a dragged node.
  static constexpr int DragScrollMargin = 18;
  // Scrolls one line when Position lies that close to an edge.
  void DragScroll(const QPoint& Position);

  std::function<void(Qt::MouseButton Button, const QPoint& Position)> OnMouseDown;
  std::function<void(int Key)> OnKeyDown;
  std::function<void(int Key)> OnKeyUp;
  // May Item's text be edited?
  std::function<bool(QTreeWidgetItem* Item)> OnEditing;
  std::function<void(QTreeWidgetItem* Item, const std::string& Text)> OnEdited;
  // A dragged node over Position: may it be dropped there? And it was.
  std::function<bool(const QPoint& Position)> OnDragOver;
  std::function<void(const QPoint& Position)> OnDragDrop;

protected:
  void mousePressEvent(QMouseEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;
  void keyReleaseEvent(QKeyEvent* Event) override;
  bool edit(const QModelIndex& Index, EditTrigger Trigger, QEvent* Event) override;
  void startDrag(Qt::DropActions Actions) override;
  void dragEnterEvent(QDragEnterEvent* Event) override;
  void dragMoveEvent(QDragMoveEvent* Event) override;
  void dragLeaveEvent(QDragLeaveEvent* Event) override;
  void dropEvent(QDropEvent* Event) override;

private:
  void SetDropTarget(QTreeWidgetItem* Item);

  // The last press fell on a picture: it does not also start an edit.
  bool FPressOnPicture = false;
  QTreeWidgetItem* FDropTarget = nullptr;
};

// Paints an item's pictures and text, and edits the text in place.
class TVeskCriteriaTreeDelegate final : public QStyledItemDelegate {
public:
  explicit TVeskCriteriaTreeDelegate(TVeskCriteriaTree& Tree);
  void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override;
  QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const override;
  void updateEditorGeometry(QWidget* Editor, const QStyleOptionViewItem& Option,
                            const QModelIndex& Index) const override;
  // The text goes to the tree's owner, which sets the item's text itself.
  void setModelData(QWidget* Editor, QAbstractItemModel* Model, const QModelIndex& Index) const override;

private:
  TVeskCriteriaTree& FTree;
};
