#include "editing/export_file.h"

#include <algorithm>
#include <filesystem>

#include "foundation/file_names.h"
#include "foundation/file_buffer.h"
#include "foundation/message_dialog.h"
#include "foundation/safe_write.h"
#include "foundation/user_strings.h"
#include "model/craft.h"
#include "model/preferences.h"
#include "platform/file_dialogs.h"

namespace fs = std::filesystem;

namespace {

std::string WithoutBlanks(std::string Name) {
  Name.erase(std::remove(Name.begin(), Name.end(), ' '), Name.end());
  return Name;
}

std::string Extension(const TVeskExportDialog& Dialog) {
  const size_t Index = static_cast<size_t>(std::max(Dialog.FilterIndex, 0));
  return Index < Dialog.Extensions.size() ? Dialog.Extensions[Index] : std::string();
}

std::string ProposedName(const TVeskCraft& Model, const TVeskExportDialog& Dialog) {
  fs::path Name = fs::path(Model.GetFilename()).filename();
  Name.replace_extension(Dialog.ProposeExtension ? Extension(Dialog) : std::string());
  return Dialog.RemoveBlanks ? WithoutBlanks(Name.string()) : Name.string();
}

bool Report(const std::string& Failure) {
  ShowMessageDialog(Failure.empty() ? Userstring(97) : Failure, mtError, {mbOK});
  return false;
}

}  // namespace

std::string AskExportFileName(TVeskCraft& Model, TVeskExportDialog& Dialog) {
  TVeskPreferences& Preferences = Model.GetPreferences();
  TFileDialogRequest Request;
  Request.InitialDir = Preferences.GetExportDirectory();
  Request.FileName = ProposedName(Model, Dialog);
  Request.Filter = Dialog.Filter;
  Request.OverwritePrompt = true;
  Request.FilterIndex = Dialog.FilterIndex;
  std::string Chosen;
  if (!PromptSaveFileName(Request, Chosen)) return {};
  Dialog.FilterIndex = Request.FilterIndex;
  const fs::path Path(Chosen);
  if (Dialog.RememberFolder) Preferences.SetExportDirectory(Path.parent_path().string());

  std::string Target = Chosen;
  if (Dialog.RemoveBlanks) Target = (Path.parent_path() / WithoutBlanks(Path.filename().string())).string();
  if (Dialog.ForceExtension && !Extension(Dialog).empty()) Target = WithExtension(Target, Extension(Dialog));
  // The dialog asked about the name chosen, not about the one written.
  if (Target != Chosen && !ConfirmReplaceFile(Target)) return {};
  return Target;
}

bool WriteExportLines(const std::string& FileName, const std::vector<std::string>& Lines, std::string_view LineEnd,
                      const std::string& Failure) {
  try {
    SafeWriteLines(FileName, Lines, LineEnd);
  } catch (const EFileError&) {
    return Report(Failure);
  }
  return true;
}

bool WriteExportBuffer(const std::string& FileName, TVeskFileBuffer& Buffer, const std::string& Failure) {
  try {
    Buffer.SaveToFile(FileName);
  } catch (const EFileError&) {
    return Report(Failure);
  }
  return true;
}
