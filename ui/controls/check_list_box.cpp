#include "ui/controls/check_list_box.h"

#include <QDrag>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>

#include "platform/qt/guard_ui.h"

namespace {

// Entries carry their object in this role.
constexpr int ObjectRole = Qt::UserRole + 1;

}  // namespace

int CheckListDropIndex(int Count, int Dragged, int Target) {
  if (Target < 0 || Target >= Count) return Count - 1;
  return Target > Dragged + 1 ? Target - 1 : Target;
}

TVeskCheckListBox::TVeskCheckListBox(QWidget* Parent) : QListWidget(Parent) {
  setSelectionMode(QAbstractItemView::SingleSelection);
  setDragEnabled(true);
  setAcceptDrops(true);
  setDragDropMode(QAbstractItemView::DragDrop);
  setAutoScroll(false);  // the list scrolls itself while an entry is dragged
  connect(this, &QListWidget::itemChanged, this, [this](QListWidgetItem* Item) {
    GuardUi([&] {
      if (!FSettingTicks && OnClickCheck) OnClickCheck(this, row(Item));
    });
  });
}

QString TVeskCheckListBox::DragFormat() { return QStringLiteral("application/x-korvaline-check-list-entry"); }

int TVeskCheckListBox::AddItem(const std::string& Text, void* Object, bool Checked) {
  FSettingTicks = true;
  auto* Item = new QListWidgetItem(QString::fromStdString(Text), this);
  Item->setFlags(Item->flags() | Qt::ItemIsUserCheckable);
  Item->setData(ObjectRole, QVariant::fromValue(reinterpret_cast<quintptr>(Object)));
  Item->setCheckState(Checked ? Qt::Checked : Qt::Unchecked);
  FSettingTicks = false;
  return row(Item);
}

std::string TVeskCheckListBox::GetItemText(int Index) const {
  const QListWidgetItem* Item = item(Index);
  return Item ? Item->text().toStdString() : std::string();
}

void* TVeskCheckListBox::GetObject(int Index) const {
  const QListWidgetItem* Item = item(Index);
  return Item ? reinterpret_cast<void*>(Item->data(ObjectRole).value<quintptr>()) : nullptr;
}

bool TVeskCheckListBox::GetChecked(int Index) const {
  const QListWidgetItem* Item = item(Index);
  return Item && Item->checkState() == Qt::Checked;
}

void TVeskCheckListBox::SetChecked(int Index, bool Checked) {
  QListWidgetItem* Item = item(Index);
  if (!Item) return;
  FSettingTicks = true;
  Item->setCheckState(Checked ? Qt::Checked : Qt::Unchecked);
  FSettingTicks = false;
}

// ---- reordering -------------------------------------------------------------------------

bool TVeskCheckListBox::DefaultStartDrag() {
  FDragged = currentItem() && currentItem()->isSelected() ? currentRow() : -1;
  return FDragged >= 0;
}

bool TVeskCheckListBox::DefaultDragOver(const QPoint& Position) {
  QScrollBar* Bar = verticalScrollBar();
  if (Position.y() < 5) Bar->setValue(Bar->value() - 1);
  else if (Position.y() > viewport()->height() - 6) Bar->setValue(Bar->value() + 1);
  return FDragged >= 0;
}

void TVeskCheckListBox::DefaultDragDrop(const QPoint& Position) {
  if (FDragged < 0 || FDragged >= count()) return;
  const int Old = FDragged;
  FDragged = -1;
  const QListWidgetItem* Target = itemAt(Position);
  const int NewIndex = CheckListDropIndex(count(), Old, Target ? row(Target) : -1);
  const int Top = verticalScrollBar()->value();
  // The entry moves whole: its text, object and tick go with it.
  FSettingTicks = true;
  QListWidgetItem* Moved = takeItem(Old);
  insertItem(NewIndex, Moved);
  FSettingTicks = false;
  setCurrentRow(NewIndex);
  verticalScrollBar()->setValue(Top);
  if (OnAfterDragDrop) OnAfterDragDrop(this, Old, NewIndex);
}

bool TVeskCheckListBox::IsOwnDrag(const QMimeData* Data) const {
  return FDragged >= 0 && Data && Data->hasFormat(DragFormat());
}

// The entry's text in black on a transparent ground.
QPixmap TVeskCheckListBox::DragImage(const QString& Text) const {
  QPixmap Image(fontMetrics().horizontalAdvance(Text) + 4, fontMetrics().height() + 2);
  Image.fill(Qt::transparent);
  QPainter Painter(&Image);
  Painter.setFont(font());
  Painter.setPen(Qt::black);
  Painter.drawText(Image.rect(), Qt::AlignLeft | Qt::AlignVCenter, Text);
  return Image;
}

void TVeskCheckListBox::startDrag(Qt::DropActions) {
  GuardUi([this] {
    if (!DefaultStartDrag()) return;
    auto* Data = new QMimeData;
    Data->setData(DragFormat(), QByteArray::number(FDragged));
    auto* Drag = new QDrag(this);
    Drag->setMimeData(Data);
    Drag->setPixmap(DragImage(item(FDragged)->text()));
    // The drop has moved the entry already; whatever exec answers, Qt must not
    // remove anything.
    Drag->exec(Qt::MoveAction);
    FDragged = -1;
  });
}

void TVeskCheckListBox::dragEnterEvent(QDragEnterEvent* Event) {
  GuardUi([&] {
    if (IsOwnDrag(Event->mimeData())) Event->acceptProposedAction();
    else Event->ignore();
  });
}

void TVeskCheckListBox::dragMoveEvent(QDragMoveEvent* Event) {
  GuardUi([&] {
    if (IsOwnDrag(Event->mimeData()) && DefaultDragOver(Event->position().toPoint())) Event->acceptProposedAction();
    else Event->ignore();
  });
}

// Qt's own move would land the entry by its drop indicator, not by the rule.
void TVeskCheckListBox::dropEvent(QDropEvent* Event) {
  GuardUi([&] {
    if (!IsOwnDrag(Event->mimeData())) {
      Event->ignore();
      return;
    }
    Event->setDropAction(Qt::IgnoreAction);
    Event->accept();
    DefaultDragDrop(Event->position().toPoint());
  });
}
