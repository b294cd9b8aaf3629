#include "ui/dialogs/criteria/tree_view.h"

#include <QApplication>
#include <QDrag>
#include <QDragMoveEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include "platform/qt/guard_ui.h"

namespace {

constexpr int NodeRole = Qt::UserRole;
constexpr int ImageRole = Qt::UserRole + 1;
constexpr int StateRole = Qt::UserRole + 2;

constexpr int PictureSize = 13;
constexpr int PictureGap = 3;

const char* const DragFormat = "application/x-korvaline-criterion";

TCriteriaStateImage StateOfIndex(const QModelIndex& Index) {
  return static_cast<TCriteriaStateImage>(Index.data(StateRole).toInt());
}

}  // namespace

TCriteriaItemLayout CriteriaItemLayout(const QRect& Cell, bool HasStateImage) {
  TCriteriaItemLayout Layout;
  const int Top = Cell.top() + (Cell.height() - PictureSize) / 2;
  int Left = Cell.left() + 1;
  if (HasStateImage) {
    Layout.StateImage = QRect(Left, Top, PictureSize, PictureSize);
    Left += PictureSize + PictureGap;
  }
  Layout.Image = QRect(Left, Top, PictureSize, PictureSize);
  Left += PictureSize + PictureGap;
  Layout.Text = QRect(QPoint(Left, Cell.top()), Cell.bottomRight());
  return Layout;
}

// ---- the tree -----------------------------------------------------------------------------

TVeskCriteriaTree::TVeskCriteriaTree(QWidget* Parent) : QTreeWidget(Parent) {
  setHeaderHidden(true);
  setColumnCount(1);
  setItemDelegate(new TVeskCriteriaTreeDelegate(*this));
  setSelectionMode(QAbstractItemView::SingleSelection);
  // F2 is the owner's key; a click on a selected label edits it.
  setEditTriggers(QAbstractItemView::SelectedClicked);
  setDragEnabled(true);
  setAcceptDrops(true);
  setDragDropMode(QAbstractItemView::DragDrop);
  // The owner scrolls while a node is dragged.
  setAutoScroll(false);
}

TVeskCriterionBase* TVeskCriteriaTree::NodeOf(const QTreeWidgetItem* Item) {
  return Item ? reinterpret_cast<TVeskCriterionBase*>(Item->data(0, NodeRole).value<quintptr>()) : nullptr;
}

QTreeWidgetItem* TVeskCriteriaTree::NewItem(QTreeWidgetItem* Parent, TVeskCriterionBase* Node) {
  auto* Item = Parent ? new QTreeWidgetItem(Parent) : new QTreeWidgetItem(this);
  Item->setData(0, NodeRole, QVariant::fromValue(reinterpret_cast<quintptr>(Node)));
  Item->setFlags(Item->flags() | Qt::ItemIsEditable);
  return Item;
}

void TVeskCriteriaTree::SetImages(QTreeWidgetItem* Item, TCriteriaImage Image, TCriteriaStateImage State) {
  Item->setData(0, ImageRole, static_cast<int>(Image));
  Item->setData(0, StateRole, static_cast<int>(State));
}

TCriteriaImage TVeskCriteriaTree::ImageOf(const QTreeWidgetItem* Item) {
  return static_cast<TCriteriaImage>(Item->data(0, ImageRole).toInt());
}

TCriteriaStateImage TVeskCriteriaTree::StateImageOf(const QTreeWidgetItem* Item) {
  return static_cast<TCriteriaStateImage>(Item->data(0, StateRole).toInt());
}

TCriteriaHit TVeskCriteriaTree::HitTest(const QTreeWidgetItem* Item, const QPoint& Position) const {
  if (!Item) return chNowhere;
  const TCriteriaItemLayout Layout = CriteriaItemLayout(visualItemRect(Item), StateImageOf(Item) != csNone);
  if (Layout.StateImage.contains(Position)) return chStateImage;
  if (Layout.Image.contains(Position)) return chImage;
  if (Layout.Text.contains(Position)) return chText;
  return chNowhere;
}

QPoint TVeskCriteriaTree::PointOf(const QTreeWidgetItem* Item, TCriteriaHit Part) const {
  const TCriteriaItemLayout Layout = CriteriaItemLayout(visualItemRect(Item), StateImageOf(Item) != csNone);
  switch (Part) {
    case chStateImage: return Layout.StateImage.center();
    case chImage: return Layout.Image.center();
    default: return Layout.Text.topLeft() + QPoint(4, Layout.Text.height() / 2);
  }
}

// Moving the current item away commits the editor of the item left.
void TVeskCriteriaTree::EndLabelEdit() {
  if (!IsEditingLabel()) return;
  const QModelIndex Current = currentIndex();
  setCurrentIndex(QModelIndex());
  setCurrentIndex(Current);
}

void TVeskCriteriaTree::DragScroll(const QPoint& Position) {
  QScrollBar* Bar = verticalScrollBar();
  if (Position.y() < DragScrollMargin) Bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
  else if (Position.y() > viewport()->height() - DragScrollMargin)
    Bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
}

void TVeskCriteriaTree::SetDropTarget(QTreeWidgetItem* Item) {
  if (Item == FDropTarget) return;
  FDropTarget = Item;
  viewport()->update();
}

// ---- mouse and keys -------------------------------------------------------------------------

void TVeskCriteriaTree::mousePressEvent(QMouseEvent* Event) {
  const QPoint Position = Event->position().toPoint();
  const TCriteriaHit Hit = HitTest(itemAt(Position), Position);
  FPressOnPicture = Hit == chImage || Hit == chStateImage;
  QTreeWidget::mousePressEvent(Event);
  GuardUi([&] {
    if (OnMouseDown) OnMouseDown(Event->button(), Position);
  });
}

void TVeskCriteriaTree::keyPressEvent(QKeyEvent* Event) {
  GuardUi([&] {
    if (OnKeyDown) OnKeyDown(Event->key());
  });
  QTreeWidget::keyPressEvent(Event);
}

void TVeskCriteriaTree::keyReleaseEvent(QKeyEvent* Event) {
  QTreeWidget::keyReleaseEvent(Event);
  GuardUi([&] {
    if (OnKeyUp) OnKeyUp(Event->key());
  });
}

bool TVeskCriteriaTree::edit(const QModelIndex& Index, EditTrigger Trigger, QEvent* Event) {
  if (Trigger == SelectedClicked && FPressOnPicture) return false;
  bool Allowed = true;
  if (OnEditing && Index.isValid()) {
    QTreeWidgetItem* Item = itemFromIndex(Index);
    GuardUi([&] { Allowed = OnEditing(Item); });
  }
  return Allowed && QTreeWidget::edit(Index, Trigger, Event);
}

// ---- dragging -------------------------------------------------------------------------------

void TVeskCriteriaTree::startDrag(Qt::DropActions) {
  QTreeWidgetItem* Item = currentItem();
  if (!Item) return;
  auto* Data = new QMimeData;
  Data->setData(DragFormat, {});
  auto* Drag = new QDrag(this);
  Drag->setMimeData(Data);
  Drag->setPixmap(CriteriaImagePixmap(ImageOf(Item)));
  // The owner moves the node and its item; nothing is left to remove here.
  Drag->exec(Qt::MoveAction);
  SetDropTarget(nullptr);
}

void TVeskCriteriaTree::dragEnterEvent(QDragEnterEvent* Event) {
  if (Event->source() == this && Event->mimeData()->hasFormat(DragFormat)) Event->acceptProposedAction();
  else Event->ignore();
}

void TVeskCriteriaTree::dragMoveEvent(QDragMoveEvent* Event) {
  const QPoint Position = Event->position().toPoint();
  bool Accepted = false;
  GuardUi([&] {
    DragScroll(Position);
    Accepted = Event->source() == this && OnDragOver && OnDragOver(Position);
  });
  SetDropTarget(Accepted ? itemAt(Position) : nullptr);
  if (Accepted) Event->acceptProposedAction();
  else Event->ignore();
}

void TVeskCriteriaTree::dragLeaveEvent(QDragLeaveEvent* Event) {
  SetDropTarget(nullptr);
  QTreeWidget::dragLeaveEvent(Event);
}

void TVeskCriteriaTree::dropEvent(QDropEvent* Event) {
  SetDropTarget(nullptr);
  if (Event->source() != this) {
    Event->ignore();
    return;
  }
  const QPoint Position = Event->position().toPoint();
  GuardUi([&] {
    DragScroll(Position);
    if (OnDragOver && OnDragOver(Position) && OnDragDrop) OnDragDrop(Position);
  });
  Event->acceptProposedAction();
}

// ---- the delegate -----------------------------------------------------------------------------

TVeskCriteriaTreeDelegate::TVeskCriteriaTreeDelegate(TVeskCriteriaTree& Tree)
    : QStyledItemDelegate(&Tree), FTree(Tree) {}

void TVeskCriteriaTreeDelegate::paint(QPainter* Painter, const QStyleOptionViewItem& Option,
                                      const QModelIndex& Index) const {
  GuardUi([&] {
    const TCriteriaStateImage State = StateOfIndex(Index);
    const TCriteriaItemLayout Layout = CriteriaItemLayout(Option.rect, State != csNone);
    if (State != csNone) Painter->drawPixmap(Layout.StateImage.topLeft(), CriteriaStatePixmap(State));
    const auto Image = static_cast<TCriteriaImage>(Index.data(ImageRole).toInt());
    Painter->drawPixmap(Layout.Image.topLeft(), CriteriaImagePixmap(Image));

    // The label alone is highlighted, as wide as the style needs for its text.
    QStyleOptionViewItem Text(Option);
    initStyleOption(&Text, Index);
    const QWidget* Widget = Option.widget;
    QStyle* Style = Widget ? Widget->style() : QApplication::style();
    const int Width = Style->sizeFromContents(QStyle::CT_ItemViewItem, &Text, QSize(), Widget).width();
    Text.rect = QRect(Layout.Text.topLeft(), QSize(std::min(Width, Layout.Text.width()), Layout.Text.height()));
    if (FTree.GetDropTarget() && FTree.itemFromIndex(Index) == FTree.GetDropTarget())
      Text.state |= QStyle::State_Selected;
    Style->drawControl(QStyle::CE_ItemViewItem, &Text, Painter, Widget);
  });
}

QSize TVeskCriteriaTreeDelegate::sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const {
  QSize Size = QStyledItemDelegate::sizeHint(Option, Index);
  const int Pictures = (StateOfIndex(Index) != csNone ? 2 : 1) * (PictureSize + PictureGap) + 1;
  return {Size.width() + Pictures, std::max(Size.height(), PictureSize + 3)};
}

void TVeskCriteriaTreeDelegate::updateEditorGeometry(QWidget* Editor, const QStyleOptionViewItem& Option,
                                                     const QModelIndex& Index) const {
  Editor->setGeometry(CriteriaItemLayout(Option.rect, StateOfIndex(Index) != csNone).Text);
}

void TVeskCriteriaTreeDelegate::setModelData(QWidget* Editor, QAbstractItemModel*, const QModelIndex& Index) const {
  const auto* Line = qobject_cast<QLineEdit*>(Editor);
  if (!Line || !FTree.OnEdited) return;
  if (QTreeWidgetItem* Item = FTree.itemFromIndex(Index))
    GuardUi([&] { FTree.OnEdited(Item, Line->text().toStdString()); });
}
