// The commands on control edges.

#include <vector>

#include "editing/edit.h"
#include "editing/edit_support.h"
#include "foundation/message_dialog.h"
#include "foundation/unit_conversion.h"
#include "foundation/user_strings.h"
#include "geometry/subdivision/surface.h"
#include "model/craft.h"
#include "model/project_settings.h"
#include "model/undo.h"
#include "platform/busy_cursor.h"

namespace {

// Taken before the change, which alters the selection as it goes.
std::vector<TVeskSubdivisionControlEdge*> SelectedEdges(const TVeskSubdivisionSurface& Surface) {
  std::vector<TVeskSubdivisionControlEdge*> Edges;
  for (int i = 0; i < Surface.FGetNumberOfSelectedControlEdges(); ++i)
    Edges.push_back(Surface.FGetSelectedControlEdge(i));
  return Edges;
}

bool InNet(const TVeskSubdivisionControlEdge* Edge) { return Edge->FGetIndex() >= 0; }

}  // namespace

void TVeskEdit::EdgeCollapse() {
  TVeskSubdivisionSurface& Surface = Model.GetSurface();
  const std::vector<TVeskSubdivisionControlEdge*> Edges = SelectedEdges(Surface);
  if (Edges.empty()) return;
  TVeskProvisionalUndo Undo(Model, Userstring(73));
  int Collapsed = 0;
  {
    TBusyCursor Busy;
    // A collapse takes neighbouring points, and with them other listed edges, out
    // of the net: the list stays readable until the walk is over.
    TVeskSurfaceOperation Operation(Surface);
    edit_detail::TActivePointAside Active(Model);
    for (auto Edge = Edges.rbegin(); Edge != Edges.rend(); ++Edge) {
      if (!InNet(*Edge) || (*Edge)->FGetNumberOfFaces() < 2) continue;
      (*Edge)->Collapse();
      // An edge whose ends cannot spare it stays.
      if (!InNet(*Edge)) ++Collapsed;
    }
  }
  Undo.Settle(Collapsed > 0);
  if (Collapsed > 0) GeometryChanged(true);
}

void TVeskEdit::NewEdge() {
  TVeskSubdivisionSurface& Surface = Model.GetSurface();
  if (Surface.FGetNumberOfSelectedControlPoints() < 2) return;
  TVeskProvisionalUndo Undo(Model, Userstring(74));
  const int Before = Surface.FGetNumberOfControlEdges();
  {
    TBusyCursor Busy;
    Surface.ConnectSelectedPoints();
  }
  const bool Added = Surface.FGetNumberOfControlEdges() > Before;
  Undo.Settle(Added);
  if (Added) GeometryChanged(true);
}

void TVeskEdit::EdgeCrease() {
  const std::vector<TVeskSubdivisionControlEdge*> Edges = SelectedEdges(Model.GetSurface());
  if (Edges.empty()) return;
  CreateUndoObject(Model, Userstring(75), true);
  for (TVeskSubdivisionControlEdge* Edge : Edges) Edge->FSetCrease(!Edge->Crease);
  GeometryChanged(false);
}

void TVeskEdit::EdgeExtrude() {
  TVeskSubdivisionSurface& Surface = Model.GetSurface();
  T3DCoordinate Vector{0, 0, 0};
  const std::string Unit = LengthUnitText(Model.GetProjectSettings().GetUnits());
  if (!Dialogs || !Dialogs->ExecuteExtrusionVector(Unit, Vector)) return;
  TVeskProvisionalUndo Undo(Model, Userstring(76));
  TFasterList<TVeskSubdivisionControlEdge> Boundary;
  for (int i = Surface.FGetNumberOfSelectedControlEdges() - 1; i >= 0; --i)
    if (Surface.FGetSelectedControlEdge(i)->FGetNumberOfFaces() == 1) Boundary.Add(Surface.FGetSelectedControlEdge(i));
  for (int i = Surface.FGetNumberOfSelectedControlEdges() - 1; i >= 0; --i)
    Surface.FGetSelectedControlEdge(i)->FSetSelected(false);
  if (Boundary.Count() == 0) {
    Undo.Settle(false);
    ShowMessageDialog(Userstring(77), mtError, {mbOK});
    return;
  }
  {
    TBusyCursor Busy;
    // Afterwards the list holds the new outer edges.
    Surface.ExtrudeEdges(Boundary, Vector);
  }
  for (TVeskSubdivisionControlEdge* Edge : Boundary) Edge->FSetSelected(true);
  Undo.Settle(true);
  GeometryChanged(true);
}

void TVeskEdit::EdgeSplit() {
  const std::vector<TVeskSubdivisionControlEdge*> Edges = SelectedEdges(Model.GetSurface());
  if (Edges.empty()) return;
  TVeskProvisionalUndo Undo(Model, Userstring(78));
  TVeskSubdivisionControlPoint* Last = nullptr;
  {
    TBusyCursor Busy;
    for (auto Edge = Edges.rbegin(); Edge != Edges.rend(); ++Edge) {
      (*Edge)->FSetSelected(false);
      const T3DCoordinate Middle =
          PointMidpoint((*Edge)->StartPoint->FGetCoordinate(), (*Edge)->EndPoint->FGetCoordinate());
      Last = (*Edge)->InsertControlPoint(Middle);
      Last->FSetSelected(true);
    }
  }
  Model.SetActiveControlPoint(Last);
  Undo.Settle(true);
  GeometryChanged(true);
}
