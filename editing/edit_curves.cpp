// The commands on control curves, and the stations, buttocks, waterlines and
// diagonals of the model.

#include <cmath>
#include <cstdint>
#include <memory>

#include "editing/edit.h"
#include "foundation/user_strings.h"
#include "geometry/curves/spline.h"
#include "geometry/subdivision/surface.h"
#include "model/craft.h"
#include "model/display.h"
#include "model/intersection.h"
#include "model/marker.h"
#include "model/undo.h"
#include "platform/busy_cursor.h"

namespace {

constexpr float DuplicateTolerance = 1e-5f;

// The plane of an intersection of Kind at Distance; a diagonal is y + z = Distance
// with its normal of unit length.
TVeskPlane IntersectionPlane(uint8_t Kind, float Distance) {
  const long double Root2 = std::sqrt(2.0L);
  const float Diagonal = static_cast<float>(1.0L / Root2);
  switch (Kind) {
    case fiStation: return TVeskPlane{1, 0, 0, -Distance};
    case fiButtock: return TVeskPlane{0, 1, 0, -Distance};
    case fiWaterline: return TVeskPlane{0, 0, 1, -Distance};
    default: return TVeskPlane{0, Diagonal, Diagonal, static_cast<float>(-Distance / Root2)};
  }
}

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
    const TVeskAddIntersection Add = [this](uint8_t Kind, float Distance) { return AddIntersection(Kind, Distance); };
    // The dialog edits the lists as it goes; anything but its close button undoes that.
    if (Dialogs && Dialogs->ExecuteIntersections(Model, Add))
      Undo.Settle(true);
    else
      Undo.Restore();
  }
  Model.InvalidateHydrostatics();
  if (Model.GetDisplay().GetShowHydrostaticData()) Model.Redraw();
}

TVeskIntersection* TVeskEdit::AddIntersection(uint8_t Kind, float Distance) {
  TFasterList<TVeskIntersection>* List = Model.IntersectionList(Kind);
  if (!List) return nullptr;
  const TVeskPlane Plane = IntersectionPlane(Kind, Distance);
  for (const TVeskIntersection* Existing : *List)
    if (std::fabs(Existing->Plane.d - Plane.d) <= DuplicateTolerance) return nullptr;
  auto Intersection = std::make_unique<TVeskIntersection>(&Model);
  Intersection->IntersectionType = Kind;
  Intersection->Plane = Plane;
  {
    TBusyCursor Busy;
    Intersection->Rebuild();
  }
  if (Intersection->GetCount() == 0) return nullptr;
  TVeskIntersection* Added = Intersection.release();
  InsertIntersection(Added);
  Added->DrawInAllViewports();
  return Added;
}

void TVeskEdit::InsertIntersection(TVeskIntersection* Intersection) {
  TFasterList<TVeskIntersection>* List = Model.IntersectionList(Intersection->IntersectionType);
  if (!List) return;
  const auto Distance = [](const TVeskIntersection* Item) { return -Item->Plane.d; };
  bool Ordered = true;
  for (int i = 1; i < List->Count() && Ordered; ++i) Ordered = Distance((*List)[i - 1]) <= Distance((*List)[i]);
  if (Ordered) {
    // Where the exchange sort below would take it, without its square of steps (a
    // range of stations is added one by one).
    int At = List->Count();
    while (At > 0 && Distance(Intersection) < Distance((*List)[At - 1])) --At;
    List->Insert(At, Intersection);
    return;
  }
  List->Add(Intersection);
  // Ascending distance: each place takes the nearest of those after it.
  for (int i = 0; i + 1 < List->Count(); ++i)
    for (int j = i + 1; j < List->Count(); ++j)
      if (Distance((*List)[j]) < Distance((*List)[i])) List->Exchange(i, j);
}
