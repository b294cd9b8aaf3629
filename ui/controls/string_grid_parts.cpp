#include "ui/controls/string_grid_parts.h"

#include <QPainter>

#include "platform/qt/canvas.h"
#include "platform/qt/guard_ui.h"
#include "ui/controls/string_grid.h"

// ---- model ----------------------------------------------------------------------------

int TVeskGridModel::rowCount(const QModelIndex& Parent) const { return Parent.isValid() ? 0 : Rows(); }
int TVeskGridModel::columnCount(const QModelIndex& Parent) const { return Parent.isValid() ? 0 : FCols; }

// Qt asks for data and flags from inside its own handlers, and the answers come
// from the owner's events: those run guarded too.
QVariant TVeskGridModel::data(const QModelIndex& Index, int Role) const {
  if (!Index.isValid() || (Role != Qt::DisplayRole && Role != Qt::EditRole)) return {};
  const int Col = Index.column(), Row = Index.row();
  QVariant Text;
  GuardUi([&] {
    // The editor shows the owner's text only once the grid has rows below the top.
    const bool Owners = Role == Qt::DisplayRole || (Rows() > 1 && FGrid.OnGetCellText);
    Text = QString::fromStdString(Owners ? FGrid.CellText(Col, Row) : Cell(Col, Row));
  });
  return Text;
}

bool TVeskGridModel::setData(const QModelIndex& Index, const QVariant& Value, int Role) {
  if (Role != Qt::EditRole || !Index.isValid() || Index.row() == 0) return false;
  const int Col = Index.column(), Row = Index.row();
  bool Stored = false;
  GuardUi([&] {
    const std::string Text = Value.toString().toStdString();
    Cell(Col, Row) = Text;
    if (FGrid.OnSetEditText) FGrid.OnSetEditText(&FGrid, Col, Row, Text);
    // An owner that supplies the texts keeps the value itself.
    if (FGrid.OnGetCellText && Contains(Col, Row)) Cell(Col, Row).clear();
    Stored = true;
  });
  emit dataChanged(Index, Index);
  return Stored;
}

Qt::ItemFlags TVeskGridModel::flags(const QModelIndex& Index) const {
  if (!Index.isValid() || FGrid.IsFixedCell(Index.column(), Index.row())) return Qt::NoItemFlags;
  Qt::ItemFlags Flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  GuardUi([&] {
    if (FGrid.GetEditing() && Index.row() != 0 && FGrid.CanEditCell(Index.column(), Index.row()))
      Flags |= Qt::ItemIsEditable;
  });
  return Flags;
}

void TVeskGridModel::SetSize(int Cols, int Rows) {
  if (Cols < FCols) {
    beginRemoveColumns({}, Cols, FCols - 1);
    for (TRow& R : FRows) R.Cells.resize(Cols), R.Objects.resize(Cols);
    FCols = Cols;
    endRemoveColumns();
  } else if (Cols > FCols) {
    beginInsertColumns({}, FCols, Cols - 1);
    for (TRow& R : FRows) R.Cells.resize(Cols), R.Objects.resize(Cols, nullptr);
    FCols = Cols;
    endInsertColumns();
  }
  if (Rows < this->Rows()) {
    beginRemoveRows({}, Rows, this->Rows() - 1);
    FRows.resize(Rows);
    endRemoveRows();
  } else if (Rows > this->Rows()) {
    beginInsertRows({}, this->Rows(), Rows - 1);
    FRows.resize(Rows, EmptyRow());
    endInsertRows();
  }
}

void TVeskGridModel::DuplicateRow(int Row) {
  beginInsertRows({}, Row + 1, Row + 1);
  const TRow Copy = FRows[Row];
  FRows.insert(FRows.begin() + Row + 1, Copy);
  endInsertRows();
}

void TVeskGridModel::InsertEmptyRow(int Row) {
  beginInsertRows({}, Row, Row);
  FRows.insert(FRows.begin() + Row, EmptyRow());
  endInsertRows();
}

void TVeskGridModel::RemoveRow(int Row) {
  beginRemoveRows({}, Row, Row);
  FRows.erase(FRows.begin() + Row);
  endRemoveRows();
}

void TVeskGridModel::ClearRow(int Row) {
  FRows[Row] = EmptyRow();
  emit dataChanged(index(Row, 0), index(Row, FCols - 1));
}

void TVeskGridModel::Refresh() {
  if (Rows() > 0 && FCols > 0) emit dataChanged(index(0, 0), index(Rows() - 1, FCols - 1));
}

// ---- delegate -------------------------------------------------------------------------

TVeskGridDelegate::TVeskGridDelegate(TVeskStringGrid& Grid) : QStyledItemDelegate(&Grid), FGrid(Grid) {}

void TVeskGridDelegate::paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const {
  GuardUi([&] {
    const QRect Section = Option.rect;
    const QRect Cell = Section.adjusted(0, 0, -1, -1);
    const bool Fixed = FGrid.IsFixedCell(Index.column(), Index.row());
    // The line right of the cell, then the one below it: fixed cells have both in
    // black, the others only the vertical one.
    Painter->fillRect(QRect(Section.right(), Section.top(), 1, Section.height()),
                      Fixed ? QColor(Qt::black) : ToQColor(clSilver));
    Painter->fillRect(QRect(Section.left(), Section.bottom(), Section.width() - 1, 1),
                      Fixed ? QColor(Qt::black) : ToQColor(FGrid.GetColor()));
    FGrid.DrawCell(*Painter, Index.column(), Index.row(), Cell, Option.state & QStyle::State_Selected);
  });
}

void TVeskGridDelegate::updateEditorGeometry(QWidget* Editor, const QStyleOptionViewItem& Option,
                                             const QModelIndex&) const {
  Editor->setGeometry(Option.rect.adjusted(0, 0, -1, -1));
}

// ---- in-place list ----------------------------------------------------------------------

TVeskGridComboBox::TVeskGridComboBox(TVeskStringGrid& Grid, QWidget* Parent) : QComboBox(Parent), FGrid(Grid) {
  setFrame(false);
  setEditable(false);
  resize(25, height());
  hide();
}

void TVeskGridComboBox::hidePopup() {
  QComboBox::hidePopup();
  GuardUi([this] { FGrid.HideComboBox(); });
}
