// A surface through the curves of a 3D text file, and the wave elevations of the
// thin-ship wave program as a layer of the model.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "editing/edit.h"
#include "foundation/file_names.h"
#include "editing/formats/curve_files.h"
#include "editing/formats/michlet_waves.h"
#include "editing/formats/reader_input.h"
#include "editing/hull_import_support.h"
#include "foundation/matrix.h"
#include "foundation/message_dialog.h"
#include "foundation/user_strings.h"
#include "geometry/curves/spline.h"
#include "geometry/subdivision/surface.h"
#include "model/craft.h"
#include "model/hull_from_curves.h"
#include "model/marker.h"
#include "model/project_settings.h"
#include "model/undo.h"
#include "platform/busy_cursor.h"

using namespace hull_import_detail;

namespace {

constexpr char SurfaceFilter[] = "3D text file (*.Txt)|*.txt";
constexpr char MichletFilter[] = "Michlet wave elevations file (*.mlt)|*.mlt";
constexpr char MichletUndoText[] = "import Michlet waves";
constexpr int32_t DefaultRows = 10;
constexpr uint32_t WaveColor = 0xFFFF00;

using TGrid = std::vector<TVeskCoordinateArray>;

std::unique_ptr<TVeskSpline> SplineThrough(const TVeskCoordinateArray& Points) {
  auto Spline = std::make_unique<TVeskSpline>();
  Spline->FSetCapacity(static_cast<int32_t>(Points.size()));
  for (const T3DCoordinate& P : Points) Spline->Add(P);
  return Spline;
}

// Count points along Spline at equal parameter steps, the ends included.
TVeskCoordinateArray Samples(TVeskSpline& Spline, int32_t Count) {
  TVeskCoordinateArray Points(Count);
  for (int32_t k = 0; k < Count; ++k) Points[k] = Spline.Value(static_cast<long double>(k) / (Count - 1));
  return Points;
}

// The points a row of Rows x Columns data must have as control points for the
// regular net's limit surface to pass through the data: each row, then each column,
// solved with the limit mask. A point that stood on or beside the centre plane
// does not cross it.
void SolveLine(const TVeskMatrix& Inverse, std::vector<T3DCoordinate*> Line) {
  const int n = static_cast<int>(Line.size());
  TVeskMatrix Q;
  Q.SetSize(3, n);
  for (int i = 0; i < n; ++i) {
    Q.SetValue(i, 0, Line[i]->X);
    Q.SetValue(i, 1, Line[i]->Y);
    Q.SetValue(i, 2, Line[i]->Z);
  }
  const std::unique_ptr<TVeskMatrix> C = Inverse.Multiply(Q);
  for (int i = 0; i < n; ++i) {
    float Y = C->GetValue(i, 1);
    if (Line[i]->Y >= 0 && Y < 0) Y = 0;
    *Line[i] = SetCoordinate(C->GetValue(i, 0), Y, C->GetValue(i, 2));
  }
}

bool SolveGrid(TGrid& D, int32_t Rows, int32_t Columns) {
  const std::unique_ptr<TVeskMatrix> AlongRows = CreaseInterpolationInverse(Columns);
  const std::unique_ptr<TVeskMatrix> AlongColumns = CreaseInterpolationInverse(Rows);
  if (!AlongRows || !AlongColumns) return false;
  for (int32_t i = 0; i < Rows; ++i) {
    std::vector<T3DCoordinate*> Line;
    for (int32_t k = 0; k < Columns; ++k) Line.push_back(&D[i][k]);
    SolveLine(*AlongRows, Line);
  }
  for (int32_t k = 0; k < Columns; ++k) {
    std::vector<T3DCoordinate*> Line;
    for (int32_t i = 0; i < Rows; ++i) Line.push_back(&D[i][k]);
    SolveLine(*AlongColumns, Line);
  }
  for (const TVeskCoordinateArray& Row : D)
    for (const T3DCoordinate& P : Row)
      if (!IsFiniteCoordinate(P)) return false;
  return true;
}

// Rows x Columns data through the curves: row i runs through the points of every
// curve at the parameter i / (Rows - 1).
TGrid DataGrid(const TPointCurves& Curves, int32_t Rows, int32_t Columns) {
  std::vector<std::unique_ptr<TVeskSpline>> Splines;
  for (const TVeskCoordinateArray& Curve : Curves) Splines.push_back(SplineThrough(Curve));
  TGrid D;
  for (int32_t i = 0; i < Rows; ++i) {
    TVeskCoordinateArray Across;
    for (auto& Spline : Splines) Across.push_back(Spline->Value(static_cast<long double>(i) / (Rows - 1)));
    D.push_back(Samples(*SplineThrough(Across), Columns));
  }
  return D;
}

TVeskSubdivisionControlPoint* NewPoint(TVeskSubdivisionSurface& Surface, const T3DCoordinate& P) {
  auto* Point = new TVeskSubdivisionControlPoint(&Surface);
  Surface.AddControlPointObject(Point);
  Point->FSetCoordinate(P);
  return Point;
}

void AddQuad(TVeskSubdivisionSurface& Surface, std::initializer_list<TVeskSubdivisionControlPoint*> Corners,
             TVeskSubdivisionLayer* Layer) {
  TFasterList<TVeskSubdivisionControlPoint> Points;
  for (TVeskSubdivisionControlPoint* P : Corners) Points.Add(P);
  if (Layer)
    Surface.AddControlFaceFromPointsOnLayer(Points, true, Layer);
  else
    Surface.AddControlFaceFromPoints(Points, true);
}

}  // namespace

// ---- 3D text file ---------------------------------------------------------------------------

void TVeskEdit::ImportSurface() {
  std::string FileName, Bytes;
  if (AskImportFile(SurfaceFilter, "", FileName, Bytes)) ImportSurface(Bytes, FileName);
}

bool TVeskEdit::ImportSurface(std::string_view Bytes, const std::string& FileName) {
  const TCurveTextFile File = ParseCurveTextFile(Bytes);
  if (!File.UnitsValid) TellError(Userstring(108));
  if (File.ErrorLine > 0) TellError(Userstring(132) + " " + std::to_string(File.ErrorLine));
  if (File.Curves.size() < 2) {
    if (File.ErrorLine == 0) ShowMessageDialog(Userstring(123), mtInformation, {mbOK});
    return false;
  }
  int32_t Columns = static_cast<int32_t>(File.Curves.size());
  int32_t Rows = DefaultRows;
  if (!AskPointCount(Userstring(137), Columns) || !AskPointCount(Userstring(138), Rows)) return false;
  TGrid D = DataGrid(File.Curves, Rows, Columns);
  if (!SolveGrid(D, Rows, Columns)) {
    TellError(Userstring(123));
    return false;
  }
  // The model is replaced without the save question: the undo entry keeps it.
  return ReplaceModel(Userstring(136), FileName, false, [&] {
    Model.GetProjectSettings().SetUnits(File.Units);
    for (const TVeskCoordinateArray& Curve : File.Curves) {
      TVeskMarker* Marker = TVeskCraftBase::Make<TVeskMarker>(&Model);
      Marker->GetCurve().FSetCapacity(static_cast<int32_t>(Curve.size()));
      for (const T3DCoordinate& P : Curve) Marker->GetCurve().Add(P);
      AddMarker(Marker);
    }
    TVeskSubdivisionSurface& Surface = Model.GetSurface();
    std::vector<std::vector<TVeskSubdivisionControlPoint*>> Net(Rows);
    for (int32_t i = 0; i < Rows; ++i)
      for (int32_t k = 0; k < Columns; ++k) Net[i].push_back(NewPoint(Surface, D[i][k]));
    for (int32_t i = 1; i < Rows; ++i)
      for (int32_t k = 1; k < Columns; ++k)
        AddQuad(Surface, {Net[i - 1][k - 1], Net[i - 1][k], Net[i][k], Net[i][k - 1]}, nullptr);
    Model.SetPrecision(fpMedium);
  });
}

// ---- wave elevations ------------------------------------------------------------------------

void TVeskEdit::ImportMichletWaves() {
  std::string FileName, Bytes;
  if (AskImportFile(MichletFilter, "", FileName, Bytes)) ImportMichletWaves(Bytes, FileName);
}

bool TVeskEdit::ImportMichletWaves(std::string_view Bytes, const std::string&) {
  TMichletWaves Waves;
  try {
    Waves = ParseMichletWaves(Bytes);
  } catch (const EImportError& Error) {
    TellError(Error.what());
    return false;
  }
  TVeskProvisionalUndo Undo(Model, MichletUndoText);
  TBusyCursor Busy;
  T3DCoordinate Min, Max;
  Model.Extents(Min, Max);
  const TVeskProjectSettings& Settings = Model.GetProjectSettings();
  const bool Imperial = Settings.GetUnits() == usImperial;
  // Of the flat rows ahead of the waves, only the last one is kept.
  const size_t First = static_cast<size_t>(std::max(LeadingFlatRows(Waves) - 1, 0));
  TVeskSubdivisionSurface& Surface = Model.GetSurface();
  std::vector<std::vector<TVeskSubdivisionControlPoint*>> Rows;
  for (size_t r = First; r < Waves.Rows.size(); ++r) {
    std::vector<TVeskSubdivisionControlPoint*>& Row = Rows.emplace_back();
    for (T3DCoordinate P : Waves.Rows[r]) {
      if (Imperial) P = ScaleVector(P, 1 / MetresPerFoot);
      P.X = 0.5f * Settings.GetLength() - P.X;
      P.Z = Min.Z + Settings.GetDraft() + P.Z;
      Row.push_back(NewPoint(Surface, P));
    }
  }
  TVeskSubdivisionLayer* Layer = Surface.AddNewLayer();
  Layer->FSetName(Waves.Speed.empty() ? "Michlet wave elevations, speed= m/s"
                                      : "Michlet waves, speed=" + Waves.Speed + " m/s");
  Layer->FSetColor(WaveColor);
  Layer->FSetUseForHydrostatics(false);
  Layer->FSetShowInLinesplan(false);
  Layer->FSetUseInIntersections(false);
  for (size_t r = 1; r < Rows.size(); ++r)
    for (size_t j = 1; j < Rows[r].size(); ++j)
      AddQuad(Surface, {Rows[r][j], Rows[r][j - 1], Rows[r - 1][j - 1], Rows[r - 1][j]}, Layer);
  for (const auto& Row : Rows)
    for (TVeskSubdivisionControlPoint* Point : Row)
      if (Point->FGetNumberOfFaces() == 1) Point->VertexType = vtCorner;
  Model.ZoomExtents();
  Model.SetFileChanged(true);
  FireGeometryInfo();
  Undo.Settle(true);
  return true;
}
