// Rotating, scaling and moving points or the whole model, putting the hull on the
// base line, and the hull-form transformation.

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "editing/edit.h"
#include "editing/edit_support.h"
#include "foundation/message_dialog.h"
#include "foundation/unit_conversion.h"
#include "foundation/user_strings.h"
#include "foundation/vector_math.h"
#include "geometry/subdivision/surface.h"
#include "model/craft.h"
#include "model/craft_base.h"
#include "model/project_settings.h"
#include "model/undo.h"
#include "platform/busy_cursor.h"
#include "viewport/viewport.h"

namespace {

using edit_detail::CRLF;
using TPointSet = TFasterList<TVeskSubdivisionControlPoint>;

// How a transformation ends when the user backs out: nothing stays selected.
void DropPointSelection(TVeskCraft& Model) {
  TVeskSubdivisionSurface& Surface = Model.GetSurface();
  for (int i = Surface.FGetNumberOfSelectedControlPoints() - 1; i >= 0; --i)
    Surface.FGetSelectedControlPoint(i)->FSetSelected(false);
  for (TVeskViewport* Viewport : Model.GetViewports()) Viewport->Refresh();
}

// The points a transformation works on: the active point and those of the
// selected points, edges and faces, or else those of the layers the user ticks.
// False when the user backed out, or chose nothing.
bool AskPointSet(TVeskEdit& Edit, TPointSet& Points) {
  TVeskCraft& Model = Edit.Model;
  if (TVeskSubdivisionControlPoint* Active = Model.GetActiveControlPoint()) Points.AddSorted(Active);
  int Locked = 0;
  Model.GetSurface().CollectSelectedControlPoints(Points, Locked);
  if (Points.Count() == 0) {
    TVeskLayerSelection Selection;
    if (!Edit.Dialogs || !Edit.Dialogs->ExecuteSelectLayers(Model, slmPoints, Selection)) {
      DropPointSelection(Model);
      return false;
    }
    Points = Selection.Points;
  }
  if (Points.Count() == 0) return false;
  Locked = 0;
  for (const TVeskSubdivisionControlPoint* Point : Points) Locked += Point->Locked;
  if (Locked > 0 && ShowMessageDialog(Userstring(86) + CRLF + Userstring(87), mtWarning, {mbYes, mbNo}) != mrYes) {
    DropPointSelection(Model);
    return false;
  }
  return true;
}

// The point set, then the three values of the rotate dialog under Caption and
// UnitText, starting from what Values holds. False when the user backed out.
bool AskTransformation(TVeskEdit& Edit, TPointSet& Points, int Caption, const std::string& UnitText,
                       T3DCoordinate& Values) {
  if (!AskPointSet(Edit, Points)) return false;
  if (!Edit.Dialogs || !Edit.Dialogs->ExecuteRotate(Userstring(Caption), UnitText, Values)) {
    DropPointSelection(Edit.Model);
    return false;
  }
  return true;
}

bool HoldsEveryPoint(const TVeskCraft& Model, const TPointSet& Points) {
  return Points.Count() == Model.GetSurface().FGetNumberOfControlPoints();
}

// Change under an accepted undo entry (user text UndoText) and the hourglass; the
// active point, when it took part, is made active again afterwards (refreshing
// the control-point window), also when the change fails.
template <class TChange>
void Transform(TVeskCraft& Model, const TPointSet& Points, int UndoText, TChange&& Change) {
  CreateUndoObject(Model, Userstring(UndoText), true);
  TVeskSubdivisionControlPoint* Active = Model.GetActiveControlPoint();
  const edit_detail::TFinally ActiveAgain([&] {
    if (Active && Points.IndexOf(Active) >= 0) Model.SetActiveControlPoint(Active);
  });
  TBusyCursor Busy;
  Change();
  Model.SetFileChanged(true);
}

// Every unlocked point of the set through Change; the hull is then built anew.
template <class TChange>
void ChangeUnlockedPoints(TVeskCraft& Model, const TPointSet& Points, TChange&& Change) {
  for (TVeskSubdivisionControlPoint* Point : Points)
    if (!Point->Locked) Point->FSetCoordinate(Change(Point->FGetCoordinate()));
  Model.SetBuild(false);
  Model.Redraw();
}

}  // namespace

void TVeskEdit::RotateModel() {
  TPointSet Points;
  T3DCoordinate Angles{0, 0, 0};
  if (!AskTransformation(*this, Points, 88, AngleUnitText(Model.GetProjectSettings().GetUnits()), Angles)) return;
  Transform(Model, Points, 89, [&] {
    // Sines and cosines of the three angles, formed once for points and markers alike.
    float Sin[3], Cos[3];
    const float Degrees[3] = {Angles.X, Angles.Y, Angles.Z};
    for (int i = 0; i < 3; ++i) {
      const long double Radians = Degrees[i] * std::numbers::pi_v<long double> / 180;
      Sin[i] = static_cast<float>(std::sin(Radians));
      Cos[i] = static_cast<float>(std::cos(Radians));
    }
    ChangeUnlockedPoints(Model, Points, [&](const T3DCoordinate& P) {
      return RotatePoint(P, Sin[0], Cos[0], Sin[1], Cos[1], Sin[2], Cos[2]);
    });
    // Asked with the turned hull in view.
    if (!HoldsEveryPoint(Model, Points) || !Model.AskAdjustMarkers()) return;
    for (TVeskCraftBase* Marker : Model.Markers) Marker->Rotate(Sin[0], Cos[0], Sin[1], Cos[1], Sin[2], Cos[2]);
    Model.Redraw();
  });
}

void TVeskEdit::ScaleModel() {
  TPointSet Points;
  T3DCoordinate Factors{1, 1, 1};
  if (!AskTransformation(*this, Points, 90, "", Factors)) return;
  if (!ScaleFactorsValid(Factors)) {
    ShowMessageDialog(ScaleFactorsZeroText, mtError, {mbOK});
    return;
  }
  Transform(Model, Points, 91, [&] {
    if (HoldsEveryPoint(Model, Points)) {
      ScaleWholeModel(Factors, false, Model.AskAdjustMarkers());
      return;
    }
    ChangeUnlockedPoints(Model, Points, [&](const T3DCoordinate& P) {
      return SetCoordinate(P.X * Factors.X, P.Y * Factors.Y, P.Z * Factors.Z);
    });
  });
}

void TVeskEdit::MoveModel() {
  TPointSet Points;
  T3DCoordinate Vector{0, 0, 0};
  if (!AskTransformation(*this, Points, 92, LengthUnit(), Vector)) return;
  Transform(Model, Points, 93, [&] {
    if (HoldsEveryPoint(Model, Points)) {
      MoveWholeModel(Vector, false, Model.AskAdjustMarkers());
      return;
    }
    ChangeUnlockedPoints(Model, Points, [&](const T3DCoordinate& P) { return AddVector(P, Vector); });
  });
}

void TVeskEdit::PutAtBaseline() {
  T3DCoordinate Min, Max;
  Model.HullExtents(Min, Max);
  if (!(std::fabs(Min.Z) > 1e-5f)) return;
  CreateUndoObject(Model, Userstring(93), true);
  TBusyCursor Busy;
  MoveWholeModel(SetCoordinate(0, 0, -Min.Z), true, true);
}

void TVeskEdit::MoveWholeModel(const T3DCoordinate& Vector, bool IncludeLocked, bool AdjustMarkers) {
  Model.MoveWholeModel(Vector, IncludeLocked, AdjustMarkers);
}

void TVeskEdit::ScaleWholeModel(const T3DCoordinate& Factors, bool IncludeLocked, bool AdjustMarkers) {
  Model.ScaleWholeModel(Factors, IncludeLocked, AdjustMarkers);
}

void TVeskEdit::HullformTransformation() {
  if (!Model.GetProjectSettings().GetMainParticularsSet()) {
    ShowMessageDialog(Userstring(96) + "!", mtError, {mbOK});
    return;
  }
  TVeskProvisionalUndo Undo(Model, Userstring(159));
  edit_detail::TUndoEntriesSince DialogSteps(Model);
  bool Modified = false;
  const bool Accepted = Dialogs && Dialogs->ExecuteHullformTransformation(Model, Modified);
  // The dialog's own steps are part of this one entry.
  DialogSteps.Drop();
  if (Accepted) Undo.Settle(Modified);
  else if (Modified) Undo.Restore();
  else Undo.Settle(false);
  // A kept change is one of the hull, whatever the window told the model itself.
  if (Accepted && Modified) GeometryChanged(false);
}
