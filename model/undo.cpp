#include "model/undo.h"

#include <ctime>
#include <exception>

#include "foundation/user_strings.h"
#include "model/craft.h"
#include "model/model_file.h"
#include "model/preferences.h"

namespace {

constexpr double BytesPerMegabyte = 1048576.0;

void DeleteFrom(TVeskCraft& Model, int32_t First) {
  for (int32_t i = Model.GetUndoCount() - 1; i >= First && i >= 0; --i) Model.GetUndoObject(i)->Delete();
}

TVeskUndoObject* TakeSnapshot(TVeskCraft& Model, const std::string& Description) {
  auto* Snapshot = new TVeskUndoObject(&Model);
  Snapshot->Description = Description;
  Snapshot->FileChanged = Model.GetFileChanged();
  Snapshot->FilenameSet = Model.FilenameSet;
  Snapshot->Filename = TVeskModelFile::StoredFilename(Model);
  Snapshot->EditMode = Model.GetEditMode();
  Snapshot->FileVersion = Model.GetFileVersion();
  // Every snapshot is stored at the current version; the model's own version
  // comes back on restore.
  TVeskModelFile::SetVersionQuietly(Model, CurrentVersion);
  try {
    TVeskModelFile::WriteRecord(Model, Snapshot->Buffer, false);
  } catch (...) {
    TVeskModelFile::SetVersionQuietly(Model, Snapshot->FileVersion);
    delete Snapshot;
    throw;
  }
  TVeskModelFile::SetVersionQuietly(Model, Snapshot->FileVersion);
  return Snapshot;
}

// The entry the model shows: after an undo UndoPosition is its index, after a
// redo one more than its index. The number of entries while the current state is
// in none of them (after a command).
int32_t ShownEntry(const TVeskCraft& Model) {
  const int32_t Count = Model.GetUndoCount();
  if (Model.UndoPosition >= Count && (Count == 0 || !Model.GetUndoObject(Count - 1)->IsLastState)) return Count;
  return Model.PreviousUndoPosition < Model.UndoPosition ? Model.UndoPosition - 1 : Model.UndoPosition;
}

bool EntryExists(const TVeskCraft& Model, int32_t Index) { return Index >= 0 && Index < Model.GetUndoCount(); }

}  // namespace

TVeskUndoObject::TVeskUndoObject(TVeskCraft* AModel) : Model(AModel), Time(std::chrono::system_clock::now()) {}

std::string TVeskUndoObject::GetTimeText() const {
  const std::time_t Seconds = std::chrono::system_clock::to_time_t(Time);
  std::tm Local{};
  localtime_r(&Seconds, &Local);
  char Text[16];
  std::strftime(Text, sizeof Text, "%H:%M:%S", &Local);
  return Text;
}

int64_t TVeskUndoObject::GetMemoryUsed() const {
  return int64_t(Description.size()) + int64_t(Filename.size()) + Buffer.Count() + 8;
}

void TVeskUndoObject::Accept() {
  struct TNotify {
    TVeskCraft& Model;
    ~TNotify() { Model.FireUpdateUndoData(); }
  } Notify{*Model};
  // First what can fail, so that a failure leaves the list alone.
  if (!Buffer.Compressed()) Buffer.Compress();
  const int Count = Model->GetUndoCount();
  if (Count > 0 && Model->GetUndoObject(Count - 1)->IsLastState) Model->GetUndoObject(Count - 1)->Delete();
  DeleteFrom(*Model, Model->UndoPosition);
  Model->UndoList.Add(this);
  Model->UndoPosition = Model->GetUndoCount();
  const double Limit = Model->GetPreferences().MaxUndoMemory;
  while (double(Model->GetUndoMemory()) / BytesPerMegabyte > Limit && Model->GetUndoCount() > 2) {
    delete Model->GetUndoObject(0);
    Model->UndoList.Delete(0);
    --Model->UndoPosition;
    --Model->PreviousUndoPosition;
  }
}

void TVeskUndoObject::Delete() {
  const int Index = Model->UndoList.IndexOf(this);
  if (Index >= 0) Model->UndoList.Delete(Index);
  Model->FireUpdateUndoData();
  Model->RetireItem(this);
}

bool TVeskUndoObject::Restore() {
  // Read from a copy, so that the snapshot stays compressed.
  TVeskFileBuffer Copy = Buffer;
  const std::vector<THullWindowRecord> Layout = Model->HullWindowRecords;
  const bool Read = Model->LoadBinary(Copy);
  if (Read) {
    TVeskModelFile::SetVersionQuietly(*Model, FileVersion);
    TVeskModelFile::SetStoredFilename(*Model, Filename);
    TVeskModelFile::SetEditModeQuietly(*Model, EditMode);
    Model->FilenameSet = FilenameSet;
    Model->HullWindowRecords = Layout;
    Model->SetFileChanged(FileChanged);
  }
  Model->Redraw();
  return Read;
}

void TVeskCraft::ClearUndo() {
  for (TVeskUndoObject* Snapshot : UndoList) delete Snapshot;
  UndoList.Clear();
  UndoPosition = 0;
  PreviousUndoPosition = -1;
  FireUpdateUndoData();
}

int64_t TVeskCraft::GetUndoMemory() const {
  int64_t Total = 0;
  for (const TVeskUndoObject* Snapshot : UndoList) Total += Snapshot->GetMemoryUsed();
  return Total;
}

TVeskUndoObject* CreateUndoObject(TVeskCraft& Model, const std::string& Description, bool Accept) {
  TVeskUndoObject* Snapshot = TakeSnapshot(Model, Description);
  if (Accept) Snapshot->Accept();
  Model.FireUpdateUndoData();
  return Snapshot;
}

TVeskProvisionalUndo::TVeskProvisionalUndo(TVeskCraft& Model, const std::string& Description)
    : FSnapshot(CreateUndoObject(Model, Description, false)), FExceptionsBefore(std::uncaught_exceptions()) {}

TVeskProvisionalUndo::~TVeskProvisionalUndo() {
  if (!FSnapshot) return;
  // Nothing here may throw while an exception is on its way out.
  try {
    // A change that failed half way leaves a net nobody can rely on.
    if (std::uncaught_exceptions() > FExceptionsBefore) FSnapshot->Restore();
  } catch (...) {
  }
  try {
    FSnapshot->Delete();
  } catch (...) {
  }
}

void TVeskProvisionalUndo::Settle(bool Changed) {
  if (ChangeTestHook) ChangeTestHook();
  // Held until settled, so that a failing Accept still leaves it to the destructor.
  if (Changed)
    FSnapshot->Accept();
  else
    FSnapshot->Delete();
  FSnapshot = nullptr;
}

void TVeskProvisionalUndo::Restore() {
  // Held until dropped, so that a failing restore still leaves it to the destructor.
  FSnapshot->Restore();
  FSnapshot->Delete();
  FSnapshot = nullptr;
}

TVeskDialogUndo::TVeskDialogUndo(TVeskCraft& Model, const std::string& Description)
    : FModel(Model),
      FUndo(Model, Description),
      FList(Model.UndoList),
      FPosition(Model.UndoPosition),
      FPreviousPosition(Model.PreviousUndoPosition) {
  Model.UndoList.Clear();
  Model.UndoPosition = 0;
  Model.PreviousUndoPosition = -1;
}

TVeskDialogUndo::~TVeskDialogUndo() {
  if (!FListAside) return;
  // Nothing here may throw: the destructor also runs while an exception passes.
  try {
    BringBackList();
  } catch (...) {
  }
  try {
    FUndo.Restore();
  } catch (...) {
  }
}

void TVeskDialogUndo::BringBackList() {
  FListAside = false;
  DeleteFrom(FModel, 0);
  FModel.UndoList = FList;
  FModel.UndoPosition = FPosition;
  FModel.PreviousUndoPosition = FPreviousPosition;
  FModel.FireUpdateUndoData();
}

void TVeskDialogUndo::Keep(bool Changed) {
  BringBackList();
  FUndo.Settle(Changed);
}

void TVeskDialogUndo::Restore() {
  BringBackList();
  FUndo.Restore();
}

TVeskUndoObject* CreateLastStateUndo(TVeskCraft& Model) {
  TVeskUndoObject* Snapshot = TakeSnapshot(Model, Userstring(71));
  Snapshot->IsLastState = true;
  Snapshot->Accept();
  Model.FireUpdateUndoData();
  return Snapshot;
}

int UndoTarget(const TVeskCraft& Model) {
  const int32_t Target = ShownEntry(Model) - 1;
  return EntryExists(Model, Target) ? Target : -1;
}

bool Undo(TVeskCraft& Model) {
  if (!EntryExists(Model, ShownEntry(Model) - 1)) return false;
  // The current state becomes the top entry, so that Redo can come back to it.
  if (ShownEntry(Model) == Model.GetUndoCount()) CreateLastStateUndo(Model);
  // Asked again: taking the last state may have dropped the oldest entry.
  const int32_t Target = ShownEntry(Model) - 1;
  Model.UndoPosition = Target;
  Model.PreviousUndoPosition = Target + 1;
  const bool Restored = Model.GetUndoObject(Target)->Restore();
  Model.ShowActivePointInEditor();
  return Restored;
}

bool Redo(TVeskCraft& Model) {
  const int32_t Target = ShownEntry(Model) + 1;
  if (!EntryExists(Model, Target)) return false;
  Model.UndoPosition = Target + 1;
  Model.PreviousUndoPosition = Target;
  const bool Restored = Model.GetUndoObject(Target)->Restore();
  Model.ShowActivePointInEditor();
  return Restored;
}

bool BeginUndoHistory(TVeskCraft& Model) {
  const int Count = Model.GetUndoCount();
  if (Count == 0 || Model.UndoPosition != Count || Model.GetUndoObject(Count - 1)->IsLastState) return false;
  CreateLastStateUndo(Model);
  --Model.UndoPosition;
  return true;
}

void EndUndoHistory(TVeskCraft& Model, TVeskUndoObject* Chosen, bool MadeLastState) {
  const int Index = Chosen ? Model.UndoList.IndexOf(Chosen) : -1;
  if (Index < 0) {
    if (MadeLastState && Model.GetUndoCount() > 0) {
      Model.GetUndoObject(Model.GetUndoCount() - 1)->Delete();
      Model.UndoPosition = Model.GetUndoCount();
    }
    return;
  }
  // As after an undo to the chosen entry: Undo shows the one before, Redo the one
  // after. The top entry is the current state of before the history, so it is
  // taken as after a redo to it: nothing is left to redo.
  const bool Top = Index == Model.GetUndoCount() - 1 && Chosen->IsLastState;
  Model.UndoPosition = Top ? Index + 1 : Index;
  Model.PreviousUndoPosition = Top ? Index : Index + 1;
  Chosen->Restore();
}
