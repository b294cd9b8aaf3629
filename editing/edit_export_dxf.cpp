// The DXF exports: sections as flat drawings, lines in space, the surface's faces.

#include <filesystem>

#include "editing/edit.h"
#include "editing/export_file.h"
#include "editing/formats/dxf_export.h"
#include "foundation/message_dialog.h"
#include "foundation/user_strings.h"
#include "model/craft.h"
#include "model/display.h"
#include "model/intersection.h"
#include "model/preferences.h"
#include "model/project_settings.h"
#include "platform/busy_cursor.h"

namespace fs = std::filesystem;

namespace {

constexpr char DXFFilter[] = "Autocad dxf file (*.dxf)|*.dxf";

// The flat drawing of a list of intersections; the kind each was made with is
// checked again, since a model file may hold anything.
TVeskDxfLines FlatEntities(const std::vector<TVeskIntersection*>& List, double K, double S, bool Mirror) {
  TVeskDxfLines Entities;
  for (TVeskIntersection* Intersection : List)
    if (!WriteDXF2DIntersection(*Intersection, K, S, Mirror, Entities))
      ShowMessageDialog(Userstring(66) + "!", mtError, {mbOK});
  return Entities;
}

// The common save dialog, then the entities of Write as one file. A failed write
// names the file when NameInFailure.
void ExportDXFFile(TVeskCraft& Model, void (*Write)(TVeskCraft&, TVeskDxfLines&), bool NameInFailure) {
  TVeskExportDialog Dialog{DXFFilter, {".dxf"}};
  const std::string FileName = AskExportFileName(Model, Dialog);
  if (FileName.empty()) return;
  TVeskDxfLines Entities;
  {
    TBusyCursor Busy;
    Write(Model, Entities);
  }
  WriteExportLines(FileName, DxfFile(Entities), "\r\n", NameInFailure ? "Could not access " + FileName : "");
}

}  // namespace

void TVeskEdit::ExportDXF2DPolylines() {
  TVeskPreferences& Preferences = Model.GetPreferences();
  const TVeskUnitSystem Units = Model.GetProjectSettings().GetUnits();
  TVeskDXFExport2DValues Values;
  Values.ExportDirectory = Preferences.GetExportDirectory();
  Values.Units = Units == usImperial ? duFeet : duMeters;
  DXFExportScale(Units, Values.Units);  // an unknown unit system is refused before the dialog
  if (!Dialogs || !Dialogs->ExecuteDXFExport2D(Values)) return;
  std::string Folder = Values.ExportDirectory;
  if (!Folder.empty() && Folder.back() != '/') Folder += '/';
  Preferences.SetExportDirectory(Folder);
  const double K = DXFExportScale(Units, Values.Units);
  const bool Mirror = Model.GetDisplay().GetModelView() == mvBoth;

  const TVeskDisplay& Display = Model.GetDisplay();
  struct TKind {
    const TFasterList<TVeskIntersection>& List;
    bool Shown;
    const char* FileName;
  };
  const TKind Kinds[] = {{Model.Stations, Display.GetShowStations(), "stations.dxf"},
                         {Model.Buttocks, Display.GetShowButtocks(), "buttocks.dxf"},
                         {Model.Waterlines, Display.GetShowWaterlines(), "waterlines.dxf"}};
  // Files go into the folder chosen, or nowhere.
  std::error_code Error;
  if (Folder.empty() || !fs::is_directory(Folder, Error)) {
    ShowMessageDialog(Userstring(97), mtError, {mbOK});
    return;
  }
  TBusyCursor Busy;
  for (const TKind& Kind : Kinds) {
    if (!Kind.Shown || Kind.List.Count() == 0) continue;
    std::vector<TVeskIntersection*> List(Kind.List.begin(), Kind.List.end());
    if (!Values.CreateIndividualFiles) {
      if (!WriteExportLines(Folder + Kind.FileName, DxfFile(FlatEntities(List, K, Values.SegmentLength, Mirror))))
        return;
      continue;
    }
    for (TVeskIntersection* Intersection : List) {
      const TVeskDxfLines Entities = FlatEntities({Intersection}, K, Values.SegmentLength, Mirror);
      if (!WriteExportLines(Folder + DXFFileNameOf(*Intersection), DxfFile(Entities))) return;
    }
  }
}

void TVeskEdit::ExportDXF3DPolylines() { ExportDXFFile(Model, WriteDXF3DPolylines, false); }

void TVeskEdit::ExportDXFFaces() { ExportDXFFile(Model, WriteDXFFaces, true); }
