// The file commands: open, save, save as and close.

#include <filesystem>

#include "editing/edit.h"
#include "editing/edit_support.h"
#include "foundation/file_names.h"
#include "foundation/file_version.h"
#include "foundation/message_dialog.h"
#include "foundation/user_strings.h"
#include "model/craft.h"
#include "model/model_file.h"
#include "model/preferences.h"
#include "platform/busy_cursor.h"
#include "platform/file_dialogs.h"

namespace fs = std::filesystem;

namespace {

constexpr char ModelFilter[] = "KORVAline files (*.vsk)|*.vsk";
constexpr char ModelExtension[] = ".vsk";

std::string WithModelExtension(const std::string& Name) { return WithExtension(Name, ModelExtension); }

std::string FolderOf(const std::string& Name) { return fs::path(Name).parent_path().string(); }

}  // namespace

// ---- questions -----------------------------------------------------------------------------

bool TVeskEdit::SaveChangesFirst() {
  if (!Model.GetFileChanged()) return true;
  const int Answer =
      ShowMessageDialog(Userstring(103) + edit_detail::CRLF + Userstring(104), mtConfirmation, {mbYes, mbNo, mbCancel});
  if (Answer == mrNo) return true;
  if (Answer != mrYes) return false;
  FileSaveAs();
  return !Model.GetFileChanged();
}

bool TVeskEdit::ConfirmReplace(const std::string& Target) const {
  return Target == FKnownFile || ConfirmReplaceFile(Target);
}

// ---- open ------------------------------------------------------------------------------------

void TVeskEdit::LoadFile() {
  TFileDialogRequest Request;
  Request.InitialDir = Model.GetPreferences().GetOpenDirectory();
  Request.Filter = ModelFilter;
  std::string FileName;
  if (!PromptOpenFileName(Request, FileName)) return;
  if (!SaveChangesFirst()) return;
  FileOpen(FileName);
}

bool TVeskEdit::FileOpen(const std::string& FileName) {
  // A refused file leaves the model as it was, with its name and its undo list.
  {
    TBusyCursor Busy;
    if (!TVeskModelFile::Load(Model, FileName)) return false;
  }
  Model.GetPreferences().SetOpenDirectory(FolderOf(FileName));
  Model.SetFilename(WithModelExtension(FileName));
  DeselectAll();
  // Hull windows take their stored layout when they attach; without one every
  // view fits the new model.
  if (Model.HullWindowRecords.empty()) Model.ZoomExtents();
  FKnownFile = SaveTarget();
  AddToRecentFiles(FileName);
  Model.ClearUndo();
  Model.SetFileChanged(false);
  return true;
}

// ---- save ------------------------------------------------------------------------------------

std::string TVeskEdit::SaveTarget() const {
  return WithModelExtension(TVeskModelFile::StoredFilename(Model));
}

// The model file's writer keeps the previous file and its backup until the new
// file is complete; a failure is told to the user and the model stays changed.
bool TVeskEdit::WriteModelFile(const std::string& Name) {
  TBusyCursor Busy;
  return TVeskModelFile::Save(Model, Name);
}

bool TVeskEdit::FileSave() {
  if (!Model.FilenameSet) return FileSaveAs();
  if (Model.GetFileVersion() < fv320 && !Model.UpgradeDeclined) {
    const std::string Text = Userstring(126) + " " + VersionString(Model.GetFileVersion()) + edit_detail::CRLF +
                             Userstring(127) + " " + VersionString(fv320) + "?";
    if (ShowMessageDialog(Text, mtInformation, {mbYes, mbNo}) == mrYes)
      Model.SetFileVersion(fv320);
    else
      Model.UpgradeDeclined = true;
  }
  const std::string Target = SaveTarget();
  if (!ConfirmReplace(Target) || !WriteModelFile(Target)) return false;
  Model.FilenameSet = true;
  FKnownFile = Target;
  Model.GetPreferences().SetSaveDirectory(FolderOf(Target));
  AddToRecentFiles(Target);
  return true;
}

bool TVeskEdit::FileSaveAs() {
  const std::string Current = Model.GetFilename();
  TFileDialogRequest Request;
  Request.InitialDir = Model.FilenameSet ? FolderOf(Current) : Model.GetPreferences().GetSaveDirectory();
  Request.FileName = fs::path(Current).filename().string();
  Request.Filter = ModelFilter;
  Request.OverwritePrompt = true;
  std::string Chosen;
  if (!PromptSaveFileName(Request, Chosen)) return false;

  const std::string PreviousName = TVeskModelFile::StoredFilename(Model);
  const bool PreviousSet = Model.FilenameSet;
  const std::string PreviousKnown = FKnownFile;
  Model.GetPreferences().SetSaveDirectory(FolderOf(Chosen));
  Model.SetFilename(WithModelExtension(Chosen));
  Model.FilenameSet = true;
  // The dialog has asked about the very name chosen; a name that gets the model
  // extension added is asked about by the save itself.
  if (SaveTarget() == Chosen) FKnownFile = Chosen;
  if (FileSave()) return true;
  // Nothing was written under the new name: the model keeps its old one.
  TVeskModelFile::SetStoredFilename(Model, PreviousName);
  Model.FilenameSet = PreviousSet;
  FKnownFile = PreviousKnown;
  return false;
}

// ---- close -----------------------------------------------------------------------------------

void TVeskEdit::CloseFile() {
  if (!SaveChangesFirst()) return;
  Model.Clear();
  FKnownFile.clear();
}
