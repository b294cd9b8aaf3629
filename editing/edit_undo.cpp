// The undo history command.

#include "editing/edit.h"
#include "model/craft.h"
#include "model/undo.h"

void TVeskEdit::ShowUndoHistory() {
  if (!Dialogs) return;
  const bool MadeLastState = BeginUndoHistory(Model);
  TVeskUndoObject* Chosen = nullptr;
  bool Selected = false;
  try {
    Selected = Dialogs->ExecuteUndoHistory(Model, Chosen);
  } catch (...) {
    // A failed dialog is a cancelled one: the list goes back as it was.
    EndUndoHistory(Model, nullptr, MadeLastState);
    throw;
  }
  EndUndoHistory(Model, Selected ? Chosen : nullptr, MadeLastState);
}
