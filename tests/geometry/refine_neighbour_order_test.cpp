// The neighbour lists of the refined mesh in the order the rest of the program finds
// them in: the faces at a point and along an edge, the edges at a point and the refined
// points of a control face, each once and in creation order (a build makes its objects
// in that order, one kind after the other, so creation order is address order within
// the build); and a control face's edges on control edges in the order its children
// meet them. Checked on nets of
// triangles, quads and a pentagon, with an edge of three faces, split in both modes.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "geometry/subdivision_fixture.h"

namespace {

template <class T>
std::vector<const T*> Items(const TFasterList<T>& L) {
  return std::vector<const T*>(L.begin(), L.end());
}

template <class T>
std::vector<const T*> InCreationOrder(std::vector<const T*> Objects) {
  std::sort(Objects.begin(), Objects.end(), std::less<const T*>());
  Objects.erase(std::unique(Objects.begin(), Objects.end()), Objects.end());
  return Objects;
}

// The edge of the refined mesh that joins A and B.
const TVeskSubdivisionEdge* Joining(const TVesksubdivisionPoint* A, const TVesksubdivisionPoint* B) {
  for (const TVeskSubdivisionEdge* e : A->Edges)
    if ((e->StartPoint == A && e->EndPoint == B) || (e->StartPoint == B && e->EndPoint == A)) return e;
  return nullptr;
}

// The edges of a control face's children that lie on control edges, each once, in the
// order the children meet them.
std::vector<const TVeskSubdivisionEdge*> SidesOnControlEdges(const TVeskSubdivisionControlFace& Face) {
  std::vector<const TVeskSubdivisionEdge*> sides;
  for (const TVeskSubdivisionFace* child : Face.Children)
    for (int k = 0; k < child->Points.Count(); ++k) {
      const TVeskSubdivisionEdge* side = Joining(child->Points[k], child->Points[(k + 1) % child->Points.Count()]);
      if (side && side->ControlEdge && std::find(sides.begin(), sides.end(), side) == sides.end()) sides.push_back(side);
    }
  return sides;
}

void ExpectListsInCreationOrder(const TVeskSubdivisionSurface& S) {
  std::vector<const TVeskSubdivisionFace*> faces;
  std::vector<const TVeskSubdivisionEdge*> edges(S.Edges.begin(), S.Edges.end());
  for (const TVeskSubdivisionControlFace* face : S.ControlFaces()) {
    faces.insert(faces.end(), face->Children.begin(), face->Children.end());
    edges.insert(edges.end(), face->InteriorEdges.begin(), face->InteriorEdges.end());
    std::vector<const TVesksubdivisionPoint*> corners;
    for (const TVeskSubdivisionFace* child : face->Children) corners.insert(corners.end(), child->Points.begin(), child->Points.end());
    EXPECT_EQ(Items(face->RefinedPoints), InCreationOrder(corners));
    EXPECT_EQ(Items(face->ControlEdgeEdges), SidesOnControlEdges(*face));
  }
  for (const TVesksubdivisionPoint* p : S.Points) {
    std::vector<const TVeskSubdivisionFace*> around;
    for (const TVeskSubdivisionFace* f : faces)
      if (f->Points.IndexOf(p) >= 0) around.push_back(f);
    EXPECT_EQ(Items(p->Faces), InCreationOrder(around));
    std::vector<const TVeskSubdivisionEdge*> ends;
    for (const TVeskSubdivisionEdge* e : edges)
      if (e->StartPoint == p || e->EndPoint == p) ends.push_back(e);
    EXPECT_EQ(Items(p->Edges), InCreationOrder(ends));
  }
  std::vector<std::vector<const TVeskSubdivisionFace*>> along(edges.size());
  for (const TVeskSubdivisionFace* f : faces)
    for (int k = 0; k < f->Points.Count(); ++k) {
      const TVeskSubdivisionEdge* side = Joining(f->Points[k], f->Points[(k + 1) % f->Points.Count()]);
      ASSERT_NE(side, nullptr);
      along[std::find(edges.begin(), edges.end(), side) - edges.begin()].push_back(f);
    }
  for (size_t e = 0; e < edges.size(); ++e) EXPECT_EQ(Items(edges[e]->Faces), InCreationOrder(along[e]));
}

TEST(RefineNeighbourOrder, ListsFollowCreationOrderOnMixedAndNonManifoldNets) {
  for (int level = 1; level <= 3; ++level)
    for (bool controlNetMode : {false, true}) {
      TVeskSubdivisionSurface s;
      s.ControlNetMode = controlNetMode;
      AddUnitSquare(s);
      AddFace(s, {C(1, 0, 0), C(2, 0, 0), C(1, 0, 1)});                          // a triangle beside it
      AddFace(s, {C(0, 0, 1), C(1, 0, 1), C(1.5f, 0, 2), C(0.5f, 0, 2.5f), C(-0.5f, 0, 2)});  // a pentagon above
      AddFace(s, {C(1, 0, 0), C(1, 1, 0.5f), C(1, 0, 1)});                       // a fin: a third face on one edge
      s.FSetDesiredSubdivisionLevel(level);
      s.Rebuild();
      const TVeskSubdivisionControlEdge* shared = EdgeBetween(s, C(1, 0, 0), C(1, 0, 1));
      ASSERT_NE(shared, nullptr);
      ASSERT_EQ(shared->FGetNumberOfFaces(), 3);
      ASSERT_GT(s.Points.Count(), 0);
      SCOPED_TRACE(testing::Message() << "level " << level << (controlNetMode ? ", control net mode" : ""));
      ExpectListsInCreationOrder(s);
    }
}

}  // namespace
