// The selection commands, and the commands on markers, critical points and flow
// lines.

#include <string>

#include "editing/edit.h"
#include "foundation/message_dialog.h"
#include "foundation/user_strings.h"
#include "geometry/subdivision/control_curve.h"
#include "geometry/curves/spline.h"
#include "geometry/subdivision/edge.h"
#include "geometry/subdivision/face.h"
#include "geometry/subdivision/layer.h"
#include "geometry/subdivision/point.h"
#include "geometry/subdivision/surface.h"
#include "model/craft.h"
#include "model/craft_base.h"
#include "model/critical_point.h"
#include "model/display.h"
#include "model/flowline.h"
#include "model/marker.h"
#include "model/undo.h"
#include "viewport/viewport.h"

namespace {

// Deleting an item takes it out of List, so the walk goes from the last.
void DeleteItems(TFasterList<TVeskCraftBase>& List) {
  for (int i = List.Count() - 1; i >= 0; --i) List.GetItem(i)->Delete();
}

}  // namespace

void TVeskEdit::SelectAll() {
  TVeskSubdivisionSurface& Surface = Model.GetSurface();
  if (Model.GetDisplay().GetShowInteriorEdges())
    for (TVeskSubdivisionLayer* Layer : Surface.Layers())
      if (Layer->FGetVisible())
        for (TVeskSubdivisionControlFace* Face : Layer->Faces()) Face->FSetSelected(true);
  for (TVeskSubdivisionControlEdge* Edge : Surface.ControlEdges())
    if (Edge->FGetVisible()) Edge->FSetSelected(true);
  for (TVeskSubdivisionControlPoint* Point : Surface.ControlPoints())
    if (Point->FGetVisible()) Point->FSetSelected(true);
  for (TVeskSubdivisionControlCurve* Curve : Surface.ControlCurves())
    if (Curve->FGetVisible()) Curve->FSetSelected(true);
  for (TVeskCraftBase* Item : Model.Markers)
    if (static_cast<TVeskMarker*>(Item)->Visible) Item->SetSelected(true);
  for (TVeskCraftBase* Item : Model.Flowlines)
    if (static_cast<TVeskFlowline*>(Item)->GetVisible()) Item->SetSelected(true);
  Model.Redraw();
}

void TVeskEdit::DeselectAll() {
  Model.GetSurface().ClearSelection();
  Model.SetActiveControlPoint(nullptr);
  for (TFasterList<TVeskCraftBase>* List : {&Model.SelectedFlowlines, &Model.SelectedMarkers})
    for (int i = List->Count() - 1; i >= 0; --i) List->GetItem(i)->SetSelected(false);
  Model.Redraw();
}

void TVeskEdit::Delete() {
  const int Count = Model.GetSelectedItemCount();
  if (Count == 0) return;
  const std::string Text = Userstring(173) + " " + std::to_string(Count) + " " + Userstring(174) + "?";
  if (ShowMessageDialog(Text, mtWarning, {mbYes, mbNo}) != mrYes) return;
  const bool NetSelected = Model.GetSelectedControlPointCount() + Model.GetSelectedControlEdgeCount() +
                               Model.GetSelectedControlFaceCount() >
                           0;
  CreateUndoObject(Model, Userstring(175), true);
  DeleteItems(Model.SelectedFlowlines);
  DeleteItems(Model.SelectedMarkers);
  // Before the points go, so that the model never holds a deleted active point.
  Model.SetActiveControlPoint(nullptr);
  Model.GetSurface().DeleteSelected();
  if (NetSelected) Model.SetBuild(false);
  Model.SetFileChanged(true);
  Model.Redraw();
  FireGeometryInfo();
}

// ---- markers, critical points and flow lines --------------------------------------------------

void TVeskEdit::AddMarker(TVeskMarker* Marker) { Marker->GetOwnerList()->Add(Marker); }

void TVeskEdit::DeleteMarkers() {
  if (ShowMessageDialog(Userstring(143), mtConfirmation, {mbYes, mbNo}) != mrYes) return;
  CreateUndoObject(Model, Userstring(144), true);
  ClearMarkers();
  Model.SetFileChanged(true);
  FitOrRepaintViews();
}

void TVeskEdit::ClearMarkers() {
  DeleteItems(Model.Markers);
  Model.SelectedMarkers.Clear();
}

void TVeskEdit::FitOrRepaintViews() {
  for (TVeskViewport* Viewport : Model.GetViewports()) {
    if (Viewport->GetZoom() == 1.0f)
      Viewport->ZoomExtents();
    else
      Viewport->Invalidate();
  }
}

TVeskCriticalPoint* TVeskEdit::AddCriticalPoint() {
  TVeskCriticalPoint* Point = TVeskCraftBase::Make<TVeskCriticalPoint>(&Model);
  Model.CriticalPoints.Add(Point);
  Model.SetFileChanged(true);
  if (Model.GetDisplay().GetShowCriticalPoints()) Model.Redraw();
  return Point;
}

void TVeskEdit::AddFlowline(const T2DCoordinate& Point, uint8_t ViewType) {
  TVeskProvisionalUndo Undo(Model, Userstring(130));
  TVeskFlowline* Flowline = TVeskCraftBase::Make<TVeskFlowline>(&Model);
  Flowline->StartPoint = Point;
  Flowline->ViewType = ViewType;
  Model.Flowlines.Add(Flowline);
  Flowline->Rebuild();
  if (Flowline->GetCurve().FGetNumberOfPoints() == 0) {
    Flowline->Delete();
    Undo.Settle(false);
    return;
  }
  Model.SetFileChanged(true);
  Undo.Settle(true);
  Model.Redraw();
}
