// Developable nets unroll true: an extruded arc into its rectangle, a cone into a
// sector about its flat apex, a flat plate into itself; a doubly curved patch
// reports its distortion as it is.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "plates_fixture.h"

namespace {

class DevelopableTest : public PlatesTest, public testing::WithParamInterface<int> {
protected:
  // The refined point at a control corner.
  const TVesksubdivisionPoint* RefinedAt(const T3DCoordinate& P) const {
    for (const TVesksubdivisionPoint* Q : Surface.Points)
      if (SquaredDistance(Q->FGetCoordinate(), P) < 1e-10f) return Q;
    ADD_FAILURE() << "no refined point at " << P.X << " " << P.Y << " " << P.Z;
    return Surface.Points[0];
  }
};

TEST_P(DevelopableTest, AnExtrudedArcUnrollsIntoTheRectangleOfItsSectionAndLength) {
  AddNet(ExtrudedArc(4, 5, 2, 120, 6));
  const auto Patch = Unrolled(GetParam());
  ExpectTrue(*Patch);

  // The section as refined, where the plate starts (x = 0), and the extrusion.
  std::vector<T3DCoordinate> Section;
  float Length = 0;
  for (const TVesksubdivisionPoint* P : Surface.Points) {
    if (P->FGetCoordinate().X == 0) Section.push_back(P->FGetCoordinate());
    Length = std::max(Length, P->FGetCoordinate().X);
  }
  std::sort(Section.begin(), Section.end(), [](const auto& A, const auto& B) { return A.Y < B.Y; });
  long double Girth = 0;
  for (size_t i = 1; i < Section.size(); ++i) Girth += ExactDistance(Section[i - 1], Section[i]);

  T3DCoordinate Min, Max;
  Patch->Extents(Min, Max);
  EXPECT_NEAR(Max.X - Min.X, std::max<long double>(Girth, Length), 1e-5);
  EXPECT_NEAR(Max.Y - Min.Y, std::min<long double>(Girth, Length), 1e-5);
}

TEST_P(DevelopableTest, AConeUnrollsAboutItsApex) {
  const TVeskCoordinateGrid Grid = Cone(4, 5, 2, 1.5, 90);
  AddNet(Grid);
  const auto Patch = Unrolled(GetParam());
  ExpectTrue(*Patch);

  // The two straight sides run along rulings; where they meet is the flat apex.
  const T2DCoordinate A = Flat(*Patch, RefinedAt(Grid[0][0])), B = Flat(*Patch, RefinedAt(Grid[3][0]));
  const T2DCoordinate C = Flat(*Patch, RefinedAt(Grid[0][4])), D = Flat(*Patch, RefinedAt(Grid[3][4]));
  const long double R1X = static_cast<long double>(B.X) - A.X, R1Y = static_cast<long double>(B.Y) - A.Y;
  const long double R2X = static_cast<long double>(D.X) - C.X, R2Y = static_cast<long double>(D.Y) - C.Y;
  const long double T = ((static_cast<long double>(C.X) - A.X) * R2Y - (static_cast<long double>(C.Y) - A.Y) * R2X) /
                        (R1X * R2Y - R1Y * R2X);
  const long double ApexX = A.X + T * R1X, ApexY = A.Y + T * R1Y;

  const T3DCoordinate Apex = SetCoordinate(0, 3, 0);
  for (const TVeskSubdivisionEdge* Edge : Patch->FGetBoundaryEdges()) {
    const T2DCoordinate& P = Flat(*Patch, Edge->StartPoint);
    EXPECT_NEAR(std::hypot(P.X - ApexX, P.Y - ApexY), ExactDistance(Edge->StartPoint->FGetCoordinate(), Apex), 1e-5);
  }
}

TEST_P(DevelopableTest, AFlatPlateKeepsItsShape) {
  AddNet(FlatGrid(2, 2, 2, 1));
  const auto Patch = Unrolled(GetParam());
  for (double Error : Patch->FGetEdgeErrors()) EXPECT_NEAR(Error, 0, 1e-6);
  EXPECT_NEAR(Patch->MaxAreaError, 0, 1e-6);
  EXPECT_NEAR(Patch->TotalAreaError, 0, 1e-6);

  std::vector<std::string> Lines;
  Patch->ExportBoundary(Lines);
  ASSERT_GE(Lines.size(), 3u);
  EXPECT_EQ(Lines[0], "");
  EXPECT_EQ(Lines[1], "Boundary coordinates for: ");
  std::string MinX = "9", MaxX, MinY = "9", MaxY;
  for (size_t i = 2; i < Lines.size(); ++i) {
    std::istringstream Line(Lines[i]);
    std::string X, Y;
    Line >> X >> Y;
    ASSERT_FALSE(Y.empty()) << Lines[i];
    MinX = std::min(MinX, X), MaxX = std::max(MaxX, X), MinY = std::min(MinY, Y), MaxY = std::max(MaxY, Y);
  }
  EXPECT_EQ(MinX, "0.000");
  EXPECT_EQ(MaxX, "2.000");
  EXPECT_EQ(MinY, "0.000");
  EXPECT_EQ(MaxY, "1.000");
}

INSTANTIATE_TEST_SUITE_P(Levels, DevelopableTest, testing::Values(2, 3, 4));

}  // namespace

namespace {

class DoublyCurvedTest : public PlatesTest {
protected:
  // The largest |flat - true| face area over the true area.
  static double LargestRelativeAreaError(const TVeskDevelopedPatch& Patch) {
    double Largest = 0;
    for (const TVeskSubdivisionFace* Face : Patch.FGetFaces())
      Largest = std::max(Largest, static_cast<double>(std::fabs(FlatArea(Patch, *Face) - Face->FGetArea()) /
                                                      Face->FGetArea()));
    return Largest;
  }
  // The largest difference in radians between a face corner's flat and true angle.
  static double LargestAngleError(const TVeskDevelopedPatch& Patch) {
    double Largest = 0;
    for (const TVeskSubdivisionFace* Face : Patch.FGetFaces()) {
      const int N = Face->FGetNumberOfPoints();
      for (int j = 0; j < N; ++j) {
        const TVesksubdivisionPoint* A = Face->FGetPoint((j + N - 1) % N);
        const TVesksubdivisionPoint* B = Face->FGetPoint(j);
        const TVesksubdivisionPoint* C = Face->FGetPoint((j + 1) % N);
        const T2DCoordinate &FA = Flat(Patch, A), &FB = Flat(Patch, B), &FC = Flat(Patch, C);
        const long double FlatAngle = std::acos(
            ((static_cast<long double>(FA.X) - FB.X) * (FC.X - FB.X) + (static_cast<long double>(FA.Y) - FB.Y) * (FC.Y - FB.Y)) /
            (FlatDistance(FA, FB) * FlatDistance(FC, FB)));
        const T3DCoordinate U = SubtractVector(A->FGetCoordinate(), B->FGetCoordinate());
        const T3DCoordinate V = SubtractVector(C->FGetCoordinate(), B->FGetCoordinate());
        const long double TrueAngle = std::acos(static_cast<long double>(DotProduct(U, V)) /
                                                (static_cast<long double>(VectorLength(U)) * VectorLength(V)));
        Largest = std::max(Largest, static_cast<double>(std::fabs(FlatAngle - TrueAngle)));
      }
    }
    return Largest;
  }
  static long double FlatArea(const TVeskDevelopedPatch& Patch, const TVeskSubdivisionFace& Face) {
    long double Area = 0;
    const T2DCoordinate& A = Flat(Patch, Face.FGetPoint(0));
    for (int k = 2; k < Face.FGetNumberOfPoints(); ++k) {
      const T2DCoordinate& B = Flat(Patch, Face.FGetPoint(k - 1));
      const T2DCoordinate& C = Flat(Patch, Face.FGetPoint(k));
      Area += 0.5L * ((static_cast<long double>(B.X) - A.X) * (static_cast<long double>(C.Y) - A.Y) -
                      (static_cast<long double>(B.Y) - A.Y) * (static_cast<long double>(C.X) - A.X));
    }
    return Area;
  }
  std::unique_ptr<TVeskDevelopedPatch> Sphere(double Size) {
    Surface.Clear();
    Layer().FSetSymmetric(false);
    AddNet(SpherePatch(5, Size));
    return Unrolled(2);
  }
};

TEST_F(DoublyCurvedTest, ASpherePatchReportsTheErrorsOfItsLayout) {
  const auto Patch = Sphere(40);
  const std::vector<double>& Errors = Patch->FGetEdgeErrors();
  ASSERT_EQ(Errors.size(), static_cast<size_t>(Patch->FGetEdges().Count()));
  for (int e = 0; e < Patch->FGetEdges().Count(); ++e) {
    const TVeskSubdivisionEdge* Edge = Patch->FGetEdges()[e];
    const long double Expected = FlatDistance(Flat(*Patch, Edge->StartPoint), Flat(*Patch, Edge->EndPoint)) -
                                 ExactDistance(Edge->StartPoint->FGetCoordinate(), Edge->EndPoint->FGetCoordinate());
    EXPECT_NEAR(Errors[e], Expected, 1e-9) << e;
  }
  EXPECT_EQ(Patch->FGetMaxEdgeError(), *std::max_element(Errors.begin(), Errors.end()));
  EXPECT_EQ(Patch->FGetMinEdgeError(), *std::min_element(Errors.begin(), Errors.end()));

  long double Total = 0, Largest = 0;
  for (const TVeskSubdivisionFace* Face : Patch->FGetFaces()) {
    const long double Difference = FlatArea(*Patch, *Face) - Face->FGetArea();
    Total += Difference;
    Largest = std::max(Largest, std::fabs(Difference));
  }
  EXPECT_NEAR(Patch->TotalAreaError, Total, 1e-9);
  EXPECT_NEAR(Patch->MaxAreaError, Largest, 1e-9);
  EXPECT_LT(Patch->TotalAreaError, -1e-2) << "flattened, a sphere loses area";
}

// Every side of a quad is laid out at its true length, so a quad grid takes its
// distortion in its corner angles, which grow with the square of the patch's size
// (the curvature it encloses); the faces' areas follow.
TEST_F(DoublyCurvedTest, TheDistortionFallsWithTheSquareOfThePatchSize) {
  // A plate lives only as long as the mesh it points into.
  const double LargeAngle = LargestAngleError(*Sphere(40));
  EXPECT_GT(LargestRelativeAreaError(*Sphere(40)), 1e-2);
  const double SmallAngle = LargestAngleError(*Sphere(20));
  EXPECT_GT(LargeAngle, 1e-2);
  EXPECT_GT(LargeAngle / SmallAngle, 3);
  EXPECT_LT(LargeAngle / SmallAngle, 5);
}

}  // namespace
