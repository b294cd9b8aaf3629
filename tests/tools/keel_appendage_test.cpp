// The keel and rudder wizard's geometry without its window: row depths, the
// planform and lift figures the wizard shows for its defaults, the volume of
// tapered foils against the closed form, and the control net it sends.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <set>

#include "geometry/subdivision/edge.h"
#include "geometry/subdivision/face.h"
#include "geometry/subdivision/layer.h"
#include "geometry/subdivision/point.h"
#include "geometry/subdivision/surface.h"
#include "tools/keel_appendage.h"

namespace {

const TNacaRecord& Section(const char* Name) {
  static TNacaData Sections = [] {
    TNacaData S;
    int32_t Count = 0;
    FillNacaData(S, Count);
    return S;
  }();
  for (const TNacaRecord& R : Sections)
    if (R.Name == Name) return R;
  throw std::runtime_error(Name);
}

std::unique_ptr<TVeskKeelAppendage> Built(const TVeskKeelInputs& Inputs, const char* Name = "0012") {
  auto Keel = std::make_unique<TVeskKeelAppendage>();
  Keel->Rebuild(Inputs, Section(Name));
  return Keel;
}

std::vector<float> Depths(const TVeskKeelAppendage& Keel) {
  std::vector<float> D;
  for (const auto& Row : Keel.Grid()) D.push_back(-Row.front().Z);
  return D;
}

// The area of the sampled unit-chord section, both halves.
double SectionArea(const char* Name, int N) {
  const auto P = SampleNacaSection(Section(Name), N);
  double A = 0;
  for (size_t J = 1; J < P.size(); ++J) A += (double(P[J].X) - P[J - 1].X) * (double(P[J].Y) + P[J - 1].Y) / 2;
  return 2 * A;
}

TEST(KeelAppendage, RowsStepEvenlyWithoutCompressionAndPackTowardTheTipWithIt) {
  const std::vector<float> Even = Depths(*Built({}));
  const std::vector<float> ExpectedEven = {1, 0.8f, 0.6f, 0.4f, 0.2f, 0};
  ASSERT_EQ(Even.size(), ExpectedEven.size());
  for (size_t I = 0; I < Even.size(); ++I) EXPECT_NEAR(Even[I], ExpectedEven[I], 1e-6) << I;

  TVeskKeelInputs Packed;
  Packed.Compression = TVeskKeelInputs::CompressionMaximum;
  const std::vector<float> D = Depths(*Built(Packed));
  const std::vector<double> Expected = {1, 30.0 / 31, 28.0 / 31, 24.0 / 31, 16.0 / 31, 0};
  for (size_t I = 0; I < D.size(); ++I) EXPECT_NEAR(D[I], Expected[I], 1e-6) << I;
}

TEST(KeelAppendage, DefaultKeelShowsItsPlanformFiguresAndLiftEstimate) {
  const auto Keel = Built({});
  const TVeskKeelProperties& P = Keel->Properties();
  EXPECT_NEAR(P.PlanformArea, 1.5, 5e-4);
  EXPECT_NEAR(P.MeanChord, 1.5, 5e-4);
  EXPECT_NEAR(P.GeometricAspectRatio, 0.667, 5e-4);
  EXPECT_NEAR(P.EffectiveAspectRatio, 1.333, 5e-4);
  EXPECT_NEAR(P.CentroidX, 0.822, 5e-4);
  EXPECT_NEAR(P.CentroidZ, -0.444, 5e-4);
  EXPECT_NEAR(P.MaxHalfThickness, 0.12, 1e-3);
  ASSERT_EQ(Keel->Coefficients().size(), 46u);
  EXPECT_FLOAT_EQ(Keel->Coefficients().back().Angle, 15.0f);
  EXPECT_NEAR(Keel->Coefficients().back().Lift, 0.600, 5e-4);
  EXPECT_NEAR(Keel->Coefficients().back().Drag, 0.0859, 5e-5);
  EXPECT_EQ(Keel->Coefficients().front().Lift, 0.0f);
}

TEST(KeelAppendage, ZeroSpanHasNoPlanformNoVolumeAndNoChart) {
  TVeskKeelInputs In;
  In.Span = 0;
  const auto Keel = Built(In);
  const TVeskKeelProperties& P = Keel->Properties();
  EXPECT_EQ(P.PlanformArea, 0);
  EXPECT_EQ(P.MeanChord, 0);
  EXPECT_EQ(P.GeometricAspectRatio, 0);
  EXPECT_EQ(P.EffectiveAspectRatio, 0);
  EXPECT_EQ(P.Volume, 0);
  EXPECT_TRUE(Keel->Coefficients().empty());
}

TEST(KeelAppendage, TaperedFoilVolumeAndCentroidMatchTheClosedForm) {
  struct Case {
    float Root, Tip, Delta, Span;
    int Rows, Columns, Compression;
    const char* Name;
  };
  const Case Cases[] = {
      {2, 1, 0.1f, 1, 6, 15, 0, "0012"},  {2, 1, 0.1f, 1, 11, 31, 20, "0012"},
      {3, 0.5f, -0.4f, 2.5f, 4, 9, 7, "63-015"}, {1.5f, 1.5f, 0, 2, 5, 21, 0, "65-010"},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(testing::Message() << C.Root << "/" << C.Tip << " " << C.Rows << "x" << C.Columns << " q" << C.Compression);
    TVeskKeelInputs In;
    In.RootChord = C.Root;
    In.TipChord = C.Tip;
    In.DeltaTip = C.Delta;
    In.Span = C.Span;
    In.VerticalPoints = C.Rows;
    In.HorizontalPoints = C.Columns;
    In.Compression = C.Compression;
    const TVeskKeelProperties P = Built(In, C.Name)->Properties();
    const double K = SectionArea(C.Name, C.Columns);
    const double Sum = double(C.Root) * C.Root + double(C.Root) * C.Tip + double(C.Tip) * C.Tip;
    const double Volume = K * C.Span * Sum / 3;
    EXPECT_NEAR(P.Volume, Volume, 1e-5 * Volume);
    const double Depth = C.Span * (C.Root * C.Root + 2.0 * C.Root * C.Tip + 3.0 * C.Tip * C.Tip) / (4 * Sum);
    EXPECT_NEAR(-P.MomentZ / P.Volume, Depth, 1e-5 * C.Span);
    EXPECT_NEAR(P.MomentY, 0, 1e-6);
  }
}

TEST(KeelAppendage, DefaultTrapezoidSendsAClosedHalfNetWithCreasedEnds) {
  TVeskSubdivisionSurface Surface;
  Built({})->BuildSurface(Surface, "Trapezoidal keel 0012", 0x123456);
  EXPECT_EQ(Surface.FGetNumberOfControlPoints(), 116);
  ASSERT_EQ(Surface.FGetNumberOfControlFaces(), 98);
  int Triangles = 0;
  for (TVeskSubdivisionControlFace* Face : Surface.ControlFaces()) Triangles += Face->FGetNumberOfPoints() == 3;
  EXPECT_EQ(Triangles, 4);
  const TVeskSubdivisionLayer* Layer = Surface.Layers().GetItem(Surface.Layers().Count() - 1);
  EXPECT_EQ(Layer->FGetName(), "Trapezoidal keel 0012");
  EXPECT_EQ(Layer->FGetColor(), 0x123456u);
  int Creases = 0;
  for (TVeskSubdivisionControlEdge* Edge : Surface.ControlEdges()) {
    if (Edge->FGetNumberOfFaces() == 1) {
      EXPECT_NEAR(Edge->StartPoint->FGetCoordinate().Y, 0, 1e-6);
      EXPECT_NEAR(Edge->EndPoint->FGetCoordinate().Y, 0, 1e-6);
    }
    Creases += Edge->Crease;
  }
  // The root and the tip section, 14 edges each, beside the boundary ones.
  EXPECT_GE(Creases, 28);
}

TEST(KeelAppendage, EllipticKeelSharesOneTipPoint) {
  TVeskKeelInputs In;
  In.Shape = psSemiEllipse;
  In.TipChord = 0;
  TVeskSubdivisionSurface Surface;
  const auto Keel = Built(In);
  Keel->BuildSurface(Surface, "Semi ellipse keel 0012", 0);
  EXPECT_EQ(Surface.FGetNumberOfControlPoints(), 89);
  EXPECT_EQ(Surface.FGetNumberOfControlFaces(), 84);
  for (TVeskSubdivisionControlEdge* Edge : Surface.ControlEdges()) {
    if (Edge->FGetNumberOfFaces() != 1) continue;
    EXPECT_NEAR(Edge->StartPoint->FGetCoordinate().Y, 0, 1e-6);
    EXPECT_NEAR(Edge->EndPoint->FGetCoordinate().Y, 0, 1e-6);
  }
  EXPECT_GT(Keel->Properties().Volume, 0);
}

TEST(KeelAppendage, TypedCountsAreCapped) {
  TVeskKeelInputs In;
  In.VerticalPoints = 1000000000;
  In.HorizontalPoints = -5;
  const auto Keel = Built(In);
  EXPECT_EQ(Keel->Grid().size(), size_t(KeelMaxVerticalPoints));
  EXPECT_EQ(Keel->Grid().front().size(), 3u);
}

}  // namespace
