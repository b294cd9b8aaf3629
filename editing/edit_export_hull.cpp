// The exports of the hull to other programs' text formats: Archimedes, GHS,
// offsets, coordinates and STL.

#include "editing/edit.h"
#include "editing/export_file.h"
#include "editing/formats/hull_data_export.h"
#include "foundation/message_dialog.h"
#include "foundation/user_strings.h"
#include "geometry/curves/spline.h"
#include "geometry/subdivision/surface.h"
#include "model/craft.h"
#include "model/project_settings.h"
#include "platform/busy_cursor.h"

bool TVeskEdit::MainParticularsSet() const {
  if (Model.GetProjectSettings().GetMainParticularsSet()) return true;
  ShowMessageDialog(Userstring(96) + "!", mtWarning, {mbOK});
  return false;
}

void TVeskEdit::ExportArchimedes() {
  if (!MainParticularsSet()) return;
  TVeskSections Sections;
  Model.CollectStationCurves(Sections, true);
  if (Sections.empty()) return;
  TVeskExportDialog Dialog{"ArchimedesMB multi body hull data(*.hll)|*.hll|"
                           "Archimedes single body hull data(*.app)|*.app",
                           {".hll", ".app"}};
  const std::string FileName = AskExportFileName(Model, Dialog);
  if (FileName.empty()) return;
  TVeskTextLines Lines;
  const bool SingleBody = Dialog.FilterIndex == 1;
  if (SingleBody) WriteArchimedesSingleBody(Model, Sections, Lines);
  else WriteArchimedesMultiBody(Model, Sections, Lines);
  WriteExportLines(FileName, Lines, SingleBody ? "\n" : "\r\n");
}

void TVeskEdit::ExportGHS() {
  if (!MainParticularsSet()) return;
  TVeskExportDialog Dialog{"GHS files (*.Gf)|*.Gf", {".GF"}};
  Dialog.RemoveBlanks = true;
  const std::string FileName = AskExportFileName(Model, Dialog);
  if (FileName.empty()) return;
  TVeskTextLines Lines;
  {
    TBusyCursor Busy;
    TVeskSections Sections;
    Model.CollectStationCurves(Sections, true);
    WriteGHS(Model, Sections, Lines);
  }
  WriteExportLines(FileName, Lines);
}

void TVeskEdit::ExportOffsets() {
  TVeskExportDialog Dialog{"Offsets as 3D points (*.Txt)|*.txt", {".txt"}};
  const std::string FileName = AskExportFileName(Model, Dialog);
  if (FileName.empty()) return;
  TVeskTextLines Lines;
  WriteOffsets(Model, Lines);
  WriteExportLines(FileName, Lines);
}

void TVeskEdit::ExportCoordinates() {
  TVeskExportDialog Dialog{"Text file(*.txt)|*.txt", {".txt"}};
  Dialog.ProposeExtension = false;
  const std::string FileName = AskExportFileName(Model, Dialog);
  if (FileName.empty()) return;
  TVeskSubdivisionSurface& Surface = Model.GetSurface();
  if (!Surface.FGetBuild()) Surface.Rebuild();
  TVeskTextLines Lines;
  WriteCoordinates(Surface, Lines);
  WriteExportLines(FileName, Lines);
}

void TVeskEdit::ExportSTL() {
  TVeskExportDialog Dialog{"STL file (*.stl)|*.stl", {".stl"}};
  const std::string FileName = AskExportFileName(Model, Dialog);
  if (FileName.empty()) return;
  // The facets are written the way the faces turn: outward once the net is checked.
  if (!Model.GetProjectSettings().GetDisableSurfaceCheck()) CheckModel(false);
  TVeskTextLines Lines;
  {
    TBusyCursor Busy;
    TVeskSubdivisionSurface& Surface = Model.GetSurface();
    if (!Surface.FGetBuild()) Surface.Rebuild();
    WriteSTL(Surface, Lines);
  }
  WriteExportLines(FileName, Lines);
}
