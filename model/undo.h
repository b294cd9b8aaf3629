#pragma once
// Undo by whole-model snapshots: before a command changes the design, the model
// record is written into a buffer (compressed once the snapshot is accepted); undo
// and redo read a snapshot back. The list keeps to the preference MaxUndoMemory
// but never drops below two snapshots.
//
// A snapshot is written at the current file version without a preview picture; it
// remembers the model's own file version, name, changed flag and edit mode and
// puts them back on restore, so undo returns the whole state.

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "foundation/faster_list.h"
#include "foundation/file_buffer.h"
#include "foundation/file_version.h"
#include "foundation/serial_object.h"

class TVeskCraft;

class TVeskUndoObject : public TSerialObject {
public:
  explicit TVeskUndoObject(TVeskCraft* AModel);
  TVeskUndoObject(const TVeskUndoObject&) = delete;
  TVeskUndoObject& operator=(const TVeskUndoObject&) = delete;

  const std::string& GetUndoText() const { return Description; }
  // The time of day it was taken, "hh:mm:ss".
  std::string GetTimeText() const;
  // Bytes: the two texts, the buffer and 8.
  int64_t GetMemoryUsed() const;
  // Into the model's list: a last-state snapshot at the end and every redo entry
  // go, the buffer is compressed and the oldest snapshots are dropped while the
  // list is over the memory limit (two always stay). Fires OnUpdateUndoData.
  void Accept();
  // Out of the model's list (when in it), then handed to the model to be
  // destroyed (TVeskCraft::RetireItem). Fires OnUpdateUndoData.
  void Delete();
  // Puts the model back to this snapshot and redraws it. False when the snapshot
  // could not be read (told to the user; the model is then as it was).
  bool Restore();

  TVeskCraft* const Model;
  std::string Description;
  TVeskFileBuffer Buffer;
  bool FileChanged = false;
  bool FilenameSet = false;
  std::string Filename;  // as the model stores it
  uint8_t EditMode = 0;
  TVeskFileVersion FileVersion = CurrentVersion;
  std::chrono::system_clock::time_point Time;
  bool IsLastState = false;
};

// The editing commands' side of undo.
// A snapshot of the model before a command, accepted when Accept is set (else the
// command accepts it later, or restores the model from it and deletes it). The
// redo entries go when the snapshot is accepted, so a snapshot that is deleted
// again leaves the list as it was.
TVeskUndoObject* CreateUndoObject(TVeskCraft& Model, const std::string& Description, bool Accept);

// The snapshot of a command that decides after its change whether there is
// anything to undo. The command settles it; one that returns without settling
// has changed nothing. When the change throws, the model is put back to the
// snapshot and the snapshot deleted, so the model and its undo list are as they
// were before the command.
class TVeskProvisionalUndo {
public:
  TVeskProvisionalUndo(TVeskCraft& Model, const std::string& Description);
  ~TVeskProvisionalUndo();
  TVeskProvisionalUndo(const TVeskProvisionalUndo&) = delete;
  TVeskProvisionalUndo& operator=(const TVeskProvisionalUndo&) = delete;

  // Into the undo list when Changed, else dropped.
  void Settle(bool Changed);
  // A dialog that changed the model as it went was cancelled: the model goes back
  // to the snapshot, which is dropped.
  void Restore();

  // For tests: runs as the last step of every command's change, just before the
  // command settles; a hook that throws stands for a change that fails.
  static inline std::function<void()> ChangeTestHook;

private:
  TVeskUndoObject* FSnapshot;
  int FExceptionsBefore;
};

// The snapshot of a dialog that changes the model as it goes and may run commands
// that make undo entries of their own (a new layer, the empty layers deleted).
// While it is open the model's undo list is set aside, so those commands find an
// empty list and neither drop the redo entries nor trim the old ones; when it
// closes their entries go and the list comes back as it was. Then the visit is
// one entry (Keep with a change), none (Keep without), or undone (Restore). A
// bracket that is neither kept nor restored, as when an exception passes, puts
// the model back.
class TVeskDialogUndo {
public:
  TVeskDialogUndo(TVeskCraft& Model, const std::string& Description);
  ~TVeskDialogUndo();
  TVeskDialogUndo(const TVeskDialogUndo&) = delete;
  TVeskDialogUndo& operator=(const TVeskDialogUndo&) = delete;

  // The visit stays: one undo entry when Changed, else the snapshot is dropped.
  void Keep(bool Changed);
  // The visit is undone: the model goes back to the snapshot.
  void Restore();

private:
  void BringBackList();
  TVeskCraft& FModel;
  TVeskProvisionalUndo FUndo;
  TFasterList<TVeskUndoObject> FList;
  int32_t FPosition, FPreviousPosition;
  bool FListAside = true;
};

// The snapshot of the current state ("Last state"), always accepted.
TVeskUndoObject* CreateLastStateUndo(TVeskCraft& Model);
// The entry the next Undo restores, whose description names what it undoes; -1
// when Undo goes nowhere. After a redo this is two below the undo position.
int UndoTarget(const TVeskCraft& Model);
// Each does nothing and answers false when there is no entry to go to.
bool Undo(TVeskCraft& Model);
bool Redo(TVeskCraft& Model);

// The history dialog: before it shows the list, the current state becomes the
// last entry when it is not in the list yet (true when that was done). Afterwards
// Chosen (nullptr when cancelled) is restored, so that a following Undo and Redo
// step to its neighbours; a cancelled history drops the entry it made.
bool BeginUndoHistory(TVeskCraft& Model);
void EndUndoHistory(TVeskCraft& Model, TVeskUndoObject* Chosen, bool MadeLastState);
