// Hulls from B-spline surface files and from tables of offsets: rectangular
// control nets with the file's stations, waterlines and (for the table) markers.

#include <cmath>
#include <string>
#include <vector>

#include "editing/edit.h"
#include "foundation/file_names.h"
#include "editing/formats/offsets_table.h"
#include "editing/formats/polycad_file.h"
#include "editing/formats/reader_input.h"
#include "editing/hull_import_support.h"
#include "foundation/message_dialog.h"
#include "foundation/user_strings.h"
#include "geometry/curves/spline.h"
#include "geometry/subdivision/surface.h"
#include "model/craft.h"
#include "model/display.h"
#include "model/intersection.h"
#include "model/marker.h"
#include "model/project_settings.h"
#include "platform/busy_cursor.h"

using namespace hull_import_detail;

namespace {

constexpr char PolyCadFilter[] = "PolyCad files (*.geo)|*.geo";
constexpr char OffsetsFilter[] = "Table of offsets (*.txt)|*.txt";
// How near the centre plane a point counts as on it, for the trimmed markers and
// the split faces, and for the faces deleted.
constexpr float OnCentrePlane = 1e-4f;

void SetMainDimensions(TVeskCraft& Model, float Length, float Beam, float Draft) {
  TVeskProjectSettings& Settings = Model.GetProjectSettings();
  Settings.SetLength(Length);
  Settings.SetBeam(Beam);
  Settings.SetDraft(Draft);
}

void TellInformation(int Text) { ShowMessageDialog(Userstring(Text), mtInformation, {mbOK}); }

bool OnPlane(const TVesksubdivisionPoint* P) { return std::fabs(P->FGetCoordinate().Y) < OnCentrePlane; }

// A face with three points on the centre plane is split so that they form a
// triangle of their own (which the next step deletes).
void SplitCentrePlaneCorners(TVeskSubdivisionSurface& Surface) {
  for (int f = Surface.FGetNumberOfControlFaces() - 1; f >= 0; --f) {
    TVeskSubdivisionControlFace* Face = Surface.FGetControlFace(f);
    const int n = Face->FGetNumberOfPoints();
    int On = 0;
    for (int k = 0; k < n; ++k) On += OnPlane(Face->FGetPoint(k)) ? 1 : 0;
    if (On != 3 || n < 4) continue;
    for (int k = n - 1; k >= 0; --k)
      if (OnPlane(Face->FGetPoint(k)) && OnPlane(Face->FGetPoint((k + 1) % n)) && OnPlane(Face->FGetPoint((k + 2) % n))) {
        Face->InsertEdge(static_cast<TVeskSubdivisionControlPoint*>(Face->FGetPoint(k)),
                         static_cast<TVeskSubdivisionControlPoint*>(Face->FGetPoint((k + 2) % n)));
        break;
      }
  }
}

void DeleteCentrePlaneFaces(TVeskSubdivisionSurface& Surface) {
  for (int f = Surface.FGetNumberOfControlFaces() - 1; f >= 0; --f) {
    TVeskSubdivisionControlFace* Face = Surface.FGetControlFace(f);
    bool AllOn = true;
    for (int k = 0; k < Face->FGetNumberOfPoints() && AllOn; ++k)
      AllOn = std::fabs(Face->FGetPoint(k)->FGetCoordinate().Y) <= OnCentrePlane;
    if (AllOn) Face->Delete();
  }
}

}  // namespace

// ---- B-spline surface files -----------------------------------------------------------------

void TVeskEdit::ImportPolyCad() {
  std::string FileName, Bytes;
  if (AskImportFile(PolyCadFilter, "", FileName, Bytes)) ImportPolyCad(Bytes, FileName);
}

bool TVeskEdit::ImportPolyCad(std::string_view Bytes, const std::string& FileName) {
  TPolyCadFile File;
  {
    TBusyCursor Busy;
    File = ParsePolyCadFile(Bytes);
  }
  for (const std::string& Error : File.Errors) TellError(Error);
  if (File.NoSurfaces) {
    TellInformation(124);
    return false;
  }
  // A surface that cannot be read refuses the whole file, as does a file without
  // a surface of at least 2 x 2 points.
  if (File.Stopped || File.Patches.empty()) {
    TellInformation(123);
    return false;
  }
  return ReplaceModel(Userstring(118), FileName, true, [&] {
    if (File.ParticularsSet) SetMainDimensions(Model, File.Length, File.Beam, File.Draft);
    TVeskSubdivisionSurface& Surface = Model.GetSurface();
    for (const TPolyCadPatch& Patch : File.Patches)
      Surface.ImportGrid(Patch.Grid, Patch.Columns, true, Surface.FGetLayer(0), Patch.Rows);
    for (const TPolyCadContour& Contour : File.Contours)
      if (Contour.Kind == fiStation || Contour.Kind == fiWaterline ||
          (Contour.Kind == fiButtock && Contour.Distance >= 0))
        AddIntersection(static_cast<TVeskIntersectionType>(Contour.Kind), Contour.Distance);
    Model.SetPrecision(fpMedium);
    Model.Rebuild();
  });
}

// ---- tables of offsets ----------------------------------------------------------------------

void TVeskEdit::ImportOffsets() {
  std::string FileName, Bytes;
  if (AskImportFile(OffsetsFilter, "", FileName, Bytes)) ImportOffsets(Bytes, FileName);
}

bool TVeskEdit::ImportOffsets(std::string_view Bytes, const std::string& FileName) {
  TOffsetsTable Table;
  try {
    Table = ParseOffsetsTable(Bytes);
  } catch (const EImportError& Error) {
    TellError(Error.what());
    return false;
  }
  return ReplaceModel(Userstring(136), FileName, true, [&] { BuildOffsetsHull(Table); });
}

void TVeskEdit::BuildOffsetsHull(const TOffsetsTable& Table) {
  SetMainDimensions(Model, Table.Length, Table.Beam, Table.Draft);
  const int32_t M = Table.Columns();
  TVeskSubdivisionSurface& Surface = Model.GetSurface();
  Surface.ImportGrid(Table.Grid, M, true, Surface.FGetLayer(0), Table.Stations);
  SplitCentrePlaneCorners(Surface);
  DeleteCentrePlaneFaces(Surface);
  for (int32_t w = 1; w + 1 < Table.Waterlines; ++w) AddIntersection(fiWaterline, Table.Heights[w]);
  for (int32_t s = 1; s + 1 < Table.Stations; ++s) AddIntersection(fiStation, Table.StationPositions[s]);
  auto AddLine = [&](int32_t Count, auto PointAt) {
    TVeskMarker* Marker = TVeskCraftBase::Make<TVeskMarker>(&Model);
    Marker->GetCurve().FSetCapacity(Count);
    for (int32_t k = 0; k < Count; ++k) Marker->GetCurve().Add(PointAt(k));
    AddTrimmedMarker(Marker);
  };
  for (int32_t s = 0; s < Table.Stations; ++s) AddLine(M, [&](int32_t k) { return Table.Grid[s][k]; });
  for (int32_t k = 0; k < M; ++k) AddLine(Table.Stations, [&](int32_t s) { return Table.Grid[s][k]; });
  Model.GetDisplay().SetShowMarkers(true);
}

void TVeskEdit::AddTrimmedMarker(TVeskMarker* Marker) {
  TVeskSpline& Curve = Marker->GetCurve();
  auto On = [&](int32_t Index) { return std::fabs(Curve.FGetPoint(Index).Y) < OnCentrePlane; };
  while (Curve.FGetNumberOfPoints() > 1 && On(0) && On(1)) Curve.DeletePoint(0);
  while (Curve.FGetNumberOfPoints() > 1 && On(Curve.FGetNumberOfPoints() - 1) && On(Curve.FGetNumberOfPoints() - 2))
    Curve.DeletePoint(Curve.FGetNumberOfPoints() - 1);
  AddMarker(Marker);
}
