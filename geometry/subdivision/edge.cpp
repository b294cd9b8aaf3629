#include "geometry/subdivision/edge.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "foundation/file_buffer.h"
#include "foundation/message_dialog.h"
#include "foundation/user_strings.h"
#include "geometry/detail/face_ring.h"
#include "geometry/subdivision/detail/lists.h"
#include "geometry/subdivision/surface.h"

using geometry_detail::InsertIntoFaceSides;
using subdivision_detail::AddOnce;
using subdivision_detail::FindInList;
using subdivision_detail::RemoveFromList;

namespace {

bool OnCentrePlane(const TVesksubdivisionPoint* P) { return std::fabs(P->FGetCoordinate().Y) <= 1e-4f; }

bool SharesFace(const TVeskSubdivisionEdge* A, const TVeskSubdivisionEdge* B) {
  return std::any_of(A->Faces.begin(), A->Faces.end(),
                     [B](const TVeskSubdivisionFace* F) { return B->Faces.IndexOf(F) >= 0; });
}

// Positions (a, b) of the edge's ends in Face with b following a around the face.
void SidePositions(const TVeskSubdivisionFace* Face, const TVeskSubdivisionEdge* Edge, int& A, int& B) {
  const int i = Face->IndexOfPoint(Edge->StartPoint);
  const int j = Face->IndexOfPoint(Edge->EndPoint);
  const int last = Face->FGetNumberOfPoints() - 1;
  A = std::min(i, j);
  B = std::max(i, j);
  if (A == 0 && B == last) std::swap(A, B);
}

void AddPointOnce(TVeskSubdivisionFace* Face, TVesksubdivisionPoint* P) {
  if (Face->IndexOfPoint(P) < 0) Face->AddPoint(P);
}

}  // namespace

// ---------------------------------------------------------------------------
// TVeskSubdivisionEdge

void TVeskSubdivisionEdge::Clear() {
  StartPoint = nullptr;
  EndPoint = nullptr;
  Curve = nullptr;
  Faces.Clear();
  Crease = false;
  ControlEdge = false;
}

void TVeskSubdivisionEdge::AddFace(TVeskSubdivisionFace* Face) { AddOnce(Faces, Face); }

void TVeskSubdivisionEdge::DeleteFace(TVeskSubdivisionFace* Face) {
  if (!RemoveFromList(Faces, Face)) return;
  if (Faces.Count() == 1) FSetCrease(true);
  else if (Faces.Count() == 0) FSetCrease(false);
}

void TVeskSubdivisionEdge::SwapNodes() { std::swap(StartPoint, EndPoint); }

int TVeskSubdivisionEdge::FGetIndex() const {
  int index = FindInList(Owner->Edges, this);
  if (index < 0) index = FindInList(Owner->ControlEdges(), static_cast<const TVeskSubdivisionControlEdge*>(this));
  return index < 0 ? 0 : index;
}

bool TVeskSubdivisionEdge::FGetIsLeak() const {
  return Faces.Count() == 1 && !(OnCentrePlane(StartPoint) && OnCentrePlane(EndPoint));
}

void TVeskSubdivisionEdge::FSetCrease(bool Value) {
  if (Faces.Count() == 1) Value = true;
  if (Value == Crease) return;
  Crease = Value;
  if (StartPoint) StartPoint->UpdateVertexType();
  if (EndPoint) EndPoint->UpdateVertexType();
  Owner->FSetBuild(false);
}

void TVeskSubdivisionEdge::Assign(const TVeskSubdivisionEdge& Edge) {
  Crease = Edge.Crease;
  ControlEdge = Edge.ControlEdge;
}

TVeskSubdivisionEdge* TVeskSubdivisionEdge::ContinuationAt(TVesksubdivisionPoint* P) const {
  if (!P || !P->FGetIsRegularPoint() || P->VertexType == vtCorner) return nullptr;
  for (TVeskSubdivisionEdge* edge : P->Edges)
    if (edge != this && edge->Crease == Crease && !SharesFace(this, edge)) return edge;
  return nullptr;
}

TVeskSubdivisionEdge* TVeskSubdivisionEdge::PreviousEdge() const { return ContinuationAt(StartPoint); }
TVeskSubdivisionEdge* TVeskSubdivisionEdge::NextEdge() const { return ContinuationAt(EndPoint); }

// ---------------------------------------------------------------------------
// TVeskSubdivisionControlEdge

TVeskSubdivisionControlEdge::TVeskSubdivisionControlEdge(TVeskSubdivisionSurface* AOwner)
    : TVeskSubdivisionEdge(AOwner) {
  ControlEdge = true;
}

TVeskSubdivisionControlEdge::~TVeskSubdivisionControlEdge() = default;

int TVeskSubdivisionControlEdge::FGetIndex() const { return FindInList(Owner->FControlEdges, this); }

TVeskSubdivisionControlPoint* TVeskSubdivisionControlEdge::ControlStart() const {
  return static_cast<TVeskSubdivisionControlPoint*>(StartPoint);
}
TVeskSubdivisionControlPoint* TVeskSubdivisionControlEdge::ControlEnd() const {
  return static_cast<TVeskSubdivisionControlPoint*>(EndPoint);
}

bool TVeskSubdivisionControlEdge::FGetIsLeak() const {
  int count = 0;
  bool symmetric = false, same = true;
  for (const TVeskSubdivisionFace* face : Faces) {
    const TVeskSubdivisionLayer* layer = static_cast<const TVeskSubdivisionControlFace*>(face)->FGetLayer();
    if (!layer || !layer->FGetUseForHydrostatics()) continue;
    if (count == 0) symmetric = layer->FGetSymmetric();
    else if (layer->FGetSymmetric() != symmetric) same = false;
    ++count;
  }
  if (count == 1) return !symmetric || !(OnCentrePlane(StartPoint) && OnCentrePlane(EndPoint));
  return count >= 2 && !same;
}

void TVeskSubdivisionControlEdge::FSetSelected(bool Value) { Owner->Select(this, Value); }

uint32_t TVeskSubdivisionControlEdge::FGetColor() const {
  if (FSelected) return Owner->SelectColor;
  if (Faces.Count() >= 3) return 0x00FF00;
  return Crease ? Owner->CreaseEdgeColor : Owner->EdgeColor;
}

bool TVeskSubdivisionControlEdge::FGetVisible() const {
  if (Owner->ShowControlNet) {
    for (const TVeskSubdivisionFace* face : Faces) {
      const TVeskSubdivisionLayer* layer = static_cast<const TVeskSubdivisionControlFace*>(face)->FGetLayer();
      if (layer && layer->FGetVisible()) return true;
    }
  }
  return FSelected || (Curve && Curve->FGetSelected());
}

void TVeskSubdivisionControlEdge::Collapse() {
  if (Faces.Count() != 2 || StartPoint->Edges.Count() <= 2 || EndPoint->Edges.Count() <= 2) return;
  TVeskSubdivisionSurface* surface = Owner;
  TVeskSurfaceOperation operation(*surface);
  auto* f1 = static_cast<TVeskSubdivisionControlFace*>(Faces[0]);
  auto* f2 = static_cast<TVeskSubdivisionControlFace*>(Faces[1]);
  if (Curve) Curve->DeleteEdge(this);
  FSetSelected(false);
  surface->FSetBuild(false);

  // F2 must run over the edge against F1 for the merged ring to keep one orientation.
  int a1, b1;
  SidePositions(f1, this, a1, b1);
  TVesksubdivisionPoint* first = f1->FGetPoint(a1);
  TVesksubdivisionPoint* second = f1->FGetPoint(b1);
  const int n2 = f2->FGetNumberOfPoints();
  const int j = f2->IndexOfPoint(second);
  if (f2->FGetPoint((j + 1) % n2) != first) f2->FlipNormal();

  TVeskSubdivisionLayer* layer = f1->FGetLayer();
  if (f1->FGetLayer()) f1->FGetLayer()->DeleteControlFace(f1);
  if (f2->FGetLayer()) f2->FGetLayer()->DeleteControlFace(f2);
  f1->FSetSelected(false);
  f2->FSetSelected(false);

  std::vector<TVeskSubdivisionControlEdge*> oldSides;
  for (const TVeskSubdivisionControlFace* face : {f1, f2})
    for (int i = 0; i < face->FGetNumberOfPoints(); ++i)
      if (TVeskSubdivisionControlEdge* side = face->SideEdge(i); side && side != this) oldSides.push_back(side);

  int a2, b2;
  SidePositions(f2, this, a2, b2);
  auto* merged = new TVeskSubdivisionControlFace(surface);
  surface->AttachControlFace(merged);
  for (int i = 0; i <= a1; ++i) AddPointOnce(merged, f1->FGetPoint(i));
  for (int i = b2; i < f2->FGetNumberOfPoints(); ++i) AddPointOnce(merged, f2->FGetPoint(i));
  for (int i = 0; i <= a2; ++i) AddPointOnce(merged, f2->FGetPoint(i));
  for (int i = b1; i < f1->FGetNumberOfPoints(); ++i) AddPointOnce(merged, f1->FGetPoint(i));
  for (TVesksubdivisionPoint* p : f1->Points) p->DeleteFace(f1);
  for (TVesksubdivisionPoint* p : f2->Points) p->DeleteFace(f2);
  if (f1->FGetNumberOfPoints() + f2->FGetNumberOfPoints() != merged->FGetNumberOfPoints() + 2)
    ShowMessageDialog(Userstring(200) + " " + std::to_string(FGetIndex()), mtError, {mbOK});

  for (TVeskSubdivisionControlEdge* side : oldSides) {
    RemoveFromList(side->Faces, static_cast<TVeskSubdivisionFace*>(f1));
    RemoveFromList(side->Faces, static_cast<TVeskSubdivisionFace*>(f2));
  }
  const int count = merged->FGetNumberOfPoints();
  for (int i = 0; i < count; ++i) {
    auto* p = static_cast<TVeskSubdivisionControlPoint*>(merged->FGetPoint(i));
    auto* q = static_cast<TVeskSubdivisionControlPoint*>(merged->FGetPoint((i + 1) % count));
    TVeskSubdivisionControlEdge* side = surface->AddControlEdge(p, q);
    side->AddFace(merged);
    if (side->FGetNumberOfFaces() < 2) side->FSetCrease(true);
  }
  if (layer) layer->AddControlFace(merged);
  else if (surface->FGetNumberOfLayers() > 0) surface->FGetLayer(0)->AddControlFace(merged);

  if (Crease) FSetCrease(false);
  TVeskSubdivisionControlPoint* start = ControlStart();
  TVeskSubdivisionControlPoint* end = ControlEnd();
  start->DeleteEdge(this);
  end->DeleteEdge(this);
  surface->DetachControlEdge(this);
  for (TVeskSubdivisionControlFace* face : {f1, f2}) {
    surface->DetachControlFace(face);
    face->Clear();
    surface->Retire(face);
  }
  // Sides that belonged to the old faces only (a ring that did not merge cleanly).
  for (TVeskSubdivisionControlEdge* side : oldSides)
    if (side->FGetNumberOfFaces() == 0) side->Delete();
  surface->Retire(this);
  // Either end may go in the sides' deletion or in the other's collapse; their
  // memory lasts as long as this operation.
  TVeskSubdivisionControlPoint::CollapseInChain(start);
  TVeskSubdivisionControlPoint::CollapseInChain(end);
  surface->FSetBuild(false);
}

void TVeskSubdivisionControlEdge::Delete() {
  TVeskSubdivisionSurface* surface = Owner;
  // Deleting a face of the edge deletes the edge again once it has no faces left: by
  // then it has left the net.
  if (FindInList(surface->FControlEdges, this) < 0) return;
  TVeskSurfaceOperation operation(*surface);
  FSetSelected(false);
  if (Curve) Curve->DeleteEdge(this);
  surface->DetachControlEdge(this);
  while (Faces.Count() > 0) static_cast<TVeskSubdivisionControlFace*>(Faces[Faces.Count() - 1])->Delete();
  for (TVeskSubdivisionControlPoint* p : {ControlEnd(), ControlStart()}) {
    p->DeleteEdge(this);
    if (Crease) p->UpdateVertexType();
    if (p->FGetNumberOfEdges() == 0) p->Delete();
  }
  surface->FSetBuild(false);
  surface->Retire(this);
}

TVeskSubdivisionControlPoint* TVeskSubdivisionControlEdge::InsertControlPoint(const T3DCoordinate& P) {
  TVeskSubdivisionSurface* surface = Owner;
  TVeskSubdivisionControlPoint* start = ControlStart();
  TVeskSubdivisionControlPoint* end = ControlEnd();
  auto* point = new TVeskSubdivisionControlPoint(surface);
  point->StoreCoordinate(P);
  if (Curve) Curve->InsertControlPoint(start, end, point);
  surface->AttachControlPoint(point);

  InsertIntoFaceSides(Faces, start, end, point);

  end->DeleteEdge(this);
  TVeskSubdivisionControlEdge* second = surface->AddControlEdge(point, end);
  second->Crease = Crease;
  second->Curve = Curve;
  for (TVeskSubdivisionFace* face : Faces) second->AddFace(face);
  if (Crease) point->VertexType = vtCrease;
  EndPoint = point;
  point->AddEdge(this);
  surface->FSetBuild(false);
  return point;
}

void TVeskSubdivisionControlEdge::CarryLoop(TVesksubdivisionPoint* Point, bool AtStart) {
  TVeskSubdivisionControlEdge* edge = this;
  const bool selected = FSelected;
  while (Point->FGetIsRegularPoint() && Point->VertexType != vtCorner) {
    TVeskSubdivisionControlEdge* next = nullptr;
    for (TVeskSubdivisionEdge* candidate : Point->Edges) {
      auto* c = static_cast<TVeskSubdivisionControlEdge*>(candidate);
      if (c != edge && c->FSelected != selected && c->Crease == Crease && c->FGetVisible() && !SharesFace(edge, c)) {
        next = c;
        break;
      }
    }
    if (!next) return;
    // Keep the walk's direction along the line: at the start side each found edge
    // ends at the shared point, at the end side it starts there.
    if (AtStart ? next->StartPoint == Point : next->EndPoint == Point) next->SwapNodes();
    next->FSetSelected(selected);
    edge = next;
    Point = AtStart ? next->StartPoint : next->EndPoint;
  }
}

void TVeskSubdivisionControlEdge::SelectEdgeLoop() {
  CarryLoop(StartPoint, true);
  CarryLoop(EndPoint, false);
}

void TVeskSubdivisionControlEdge::LoadBinary(TVeskFileBuffer& Buffer) {
  TVeskSubdivisionControlPoint* start = Owner->ReadPointReference(Buffer);
  TVeskSubdivisionControlPoint* end = Owner->ReadPointReference(Buffer);
  bool selected = false;
  Buffer.ReadBoolean(Crease);
  Buffer.ReadBoolean(selected);
  if (start == end || Owner->ControlEdgeExists(start, end))
    throw ESubdivisionReadError(Userstring(192) + "!");
  ControlEdge = true;
  StartPoint = start;
  EndPoint = end;
  start->AddEdge(this);
  end->AddEdge(this);
  if (selected) FSetSelected(true);
}

void TVeskSubdivisionControlEdge::SaveBinary(TVeskFileBuffer& Buffer) const {
  const auto& points = Owner->FControlPoints;
  Buffer.WriteInt32(FindInList(points, ControlStart()));
  Buffer.WriteInt32(FindInList(points, ControlEnd()));
  Buffer.WriteBoolean(Crease);
  Buffer.WriteBoolean(FSelected);
}
