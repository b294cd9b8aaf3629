// The surface in the shaded views as pictures, painted through the Qt canvas: the
// net over the shaded faces, and a small hull in every shaded mode compared with
// references made by this code and checked by eye. Set KORVA_WRITE_REFERENCES=1 to
// write the references anew.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "foundation/geometry_utils.h"
#include "shading_fixture.h"
#include "subdivision_fixture.h"
#include "support/picture_compare.h"
#include "support/test_paths.h"
#include "viewport/viewport.h"

namespace {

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
