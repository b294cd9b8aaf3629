#pragma once
// TVeskStringGrid: an editable grid whose owner decides per cell whether it is
// text, a button, a check box, a drop-down list, a header or empty. It is a
// QTableView over an adapter model (the grid's own cells, or the owner's texts
// through OnGetCellText) and a delegate that paints the six cell types and the
// gradient of the fixed cells. Columns and rows count from 0; fixed rows and
// columns come first and are neither selected nor edited.

#include <QTableView>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/canvas.h"
#include "ui/controls/control_types.h"

class QComboBox;
class TVeskGridComboBox;
class TVeskGridModel;

enum TVeskCellType { ctRegular = 0, ctButton = 1, ctCheckBox = 2, ctEmpty = 3, ctDropDown = 4, ctHeader = 5 };

// What OnGetCellType tells about one cell; the defaults are a plain text cell.
struct TVeskCellInfo {
  TVeskCellType CellType = ctRegular;
  TAlignment Alignment = taLeftJustify;
  bool Checked = false;
  std::string ButtonCaption = "...";
  // A colour 0x00BBGGRR, or -1 for none.
  int32_t CellColor = -1;
  // The grid's font style unless the owner says otherwise.
  TFontStyles FontStyle = 0;
};

class TVeskStringGrid : public QTableView {
  Q_OBJECT

public:
  using TCellEvent = std::function<void(QObject* Sender, int Col, int Row)>;
  using TAllowEvent = std::function<void(QObject* Sender, int Col, int Row, bool& Allow)>;
  using TComboEvent = std::function<void(QObject* Sender, int Col, int Row, QComboBox* Combo)>;

  explicit TVeskStringGrid(QWidget* Parent = nullptr);
  ~TVeskStringGrid() override;

  // ---- size and cells (a new grid: 5 x 5, one fixed row and column) ----
  int GetColCount() const;
  void SetColCount(int Value);
  int GetRowCount() const;
  void SetRowCount(int Value);
  int GetFixedCols() const { return FFixedCols; }
  void SetFixedCols(int Value);
  int GetFixedRows() const { return FFixedRows; }
  void SetFixedRows(int Value);
  std::string GetCell(int Col, int Row) const;
  void SetCell(int Col, int Row, const std::string& Text);
  // Not owned.
  void* GetObject(int Col, int Row) const;
  void SetObject(int Col, int Row, void* Object);
  // The current cell (-1 when there is none).
  int GetCol() const;
  int GetRow() const;
  void SetCurrentCell(int Col, int Row);
  int GetDefaultRowHeight() const { return FDefaultRowHeight; }
  void SetDefaultRowHeight(int Value);
  int GetColWidth(int Col) const;
  void SetColWidth(int Col, int Width);
  int GetRowHeight(int Row) const;
  void SetRowHeight(int Row, int Height);
  // The user may edit cells (those CanEditCell allows).
  bool GetEditing() const { return FEditing; }
  void SetEditing(bool Value);
  // A cell's editor is open.
  bool IsEditingCell() const { return state() == QAbstractItemView::EditingState; }
  // Ends an open cell edit and stores its text, as leaving the cell does: before
  // the owner's data change under the cell, or the window closes.
  void EndEdit();

  // ---- colours and switches ----
  // The grid's colour: editable cells and empty cells.
  TColor GetColor() const { return FColor; }
  void SetColor(TColor Value);
  TColor GetFixedColor() const { return FFixedColor; }
  void SetFixedColor(TColor Value);
  TColor GetFixedFontColor() const { return FFixedFontColor; }
  void SetFixedFontColor(TColor Value);
  TColor GetReadOnlyColor() const { return FReadOnlyColor; }
  void SetReadOnlyColor(TColor Value);
  // Row 0 is drawn like a fixed row even without fixed rows.
  bool GetOverrideRow0() const { return FOverrideRow0; }
  void SetOverrideRow0(bool Value);
  // Insert and Delete add and remove rows.
  bool GetAllowInsert() const { return FAllowInsert; }
  void SetAllowInsert(bool Value) { FAllowInsert = Value; }

  // ---- events ----
  // Asked for every cell that is drawn or clicked.
  std::function<void(QObject* Sender, int Col, int Row, TVeskCellInfo& Info)> OnGetCellType;
  // Supplies the text of a cell instead of the grid's own cells.
  std::function<void(QObject* Sender, int Col, int Row, std::string& Text)> OnGetCellText;
  // An edited text was stored into the cell (with OnGetCellText the owner keeps
  // it: the cell is emptied again afterwards).
  std::function<void(QObject* Sender, int Col, int Row, const std::string& Text)> OnSetEditText;
  TAllowEvent OnAllowEditEvent;
  TAllowEvent OnAllowInsertEvent;
  TAllowEvent OnAllowDeleteEvent;
  // A row was inserted (its handler fills it), or is about to be deleted.
  std::function<void(QObject* Sender, int Row)> OnInsertRow;
  std::function<void(QObject* Sender, int Row)> OnDeleteRow;
  // The button or check box of a cell was clicked.
  TCellEvent OnButtonPressed;
  // Before the in-place list opens (the owner fills it); an entry was clicked.
  TComboEvent OnBeforeShowComboBox;
  TComboEvent OnClickComboBox;

  // ---- operations ----
  // OnAllowEditEvent's answer, true when unassigned.
  bool CanEditCell(int Col, int Row) const;
  // Opens the in-place list over the current cell / hides it.
  void ShowComboBox();
  void HideComboBox();
  QComboBox* GetComboBox() const;
  // The cell in viewport pixels, without its grid lines.
  QRect CellRect(int Col, int Row) const;
  // The text a cell shows: the owner's (OnGetCellText) or the grid's own.
  std::string CellText(int Col, int Row) const;
  bool IsFixedCell(int Col, int Row) const { return Col < FFixedCols || Row < FFixedRows; }
  // Paints one cell into Rect (viewport pixels, without the grid lines).
  virtual void DrawCell(QPainter& Painter, int Col, int Row, const QRect& Rect, bool Selected) const;
  // Fills Draw with the fixed colour fading over Gradient.
  virtual void DrawGradient(QPainter& Painter, const QRect& Gradient, const QRect& Draw) const;
  // The square of a button or check-box cell and the button of a drop-down cell.
  QRect ButtonSquare(const QRect& Cell, TAlignment Alignment) const;
  QRect DropDownButton(const QRect& Cell) const;
  TVeskCellInfo CellInfo(int Col, int Row) const;

protected:
  void mousePressEvent(QMouseEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;

private:
  friend class TVeskGridModel;
  void HandleMousePress(const QPoint& Position);
  void HandleKey(QKeyEvent& Event);
  bool Allowed(const TAllowEvent& Event, int Col, int Row) const;
  void InsertRow();
  void DeleteRow();
  void UpdateSectionSizes();

  std::unique_ptr<TVeskGridModel> FModel;
  TVeskGridComboBox* FCombo = nullptr;
  int FFixedCols = 1;
  int FFixedRows = 1;
  int FDefaultRowHeight = 16;
  int FDefaultColWidth = 64;
  bool FEditing = true;
  bool FAllowInsert = false;
  bool FOverrideRow0 = true;
  TColor FColor = clWhite;
  TColor FFixedColor = RGBColor(36, 166, 52);
  TColor FFixedFontColor = clWhite;
  TColor FReadOnlyColor = clSilver;
};
