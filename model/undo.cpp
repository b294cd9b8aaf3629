#include "model/undo.h"

#include <ctime>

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
  const int Count = Model->GetUndoCount();
  if (Count > 0 && Model->GetUndoObject(Count - 1)->IsLastState) Model->GetUndoObject(Count - 1)->Delete();
  DeleteFrom(*Model, Model->UndoPosition);
  if (!Buffer.Compressed()) Buffer.Compress();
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
  delete this;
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
  DeleteFrom(Model, Model.UndoPosition);
  TVeskUndoObject* Snapshot = TakeSnapshot(Model, Description);
  if (Accept) Snapshot->Accept();
  Model.FireUpdateUndoData();
  return Snapshot;
}

TVeskUndoObject* CreateLastStateUndo(TVeskCraft& Model) {
  TVeskUndoObject* Snapshot = TakeSnapshot(Model, Userstring(71));
  Snapshot->IsLastState = true;
  Snapshot->Accept();
  Model.FireUpdateUndoData();
  return Snapshot;
}

// The same steps as Undo below, without taking them.
int UndoTarget(const TVeskCraft& Model) {
  const int Count = Model.GetUndoCount();
  if (Count == 0 || Model.UndoPosition < 1) return -1;
  int Position = Model.UndoPosition;
  if (Position == Count && !Model.GetUndoObject(Count - 1)->IsLastState) ++Position;  // the current state's entry
  if (Model.PreviousUndoPosition < Position) --Position;
  return Position - 1 < Count ? Position - 1 : -1;
}

bool Undo(TVeskCraft& Model) {
  if (Model.GetUndoCount() == 0 || Model.UndoPosition < 1) return false;
  if (Model.UndoPosition == Model.GetUndoCount() && !Model.GetUndoObject(Model.GetUndoCount() - 1)->IsLastState)
    CreateLastStateUndo(Model);
  if (Model.PreviousUndoPosition < Model.UndoPosition) --Model.UndoPosition;
  Model.PreviousUndoPosition = Model.UndoPosition;
  --Model.UndoPosition;
  if (Model.UndoPosition < 0 || Model.UndoPosition >= Model.GetUndoCount()) return false;
  const bool Restored = Model.GetUndoObject(Model.UndoPosition)->Restore();
  Model.ShowActivePointInEditor();
  return Restored;
}

bool Redo(TVeskCraft& Model) {
  if (Model.GetUndoCount() == 0 || Model.UndoPosition >= Model.GetUndoCount()) return false;
  if (Model.UndoPosition < Model.PreviousUndoPosition) ++Model.UndoPosition;
  Model.PreviousUndoPosition = Model.UndoPosition;
  ++Model.UndoPosition;
  if (Model.UndoPosition < 1 || Model.UndoPosition > Model.GetUndoCount()) return false;
  const bool Restored = Model.GetUndoObject(Model.UndoPosition - 1)->Restore();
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
  // As after an undo to the chosen entry: Undo shows the one before, Redo the one after.
  Model.UndoPosition = Index;
  Model.PreviousUndoPosition = Index + 1;
  Chosen->Restore();
}
