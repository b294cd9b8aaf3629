#pragma once
// The inner parts of TVeskStringGrid: the adapter model over the grid's cells,
// the delegate that paints through the grid, and the in-place drop-down list.

#include <QAbstractTableModel>
#include <QComboBox>
#include <QStyledItemDelegate>

#include <string>
#include <vector>

class TVeskStringGrid;

// The cells and objects of the grid, row by row; data, flags and edits go to the
// grid and its owner's events.
class TVeskGridModel final : public QAbstractTableModel {
public:
  explicit TVeskGridModel(TVeskStringGrid& Grid) : FGrid(Grid) {}

  int rowCount(const QModelIndex& Parent = {}) const override;
  int columnCount(const QModelIndex& Parent = {}) const override;
  QVariant data(const QModelIndex& Index, int Role) const override;
  bool setData(const QModelIndex& Index, const QVariant& Value, int Role) override;
  Qt::ItemFlags flags(const QModelIndex& Index) const override;

  void SetSize(int Cols, int Rows);
  const std::string& Cell(int Col, int Row) const { return FRows[Row].Cells[Col]; }
  std::string& Cell(int Col, int Row) { return FRows[Row].Cells[Col]; }
  void*& Object(int Col, int Row) { return FRows[Row].Objects[Col]; }
  void* Object(int Col, int Row) const { return FRows[Row].Objects[Col]; }
  bool Contains(int Col, int Row) const { return Row >= 0 && Row < Rows() && Col >= 0 && Col < FCols; }
  int Rows() const { return static_cast<int>(FRows.size()); }
  int Cols() const { return FCols; }
  // A copy of row Row goes in below it; an empty row goes in at Row.
  void DuplicateRow(int Row);
  void InsertEmptyRow(int Row);
  void RemoveRow(int Row);
  void ClearRow(int Row);
  // Every cell repaints (flags and looks come from the owner).
  void Refresh();

private:
  struct TRow {
    std::vector<std::string> Cells;
    std::vector<void*> Objects;
  };
  TRow EmptyRow() const { return TRow{std::vector<std::string>(FCols), std::vector<void*>(FCols, nullptr)}; }

  TVeskStringGrid& FGrid;
  std::vector<TRow> FRows;
  int FCols = 0;
};

// Paints every cell through TVeskStringGrid::DrawCell, with the grid lines: black
// around fixed cells, silver between columns elsewhere.
class TVeskGridDelegate final : public QStyledItemDelegate {
public:
  TVeskGridDelegate(TVeskStringGrid& Grid);
  void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override;
  void updateEditorGeometry(QWidget* Editor, const QStyleOptionViewItem& Option,
                            const QModelIndex& Index) const override;

private:
  TVeskStringGrid& FGrid;
};

// The grid's one in-place list: closing it hides it.
class TVeskGridComboBox final : public QComboBox {
public:
  TVeskGridComboBox(TVeskStringGrid& Grid, QWidget* Parent);
  void hidePopup() override;

private:
  TVeskStringGrid& FGrid;
};
