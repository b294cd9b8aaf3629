#include "ui/controls/string_grid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

#include "platform/qt/canvas.h"
#include "platform/qt/guard_ui.h"
#include "ui/controls/control_paint.h"
#include "ui/controls/gradient.h"
#include "ui/controls/string_grid_parts.h"

namespace {

QFont StyledFont(QFont Font, TFontStyles Style) {
  Font.setBold(Style & fsBold);
  Font.setItalic(Style & fsItalic);
  Font.setUnderline(Style & fsUnderline);
  Font.setStrikeOut(Style & fsStrikeOut);
  return Font;
}

TFontStyles StyleOf(const QFont& Font) {
  return (Font.bold() ? fsBold : 0) | (Font.italic() ? fsItalic : 0) | (Font.underline() ? fsUnderline : 0) |
         (Font.strikeOut() ? fsStrikeOut : 0);
}

Qt::Alignment TextAlignment(TAlignment Alignment) {
  switch (Alignment) {
    case taRightJustify: return Qt::AlignRight | Qt::AlignVCenter;
    case taCenter: return Qt::AlignHCenter | Qt::AlignVCenter;
    default: return Qt::AlignLeft | Qt::AlignVCenter;
  }
}

// Beside a button at the left the text stands right, and the other way round.
TAlignment Mirrored(TAlignment Alignment) {
  if (Alignment == taLeftJustify) return taRightJustify;
  if (Alignment == taRightJustify) return taLeftJustify;
  return taCenter;
}

void DrawCellText(QPainter& Painter, const QRect& Rect, const std::string& Text, TAlignment Alignment) {
  if (Rect.width() <= 0 || Text.empty()) return;
  const QString Shown = Painter.fontMetrics().elidedText(QString::fromStdString(Text), Qt::ElideRight, Rect.width());
  Painter.drawText(Rect, TextAlignment(Alignment) | Qt::TextSingleLine, Shown);
}

}  // namespace

TVeskStringGrid::TVeskStringGrid(QWidget* Parent)
    : QTableView(Parent), FModel(std::make_unique<TVeskGridModel>(*this)) {
  setModel(FModel.get());
  setItemDelegate(new TVeskGridDelegate(*this));
  FCombo = new TVeskGridComboBox(*this, viewport());
  connect(FCombo, qOverload<int>(&QComboBox::activated), this, [this](int) {
    GuardUi([this] {
      if (OnClickComboBox) OnClickComboBox(this, GetCol(), GetRow(), FCombo);
    });
  });
  horizontalHeader()->hide();
  verticalHeader()->hide();
  horizontalHeader()->setMinimumSectionSize(0);
  verticalHeader()->setMinimumSectionSize(0);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  setShowGrid(false);
  setSelectionMode(QAbstractItemView::ContiguousSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setFont(QFont("Arial", 8));
  SetColor(FColor);
  SetEditing(true);
  UpdateSectionSizes();
  FModel->SetSize(5, 5);
}

TVeskStringGrid::~TVeskStringGrid() {
  // The view lets go of the model before the model goes.
  setModel(nullptr);
}

// ---- size and cells -----------------------------------------------------------------------

int TVeskStringGrid::GetColCount() const { return FModel->Cols(); }
int TVeskStringGrid::GetRowCount() const { return FModel->Rows(); }

// A grid keeps one column and one row, and fewer fixed ones than it has.
void TVeskStringGrid::SetColCount(int Value) {
  Value = std::max(Value, 1);
  FFixedCols = std::min(FFixedCols, Value - 1);
  FModel->SetSize(Value, FModel->Rows());
}

void TVeskStringGrid::SetRowCount(int Value) {
  Value = std::max(Value, 1);
  FFixedRows = std::min(FFixedRows, Value - 1);
  FModel->SetSize(FModel->Cols(), Value);
}

void TVeskStringGrid::SetFixedCols(int Value) {
  FFixedCols = std::clamp(Value, 0, GetColCount() - 1);
  FModel->Refresh();
}

void TVeskStringGrid::SetFixedRows(int Value) {
  FFixedRows = std::clamp(Value, 0, GetRowCount() - 1);
  FModel->Refresh();
}

std::string TVeskStringGrid::GetCell(int Col, int Row) const {
  return FModel->Contains(Col, Row) ? FModel->Cell(Col, Row) : std::string();
}

void TVeskStringGrid::SetCell(int Col, int Row, const std::string& Text) {
  if (!FModel->Contains(Col, Row)) return;
  FModel->Cell(Col, Row) = Text;
  const QModelIndex Index = FModel->index(Row, Col);
  emit FModel->dataChanged(Index, Index);
}

void* TVeskStringGrid::GetObject(int Col, int Row) const {
  return FModel->Contains(Col, Row) ? FModel->Object(Col, Row) : nullptr;
}

void TVeskStringGrid::SetObject(int Col, int Row, void* Object) {
  if (FModel->Contains(Col, Row)) FModel->Object(Col, Row) = Object;
}

int TVeskStringGrid::GetCol() const { return currentIndex().isValid() ? currentIndex().column() : -1; }
int TVeskStringGrid::GetRow() const { return currentIndex().isValid() ? currentIndex().row() : -1; }

void TVeskStringGrid::SetCurrentCell(int Col, int Row) {
  if (FModel->Contains(Col, Row)) setCurrentIndex(FModel->index(Row, Col));
}

// Moving the current cell away commits the editor of the cell left.
void TVeskStringGrid::EndEdit() {
  if (!IsEditingCell()) return;
  const QModelIndex Current = currentIndex();
  setCurrentIndex(QModelIndex());
  setCurrentIndex(Current);
}

void TVeskStringGrid::SetDefaultRowHeight(int Value) {
  FDefaultRowHeight = std::max(Value, 1);
  UpdateSectionSizes();
}

// Every row and column carries its one-pixel grid line below and right of it.
void TVeskStringGrid::UpdateSectionSizes() {
  horizontalHeader()->setDefaultSectionSize(FDefaultColWidth + 1);
  verticalHeader()->setDefaultSectionSize(FDefaultRowHeight + 1);
}

int TVeskStringGrid::GetColWidth(int Col) const { return columnWidth(Col) - 1; }
void TVeskStringGrid::SetColWidth(int Col, int Width) { setColumnWidth(Col, std::max(Width, 0) + 1); }
int TVeskStringGrid::GetRowHeight(int Row) const { return rowHeight(Row) - 1; }
void TVeskStringGrid::SetRowHeight(int Row, int Height) { setRowHeight(Row, std::max(Height, 0) + 1); }

void TVeskStringGrid::SetEditing(bool Value) {
  FEditing = Value;
  setEditTriggers(Value ? QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed |
                              QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked
                        : QAbstractItemView::NoEditTriggers);
  FModel->Refresh();
}

// ---- colours --------------------------------------------------------------------------------

void TVeskStringGrid::SetColor(TColor Value) {
  FColor = Value;
  QPalette Colors = palette();
  Colors.setColor(QPalette::Base, ToQColor(Value));
  setPalette(Colors);
}

void TVeskStringGrid::SetFixedColor(TColor Value) {
  FFixedColor = Value;
  viewport()->update();
}

void TVeskStringGrid::SetFixedFontColor(TColor Value) {
  FFixedFontColor = Value;
  viewport()->update();
}

void TVeskStringGrid::SetReadOnlyColor(TColor Value) {
  FReadOnlyColor = Value;
  viewport()->update();
}

void TVeskStringGrid::SetOverrideRow0(bool Value) {
  FOverrideRow0 = Value;
  viewport()->update();
}

// ---- cells as the owner sees them -------------------------------------------------------------

bool TVeskStringGrid::CanEditCell(int Col, int Row) const { return Allowed(OnAllowEditEvent, Col, Row); }

bool TVeskStringGrid::Allowed(const TAllowEvent& Event, int Col, int Row) const {
  bool Allow = true;
  if (Event) Event(const_cast<TVeskStringGrid*>(this), Col, Row, Allow);
  return Allow;
}

std::string TVeskStringGrid::CellText(int Col, int Row) const {
  std::string Text = GetCell(Col, Row);
  if (OnGetCellText && GetRowCount() >= 1) OnGetCellText(const_cast<TVeskStringGrid*>(this), Col, Row, Text);
  return Text;
}

TVeskCellInfo TVeskStringGrid::CellInfo(int Col, int Row) const {
  TVeskCellInfo Info;
  Info.FontStyle = StyleOf(font());
  if (OnGetCellType) OnGetCellType(const_cast<TVeskStringGrid*>(this), Col, Row, Info);
  return Info;
}

QRect TVeskStringGrid::CellRect(int Col, int Row) const {
  if (!FModel->Contains(Col, Row)) return {};
  return visualRect(FModel->index(Row, Col)).adjusted(0, 0, -1, -1);
}

QRect TVeskStringGrid::ButtonSquare(const QRect& Cell, TAlignment Alignment) const {
  const int Side = std::min(FDefaultRowHeight - 2, 14);
  const int Margin = (Cell.height() - Side) / 2;
  int Left = Cell.left() + Margin;
  if (Alignment == taRightJustify) Left = Cell.left() + Cell.width() - 4 - Side;
  if (Alignment == taCenter) Left = Cell.left() + (Cell.width() - Side) / 2;
  return QRect(Left, Cell.top() + Margin, Side, Side);
}

QRect TVeskStringGrid::DropDownButton(const QRect& Cell) const {
  const int Width = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  const int Right = Cell.left() + Cell.width();
  const int Left = std::max(Cell.left(), Right - Width - 1);
  return QRect(Left, Cell.top(), std::min(Width, Right - Left), Cell.height());
}

// ---- painting ---------------------------------------------------------------------------------

void TVeskStringGrid::DrawGradient(QPainter& Painter, const QRect& Gradient, const QRect& Draw) const {
  PaintGradientRows(Painter, Gradient, Draw, FFixedColor);
}

void TVeskStringGrid::DrawCell(QPainter& Painter, int Col, int Row, const QRect& Rect, bool Selected) const {
  const TVeskCellInfo Info = CellInfo(Col, Row);
  const QPalette& Colors = palette();
  if (Info.CellType == ctEmpty) {
    Painter.fillRect(Rect.adjusted(-1, -1, 1, 1), ToQColor(FColor));
    return;
  }
  Painter.save();
  const std::string Text = CellText(Col, Row);
  QFont Font = StyledFont(font(), Info.FontStyle);
  QColor TextColor = Colors.color(QPalette::Text);
  const bool Header = Info.CellType == ctHeader;
  const bool OwnColor = Info.CellColor >= 0;
  const QColor PlainColor = ToQColor(OwnColor ? static_cast<TColor>(Info.CellColor)
                                              : CanEditCell(Col, Row) ? FColor : FReadOnlyColor);
  if (IsFixedCell(Col, Row) || (Row == 0 && FOverrideRow0)) {
    QRect Gradient = Rect;
    if (FFixedRows > 1 && Row < FFixedRows) Gradient = CellRect(Col, 0).united(CellRect(Col, FFixedRows - 1));
    DrawGradient(Painter, Gradient, Rect);
    TextColor = ToQColor(FFixedFontColor);
    Font.setBold(true);
  } else if (Selected && isEnabled()) {
    const bool Coloured = OwnColor && (Info.CellType == ctButton || Info.CellType == ctDropDown);
    Painter.fillRect(Rect, Coloured ? ToQColor(static_cast<TColor>(Info.CellColor)) : Colors.color(QPalette::Highlight));
    TextColor = Colors.color(QPalette::HighlightedText);
    Font.setBold(true);
  } else {
    Painter.fillRect(Header ? Rect.adjusted(0, 0, 1, 0) : Rect, PlainColor);
  }
  if (Header && !Selected) Painter.fillRect(QRect(Rect.left(), Rect.bottom(), Rect.width() + 1, 1), Qt::black);

  Painter.setFont(Font);
  Painter.setPen(TextColor);
  const QRect TextRect = Rect.adjusted(3, 2, -3, -2);
  switch (Info.CellType) {
    case ctButton:
    case ctCheckBox: {
      const QRect Square = ButtonSquare(Rect, Info.Alignment);
      DrawCellText(Painter, QRect(QPoint(TextRect.left(), TextRect.top()), QPoint(Square.left() - 3, TextRect.bottom())),
                   Text, Mirrored(Info.Alignment));
      if (Info.CellType == ctButton)
        PaintCaptionButton(Painter, Square, QString::fromStdString(Info.ButtonCaption), true, Colors);
      else
        PaintFlatCheckBox(Painter, Square, Info.Checked, Colors);
      break;
    }
    case ctDropDown: {
      const QRect Button = DropDownButton(Rect);
      DrawCellText(Painter, QRect(QPoint(TextRect.left(), TextRect.top()), QPoint(Button.left() - 1, TextRect.bottom())),
                   Text, Info.Alignment);
      PaintDropDownButton(Painter, Button, Colors);
      break;
    }
    default: DrawCellText(Painter, TextRect, Text, Info.Alignment); break;
  }
  Painter.restore();
}

// ---- in-place list --------------------------------------------------------------------------

QComboBox* TVeskStringGrid::GetComboBox() const { return FCombo; }

void TVeskStringGrid::ShowComboBox() {
  const int Col = GetCol(), Row = GetRow();
  if (Col < 0 || Row < 0) return;
  if (OnBeforeShowComboBox) OnBeforeShowComboBox(this, Col, Row, FCombo);
  FCombo->setGeometry(CellRect(Col, Row));
  FCombo->show();
  FCombo->setFocus();
  FCombo->showPopup();
}

void TVeskStringGrid::HideComboBox() {
  if (!FCombo->isVisible()) return;
  FCombo->hide();
  setFocus();
  if (currentIndex().isValid()) update(currentIndex());
}

// ---- mouse and keys ---------------------------------------------------------------------------

void TVeskStringGrid::mousePressEvent(QMouseEvent* Event) {
  QTableView::mousePressEvent(Event);  // a click on another cell commits and ends editing
  if (Event->button() == Qt::LeftButton) GuardUi([&] { HandleMousePress(Event->position().toPoint()); });
}

void TVeskStringGrid::HandleMousePress(const QPoint& Position) {
  const QModelIndex Index = indexAt(Position);
  if (!Index.isValid() || !OnGetCellType) return;
  const int Col = Index.column(), Row = Index.row();
  const TVeskCellInfo Info = CellInfo(Col, Row);
  const QRect Rect = CellRect(Col, Row);
  if ((Info.CellType == ctButton || Info.CellType == ctCheckBox) && ButtonSquare(Rect, Info.Alignment).contains(Position)) {
    if (OnButtonPressed) OnButtonPressed(this, Col, Row);
  } else if (Info.CellType == ctDropDown && DropDownButton(Rect).contains(Position)) {
    ShowComboBox();
  }
}

void TVeskStringGrid::keyPressEvent(QKeyEvent* Event) {
  GuardUi([&] { HandleKey(*Event); });
}

void TVeskStringGrid::HandleKey(QKeyEvent& Event) {
  if (FAllowInsert && !IsEditingCell() && Event.modifiers() == Qt::NoModifier) {
    if (Event.key() == Qt::Key_Insert) {
      Event.accept();
      InsertRow();
      return;
    }
    if (Event.key() == Qt::Key_Delete) {
      Event.accept();
      DeleteRow();
      return;
    }
  }
  // A character on a cell that may not be edited does nothing (no search by
  // first letter).
  const QModelIndex Current = currentIndex();
  const bool Character = !Event.text().isEmpty() && Event.text()[0] >= QChar(' ') &&
                         !(Event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
  if (Character && (!Current.isValid() || !(FModel->flags(Current) & Qt::ItemIsEditable))) {
    Event.accept();
    return;
  }
  QTableView::keyPressEvent(&Event);
}

// The row the user is on is copied below it and handed to the owner to fill; a
// grid of one row gets a fixed row above the new one.
void TVeskStringGrid::InsertRow() {
  int Col = GetCol(), Row = GetRow();
  const int Rows = GetRowCount();
  if (Rows > 1 && Row < 0) return;
  if (!Allowed(OnAllowInsertEvent, Col, Row)) return;
  if (Rows == 1) {
    FModel->InsertEmptyRow(1);
    FFixedRows = 1;
    Row = 1;
    Col = std::max(Col, FFixedCols);
    SetCurrentCell(Col, Row);
  } else {
    FModel->DuplicateRow(Row);
  }
  if (OnInsertRow) OnInsertRow(this, Row);
  FModel->Refresh();
}

// The owner hears of the row before it goes; a grid keeps one row, emptied.
void TVeskStringGrid::DeleteRow() {
  const int Col = GetCol(), Row = GetRow();
  if (Row < 0 || Row >= GetRowCount()) return;
  if (!Allowed(OnAllowDeleteEvent, Col, Row)) return;
  if (OnDeleteRow) OnDeleteRow(this, Row);
  if (Row >= GetRowCount()) return;  // the owner's handler took the row already
  if (GetRowCount() == 1) {
    FModel->ClearRow(Row);
  } else {
    FModel->RemoveRow(Row);
    FFixedRows = std::min(FFixedRows, GetRowCount() - 1);
  }
  if (FFixedRows < GetRowCount()) SetCurrentCell(std::max(Col, FFixedCols), std::clamp(Row, FFixedRows, GetRowCount() - 1));
  FModel->Refresh();
}
