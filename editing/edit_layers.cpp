// The commands on layers.

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "editing/edit.h"
#include "editing/edit_support.h"
#include "foundation/geometry_utils.h"
#include "foundation/message_dialog.h"
#include "foundation/user_strings.h"
#include "geometry/subdivision/surface.h"
#include "model/craft.h"
#include "model/preferences.h"
#include "model/undo.h"
#include "platform/busy_cursor.h"

namespace {

using edit_detail::TFacePool;
using TFaceGroup = std::vector<TVeskSubdivisionControlFace*>;

// The selected faces, else those of the visible layers.
std::vector<TVeskSubdivisionControlFace*> GroupingPool(const TVeskSubdivisionSurface& Surface) {
  std::vector<TVeskSubdivisionControlFace*> Faces;
  for (int i = 0; i < Surface.FGetNumberOfSelectedControlFaces(); ++i)
    Faces.push_back(Surface.FGetSelectedControlFace(i));
  if (!Faces.empty()) return Faces;
  for (const TVeskSubdivisionLayer* Layer : Surface.Layers())
    if (Layer->FGetVisible()) Faces.insert(Faces.end(), Layer->Faces().begin(), Layer->Faces().end());
  return Faces;
}

// First and the faces of the pool joined to it across edges that are no crease,
// depth first: a face's sides from the one joining its last and first point on,
// each face met on a side taken out of the pool and followed at once. The walk
// keeps its own stack, so a net of any size is grouped.
TFaceGroup ConnectedFaces(TFacePool& Pool, TVeskSubdivisionControlFace* First, int Group) {
  struct TVisit {
    const TVeskSubdivisionControlFace* Face;
    int Side;       // how many sides are done
    int Neighbour;  // how many faces of the current side are done
  };
  TFaceGroup Faces{First};
  std::vector<TVisit> Path{{First, 0, 0}};
  while (!Path.empty()) {
    TVisit& Visit = Path.back();
    const int Count = Visit.Face->FGetNumberOfPoints();
    if (Visit.Side >= Count) {
      Path.pop_back();
      continue;
    }
    const TVeskSubdivisionControlEdge* Side = Visit.Face->SideEdge((Visit.Side + Count - 1) % Count);
    if (!Side || Side->Crease || Visit.Neighbour >= Side->FGetNumberOfFaces()) {
      ++Visit.Side;
      Visit.Neighbour = 0;
      continue;
    }
    auto* Other = static_cast<TVeskSubdivisionControlFace*>(Side->FGetFace(Visit.Neighbour++));
    if (!Pool.Take(Other, Group)) continue;
    Faces.push_back(Other);
    Path.push_back({Other, 0, 0});
  }
  return Faces;
}

// The one layer all the faces lie on, else nullptr.
TVeskSubdivisionLayer* CommonLayer(const TFaceGroup& Faces) {
  TVeskSubdivisionLayer* Layer = Faces.front()->FGetLayer();
  for (const TVeskSubdivisionControlFace* Face : Faces)
    if (Face->FGetLayer() != Layer) return nullptr;
  return Layer;
}

}  // namespace

TVeskSubdivisionLayer* TVeskEdit::NewLayer() {
  CreateUndoObject(Model, Userstring(142), true);
  return AddLayer();
}

TVeskSubdivisionLayer* TVeskEdit::AddLayer() {
  TVeskSubdivisionLayer* Layer = Model.GetSurface().AddNewLayer();
  Layer->FSetColor(Model.GetPreferences().LayerColor);
  Model.SetFileChanged(true);
  return Layer;
}

void TVeskEdit::LayerDialog() {
  if (!Dialogs) return;
  const TVeskLayerCommands Commands{[this] { return NewLayer(); }, [this] { DeleteEmptyLayers(false); }};
  Dialogs->ExecuteLayerProperties(Model, Commands);
}

void TVeskEdit::DeleteEmptyLayers(bool Quiet) {
  TVeskSubdivisionSurface& Surface = Model.GetSurface();
  std::optional<TVeskProvisionalUndo> Undo;
  if (!Quiet) Undo.emplace(Model, Userstring(140));
  int Deleted = 0;
  {
    TVeskSurfaceOperation Operation(Surface);
    for (int i = Surface.FGetNumberOfLayers() - 1; i >= 0; --i) {
      TVeskSubdivisionLayer* Layer = Surface.FGetLayer(i);
      if (Layer->FGetNumberOfFaces() > 0 || Surface.FGetNumberOfLayers() <= 1) continue;
      Model.RemoveLayerReferences(Layer);
      Layer->Delete();
      Model.SetFileChanged(true);
      ++Deleted;
    }
  }
  // Set again, so that the main window's layer box shows it.
  TVeskSubdivisionLayer* Active = Surface.FGetActiveLayer();
  if (!Active && Surface.FGetNumberOfLayers() > 0) Active = Surface.FGetLayer(Surface.FGetNumberOfLayers() - 1);
  Model.SetActiveLayer(Active);
  if (Undo) Undo->Settle(Deleted > 0);
  if (!Quiet && Deleted > 0) ShowStandardMessage(std::to_string(Deleted) + " " + Userstring(141) + ".", mtInformation);
}

void TVeskEdit::LayerAutoGroup() {
  TVeskSubdivisionSurface& Surface = Model.GetSurface();
  TFacePool Pool(GroupingPool(Surface));
  TVeskSubdivisionControlFace* First = Pool.TakeLast(1);
  if (!First) return;
  CreateUndoObject(Model, Userstring(139), true);
  TBusyCursor Busy;
  // The main window rebuilds its layer list however the grouping ends.
  const edit_detail::TFinally Finally([this, &Surface] {
    if (const TSubdivisionNotifyEvent LayerData = Model.GetOnChangeLayerData()) LayerData(&Surface);
  });
  std::vector<TFaceGroup> Groups;
  for (int Group = 1; First; First = Pool.TakeLast(++Group)) Groups.push_back(ConnectedFaces(Pool, First, Group));
  for (const TFaceGroup& Faces : Groups) {
    TVeskSubdivisionLayer* Target = nullptr;
    if (TVeskSubdivisionLayer* Layer = CommonLayer(Faces)) {
      if (Layer->FGetNumberOfFaces() <= static_cast<int>(Faces.size())) continue;
      Target = Surface.AddNewLayer();
      Target->AssignProperties(*Layer);
    } else {
      Target = AddLayer();
      Target->FSetColor(RandomLightColor());
    }
    for (TVeskSubdivisionControlFace* Face : Faces) Target->AddControlFace(Face);
  }
  Model.SetActiveLayer(Surface.FGetLayer(Surface.FGetNumberOfLayers() - 1));
  DeleteEmptyLayers(true);
  Model.Redraw();
  Model.SetFileChanged(true);
}

void TVeskEdit::LayerIntersection() {
  TVeskSubdivisionSurface& Surface = Model.GetSurface();
  std::vector<TVeskSubdivisionLayer*> Candidates;
  for (TVeskSubdivisionLayer* Layer : Surface.Layers())
    if (Layer->FGetNumberOfFaces() > 0) Candidates.push_back(Layer);
  if (Candidates.size() < 2) {
    ShowMessageDialog(Userstring(166), mtError, {mbOK});
    return;
  }
  TVeskSubdivisionLayer* Layer1 = nullptr;
  TVeskSubdivisionLayer* Layer2 = nullptr;
  if (!Dialogs || !Dialogs->ExecuteIntersectLayers(Candidates, Layer1, Layer2) || !Layer1 || !Layer2 ||
      Layer1 == Layer2)
    return;
  const int Before = Surface.FGetNumberOfControlPoints();
  {
    TVeskProvisionalUndo Undo(Model, Userstring(164));
    {
      TBusyCursor Busy;
      Layer1->IntersectLayer(*Layer2);
    }
    const bool Inserted = Surface.FGetNumberOfControlPoints() > Before;
    Undo.Settle(Inserted);
    if (Inserted) {
      GeometryChanged(true);
      return;
    }
  }
  ShowMessageDialog(Userstring(165), mtInformation, {mbOK});
}
