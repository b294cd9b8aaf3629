// The invariants of the control net, checked as a whole; used by the tests after
// every operation and available to debugging code.

#include <string>
#include <unordered_set>
#include <utility>

#include "geometry/subdivision/surface.h"

namespace {

struct TPairHash {
  size_t operator()(const std::pair<const void*, const void*>& P) const {
    return std::hash<const void*>()(P.first) * 31 + std::hash<const void*>()(P.second);
  }
};

template <class T>
std::unordered_set<const T*> SetOf(const TFasterList<T>& List) {
  return std::unordered_set<const T*>(List.begin(), List.end());
}

}  // namespace

bool TVeskSubdivisionSurface::CheckConsistency(std::string* Problem) const {
  auto fail = [Problem](const std::string& Text) {
    if (Problem) *Problem = Text;
    return false;
  };
  const auto points = SetOf(FControlPoints);
  const auto edges = SetOf(FControlEdges);
  const auto faces = SetOf(FControlFaces);
  const auto layers = SetOf(FLayers);
  if (points.size() != static_cast<size_t>(FControlPoints.Count())) return fail("a control point is listed twice");
  if (edges.size() != static_cast<size_t>(FControlEdges.Count())) return fail("a control edge is listed twice");
  if (faces.size() != static_cast<size_t>(FControlFaces.Count())) return fail("a control face is listed twice");

  size_t indexed = 0;
  for (const auto& cell : FPointGrid) indexed += cell.second.size();
  if (indexed != points.size()) return fail("the point index does not match the point list");

  for (const TVeskSubdivisionControlPoint* p : FControlPoints) {
    if (p->Owner != this || !p->FIndexed) return fail("a control point is not registered with its surface");
    if (p->FSelected != (FSelectedControlPoints.IndexOf(p) >= 0)) return fail("a point's selection flag is wrong");
    if (SetOf(p->Faces).size() != static_cast<size_t>(p->Faces.Count())) return fail("a point lists a face twice");
    if (SetOf(p->Edges).size() != static_cast<size_t>(p->Edges.Count())) return fail("a point lists an edge twice");
    for (const TVeskSubdivisionFace* f : p->Faces) {
      if (!faces.count(static_cast<const TVeskSubdivisionControlFace*>(f))) return fail("a point lists a face not in the net");
      if (f->IndexOfPoint(p) < 0) return fail("a point lists a face that does not contain it");
    }
    for (const TVeskSubdivisionEdge* e : p->Edges) {
      if (!edges.count(static_cast<const TVeskSubdivisionControlEdge*>(e))) return fail("a point lists an edge not in the net");
      if (e->StartPoint != p && e->EndPoint != p) return fail("a point lists an edge that does not end at it");
    }
  }

  std::unordered_set<std::pair<const void*, const void*>, TPairHash> joined;
  for (const TVeskSubdivisionControlEdge* e : FControlEdges) {
    const auto* s = e->ControlStart();
    const auto* t = e->ControlEnd();
    if (e->Owner != this || !e->ControlEdge) return fail("a control edge is not registered with its surface");
    if (!s || !t || s == t) return fail("a control edge has no two distinct end points");
    if (!points.count(s) || !points.count(t)) return fail("an edge ends at a point not in the net");
    if (s->Edges.IndexOf(e) < 0 || t->Edges.IndexOf(e) < 0) return fail("an edge is unknown to an end point");
    const auto key = s < t ? std::make_pair<const void*, const void*>(s, t) : std::make_pair<const void*, const void*>(t, s);
    if (!joined.insert(key).second) return fail("two edges join the same points");
    if (e->FSelected != (FSelectedControlEdges.IndexOf(e) >= 0)) return fail("an edge's selection flag is wrong");
    if (SetOf(e->Faces).size() != static_cast<size_t>(e->Faces.Count())) return fail("an edge lists a face twice");
    for (const TVeskSubdivisionFace* f : e->Faces) {
      if (!faces.count(static_cast<const TVeskSubdivisionControlFace*>(f))) return fail("an edge lists a face not in the net");
      const int n = f->FGetNumberOfPoints();
      const int i = f->IndexOfPoint(s);
      const int j = f->IndexOfPoint(t);
      if (i < 0 || j < 0 || ((i + 1) % n != j && (j + 1) % n != i)) return fail("an edge lists a face it is no side of");
    }
    if (e->Curve && FControlCurves.IndexOf(e->Curve) < 0) return fail("an edge refers to a curve not in the net");
  }

  int layerFaces = 0;
  for (const TVeskSubdivisionLayer* l : FLayers) {
    if (l->Surface != this) return fail("a layer belongs to another surface");
    for (const TVeskSubdivisionControlFace* f : l->Faces()) {
      if (f->FGetLayer() != l) return fail("a layer lists a face of another layer");
      ++layerFaces;
    }
  }
  if (layerFaces != FControlFaces.Count()) return fail("the layers do not hold every face exactly once");
  if (FActiveLayer && !layers.count(FActiveLayer)) return fail("the active layer is not in the layer list");

  for (const TVeskSubdivisionControlFace* f : FControlFaces) {
    const int n = f->FGetNumberOfPoints();
    if (f->Owner != this) return fail("a control face is not registered with its surface");
    if (n < 3) return fail("a face has fewer than three points");
    if (SetOf(f->Points).size() != static_cast<size_t>(n)) return fail("a face holds a point twice");
    if (!f->FGetLayer() || !layers.count(f->FGetLayer())) return fail("a face has no layer of the surface");
    if (f->FSelected != (FSelectedControlFaces.IndexOf(f) >= 0)) return fail("a face's selection flag is wrong");
    for (int i = 0; i < n; ++i) {
      const auto* p = static_cast<const TVeskSubdivisionControlPoint*>(f->FGetPoint(i));
      if (!points.count(p)) return fail("a face holds a point not in the net");
      if (p->Faces.IndexOf(f) < 0) return fail("a face is unknown to one of its points");
      const TVeskSubdivisionControlEdge* side = f->SideEdge(i);
      if (!side) return fail("a side of a face has no edge");
      if (side->Faces.IndexOf(f) < 0) return fail("a side edge does not list its face");
    }
  }

  for (const TVeskSubdivisionControlCurve* c : FControlCurves) {
    if (c->Owner != this) return fail("a control curve is not registered with its surface");
    if (c->FSelected != (FSelectedControlCurves.IndexOf(c) >= 0)) return fail("a curve's selection flag is wrong");
    for (const TVeskSubdivisionControlPoint* p : c->Points)
      if (!points.count(p)) return fail("a curve runs through a point not in the net");
  }
  const auto selectionsOwned = [&]() {
    for (const auto* p : FSelectedControlPoints)
      if (!points.count(p)) return false;
    for (const auto* e : FSelectedControlEdges)
      if (!edges.count(e)) return false;
    for (const auto* f : FSelectedControlFaces)
      if (!faces.count(f)) return false;
    return true;
  };
  if (!selectionsOwned()) return fail("a selection list holds an element not in the net");
  return true;
}
