#pragma once
// TVeskCheckListBox: a list of ticked or unticked entries that the user
// reorders by dragging one entry onto another. The drop rule is the program's
// own (CheckListDropIndex): dropping an entry on its direct successor swaps the
// two, dropping it on any later entry places it before that one, and dropping it
// below the last entry moves it to the end.

#include <QListWidget>

#include <functional>
#include <string>

#include "ui/controls/control_types.h"

// Where the dragged entry lands among Count entries (its new index), dropped on
// entry Target (-1: below the last one).
int CheckListDropIndex(int Count, int Dragged, int Target);

class TVeskCheckListBox : public QListWidget {
  Q_OBJECT

public:
  explicit TVeskCheckListBox(QWidget* Parent = nullptr);

  // Adds an entry with its object (not owned) and tick; returns its index.
  int AddItem(const std::string& Text, void* Object = nullptr, bool Checked = false);
  int GetCount() const { return count(); }
  std::string GetItemText(int Index) const;
  void* GetObject(int Index) const;
  bool GetChecked(int Index) const;
  // Changing a tick in code fires no OnClickCheck.
  void SetChecked(int Index, bool Checked);
  // The selected entry, -1 for none.
  int GetItemIndex() const { return currentRow(); }
  void SetItemIndex(int Index) { setCurrentRow(Index); }

  // The user ticked or unticked entry Index.
  std::function<void(QObject* Sender, int Index)> OnClickCheck;
  // An entry was dragged from OldIndex to NewIndex.
  std::function<void(QObject* Sender, int OldIndex, int NewIndex)> OnAfterDragDrop;

  // The built-in reordering. A drag starts with the selected entry (false, and
  // no drag, without one); dragging over accepts only this list's own entry and
  // scrolls near the top and bottom edges; dropping at a point of the list moves
  // the entry by the drop rule.
  virtual bool DefaultStartDrag();
  virtual bool DefaultDragOver(const QPoint& Position);
  virtual void DefaultDragDrop(const QPoint& Position);
  // The index of the entry being dragged, -1 outside a drag.
  int GetDraggedIndex() const { return FDragged; }
  // The data format of a dragged entry.
  static QString DragFormat();

protected:
  void startDrag(Qt::DropActions Actions) override;
  void dragEnterEvent(QDragEnterEvent* Event) override;
  void dragMoveEvent(QDragMoveEvent* Event) override;
  void dropEvent(QDropEvent* Event) override;

private:
  bool IsOwnDrag(const QMimeData* Data) const;
  QPixmap DragImage(const QString& Text) const;

  int FDragged = -1;
  bool FSettingTicks = false;
};
