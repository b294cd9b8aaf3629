// The marker import: reference curves from a DXF drawing, an IGES file, a text
// file of points or a marker file.

#include <memory>
#include <string>
#include <vector>

#include "editing/edit.h"
#include "foundation/file_names.h"
#include "editing/formats/iges_reader.h"
#include "editing/formats/marker_sources.h"
#include "editing/formats/reader_input.h"
#include "editing/hull_import_support.h"
#include "foundation/message_dialog.h"
#include "foundation/user_strings.h"
#include "geometry/curves/spline.h"
#include "model/craft.h"
#include "model/display.h"
#include "model/intersection.h"
#include "model/marker.h"
#include "model/project_settings.h"
#include "model/undo.h"
#include "platform/busy_cursor.h"

using hull_import_detail::TellError;

namespace {

constexpr char MarkerFilter[] =
    "All files (*.dxf;*.txt;*.Igs;*.Iges;*.Mrk)|*.dxf; *.txt; *.igs; *.iges; *.mrk|Autocad DXF files "
    "(*.dxf)|*.dxf|IGES files (*.igs; *.iges)|*.igs; *.iges|Text files (*.txt)|*.txt|Marker files "
    "(*.mrk)|*.mrk|";

// A curve lies in a plane across an axis when it spans less than this along it
// and more than PlaneSpan along both others.
constexpr float FlatSpan = 0.001f;
constexpr float PlaneSpan = 0.01f;

// The contents the command goes on with; false when the file has been told as
// unreadable. A DXF drawing that cannot be opened reads as empty.
bool ReadMarkerSource(TVeskMarkerSource Source, const std::string& FileName, std::string& Bytes) {
  switch (Source) {
    case TVeskMarkerSource::Text:
    case TVeskMarkerSource::Marker: {
      const std::string Name = Source == TVeskMarkerSource::Text ? WithExtension(FileName, ".txt") : FileName;
      if (ReadFileBytes(Name, Bytes)) return true;
      TellError(Userstring(106));
      return false;
    }
    case TVeskMarkerSource::DXF:
      if (!ReadFileBytes(FileName, Bytes)) Bytes.clear();
      return true;
    case TVeskMarkerSource::IGES:
      return TVeskIGESList::ReadFile(FileName, Bytes);
    case TVeskMarkerSource::None:
      return true;
  }
  return true;
}

}  // namespace

void TVeskEdit::ImportMarkers() {
  std::string FileName;
  if (!AskImportFile(MarkerFilter, FileName)) return;
  TakeImportDirectory(FileName);
  const TVeskMarkerSource Source = MarkerSourceOf(FileName);
  std::string Bytes;
  if (ReadMarkerSource(Source, FileName, Bytes)) ImportMarkers(Source, Bytes);
}

void TVeskEdit::ImportMarkers(TVeskMarkerSource Source, std::string_view Bytes) {
  std::vector<std::unique_ptr<TVeskSpline>> Curves;
  try {
    TBusyCursor Busy;
    ReadMarkerCurves(Source, Bytes, Model.GetProjectSettings().GetUnits(), Curves);
  } catch (const EImportError& Error) {
    TellError(Error.what());
    return;
  }
  if (Curves.empty()) {
    ShowMessageDialog(Userstring(147), mtInformation, {mbOK});
    return;
  }
  bool DeleteExisting = false;
  if (Model.GetMarkerCount() > 0) {
    const int Answer = ShowMessageDialog(Userstring(145), mtConfirmation, {mbYes, mbNo, mbCancel});
    if (Answer != mrYes && Answer != mrNo) return;
    DeleteExisting = Answer == mrYes;
  }
  CreateUndoObject(Model, Userstring(146), true);
  if (DeleteExisting) ClearMarkers();
  AddMarkers(Curves);
}

void TVeskEdit::AddMarkers(std::vector<std::unique_ptr<TVeskSpline>>& Curves) {
  for (std::unique_ptr<TVeskSpline>& Curve : Curves) {
    TVeskMarker* Marker = TVeskCraftBase::Make<TVeskMarker>(&Model);
    Marker->GetCurve().Assign(*Curve);
    const T3DCoordinate Min = Curve->FGetMin(), Max = Curve->FGetMax();
    const float dx = Max.X - Min.X, dy = Max.Y - Min.Y, dz = Max.Z - Min.Z;
    if (dx < FlatSpan && dy > PlaneSpan && dz > PlaneSpan) AddIntersection(fiStation, (Min.X + Max.X) * 0.5f);
    if (dz < FlatSpan && dx > PlaneSpan && dy > PlaneSpan) AddIntersection(fiWaterline, (Min.Z + Max.Z) * 0.5f);
    Curve.reset();
    AddMarker(Marker);
  }
  Curves.clear();
  Model.SetFileChanged(true);
  Model.GetDisplay().SetShowMarkers(true);
  FitOrRepaintViews();
  Model.Redraw();
}
