// The geometric operations of the polygon mesh: copying the refined hull, cutting
// by planes with closed caps, volumes and centres, orientation and mirroring, and
// chaining edges into point lists.

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/message_dialog.h"
#include "geometry/curves/curve.h"
#include "geometry/mesh/poly_mesh.h"
#include "geometry/subdivision/edge.h"
#include "geometry/subdivision/face.h"
#include "geometry/subdivision/layer.h"
#include "geometry/subdivision/point.h"
#include "geometry/subdivision/surface.h"

namespace {

constexpr float OnPlaneTolerance = 1e-4f;  // the side tests of cutting
constexpr float ClipTolerance = 1e-5f;     // the clipping of the volume calculation

bool InFront(float Distance) { return Distance >= OnPlaneTolerance; }
bool OnPlane(float Distance) { return std::fabs(Distance) < OnPlaneTolerance; }

float Distance(const T3DCoordinate& P, const TVeskPlane& Plane) { return static_cast<float>(PlaneValue(P, Plane)); }

// The sums of the tetrahedra and triangles of a calculation, kept in extended
// precision so that a large mesh does not lose the small contributions.
struct TMeshSums {
  long double Volume = 0, VX = 0, VY = 0, VZ = 0;
  long double Area = 0, AX = 0, AY = 0, AZ = 0;

  struct TTriangle {
    long double X[3], Y[3], Z[3];  // the corners relative to the reference point
    long double NX, NY, NZ;        // the area vector
  };

  static TTriangle Relative(const T3DCoordinate& A, const T3DCoordinate& B, const T3DCoordinate& C,
                            const T3DCoordinate& R) {
    const T3DCoordinate a = SubtractVector(A, R), b = SubtractVector(B, R), c = SubtractVector(C, R);
    TTriangle t{{a.X, b.X, c.X}, {a.Y, b.Y, c.Y}, {a.Z, b.Z, c.Z}, 0, 0, 0};
    const long double ux = t.X[1] - t.X[0], uy = t.Y[1] - t.Y[0], uz = t.Z[1] - t.Z[0];
    const long double wx = t.X[2] - t.X[0], wy = t.Y[2] - t.Y[0], wz = t.Z[2] - t.Z[0];
    t.NX = (uy * wz - uz * wy) / 2;
    t.NY = (uz * wx - ux * wz) / 2;
    t.NZ = (ux * wy - uy * wx) / 2;
    return t;
  }

  void AddVolume(const TTriangle& t) {
    const long double v = (t.X[0] * (t.Y[1] * t.Z[2] - t.Z[1] * t.Y[2]) + t.Y[0] * (t.Z[1] * t.X[2] - t.X[1] * t.Z[2]) +
                           t.Z[0] * (t.X[1] * t.Y[2] - t.Y[1] * t.X[2])) /
                          6;
    Volume += v;
    VX += v * (t.X[0] + t.X[1] + t.X[2]) / 4;
    VY += v * (t.Y[0] + t.Y[1] + t.Y[2]) / 4;
    VZ += v * (t.Z[0] + t.Z[1] + t.Z[2]) / 4;
  }

  void AddArea(const TTriangle& t, long double Weight) {
    Area += Weight;
    AX += Weight * (t.X[0] + t.X[1] + t.X[2]) / 3;
    AY += Weight * (t.Y[0] + t.Y[1] + t.Y[2]) / 3;
    AZ += Weight * (t.Z[0] + t.Z[1] + t.Z[2]) / 3;
  }

  // The fan (first, i - 1, i) of a polygon of more than two points. A fan
  // triangle that turns against the polygon (in a polygon that is not convex)
  // overlaps the others: its area counts negative, so that the polygon's area is
  // its true area.
  template <class Corner>
  void AddFan(int Count, Corner&& At, const T3DCoordinate& R, bool WithArea) {
    if (Count < 3) return;
    if (Count == 3) {
      const TTriangle t = Relative(At(0), At(1), At(2), R);
      AddVolume(t);
      if (WithArea) AddArea(t, std::sqrt(t.NX * t.NX + t.NY * t.NY + t.NZ * t.NZ));
      return;
    }
    Fan.clear();
    long double sx = 0, sy = 0, sz = 0;
    for (int i = 2; i < Count; ++i) {
      Fan.push_back(Relative(At(0), At(i - 1), At(i), R));
      AddVolume(Fan.back());
      sx += Fan.back().NX;
      sy += Fan.back().NY;
      sz += Fan.back().NZ;
    }
    if (!WithArea) return;
    for (const TTriangle& t : Fan) {
      const long double area = std::sqrt(t.NX * t.NX + t.NY * t.NY + t.NZ * t.NZ);
      AddArea(t, t.NX * sx + t.NY * sy + t.NZ * sz < 0 ? -area : area);
    }
  }

  std::vector<TTriangle> Fan;

  // A volume or area too small to divide by has no centre: the centre is zero
  // rather than a meaningless moment.
  void Store(const T3DCoordinate& R, bool WithArea, TVeskMeshProperties& Properties) const {
    Properties.Volume = static_cast<float>(Volume);
    if (std::fabs(Volume) > 1e-8L)
      Properties.VolumeCenter = SetCoordinate(static_cast<float>(VX / Volume + R.X), static_cast<float>(VY / Volume + R.Y),
                                              static_cast<float>(VZ / Volume + R.Z));
    else Properties.VolumeCenter = ZERO;
    if (!WithArea) return;
    Properties.Area = static_cast<float>(Area);
    if (Area != 0)
      Properties.AreaCenter = SetCoordinate(static_cast<float>(AX / Area + R.X), static_cast<float>(AY / Area + R.Y),
                                            static_cast<float>(AZ / Area + R.Z));
    else Properties.AreaCenter = ZERO;
  }
};

void AddFaceFan(TMeshSums& Sums, const TVeskPolyMeshFace* Face, const T3DCoordinate& R, bool WithArea) {
  Sums.AddFan(Face->FGetNumberOfPoints(), [Face](int i) -> const T3DCoordinate& { return Face->FGetPoint(i)->FGetCoordinate(); },
              R, WithArea);
}

bool SharesEnd(const TVeskPolyMeshEdge* A, const TVeskPolyMeshEdge* B) {
  return A->StartPoint == B->StartPoint || A->StartPoint == B->EndPoint || A->EndPoint == B->StartPoint ||
         A->EndPoint == B->EndPoint;
}

bool HasOneFacedEdge(const TVesksubdivisionPoint* P) {
  for (int i = 0; i < P->FGetNumberOfEdges(); ++i)
    if (P->FGetEdge(i)->FGetNumberOfFaces() == 1) return true;
  return false;
}

bool SymmetricLayer(const TVeskSubdivisionControlFace* Face) {
  return Face->FGetLayer() && Face->FGetLayer()->FGetSymmetric();
}

}  // namespace

// ---- copying the refined hull ---------------------------------------------------------

void TVeskPolyMesh::CopySubdivisionMesh(bool BothSides, const TFasterList<TVeskSubdivisionControlFace>& ControlFaces) {
  Clear();
  if (ControlFaces.Count() == 0) return;
  std::vector<TVesksubdivisionPoint*> refined;
  for (TVeskSubdivisionControlFace* control : ControlFaces) {
    TVeskSubdivisionSurface* surface = control->Owner;
    if (surface && !surface->FGetBuild()) surface->Rebuild();
    refined.insert(refined.end(), control->RefinedPoints.begin(), control->RefinedPoints.end());
  }
  std::sort(refined.begin(), refined.end(),
            [](const TVesksubdivisionPoint* A, const TVesksubdivisionPoint* B) { return A->Serial() < B->Serial(); });
  refined.erase(std::unique(refined.begin(), refined.end()), refined.end());
  std::unordered_map<const TVesksubdivisionPoint*, int> position;
  position.reserve(refined.size());
  FPoints.SetCapacity(static_cast<int>(refined.size()));
  std::vector<TVeskPolyMeshPoint*> own(refined.size());
  for (size_t i = 0; i < refined.size(); ++i) {
    position[refined[i]] = static_cast<int>(i);
    own[i] = NewPoint(refined[i]->FGetCoordinate());
  }
  auto find = [&](const TVesksubdivisionPoint* P) {
    auto it = position.find(P);
    if (it == position.end()) throw std::runtime_error("Point not found in TVeskPolyMesh.CopySubdivisionMesh");
    return it->second;
  };

  // Mirror images only for the points of symmetric faces, so that no loose points
  // are left; a boundary point on the centre plane is its own image.
  std::vector<TVeskPolyMeshPoint*> mirror(refined.size(), nullptr);
  if (BothSides) {
    std::vector<char> wanted(refined.size(), 0);
    for (const TVeskSubdivisionControlFace* control : ControlFaces) {
      if (!SymmetricLayer(control)) continue;
      for (const TVesksubdivisionPoint* p : control->RefinedPoints) wanted[static_cast<size_t>(find(p))] = 1;
    }
    for (size_t i = 0; i < refined.size(); ++i) {
      if (!wanted[i]) continue;
      const TVesksubdivisionPoint* p = refined[i];
      const T3DCoordinate& c = p->FGetCoordinate();
      if (p->VertexType != vtRegular && HasOneFacedEdge(p) && std::fabs(c.Y) < 0.001f) mirror[i] = own[i];
      else mirror[i] = NewPoint(SetCoordinate(c.X, -c.Y, c.Z));
    }
  }

  std::vector<TVeskPolyMeshPoint*> corners;
  for (const TVeskSubdivisionControlFace* control : ControlFaces) {
    const bool mirrored = BothSides && SymmetricLayer(control);
    for (const TVeskSubdivisionFace* child : control->Children) {
      corners.clear();
      for (const TVesksubdivisionPoint* p : child->Points) corners.push_back(own[static_cast<size_t>(find(p))]);
      const int n = static_cast<int>(corners.size());
      if (n < 3) continue;
      LinkFace(corners.data(), n, 2, nullptr)->ShellFace = true;
      if (!mirrored) continue;
      // Reversed, so that the image still faces outward.
      for (int i = 0; i < n; ++i) corners[static_cast<size_t>(i)] = mirror[static_cast<size_t>(find(child->Points[n - 1 - i]))];
      LinkFace(corners.data(), n, 2, nullptr)->ShellFace = true;
    }
  }

  for (const TVeskSubdivisionControlFace* control : ControlFaces) {
    for (const TVeskSubdivisionEdge* e : control->ControlEdgeEdges) {
      if (!e->Crease) continue;
      auto a = position.find(e->StartPoint), b = position.find(e->EndPoint);
      if (a == position.end() || b == position.end()) continue;
      const size_t i = static_cast<size_t>(a->second), j = static_cast<size_t>(b->second);
      if (TVeskPolyMeshEdge* ownEdge = EdgeExists(own[i], own[j])) ownEdge->Crease = true;
      if (BothSides)
        if (TVeskPolyMeshEdge* image = EdgeExists(mirror[i], mirror[j])) image->Crease = true;
    }
  }
  for (TVeskPolyMeshEdge* e : FEdges)
    if (e->Faces.Count() < 2) e->Crease = true;
  FSetBuild(false);
}

// ---- cutting --------------------------------------------------------------------------

std::unique_ptr<TVeskPolyMesh> TVeskPolyMesh::CutByPlane(const TVeskPlane& Plane) {
  FLastCutFailures = 0;
  bool closed;
  if (Build) {
    closed = IsClosed;
    if (!BoxIntersectsPlane(Min, Max, Plane)) {
      if (PlaneSide(Min, Plane) == scFront && PlaneSide(Max, Plane) == scFront) return nullptr;
      return std::unique_ptr<TVeskPolyMesh>(static_cast<TVeskPolyMesh*>(Duplicate().release()));
    }
  } else {
    closed = FEdges.Count() > 0 &&
             std::none_of(FEdges.begin(), FEdges.end(), [](const TVeskPolyMeshEdge* e) { return e->Faces.Count() == 1; });
  }
  for (TVeskPolyMeshPoint* p : FPoints) p->DistanceScratch = Distance(p->FCoordinate, Plane);
  const auto behind = std::count_if(FPoints.begin(), FPoints.end(),
                                    [](const TVeskPolyMeshPoint* p) { return !InFront(p->DistanceScratch); });
  if (behind == 0) return nullptr;
  if (behind == FPoints.Count()) {
    auto copy = std::make_unique<TVeskPolyMesh>();
    copy->Assign(*this);
    return copy;
  }
  std::unique_ptr<TVeskPolyMesh> result = CopyPartBehind();
  for (TVeskPolyMeshPoint* p : result->FPoints) p->DistanceScratch = Distance(p->FCoordinate, Plane);
  int32_t failures = 0;
  TVeskPolyMeshFaceList cutFaces;
  result->SplitCrossingEdges(cutFaces);
  result->JoinOnPlane(cutFaces, failures);
  result->DeleteFacesInFront();
  if (closed) result->CloseCut(failures);
  for (TVeskPolyMeshEdge* e : result->FEdges)
    if (e->Faces.Count() != 2) e->Crease = true;
  result->FPoints.SetCapacity(result->FPoints.Count());
  result->FEdges.SetCapacity(result->FEdges.Count());
  result->FFaces.SetCapacity(result->FFaces.Count());
  result->FSetBuild(false);
  FLastCutFailures = failures;
  return result;
}

// The faces that have a point behind the plane (by the points' distances), whole,
// with their points.
std::unique_ptr<TVeskPolyMesh> TVeskPolyMesh::CopyPartBehind() {
  std::vector<TVeskPolyMeshPoint*> kept;
  for (TVeskPolyMeshPoint* p : FPoints)
    if (!InFront(p->DistanceScratch)) kept.push_back(p);
  std::sort(kept.begin(), kept.end(),
            [](const TVeskPolyMeshPoint* A, const TVeskPolyMeshPoint* B) { return A->Serial() < B->Serial(); });
  std::vector<TVeskPolyMeshFace*> faces;
  for (TVeskPolyMeshPoint* p : kept)
    for (TVeskPolyMeshFace* f : p->Faces)
      if (!f->FMarked) {
        f->FMarked = true;
        faces.push_back(f);
      }
  std::unordered_map<const TVeskPolyMeshPoint*, TVeskPolyMeshPoint*> map;
  map.reserve(kept.size() * 2);
  auto result = std::make_unique<TVeskPolyMesh>();
  for (TVeskPolyMeshPoint* p : kept) map[p] = result->NewPoint(p->FCoordinate);
  for (TVeskPolyMeshFace* f : faces)
    for (TVeskPolyMeshPoint* p : f->Points)
      if (map.find(p) == map.end()) map[p] = result->NewPoint(p->FCoordinate);
  std::vector<TVeskPolyMeshPoint*> corners;
  for (TVeskPolyMeshFace* f : faces) {
    f->FMarked = false;
    corners.clear();
    for (TVeskPolyMeshPoint* p : f->Points) corners.push_back(map[p]);
    result->LinkFace(corners.data(), static_cast<int>(corners.size()), 1, f)->ShellFace = f->ShellFace;
  }
  return result;
}

void TVeskPolyMesh::SplitCrossingEdges(TVeskPolyMeshFaceList& CutFaces) {
  const int existing = FEdges.Count();
  for (int i = 0; i < existing; ++i) {
    TVeskPolyMeshEdge* e = FEdges[i];
    const float d1 = e->StartPoint->DistanceScratch, d2 = e->EndPoint->DistanceScratch;
    if (!((d1 < -OnPlaneTolerance && d2 > OnPlaneTolerance) || (d1 > OnPlaneTolerance && d2 < -OnPlaneTolerance)))
      continue;
    const float t = -d1 / (d2 - d1);
    const T3DCoordinate& a = e->StartPoint->FCoordinate;
    const T3DCoordinate& b = e->EndPoint->FCoordinate;
    TVeskPolyMeshPoint* p = e->InsertPoint(SetCoordinate(a.X + t * (b.X - a.X), a.Y + t * (b.Y - a.Y), a.Z + t * (b.Z - a.Z)));
    // On the plane by construction, whatever rounding says.
    p->DistanceScratch = 0;
    for (TVeskPolyMeshFace* f : e->Faces)
      if (!f->FMarked) {
        f->FMarked = true;
        CutFaces.Add(f);
      }
  }
  // Faces that reach the plane only at corners (a point in front and two on it)
  // must be cut there too, or their part behind the plane would be lost.
  for (TVeskPolyMeshFace* f : FFaces) {
    if (f->FMarked) continue;
    int on = 0;
    bool front = false;
    for (const TVeskPolyMeshPoint* p : f->Points) {
      on += OnPlane(p->DistanceScratch);
      front = front || InFront(p->DistanceScratch);
    }
    if (front && on >= 2) {
      f->FMarked = true;
      CutFaces.Add(f);
    }
  }
  for (TVeskPolyMeshFace* f : CutFaces) f->FMarked = false;
}

void TVeskPolyMesh::JoinOnPlane(TVeskPolyMeshFaceList& CutFaces, int32_t& Failures) {
  for (int index = 0; index < CutFaces.Count(); ++index) {
    try {
      CutFace(CutFaces[index]);
    } catch (const std::exception&) {
      // Skipped: trying the same face again would fail the same way.
      ++Failures;
      ShowMessageDialog("Error in face " + std::to_string(index + 1), mtError, {mbOK});
    }
  }
}

void TVeskPolyMesh::CutFace(TVeskPolyMeshFace* Face) {
  std::vector<TVeskPolyMeshPoint*> on;
  const int n = Face->Points.Count();
  for (int i = 0; i < n; ++i) {
    TVeskPolyMeshPoint* p = Face->Points[i];
    if (OnPlane(p->DistanceScratch)) on.push_back(p);
  }
  if (on.size() > 2) {
    // A face that is not convex meets the plane more than twice: the cut runs
    // between successive crossings along the line, where inside and outside
    // alternate. A corner that only touches the plane is no crossing.
    auto side = [](const TVeskPolyMeshPoint* p) { return OnPlane(p->DistanceScratch) ? 0 : (p->DistanceScratch > 0 ? 1 : -1); };
    auto touches = [&](const TVeskPolyMeshPoint* p) {
      const int i = Face->IndexOfPoint(p);
      const int before = side(Face->Points[(i + n - 1) % n]), after = side(Face->Points[(i + 1) % n]);
      return before != 0 && before == after;
    };
    on.erase(std::remove_if(on.begin(), on.end(), touches), on.end());
    if (on.size() > 2) {
      const T3DCoordinate origin = on.front()->FCoordinate;
      T3DCoordinate far = origin;
      for (const TVeskPolyMeshPoint* p : on)
        if (SquaredDistance(p->FCoordinate, origin) > SquaredDistance(far, origin)) far = p->FCoordinate;
      const T3DCoordinate direction = SubtractVector(far, origin);
      std::stable_sort(on.begin(), on.end(), [&](const TVeskPolyMeshPoint* A, const TVeskPolyMeshPoint* B) {
        return DotProduct(SubtractVector(A->FCoordinate, origin), direction) <
               DotProduct(SubtractVector(B->FCoordinate, origin), direction);
      });
    }
  }
  TVeskPolyMeshFaceList pieces;
  pieces.Add(Face);
  for (size_t i = 0; i + 1 < on.size(); i += 2) {
    TVeskPolyMeshPoint* p = on[i];
    TVeskPolyMeshPoint* q = on[i + 1];
    if (TVeskPolyMeshEdge* e = EdgeExists(p, q)) {
      e->Crease = true;
      continue;
    }
    const auto holder = std::find_if(pieces.begin(), pieces.end(), [&](const TVeskPolyMeshFace* f) {
      return f->IndexOfPoint(p) >= 0 && f->IndexOfPoint(q) >= 0;
    });
    if (holder == pieces.end()) throw std::runtime_error("cut points in different pieces");
    TVeskPolyMeshFace* whole = *holder;
    TVeskPolyMeshEdge* cut = whole->SplitInto(p, q, &pieces);
    if (!cut) throw std::runtime_error("face cannot be split");
    pieces.Delete(pieces.IndexOf(whole));
    cut->Crease = true;
  }
}

void TVeskPolyMesh::DeleteFacesInFront() {
  std::vector<TVeskPolyMeshFace*> doomed;
  for (int i = FFaces.Count() - 1; i >= 0; --i) {
    TVeskPolyMeshFace* f = FFaces[i];
    if (std::any_of(f->Points.begin(), f->Points.end(), [](const TVeskPolyMeshPoint* p) { return InFront(p->DistanceScratch); }))
      doomed.push_back(f);
  }
  // The lists are swept once at the end of the bulk removal, which reads the
  // elements it took out: the operation keeps them until then.
  TVeskPolyMeshOperation operation(*this);
  BeginBulkRemoval();
  for (TVeskPolyMeshFace* f : doomed) f->Delete();
  EndBulkRemoval();
}

void TVeskPolyMesh::CloseCut(int32_t& Failures) {
  TVeskPolyMeshEdgeList rim;
  for (TVeskPolyMeshEdge* e : FEdges)
    if (e->Faces.Count() == 1 && OnPlane(e->StartPoint->DistanceScratch) && OnPlane(e->EndPoint->DistanceScratch))
      rim.Add(e);
  if (rim.Count() < 2) return;
  TVeskPolyMeshPointChains chains;
  ExtractPointChains(rim, chains);
  for (const TVeskPolyMeshPointList& chain : chains)
    if (!AddPolygon(chain, true)) ++Failures;
}

int32_t TVeskPolyMesh::CloseOpenings() {
  TVeskPolyMeshEdgeList rim;
  for (TVeskPolyMeshEdge* e : FEdges)
    if (e->Faces.Count() == 1) rim.Add(e);
  TVeskPolyMeshPointChains chains;
  ExtractPointChains(rim, chains);
  int32_t failures = 0;
  for (const TVeskPolyMeshPointList& chain : chains)
    if (!AddFanCap(chain)) ++failures;
  return failures;
}

// About the mean of the rim's points: a rim that is not plane (a sheer line) has
// no one cap, and this one is as symmetric as the rim, which a triangulation of
// the rim itself is not.
bool TVeskPolyMesh::AddFanCap(const TVeskPolyMeshPointList& Rim) {
  int n = Rim.Count();
  if (n > 1 && Rim[n - 1] == Rim[0]) --n;
  if (n < 3) return false;
  long double x = 0, y = 0, z = 0;
  for (int i = 0; i < n; ++i) {
    x += Rim[i]->FCoordinate.X;
    y += Rim[i]->FCoordinate.Y;
    z += Rim[i]->FCoordinate.Z;
  }
  TVeskPolyMeshPoint* centre =
      NewPoint(SetCoordinate(static_cast<float>(x / n), static_cast<float>(y / n), static_cast<float>(z / n)));
  for (int i = 0; i < n; ++i) {
    TVeskPolyMeshPoint* corners[3] = {centre, Rim[i], Rim[(i + 1) % n]};
    if (!AddFaceFromPointArray(corners, 3)) return false;
    if (TVeskPolyMeshEdge* e = EdgeExists(Rim[i], Rim[(i + 1) % n])) e->Crease = true;
  }
  return true;
}

// ---- volumes ---------------------------------------------------------------------------

void TVeskPolyMesh::CalculateVolumeBelowPlane(const TVeskPlane& Plane, bool VolumeOnly, TVeskMeshProperties& Properties) {
  Properties = TVeskMeshProperties();
  if (!Build) Rebuild();
  const bool withArea = !VolumeOnly;
  TMeshSums sums;
  const float dMin = Distance(Min, Plane), dMax = Distance(Max, Plane);
  const bool crossing = (dMin < 0 && dMax > 0) || (dMin > 0 && dMax < 0) || BoxIntersectsPlane(Min, Max, Plane);
  if (!crossing) {
    const TVeskSurfaceClassification side = PlaneSide(PointMidpoint(Min, Max), Plane);
    if (side == scFront) return;
    if (side == scBack) {
      for (const TVeskPolyMeshFace* f : FFaces) AddFaceFan(sums, f, ZERO, withArea);
      sums.Store(ZERO, withArea, Properties);
      return;
    }
    // A box lying in the plane is clipped like a crossing one.
  }
  // Tetrahedra to a point of the plane: the missing cap would add no volume.
  const T3DCoordinate R = ProjectOnPlane(ZERO, Plane);
  for (TVeskPolyMeshPoint* p : FPoints) p->DistanceScratch = Distance(p->FCoordinate, Plane);
  TVeskCoordinateArray clipped;
  for (const TVeskPolyMeshFace* f : FFaces) {
    clipped.clear();
    const int n = f->Points.Count();
    const TVeskPolyMeshPoint* prev = n > 0 ? f->Points[n - 1] : nullptr;
    for (const TVeskPolyMeshPoint* p : f->Points) {
      const float dp = prev->DistanceScratch, dt = p->DistanceScratch;
      if ((dp < -ClipTolerance && dt > ClipTolerance) || (dp > ClipTolerance && dt < -ClipTolerance)) {
        const float t = -dp / (dt - dp);
        const T3DCoordinate& a = prev->FCoordinate;
        const T3DCoordinate& b = p->FCoordinate;
        clipped.push_back(SetCoordinate(a.X + t * (b.X - a.X), a.Y + t * (b.Y - a.Y), a.Z + t * (b.Z - a.Z)));
      }
      if (dt <= ClipTolerance) clipped.push_back(p->FCoordinate);
      prev = p;
    }
    sums.AddFan(static_cast<int>(clipped.size()), [&clipped](int i) -> const T3DCoordinate& { return clipped[static_cast<size_t>(i)]; },
                R, withArea);
  }
  sums.Store(R, withArea, Properties);
}

void TVeskPolyMesh::CalculateVolume(const TVeskPolyMeshFaceList& AFaces, TVeskMeshProperties& Properties) const {
  Properties = TVeskMeshProperties();
  TMeshSums sums;
  for (const TVeskPolyMeshFace* f : AFaces) AddFaceFan(sums, f, ZERO, true);
  sums.Store(ZERO, true, Properties);
}

void TVeskPolyMesh::CalculateProperties(TVeskMeshProperties& Properties) {
  if (!Build) Rebuild();
  CalculateVolume(FFaces, Properties);
}

// ---- orientation and mirror -----------------------------------------------------------

void TVeskPolyMesh::OrientFaces() {
  std::vector<TVeskPolyMeshFace*> work(FFaces.begin(), FFaces.end());
  std::sort(work.begin(), work.end(),
            [](const TVeskPolyMeshFace* A, const TVeskPolyMeshFace* B) { return A->Serial() < B->Serial(); });
  for (TVeskPolyMeshFace* f : work) f->FMarked = true;  // still in the work list
  std::vector<TVeskPolyMeshFace*> group;
  for (auto next = work.rbegin(); next != work.rend(); ++next) {
    if (!(*next)->FMarked) continue;
    group.assign(1, *next);
    (*next)->FMarked = false;
    long double sum = 0;
    for (size_t g = 0; g < group.size(); ++g) {
      TVeskPolyMeshFace* face = group[g];
      const int n = face->Points.Count();
      TVeskPolyMeshPoint* prev = face->Points[n - 1];
      for (TVeskPolyMeshPoint* p : face->Points) {
        if (const TVeskPolyMeshEdge* e = EdgeExists(prev, p)) {
          for (TVeskPolyMeshFace* other : e->Faces) {
            if (!other->FMarked) continue;
            other->FMarked = false;
            group.push_back(other);
            const int m = other->Points.Count();
            const int at = other->IndexOfPoint(p);
            // A neighbour that runs the shared edge the same way faces the other way.
            if (other->Points[(at + 1) % m] != prev) other->FlipNormal();
          }
        }
        prev = p;
      }
      const T3DCoordinate& a = face->Points[0]->FCoordinate;
      for (int i = 2; i < n; ++i) {
        const T3DCoordinate& b = face->Points[i - 1]->FCoordinate;
        const T3DCoordinate& c = face->Points[i]->FCoordinate;
        sum += static_cast<long double>(a.X) * (static_cast<long double>(b.Y) * c.Z - static_cast<long double>(b.Z) * c.Y) +
               static_cast<long double>(a.Y) * (static_cast<long double>(b.Z) * c.X - static_cast<long double>(b.X) * c.Z) +
               static_cast<long double>(a.Z) * (static_cast<long double>(b.X) * c.Y - static_cast<long double>(b.Y) * c.X);
      }
    }
    if (sum < 0)
      for (TVeskPolyMeshFace* f : group) f->FlipNormal();
  }
}

void TVeskPolyMesh::Mirror() {
  for (TVeskPolyMeshPoint* p : FPoints) p->FCoordinate.Y = -p->FCoordinate.Y;
  for (TVeskPolyMeshFace* f : FFaces) f->FlipNormal();
  const float lowest = Min.Y;
  Min.Y = -Max.Y;
  Max.Y = -lowest;
}

// ---- chains ----------------------------------------------------------------------------

void TVeskPolyMesh::ExtractPointChains(TVeskPolyMeshEdgeList& AEdges, TVeskPolyMeshPointChains& Chains) {
  while (AEdges.Count() > 0) {
    TVeskPolyMeshEdgeList chain;
    chain.Add(AEdges[0]);
    AEdges.Delete(0);
    bool found = true;
    while (found && AEdges.Count() > 0) {
      found = false;
      for (int i = 0; i < AEdges.Count(); ++i) {
        TVeskPolyMeshEdge* candidate = AEdges[i];
        if (SharesEnd(candidate, chain[0])) chain.Insert(0, candidate);
        else if (SharesEnd(candidate, chain[chain.Count() - 1])) chain.Add(candidate);
        else continue;
        AEdges.Delete(i);
        found = true;
        break;
      }
    }
    if (chain.Count() < 3) continue;
    TVeskPolyMeshPointList points;
    EdgeChainToPoints(chain, points);
    Chains.push_back(points);
  }
}

void TVeskPolyMesh::SortEdges(TVeskPolyMeshEdgeList& AEdges) {
  if (AEdges.Count() < 2) return;
  TVeskPolyMeshEdge* e1 = AEdges[0];
  TVeskPolyMeshEdge* e2 = AEdges[1];
  if (e1->StartPoint == e2->StartPoint) {
    e1->SwapEnds();
  } else if (e1->StartPoint == e2->EndPoint) {
    e1->SwapEnds();
    e2->SwapEnds();
  } else if (e1->EndPoint == e2->EndPoint) {
    e2->SwapEnds();
  }
  for (int i = 2; i < AEdges.Count(); ++i)
    if (AEdges[i - 1]->EndPoint == AEdges[i]->EndPoint) AEdges[i]->SwapEnds();
}

void TVeskPolyMesh::EdgeChainToPoints(TVeskPolyMeshEdgeList& AEdges, TVeskPolyMeshPointList& APoints) {
  APoints.Clear();
  if (AEdges.Count() == 0) return;
  SortEdges(AEdges);
  APoints.SetCapacity(AEdges.Count() + 1);
  APoints.Add(AEdges[0]->StartPoint);
  for (const TVeskPolyMeshEdge* e : AEdges) APoints.Add(e->EndPoint);
}
