#include "geometry/subdivision/control_curve.h"

#include "foundation/file_buffer.h"
#include "foundation/user_strings.h"
#include "geometry/curves/spline.h"
#include "geometry/subdivision/detail/lists.h"
#include "geometry/subdivision/surface.h"

using subdivision_detail::FindInList;

namespace {

// Wherever P1 and P2 follow each other in List (either order), New goes between them.
template <class T>
void InsertBetween(TFasterList<T>& List, const T* P1, const T* P2, T* New) {
  for (int i = List.Count() - 1; i >= 1; --i) {
    const T* a = List[i - 1];
    const T* b = List[i];
    if ((a == P1 && b == P2) || (a == P2 && b == P1)) List.Insert(i, New);
  }
}

}  // namespace

TVeskSubdivisionControlCurve::TVeskSubdivisionControlCurve(TVeskSubdivisionSurface* AOwner)
    : TVeskSubdivisionBase(AOwner), Spline(std::make_unique<TVeskSpline>()) {
  Clear();
}

TVeskSubdivisionControlCurve::~TVeskSubdivisionControlCurve() = default;

void TVeskSubdivisionControlCurve::Clear() {
  Points.Clear();
  RefinedPoints.Clear();
  Spline->Clear();
  Build = false;
}

void TVeskSubdivisionControlCurve::AddPoint(TVeskSubdivisionControlPoint* P) {
  Points.Add(P);
  Build = false;
}

void TVeskSubdivisionControlCurve::FSetSelected(bool Value) { Owner->Select(this, Value); }

uint32_t TVeskSubdivisionControlCurve::FGetColor() const {
  return FSelected ? Owner->SelectColor : Owner->ControlCurveColor;
}

bool TVeskSubdivisionControlCurve::FGetVisible() const {
  if (!Owner->ShowControlCurves || Points.Count() < 2) return false;
  for (int i = 1; i < Points.Count(); ++i) {
    const TVeskSubdivisionControlEdge* edge = Owner->ControlEdgeExists(Points[i - 1], Points[i]);
    if (!edge) continue;
    for (const TVeskSubdivisionFace* face : edge->Faces) {
      const TVeskSubdivisionLayer* layer = static_cast<const TVeskSubdivisionControlFace*>(face)->FGetLayer();
      if (layer && layer->FGetVisible()) return true;
    }
  }
  return false;
}

void TVeskSubdivisionControlCurve::InsertControlPoint(TVeskSubdivisionControlPoint* P1, TVeskSubdivisionControlPoint* P2,
                                                      TVeskSubdivisionControlPoint* New) {
  InsertBetween(Points, P1, P2, New);
  Build = false;
}

void TVeskSubdivisionControlCurve::InsertEdgePoint(TVesksubdivisionPoint* P1, TVesksubdivisionPoint* P2,
                                                   TVesksubdivisionPoint* New) {
  InsertBetween(RefinedPoints, P1, P2, New);
}

void TVeskSubdivisionControlCurve::Rebuild() {
  Spline->Clear();
  Spline->FSetCapacity(RefinedPoints.Count());
  for (const TVesksubdivisionPoint* p : RefinedPoints)
    if (p) Spline->Add(p->FGetCoordinate());
  for (int i = 1; i + 1 < RefinedPoints.Count() && i + 1 < Spline->FGetNumberOfPoints(); ++i) {
    const TVesksubdivisionPoint* p = RefinedPoints[i];
    if (!p) continue;
    if (p->VertexType == vtCorner) {
      Spline->FSetKnuckle(i, true);
      continue;
    }
    const TVeskSubdivisionEdge* before = TVeskSubdivisionSurface::EdgeExists(RefinedPoints[i - 1], p);
    const TVeskSubdivisionEdge* after = TVeskSubdivisionSurface::EdgeExists(p, RefinedPoints[i + 1]);
    // A crossing of a crease line is a knuckle; running along one is not.
    if (before && after && !before->Crease && !after->Crease) Spline->FSetKnuckle(i, p->VertexType == vtCrease);
  }
  Build = true;
}

void TVeskSubdivisionControlCurve::AttachToEdges() {
  for (int i = 1; i < Points.Count(); ++i)
    if (TVeskSubdivisionControlEdge* edge = Owner->ControlEdgeExists(Points[i - 1], Points[i])) edge->Curve = this;
}

void TVeskSubdivisionControlCurve::DetachFromEdges() {
  for (int i = 1; i < Points.Count(); ++i) {
    TVeskSubdivisionEdge* edge = Owner->ControlEdgeExists(Points[i - 1], Points[i]);
    if (edge && edge->Curve == this) edge->Curve = nullptr;
  }
  // The refined points are only alive while the surface is built.
  for (int i = 1; Build && i < RefinedPoints.Count(); ++i) {
    TVeskSubdivisionEdge* edge = TVeskSubdivisionSurface::EdgeExists(RefinedPoints[i - 1], RefinedPoints[i]);
    if (edge && edge->Curve == this) edge->Curve = nullptr;
  }
}

void TVeskSubdivisionControlCurve::Delete() {
  TVeskSubdivisionSurface* surface = Owner;
  if (FindInList(surface->FControlCurves, this) < 0) return;
  TVeskSurfaceOperation operation(*surface);
  FSetSelected(false);
  surface->DetachControlCurve(this);
  DetachFromEdges();
  Points.Clear();
  RefinedPoints.Clear();
  surface->Retire(this);
}

void TVeskSubdivisionControlCurve::DeleteEdge(TVeskSubdivisionEdge* Edge) {
  int at = -1;
  for (int i = 1; i < Points.Count() && at < 0; ++i) {
    const TVesksubdivisionPoint* a = Points[i - 1];
    const TVesksubdivisionPoint* b = Points[i];
    if ((a == Edge->StartPoint && b == Edge->EndPoint) || (a == Edge->EndPoint && b == Edge->StartPoint)) at = i;
  }
  TVeskSubdivisionSurface* surface = Owner;
  if (at < 0 || FindInList(surface->FControlCurves, this) < 0) return;
  TVeskSurfaceOperation operation(*surface);
  DetachFromEdges();
  RefinedPoints.Clear();
  const bool selected = FSelected;
  auto split = [&](int From, int To) {  // Points[From .. To)
    if (To - From < 2) return;
    auto* part = new TVeskSubdivisionControlCurve(surface);
    for (int i = From; i < To; ++i) part->AddPoint(Points[i]);
    surface->AddControlCurve(part);
    part->AttachToEdges();
    part->FSetSelected(selected);
  };
  split(0, at);
  split(at, Points.Count());
  Points.Clear();
  FSetSelected(false);
  surface->DetachControlCurve(this);
  surface->Retire(this);
}

void TVeskSubdivisionControlCurve::LoadBinary(TVeskFileBuffer& Buffer) {
  int32_t n = 0;
  Buffer.ReadInt32(n);
  if (n < 0 || static_cast<int64_t>(n) * 4 + 1 > Buffer.BytesLeft())
    throw ESubdivisionReadError(Userstring(192) + "!");
  Points.SetCapacity(n);
  for (int i = 0; i < n; ++i) {
    TVeskSubdivisionControlPoint* p = Owner->ReadPointReference(Buffer);
    Points.Add(p);
    if (i > 0)
      if (TVeskSubdivisionControlEdge* edge = Owner->ControlEdgeExists(Points[i - 1], p)) edge->Curve = this;
  }
  bool selected = false;
  Buffer.ReadBoolean(selected);
  if (selected) FSetSelected(true);
  RefinedPoints.Clear();
  for (TVeskSubdivisionControlPoint* p : Points) RefinedPoints.Add(p);
  Build = false;
}

void TVeskSubdivisionControlCurve::SaveBinary(TVeskFileBuffer& Buffer) const {
  const auto& points = Owner->FControlPoints;
  Buffer.WriteInt32(Points.Count());
  for (const TVeskSubdivisionControlPoint* p : Points) Buffer.WriteInt32(FindInList(points, p));
  Buffer.WriteBoolean(FSelected);
}
