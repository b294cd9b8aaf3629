// The surface in the shaded views: zebra stripes, the part under the waterline,
// the curvature colours, the net over the shaded faces, and pictures of a small
// hull in every shaded mode compared with references made by this code and
// checked by eye. Set KORVA_WRITE_REFERENCES=1 to write the references anew.

#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "foundation/geometry_utils.h"
#include "geometry/subdivision/curvature.h"
#include "subdivision_fixture.h"
#include "support/picture_compare.h"
#include "support/test_paths.h"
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

T3DCoordinate Eye(const TVeskViewport& V) {
  T3DCoordinate e;
  V.RotateFromCamera(V.GetCameraLocation(), e);
  return e;
}

// Fits a viewport to Min .. Max on a W x H frame.
void Fit(TVeskViewport& V, TVeskViewType Type, const T3DCoordinate& Min, const T3DCoordinate& Max, int W = 200,
         int H = 200) {
  V.SetFrameSize(W, H);
  V.OnRequestExtents = [Min, Max](TVeskViewport*, T3DCoordinate& A, T3DCoordinate& B) {
    A = Min;
    B = Max;
  };
  V.SetViewType(Type);
  V.ZoomExtents();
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

// ---------------------------------------------------------------------------
// The net over the shaded faces

int PixelsOf(const Bitmap& Picture, TColor Colour) {
  int n = 0;
  for (int y = 0; y < Picture.Height(); ++y)
    for (int x = 0; x < Picture.Width(); ++x) n += Picture.GetPixel(x, y) == Colour;
  return n;
}

// Pixels of Colour within Radius of the projection of P.
int PixelsNear(const Bitmap& Picture, const TVeskViewport& View, const T3DCoordinate& P, TColor Colour, int Radius) {
  const TPoint c = View.ProjectToScreen(P);
  int n = 0;
  for (int y = std::max(c.Y - Radius, 0); y <= std::min(c.Y + Radius, Picture.Height() - 1); ++y)
    for (int x = std::max(c.X - Radius, 0); x <= std::min(c.X + Radius, Picture.Width() - 1); ++x)
      n += Picture.GetPixel(x, y) == Colour;
  return n;
}

TEST(ShadedNet, PointsBehindAFaceAreHiddenAndEdgesOnItAreDrawn) {
  constexpr TColor Magenta = 0xFF00FF;
  TVeskSubdivisionSurface S;
  AddFace(S, {C(0, 0, 0), C(2, 0, 0), C(2, 0, 2), C(0, 0, 2)});
  TVeskSubdivisionControlPoint* behind = S.AddControlPoint(C(1, 1, 1));
  TVeskSubdivisionControlPoint* before = S.AddControlPoint(C(1, -1, 1.5f));
  S.RegularPointColor = S.CornerPointColor = S.CreasePointColor = S.DartPointColor = Magenta;
  S.CreaseEdgeColor = 0x00FFFF;
  TVeskViewport View;
  Fit(View, fvProfile, C(-1, -1, -1), C(3, 1, 3));
  View.SetViewportMode(vmShade);
  View.OnRedraw = [&S](TVeskViewport* V) { S.Draw(*V); };
  // The profile looks along y: find the side the points are on.
  const bool frontIsBefore = Eye(View).Y < 0;
  TVeskSubdivisionControlPoint* seen = frontIsBefore ? before : behind;
  TVeskSubdivisionControlPoint* hidden = frontIsBefore ? behind : before;
  const Bitmap picture = View.RenderToBitmap(200, 200);
  EXPECT_GT(PixelsNear(picture, View, seen->FGetCoordinate(), Magenta, 6), 4);
  EXPECT_EQ(PixelsNear(picture, View, hidden->FGetCoordinate(), Magenta, 6), 0);
  // The face's open sides are crease edges, drawn two pixels wide on the face.
  EXPECT_GT(PixelsOf(picture, 0x00FFFF), 4 * 2 * 50);
  // Without the net shown, only the loose points remain (they have no face).
  S.ShowControlNet = false;
  const Bitmap bare = View.RenderToBitmap(200, 200);
  EXPECT_EQ(PixelsOf(bare, 0x00FFFF), 0);
}

TVeskSubdivisionControlCurve* AddCurve(TVeskSubdivisionSurface& S, const TVeskCoordinateArray& Points) {
  auto* curve = new TVeskSubdivisionControlCurve(&S);
  for (const T3DCoordinate& p : Points) curve->AddPoint(PointAt(S, p));
  S.AddControlCurve(curve);
  curve->AttachToEdges();
  return curve;
}

TEST(ShadedNet, ABodyPlanCurveSplitAtTheSectionIsHiddenBehindFaces) {
  constexpr TColor Magenta = 0xFF00FF;
  TVeskSubdivisionSurface S;
  // A slanted strip crossing the section x = 0, with a curve along its top.
  const TVeskCoordinateArray top = {C(-1, 0.5f, 1), C(0, 1, 1), C(1, 1.5f, 1)};
  S.ImportGrid({{C(-1, 0.5f, 0), C(0, 1, 0), C(1, 1.5f, 0)}, top}, 3, false, nullptr, 2);
  AddCurve(S, top);
  // A wall ahead of the strip, on a layer of its own, covering its fore part.
  TVeskSubdivisionLayer* wall = S.AddNewLayer();
  wall->FSetSymmetric(false);
  TVeskSubdivisionControlFace* blocker = AddFace(S, {C(3, 1.25f, -1), C(3, 3, -1), C(3, 3, 3), C(3, 1.25f, 3)});
  ASSERT_TRUE(blocker);
  blocker->FSetLayer(wall);
  S.ShowControlNet = false;
  S.ControlCurveColor = Magenta;
  S.SplitSectionLocation = 0;
  TVeskViewport View;
  Fit(View, fvBodyplan, C(-1, -3, -1), C(3, 3, 3));
  ASSERT_GT(Eye(View).X, 3);  // the body plan looks aft from ahead of the wall
  View.SetViewportMode(vmShade);
  View.OnRedraw = [&S](TVeskViewport* V) { S.Draw(*V); };
  const Bitmap picture = View.RenderToBitmap(200, 200);
  const int centre = View.ProjectToScreen(C(0, 0, 0)).X;
  const int wallEdge = View.ProjectToScreen(C(3, 1.25f, 0)).X;
  int aft = 0, fore = 0, hidden = 0;
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x) {
      if (picture.GetPixel(x, y) != Magenta) continue;
      if (std::abs(x - centre) < 3) continue;
      const bool mirroredSide = (View.ProjectToScreen(C(0, -1, 0)).X < centre) == (x < centre);
      if (mirroredSide) ++aft;
      else if ((x > wallEdge) == (View.ProjectToScreen(C(0, 2, 0)).X > wallEdge)) ++hidden;
      else ++fore;
    }
  EXPECT_GT(aft, 10);   // the aft half, mirrored, in the open
  EXPECT_GT(fore, 0);   // the fore half up to the wall
  EXPECT_EQ(hidden, 0);  // and nothing of it through the wall
}

// ---------------------------------------------------------------------------
// Pictures of a small hull

constexpr int PictureW = 240, PictureH = 180;

// Half a hull on five stations, keel to sheer in four points, mirrored to the
// other side; normals outward; a control curve along the sheer.
void AddHull(TVeskSubdivisionSurface& S) {
  constexpr int Stations = 5, Girth = 4;
  TVeskCoordinateGrid grid(Stations);
  for (int i = 0; i < Stations; ++i) {
    const float x = 2.0f * i, u = (x - 4) / 4.4f, w = 1 - u * u, rocker = 0.2f * (x - 4) * (x - 4) / 16;
    // Wineglass sections: the hollow garboard gives the surface saddles as well as domes.
    grid[i] = {C(x, 0, rocker), C(x, 0.1f * w, 0.3f + rocker), C(x, 0.9f * w, 0.5f), C(x, w, 1.1f)};
  }
  S.ImportGrid(grid, Girth, true, nullptr, Stations);
  // Outward on this side means away from the centre plane.
  TVeskSubdivisionControlFace* mid = S.FGetControlFace(0);
  if (mid->FGetFaceNormal().Y < 0)
    for (TVeskSubdivisionControlFace* f : S.ControlFaces()) f->FlipNormal();
  S.FSetBuild(false);
  auto* sheer = new TVeskSubdivisionControlCurve(&S);
  for (int i = 0; i < Stations; ++i) sheer->AddPoint(PointAt(S, grid[i][Girth - 1]));
  S.AddControlCurve(sheer);
  sheer->AttachToEdges();
  S.FGetLayer(0)->FSetColor(RGBColor(230, 200, 120));
  S.DrawMirror = true;
  S.FSetDesiredSubdivisionLevel(3);
  S.ZebraStripeColor = RGBColor(40, 40, 40);
  S.UnderWaterColor = RGBColor(170, 60, 50);
  S.WaterlinePlane = SetPlane(0, 0, 1, -0.5f);
}

struct TPictureCase {
  const char* Name;
  TVeskViewportmode Mode;
  bool UnderWater, Net;
};

Bitmap RenderHull(const TPictureCase& Case) {
  TVeskSubdivisionSurface S;
  AddHull(S);
  S.ShadeUnderWater = Case.UnderWater;
  S.ShowControlNet = Case.Net;
  S.Rebuild();
  TVeskViewport View;
  T3DCoordinate min = C(1e9f, 1e9f, 1e9f), max = C(-1e9f, -1e9f, -1e9f);
  S.Extents(min, max);
  Fit(View, fvPerspective, min, max, PictureW, PictureH);
  View.SetAngle(330);  // from ahead, on the side of the net
  View.SetElevation(15);
  View.SetColor(clWhite);
  View.SetViewportMode(Case.Mode);
  View.OnRedraw = [&S](TVeskViewport* V) { S.Draw(*V); };
  return View.RenderToBitmap(PictureW, PictureH);
}

const TPictureCase PictureCases[] = {
    {"shade", vmShade, false, true},          {"underwater", vmShade, true, false},
    {"zebra", vmShadeZebra, false, false},    {"developable", vmShadeDevelopable, false, false},
    {"gauss", vmShadeGauss, false, false},
};

class ShadedHull : public ::testing::TestWithParam<TPictureCase> {};

TEST_P(ShadedHull, MatchesTheReference) {
  const TPictureCase& c = GetParam();
  const Bitmap actual = RenderHull(c);
  ExpectMatchesReference(actual, TestDataDir() / "geometry" / (std::string("shaded_") + c.Name + ".png"),
                         PictureW * PictureH / 400);
}

INSTANTIATE_TEST_SUITE_P(Modes, ShadedHull, ::testing::ValuesIn(PictureCases),
                         [](const ::testing::TestParamInfo<TPictureCase>& Info) { return std::string(Info.param.Name); });

// Matching the references means something only when the modes really differ.
TEST(ShadedHullSanity, EveryModeShowsTheHullAndDiffersFromTheOthers) {
  std::vector<Bitmap> pictures;
  for (const TPictureCase& c : PictureCases) pictures.push_back(RenderHull(c));
  const Bitmap blank(PictureW, PictureH, clWhite);
  for (size_t i = 0; i < pictures.size(); ++i) {
    EXPECT_GT(DifferentPixels(pictures[i], blank), PictureW * PictureH / 8) << PictureCases[i].Name;
    for (size_t j = 0; j < i; ++j)
      EXPECT_GT(DifferentPixels(pictures[i], pictures[j]), PictureW * PictureH / 50)
          << PictureCases[i].Name << " against " << PictureCases[j].Name;
  }
}

}  // namespace
