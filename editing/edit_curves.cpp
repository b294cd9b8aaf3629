// The commands on control curves, and the intersections dialog.

#include <cstdint>

#include "editing/edit.h"
#include "foundation/user_strings.h"
#include "geometry/curves/spline.h"
#include "geometry/subdivision/surface.h"
#include "model/craft.h"
#include "model/display.h"
#include "model/intersection.h"
#include "model/marker.h"
#include "model/undo.h"

namespace {

// The selected control edges not on a control curve yet.
TFasterList<TVeskSubdivisionEdge> FreeSelectedEdges(const TVeskSubdivisionSurface& Surface) {
  TFasterList<TVeskSubdivisionEdge> Edges;
  for (int i = 0; i < Surface.FGetNumberOfSelectedControlEdges(); ++i)
    if (!Surface.FGetSelectedControlEdge(i)->Curve) Edges.Add(Surface.FGetSelectedControlEdge(i));
  return Edges;
}

}  // namespace

void TVeskEdit::NewCurve() {
  TVeskSubdivisionSurface& Surface = Model.GetSurface();
  TFasterList<TVeskSubdivisionEdge> Edges = FreeSelectedEdges(Surface);
  if (Edges.Count() == 0) return;
  CreateUndoObject(Model, Userstring(72), true);
  TVeskPointChains Chains;
  Surface.ExtractPointChains(Edges, Chains);
  for (const TFasterList<TVesksubdivisionPoint>& Chain : Chains) {
    if (Chain.Count() < 2) continue;
    auto* Curve = new TVeskSubdivisionControlCurve(&Surface);
    Surface.AddControlCurve(Curve);
    for (TVesksubdivisionPoint* P : Chain) Curve->AddPoint(static_cast<TVeskSubdivisionControlPoint*>(P));
    Curve->AttachToEdges();
  }
  for (int i = Surface.FGetNumberOfSelectedControlEdges() - 1; i >= 0; --i)
    Surface.FGetSelectedControlEdge(i)->FSetSelected(false);
  TVeskDisplay& Display = Model.GetDisplay();
  if (Display.GetShowControlCurves())
    Model.Redraw();
  else
    Display.SetShowControlCurves(true);
  Model.SetFileChanged(true);
  FireGeometryInfo();
}

void TVeskEdit::ConvertToMarker() {
  TVeskSubdivisionSurface& Surface = Model.GetSurface();
  if (Surface.FGetNumberOfSelectedControlCurves() == 0) return;
  // A curve's spline follows the refined surface: a net changed since it was built
  // would give the markers the shape of before.
  if (!Surface.FGetBuild()) Surface.Rebuild();
  for (int i = 0; i < Surface.FGetNumberOfSelectedControlCurves(); ++i) {
    TVeskMarker* Marker = TVeskCraftBase::Make<TVeskMarker>(&Model);
    Marker->GetCurve().Assign(*Surface.FGetSelectedControlCurve(i)->Spline);
    Marker->GetCurve().ShowCurvature = false;
    AddMarker(Marker);
  }
  Model.SetBuild(false);
  Model.SetFileChanged(true);
  TVeskDisplay& Display = Model.GetDisplay();
  if (Display.GetShowMarkers())
    Model.Redraw();
  else
    Display.SetShowMarkers(true);
}

void TVeskEdit::IntersectionDialog() {
  {
    TVeskProvisionalUndo Undo(Model, Userstring(370));
    const TVeskAddIntersection Add = [this](uint8_t Kind, float Distance) {
      return AddIntersection(static_cast<TVeskIntersectionType>(Kind), Distance);
    };
    // The dialog edits the lists as it goes; anything but its close button undoes that.
    if (Dialogs && Dialogs->ExecuteIntersections(Model, Add))
      Undo.Settle(true);
    else
      Undo.Restore();
  }
  Model.InvalidateHydrostatics();
  if (Model.GetDisplay().GetShowHydrostaticData()) Model.Redraw();
}
