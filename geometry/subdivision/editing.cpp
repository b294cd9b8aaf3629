// The surface's operations that build and change the control net.

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "foundation/message_dialog.h"
#include "foundation/user_strings.h"
#include "geometry/subdivision/detail/lists.h"
#include "geometry/subdivision/surface.h"

using subdivision_detail::AddOnce;

namespace {

constexpr float PointMergeTolerance = 1e-5f;   // squared distance
constexpr float CornerMergeTolerance = 1e-4f;  // distance
// Twice the merge distance sqrt(1e-5) at least, so that the points near P lie in
// P's cell and the neighbours on the sides P is nearer to: eight cells, not 27.
constexpr double CellSize = 0.008;

int64_t CellOf(float V) {
  if (!std::isfinite(V)) return INT64_MIN / 2;
  return static_cast<int64_t>(std::clamp(std::floor(V / CellSize), -1e15, 1e15));
}

// -1 or +1: the neighbour cell on the side of V's own cell that V is nearer to.
int NearSide(float V) {
  if (!std::isfinite(V)) return 1;
  const double f = V / CellSize - std::floor(V / CellSize);
  return f < 0.5 ? -1 : 1;
}

bool SharesPoint(const TVeskSubdivisionEdge* A, const TVeskSubdivisionEdge* B) {
  return A->StartPoint == B->StartPoint || A->StartPoint == B->EndPoint || A->EndPoint == B->StartPoint ||
         A->EndPoint == B->EndPoint;
}

template <class T>
bool HasDuplicates(const std::vector<T*>& Items) {
  std::unordered_set<const T*> seen;
  for (const T* item : Items)
    if (!seen.insert(item).second) return true;
  return false;
}

}  // namespace

// ---------------------------------------------------------------------------
// The point index

uint64_t TVeskSubdivisionSurface::CellKey(int64_t X, int64_t Y, int64_t Z) {
  // The map buckets keys by their remainder, so the three cell numbers are mixed
  // through every bit of the key.
  auto mix = [](uint64_t K) {
    K ^= K >> 33;
    K *= 0xFF51AFD7ED558CCDull;
    K ^= K >> 33;
    K *= 0xC4CEB9FE1A85EC53ull;
    return K ^ (K >> 33);
  };
  return mix(mix(mix(static_cast<uint64_t>(X)) ^ static_cast<uint64_t>(Y)) ^ static_cast<uint64_t>(Z));
}

uint64_t TVeskSubdivisionSurface::CellKeyOf(const T3DCoordinate& P) {
  return CellKey(CellOf(P.X), CellOf(P.Y), CellOf(P.Z));
}

void TVeskSubdivisionSurface::IndexPoint(TVeskSubdivisionControlPoint* P) {
  P->FCellKey = CellKeyOf(P->FGetCoordinate());
  FPointGrid[P->FCellKey].push_back(P);
  P->FIndexed = true;
}

void TVeskSubdivisionSurface::UnindexPoint(TVeskSubdivisionControlPoint* P) {
  if (!P->FIndexed) return;
  P->FIndexed = false;
  const auto cell = FPointGrid.find(P->FCellKey);
  if (cell == FPointGrid.end()) return;
  auto& points = cell->second;
  const auto at = std::find(points.begin(), points.end(), P);
  if (at != points.end()) {
    *at = points.back();
    points.pop_back();
  }
  if (points.empty()) FPointGrid.erase(cell);
}

void TVeskSubdivisionSurface::ReindexPoint(TVeskSubdivisionControlPoint* P) {
  if (CellKeyOf(P->FGetCoordinate()) == P->FCellKey) return;
  UnindexPoint(P);
  IndexPoint(P);
}

template <class Visit>
void TVeskSubdivisionSurface::ForPointsNear(const T3DCoordinate& P, Visit&& Visitor) const {
  const int64_t x = CellOf(P.X), y = CellOf(P.Y), z = CellOf(P.Z);
  const int sx = NearSide(P.X), sy = NearSide(P.Y), sz = NearSide(P.Z);
  for (int dx = 0; dx <= 1; ++dx)
    for (int dy = 0; dy <= 1; ++dy)
      for (int dz = 0; dz <= 1; ++dz) {
        const auto cell = FPointGrid.find(CellKey(x + dx * sx, y + dy * sy, z + dz * sz));
        if (cell == FPointGrid.end()) continue;
        for (TVeskSubdivisionControlPoint* candidate : cell->second)
          if (SquaredDistance(P, candidate->FGetCoordinate()) <= PointMergeTolerance) Visitor(candidate);
      }
}

// ---------------------------------------------------------------------------
// Finding and adding elements

TVeskSubdivisionControlPoint* TVeskSubdivisionSurface::AddControlPoint(const T3DCoordinate& P) {
  // The first open edge in list order (creation order) with an end at P wins, its
  // start before its end; else the first loose point. The index finds the same
  // points as a sweep over both lists would.
  const TVeskSubdivisionControlEdge* edge = nullptr;
  TVeskSubdivisionControlPoint* loose = nullptr;
  ForPointsNear(P, [&](TVeskSubdivisionControlPoint* Candidate) {
    if (Candidate->FGetNumberOfEdges() == 0) {
      if (!loose || Candidate->Serial() < loose->Serial()) loose = Candidate;
      return;
    }
    for (const TVeskSubdivisionEdge* e : Candidate->Edges)
      if (e->FGetNumberOfFaces() <= 1 && (!edge || e->Serial() < edge->Serial()))
        edge = static_cast<const TVeskSubdivisionControlEdge*>(e);
  });
  if (edge) {
    if (SquaredDistance(P, edge->StartPoint->FGetCoordinate()) <= PointMergeTolerance) return edge->ControlStart();
    return edge->ControlEnd();
  }
  if (loose) return loose;
  auto* point = new TVeskSubdivisionControlPoint(this);
  point->StoreCoordinate(P);
  AttachControlPoint(point);
  return point;
}

std::vector<TVeskSubdivisionControlPoint*> TVeskSubdivisionSurface::ControlPointsNear(const T3DCoordinate& P,
                                                                                     float Distance) const {
  std::vector<TVeskSubdivisionControlPoint*> near;
  ForPointsNear(P, [&](TVeskSubdivisionControlPoint* Candidate) {
    if (PointDistance(P, Candidate->FGetCoordinate()) <= Distance) near.push_back(Candidate);
  });
  // The cells hold their points in no lasting order.
  std::sort(near.begin(), near.end(), [](const TVeskSubdivisionControlPoint* A, const TVeskSubdivisionControlPoint* B) {
    return A->Serial() < B->Serial();
  });
  return near;
}

void TVeskSubdivisionSurface::AddControlPointObject(TVeskSubdivisionControlPoint* P) {
  if (!ControlPointExists(P)) AttachControlPoint(P);
  FSetBuild(false);
}

bool TVeskSubdivisionSurface::ControlPointExists(const TVeskSubdivisionControlPoint* P) const {
  return P && P->Owner == this && P->FIndexed;
}

void TVeskSubdivisionSurface::AddControlCurve(TVeskSubdivisionControlCurve* Curve) {
  Curve->Owner = this;
  FControlCurves.Add(Curve);
  FSetBuild(false);
}

TVeskSubdivisionEdge* TVeskSubdivisionSurface::EdgeExists(const TVesksubdivisionPoint* P1,
                                                         const TVesksubdivisionPoint* P2) {
  if (!P1 || !P2) return nullptr;
  const TVesksubdivisionPoint* fewer = P2->FGetNumberOfEdges() < P1->FGetNumberOfEdges() ? P2 : P1;
  for (TVeskSubdivisionEdge* edge : fewer->Edges)
    if ((edge->StartPoint == P1 && edge->EndPoint == P2) || (edge->StartPoint == P2 && edge->EndPoint == P1))
      return edge;
  return nullptr;
}

TVeskSubdivisionControlEdge* TVeskSubdivisionSurface::ControlEdgeExists(const TVeskSubdivisionControlPoint* P1,
                                                                       const TVeskSubdivisionControlPoint* P2) const {
  // Control points are joined by control edges only.
  return static_cast<TVeskSubdivisionControlEdge*>(EdgeExists(P1, P2));
}

TVeskSubdivisionControlEdge* TVeskSubdivisionSurface::AddControlEdge(TVeskSubdivisionControlPoint* P1,
                                                                    TVeskSubdivisionControlPoint* P2) {
  if (!P1 || !P2 || P1 == P2) return nullptr;
  if (TVeskSubdivisionControlEdge* edge = ControlEdgeExists(P1, P2)) return edge;
  auto* edge = new TVeskSubdivisionControlEdge(this);
  edge->StartPoint = P1;
  edge->EndPoint = P2;
  P1->AddEdge(edge);
  P2->AddEdge(edge);
  AttachControlEdge(edge);
  return edge;
}

TVeskSubdivisionControlFace* TVeskSubdivisionSurface::AddControlFace(const TVeskCoordinateArray& APoints, int NoPoints) {
  TVeskCoordinateArray corners(APoints.begin(), APoints.begin() + std::clamp(NoPoints, 0, static_cast<int>(APoints.size())));
  for (size_t i = 0; i + 1 < corners.size(); ++i) {
    for (size_t j = i + 1; j < corners.size();) {
      if (PointDistance(corners[i], corners[j]) <= CornerMergeTolerance) corners.erase(corners.begin() + j);
      else ++j;
    }
  }
  if (corners.size() < 3) {
    FSetBuild(false);
    return nullptr;
  }
  TVeskSubdivisionLayer* layer = FActiveLayer ? FActiveLayer : FGetLayer(0);

  const int before = FControlPoints.Count();
  std::vector<TVeskSubdivisionControlPoint*> points;
  for (const T3DCoordinate& c : corners) points.push_back(AddControlPoint(c));
  if (HasDuplicates(points)) {
    // Two corners snapped onto one point: the face is refused, and so are the loose
    // points made for it.
    for (int i = FControlPoints.Count() - 1; i >= before; --i) {
      TVeskSubdivisionControlPoint* p = FControlPoints[i];
      if (p->FGetNumberOfEdges() == 0 && p->FGetNumberOfFaces() == 0) p->Delete();
    }
    FSetBuild(false);
    return nullptr;
  }
  auto* face = new TVeskSubdivisionControlFace(this);
  for (size_t i = 0; i < points.size(); ++i) {
    face->AddPoint(points[i]);
    if (i > 0) AddControlEdge(points[i - 1], points[i])->AddFace(face);
  }
  AddControlEdge(points.back(), points.front())->AddFace(face);
  AttachControlFace(face);
  layer->AddControlFace(face);
  FSetBuild(false);
  return face;
}

TVeskSubdivisionControlFace* TVeskSubdivisionSurface::AddControlFaceFromPointsOnLayer(
    const TFasterList<TVeskSubdivisionControlPoint>& APoints, bool AdjustCrease, TVeskSubdivisionLayer* Layer) {
  std::vector<TVeskSubdivisionControlPoint*> points(APoints.begin(), APoints.end());
  if (points.size() > 2 && points.back() == points.front()) points.pop_back();
  if (points.size() > 2 && points.back() == points.front()) points.pop_back();
  if (points.size() <= 2) return nullptr;
  // A ring through one point twice is no face.
  if (std::find(points.begin(), points.end(), nullptr) != points.end() || HasDuplicates(points)) return nullptr;
  for (const TVeskSubdivisionFace* face : points.front()->Faces) {
    if (face->FGetNumberOfPoints() != static_cast<int>(points.size())) continue;
    if (std::all_of(points.begin(), points.end(), [face](const TVesksubdivisionPoint* P) { return face->IndexOfPoint(P) >= 0; }))
      return nullptr;
  }
  TVeskSubdivisionLayer* layer = Layer ? Layer : FGetLayer(0);
  auto* face = new TVeskSubdivisionControlFace(this);
  AttachControlFace(face);
  layer->AddControlFace(face);
  TVeskSubdivisionControlPoint* previous = points.back();
  for (TVeskSubdivisionControlPoint* point : points) {
    face->AddPoint(point);
    if (TVeskSubdivisionControlEdge* edge = ControlEdgeExists(previous, point)) {
      edge->AddFace(face);
      if (AdjustCrease) edge->FSetCrease(edge->FGetNumberOfFaces() < 2);
    } else {
      edge = AddControlEdge(previous, point);
      edge->AddFace(face);
      edge->FSetCrease(true);
    }
    previous = point;
  }
  FSetBuild(false);
  return face;
}

TVeskSubdivisionControlFace* TVeskSubdivisionSurface::AddControlFaceFromPoints(
    const TFasterList<TVeskSubdivisionControlPoint>& APoints, bool AdjustCrease) {
  return AddControlFaceFromPointsOnLayer(APoints, AdjustCrease, nullptr);
}

// ---------------------------------------------------------------------------
// Grids, flags of new elements, extrusion, connecting points

void TVeskSubdivisionSurface::ImportGrid(const TVeskCoordinateGrid& APoints, int Columns, bool SetCorners,
                                         TVeskSubdivisionLayer* Layer, int Rows) {
  Rows = std::min(Rows, static_cast<int>(APoints.size()));
  for (int i = 0; i < Rows; ++i) Columns = std::min(Columns, static_cast<int>(APoints[i].size()));
  if (Rows <= 0 || Columns <= 0) return;
  std::vector<std::vector<TVeskSubdivisionControlPoint*>> grid(Rows);
  for (int i = 0; i < Rows; ++i)
    for (int j = 0; j < Columns; ++j) grid[i].push_back(AddControlPoint(APoints[i][j]));

  for (int i = 1; i < Rows; ++i) {
    for (int j = 1; j < Columns; ++j) {
      TFasterList<TVeskSubdivisionControlPoint> cell;
      for (TVeskSubdivisionControlPoint* p : {grid[i][j], grid[i][j - 1], grid[i - 1][j - 1], grid[i - 1][j]})
        AddOnce(cell, p);
      if (cell.Count() <= 2) continue;
      if (Layer) AddControlFaceFromPointsOnLayer(cell, true, Layer);
      else AddControlFaceFromPoints(cell, true);
    }
  }
  auto crease = [this](TVeskSubdivisionControlPoint* A, TVeskSubdivisionControlPoint* B) {
    if (TVeskSubdivisionControlEdge* edge = ControlEdgeExists(A, B)) edge->FSetCrease(true);
  };
  for (int j = 1; j < Columns; ++j) {
    crease(grid[0][j - 1], grid[0][j]);
    crease(grid[Rows - 1][j - 1], grid[Rows - 1][j]);
  }
  for (int i = 1; i < Rows; ++i) {
    crease(grid[i - 1][0], grid[i][0]);
    crease(grid[i - 1][Columns - 1], grid[i][Columns - 1]);
  }
  for (const auto& row : grid)
    for (TVeskSubdivisionControlPoint* p : row)
      if (p->FGetNumberOfFaces() < 2) p->VertexType = vtCorner;
  if (SetCorners && Rows > 1 && Columns > 1) {
    for (TVeskSubdivisionControlPoint* p : {grid[0][0], grid[0][Columns - 1], grid[Rows - 1][0], grid[Rows - 1][Columns - 1]})
      p->VertexType = vtCorner;
  }
}

void TVeskSubdivisionSurface::InitializeNewElements(int FirstPoint, int FirstEdge) {
  TVeskSurfaceOperation operation(*this);
  for (int i = std::max(FirstEdge - 1, 0); i < FControlEdges.Count();) {
    TVeskSubdivisionControlEdge* edge = FControlEdges[i];
    if (edge->FGetNumberOfFaces() > 0) {
      if (edge->FGetNumberOfFaces() != 2) edge->FSetCrease(true);
      ++i;
      continue;
    }
    // An edge without faces leaves the net; its end points stay as they are.
    edge->FSetSelected(false);
    if (edge->Curve) edge->Curve->DeleteEdge(edge);
    edge->StartPoint->DeleteEdge(edge);
    edge->EndPoint->DeleteEdge(edge);
    if (edge->Crease) {
      edge->Crease = false;
      edge->StartPoint->UpdateVertexType();
      edge->EndPoint->UpdateVertexType();
    }
    DetachControlEdge(edge);
    Retire(edge);
  }
  for (int i = std::max(FirstPoint - 1, 0); i < FControlPoints.Count(); ++i)
    if (FControlPoints[i]->FGetNumberOfFaces() < 2) FControlPoints[i]->VertexType = vtCorner;
  Initialized = true;
}

void TVeskSubdivisionSurface::ExtrudeEdges(TFasterList<TVeskSubdivisionControlEdge>& AEdges, const T3DCoordinate& Vector) {
  const int oldPoints = FControlPoints.Count();
  const int oldEdges = FControlEdges.Count();
  struct TFinish {
    TVeskSubdivisionSurface* Surface;
    int Points, Edges;
    ~TFinish() {
      Surface->InitializeNewElements(Points + 1, Edges + 1);
      Surface->FSetBuild(false);
    }
  } finish{this, oldPoints, oldEdges};

  std::vector<TVeskSubdivisionControlPoint*> originals;
  for (const TVeskSubdivisionControlEdge* edge : AEdges)
    for (TVeskSubdivisionControlPoint* p : {edge->ControlStart(), edge->ControlEnd()})
      if (std::find(originals.begin(), originals.end(), p) == originals.end()) originals.push_back(p);
  std::unordered_map<const TVeskSubdivisionControlPoint*, TVeskSubdivisionControlPoint*> copies;
  for (TVeskSubdivisionControlPoint* p : originals) {
    auto* copy = new TVeskSubdivisionControlPoint(this);
    AttachControlPoint(copy);
    copy->FSetCoordinate(AddVector(p->FGetCoordinate(), Vector));
    copies[p] = copy;
  }
  TFasterList<TVeskSubdivisionControlEdge> outer;
  for (TVeskSubdivisionControlEdge* edge : AEdges) {
    TVeskSubdivisionControlPoint* s = edge->ControlStart();
    TVeskSubdivisionControlPoint* e = edge->ControlEnd();
    TFasterList<TVeskSubdivisionControlPoint> ring;
    for (TVeskSubdivisionControlPoint* p : {e, s, copies[s], copies[e]}) ring.Add(p);
    TVeskSubdivisionControlFace* face = AddControlFaceFromPoints(ring, true);
    if (face && FActiveLayer) face->FSetLayer(FActiveLayer);
    if (TVeskSubdivisionControlEdge* top = ControlEdgeExists(copies[s], copies[e])) outer.Add(top);
    for (TVeskSubdivisionControlPoint* p : {s, e})
      if (p->VertexType == vtCorner)
        if (TVeskSubdivisionControlEdge* side = ControlEdgeExists(p, copies[p])) side->FSetCrease(true);
    edge->FSetCrease(true);
  }
  AEdges = outer;
}

void TVeskSubdivisionSurface::ConnectSelectedPoints() {
  const int selected = FSelectedControlPoints.Count();
  if (selected <= 1) return;
  TVeskSurfaceOperation operation(*this);
  // Each pair of neighbours in the selection, from the end; a pair that cannot be
  // joined is reported and the walk goes on with the next pair.
  const std::vector<TVeskSubdivisionControlPoint*> order(FSelectedControlPoints.begin(), FSelectedControlPoints.end());
  for (int k = selected - 1; k >= 1; --k) {
    TVeskSubdivisionControlPoint* p = order[k - 1];
    TVeskSubdivisionControlPoint* q = order[k];
    if (ControlEdgeExists(p, q)) {
      if (selected == 2) ShowMessageDialog(Userstring(202) + "!", mtWarning, {mbOK});
      continue;
    }
    if (p->FGetNumberOfFaces() == 0 || q->FGetNumberOfFaces() == 0) {
      ShowMessageDialog(Userstring(614) + "!", mtError, {mbOK});
      continue;
    }
    for (TVeskSubdivisionFace* face : p->Faces) {
      if (face->IndexOfPoint(q) < 0) continue;
      static_cast<TVeskSubdivisionControlFace*>(face)->InsertEdge(p, q);
      q->FSetSelected(false);
      FSetBuild(false);
      break;
    }
  }
  for (int i = FSelectedControlPoints.Count() - 1; i >= 0; --i) FSelectedControlPoints[i]->FSetSelected(false);
}

void TVeskSubdivisionSurface::CollectSelectedControlPoints(TFasterList<TVeskSubdivisionControlPoint>& APoints,
                                                           int& LockedCount) const {
  APoints.SetCapacity(4 * FSelectedControlFaces.Count() + 2 * FSelectedControlEdges.Count() +
                      FSelectedControlPoints.Count() + 1);
  LockedCount = 0;
  auto take = [&](TVeskSubdivisionControlPoint* P) {
    if (APoints.SortedIndexOf(P) >= 0) return;
    APoints.AddSorted(P);
    if (P->Locked) ++LockedCount;
  };
  for (const TVeskSubdivisionControlFace* face : FSelectedControlFaces)
    for (TVesksubdivisionPoint* p : face->Points) take(static_cast<TVeskSubdivisionControlPoint*>(p));
  for (const TVeskSubdivisionControlEdge* edge : FSelectedControlEdges) {
    take(edge->ControlStart());
    take(edge->ControlEnd());
  }
  for (TVeskSubdivisionControlPoint* p : FSelectedControlPoints) take(p);
}

void TVeskSubdivisionSurface::CalculateGaussianCurvature() {
  if (!Build) Rebuild();
  Points.Sort();
  GaussCurvature.resize(Points.Count());
  for (int i = 0; i < Points.Count(); ++i) {
    const float value = Points[i]->FGetCurvature();
    GaussCurvature[i] = value;
    if (i == 0 || value < MinGaussCurvature) MinGaussCurvature = value;
    if (i == 0 || value > MaxGaussCurvature) MaxGaussCurvature = value;
  }
}

// ---------------------------------------------------------------------------
// Chains of edges

void TVeskSubdivisionSurface::SortEdges(TFasterList<TVeskSubdivisionEdge>& AEdges) {
  if (AEdges.Count() < 2) return;
  TVeskSubdivisionEdge* e1 = AEdges[0];
  TVeskSubdivisionEdge* e2 = AEdges[1];
  if (e1->StartPoint == e2->StartPoint) {
    e1->SwapNodes();
  } else if (e1->StartPoint == e2->EndPoint) {
    e1->SwapNodes();
    e2->SwapNodes();
  } else if (e1->EndPoint == e2->EndPoint) {
    e2->SwapNodes();
  }
  for (int i = 2; i < AEdges.Count(); ++i)
    if (AEdges[i - 1]->EndPoint == AEdges[i]->EndPoint) AEdges[i]->SwapNodes();
}

TFasterList<TVesksubdivisionPoint> TVeskSubdivisionSurface::EdgeChainToPoints(TFasterList<TVeskSubdivisionEdge>& AEdges) {
  TFasterList<TVesksubdivisionPoint> points;
  if (AEdges.Count() == 0) return points;
  SortEdges(AEdges);
  points.SetCapacity(AEdges.Count() + 1);
  points.Add(AEdges[0]->StartPoint);
  for (const TVeskSubdivisionEdge* edge : AEdges) points.Add(edge->EndPoint);
  return points;
}

void TVeskSubdivisionSurface::ExtractPointChains(TFasterList<TVeskSubdivisionEdge>& AEdges, TVeskPointChains& Chains) {
  while (AEdges.Count() > 0) {
    TFasterList<TVeskSubdivisionEdge> chain;
    chain.Add(AEdges[0]);
    AEdges.Delete(0);
    bool found = true;
    while (AEdges.Count() > 0 && found) {
      found = false;
      for (int i = 0; i < AEdges.Count(); ++i) {
        TVeskSubdivisionEdge* candidate = AEdges[i];
        if (SharesPoint(candidate, chain[0])) {
          AEdges.Delete(i);
          chain.Insert(0, candidate);
        } else if (SharesPoint(candidate, chain[chain.Count() - 1])) {
          AEdges.Delete(i);
          chain.Add(candidate);
        } else {
          continue;
        }
        found = true;
        break;
      }
    }
    Chains.push_back(EdgeChainToPoints(chain));
  }
}
