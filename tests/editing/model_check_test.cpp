// The model check on nets whose answers are known: what it repairs, what it
// counts, what it tells, and its undo entry.

#include <cmath>
#include <random>

#include "analysis/hull_fixtures.h"
#include "analysis/hydrostatic_calc.h"
#include "net_fixture.h"

namespace {

class ModelCheck : public NetTest {
protected:
  // The unit cube with all six faces turned inward (Outward false) or outward.
  void MakeBox(bool Outward) {
    TVeskSubdivisionControlPoint* P[8];
    for (int i = 0; i < 8; ++i) P[i] = NewPoint({float(i & 1), float((i >> 1) & 1), float((i >> 2) & 1)});
    // Each side counter-clockwise seen from outside.
    const int Sides[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    for (const auto& S : Sides) {
      if (Outward)
        Face({P[S[0]], P[S[1]], P[S[2]], P[S[3]]});
      else
        Face({P[S[3]], P[S[2]], P[S[1]], P[S[0]]});
    }
    Model->SetFileChanged(false);
  }

  // Every face's normal points away from the centre of the unit cube.
  void ExpectBoxOutward() const {
    for (const TVeskSubdivisionControlFace* F : Surface().ControlFaces()) {
      const T3DCoordinate C = F->FGetFaceCenter(), N = F->FGetFaceNormal();
      EXPECT_GT((C.X - 0.5f) * N.X + (C.Y - 0.5f) * N.Y + (C.Z - 0.5f) * N.Z, 0);
    }
  }

  std::string Corrected(const std::string& Lines) const { return Userstring(152) + ":" + Lines; }
};

TEST_F(ModelCheck, AnInwardBoxIsTurnedOutward) {
  MakeBox(false);
  const std::vector<uint8_t> Before = Record();
  Edit->CheckModel(true);
  EXPECT_EQ(LastMessage(), Corrected("\r\n6 " + Userstring(154) + "."));
  EXPECT_EQ(Messages.Shown.size(), 1u);
  ExpectBoxOutward();
  ExpectOneEntryThatUndoes(148, Before);
}

TEST_F(ModelCheck, OneFaceAgainstItsNeighboursIsTurned) {
  MakeBox(true);
  Surface().FGetControlFace(1)->FlipNormal();
  Edit->CheckModel(true);
  EXPECT_EQ(LastMessage(), Corrected("\r\n1 " + Userstring(153) + "."));
  ExpectBoxOutward();
}

TEST_F(ModelCheck, AnOutwardBoxIsOk) {
  MakeBox(true);
  const std::vector<uint8_t> Before = Record();
  Edit->CheckModel(true);
  ASSERT_EQ(Messages.Shown.size(), 1u);
  EXPECT_EQ(Messages.Shown[0].Text, Userstring(156));
  EXPECT_TRUE(Messages.Shown[0].Standard);
  ExpectUntouched(Before);
}

TEST_F(ModelCheck, WithoutFacesTheModelIsOkAndNoEntryIsLeft) {
  const std::vector<uint8_t> Before = Record();
  Edit->CheckModel(true);
  EXPECT_EQ(LastMessage(), "Model is ok.");
  ExpectUntouched(Before);
  Edit->CheckModel(false);
  EXPECT_EQ(Messages.Shown.size(), 1u);
}

// Three upright faces on one edge, consistently turned for the neighbour rule, the
// flat boundary of y = 1 aside.
TEST_F(ModelCheck, AnEdgeOfThreeFacesAloneKeepsTheEntry) {
  TVeskSubdivisionControlPoint* A = NewPoint({0, 1, 0});
  TVeskSubdivisionControlPoint* B = NewPoint({0, 1, 1});
  Face({B, A, NewPoint({0, 2, 0}), NewPoint({0, 2, 1})});
  Face({A, B, NewPoint({1, 1, 1}), NewPoint({1, 1, 0})});
  Face({A, B, NewPoint({-1, 1, 1}), NewPoint({-1, 1, 0})});
  Model->SetFileChanged(false);
  const std::vector<uint8_t> Before = Record();
  Edit->CheckModel(true);
  EXPECT_EQ(LastMessage(), Corrected("\r\n1 " + Userstring(155)));
  ExpectOneEntryThatUndoes(148, Before, false);
}

// Two sheets in the plane x = 0 that were meant to meet at y = 3; the second one's
// points there lie 5e-5 beyond the first one's.
class ModelCheckCrack : public ModelCheck {
protected:
  void SetUp() override {
    ModelCheck::SetUp();
    Left = MakePatch(4, 3, [](int r, int c) { return T3DCoordinate{0, 1.0f + c, float(r)}; });
    Right = MakePatch(4, 3, [](int r, int c) { return T3DCoordinate{0, 3.00005f + c, float(r)}; });
  }

  // Leaks on the crack between its ends.
  int LeaksInTheCrack() const {
    int Count = 0;
    for (const TVeskSubdivisionControlPoint* P : Surface().ControlPoints()) {
      const T3DCoordinate& C = P->FGetCoordinate();
      Count += std::fabs(C.Y - 3) < 1e-3f && C.Z > 0.5f && C.Z < 2.5f && P->FGetIsLeak();
    }
    return Count;
  }

  std::vector<std::vector<TVeskSubdivisionControlPoint*>> Left, Right;
};

TEST_F(ModelCheckCrack, ShownTheCrackIsClosedOntoOneSidesPoints) {
  ASSERT_EQ(LeaksInTheCrack(), 4);
  ASSERT_FALSE(Edge(Right[1][0], Right[1][1])->Crease);
  const std::vector<uint8_t> Before = Record();
  Edit->CheckModel(true);
  EXPECT_EQ(PointCount(), 20);
  EXPECT_EQ(FaceCount(), 12);
  EXPECT_EQ(LeaksInTheCrack(), 0);
  EXPECT_EQ(LastMessage(), Corrected("\r\n3 " + Userstring(158) + "."));
  // The sides that now start at the crack are as smooth as those they replace.
  for (int r = 1; r < 3; ++r) {
    const TVeskSubdivisionControlEdge* Rebuilt = Edge(Left[r][2], Right[r][1]);
    ASSERT_NE(Rebuilt, nullptr);
    EXPECT_FALSE(Rebuilt->Crease);
  }
  ExpectOneEntryThatUndoes(148, Before);
}

TEST_F(ModelCheckCrack, SilentTheCrackStays) {
  Edit->CheckModel(false);
  EXPECT_EQ(PointCount(), 24);
  EXPECT_EQ(LeaksInTheCrack(), 4);
  EXPECT_TRUE(Messages.Shown.empty());
  EXPECT_EQ(Model->GetUndoCount(), 0);
}

TEST_F(ModelCheck, TwelveLeakPointsShowTheFirstTenByZThenXThenY) {
  // A strip in the plane y = 2 from x = 6 back to x = 1, z 3 and 4.
  MakePatch(2, 6, [](int r, int c) { return T3DCoordinate{6.0f - c, 2, 3.0f + r}; });
  Edit->CheckModel(true);
  std::string Expected = Userstring(149) + " 12 " + Userstring(150) + ".\r\n" + Userstring(151) + ":\r\n";
  for (const char* Line : {"1.000, 2.000, 3.000", "2.000, 2.000, 3.000", "3.000, 2.000, 3.000", "4.000, 2.000, 3.000",
                           "5.000, 2.000, 3.000", "6.000, 2.000, 3.000", "1.000, 2.000, 4.000", "2.000, 2.000, 4.000",
                           "3.000, 2.000, 4.000", "4.000, 2.000, 4.000"})
    Expected += std::string("\r\n") + Line;
  ASSERT_EQ(Messages.Shown.size(), 1u);
  EXPECT_EQ(Messages.Shown[0].Text, Expected);
  EXPECT_EQ(Messages.Shown[0].DlgType, mtWarning);
  EXPECT_EQ(Model->GetUndoCount(), 0);
}

// The Wigley hull with a third of its faces turned at random: afterwards the
// hydrostatics find no inconsistent normals and the volume of the hull as built.
TEST_F(ModelCheck, AWigleyHullWithRandomlyTurnedFacesFloatsAsBuilt) {
  constexpr float L = 40, B = 4, T = 2.5f;
  SetMainDimensions(*Model, L, B, T);
  BuildWigley(*Model, L, B, T, true, 17, 9);
  const auto Volume = [this] {
    TVeskHydrostaticCalc Calc(Model.get());
    Calc.SetDraft(T);
    Calc.Calculate();
    EXPECT_EQ(Calc.GetErrors() & heInconsistentNormals, 0);
    return Calc.Data.Volume;
  };
  const float Untouched = Volume();
  const uint32_t Seed = 2027;
  SCOPED_TRACE("seed " + std::to_string(Seed));
  std::mt19937 Random(Seed);
  for (TVeskSubdivisionControlFace* F : Surface().ControlFaces())
    if (Random() % 3 == 0) F->FlipNormal();
  Model->SetBuild(false);
  Edit->CheckModel(true);
  EXPECT_FLOAT_EQ(Volume(), Untouched);
}

}  // namespace
