#pragma once
// Small control nets for the edge, face, layer and check commands, and the checks
// every command test repeats: the net still sound, the undo entry named, undo and
// redo going back and forth between the records of before and after.

#include <functional>
#include <string>
#include <vector>

#include "edit_fixture.h"
#include "geometry/subdivision/edge.h"
#include "geometry/subdivision/face.h"
#include "geometry/subdivision/layer.h"

class NetTest : public EditTest {
protected:
  using TPatchPoint = std::function<T3DCoordinate(int Row, int Column)>;

  // Rows x Columns points through At, joined by quads (r, c), (r + 1, c),
  // (r + 1, c + 1), (r, c + 1) on Layer (nullptr: the active layer). The points are
  // made as they are, never snapped onto points already there.
  std::vector<std::vector<TVeskSubdivisionControlPoint*>> MakePatch(int Rows, int Columns, const TPatchPoint& At,
                                                                    TVeskSubdivisionLayer* Layer = nullptr) {
    std::vector<std::vector<TVeskSubdivisionControlPoint*>> Grid(Rows);
    for (int r = 0; r < Rows; ++r)
      for (int c = 0; c < Columns; ++c) Grid[r].push_back(NewPoint(At(r, c)));
    for (int r = 0; r + 1 < Rows; ++r)
      for (int c = 0; c + 1 < Columns; ++c)
        Face({Grid[r][c], Grid[r + 1][c], Grid[r + 1][c + 1], Grid[r][c + 1]}, Layer);
    Model->SetFileChanged(false);
    return Grid;
  }

  TVeskSubdivisionControlPoint* NewPoint(const T3DCoordinate& P) {
    auto* Point = new TVeskSubdivisionControlPoint(&Surface());
    Surface().AddControlPointObject(Point);
    Point->FSetCoordinate(P);
    return Point;
  }

  TVeskSubdivisionControlFace* Face(std::initializer_list<TVeskSubdivisionControlPoint*> Corners,
                                    TVeskSubdivisionLayer* Layer = nullptr) {
    TFasterList<TVeskSubdivisionControlPoint> Ring;
    for (TVeskSubdivisionControlPoint* P : Corners) Ring.Add(P);
    return Surface().AddControlFaceFromPointsOnLayer(Ring, true, Layer ? Layer : Surface().FGetActiveLayer());
  }

  TVeskSubdivisionControlEdge* Edge(const TVeskSubdivisionControlPoint* A,
                                    const TVeskSubdivisionControlPoint* B) const {
    return Surface().ControlEdgeExists(A, B);
  }

  int EdgeCount() const { return Surface().FGetNumberOfControlEdges(); }
  int FaceCount() const { return Surface().FGetNumberOfControlFaces(); }

  void ExpectSound() const {
    std::string Problem;
    EXPECT_TRUE(Surface().CheckConsistency(&Problem)) << Problem;
  }

  std::string UndoText(int Index) const {
    const TVeskUndoObject* Entry = Model->GetUndoObject(Index);
    return Entry ? Entry->GetUndoText() : "(none)";
  }

  // One entry named by user text Text, the model marked changed (and changed,
  // unless Altered is false); undo gives Before back and redo the state the command
  // left.
  void ExpectOneEntryThatUndoes(int Text, const std::vector<uint8_t>& Before, bool Altered = true) {
    ExpectSound();
    ASSERT_EQ(Model->GetUndoCount(), 1);
    EXPECT_EQ(UndoText(0), Userstring(Text));
    EXPECT_TRUE(Model->GetFileChanged());
    const std::vector<uint8_t> After = Record();
    EXPECT_EQ(After != Before, Altered);
    ASSERT_TRUE(Undo(*Model));
    EXPECT_EQ(Record(), Before);
    ASSERT_TRUE(Redo(*Model));
    EXPECT_EQ(Record(), After);
  }

  // Nothing to undo: no entry, not changed.
  void ExpectNoEntry() const {
    EXPECT_EQ(Model->GetUndoCount(), 0);
    EXPECT_FALSE(Model->GetFileChanged());
  }

  // Nothing happened at all: no entry, not changed, the same record (the
  // selection of points and edges included).
  void ExpectUntouched(const std::vector<uint8_t>& Before) const {
    ExpectNoEntry();
    EXPECT_EQ(Record(), Before);
  }
};
