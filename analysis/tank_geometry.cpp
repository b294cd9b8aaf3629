// The geometry build of a tank compartment: the hull's refined shell inside the
// bounding planes, closed by caps on the planes and by filling what stays open,
// or, when the hull is not involved, the box itself; then placed on its side of
// the centre plane and measured.

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_map>
#include <vector>

#include "analysis/tank.h"
#include "analysis/tank_cap.h"
#include "analysis/tank_compartment.h"
#include "foundation/message_dialog.h"
#include "geometry/curves/curve_join.h"
#include "geometry/curves/spline.h"
#include "geometry/subdivision/face.h"
#include "geometry/subdivision/layer.h"
#include "geometry/subdivision/point.h"
#include "platform/busy_cursor.h"

namespace {

// A bounding plane that would run along faces of the hull moves this far toward
// the origin, so that the cut does not depend on rounding in those faces; the
// centre plane seen from inboard moves this far to port for the same reason.
constexpr float PlaneShift = 0.0005f;
// A refined face lies in a plane when all its points are this close to it.
constexpr float FlatFaceTolerance = 1e-5f;
// Sections of the hull that end this close are joined into one.
constexpr float SectionJoinTolerance = 0.01f;
// A cap vertex off the hull takes a cap point made before when this close.
constexpr float CapPointSnap = 0.001f;
// A hole of three points this thin is closed by one face.
constexpr float SliverWidth = 0.001f;
// A mesh whose lowest y is not below this lies on the positive side.
constexpr float PositiveSideTolerance = 1e-4f;
// Faces this close to the centre plane are dropped before the mirror image is made.
constexpr float CentrePlaneFaceTolerance = 1e-4f;
// Boundary points this close to the centre plane are shared with the mirror image.
constexpr float SharedPointTolerance = 1e-5f;

// The box's faces by corner: inboard, fore, outboard, aft, top, bottom.
constexpr int BoxFaces[6][4] = {{0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}, {4, 5, 6, 7}, {0, 3, 2, 1}};

TVeskPolyMeshPoint* NewMeshPoint(TVeskPolyMesh& Mesh, const T3DCoordinate& P) {
  auto* point = new TVeskPolyMeshPoint(&Mesh);
  point->FSetCoordinate(P);
  Mesh.AddPointObject(point);
  return point;
}

bool LiesInPlane(const TVeskSubdivisionFace& Face, const TVeskPlane& Plane) {
  for (const TVesksubdivisionPoint* p : Face.Points)
    if (std::fabs(SignedPlaneDistance(p->FGetCoordinate(), Plane)) > FlatFaceTolerance) return false;
  return Face.FGetNumberOfPoints() > 0;
}

bool HullHasFaceIn(const TFasterList<TVeskSubdivisionLayer>& Layers, const TVeskPlane& Plane) {
  for (const TVeskSubdivisionLayer* layer : Layers)
    for (const TVeskSubdivisionControlFace* face : layer->Faces())
      if (BoxIntersectsPlane(face->Min, face->Max, Plane))
        for (const TVeskSubdivisionFace* child : face->Children)
          if (LiesInPlane(*child, Plane)) return true;
  return false;
}

// A flat deck or bottom in a bounding plane would be cut along its own faces:
// such a plane moves toward the origin.
void MovePlanesOffHullFaces(std::vector<TVeskPlane>& Planes, const TFasterList<TVeskSubdivisionLayer>& Layers) {
  for (TVeskPlane& plane : Planes) {
    // Exact on purpose: a zero inside breadth makes exactly this plane.
    if (plane.b == -1 && plane.d == 0) plane.d = PlaneShift;
  }
  for (TVeskPlane& plane : Planes) {
    if (!IsValidPlane(plane) || !HullHasFaceIn(Layers, plane)) continue;
    plane.d = plane.d > 0 ? plane.d - PlaneShift : plane.d + PlaneShift;
  }
}

// Cutting keeps what lies behind or within this of a plane.
constexpr float CutTolerance = 1e-4f;

bool WhollyBehind(const TVeskPolyMesh& Mesh, const TVeskPlane& Plane) {
  return Mesh.FGetNumberOfFaces() > 0 &&
         std::all_of(Mesh.Points().begin(), Mesh.Points().end(), [&Plane](const TVeskPolyMeshPoint* P) {
           return SignedPlaneDistance(P->FGetCoordinate(), Plane) < CutTolerance;
         });
}

TFasterList<TVeskSubdivisionControlFace> FacesInBox(const TFasterList<TVeskSubdivisionLayer>& Layers,
                                                    const T3DCoordinate& Min, const T3DCoordinate& Max) {
  TFasterList<TVeskSubdivisionControlFace> faces;
  for (const TVeskSubdivisionLayer* layer : Layers)
    for (TVeskSubdivisionControlFace* face : layer->Faces())
      if (face->Max.X >= Min.X && face->Min.X <= Max.X && face->Max.Y >= Min.Y && face->Min.Y <= Max.Y &&
          face->Max.Z >= Min.Z && face->Min.Z <= Max.Z)
        faces.Add(face);
  return faces;
}

// The caps on the bounding planes, made one section at a time. Cap vertices on the
// hull take the nearest of the hull's points; the others share the points that
// earlier caps made, so that the caps meet each other at their corners.
class TCapMaker {
public:
  TCapMaker(TVeskPolyMesh& Mesh, int32_t HullPoints) : FMesh(Mesh), FHullPoints(HullPoints) {}

  void Add(const TVeskCapPolygon& Polygon) {
    TVeskPolyMeshPointList loop;
    for (const TVeskCapVertex& v : Polygon) {
      TVeskPolyMeshPoint* point = (v.OnSurfaces & csHull) && FHullPoints > 0 ? NearestHullPoint(v.P) : CapPoint(v.P);
      if (loop.Count() == 0 || loop[loop.Count() - 1] != point) loop.Add(point);
    }
    if (loop.Count() > 2) FMesh.AddPolygon(loop, true);
  }

private:
  // Of equally near points the later wins.
  TVeskPolyMeshPoint* NearestHullPoint(const T3DCoordinate& P) const {
    TVeskPolyMeshPoint* best = nullptr;
    float bestDistance = 0;
    for (int32_t i = 0; i < FHullPoints; ++i) {
      TVeskPolyMeshPoint* candidate = FMesh.FGetPoint(i);
      const float distance = PointDistance(candidate->FGetCoordinate(), P);
      if (!best || distance <= bestDistance) {
        best = candidate;
        bestDistance = distance;
        if (distance == 0) break;
      }
    }
    return best;
  }

  TVeskPolyMeshPoint* CapPoint(const T3DCoordinate& P) {
    TVeskPolyMeshPoint* best = nullptr;
    float bestDistance = CapPointSnap;
    for (TVeskPolyMeshPoint* candidate : FCapPoints) {
      const float distance = PointDistance(candidate->FGetCoordinate(), P);
      if (distance < bestDistance) {
        best = candidate;
        bestDistance = distance;
      }
    }
    if (best) return best;
    FCapPoints.push_back(NewMeshPoint(FMesh, P));
    return FCapPoints.back();
  }

  TVeskPolyMesh& FMesh;
  const int32_t FHullPoints;
  std::vector<TVeskPolyMeshPoint*> FCapPoints;
};

float SliverThickness(const TVeskPolyMeshPointList& Loop) {
  float thinnest = 1e30f;
  for (int i = 0; i < 3; ++i)
    thinnest = std::min(thinnest, DistanceToLine(Loop[i]->FGetCoordinate(), Loop[(i + 1) % 3]->FGetCoordinate(),
                                                 Loop[(i + 2) % 3]->FGetCoordinate()));
  return thinnest;
}

// Every fan triangle from the first point lies in the plane of the first one.
bool IsPlanarLoop(const TVeskPolyMeshPointList& Loop) {
  const T3DCoordinate& origin = Loop[0]->FGetCoordinate();
  const TVeskPlane first = PlaneFromPoints(origin, Loop[1]->FGetCoordinate(), Loop[2]->FGetCoordinate());
  for (int i = 2; i + 1 < Loop.Count(); ++i)
    if (!PlanesEqual(PlaneFromPoints(origin, Loop[i]->FGetCoordinate(), Loop[i + 1]->FGetCoordinate()), first))
      return false;
  return true;
}

// The openings the caps left: a planar one is closed, a sliver of three points by
// one face; any other stays open.
void FillHoles(TVeskPolyMesh& Mesh) {
  if (Mesh.FGetIsClosed()) return;
  TVeskPolyMeshEdgeList open;
  for (TVeskPolyMeshEdge* edge : Mesh.Edges())
    if (edge->FGetNumberOfFaces() == 1) open.Add(edge);
  TVeskPolyMeshPointChains loops;
  Mesh.ExtractPointChains(open, loops);
  for (TVeskPolyMeshPointList& loop : loops) {
    if (loop.Count() > 1 && loop[0] == loop[loop.Count() - 1]) loop.Delete(loop.Count() - 1);
    if (loop.Count() <= 2) continue;
    if (loop.Count() == 3 && SliverThickness(loop) < SliverWidth) Mesh.AddFaceFromPoints(loop);
    else if (IsPlanarLoop(loop)) Mesh.AddPolygon(loop, true);
  }
}

bool FaceOnPointsExists(const TVeskPolyMeshPointList& Points) {
  for (const TVeskPolyMeshFace* face : Points[0]->Faces) {
    if (face->FGetNumberOfPoints() != Points.Count()) continue;
    bool all = true;
    for (int i = 0; i < Points.Count() && all; ++i) all = face->IndexOfPoint(Points[i]) >= 0;
    if (all) return true;
  }
  return false;
}

}  // namespace

void TVeskTankCompartment::BuildGeometry(std::span<const TVeskPlane> Planes, const std::array<T3DCoordinate, 8>& Corners,
                                         const T3DCoordinate& BoxMin, const T3DCoordinate& BoxMax) {
  if (Suspended()) return;
  TBusyCursor busy;
  if (UsesShell() || ClipToShell) CutFromHull(Planes, BoxMin, BoxMax);
  else MakeBox(Corners);
  if (!Mesh->FGetBuild()) Mesh->Rebuild();
  const float lowest = Mesh->FGetMin().Y;
  if (Position == tpNegativeSide && lowest >= -PositiveSideTolerance) Mesh->Mirror();
  else if (Position == tpBothSides && lowest >= -PositiveSideTolerance) AddMirrorImage();
  Error = Mesh->FGetNumberOfFaces() < 3 || !Mesh->FGetIsClosed();
  if (!Error) {
    TVeskMeshProperties properties;
    Mesh->CalculateProperties(properties);
    Volume = properties.Volume;
    Centroid = properties.VolumeCenter;
  }
  // Also in error, so that the failed build is not repeated until the hull changes.
  SetBuilt(true);
  if (Tank) Tank->SoundingPipe.AutoBuild();
}

void TVeskTankCompartment::CutFromHull(std::span<const TVeskPlane> Bounds, const T3DCoordinate& BoxMin,
                                       const T3DCoordinate& BoxMax) {
  if (Owner) Owner->BuildHull();
  TFasterList<TVeskSubdivisionLayer> layers;
  GetLayers(layers);
  std::vector<TVeskPlane> planes(Bounds.begin(), Bounds.end());
  MovePlanesOffHullFaces(planes, layers);

  Mesh->Clear();
  HullGeometryFound = false;
  auto shell = std::make_unique<TVeskPolyMesh>();
  shell->CopySubdivisionMesh(false, FacesInBox(layers, BoxMin, BoxMax));
  for (const TVeskPlane& plane : planes) {
    // A plane beyond the hull (a SHELL entry) would only copy the shell.
    if (!IsValidPlane(plane) || WhollyBehind(*shell, plane)) continue;
    shell = shell->CutByPlane(plane);
    if (!shell || shell->FGetNumberOfFaces() == 0) {
      shell.reset();
      break;
    }
  }
  if (shell) {
    Mesh = std::move(shell);
    HullGeometryFound = Mesh->FGetNumberOfFaces() > 0;
    ShellMin = Mesh->FGetMin();
    ShellMax = Mesh->FGetMax();
  }
  // A shell closed in itself (both sides and a deck) was capped by every cut.
  if (Mesh->FGetNumberOfFaces() > 0 && Mesh->FGetIsClosed()) return;
  AddCaps(planes, Mesh->FGetNumberOfPoints());
  FillHoles(*Mesh);
}

void TVeskTankCompartment::AddCaps(const std::vector<TVeskPlane>& Planes, int32_t HullPoints) {
  if (!Owner) return;
  TFasterList<TVeskSubdivisionLayer> layers;
  for (int32_t i = 0; i < Owner->GetLayerCount(); ++i)
    if (AllLayers || Layers.IndexOf(Owner->GetLayer(i)) >= 0) layers.Add(Owner->GetLayer(i));
  TCapMaker caps(*Mesh, HullPoints);
  const int count = static_cast<int>(Planes.size());
  for (int k = 1; k <= count; ++k) {
    if (!IsValidPlane(Planes[k - 1])) continue;
    std::vector<std::unique_ptr<TVeskSpline>> sections;
    if (!Owner->IntersectHull(Planes[k - 1], true, layers, sections)) continue;
    JoinCurves(false, sections, SectionJoinTolerance);
    for (const std::unique_ptr<TVeskSpline>& section : sections) {
      TVeskCapPolygon polygon = CapPolygonFromSection(*section, k <= 2);
      // The inboard and outboard sections may run past their own plane (the
      // mirror image of the hull): those clip themselves too.
      for (int j = 1; j <= count && polygon.size() >= 2; ++j)
        if (IsValidPlane(Planes[j - 1]) && (j != k || k == 3 || k == 4)) ClipCapPolygon(polygon, Planes[j - 1], j, k);
      if (polygon.size() > 2) caps.Add(polygon);
    }
  }
}

void TVeskTankCompartment::MakeBox(const std::array<T3DCoordinate, 8>& Corners) {
  Mesh->Clear();
  TVeskPolyMeshPoint* corner[8];
  for (int i = 0; i < 8; ++i) corner[i] = Mesh->AddPoint(Corners[static_cast<size_t>(i)]);
  for (const auto& face : BoxFaces) {
    TVeskPolyMeshPointList points;
    for (int i : face)
      if (points.IndexOf(corner[i]) < 0) points.Add(corner[i]);
    if (points.Count() >= 3) Mesh->AddFaceFromPoints(points);
  }
  for (TVeskPolyMeshEdge* edge : Mesh->Edges()) edge->FSetCrease(true);
}

void TVeskTankCompartment::AddMirrorImage() {
  {
    // Faces in the centre plane would lie twice in the doubled mesh.
    TVeskPolyMeshOperation operation(*Mesh);
    const std::vector<TVeskPolyMeshFace*> faces(Mesh->Faces().begin(), Mesh->Faces().end());
    for (TVeskPolyMeshFace* face : faces) {
      const bool inCentrePlane = std::all_of(face->Points.begin(), face->Points.end(), [](const TVeskPolyMeshPoint* p) {
        return std::fabs(p->FGetCoordinate().Y) < CentrePlaneFaceTolerance;
      });
      if (inCentrePlane) face->Delete();
    }
  }
  const std::vector<TVeskPolyMeshPoint*> points(Mesh->Points().begin(), Mesh->Points().end());
  const std::vector<TVeskPolyMeshFace*> faces(Mesh->Faces().begin(), Mesh->Faces().end());
  const std::vector<TVeskPolyMeshEdge*> edges(Mesh->Edges().begin(), Mesh->Edges().end());
  std::unordered_map<const TVeskPolyMeshPoint*, TVeskPolyMeshPoint*> image;
  image.reserve(points.size());
  for (TVeskPolyMeshPoint* p : points) {
    const T3DCoordinate& c = p->FGetCoordinate();
    const bool onRim = std::any_of(p->Edges.begin(), p->Edges.end(),
                                   [](const TVeskPolyMeshEdge* e) { return e->FGetNumberOfFaces() == 1; });
    image[p] = std::fabs(c.Y) < SharedPointTolerance && onRim ? p : NewMeshPoint(*Mesh, SetCoordinate(c.X, -c.Y, c.Z));
  }
  for (const TVeskPolyMeshFace* face : faces) {
    const int n = face->FGetNumberOfPoints();
    if (n < 3) continue;
    // Reversed from the first point on, so that the image faces outward too.
    TVeskPolyMeshPointList mirrored;
    mirrored.Add(image[face->FGetPoint(0)]);
    for (int i = n - 1; i >= 1; --i) mirrored.Add(image[face->FGetPoint(i)]);
    if (FaceOnPointsExists(mirrored)) continue;
    TVeskPolyMeshFace* made = Mesh->AddFaceFromPoints(mirrored);
    if (!made) {
      ShowMessageDialog(GetDescription(), mtError, {mbOK});
      break;
    }
    made->ShellFace = face->ShellFace;
    made->Tag = face->Tag;
  }
  for (const TVeskPolyMeshEdge* edge : edges)
    if (TVeskPolyMeshEdge* mirrored = TVeskPolyMesh::EdgeExists(image[edge->StartPoint], image[edge->EndPoint]))
      mirrored->FSetCrease(edge->Crease);
}
