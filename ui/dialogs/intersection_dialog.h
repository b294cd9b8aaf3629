#pragma once
// TVeskIntersectionDialog: the model's stations, buttocks, waterlines or
// diagonals, one kind at a time. The user adds one or a range, deletes all of the
// kind or one with the Delete key, turns them into markers and ticks whether each
// shows its curvature. It edits the model in place; only its close action gives
// OK, so that any other way out lets the opening command restore the model.

#include <cstdint>

#include "editing/edit_dialogs.h"
#include "ui/dialogs/modal_form.h"

class QAction;
class QFrame;
class QListWidget;
class QListWidgetItem;
class QToolBar;
class TVeskCraft;
class TVeskIntersection;

class TVeskIntersectionDialog final : public TVeskModalForm {
  Q_OBJECT

public:
  explicit TVeskIntersectionDialog(QWidget* Parent = nullptr);

  QFrame* Panel1 = nullptr;
  // One entry per intersection of the kind; the tick is its curvature plot.
  QListWidget* ListBox = nullptr;
  QToolBar* ToolBar1 = nullptr;
  QAction* ViewStations = nullptr;
  QAction* ViewButtocks = nullptr;
  QAction* ViewWaterlines = nullptr;
  QAction* ViewDiagonals = nullptr;
  QAction* CloseDialog = nullptr;
  QAction* AddOne = nullptr;
  QAction* AddRange = nullptr;
  QAction* DeleteAll = nullptr;
  QAction* ConvertToMarker = nullptr;

  bool Execute(TVeskCraft& Model, const TVeskAddIntersection& AddIntersection);
  // The kind shown (1 stations .. 4 diagonals).
  uint8_t Kind() const;
  void FillList();
  void UpdateActions();

  void ViewStationsExecute() { ShowKind(ViewStations); }
  void ViewButtocksExecute() { ShowKind(ViewButtocks); }
  void ViewWaterlinesExecute() { ShowKind(ViewWaterlines); }
  void ViewDiagonalsExecute() { ShowKind(ViewDiagonals); }
  void CloseDialogExecute();
  void AddOneExecute();
  void AddRangeExecute();
  void DeleteAllExecute();
  void ConvertToMarkerExecute();
  // Key: a virtual key code; Delete (46) deletes the selected entry's intersection.
  void ListBoxKeyDown(uint16_t Key);
  // The entry's tick becomes its intersection's curvature flag.
  void ListBoxClick(QListWidgetItem* Item);

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  QAction* AddAction(const char* Name, const char* Caption, const char* Hint);
  void ShowKind(QAction* View);
  TFasterList<TVeskIntersection>& Intersections() const;
  TVeskIntersection* IntersectionAt(int Row) const;
  // The new intersection of the kind, or nullptr when one exists there.
  TVeskIntersection* Add(float Distance);

  TVeskCraft* FModel = nullptr;
  TVeskAddIntersection FAddIntersection;
};
