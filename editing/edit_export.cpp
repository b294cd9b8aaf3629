// The exports that hand their work to the model's own writers: the exchange file,
// part files, marker files, Wavefront OBJ and the Michlet input file.

#include <cmath>
#include <numbers>
#include <optional>

#include "editing/edit.h"
#include "editing/edit_support.h"
#include "editing/export_file.h"
#include "foundation/file_buffer.h"
#include "foundation/message_dialog.h"
#include "foundation/user_strings.h"
#include "geometry/curves/spline.h"
#include "geometry/subdivision/surface.h"
#include "model/craft.h"
#include "model/display.h"
#include "model/exchange_file.h"
#include "model/marker.h"
#include "model/part_file.h"
#include "model/project_settings.h"
#include "model/undo.h"
#include "platform/busy_cursor.h"

void TVeskEdit::ExportVXE() {
  TVeskExportDialog Dialog{"KORVAline Exchange Format file (*.Vxe)|*.Vxe", {".vxe"}};
  const std::string FileName = AskExportFileName(Model, Dialog);
  if (FileName.empty()) return;
  TVeskFileBuffer Buffer;
  try {
    // Always at the current version, whatever the model was read from.
    WriteExchangeFile(Model, Buffer);
  } catch (const std::exception& Error) {
    ShowMessageDialog(Error.what(), mtError, {mbOK});
    return;
  }
  Buffer.Compress();
  WriteExportBuffer(FileName, Buffer);
}

void TVeskEdit::ExportPart() {
  TFasterList<TVeskSubdivisionControlFace> Faces;
  for (int i = 0; i < Model.GetSelectedControlFaceCount(); ++i) Faces.Add(Model.GetSelectedControlFace(i));
  if (Faces.Count() == 0) {
    TVeskLayerSelection Selection;
    if (Dialogs && Dialogs->ExecuteSelectLayers(Model, slmFaces, Selection)) Faces = Selection.Faces;
  }
  // The faces were chosen to be written, not to stay selected.
  for (int i = Model.GetSelectedControlFaceCount() - 1; i >= 0; --i) Model.GetSelectedControlFace(i)->FSetSelected(false);
  Model.Redraw();
  ExportPartFile(Model, Faces);
}

void ExportPartFile(TVeskCraft& Model, const TFasterList<TVeskSubdivisionControlFace>& Faces) {
  if (Faces.Count() == 0) return;
  TVeskExportDialog Dialog{"KORVAline geometry part (*.Part)|*.part", {".part"}};
  const std::string FileName = AskExportFileName(Model, Dialog);
  if (FileName.empty()) return;
  TVeskFileBuffer Buffer;
  {
    TBusyCursor Busy;
    WritePartFile(Model, Faces, Buffer);
  }
  WriteExportBuffer(FileName, Buffer);
}

void TVeskEdit::ExportMarkers() {
  TVeskExportDialog Dialog{"Marker files (*.Mrk)|*.mrk", {".mrk"}};
  Dialog.ForceExtension = false;
  const std::string FileName = AskExportFileName(Model, Dialog);
  if (FileName.empty()) return;
  TVeskFileBuffer Buffer;
  Buffer.WriteVersion(Model.GetFileVersion());
  Buffer.SetVersion(Model.GetFileVersion());
  Buffer.WriteInt32(Model.GetMarkerCount());
  for (int i = 0; i < Model.GetMarkerCount(); ++i) Model.GetMarker(i)->GetCurve().SaveBinary(Buffer);
  WriteExportBuffer(FileName, Buffer);
}

void TVeskEdit::ExportObj() {
  TVeskExportDialog Dialog{"Wavefront file (*.Obj)|*.Obj|Controlnet to wavefront file (*.obj)|*.obj",
                           {".obj", ".obj"}};
  const std::string FileName = AskExportFileName(Model, Dialog);
  if (FileName.empty()) return;
  TVeskSubdivisionSurface& Surface = Model.GetSurface();
  Surface.DrawMirror = Model.GetDisplay().GetModelView() == mvBoth;
  if (!Surface.FGetBuild()) Surface.Rebuild();
  std::vector<std::string> Lines;
  Surface.ExportObj(Dialog.FilterIndex == 1, Lines);
  WriteExportLines(FileName, Lines);
}

namespace {

// The presets of the Michlet dialog for a hull of length Length.
TVeskMichletValues MichletPresets(const TVeskProjectSettings& Project) {
  TVeskMichletValues Values;
  Values.Draft = Project.GetDraft();
  Values.Length = std::max(Project.GetLength(), 0.0f);
  Values.WaterDensity = Project.GetWaterDensity();
  const float L = Values.Length;
  Values.R0 = 1.5f * L;
  Values.R1 = 5 * L;
  Values.X0 = 1.5f * L;
  Values.X1 = 5 * L;
  Values.Y0 = static_cast<float>(std::tan(std::numbers::pi / 6) * (-5.0 * L));
  Values.Y1 = -Values.Y0;
  return Values;
}

}  // namespace

void TVeskEdit::ExportMichlet() {
  if (!MainParticularsSet()) return;
  TVeskProjectSettings& Project = Model.GetProjectSettings();
  // Michlet reads metres: an imperial model is exported as its metric copy and
  // comes back whatever happens, and nothing done to the copy stays undoable.
  std::optional<TVeskProvisionalUndo> Metric;
  std::optional<edit_detail::TUndoEntriesSince> CopySteps;
  if (Project.GetUnits() == usImperial) {
    Metric.emplace(Model, Userstring(101));
    CopySteps.emplace(Model);
    Project.SetUnits(usMetric);
  }
  edit_detail::TFinally PutBack([&] {
    if (!Metric) return;
    CopySteps->Drop();
    Metric->Restore();
  });
  if (!Project.GetDisableSurfaceCheck()) CheckModel(false);
  if (!Dialogs) return;
  const TVeskAskFileName AskFileName = [this] {
    TVeskExportDialog Dialog{"Michlet input file (*.mlt)|*.mlt", {".mlt"}};
    Dialog.RememberFolder = false;
    return AskExportFileName(Model, Dialog);
  };
  try {
    Dialogs->ExecuteMichletOutput(Model, MichletPresets(Project), AskFileName);
  } catch (const EFileError&) {
    ShowMessageDialog(Userstring(97), mtError, {mbOK});
  }
}
