// The imports of hulls from other programs' curve files (Carene sections, chines,
// hull files), of the exchange file, of VRML meshes and of part files.

#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "editing/edit.h"
#include "editing/edit_support.h"
#include "foundation/file_names.h"
#include "editing/formats/curve_files.h"
#include "editing/formats/hull_file.h"
#include "editing/formats/reader_input.h"
#include "editing/formats/vrml_import.h"
#include "editing/hull_import_support.h"
#include "foundation/file_buffer.h"
#include "foundation/message_dialog.h"
#include "foundation/unit_conversion.h"
#include "foundation/user_strings.h"
#include "geometry/subdivision/surface.h"
#include "model/craft.h"
#include "model/exchange_file.h"
#include "model/hull_from_curves.h"
#include "model/intersection.h"
#include "model/part_file.h"
#include "model/preferences.h"
#include "model/project_settings.h"
#include "model/undo.h"
#include "platform/busy_cursor.h"
#include "platform/file_dialogs.h"

using namespace hull_import_detail;

namespace {

constexpr char CareneFilter[] = "Carene XYZ files (*.xyz)|*.xyz";
constexpr char ChinesFilter[] = "Text files (*.txt)|*.txt";
constexpr char HullFileFilter[] = "Carlsson Hull files (*.hul)|*.hul";
constexpr char ExchangeFilter[] = "KORVAline Exchange Format file (*.Vxe)|*.Vxe";
constexpr char VRMLFilter[] = "VRML files (*.wrl)|*.wrl";
constexpr char PartFilter[] = "KORVAline geometry part (*.Part)|*.part";

constexpr int CarenePoints = 8;

}  // namespace

// ---- what the imports share -----------------------------------------------------------------

bool TVeskEdit::AskImportFile(const char* Filter, std::string& FileName) const {
  TFileDialogRequest Request;
  Request.InitialDir = Model.GetPreferences().GetImportDirectory();
  Request.Filter = Filter;
  return PromptOpenFileName(Request, FileName);
}

bool TVeskEdit::AskImportFile(const char* Filter, std::string_view Extension, std::string& FileName,
                              std::string& Bytes) const {
  if (!AskImportFile(Filter, FileName)) return false;
  if (!Extension.empty()) FileName = WithExtension(FileName, Extension);
  if (ReadFileBytes(FileName, Bytes)) return true;
  TellError(Userstring(106));
  return false;
}

void TVeskEdit::TakeImportDirectory(const std::string& FileName) {
  Model.GetPreferences().SetImportDirectory(std::filesystem::path(FileName).parent_path().string());
}

bool TVeskEdit::ReplaceModel(const std::string& UndoText, const std::string& FileName, bool AskToSave,
                             const std::function<void()>& Build) {
  if (AskToSave && !SaveChangesFirst()) return false;
  TVeskProvisionalUndo Undo(Model, UndoText);
  TBusyCursor Busy;
  Model.Clear();
  TakeImportDirectory(FileName);
  Build();
  Model.SetFilename(WithExtension(FileName, ".vsk"));
  Model.SetBuild(false);
  Model.SetFileChanged(true);
  Model.ZoomExtents();
  FireGeometryInfo();
  Undo.Settle(true);
  return true;
}

// ---- Carene sections ------------------------------------------------------------------------

void TVeskEdit::ImportCarene() {
  std::string FileName, Bytes;
  if (AskImportFile(CareneFilter, ".xyz", FileName, Bytes)) ImportCarene(Bytes, FileName);
}

bool TVeskEdit::ImportCarene(std::string_view Bytes, const std::string& FileName) {
  TCareneFile File;
  try {
    File = ParseCareneFile(Bytes);
  } catch (const EImportError& Error) {
    TellError(Error.what());
    return false;
  }
  TLoftCurves Curves(File.Sections);
  if (!Curves.CanLoft(CarenePoints)) return false;
  return ReplaceModel(Userstring(105), FileName, true, [&] {
    Model.GetProjectSettings().SetProjectName(File.ProjectName);
    Curves.Loft(Model, CarenePoints);
  });
}

// ---- chines ---------------------------------------------------------------------------------

void TVeskEdit::ImportChines() {
  std::string FileName, Bytes;
  if (AskImportFile(ChinesFilter, ".txt", FileName, Bytes)) ImportChines(Bytes, FileName);
}

bool TVeskEdit::ImportChines(std::string_view Bytes, const std::string& FileName) {
  const TCurveTextFile File = ParseCurveTextFile(Bytes);
  if (!File.UnitsValid) TellError(Userstring(108));
  if (File.ErrorLine > 0)
    TellError("Error on line " + std::to_string(File.ErrorLine) + " in file " + FileName);
  TLoftCurves Curves(File.Curves);
  // A file already told as damaged says no more when too little of it is left.
  if (File.ErrorLine > 0 && File.Curves.size() < 2) return false;
  if (!Curves.CanLoft(MinimumLoftPoints)) return false;
  int32_t N = Curves.FewestPoints();
  if (!AskPointCount(Userstring(508), N)) return false;
  N = std::min(N, Curves.FewestPoints());
  if (!Curves.CanLoft(N)) return false;
  return ReplaceModel(Userstring(107), FileName, true, [&] {
    if (File.UnitsValid) Model.GetProjectSettings().SetUnits(File.Units);
    Curves.Loft(Model, N);
  });
}

// ---- hull files -----------------------------------------------------------------------------

void TVeskEdit::ImportHullFile() {
  std::string FileName, Bytes;
  if (AskImportFile(HullFileFilter, ".hul", FileName, Bytes)) ReadHullFile(Bytes, FileName);
}

bool TVeskEdit::ReadHullFile(std::string_view Bytes, const std::string& FileName) {
  THullFile File;
  try {
    File = ParseHullFile(Bytes, [] { return ShowMessageDialog(Userstring(111), mtConfirmation, {mbYes, mbNo}) == mrYes; });
  } catch (const EImportError& Error) {
    TellError(Error.what());
    return false;
  }
  TLoftCurves Curves(File.Chines);
  const int32_t Bulkheads = static_cast<int32_t>(File.Chines.front().size());
  if (!Curves.CanLoft(Bulkheads)) return false;
  return ReplaceModel(Userstring(110), FileName, true, [&] {
    TVeskProjectSettings& Settings = Model.GetProjectSettings();
    // The file's lengths are in feet already: the project switches before the hull
    // exists, so that nothing is converted.
    Settings.SetUnits(usImperial);
    Curves.Loft(Model, Bulkheads);
    for (float Station : File.Stations) AddIntersection(fiStation, Station);
    Settings.SetDesigner(File.Designer);
    Settings.SetProjectName(File.ProjectName);
    Settings.SetWaterDensity(1.0f);
    Settings.SetDraft(1.0f);
  });
}

// ---- the exchange file ----------------------------------------------------------------------

void TVeskEdit::ImportVXE() {
  std::string FileName;
  if (!AskImportFile(ExchangeFilter, FileName)) return;
  TVeskFileBuffer Buffer;
  try {
    Buffer.LoadFromFile(FileName);
  } catch (const EFileError& Error) {
    TellError(Error.what());
    return;
  }
  ImportVXE(Buffer, FileName);
}

bool TVeskEdit::ImportVXE(TVeskFileBuffer& Buffer, const std::string& FileName) {
  if (!SaveChangesFirst()) return false;
  TVeskProvisionalUndo Undo(Model, Userstring(109));
  if (!ReadExchangeFile(Model, Buffer)) {
    Undo.Settle(false);
    return false;
  }
  TakeImportDirectory(FileName);
  if (!Model.FilenameSet) {
    Model.SetFilename(FileName);
    Model.FilenameSet = true;
  }
  Model.SetBuild(false);
  Model.Rebuild();
  Model.SetFileChanged(true);
  FireGeometryInfo();
  Undo.Settle(true);
  return true;
}

// ---- VRML meshes ----------------------------------------------------------------------------

void TVeskEdit::ImportVRML() {
  std::string FileName, Bytes;
  if (AskImportFile(VRMLFilter, "", FileName, Bytes)) ImportVRML(Bytes, FileName);
}

bool TVeskEdit::ImportVRML(std::string_view Bytes, const std::string& FileName) {
  TVeskMeshData Mesh;
  if (!ReadVRMLMesh(Bytes, Mesh)) return false;
  {
    // The mesh is tried on a net of its own first, so that a file without usable
    // faces is told before the model is cleared.
    TBusyCursor Busy;
    TVeskSubdivisionSurface Trial;
    if (!Trial.ImportFaceSets(Mesh)) return false;
  }
  return ReplaceModel(Userstring(125), FileName, true, [&] {
    Model.GetSurface().ImportFaceSets(Mesh);
    Model.Rebuild();
  });
}

// ---- part files -----------------------------------------------------------------------------

void TVeskEdit::ImportPart() {
  std::string FileName;
  if (!AskImportFile(PartFilter, FileName)) return;
  TVeskFileBuffer Buffer;
  try {
    Buffer.LoadFromFile(WithExtension(FileName, ".part"));
  } catch (const EFileError& Error) {
    TellError(Error.what());
    return;
  }
  ImportPart(Buffer, FileName);
}

bool TVeskEdit::ImportPart(TVeskFileBuffer& Buffer, const std::string& FileName) {
  TVeskPartFile Part;
  if (!ReadPartFile(Buffer, Part) || !PartFits(Model, Part)) return false;
  const TVeskSubdivisionSurface& Source = *Part.Surface;
  // A part without layers, points or edges is no change to undo.
  if (Part.Layers + Source.FGetNumberOfControlPoints() + Source.FGetNumberOfControlEdges() == 0) return false;
  TVeskProvisionalUndo Undo(Model, Userstring(112));
  {
    TBusyCursor Busy;
    MergePart(Model, Part);
  }
  TakeImportDirectory(FileName);
  TVeskSubdivisionSurface& Surface = Model.GetSurface();
  if (Surface.OnChangeLayerData) Surface.OnChangeLayerData(&Surface);
  Model.SetBuild(false);
  Model.ZoomExtents();
  Model.SetFileChanged(true);
  Model.FireUpdateGeometryInfo();
  Undo.Settle(true);
  return true;
}
