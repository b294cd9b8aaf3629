#include "tools/part_export.h"

#include <filesystem>

#include "foundation/html_writer.h"
#include "foundation/message_dialog.h"
#include "model/craft.h"
#include "model/part_file.h"
#include "model/preferences.h"
#include "platform/file_dialogs.h"

void ExportFacesAsPart(TVeskCraft& Model, const TFasterList<TVeskSubdivisionControlFace>& Faces) {
  if (Faces.Count() == 0) return;
  TFileDialogRequest Request;
  Request.InitialDir = Model.GetPreferences().GetExportDirectory();
  Request.FileName = std::filesystem::path(ChangeFileExt(Model.GetFilename(), ".part")).filename().string();
  Request.Filter = "KORVAline geometry part (*.Part)|*.part";
  Request.OverwritePrompt = true;
  std::string FileName;
  if (!PromptSaveFileName(Request, FileName)) return;
  Model.GetPreferences().SetExportDirectory(std::filesystem::path(FileName).parent_path().string());
  try {
    ExportPart(Model, Faces, FileName);
  } catch (const std::exception& Error) {
    ShowMessageDialog(Error.what(), mtError, {mbOK});
  }
}
