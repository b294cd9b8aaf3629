#pragma once
// TVeskUndoHistoryDialog: the model's undo entries with their times, and the
// state the selected entry holds in a preview, so that the user can return the
// model to any entry. The preview is a model of its own with the analysis
// attached: it reads a copy of the entry and never touches the user's model, nor
// has it the main window's events or a control-point editor.

#include <memory>

#include "ui/dialogs/modal_form.h"

class QFrame;
class QListWidget;
class QSplitter;
class QToolButton;
class TVeskCraft;
class TVeskUndoObject;
class TVeskViewportWidget;

class TVeskUndoHistoryDialog final : public TVeskModalForm {
  Q_OBJECT

public:
  explicit TVeskUndoHistoryDialog(QWidget* Parent = nullptr);
  ~TVeskUndoHistoryDialog() override;

  QFrame* Panel = nullptr;
  QToolButton* SpeedButton1 = nullptr;  // "Select"
  QToolButton* SpeedButton2 = nullptr;  // "Cancel"
  QFrame* Panel1 = nullptr;
  // One entry per undo entry, carrying the undo object.
  QListWidget* UndoBox = nullptr;
  QSplitter* Splitter1 = nullptr;
  TVeskViewportWidget* Viewport = nullptr;
  // The preview model.
  std::unique_ptr<TVeskCraft> VeskCraft1;

  // Lists Model's entries, preselects the one before its undo position and shows
  // the window; true when it closed with Select.
  bool Execute(TVeskCraft& Model);
  // The entry of the selected row; nullptr when none is selected.
  TVeskUndoObject* SelectedEntry() const;

  void UndoBoxClick();
  void FormResize();

protected:
  void resizeEvent(QResizeEvent* Event) override;

private:
  void FillList(const TVeskCraft& Model);
};
