#include "geometry/mesh/poly_mesh.h"

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <unordered_map>

#include "geometry/curves/polyline.h"
#include "geometry/detail/face_ring.h"

using geometry_detail::InsertIntoFaceSides;

namespace {

// Deleting runs in cascades (edge -> faces -> edges -> points); an element that
// asks to go while it is already going away is left to the outer call. A list
// entry that did not take itself off is taken off here, so every loop ends.
template <class T>
void DeleteAllFrom(TFasterList<T>& List) {
  while (List.Count() > 0) {
    const int last = List.Count() - 1;
    T* item = List[last];
    item->Delete();
    if (List.Count() > last && List[last] == item) List.Delete(last);
  }
}

template <class T>
bool ByIdentity(const T* A, const T* B) {
  return A->Serial() < B->Serial();
}

}  // namespace

// ---- points -------------------------------------------------------------------------

TVeskPolyMeshPoint::TVeskPolyMeshPoint(TVeskPolyMesh* AOwner) : Owner(AOwner) {}

void TVeskPolyMeshPoint::Clear() {
  FCoordinate = ZERO;
  Faces.Clear();
  Edges.Clear();
  DistanceScratch = 0;
}

void TVeskPolyMeshPoint::FSetCoordinate(const T3DCoordinate& P) {
  FCoordinate = P;
  if (Owner) Owner->FSetBuild(false);
}

int TVeskPolyMeshPoint::FGetIndex() const { return Owner ? Owner->FPoints.IndexOf(this) : -1; }

void TVeskPolyMeshPoint::AddEdge(TVeskPolyMeshEdge* Edge) {
  if (Edges.IndexOf(Edge) < 0) Edges.Add(Edge);
}

void TVeskPolyMeshPoint::AddFace(TVeskPolyMeshFace* Face) {
  if (Faces.IndexOf(Face) < 0) Faces.Add(Face);
}

void TVeskPolyMeshPoint::DeleteEdge(TVeskPolyMeshEdge* Edge) {
  const int i = Edges.IndexOf(Edge);
  if (i >= 0) Edges.Delete(i);
}

void TVeskPolyMeshPoint::DeleteFace(TVeskPolyMeshFace* Face) {
  const int i = Faces.IndexOf(Face);
  if (i >= 0) Faces.Delete(i);
}

void TVeskPolyMeshPoint::Delete() {
  TVeskPolyMesh* mesh = Owner;
  // Deleting the point's last edge deletes the point again: by then it has left the mesh.
  if (!mesh || !FListed) return;
  TVeskPolyMeshOperation operation(*mesh);
  mesh->RemovePoint(this);
  DeleteAllFrom(Edges);
  // A face never outlives one of its corners.
  DeleteAllFrom(Faces);
  mesh->Retire(this);
}

// ---- edges --------------------------------------------------------------------------

TVeskPolyMesh* TVeskPolyMeshEdge::FGetOwner() const {
  if (StartPoint) return StartPoint->Owner;
  return EndPoint ? EndPoint->Owner : nullptr;
}

void TVeskPolyMeshEdge::AddFace(TVeskPolyMeshFace* Face) {
  if (Faces.IndexOf(Face) < 0) Faces.Add(Face);
}

void TVeskPolyMeshEdge::DeleteFace(TVeskPolyMeshFace* Face) {
  const int i = Faces.IndexOf(Face);
  if (i < 0) return;
  Faces.Delete(i);
  if (Faces.Count() == 1) Crease = true;
  else if (Faces.Count() == 0) Crease = false;
}

void TVeskPolyMeshEdge::Delete() {
  TVeskPolyMesh* mesh = FGetOwner();
  // Deleting a face of the edge deletes the edge again: by then it has left the mesh.
  if (!mesh || !FListed) return;
  TVeskPolyMeshOperation operation(*mesh);
  mesh->RemoveEdge(this);
  DeleteAllFrom(Faces);
  TVeskPolyMeshPoint* start = StartPoint;
  TVeskPolyMeshPoint* end = EndPoint;
  if (end) end->DeleteEdge(this);
  if (start) start->DeleteEdge(this);
  if (end && end->Edges.Count() == 0) end->Delete();
  if (start && start != end && start->Edges.Count() == 0) start->Delete();
  mesh->Retire(this);
}

void TVeskPolyMeshEdge::SwapEnds() { std::swap(StartPoint, EndPoint); }

TVeskPolyMeshPoint* TVeskPolyMeshEdge::InsertPoint(const T3DCoordinate& P) {
  TVeskPolyMesh* mesh = FGetOwner();
  if (!mesh || !StartPoint || !EndPoint) return nullptr;
  TVeskPolyMeshPoint* point = mesh->NewPoint(P);
  InsertIntoFaceSides(Faces, StartPoint, EndPoint, point);
  TVeskPolyMeshPoint* oldEnd = EndPoint;
  oldEnd->DeleteEdge(this);
  TVeskPolyMeshEdge* rest = mesh->AddEdge(point, oldEnd);
  rest->Crease = Crease;
  for (TVeskPolyMeshFace* face : Faces) rest->AddFace(face);
  EndPoint = point;
  point->AddEdge(this);
  mesh->FSetBuild(false);
  return point;
}

// ---- faces --------------------------------------------------------------------------

TVeskPolyMesh* TVeskPolyMeshFace::FGetOwner() const { return Points.Count() > 0 ? Points[0]->Owner : nullptr; }

void TVeskPolyMeshFace::AddPoint(TVeskPolyMeshPoint* P) {
  Points.Add(P);
  P->AddFace(this);
}

void TVeskPolyMeshFace::FlipNormal() {
  for (int i = 0, j = Points.Count() - 1; i < j; ++i, --j) Points.Exchange(i, j);
}

void TVeskPolyMeshFace::Delete() {
  TVeskPolyMesh* mesh = FGetOwner();
  // Deleting a side of the face deletes the face again: by then it has left the mesh.
  if (!mesh || !FListed) return;
  TVeskPolyMeshOperation operation(*mesh);
  mesh->RemoveFace(this);
  for (TVeskPolyMeshPoint* p : Points) p->DeleteFace(this);
  TVeskPolyMeshEdgeList bare;
  TVeskPolyMeshPoint* prev = Points.Count() > 0 ? Points[Points.Count() - 1] : nullptr;
  for (TVeskPolyMeshPoint* p : Points) {
    if (TVeskPolyMeshEdge* e = TVeskPolyMesh::EdgeExists(prev, p)) {
      e->DeleteFace(this);
      if (e->Faces.Count() == 0 && bare.IndexOf(e) < 0) bare.Add(e);
    }
    prev = p;
  }
  for (TVeskPolyMeshEdge* e : bare) e->Delete();
  Points.Clear();
  mesh->Retire(this);
}

TVeskPolyMeshEdge* TVeskPolyMeshFace::Split(TVeskPolyMeshPoint* P1, TVeskPolyMeshPoint* P2) {
  if (TVeskPolyMeshEdge* e = SplitInto(P1, P2, nullptr)) return e;
  return TVeskPolyMesh::EdgeExists(P1, P2);
}

TVeskPolyMeshEdge* TVeskPolyMeshFace::SplitInto(TVeskPolyMeshPoint* P1, TVeskPolyMeshPoint* P2,
                                                TVeskPolyMeshFaceList* Pieces) {
  const int n = Points.Count();
  const int a = IndexOfPoint(P1);
  const int b = IndexOfPoint(P2);
  if (a < 0 || b < 0 || a == b) return nullptr;
  // Neighbours are joined by a side already: splitting there would leave the
  // whole face and a piece of two points.
  if ((a + 1) % n == b || (b + 1) % n == a) return nullptr;
  TVeskPolyMesh* mesh = FGetOwner();
  auto run = [&](int from, int to) {
    TVeskPolyMeshPointList list;
    for (int i = from;; i = (i + 1) % n) {
      list.Add(Points[i]);
      if (i == to) break;
    }
    return list;
  };
  const TVeskPolyMeshPointList first = run(a, b);
  const TVeskPolyMeshPointList second = run(b, a);
  TVeskPolyMeshFace* f1 = mesh->AddFaceFromPoints(first);
  TVeskPolyMeshFace* f2 = f1 ? mesh->AddFaceFromPoints(second) : nullptr;
  if (!f2) {
    // A piece that already exists as a face cannot be made: keep this face whole.
    if (f1) f1->Delete();
    return nullptr;
  }
  f1->ShellFace = ShellFace;
  f2->ShellFace = ShellFace;
  if (Pieces) {
    Pieces->Add(f1);
    Pieces->Add(f2);
  }
  Delete();
  return TVeskPolyMesh::EdgeExists(P1, P2);
}

// ---- mesh: life cycle ---------------------------------------------------------------

TVeskPolyMesh::TVeskPolyMesh() { Clear(); }

TVeskPolyMesh::~TVeskPolyMesh() { DestroyElements(); }

std::unique_ptr<TVeskEntity> TVeskPolyMesh::CreateInstance() const { return std::make_unique<TVeskPolyMesh>(); }

void TVeskPolyMesh::DestroyElements() {
  for (TVeskPolyMeshPoint* p : FPoints) delete p;
  for (TVeskPolyMeshFace* f : FFaces) delete f;
  for (TVeskPolyMeshEdge* e : FEdges) delete e;
  FPoints.Clear();
  FFaces.Clear();
  FEdges.Clear();
}

void TVeskPolyMesh::Clear() {
  DestroyElements();
  TVeskEntity::Clear();
  Precision = 4;
  EdgeColor = clRed;
  LastCreaseEdge = -1;
  Alpha = 255;
  IsClosed = false;
  FSetBuild(false);
}

void TVeskPolyMesh::FSetBuild(bool Value) {
  TVeskEntity::FSetBuild(Value);
  if (!Build) {
    IsClosed = false;
    LastCreaseEdge = -1;
  }
}

int32_t TVeskPolyMesh::FGetMemory() const {
  int32_t result = FPoints.MemoryUsed() + FEdges.MemoryUsed() + FFaces.MemoryUsed() + 25;
  for (const TVeskPolyMeshPoint* p : FPoints) result += p->Faces.MemoryUsed() + p->Edges.MemoryUsed() + 24;
  for (const TVeskPolyMeshEdge* e : FEdges) result += e->Faces.MemoryUsed() + 13;
  for (const TVeskPolyMeshFace* f : FFaces) result += f->Points.MemoryUsed() + 6;
  return result;
}

void TVeskPolyMesh::Assign(const TVeskEntity& Source) {
  if (&Source == this) return;
  Clear();
  TVeskEntity::Assign(Source);
  const auto* source = dynamic_cast<const TVeskPolyMesh*>(&Source);
  if (!source) return;
  Precision = source->Precision;
  EdgeColor = source->EdgeColor;
  Alpha = source->Alpha;

  std::vector<TVeskPolyMeshPoint*> order(source->FPoints.begin(), source->FPoints.end());
  std::sort(order.begin(), order.end(), ByIdentity<TVeskPolyMeshPoint>);
  std::unordered_map<const TVeskPolyMeshPoint*, TVeskPolyMeshPoint*> map;
  map.reserve(order.size());
  FPoints.SetCapacity(static_cast<int>(order.size()));
  for (const TVeskPolyMeshPoint* p : order) {
    TVeskPolyMeshPoint* copy = NewPoint(p->FCoordinate);
    copy->Faces.SetCapacity(p->Faces.Capacity());
    copy->Edges.SetCapacity(p->Edges.Capacity());
    map[p] = copy;
  }
  auto mapped = [&](const TVeskPolyMeshPoint* p) -> TVeskPolyMeshPoint* {
    auto it = map.find(p);
    return it == map.end() ? nullptr : it->second;
  };
  FEdges.SetCapacity(source->FEdges.Count());
  for (const TVeskPolyMeshEdge* e : source->FEdges) {
    TVeskPolyMeshPoint* start = mapped(e->StartPoint);
    TVeskPolyMeshPoint* end = mapped(e->EndPoint);
    if (!start || !end) continue;
    NewEdge(start, end, e->Faces.Capacity())->Crease = e->Crease;
  }
  FFaces.SetCapacity(source->FFaces.Count());
  std::vector<TVeskPolyMeshPoint*> corners;
  for (const TVeskPolyMeshFace* f : source->FFaces) {
    corners.clear();
    for (const TVeskPolyMeshPoint* p : f->Points)
      if (TVeskPolyMeshPoint* q = mapped(p)) corners.push_back(q);
    if (corners.size() != static_cast<size_t>(f->Points.Count())) continue;
    TVeskPolyMeshFace* face = LinkFace(corners.data(), static_cast<int>(corners.size()), 0, f);
    face->ShellFace = f->ShellFace;
  }
  LastCreaseEdge = source->LastCreaseEdge;
  Build = source->Build;
  IsClosed = source->IsClosed;
  Min = source->Min;
  Max = source->Max;
}

void TVeskPolyMesh::Extents(T3DCoordinate& AMin, T3DCoordinate& AMax) {
  if (!Build) Rebuild();
  for (const TVeskPolyMeshPoint* p : FPoints) UpdateMinMax(p->FCoordinate, AMin, AMax);
}

bool TVeskPolyMesh::FGetIsClosed() {
  if (!Build) Rebuild();
  return IsClosed;
}

void TVeskPolyMesh::Rebuild() {
  FSetBuild(false);
  if (FPoints.Count() > 0) {
    Min = FPoints[0]->FCoordinate;
    Max = Min;
    for (const TVeskPolyMeshPoint* p : FPoints) UpdateMinMax(p->FCoordinate, Min, Max);
  }
  Build = true;
  LastCreaseEdge = -1;
  if (FEdges.Count() > 0) {
    IsClosed = true;
    for (int i = 0; i < FEdges.Count(); ++i) {
      TVeskPolyMeshEdge* e = FEdges[i];
      if (e->Faces.Count() != 2) IsClosed = false;
      if (e->Crease) {
        ++LastCreaseEdge;
        if (LastCreaseEdge != i) FEdges.Exchange(i, LastCreaseEdge);
      }
    }
  }
  if (IsClosed) OrientFaces();
  FSetBuild(true);
}

// ---- mesh: element bookkeeping ------------------------------------------------------

TVeskPolyMeshPoint* TVeskPolyMesh::NewPoint(const T3DCoordinate& P) {
  auto* point = new TVeskPolyMeshPoint(this);
  point->FCoordinate = P;
  point->FListed = true;
  FPoints.Add(point);
  return point;
}

TVeskPolyMeshEdge* TVeskPolyMesh::NewEdge(TVeskPolyMeshPoint* P1, TVeskPolyMeshPoint* P2, int Capacity) {
  auto* edge = new TVeskPolyMeshEdge;
  edge->StartPoint = P1;
  edge->EndPoint = P2;
  if (Capacity > 0) edge->Faces.SetCapacity(Capacity);
  P1->AddEdge(edge);
  P2->AddEdge(edge);
  edge->FListed = true;
  FEdges.Add(edge);
  return edge;
}

TVeskPolyMeshFace* TVeskPolyMesh::LinkFace(TVeskPolyMeshPoint* const* Pts, int N, int EdgeCapacity,
                                           const TVeskPolyMeshFace* Source) {
  auto* face = new TVeskPolyMeshFace;
  face->Points.SetCapacity(N);
  for (int i = 0; i < N; ++i) face->AddPoint(Pts[i]);
  for (int i = 0; i < N; ++i) {
    TVeskPolyMeshPoint* prev = Pts[(i + N - 1) % N];
    TVeskPolyMeshEdge* edge = EdgeExists(prev, Pts[i]);
    if (!edge) {
      edge = NewEdge(prev, Pts[i], EdgeCapacity);
      if (Source) {
        const int m = Source->Points.Count();
        if (const TVeskPolyMeshEdge* original = EdgeExists(Source->Points[(i + m - 1) % m], Source->Points[i % m]))
          edge->Crease = original->Crease;
      }
    }
    edge->AddFace(face);
  }
  face->FListed = true;
  FFaces.Add(face);
  return face;
}

template <class T>
static bool TakeOut(TFasterList<T>& List, T* Element, bool& Listed, bool Deferred) {
  if (!Listed) return false;
  Listed = false;
  if (!Deferred) {
    const int i = List.IndexOf(Element);
    if (i >= 0) List.Delete(i);
  }
  return true;
}

bool TVeskPolyMesh::RemovePoint(TVeskPolyMeshPoint* P) { return TakeOut(FPoints, P, P->FListed, FBulkDepth > 0); }
bool TVeskPolyMesh::RemoveEdge(TVeskPolyMeshEdge* E) { return TakeOut(FEdges, E, E->FListed, FBulkDepth > 0); }
bool TVeskPolyMesh::RemoveFace(TVeskPolyMeshFace* F) { return TakeOut(FFaces, F, F->FListed, FBulkDepth > 0); }

void TVeskPolyMesh::BeginBulkRemoval() { ++FBulkDepth; }

void TVeskPolyMesh::EndBulkRemoval() {
  if (--FBulkDepth > 0) return;
  auto KeepListed = [](auto& List) {
    std::remove_reference_t<decltype(List)> kept;
    kept.SetCapacity(List.Count());
    for (auto* item : List)
      if (item->FListed) kept.Add(item);
    List = kept;
  };
  KeepListed(FPoints);
  KeepListed(FEdges);
  KeepListed(FFaces);
}

// ---- mesh: building -----------------------------------------------------------------

TVeskPolyMeshEdge* TVeskPolyMesh::EdgeExists(const TVeskPolyMeshPoint* P1, const TVeskPolyMeshPoint* P2) {
  if (!P1 || !P2) return nullptr;
  const TVeskPolyMeshPoint* fewer = P2->Edges.Count() < P1->Edges.Count() ? P2 : P1;
  for (TVeskPolyMeshEdge* e : fewer->Edges)
    if ((e->StartPoint == P1 && e->EndPoint == P2) || (e->StartPoint == P2 && e->EndPoint == P1)) return e;
  return nullptr;
}

TVeskPolyMeshPoint* TVeskPolyMesh::AddPoint(const T3DCoordinate& P) {
  for (const TVeskPolyMeshEdge* e : FEdges) {
    if (e->Faces.Count() > 1) continue;
    if (PointDistance(P, e->StartPoint->FCoordinate) < 1e-4f) return e->StartPoint;
    if (PointDistance(P, e->EndPoint->FCoordinate) < 1e-4f) return e->EndPoint;
  }
  for (TVeskPolyMeshPoint* p : FPoints)
    if (p->Edges.Count() == 0 && PointDistance(P, p->FCoordinate) < 1e-4f) return p;
  return NewPoint(P);
}

void TVeskPolyMesh::AddPointObject(TVeskPolyMeshPoint* P) {
  if (!P || P->FListed) return;
  P->Owner = this;
  P->FListed = true;
  FPoints.Add(P);
  if (Build) FSetBuild(false);
}

TVeskPolyMeshEdge* TVeskPolyMesh::AddEdge(TVeskPolyMeshPoint* P1, TVeskPolyMeshPoint* P2) {
  if (!P1 || !P2 || P1 == P2) return nullptr;
  if (TVeskPolyMeshEdge* e = EdgeExists(P1, P2)) return e;
  return NewEdge(P1, P2, 0);
}

TVeskPolyMeshFace* TVeskPolyMesh::AddFace(const TVeskCoordinateArray& APoints, int32_t Count) {
  Count = std::clamp<int32_t>(Count, 0, static_cast<int32_t>(APoints.size()));
  TVeskCoordinateArray corners(APoints.begin(), APoints.begin() + Count);
  const float merge = static_cast<float>(1.0L / std::pow(10.0L, Precision));
  for (size_t i = 0; i + 1 < corners.size(); ++i) {
    for (size_t j = i + 1; j < corners.size();) {
      if (PointDistance(corners[i], corners[j]) <= merge) corners.erase(corners.begin() + static_cast<long>(j));
      else ++j;
    }
  }
  if (corners.size() < 3) {
    FSetBuild(false);
    return nullptr;
  }
  const int firstNewPoint = FPoints.Count();
  auto* face = new TVeskPolyMeshFace;
  TVeskPolyMeshPoint* prev = nullptr;
  for (const T3DCoordinate& c : corners) {
    TVeskPolyMeshPoint* p = AddPoint(c);
    face->AddPoint(p);
    TVeskPolyMeshEdge* e = prev ? AddEdge(prev, p) : nullptr;
    if (e) e->AddFace(face);
    prev = p;
  }
  if (TVeskPolyMeshEdge* e = AddEdge(prev, face->Points[0])) e->AddFace(face);

  std::vector<TVeskPolyMeshPoint*> distinct(face->Points.begin(), face->Points.end());
  std::sort(distinct.begin(), distinct.end());
  const bool twice = std::adjacent_find(distinct.begin(), distinct.end()) != distinct.end();
  FSetBuild(false);
  if (twice) {
    UndoFace(face, firstNewPoint);
    return nullptr;
  }
  face->FListed = true;
  FFaces.Add(face);
  return face;
}

void TVeskPolyMesh::UndoFace(TVeskPolyMeshFace* Face, int FirstNewPoint) {
  for (TVeskPolyMeshPoint* p : Face->Points) p->DeleteFace(Face);
  TVeskPolyMeshPoint* prev = Face->Points[Face->Points.Count() - 1];
  for (TVeskPolyMeshPoint* p : Face->Points) {
    if (TVeskPolyMeshEdge* e = EdgeExists(prev, p)) {
      e->DeleteFace(Face);
      if (e->Faces.Count() == 0) {
        // A bare edge is nobody's: it leaves the mesh at once.
        e->StartPoint->DeleteEdge(e);
        e->EndPoint->DeleteEdge(e);
        RemoveEdge(e);
        Retire(e);
      }
    }
    prev = p;
  }
  for (int i = FPoints.Count() - 1; i >= FirstNewPoint; --i) {
    TVeskPolyMeshPoint* p = FPoints[i];
    if (p->Edges.Count() == 0 && p->Faces.Count() == 0) {
      RemovePoint(p);
      Retire(p);
    }
  }
  delete Face;
}

TVeskPolyMeshFace* TVeskPolyMesh::AddFaceFromPoints(const TVeskPolyMeshPointList& APoints) {
  return AddFaceFromPointArray(APoints.begin(), APoints.Count());
}

TVeskPolyMeshFace* TVeskPolyMesh::AddFaceFromPointArray(TVeskPolyMeshPoint* const* APoints, int32_t Count) {
  if (Count <= 2 || !APoints) return nullptr;
  std::vector<TVeskPolyMeshPoint*> distinct(APoints, APoints + Count);
  std::sort(distinct.begin(), distinct.end());
  if (distinct.front() == nullptr || std::adjacent_find(distinct.begin(), distinct.end()) != distinct.end())
    return nullptr;
  // A face through all the points is among the faces of the first one.
  for (const TVeskPolyMeshFace* f : APoints[0]->Faces) {
    if (f->Points.Count() != Count) continue;
    bool all = true;
    for (int i = 0; i < Count && all; ++i) all = f->IndexOfPoint(APoints[i]) >= 0;
    if (all) return nullptr;
  }
  TVeskPolyMeshFace* face = LinkFace(APoints, Count, 0, nullptr);
  FSetBuild(false);
  return face;
}

bool TVeskPolyMesh::AddPolygon(const TVeskPolyMeshPointList& APoints, bool MarkCrease) {
  int n = APoints.Count();
  if (n > 1 && APoints[n - 1] == APoints[0]) --n;
  if (n < 3) return false;
  TVeskPolygon polygon;
  for (int i = 0; i < n; ++i) polygon.Add(APoints[i]->FCoordinate);
  if (!polygon.Triangulate(false)) return false;
  // The triangulation may leave out coinciding neighbours: its points are a
  // subsequence of the loop's, in the same order.
  const TVeskCoordinateArray& used = polygon.FGetTrianglePoints();
  std::vector<int> loopIndex(used.size());
  int k = 0;
  for (size_t j = 0; j < used.size(); ++j, ++k) {
    while (k < n && !(APoints[k]->FCoordinate == used[j])) ++k;
    if (k == n) return false;
    loopIndex[j] = k;
  }
  for (int t = 0; t < polygon.FGetTriangleCount(); ++t) {
    const TVeskPolygonTriangle tri = polygon.GetTriangle(t);
    TVeskPolyMeshPoint* corners[3] = {APoints[loopIndex[static_cast<size_t>(tri.P1)]],
                                      APoints[loopIndex[static_cast<size_t>(tri.P2)]],
                                      APoints[loopIndex[static_cast<size_t>(tri.P3)]]};
    AddFaceFromPointArray(corners, 3);
  }
  if (MarkCrease) {
    for (int i = 0; i < n; ++i)
      if (TVeskPolyMeshEdge* e = EdgeExists(APoints[(i + n - 1) % n], APoints[i])) e->Crease = true;
  }
  return true;
}
