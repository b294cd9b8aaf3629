// The commands on control points.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "editing/edit.h"
#include "editing/edit_support.h"
#include "foundation/message_dialog.h"
#include "foundation/user_strings.h"
#include "foundation/vector_math.h"
#include "geometry/curves/spline.h"
#include "geometry/subdivision/point.h"
#include "geometry/subdivision/surface.h"
#include "model/craft.h"
#include "model/marker.h"
#include "model/undo.h"
#include "platform/busy_cursor.h"

namespace {

constexpr float MarkerPointTolerance = 1e-4f;
constexpr float AlignTolerance = 1e-5f;

std::vector<TVeskSubdivisionControlPoint*> SelectedPoints(const TVeskSubdivisionSurface& Surface) {
  std::vector<TVeskSubdivisionControlPoint*> Points;
  for (int i = 0; i < Surface.FGetNumberOfSelectedControlPoints(); ++i)
    Points.push_back(Surface.FGetSelectedControlPoint(i));
  return Points;
}

// P with the ticked coordinates taken from Source.
T3DCoordinate TakeTicked(T3DCoordinate P, const T3DCoordinate& Source, const TVeskAxisTicks& Ticks) {
  if (Ticks.X) P.X = Source.X;
  if (Ticks.Y) P.Y = Source.Y;
  if (Ticks.Z) P.Z = Source.Z;
  return P;
}

// Points by identity: a collapse may delete other points of the selection, and
// what is left of them then is no pointer to follow.
std::vector<uint64_t> SelectedSerials(const TVeskSubdivisionSurface& Surface) {
  std::vector<uint64_t> Serials;
  for (int i = 0; i < Surface.FGetNumberOfSelectedControlPoints(); ++i)
    Serials.push_back(Surface.FGetSelectedControlPoint(i)->Serial());
  return Serials;
}

// A deleted point leaves the selection before it goes, so a point still found
// there is alive.
TVeskSubdivisionControlPoint* SelectedPoint(const TVeskSubdivisionSurface& Surface, uint64_t Serial) {
  for (int i = 0; i < Surface.FGetNumberOfSelectedControlPoints(); ++i)
    if (Surface.FGetSelectedControlPoint(i)->Serial() == Serial) return Surface.FGetSelectedControlPoint(i);
  return nullptr;
}

bool IsNear(const T3DCoordinate& P, const std::vector<T3DCoordinate>& Taken,
            const TVeskSubdivisionSurface& Surface) {
  for (const T3DCoordinate& Q : Taken)
    if (PointDistance(P, Q) < MarkerPointTolerance) return true;
  for (const TVeskSubdivisionControlPoint* Point : Surface.ControlPoints())
    if (PointDistance(P, Point->FGetCoordinate()) < MarkerPointTolerance) return true;
  return false;
}

}  // namespace

using edit_detail::BringBackActivePoint;
using edit_detail::PutActivePointAside;

TVeskSubdivisionControlPoint* TVeskEdit::AddPoint() {
  TVeskSubdivisionSurface& Surface = Model.GetSurface();
  TVeskSubdivisionControlPoint* Point = Surface.AddControlPoint(T3DCoordinate{0, 0, 0});
  for (int i = Surface.FGetNumberOfSelectedControlPoints() - 1; i >= 0; --i)
    Surface.FGetSelectedControlPoint(i)->FSetSelected(false);
  Point->FSetSelected(true);
  Model.SetActiveControlPoint(Point);
  Model.SetFileChanged(true);
  Model.Redraw();
  FireGeometryInfo();
  return Point;
}

void TVeskEdit::PointCollapse() {
  TVeskSubdivisionSurface& Surface = Model.GetSurface();
  TVeskProvisionalUndo Undo(Model, Userstring(160));
  TBusyCursor Busy;
  uint64_t Active = PutActivePointAside(Model);
  int Collapsed = 0;
  for (const uint64_t Serial : SelectedSerials(Surface)) {
    TVeskSubdivisionControlPoint* Point = SelectedPoint(Surface, Serial);
    if (!Point || Point->Locked || Point->FGetNumberOfEdges() != 2) continue;
    // A point that is collapsed stops being the active one, even should it stay.
    if (Serial == Active) Active = 0;
    const int Before = Surface.FGetNumberOfControlPoints();
    Point->Collapse();
    // A point the net cannot do without stays.
    if (Surface.FGetNumberOfControlPoints() < Before) ++Collapsed;
  }
  BringBackActivePoint(Model, Active);
  Undo.Settle(Collapsed > 0);
  if (Collapsed > 0) GeometryChanged(true);
}

void TVeskEdit::CopyValues() {
  const std::vector<TVeskSubdivisionControlPoint*> Points = SelectedPoints(Model.GetSurface());
  if (Points.size() < 2 || !Dialogs || !Dialogs->ExecuteCopyValues(CopyValuesTicks)) return;
  CreateUndoObject(Model, Userstring(483), true);
  TBusyCursor Busy;
  const T3DCoordinate Source = Points.front()->FGetCoordinate();
  for (size_t i = 1; i < Points.size(); ++i)
    Points[i]->FSetCoordinate(TakeTicked(Points[i]->FGetCoordinate(), Source, CopyValuesTicks));
  GeometryChanged(false);
}

void TVeskEdit::PointFromMarkers() {
  TVeskSubdivisionSurface& Surface = Model.GetSurface();
  TBusyCursor Busy;
  std::vector<T3DCoordinate> Taken;
  for (TVeskCraftBase* Item : Model.SelectedMarkers) {
    const TVeskSpline& Curve = static_cast<TVeskMarker*>(Item)->GetCurve();
    for (int32_t i = 0; i < Curve.FGetNumberOfPoints(); ++i) {
      const T3DCoordinate P = Curve.FGetPoint(i);
      if (!IsNear(P, Taken, Surface)) Taken.push_back(P);
    }
  }
  if (Taken.empty()) return;
  CreateUndoObject(Model, Userstring(482), true);
  for (const T3DCoordinate& P : Taken) Surface.AddControlPoint(P);
  Model.SetFileChanged(true);
  Model.Redraw();
  FireGeometryInfo();
}

void TVeskEdit::RemoveUnusedPoints() {
  TVeskSubdivisionSurface& Surface = Model.GetSurface();
  const int Before = Surface.FGetNumberOfControlPoints();
  int Removed = 0;
  {
    TVeskProvisionalUndo Undo(Model, Userstring(161));
    TBusyCursor Busy;
    const uint64_t Active = PutActivePointAside(Model);
    // A point's wire edges take the loose points at their other ends with it: the
    // walk follows the shrinking list (revisiting a kept point is harmless).
    for (int i = Before - 1; i >= 0; i = std::min(i, Surface.FGetNumberOfControlPoints()) - 1) {
      TVeskSubdivisionControlPoint* Point = Surface.FGetControlPoint(i);
      if (Point->FGetNumberOfFaces() == 0) Point->Delete();
    }
    BringBackActivePoint(Model, Active);
    Removed = Before - Surface.FGetNumberOfControlPoints();
    Undo.Settle(Removed > 0);
    if (Removed == 0) return;
    GeometryChanged(true);
  }
  ShowMessageDialog(std::to_string(Removed) + " " + Userstring(162), mtInformation, {mbOK});
}

void TVeskEdit::InsertPlane() {
  T3DCoordinate Min, Max;
  Model.Extents(Min, Max);
  TVeskInsertPlaneValues Values;
  if (!Dialogs || !Dialogs->ExecuteInsertPlane(Min, Max, Values)) return;
  TVeskProvisionalUndo Undo(Model, Userstring(163));
  TBusyCursor Busy;
  TVeskSubdivisionSurface& Surface = Model.GetSurface();
  const int Before = Surface.FGetNumberOfControlPoints();
  Surface.InsertPlanePoints(PrincipalPlane(Values.Kind, Values.Distance), Values.AddControlCurve);
  const bool Inserted = Surface.FGetNumberOfControlPoints() > Before;
  Undo.Settle(Inserted);
  if (Inserted) GeometryChanged(true);
}

void TVeskEdit::SetLocked(bool Locked) {
  const std::vector<TVeskSubdivisionControlPoint*> Points = SelectedPoints(Model.GetSurface());
  bool Applies = false;
  for (const TVeskSubdivisionControlPoint* Point : Points) Applies = Applies || Point->Locked != Locked;
  if (!Applies) return;
  CreateUndoObject(Model, Userstring(Locked ? 167 : 168), true);
  TBusyCursor Busy;
  for (TVeskSubdivisionControlPoint* Point : Points) Point->FSetLocked(Locked);
  // Refreshes the control-point window.
  Model.SetActiveControlPoint(Model.GetActiveControlPoint());
  Model.Redraw();
  Model.SetFileChanged(true);
}

void TVeskEdit::PointsLock() { SetLocked(true); }
void TVeskEdit::PointsUnlock() { SetLocked(false); }

void TVeskEdit::PointsUnlockAll() {
  TVeskSubdivisionSurface& Surface = Model.GetSurface();
  const int Locked = Surface.FGetNumberOfLockedPoints();
  if (Locked == 0) return;
  CreateUndoObject(Model, Userstring(169), true);
  {
    TBusyCursor Busy;
    for (TVeskSubdivisionControlPoint* Point : Surface.ControlPoints()) Point->FSetLocked(false);
    Model.SetActiveControlPoint(Model.GetActiveControlPoint());
    Model.Redraw();
  }
  ShowMessageDialog(std::to_string(Locked) + " " + Userstring(170) + ".", mtInformation, {mbOK});
  Model.SetFileChanged(true);
}

void TVeskEdit::PointAlign() {
  const std::vector<TVeskSubdivisionControlPoint*> Points = SelectedPoints(Model.GetSurface());
  if (Points.size() < 3) return;
  bool AnyUnlocked = false;
  for (size_t i = 1; i + 1 < Points.size(); ++i) AnyUnlocked = AnyUnlocked || !Points[i]->Locked;
  if (!AnyUnlocked) {
    ShowMessageDialog(Userstring(172) + ".", mtError, {mbOK});
    return;
  }
  TVeskAxisTicks Ticks;
  if (!Dialogs || !Dialogs->ExecutePointAlign(Ticks)) return;
  TVeskProvisionalUndo Undo(Model, Userstring(171));
  TBusyCursor Busy;
  const T3DCoordinate First = Points.front()->FGetCoordinate();
  const T3DCoordinate Last = Points.back()->FGetCoordinate();
  int Moved = 0;
  for (size_t i = 1; i + 1 < Points.size(); ++i) {
    TVeskSubdivisionControlPoint* Point = Points[i];
    if (Point->Locked) continue;
    const T3DCoordinate P = Point->FGetCoordinate();
    const T3DCoordinate Target = TakeTicked(P, ProjectOnLine(P, First, Last), Ticks);
    if (PointDistance(P, Target) <= AlignTolerance) continue;
    Point->FSetCoordinate(Target);
    ++Moved;
  }
  Undo.Settle(Moved > 0);
  // The moved points make the stations, hydrostatics and the rest stale.
  if (Moved > 0) GeometryChanged(false);
}
