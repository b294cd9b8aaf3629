// A surface keeps the memory of its last refinement for the next one: whatever it
// built before, a build gives exactly what a fresh surface gives for the same net.

#include <gtest/gtest.h>

#include <random>
#include <unordered_map>
#include <vector>

#include "geometry/subdivision_fixture.h"

namespace {

// Every refined point, edge and face with its lists, by position: the order of the
// lists, their sorted flags, coordinates and flags.
class TMeshDescription {
public:
  // Works in two passes. The first numbers every object, the second writes values and lists using
  // those numbers, since a list may name an object that comes later. Pointers differ between two
  // surfaces, but equal meshes built in the same order get equal numbers.
  explicit TMeshDescription(const TVeskSubdivisionSurface& S) {
    for (const TVesksubdivisionPoint* p : S.Points) Number(p);
    for (const TVeskSubdivisionEdge* e : S.Edges) Number(e);
    for (const TVeskSubdivisionControlFace* face : S.ControlFaces()) {
      // These edges and the child faces are reached through their control face, not through the
      // lists of the surface.
      for (const TVeskSubdivisionEdge* e : face->InteriorEdges) Number(e);
      for (const TVeskSubdivisionFace* f : face->Children) Number(f);
    }
    for (const TVesksubdivisionPoint* p : S.Points) {
      const T3DCoordinate& c = p->FGetCoordinate();
      Values.insert(Values.end(), {c.X, c.Y, c.Z, double(p->VertexType)});
      List(p->Faces);
      List(p->Edges);
    }
    for (const TVeskSubdivisionEdge* e : S.Edges) Edge(e);
    for (const TVeskSubdivisionControlFace* face : S.ControlFaces()) {
      for (const TVeskSubdivisionEdge* e : face->InteriorEdges) Edge(e);
      for (const TVeskSubdivisionFace* f : face->Children) List(f->Points);
      List(face->Children);
      List(face->InteriorEdges);
      List(face->ControlEdgeEdges);
      List(face->RefinedPoints);
      Values.insert(Values.end(), {face->Min.X, face->Min.Y, face->Min.Z, face->Max.X, face->Max.Y, face->Max.Z});
    }
    Values.push_back(S.CurrentSubdivisionLevel);
  }

  std::vector<double> Values;

private:
  // An object met again keeps its first number, because emplace does not overwrite.
  void Number(const void* Object) { Index.emplace(Object, static_cast<int>(Index.size())); }
  template <class T>
  void List(const TFasterList<T>& L) {
    // The count goes first, so items cannot shift unnoticed from one list into the next.
    Values.push_back(L.Count());
    Values.push_back(L.Sorted());
    // An item that was never numbered is written as -1 instead of stopping the comparison.
    for (const T* item : L) Values.push_back(Index.count(item) ? Index.at(item) : -1);
  }
  void Edge(const TVeskSubdivisionEdge* E) {
    // Here at() throws if an end point is not among the refined points of the surface.
    Values.insert(Values.end(), {double(Index.at(E->StartPoint)), double(Index.at(E->EndPoint)), double(E->Crease),
                                 double(E->ControlEdge)});
    List(E->Faces);
  }
  std::unordered_map<const void*, int> Index;
};

// A fresh surface with the net of S, refined.
void ExpectAsFresh(TVeskSubdivisionSurface& S, unsigned Seed, const char* Step) {
  S.Rebuild();
  TVeskSubdivisionSurface fresh;
  // The net travels through its saved form; the settings are then copied one by one, so that both
  // refine under the same conditions.
  LoadBytes(fresh, SavedBytes(S));
  fresh.UseLimitPoints = S.UseLimitPoints;
  fresh.ControlNetMode = S.ControlNetMode;
  fresh.FSetDesiredSubdivisionLevel(S.FGetDesiredSubdivisionLevel());
  fresh.Rebuild();
  // Two empty meshes would also compare equal.
  ASSERT_GT(S.Points.Count(), 0) << Seed << " " << Step;
  EXPECT_EQ(TMeshDescription(S).Values, TMeshDescription(fresh).Values) << "seed " << Seed << ", " << Step;
  EXPECT_CONSISTENT(S);
}

void AddRandomGrid(TVeskSubdivisionSurface& S, std::mt19937& Random, float Offset) {
  auto pick = [&](int Lo, int Hi) { return std::uniform_int_distribution<int>(Lo, Hi)(Random); };
  // The generator is passed by reference, so a second call continues the sequence and gives a
  // different grid.
  const int rows = pick(2, 7), columns = pick(2, 9);
  TVeskCoordinateGrid grid(rows);
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < columns; ++j)
      grid[i].push_back(C(float(j), Offset + float(i), std::uniform_real_distribution<float>(-0.5f, 0.5f)(Random)));
  S.ImportGrid(grid, columns, false, nullptr, rows);
  // Picks from all edges of the surface, including those of a grid added earlier.
  for (int k = pick(0, 4); k > 0; --k) {
    TVeskSubdivisionControlEdge* edge = S.FGetControlEdge(pick(0, S.FGetNumberOfControlEdges() - 1));
    edge->FSetCrease(!edge->Crease);
  }
}

}  // namespace

TEST(RefineReuse, EveryBuildAfterOtherNetsEqualsAFreshRefinement) {
  for (unsigned seed = 1; seed <= 12; ++seed) {
    std::mt19937 random(seed);
    TVeskSubdivisionSurface s;
    // The seed mixes the settings: seed 5 has neither flag and level 4, seed 6 has both and level
    // 2.
    s.UseLimitPoints = seed % 2 == 0;
    s.ControlNetMode = seed % 3 == 0;
    s.FSetDesiredSubdivisionLevel(2 + static_cast<int>(seed % 3));
    AddRandomGrid(s, random, 0);
    ExpectAsFresh(s, seed, "first net");
    // The first grid ends at y = 6 at most, so with an offset of 20 the two share no points.
    AddRandomGrid(s, random, 20);  // a larger net
    ExpectAsFresh(s, seed, "grid added");
    {
      // The operation ends with this block, before the surface is rebuilt and compared.
      TVeskSurfaceOperation operation(s);
      // At least one face stays, and the index is drawn anew each time because the count shrinks.
      for (int k = 0; k < 3 && s.FGetNumberOfControlFaces() > 1; ++k)
        s.FGetControlFace(static_cast<int>(random() % s.FGetNumberOfControlFaces()))->Delete();
    }
    ExpectAsFresh(s, seed, "faces deleted");
    // Some seeds go down (seed 8 from 4 to 1), others up (seed 3 from 2 to 4), so the kept memory
    // is met by smaller and by larger meshes.
    s.FSetDesiredSubdivisionLevel(1 + static_cast<int>(seed % 4));
    ExpectAsFresh(s, seed, "level changed");
    s.ClearMesh();
    ExpectAsFresh(s, seed, "cleared mesh");
  }
}
