// The surface in the shaded views: zebra stripes, the part under the waterline
// and the curvature colours, as the triangles the shader is asked to fill (the
// pictures are in subdivision_shading_picture_test.cpp).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "foundation/geometry_utils.h"
#include "geometry/subdivision/curvature.h"
#include "shading_fixture.h"
#include "subdivision_fixture.h"
#include "viewport/shading.h"
#include "viewport/viewport.h"

namespace {

constexpr TColor LayerRed = 0x0000FF;    // (255, 0, 0)
constexpr TColor StripeGreen = 0x00FF00;  // (0, 255, 0)

// A triangle the shader was asked to fill, in model coordinates, with its colour
// told apart by the strongest channel (lighting keeps the channels' order).
struct TFilled {
  T3DCoordinate P[3];
  bool Red = false, Green = false, Blue = false;
};

// A viewport that keeps every filled triangle instead of painting it.
class TFillRecorder : public TVeskViewport {
public:
  void FillTriangle(const TVeskProjectedVertex& V1, const TVeskProjectedVertex& V2, const TVeskProjectedVertex& V3,
                    uint8_t R, uint8_t G, uint8_t B, uint8_t) override {
    TFilled f;
    const TVeskProjectedVertex* v[3] = {&V1, &V2, &V3};
    for (int i = 0; i < 3; ++i) RotateFromCamera(v[i]->Point, f.P[i]);
    f.Red = R > G && R > B;
    f.Green = G > R && G > B;
    f.Blue = B > R && B > G;
    Filled.push_back(f);
  }
  std::vector<TFilled> Filled;
};

float Area(const T3DCoordinate& A, const T3DCoordinate& B, const T3DCoordinate& C) {
  return VectorLength(CrossProduct(SubtractVector(B, A), SubtractVector(C, A))) / 2;
}

// ---------------------------------------------------------------------------
// Zebra stripes

// One flat triangle, refined once into four; every refined point is a corner or
// lies on a crease, so each takes the triangle's own normal.
class ZebraStripes : public ::testing::Test {
protected:
  void SetUp() override {
    S.ZebraStripeColor = StripeGreen;
    S.ShowControlNet = false;
  }
  void AddTriangle(const T3DCoordinate& A, const T3DCoordinate& B, const T3DCoordinate& C) {
    Face = AddFace(S, {A, B, C});
    ASSERT_TRUE(Face);
    Face->FGetLayer()->FSetColor(LayerRed);
    S.Rebuild();
    ASSERT_EQ(Face->FGetNumberOfChildren(), 4);
  }
  // The stripe value of a point of the plane, as the viewer sees it.
  float Value(const T3DCoordinate& P) const {
    const T3DCoordinate n = Face->FGetFaceNormal();
    return std::fabs(DotProduct(NormalizeVector(SubtractVector(Eye(View), P)), n));
  }
  // The value at P interpolated over the refined triangle that holds it.
  float Interpolated(const T3DCoordinate& P) const {
    for (const TVeskSubdivisionFace* child : Face->Children) {
      const T3DCoordinate a = child->FGetPoint(0)->FGetCoordinate(), b = child->FGetPoint(1)->FGetCoordinate(),
                          c = child->FGetPoint(2)->FGetCoordinate();
      const float whole = Area(a, b, c);
      const float wa = Area(P, b, c) / whole, wb = Area(a, P, c) / whole, wc = Area(a, b, P) / whole;
      if (wa + wb + wc < 1.0001f) return wa * Value(a) + wb * Value(b) + wc * Value(c);
    }
    ADD_FAILURE() << "a filled triangle lies outside the face";
    return 0;
  }
  void Draw(TVeskViewportmode Mode = vmShadeZebra) {
    View.SetViewportMode(Mode);
    S.Draw(View);
  }

  TVeskSubdivisionSurface S;
  TVeskSubdivisionControlFace* Face = nullptr;
  TFillRecorder View;
};

// A point of the vertical plane through the y axis turned by Degrees about the z
// axis. The profile looks along y, so there the stripe value is sin(Degrees).
T3DCoordinate Turned(float Along, float Up, float Degrees) {
  const double a = Degrees * 3.14159265358979 / 180;
  return C(static_cast<float>(-Along * std::sin(a)), static_cast<float>(Along * std::cos(a)), Up);
}

struct TStripeCase {
  const char* Name;
  float Degrees;  // the value is about sin(Degrees)
  bool Red, Green;
};

class ZebraWholeStripe : public ZebraStripes, public ::testing::WithParamInterface<TStripeCase> {};

TEST_P(ZebraWholeStripe, DrawsEachRefinedTriangleWholeInTheStripeColour) {
  const TStripeCase& c = GetParam();
  AddTriangle(Turned(0, 0, c.Degrees), Turned(1, 0, c.Degrees), Turned(0.5f, 1, c.Degrees));
  Fit(View, fvProfile, C(-1, -1, -1), C(2, 2, 2));
  for (const TVeskSubdivisionFace* child : Face->Children)
    for (const TVesksubdivisionPoint* p : child->Points) ASSERT_NEAR(Value(p->FGetCoordinate()), std::sin(c.Degrees * 3.14159265f / 180), 1e-3f);
  Draw();
  ASSERT_EQ(View.Filled.size(), 4u);  // one fill per refined triangle: none is split
  for (const TFilled& f : View.Filled) {
    EXPECT_EQ(f.Red, c.Red);
    EXPECT_EQ(f.Green, c.Green);
  }
}

// Stripe 3 holds 0.075 .. 0.1 and is odd; stripe 2 (0.05 .. 0.075) and stripe 0,
// where the surface is seen edge-on, are even.
INSTANTIATE_TEST_SUITE_P(Stripes, ZebraWholeStripe,
                         ::testing::Values(TStripeCase{"Stripe3", 5.0f, false, true},    // 0.0872
                                           TStripeCase{"Stripe2", 3.6f, true, false},    // 0.0628
                                           TStripeCase{"Stripe0", 0.5f, true, false},    // 0.0087
                                           TStripeCase{"Stripe39", 80.0f, false, true},  // 0.985
                                           TStripeCase{"HeadOn", 90.0f, true, false}),   // 1: stripe 40
                         [](const ::testing::TestParamInfo<TStripeCase>& Info) { return Info.param.Name; });

TEST_F(ZebraStripes, ATriangleFromStripe2IntoStripe3IsSplitWhereTheValuePasses0075) {
  // Seen in perspective from close by, the viewing direction turns across the
  // triangle and the value runs from about 0.06 to 0.09.
  AddTriangle(Turned(-1, -1, 4.3f), Turned(1, -1, 4.3f), Turned(0, 1, 4.3f));
  Fit(View, fvPerspective, C(-1, -1, -1), C(1, 1, 1));
  View.SetAngle(90);
  View.SetElevation(0);
  float lowest = 1, highest = 0;
  for (const TVesksubdivisionPoint* p : Face->RefinedPoints) {
    lowest = std::min(lowest, Value(p->FGetCoordinate()));
    highest = std::max(highest, Value(p->FGetCoordinate()));
  }
  ASSERT_LT(lowest, 0.07f);
  ASSERT_GT(highest, 0.08f);
  ASSERT_LT(highest, 0.1f);
  Draw();
  float red = 0, green = 0, total = 0;
  for (const TFilled& f : View.Filled) {
    const float a = Area(f.P[0], f.P[1], f.P[2]);
    total += a;
    for (const T3DCoordinate& p : f.P) {
      if (f.Red) {
        EXPECT_LE(Interpolated(p), 0.075f + 1e-4f);
      } else {
        EXPECT_GE(Interpolated(p), 0.075f - 1e-4f);
      }
    }
    (f.Red ? red : green) += a;
  }
  EXPECT_GT(red, 0.05f * total);
  EXPECT_GT(green, 0.05f * total);
  // The stripes cover the face, and no more.
  EXPECT_NEAR(total, Face->FGetArea(), 1e-3f * Face->FGetArea());
}

TEST_F(ZebraStripes, MirroredSideGetsItsOwnStripes) {
  AddTriangle(Turned(0.5f, 0, 5), Turned(1.5f, 0, 5), Turned(1, 1, 5));
  S.DrawMirror = true;
  Fit(View, fvProfile, C(-2, -2, -1), C(2, 2, 2));
  Draw();
  ASSERT_EQ(View.Filled.size(), 8u);
  int mirrored = 0;
  for (const TFilled& f : View.Filled) {
    EXPECT_TRUE(f.Green);
    mirrored += f.P[0].Y < 0 && f.P[1].Y < 0 && f.P[2].Y < 0;
  }
  EXPECT_EQ(mirrored, 4);
}

// ---------------------------------------------------------------------------
// Under water

// A vertical unit square at y = 1 facing +y, from z = 0 to 1, and a view from
// outside it; the waterline at z = 0.4.
class UnderWater : public ::testing::Test {
protected:
  void SetUp() override {
    Face = AddFace(S, {C(0, 1, 0), C(1, 1, 0), C(1, 1, 1), C(0, 1, 1)});
    ASSERT_TRUE(Face);
    if (Face->FGetFaceNormal().Y < 0) Face->FlipNormal();
    S.FSetBuild(false);
    Face->FGetLayer()->FSetColor(LayerRed);
    S.ShowControlNet = false;
    S.ShadeUnderWater = true;
    S.UnderWaterColor = 0xFF0000;  // blue
    S.WaterlinePlane = SetPlane(0, 0, 1, -0.4f);
    Fit(View, fvPerspective, C(-1, -2, -1), C(2, 2, 2));
    View.SetViewportMode(vmShade);
  }
  // Seen from +y (outside) or from -y (the inside of the square).
  void LookFrom(float Y) {
    for (float angle = 0; angle < 360; angle += 90) {
      View.SetAngle(angle);
      View.SetElevation(0);
      if (Eye(View).Y * Y > 1) return;
    }
    FAIL() << "no view from that side";
  }
  void Draw() {
    View.Filled.clear();
    S.Draw(View);
  }
  // The colours of the filled parts below and above the waterline.
  void ExpectColours(bool BelowBlue, bool AboveBlue, float Side = 1) {
    int below = 0, above = 0;
    for (const TFilled& f : View.Filled) {
      if (f.P[0].Y * Side < 0) continue;
      const float z = (f.P[0].Z + f.P[1].Z + f.P[2].Z) / 3;
      if (z < 0.4f) {
        ++below;
        EXPECT_EQ(f.Blue, BelowBlue) << "below, centre z " << z;
        EXPECT_EQ(f.Red, !BelowBlue) << "below, centre z " << z;
      } else {
        ++above;
        EXPECT_EQ(f.Blue, AboveBlue) << "above, centre z " << z;
      }
    }
    EXPECT_GT(below, 0);
    EXPECT_GT(above, 0);
  }

  TVeskSubdivisionSurface S;
  TVeskSubdivisionControlFace* Face = nullptr;
  TFillRecorder View;
};

TEST_F(UnderWater, TheOuterSideBelowTheWaterlineHasTheUnderWaterColour) {
  LookFrom(1);
  Draw();
  ExpectColours(true, false);
  // Every part lies wholly on its side of the waterline.
  for (const TFilled& f : View.Filled) {
    const float lo = std::min({f.P[0].Z, f.P[1].Z, f.P[2].Z}), hi = std::max({f.P[0].Z, f.P[1].Z, f.P[2].Z});
    EXPECT_TRUE(hi <= 0.4f + 1e-5f || lo >= 0.4f - 1e-5f) << lo << " .. " << hi;
  }
}

TEST_F(UnderWater, TheInnerSideKeepsTheLayerColour) {
  LookFrom(-1);
  Draw();
  ExpectColours(false, false);
}

TEST_F(UnderWater, ATransparentLayerShowsTheUnderWaterColourFromBothSides) {
  Face->FGetLayer()->AlphaBlend = 128;
  LookFrom(-1);
  Draw();
  ExpectColours(true, false);
}

TEST_F(UnderWater, TheMirroredSideFacesOutwardToo) {
  S.DrawMirror = true;
  LookFrom(-1);
  Draw();
  ExpectColours(true, false, -1);
}

TEST_F(UnderWater, AFaceWhollyUnderWaterIsDrawnWhole) {
  S.WaterlinePlane = SetPlane(0, 0, 1, -2);
  LookFrom(1);
  Draw();
  ASSERT_EQ(View.Filled.size(), 8u);  // four refined quads, two fan triangles each
  for (const TFilled& f : View.Filled) EXPECT_TRUE(f.Blue);
}

TEST_F(UnderWater, OnlyLayersUsedForHydrostaticsAndOnlyTheShadeMode) {
  LookFrom(1);
  Face->FGetLayer()->FSetUseForHydrostatics(false);
  Draw();
  for (const TFilled& f : View.Filled) EXPECT_TRUE(f.Red);
  Face->FGetLayer()->FSetUseForHydrostatics(true);
  S.ShadeUnderWater = false;
  Draw();
  for (const TFilled& f : View.Filled) EXPECT_TRUE(f.Red);
  S.ShadeUnderWater = true;
  View.SetViewportMode(vmShadeZebra);
  S.ZebraStripeColor = LayerRed;
  Draw();
  EXPECT_FALSE(View.Filled.empty());
  for (const TFilled& f : View.Filled) EXPECT_TRUE(f.Red);
}

// ---------------------------------------------------------------------------
// Curvature values

TEST(CurvatureSpectrum, FractionsOfTheScale) {
  struct {
    float Value, Max, Min, Fraction;
  } cases[] = {
      {0, 10, -5, 0.5f},          {5e-5f, 10, -5, 0.5f},         {-5e-5f, 10, -5, 0.5f},
      {10, 10, -5, 0},            {-5, 10, -5, 1},               {0.1f, 10, -5, 0.5f - 0.5f * std::pow(0.01f, 0.1f)},
      {-0.05f, 10, -5, 0.5f + 0.5f * std::pow(0.01f, 0.1f)},
      {3, 1, -1, 0},              // beyond the bound: saturated
      {3, 0, 0, 0},               {-3, 0, 0, 1},                 // bounds that do not cover the value
      {std::nanf(""), 1, -1, 0.5f},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(CurvatureSpectrumFraction(c.Value, c.Max, c.Min), c.Fraction, 1e-6f) << c.Value;
}

TEST(GaussCurvatureValues, AreFoundByPointAndZeroForOthers) {
  TVeskSubdivisionSurface S;
  AddCube(S);
  S.Rebuild();
  EXPECT_FALSE(S.FGetGaussCurvatureValid());
  S.CalculateGaussianCurvature();
  ASSERT_TRUE(S.FGetGaussCurvatureValid());
  for (int i = 0; i < S.Points.Count(); ++i) EXPECT_EQ(GaussCurvatureOf(S, S.Points[i]), S.GaussCurvature[i]);
  EXPECT_GT(S.MaxGaussCurvature, 0);
  EXPECT_EQ(GaussCurvatureOf(S, S.FGetControlPoint(0)), 0);  // a control point is not a refined point
  S.FSetBuild(false);
  EXPECT_TRUE(S.GaussCurvature.empty());
}

TEST(GaussCurvatureValues, TheCurvatureViewsComputeThemWhenStale) {
  for (TVeskViewportmode mode : {vmShadeGauss, vmShadeDevelopable}) {
    TVeskSubdivisionSurface S;
    AddCube(S);
    TFillRecorder View;
    Fit(View, fvPerspective, C(0, 0, 0), C(1, 1, 1));
    View.SetViewportMode(mode);
    S.Draw(View);
    EXPECT_TRUE(S.FGetGaussCurvatureValid());
    // A changed net throws them away; the next frame computes them again.
    S.FGetControlPoint(0)->FSetCoordinate(C(-0.5f, 0, 0));
    EXPECT_FALSE(S.FGetGaussCurvatureValid());
    S.Draw(View);
    EXPECT_TRUE(S.FGetGaussCurvatureValid());
  }
}

TEST(GaussCurvatureValues, OtherShadedViewsLeaveThemAlone) {
  TVeskSubdivisionSurface S;
  AddCube(S);
  TFillRecorder View;
  Fit(View, fvPerspective, C(0, 0, 0), C(1, 1, 1));
  View.SetViewportMode(vmShade);
  S.Draw(View);
  EXPECT_TRUE(S.GaussCurvature.empty());
  EXPECT_FALSE(View.Filled.empty());
}

}  // namespace
