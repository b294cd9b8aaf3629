// The surface: rectangular patches of the quads of a set of layers, and the grid of
// refined points over one patch.
//
// Both grow a grid of points over a set of faces from one start quad, a line of
// quads at a time on each of the four sides in turn, until no side can grow.

#include <algorithm>
#include <array>
#include <unordered_set>
#include <vector>

#include "foundation/message_dialog.h"
#include "geometry/subdivision/surface.h"

namespace {

using TFaces = std::vector<TVeskSubdivisionFace*>;
using TPoints = std::vector<TVesksubdivisionPoint*>;

// A set of faces in identity order, so that membership is a bisection; faces leave
// it by a flag, so that taking one out costs nothing.
class TFaceSet {
public:
  explicit TFaceSet(TFaces Faces) : FFaces(std::move(Faces)), FIn(FFaces.size(), true), FLeft(FFaces.size()) {
    std::sort(FFaces.begin(), FFaces.end(), [](const TVeskSubdivisionFace* A, const TVeskSubdivisionFace* B) {
      return A->Serial() < B->Serial();
    });
  }

  int Size() const { return static_cast<int>(FFaces.size()); }
  TVeskSubdivisionFace* At(int Position) const { return FFaces[Position]; }
  bool InAt(int Position) const { return FIn[Position]; }
  bool Empty() const { return FLeft == 0; }
  // Position of Face, -1 when it was never in the set.
  int PositionOf(const TVeskSubdivisionFace* Face) const {
    const auto at = std::lower_bound(FFaces.begin(), FFaces.end(), Face->Serial(),
                                     [](const TVeskSubdivisionFace* F, uint64_t S) { return F->Serial() < S; });
    return at != FFaces.end() && *at == Face ? static_cast<int>(at - FFaces.begin()) : -1;
  }
  bool Contains(const TVeskSubdivisionFace* Face) const {
    const int position = PositionOf(Face);
    return position >= 0 && FIn[position];
  }
  void Remove(const TVeskSubdivisionFace* Face) {
    const int position = PositionOf(Face);
    if (position < 0 || !FIn[position]) return;
    FIn[position] = false;
    --FLeft;
  }
  // Every face in again.
  void Refill() {
    std::fill(FIn.begin(), FIn.end(), true);
    FLeft = FFaces.size();
  }

private:
  TFaces FFaces;
  std::vector<bool> FIn;
  size_t FLeft;
};

// Of quad Face, the point next to A that is not B (A and B are a side of the face).
TVesksubdivisionPoint* PointBeside(const TVeskSubdivisionFace& Face, const TVesksubdivisionPoint* A,
                                   const TVesksubdivisionPoint* B) {
  const int a = Face.IndexOfPoint(A);
  TVesksubdivisionPoint* next = Face.FGetPoint((a + 1) % 4);
  return next == B ? Face.FGetPoint((a + 3) % 4) : next;
}

int SharedPoints(const TVeskSubdivisionFace& F, const TVeskSubdivisionFace& G) {
  int shared = 0;
  for (const TVesksubdivisionPoint* p : F.Points)
    if (G.IndexOfPoint(p) >= 0) ++shared;
  return shared;
}

// Grows a grid of points over the faces of a set, which gives up every face the grid
// covers. Over control faces a crease edge stops the growth.
class TGridGrowth {
public:
  TGridGrowth(TFaceSet& Faces, bool StopAtCreases)
      : FSet(Faces), FStopAtCreases(StopAtCreases), FCandidateStep(Faces.Size(), 0) {}

  // The grid over the quad Start (already out of the set) and every face it grows
  // over; Taken receives those faces in the order they were taken.
  void Grow(const TVeskSubdivisionFace& Start, TVeskSubdivisionGrid& Grid, TFaces& Taken) {
    Grid = {{Start.FGetPoint(1), Start.FGetPoint(0)}, {Start.FGetPoint(2), Start.FGetPoint(3)}};
    std::array<bool, 4> open{true, true, true, true};
    int direction = 0;  // the side looked at last: 0 after the last row
    while (std::find(open.begin(), open.end(), true) != open.end() && !FSet.Empty()) {
      direction = (direction + 1) % 4;
      if (!open[direction]) continue;
      TPoints beyond;
      TFaces candidates;
      if (!LineBeyond(Border(Grid, direction), beyond, candidates)) {
        open[direction] = false;
        continue;
      }
      for (TVeskSubdivisionFace* face : candidates) {
        FSet.Remove(face);
        Taken.push_back(face);
      }
      AddLine(Grid, direction, beyond);
    }
  }

private:
  // Sides, in the order they take turns: 0 a row after the last, 1 a column after the
  // last, 2 a row before the first, 3 a column before the first.
  static TPoints Border(const TVeskSubdivisionGrid& Grid, int Direction) {
    if (Direction == 0) return Grid.back();
    if (Direction == 2) return Grid.front();
    TPoints column;
    for (const TPoints& row : Grid) column.push_back(Direction == 1 ? row.back() : row.front());
    return column;
  }

  static void AddLine(TVeskSubdivisionGrid& Grid, int Direction, const TPoints& Line) {
    if (Direction == 0) Grid.push_back(Line);
    else if (Direction == 2) Grid.insert(Grid.begin(), Line);
    for (size_t r = 0; Direction % 2 == 1 && r < Grid.size(); ++r) {
      if (Direction == 1) Grid[r].push_back(Line[r]);
      else Grid[r].insert(Grid[r].begin(), Line[r]);
    }
  }

  // The quads along the border and the line of points beyond them; false when some
  // pair of neighbouring border points has no quad of the set beyond it. A quad must
  // continue the one before it: it shares the point beyond their common border point.
  bool LineBeyond(const TPoints& Border, TPoints& Beyond, TFaces& Candidates) {
    ++FStep;
    Beyond.assign(Border.size(), nullptr);
    for (size_t i = 0; i + 1 < Border.size(); ++i) {
      TVesksubdivisionPoint* a = Border[i];
      TVesksubdivisionPoint* b = Border[i + 1];
      const TVeskSubdivisionEdge* edge = TVeskSubdivisionSurface::EdgeExists(a, b);
      if (!edge || (FStopAtCreases && edge->Crease)) return false;
      TVeskSubdivisionFace* found = nullptr;
      for (TVeskSubdivisionFace* face : edge->Faces) {
        if (face->FGetNumberOfPoints() != 4) continue;
        const int position = FSet.PositionOf(face);
        if (position < 0 || !FSet.InAt(position) || FCandidateStep[position] == FStep) continue;
        if (!Candidates.empty() && SharedPoints(*face, *Candidates.back()) < 2) continue;
        if (i > 0 && PointBeside(*face, a, b) != Beyond[i]) continue;
        FCandidateStep[position] = FStep;
        found = face;
        break;
      }
      if (!found) return false;
      Candidates.push_back(found);
      Beyond[i] = PointBeside(*found, a, b);
      Beyond[i + 1] = PointBeside(*found, b, a);
    }
    return true;
  }

  TFaceSet& FSet;
  bool FStopAtCreases;
  std::vector<int> FCandidateStep;  // the step in which a face of the set became a candidate
  int FStep = 0;
};

bool FaceHasPoints(const TVeskSubdivisionFace& Face, std::initializer_list<const TVesksubdivisionPoint*> Points) {
  return std::all_of(Points.begin(), Points.end(), [&Face](const TVesksubdivisionPoint* P) { return Face.IndexOfPoint(P) >= 0; });
}

// The face among Candidates that the grid's points span in cell (R, C); nil when none.
TVeskSubdivisionControlFace* CellFace(const TVeskSubdivisionGrid& Grid, int R, int C,
                                      const std::unordered_set<const TVeskSubdivisionFace*>& Candidates) {
  for (TVeskSubdivisionFace* face : Grid[R][C + 1]->Faces)
    if (Candidates.count(face) && FaceHasPoints(*face, {Grid[R][C], Grid[R + 1][C], Grid[R + 1][C + 1]}))
      return static_cast<TVeskSubdivisionControlFace*>(face);
  return nullptr;
}

// The cells of a grid of control points; a cell holds only a face the growth took,
// so that every face lands in one patch only.
TVeskFaceGrid CellsOf(const TVeskSubdivisionGrid& Grid, const TFaces& Taken) {
  const std::unordered_set<const TVeskSubdivisionFace*> taken(Taken.begin(), Taken.end());
  TVeskFaceGrid patch;
  patch.Rows = static_cast<int32_t>(Grid.size()) - 1;
  patch.Columns = static_cast<int32_t>(Grid[0].size()) - 1;
  patch.Faces.assign(patch.Rows, std::vector<TVeskSubdivisionControlFace*>(patch.Columns, nullptr));
  for (int r = 0; r < patch.Rows; ++r)
    for (int c = 0; c < patch.Columns; ++c) patch.Faces[r][c] = CellFace(Grid, r, c, taken);
  return patch;
}

// The faces joined to Seed across edges that are no creases, taken out of Remaining.
TFaces GroupFrom(TVeskSubdivisionControlFace* Seed, std::unordered_set<const TVeskSubdivisionFace*>& Remaining) {
  TFaces group{Seed};
  Remaining.erase(Seed);
  std::vector<TVeskSubdivisionFace*> pending{Seed};
  while (!pending.empty()) {
    TVeskSubdivisionFace* face = pending.back();
    pending.pop_back();
    const int n = face->FGetNumberOfPoints();
    for (int i = 0; i < n; ++i) {
      const TVeskSubdivisionEdge* edge =
          TVeskSubdivisionSurface::EdgeExists(face->FGetPoint((i + n - 1) % n), face->FGetPoint(i));
      if (!edge || edge->Crease) continue;
      for (TVeskSubdivisionFace* other : edge->Faces)
        if (Remaining.erase(other)) {
          group.push_back(other);
          pending.push_back(other);
        }
    }
  }
  return group;
}

// The first face of the group with a point whose other faces have all left the group
// (a corner of what is left), else the last face.
int CornerFace(const TFaceSet& Group) {
  int last = -1;
  for (int i = 0; i < Group.Size(); ++i) {
    if (!Group.InAt(i)) continue;
    last = i;
    const TVeskSubdivisionFace* face = Group.At(i);
    for (const TVesksubdivisionPoint* p : face->Points) {
      const bool alone = std::none_of(p->Faces.begin(), p->Faces.end(), [&](const TVeskSubdivisionFace* F) {
        return F != face && Group.Contains(F);
      });
      if (alone) return i;
    }
  }
  return last;
}

void SplitIntoPatches(TFaces Faces, TVeskFaceArray& Patches) {
  TFaceSet group(std::move(Faces));
  TGridGrowth growth(group, true);
  while (!group.Empty()) {
    auto* corner = static_cast<TVeskSubdivisionControlFace*>(group.At(CornerFace(group)));
    group.Remove(corner);
    if (corner->FGetNumberOfPoints() != 4) {
      Patches.push_back(TVeskFaceGrid{{{corner}}, 1, 1});
      continue;
    }
    TVeskSubdivisionGrid grid;
    TFaces taken{corner};
    growth.Grow(*corner, grid, taken);
    Patches.push_back(CellsOf(grid, taken));
  }
}

// Reverses every row unless the first row already runs in the point order of the
// face in the grid's first cell.
void OrientGrid(TVeskSubdivisionGrid& Grid) {
  TVesksubdivisionPoint* origin = Grid[0][0];
  for (const TVeskSubdivisionFace* face : origin->Faces) {
    if (!FaceHasPoints(*face, {Grid[0][1], Grid[1][1], Grid[1][0]})) continue;
    const int n = face->FGetNumberOfPoints();
    if (face->FGetPoint((face->IndexOfPoint(origin) + 1) % n) != Grid[0][1])
      for (TPoints& row : Grid) std::reverse(row.begin(), row.end());
    return;
  }
}

}  // namespace

void TVeskSubdivisionSurface::ExtractPatches(const TFasterList<TVeskSubdivisionLayer>& ALayers, int32_t& Count,
                                             TVeskFaceArray& Patches) {
  std::vector<TVeskSubdivisionControlFace*> faces;
  for (const TVeskSubdivisionLayer* layer : ALayers)
    if (layer->FGetVisible()) faces.insert(faces.end(), layer->Faces().begin(), layer->Faces().end());
  std::unordered_set<const TVeskSubdivisionFace*> remaining(faces.begin(), faces.end());
  Patches.clear();
  Patches.reserve(faces.size() / 4 + 1);
  for (auto last = faces.rbegin(); last != faces.rend(); ++last)
    if (remaining.count(*last)) SplitIntoPatches(GroupFrom(*last, remaining), Patches);
  Count = static_cast<int32_t>(Patches.size());
}

bool TVeskSubdivisionSurface::BuildPatchGrid(const TVeskFaceGrid& Patch, int32_t& Columns, TVeskSubdivisionGrid& Grid,
                                             int32_t& Rows) {
  Columns = 0;
  Rows = 0;
  if (Patch.Columns <= 0 || Patch.Rows <= 0) return false;
  if (!Build) Rebuild();
  TFaces refined;
  for (const auto& row : Patch.Faces)
    for (const TVeskSubdivisionControlFace* face : row)
      if (face) refined.insert(refined.end(), face->Children.begin(), face->Children.end());
  Grid.clear();
  if (refined.empty()) return false;

  TFaceSet faces(std::move(refined));
  TGridGrowth growth(faces, false);
  bool covered = false;
  const int attempts = std::min(faces.Size(), MaxPatchGridAttempts);
  for (int k = 0; k < attempts && !covered; ++k) {
    faces.Refill();
    TVeskSubdivisionFace* start = faces.At(k);
    Grid.clear();
    if (start->FGetNumberOfPoints() != 4) continue;
    faces.Remove(start);
    TFaces taken;
    growth.Grow(*start, Grid, taken);
    covered = faces.Empty();
  }
  if (!covered) ShowMessageDialog("Could not establish the entire grid!", mtError, {mbOK});
  else OrientGrid(Grid);
  if (!Grid.empty()) {
    Rows = static_cast<int32_t>(Grid.size());
    Columns = static_cast<int32_t>(Grid[0].size());
  }
  return covered;
}
