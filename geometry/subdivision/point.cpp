#include "geometry/subdivision/point.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/file_buffer.h"
#include "foundation/user_strings.h"
#include "geometry/subdivision/detail/lists.h"
#include "geometry/subdivision/surface.h"

using subdivision_detail::AddOnce;
using subdivision_detail::FindInList;
using subdivision_detail::RemoveFromList;

namespace {

// The unit vector of (X, Y, Z), or the vector itself when it has no length.
void NormaliseOrKeep(long double& X, long double& Y, long double& Z) {
  const long double length = std::sqrt(X * X + Y * Y + Z * Z);
  if (length > 0) {
    X /= length;
    Y /= length;
    Z /= length;
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// TVesksubdivisionPoint

void TVesksubdivisionPoint::Clear() {
  FCoordinate = ZERO;
  Faces.Clear();
  Edges.Clear();
  VertexType = vtRegular;
}

void TVesksubdivisionPoint::FSetCoordinate(const T3DCoordinate& P) { FCoordinate = P; }

int TVesksubdivisionPoint::FGetIndex() const { return FindInList(Owner->Points, this); }

void TVesksubdivisionPoint::AddFace(TVeskSubdivisionFace* Face) { AddOnce(Faces, Face); }
void TVesksubdivisionPoint::AddEdge(TVeskSubdivisionEdge* Edge) { AddOnce(Edges, Edge); }
void TVesksubdivisionPoint::DeleteFace(TVeskSubdivisionFace* Face) { RemoveFromList(Faces, Face); }
void TVesksubdivisionPoint::DeleteEdge(TVeskSubdivisionEdge* Edge) { RemoveFromList(Edges, Edge); }

bool TVesksubdivisionPoint::FGetIsLeak() const {
  return std::any_of(Edges.begin(), Edges.end(), [](const TVeskSubdivisionEdge* E) { return E->FGetIsLeak(); });
}

T3DCoordinate TVesksubdivisionPoint::FGetVertexNormal() const {
  T3DCoordinate sum = ZERO;
  for (const TVeskSubdivisionFace* face : Faces) {
    T3DCoordinate n;
    const int count = face->FGetNumberOfPoints();
    if (count <= 4) {
      const int i = face->IndexOfPoint(this);
      if (i < 0) continue;
      const TVesksubdivisionPoint* prev = face->FGetPoint((i + count - 1) % count);
      const TVesksubdivisionPoint* next = face->FGetPoint((i + 1) % count);
      n = TriangleNormal(prev->FGetCoordinate(), FCoordinate, next->FGetCoordinate());
    } else {
      n = face->FGetFaceNormal();
    }
    sum = AddVector(sum, n);
  }
  return NormalizeVector(sum);
}

float TVesksubdivisionPoint::FGetCurvature() const {
  for (const TVeskSubdivisionEdge* edge : Edges)
    if (edge->FGetNumberOfFaces() < 2) return 0;
  long double angles = 0;
  for (const TVeskSubdivisionFace* face : Faces) {
    const int count = face->FGetNumberOfPoints();
    const int i = face->IndexOfPoint(this);
    if (i < 0 || count < 3) continue;
    const T3DCoordinate& prev = face->FGetPoint((i + count - 1) % count)->FGetCoordinate();
    const T3DCoordinate& next = face->FGetPoint((i + 1) % count)->FGetCoordinate();
    long double x1 = prev.X - static_cast<long double>(FCoordinate.X), y1 = prev.Y - static_cast<long double>(FCoordinate.Y),
                z1 = prev.Z - static_cast<long double>(FCoordinate.Z);
    long double x2 = next.X - static_cast<long double>(FCoordinate.X), y2 = next.Y - static_cast<long double>(FCoordinate.Y),
                z2 = next.Z - static_cast<long double>(FCoordinate.Z);
    NormaliseOrKeep(x1, y1, z1);
    NormaliseOrKeep(x2, y2, z2);
    const long double dot = std::clamp(x1 * x2 + y1 * y2 + z1 * z2, -1.0L, 1.0L);
    angles += std::acos(dot);
  }
  const long double pi = 3.141592653589793238462643383279502884L;
  return static_cast<float>(360.0L - angles * 180.0L / pi);
}

bool TVesksubdivisionPoint::FGetIsRegularPoint() const {
  const int faces = Faces.Count();
  const int edges = Edges.Count();
  int triangles = 0;
  for (const TVeskSubdivisionFace* face : Faces)
    if (face->FGetNumberOfPoints() == 3) ++triangles;
  if (faces == 4 && edges == 4) return true;
  if (faces == 6 && edges == 6 && triangles == 6) return true;
  if (faces == 5 && edges == 5 && triangles == 3) return true;
  if (edges == 3) {
    const int open = static_cast<int>(
        std::count_if(Edges.begin(), Edges.end(), [](const TVeskSubdivisionEdge* E) { return E->FGetNumberOfFaces() == 1; }));
    return open == 2;
  }
  return false;
}

void TVesksubdivisionPoint::UpdateVertexType() {
  const int creases = static_cast<int>(
      std::count_if(Edges.begin(), Edges.end(), [](const TVeskSubdivisionEdge* E) { return E->Crease; }));
  if (VertexType == vtCorner) {
    if (Faces.Count() >= 2 && creases == 2) VertexType = vtCrease;
    return;
  }
  if (creases == 0) VertexType = vtRegular;
  else if (creases == 1) VertexType = vtDart;
  else if (creases == 2) VertexType = vtCrease;
  else VertexType = vtCorner;
}

// ---------------------------------------------------------------------------
// TVeskSubdivisionControlPoint

TVeskSubdivisionControlPoint::TVeskSubdivisionControlPoint(TVeskSubdivisionSurface* AOwner)
    : TVesksubdivisionPoint(AOwner) {}

TVeskSubdivisionControlPoint::~TVeskSubdivisionControlPoint() = default;

void TVeskSubdivisionControlPoint::FSetCoordinate(const T3DCoordinate& P) {
  if (Locked || !IsFiniteCoordinate(P)) return;
  StoreCoordinate(P);
  Owner->FSetBuild(false);
}

void TVeskSubdivisionControlPoint::StoreCoordinate(const T3DCoordinate& P) {
  FCoordinate = P;
  if (FIndexed) Owner->ReindexPoint(this);
}

int TVeskSubdivisionControlPoint::FGetIndex() const { return FindInList(Owner->FControlPoints, this); }

void TVeskSubdivisionControlPoint::FSetSelected(bool Value) { Owner->Select(this, Value); }

bool TVeskSubdivisionControlPoint::FGetIsLeak() const {
  if (!TVesksubdivisionPoint::FGetIsLeak()) return false;
  if (std::fabs(FCoordinate.Y) >= 1e-4f) return true;
  bool first = true, symmetric = false;
  for (const TVeskSubdivisionEdge* edge : Edges) {
    for (const TVeskSubdivisionFace* face : edge->Faces) {
      const auto* control = dynamic_cast<const TVeskSubdivisionControlFace*>(face);
      const TVeskSubdivisionLayer* layer = control ? control->FGetLayer() : nullptr;
      const bool value = layer && layer->FGetSymmetric();
      if (first) symmetric = value;
      else if (value != symmetric) return true;
      first = false;
    }
  }
  return first || !symmetric;
}

uint32_t TVeskSubdivisionControlPoint::FGetColor() const {
  const TVeskSubdivisionSurface* s = Owner;
  if (FSelected) return s->SelectColor;
  if (Locked) return 0x808080;
  if (FGetIsLeak()) return s->LeakPointColor;
  switch (VertexType) {
    case vtRegular: return s->RegularPointColor;
    case vtCrease: return s->CreasePointColor;
    case vtDart: return s->DartPointColor;
    case vtCorner: return s->CornerPointColor;
  }
  return 0x0000FF;
}

bool TVeskSubdivisionControlPoint::FGetVisible() const {
  const TVeskSubdivisionSurface* s = Owner;
  if (s->ShowControlNet) {
    const bool onVisibleLayer = std::any_of(Faces.begin(), Faces.end(), [](const TVeskSubdivisionFace* F) {
      const auto* control = dynamic_cast<const TVeskSubdivisionControlFace*>(F);
      return control && control->FGetLayer() && control->FGetLayer()->FGetVisible();
    });
    if (onVisibleLayer && (!s->ShowLeakPointsOnly || FGetIsLeak())) return true;
  }
  if (FSelected || Faces.Count() == 0) return true;
  if (s->FGetNumberOfControlCurves() > 0) {
    for (const TVeskSubdivisionEdge* edge : Edges)
      if (edge->Curve && edge->Curve->FGetSelected()) return true;
  }
  return false;
}

void TVeskSubdivisionControlPoint::Delete() {
  TVeskSubdivisionSurface* surface = Owner;
  // Deleting the point's last edge deletes the point again: by then it has left the net.
  if (!surface->ControlPointExists(this)) return;
  TVeskSurfaceOperation operation(*surface);
  FSetSelected(false);
  surface->DetachControlPoint(this);
  while (Edges.Count() > 0) static_cast<TVeskSubdivisionControlEdge*>(Edges[Edges.Count() - 1])->Delete();
  surface->ForgetPointInCurves(this);
  surface->Retire(this);
}

void TVeskSubdivisionControlPoint::CollapseInChain(TVeskSubdivisionControlPoint* P) {
  if (P->Faces.Count() > 1 && P->Edges.Count() == 2) P->Collapse();
}

void TVeskSubdivisionControlPoint::Collapse() {
  TVeskSubdivisionSurface* surface = Owner;
  std::vector<const TVeskSubdivisionControlPoint*>& running = surface->FRunningCollapses;
  // A collapse cascades to the neighbours it leaves in a chain, and theirs back to
  // this point: a point that has gone meanwhile stays gone, and one whose collapse is
  // under way further up the cascade is left to it.
  if (!surface->ControlPointExists(this) || std::find(running.begin(), running.end(), this) != running.end()) return;
  TVeskSurfaceOperation operation(*surface);
  running.push_back(this);
  struct TFinished {
    std::vector<const TVeskSubdivisionControlPoint*>& Running;
    ~TFinished() { Running.pop_back(); }
  } finished{running};
  if (Faces.Count() > 2) CollapseInterior();
  else CollapseOnBoundary();
}

void TVeskSubdivisionControlPoint::CollapseInterior() {
  TVeskSubdivisionSurface* surface = Owner;
  std::vector<TVeskSubdivisionControlPoint*> neighbours;
  for (const TVeskSubdivisionEdge* edge : Edges)
    neighbours.push_back(static_cast<TVeskSubdivisionControlPoint*>(edge->OtherPoint(this)));
  TFasterList<TVeskSubdivisionEdge> ring;
  for (const TVeskSubdivisionFace* face : Faces) {
    const auto* control = static_cast<const TVeskSubdivisionControlFace*>(face);
    for (int i = 0; i < control->FGetNumberOfPoints(); ++i) {
      TVeskSubdivisionEdge* edge = control->SideEdge(i);
      if (edge && edge->StartPoint != this && edge->EndPoint != this) AddOnce(ring, edge);
    }
  }
  // The faces that close the hole stay on the layer of the faces they replace.
  TVeskSubdivisionLayer* layer = static_cast<TVeskSubdivisionControlFace*>(Faces[0])->FGetLayer();
  if (ring.Count() >= 3) {
    TVeskPointChains chains;
    surface->ExtractPointChains(ring, chains);
    for (const auto& chain : chains) {
      if (chain.Count() <= 2) continue;
      TFasterList<TVeskSubdivisionControlPoint> points;
      for (TVesksubdivisionPoint* p : chain) points.Add(static_cast<TVeskSubdivisionControlPoint*>(p));
      surface->AddControlFaceFromPointsOnLayer(points, false, layer);
    }
  }
  Delete();
  // The neighbours may go in the cascade too; their memory lasts as long as this operation.
  for (auto it = neighbours.rbegin(); it != neighbours.rend(); ++it) CollapseInChain(*it);
}

void TVeskSubdivisionControlPoint::CollapseOnBoundary() {
  TVeskSubdivisionSurface* surface = Owner;
  FSetSelected(false);
  const int open = static_cast<int>(
      std::count_if(Edges.begin(), Edges.end(), [](const TVeskSubdivisionEdge* E) { return E->FGetNumberOfFaces() == 1; }));
  if (open == 2) {
    const TFasterList<TVeskSubdivisionEdge> edges = Edges;
    for (TVeskSubdivisionEdge* edge : edges) {
      // A collapse may have taken edges of this point with it.
      if (Edges.IndexOf(edge) < 0 || edge->FGetNumberOfFaces() <= 1) continue;
      static_cast<TVeskSubdivisionControlEdge*>(edge)->Collapse();
    }
  }
  TVeskSubdivisionControlPoint* n1 = nullptr;
  TVeskSubdivisionControlPoint* n2 = nullptr;
  bool crease = false;
  if (Edges.Count() == 2) {
    n1 = static_cast<TVeskSubdivisionControlPoint*>(Edges[0]->OtherPoint(this));
    n2 = static_cast<TVeskSubdivisionControlPoint*>(Edges[1]->OtherPoint(this));
    crease = Edges[0]->Crease || Edges[1]->Crease;
  }
  while (Faces.Count() > 0) {
    auto* face = static_cast<TVeskSubdivisionControlFace*>(Faces[Faces.Count() - 1]);
    TFasterList<TVeskSubdivisionControlPoint> others;
    for (TVesksubdivisionPoint* p : face->Points)
      if (p != this) others.Add(static_cast<TVeskSubdivisionControlPoint*>(p));
    surface->AddControlFaceFromPointsOnLayer(others, false, face->FGetLayer());
    face->Delete();
  }
  // Replacing the faces deletes this point with its last edge, and may take a
  // neighbour with it.
  if (n1 && surface->ControlPointExists(n1) && surface->ControlPointExists(n2)) {
    if (TVeskSubdivisionEdge* edge = TVeskSubdivisionSurface::EdgeExists(n1, n2)) edge->FSetCrease(crease);
  }
}

void TVeskSubdivisionControlPoint::LoadBinary(TVeskFileBuffer& Buffer) {
  T3DCoordinate p;
  Buffer.ReadCoordinate(p);
  // A position that is not a number cannot be drawn, refined or measured.
  if (!IsFiniteCoordinate(p))
    throw ESubdivisionReadError(Userstring(192) + "!");
  StoreCoordinate(p);
  int32_t type = 0;
  if (Buffer.Version() >= fv299) {
    uint8_t b = 0;
    Buffer.ReadByte(b);
    type = b;
  } else {
    Buffer.ReadInt32(type);
  }
  VertexType = (type >= vtRegular && type <= vtCorner) ? static_cast<TVeskVertexType>(type) : vtRegular;
  bool selected = false;
  Buffer.ReadBoolean(selected);
  if (selected) FSetSelected(true);
  if (Buffer.Version() >= fv198) Buffer.ReadBoolean(Locked);
}

void TVeskSubdivisionControlPoint::SaveBinary(TVeskFileBuffer& Buffer) const {
  Buffer.WriteCoordinate(FCoordinate);
  if (Buffer.Version() >= fv299) Buffer.WriteByte(VertexType);
  else Buffer.WriteInt32(VertexType);
  Buffer.WriteBoolean(FSelected);
  if (Buffer.Version() >= fv198) Buffer.WriteBoolean(Locked);
}
