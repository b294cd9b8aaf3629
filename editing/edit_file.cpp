// The file commands: open, save, save as and close.

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "editing/edit.h"
#include "foundation/file_version.h"
#include "foundation/message_dialog.h"
#include "foundation/user_strings.h"
#include "model/craft.h"
#include "model/model_file.h"
#include "model/preferences.h"
#include "platform/file_dialogs.h"

namespace fs = std::filesystem;

namespace {

constexpr char ModelFilter[] = "KORVAline files (*.vsk)|*.vsk";
constexpr char ModelExtension[] = ".vsk";
constexpr char CRLF[] = "\r\n";

bool IsModelExtension(const fs::path& Name) {
  const std::string Extension = Name.extension().string();
  return std::equal(Extension.begin(), Extension.end(), ModelExtension, ModelExtension + 4,
                    [](unsigned char a, unsigned char b) { return std::tolower(a) == b; });
}

// The name with the model file's extension, an existing one kept in its own case
// (on this file system "Boat.VSK" and "Boat.vsk" are two files).
std::string WithModelExtension(const std::string& Name) {
  fs::path Path(Name);
  if (!IsModelExtension(Path)) Path.replace_extension(ModelExtension);
  return Path.string();
}

std::string FolderOf(const std::string& Name) { return fs::path(Name).parent_path().string(); }

void ShowError(const std::string& Text) { ShowMessageDialog(Text, mtError, {mbOK}); }

// A free name beside Target for the file being written.
fs::path TemporaryName(const fs::path& Target) {
  std::error_code Error;
  for (int Attempt = 0; Attempt < 100; ++Attempt) {
    fs::path Candidate = Target;
    Candidate += ".saving" + (Attempt ? std::to_string(Attempt) : std::string());
    if (!fs::exists(fs::symlink_status(Candidate, Error))) return Candidate;
  }
  return {};
}

// The previous file is copied to the backup so that it stays in place until the
// new one replaces it in one step.
void KeepBackup(const fs::path& Target) {
  std::error_code Error;
  if (!fs::is_regular_file(Target, Error)) return;
  const fs::path Backup = fs::path(Target).replace_extension(".Bak");
  if (fs::exists(fs::symlink_status(Backup, Error)) && !fs::remove(Backup, Error)) {
    ShowError(Userstring(128));
    return;
  }
  if (!fs::copy_file(Target, Backup, Error)) ShowError(Userstring(129));
}

// A link to the model file stays a link: the file it points to is replaced.
fs::path ResolvedTarget(const std::string& Target) {
  std::error_code Error;
  if (!fs::is_symlink(Target, Error)) return Target;
  fs::path Resolved = fs::weakly_canonical(Target, Error);
  return Error ? fs::path(Target) : Resolved;
}

}  // namespace

// ---- questions -----------------------------------------------------------------------------

bool TVeskEdit::SaveChangesFirst() {
  if (!Model.GetFileChanged()) return true;
  const int Answer =
      ShowMessageDialog(Userstring(103) + CRLF + Userstring(104), mtConfirmation, {mbYes, mbNo, mbCancel});
  if (Answer == mrNo) return true;
  if (Answer != mrYes) return false;
  FileSaveAs();
  return !Model.GetFileChanged();
}

bool TVeskEdit::ConfirmReplace(const std::string& Target) const {
  std::error_code Error;
  if (Target == FKnownFile || !fs::exists(Target, Error)) return true;
  const std::string Text = "\"" + Target + "\" already exists." + CRLF + "Do you want to replace it?";
  return ShowMessageDialog(Text, mtConfirmation, {mbYes, mbNo}) == mrYes;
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
  if (!TVeskModelFile::Load(Model, FileName)) return false;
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

bool TVeskEdit::WriteModelFile(const std::string& Name) {
  const fs::path Target = ResolvedTarget(Name);
  const fs::path Temporary = TemporaryName(Target);
  std::error_code Error;
  if (Temporary.empty()) {
    ShowError(Userstring(97));
    return false;
  }
  // Told to the user on failure; the model stays changed.
  if (!TVeskModelFile::Save(Model, Temporary)) {
    fs::remove(Temporary, Error);
    return false;
  }
  KeepBackup(Target);
  fs::rename(Temporary, Target, Error);
  if (Error) {
    fs::remove(Temporary, Error);
    ShowError(Userstring(97));
    Model.SetFileChanged(true);
    return false;
  }
  return true;
}

bool TVeskEdit::FileSave() {
  if (!Model.FilenameSet) return FileSaveAs();
  if (Model.GetFileVersion() < fv320 && !Model.UpgradeDeclined) {
    const std::string Text = Userstring(126) + " " + VersionString(Model.GetFileVersion()) + CRLF +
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
