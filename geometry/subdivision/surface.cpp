/*
 * Keeps the lists of the control net, its layers and selection, and decides when the refined mesh
 * is made or dropped. An edit ends in FSetBuild(false), which parks or clears the mesh; the next
 * Extents or Rebuild makes it again and takes the bounds from the control faces. Elements enter
 * and leave the lists through the Attach and Detach methods, and selection through Select, which
 * keep the point index and the selected flags in step with the lists. Detaching frees nothing: a
 * deleted element is retired and lives until the outermost operation closes.
 */
#include "geometry/subdivision/surface.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <unordered_set>

#include "foundation/file_buffer.h"
#include "foundation/message_dialog.h"
#include "foundation/user_strings.h"
#include "geometry/subdivision/detail/lists.h"

using subdivision_detail::DestroyItems;
using subdivision_detail::RemoveFromList;

// ---------------------------------------------------------------------------
// Construction, clearing, build state

TVeskSubdivisionSurface::TVeskSubdivisionSurface() { Clear(); }

// DestroyNet rather than Clear, which would make a new layer and fire the layer events on an
// object that is going away.
TVeskSubdivisionSurface::~TVeskSubdivisionSurface() { DestroyNet(); }

// Leaves the surface without any layer, so a caller that goes on using it must supply one, as
// Clear does. The selection lists hold bare references and are emptied before their elements are
// destroyed; the selected flags need no reset because they go with the elements.
void TVeskSubdivisionSurface::DestroyNet() {
  FSelectedControlPoints.Clear();
  FSelectedControlEdges.Clear();
  FSelectedControlCurves.Clear();
  FSelectedControlFaces.Clear();
  // The refinement destroys its mesh, parked or on show; the lists then hold what is left
  // of a build it has forgotten.
  DiscardRefinement();
  DestroyRefined(Edges);
  DestroyRefined(Points);
  DestroyItems(FControlPoints);
  DestroyItems(FControlFaces);
  DestroyItems(FControlEdges);
  DestroyItems(FControlCurves);
  DestroyItems(FLayers);
  ReleaseRefinementMemory();  // the next net need not be of this one's size
  FPointGrid.clear();
  FActiveLayer = nullptr;
  GaussCurvature.clear();
  CurrentSubdivisionLevel = 0;
}

void TVeskSubdivisionSurface::Clear() {
  TVeskEntity::Clear();
  DestroyNet();
  // Reset before AddNewLayer, so that the first layer of an empty net gets ID 0.
  LastUsedLayerID = -1;
  FSetActiveLayer(AddNewLayer());
  FSetBuild(false);
  DrawMirror = false;
  ShowControlNet = true;
  ShowInteriorEdges = false;
  Initialized = false;
  FDesiredSubdivisionLevel = 1;
  ShowNormals = true;
  ShowLeakPointsOnly = false;
  ShadeUnderWater = false;
  SplitSectionLocation = 1e10f;
  UseLimitPoints = true;
}

// Setting true changes no more than the base state; setting false also drops what was derived from
// the net, curvature values included.
void TVeskSubdivisionSurface::FSetBuild(bool Value) {
  TVeskEntity::FSetBuild(Value);
  if (Value) return;
  if (!ParkRefinedMesh()) ClearMesh();
  for (TVeskSubdivisionControlCurve* curve : FControlCurves) curve->Build = false;
  // Has to follow ClearMesh, which reads the level to tell whether there is anything to sweep.
  CurrentSubdivisionLevel = 0;
  GaussCurvature.clear();
  MinGaussCurvature = 0;
  MaxGaussCurvature = 0;
}

void TVeskSubdivisionSurface::ClearMesh() {
  DiscardRefinement();
  // Every edit unbuilds the surface; without a refined level there is nothing to sweep.
  if (CurrentSubdivisionLevel == 0 && Points.Count() == 0 && Edges.Count() == 0) return;
  // The control faces let go of their refined faces and edge lists first, while the edges and
  // points these refer to still exist.
  for (TVeskSubdivisionControlFace* face : FControlFaces) {
    face->ClearChildren();
    face->ControlEdgeEdges.Clear();
  }
  DestroyRefined(Edges);
  DestroyRefined(Points);
}

void TVeskSubdivisionSurface::FSetDesiredSubdivisionLevel(int Value) {
  // Clamped before the cast: -3 becomes 0 and 7 becomes 4, whereas a bare cast would turn 256 into
  // 0.
  const auto level = static_cast<uint8_t>(std::clamp(Value, 0, 4));
  // An unchanged level returns here and so keeps the built mesh.
  if (level == FDesiredSubdivisionLevel) return;
  FDesiredSubdivisionLevel = level;
  FSetBuild(false);
}

// The values are matched to the refined points by count, one each; an empty array also passes when
// there are no refined points.
bool TVeskSubdivisionSurface::FGetGaussCurvatureValid() const {
  return Build && static_cast<int>(GaussCurvature.size()) == Points.Count();
}

void TVeskSubdivisionSurface::Rebuild() {
  // Both positions are 1-based, so this prepares the whole net; it also removes edges that have no
  // face.
  if (!Initialized) InitializeNewElements(1, 1);
  if (FControlFaces.Count() == 0) {
    // Build stays false for a net without faces, so each call of Extents computes these bounds
    // afresh. They span the control points, or run from the origin to (1, 1, 1) when there are
    // none.
    Build = false;
    if (FControlPoints.Count() == 0) {
      Min = ZERO;
      Max = SetCoordinate(1, 1, 1);
      return;
    }
    Min = FControlPoints[0]->FGetCoordinate();
    Max = Min;
    for (const TVeskSubdivisionControlPoint* p : FControlPoints) UpdateMinMax(p->FGetCoordinate(), Min, Max);
    return;
  }
  // Without a refined level, a curve starts again from its control points: RefinedPoints repeats
  // them in order and each entry of Points carries its own point as data, replacing what an
  // earlier build left.
  if (CurrentSubdivisionLevel == 0) {
    for (TVeskSubdivisionControlCurve* curve : FControlCurves) {
      curve->Build = false;
      curve->RefinedPoints.Clear();
      for (int i = 0; i < curve->Points.Count(); ++i) {
        curve->RefinedPoints.Add(curve->Points[i]);
        curve->Points.SetData(i, curve->Points[i]);
      }
    }
  }
  // Assigned before the work starts, so that an Extents call made during it does not enter Rebuild
  // again. The plain assignment also avoids FSetBuild, whose false branch would drop the mesh.
  Build = true;
  const bool refined = BuildRefinedMesh();  // also the extents of every control face
  for (int i = 0; i < FControlFaces.Count(); ++i) {
    const TVeskSubdivisionControlFace* face = FControlFaces[i];
    // The first face seeds the bounds. Boxes 2..3 and 5..6 then give 2..6, where starting from
    // zero would give 0..6.
    if (i == 0) {
      Min = face->Min;
      Max = face->Max;
    }
    UpdateMinMax(face->Min, Min, Max);
    UpdateMinMax(face->Max, Min, Max);
  }
  for (TVeskSubdivisionLayer* layer : FLayers) {
    // A layer without faces keeps this empty box at the origin; otherwise its first face
    // overwrites it.
    layer->Min = ZERO;
    layer->Max = ZERO;
    for (int i = 0; i < layer->FGetNumberOfFaces(); ++i) {
      const TVeskSubdivisionControlFace* face = layer->FGetFace(i);
      if (i == 0) {
        layer->Min = face->Min;
        layer->Max = face->Max;
      }
      UpdateMinMax(face->Min, layer->Min, layer->Max);
      UpdateMinMax(face->Max, layer->Min, layer->Max);
    }
  }
  // Runs after a failed refinement too, with Build still true at this point.
  for (TVeskSubdivisionControlCurve* curve : FControlCurves) curve->Rebuild();
  // A net that could not be refined stays unbuilt, drawn and measured from its own points.
  if (!refined) Build = false;
}

// Widens the caller's box instead of setting it, so AMin and AMax must hold valid starting values.
void TVeskSubdivisionSurface::Extents(T3DCoordinate& AMin, T3DCoordinate& AMax) {
  if (!Build) Rebuild();
  if (FControlFaces.Count() == 0) {
    UpdateMinMax(Min, AMin, AMax);
    UpdateMinMax(Max, AMin, AMax);
    return;
  }
  for (const TVeskSubdivisionLayer* layer : FLayers) layer->Extents(AMin, AMax);
  // Points on no face belong to no layer's bounds and are added here.
  for (const TVeskSubdivisionControlPoint* p : FControlPoints)
    if (p->FGetNumberOfFaces() == 0) UpdateMinMax(p->FGetCoordinate(), AMin, AMax);
}

// ---------------------------------------------------------------------------
// Layers

TVeskSubdivisionLayer* TVeskSubdivisionSurface::FGetLayer(int Index) const {
  if (Index < 0 || Index >= FLayers.Count()) throw std::out_of_range("Invalid layer index!");
  return FLayers[Index];
}

// The event fires even when Layer is active already.
void TVeskSubdivisionSurface::FSetActiveLayer(TVeskSubdivisionLayer* Layer) {
  FActiveLayer = Layer;
  FireActiveLayer();
}

// Counting from -1, the first ID is 0. At INT32_MAX the counter stops, since a further increment
// would overflow, and that value is returned again.
int32_t TVeskSubdivisionSurface::NewLayerID() {
  // A file may have raised the counter to the top of its range.
  if (LastUsedLayerID < INT32_MAX) ++LastUsedLayerID;
  return LastUsedLayerID;
}

// The layer is listed and has its ID before either event fires, so a handler can look it up; the
// active-layer event comes first.
TVeskSubdivisionLayer* TVeskSubdivisionSurface::AddNewLayer() {
  auto* layer = new TVeskSubdivisionLayer(this);
  FLayers.Add(layer);
  layer->LayerID = NewLayerID();
  FSetActiveLayer(layer);
  FireLayerData(this);
  return layer;
}

// Drops the list's reference only: the layer is not freed and FActiveLayer is not changed.
void TVeskSubdivisionSurface::DetachLayer(TVeskSubdivisionLayer* L) { RemoveFromList(FLayers, L); }

void TVeskSubdivisionSurface::FireLayerData(void* Sender) const {
  if (OnChangeLayerData) OnChangeLayerData(Sender);
}

void TVeskSubdivisionSurface::FireActiveLayer() const {
  if (OnChangeActiveLayer) OnChangeActiveLayer(const_cast<TVeskSubdivisionSurface*>(this), FActiveLayer);
}

// ---------------------------------------------------------------------------
// Element lists

int TVeskSubdivisionSurface::FGetNumberOfPoints() const {
  return Points.Count() > 0 ? Points.Count() : FControlPoints.Count();
}

// Chooses the list by the same test as FGetNumberOfPoints, so that index and count agree. An index
// taken while the mesh is built means another point once it is not.
TVesksubdivisionPoint* TVeskSubdivisionSurface::FGetPoint(int Index) const {
  return Points.Count() > 0 ? Points.GetItem(Index) : FControlPoints.GetItem(Index);
}

int TVeskSubdivisionSurface::FGetNumberOfEdges() const {
  return Edges.Count() > 0 ? Edges.Count() : FControlEdges.Count();
}

TVeskSubdivisionEdge* TVeskSubdivisionSurface::FGetEdge(int Index) const {
  return Edges.Count() > 0 ? Edges.GetItem(Index) : FControlEdges.GetItem(Index);
}

// Sums the children of the control faces and, unlike the point and edge counts, does not fall back
// to the control net.
int TVeskSubdivisionSurface::FGetNumberOfFaces() const {
  int count = 0;
  for (const TVeskSubdivisionControlFace* face : FControlFaces) count += face->FGetNumberOfChildren();
  return count;
}

int TVeskSubdivisionSurface::FGetNumberOfLockedPoints() const {
  return static_cast<int>(std::count_if(FControlPoints.begin(), FControlPoints.end(),
                                        [](const TVeskSubdivisionControlPoint* P) { return P->Locked; }));
}

// The grid cell follows from the coordinate the point has now, so a later move has to reindex it.
void TVeskSubdivisionSurface::AttachControlPoint(TVeskSubdivisionControlPoint* P) {
  P->Owner = this;
  FControlPoints.Add(P);
  IndexPoint(P);
}

void TVeskSubdivisionSurface::DetachControlPoint(TVeskSubdivisionControlPoint* P) {
  // A point that is not listed ends here, which makes a second detach harmless and keeps the index
  // untouched.
  if (!RemoveFromList(FControlPoints, P)) return;
  UnindexPoint(P);
}

void TVeskSubdivisionSurface::ForgetPointInCurves(const TVeskSubdivisionControlPoint* P) {
  // A curve through points that no edge joins is not split by edge deletion.
  for (int i = FControlCurves.Count() - 1; i >= 0; --i) {
    TVeskSubdivisionControlCurve* curve = FControlCurves[i];
    // Runs downwards because a deletion shifts the later entries: in A, P, P, B an ascending loop
    // would step over the second P.
    for (int j = curve->Points.Count() - 1; j >= 0; --j)
      if (curve->Points[j] == P) curve->Points.Delete(j);
    for (int j = curve->RefinedPoints.Count() - 1; j >= 0; --j)
      if (curve->RefinedPoints[j] == P) curve->RefinedPoints.Delete(j);
  }
}

void TVeskSubdivisionSurface::AttachControlEdge(TVeskSubdivisionControlEdge* E) {
  E->Owner = this;
  FControlEdges.Add(E);
}

void TVeskSubdivisionSurface::DetachControlEdge(TVeskSubdivisionControlEdge* E) { RemoveFromList(FControlEdges, E); }

void TVeskSubdivisionSurface::AttachControlFace(TVeskSubdivisionControlFace* F) {
  F->Owner = this;
  FControlFaces.Add(F);
}

void TVeskSubdivisionSurface::DetachControlFace(TVeskSubdivisionControlFace* F) { RemoveFromList(FControlFaces, F); }

void TVeskSubdivisionSurface::DetachControlCurve(TVeskSubdivisionControlCurve* C) { RemoveFromList(FControlCurves, C); }

// ---------------------------------------------------------------------------
// Selection

namespace {
// The flag stands in for a search of the list: an item already selected is not added twice, and
// one not selected is not looked for. This holds only while flag and list change together.
template <class T>
void SetMembership(TFasterList<T>& List, T* Item, bool& Flag, bool Value) {
  if (Value && !Flag) List.Add(Item);
  else if (!Value && Flag) RemoveFromList(List, Item);
  Flag = Value;
}
}  // namespace

// The event fires on each call, also when the item already had the requested state.
void TVeskSubdivisionSurface::Select(TVeskSubdivisionControlPoint* P, bool Value) {
  SetMembership(FSelectedControlPoints, P, P->FSelected, Value);
  if (OnSelectItem) OnSelectItem(P);
}

void TVeskSubdivisionSurface::Select(TVeskSubdivisionControlEdge* E, bool Value) {
  SetMembership(FSelectedControlEdges, E, E->FSelected, Value);
  if (OnSelectItem) OnSelectItem(E);
}

void TVeskSubdivisionSurface::Select(TVeskSubdivisionControlFace* F, bool Value) {
  SetMembership(FSelectedControlFaces, F, F->FSelected, Value);
  if (OnSelectItem) OnSelectItem(F);
}

void TVeskSubdivisionSurface::Select(TVeskSubdivisionControlCurve* C, bool Value) {
  SetMembership(FSelectedControlCurves, C, C->FSelected, Value);
  if (OnSelectItem) OnSelectItem(C);
}

int TVeskSubdivisionSurface::FGetNumberOfSelectedLockedPoints() const {
  return static_cast<int>(std::count_if(FSelectedControlPoints.begin(), FSelectedControlPoints.end(),
                                        [](const TVeskSubdivisionControlPoint* P) { return P->Locked; }));
}

// The flags are reset while the lists can still reach their elements. Going through Select would
// remove items from the list being walked and fire per item; here one event with null stands for
// the whole change.
void TVeskSubdivisionSurface::ClearSelection() {
  for (TVeskSubdivisionControlPoint* p : FSelectedControlPoints) p->FSelected = false;
  for (TVeskSubdivisionControlEdge* e : FSelectedControlEdges) e->FSelected = false;
  for (TVeskSubdivisionControlCurve* c : FSelectedControlCurves) c->FSelected = false;
  for (TVeskSubdivisionControlFace* f : FSelectedControlFaces) f->FSelected = false;
  FSelectedControlPoints.Clear();
  FSelectedControlEdges.Clear();
  FSelectedControlCurves.Clear();
  FSelectedControlFaces.Clear();
  if (OnSelectItem) OnSelectItem(nullptr);
}

namespace {
// Deletes the list's items from the last to the first; a deletion may take further
// items with it, so the running index follows the list's count.
template <class T, class Deleter>
void DeleteFromLast(TFasterList<T>& List, Deleter&& Delete) {
  for (int i = List.Count() - 1; i >= 0; --i) {
    // If deleting item 4 of five takes two others along, two are left and i = 3 is pulled back to
    // 1; an emptied list gives -1 and ends the loop.
    if (i >= List.Count()) i = List.Count() - 1;
    if (i < 0) break;
    Delete(List[i]);
  }
}
}  // namespace

// Goes from what depends on other elements to what it rests on: curves, faces, edges, then points,
// whose deletion takes their edges and faces along. The operation stays open throughout, so
// elements removed by a cascade keep their memory until the end.
void TVeskSubdivisionSurface::DeleteSelected() {
  TVeskSurfaceOperation operation(*this);
  DeleteFromLast(FSelectedControlCurves, [](TVeskSubdivisionControlCurve* C) { C->Delete(); });
  DeleteFromLast(FSelectedControlFaces, [](TVeskSubdivisionControlFace* F) { F->Delete(); });
  DeleteFromLast(FSelectedControlEdges, [](TVeskSubdivisionControlEdge* E) { E->Delete(); });
  DeleteFromLast(FSelectedControlPoints, [](TVeskSubdivisionControlPoint* P) {
    // A locked point is passed over and stays selected; the falling index still brings the loop to
    // its end.
    if (!P->Locked) P->Delete();
  });
  FSetBuild(false);
}
