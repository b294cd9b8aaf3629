// Shaded pictures of a small scene (a sphere-like mesh beside a box, with the
// box's edges as depth lines) in each way the shader fills faces, compared with
// reference pictures made by this code and checked by eye. Set
// KORVA_WRITE_REFERENCES=1 to write the references anew.

#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "support/picture_compare.h"
#include "support/test_paths.h"
#include "viewport/shading.h"
#include "viewport_fixture.h"

namespace {

constexpr int PictureW = 240, PictureH = 180;

struct TFace {
  T3DCoordinate P[3];
};

// A sphere of radius 3 around (4, 0, 4), 16 × 10 panels, outward normals.
std::vector<TFace> Sphere() {
  constexpr int Around = 16, Up = 10;
  constexpr double Pi = 3.14159265358979;
  auto Point = [](int I, int J) {
    const double A = 2 * Pi * I / Around, E = Pi * J / Up - Pi / 2;
    return T3DCoordinate{static_cast<float>(4 + 3 * std::cos(E) * std::cos(A)),
                         static_cast<float>(3 * std::cos(E) * std::sin(A)), static_cast<float>(4 + 3 * std::sin(E))};
  };
  std::vector<TFace> Faces;
  for (int I = 0; I < Around; ++I)
    for (int J = 0; J < Up; ++J) {
      const T3DCoordinate A = Point(I, J), B = Point(I + 1, J), C = Point(I + 1, J + 1), D = Point(I, J + 1);
      if (J > 0) Faces.push_back({{A, B, C}});
      if (J < Up - 1) Faces.push_back({{A, C, D}});
    }
  return Faces;
}

// A box from (8, -2, 1) to (12, 2, 5): its faces and its twelve edges.
std::vector<TFace> BoxFaces() {
  const float X[2] = {8, 12}, Y[2] = {-2, 2}, Z[2] = {1, 5};
  auto P = [&](int I) { return T3DCoordinate{X[I & 1], Y[(I >> 1) & 1], Z[(I >> 2) & 1]}; };
  const int Quads[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
  std::vector<TFace> Faces;
  for (const auto& Q : Quads) {
    Faces.push_back({{P(Q[0]), P(Q[1]), P(Q[2])}});
    Faces.push_back({{P(Q[0]), P(Q[2]), P(Q[3])}});
  }
  return Faces;
}

void BoxEdges(TVeskViewport& V) {
  const float X[2] = {8, 12}, Y[2] = {-2, 2}, Z[2] = {1, 5};
  for (int I = 0; I < 8; ++I)
    for (int Axis = 0; Axis < 3; ++Axis) {
      const int J = I | (1 << Axis);
      if (J == I) continue;
      const T3DCoordinate A{X[I & 1], Y[(I >> 1) & 1], Z[(I >> 2) & 1]};
      const T3DCoordinate B{X[J & 1], Y[(J >> 1) & 1], Z[(J >> 2) & 1]};
      V.DrawDepthLine(1, A, B, 0, 0, 0);
    }
}

// A colour from blue at the bottom to red at the top.
void HeightColour(const T3DCoordinate& P, uint8_t& R, uint8_t& G, uint8_t& B) {
  const float T = std::clamp((P.Z - 1) / 6, 0.0f, 1.0f);
  R = static_cast<uint8_t>(255 * T);
  G = 80;
  B = static_cast<uint8_t>(255 * (1 - T));
}

using TScene = std::function<void(TVeskViewport&)>;

struct TPicture {
  std::string Name;
  TScene Draw;
  float Angle = 20, Elevation = 20;
};

std::vector<TPicture> Pictures() {
  const std::vector<TFace> Ball = Sphere(), Box = BoxFaces();
  auto Flat = [Ball, Box](TVeskViewport& V) {
    for (const TFace& F : Ball) V.DrawShadedTriangle(F.P[0], F.P[1], F.P[2], 230, 200, 120, 255);
    for (const TFace& F : Box) V.DrawShadedTriangle(F.P[0], F.P[1], F.P[2], 120, 170, 230, 255);
    BoxEdges(V);
  };
  auto Gouraud = [Ball, Box](TVeskViewport& V) {
    for (const std::vector<TFace>* Faces : {&Ball, &Box})
      for (const TFace& F : *Faces) {
        uint8_t C[9];
        for (int I = 0; I < 3; ++I) HeightColour(F.P[I], C[3 * I], C[3 * I + 1], C[3 * I + 2]);
        V.DrawGouraudTriangle(F.P[0], F.P[1], F.P[2], C[0], C[1], C[2], C[3], C[4], C[5], C[6], C[7], C[8]);
      }
    BoxEdges(V);
  };
  // Flat faces have no curvature; the sphere's lower half is called curved.
  auto Developability = [Ball, Box](TVeskViewport& V) {
    auto Value = [](const T3DCoordinate& P) { return P.Z < 4 ? 1.0L / 9 : 0.0L; };
    for (const TFace& F : Ball)
      V.DrawDevelopabilityTriangle(F.P[0], F.P[1], F.P[2], Value(F.P[0]), Value(F.P[1]), Value(F.P[2]));
    for (const TFace& F : Box) V.DrawDevelopabilityTriangle(F.P[0], F.P[1], F.P[2], 0, 0, 0);
    BoxEdges(V);
  };
  // A glassy sphere in front of the opaque box (seen from the other side).
  auto Transparent = [Ball, Box](TVeskViewport& V) {
    for (const TFace& F : Box) V.DrawShadedTriangle(F.P[0], F.P[1], F.P[2], 120, 170, 230, 255);
    BoxEdges(V);
    for (const TFace& F : Ball) V.DrawShadedTriangle(F.P[0], F.P[1], F.P[2], 240, 80, 60, 110);
  };
  // The upper half of the sphere only, seen from below: its inside shows the
  // back colour.
  auto TwoSided = [Ball](TVeskViewport& V) {
    for (const TFace& F : Ball)
      if (F.P[0].Z >= 4 && F.P[1].Z >= 4 && F.P[2].Z >= 4)
        V.DrawTwoSidedTriangle(F.P[0], F.P[1], F.P[2], 230, 200, 120, 90, 200, 90, 255);
  };
  return {{"flat", Flat},
          {"gouraud", Gouraud},
          {"developability", Developability},
          {"transparent", Transparent, 200, 20},
          {"twosided", TwoSided, 20, -15}};
}

Bitmap Render(const TPicture& Picture) {
  TVeskViewport V;
  FitBox(V, fvPerspective, T3DCoordinate{1, -3, 1}, T3DCoordinate{12, 3, 7}, PictureW, PictureH);
  V.SetAngle(Picture.Angle);
  V.SetElevation(Picture.Elevation);
  const TScene& Draw = Picture.Draw;
  V.SetColor(clWhite);
  V.SetViewportMode(vmShade);
  V.OnRedraw = [&Draw](TVeskViewport* S) { Draw(*S); };
  return V.RenderToBitmap(PictureW, PictureH);
}

}  // namespace

class ShadedPictures : public ::testing::TestWithParam<size_t> {};

TEST_P(ShadedPictures, MatchTheReference) {
  const TPicture Picture = Pictures()[GetParam()];
  const Bitmap Actual = Render(Picture);
  ExpectMatchesReference(Actual, TestDataDir() / "viewport" / ("shading_" + Picture.Name + ".png"),
                         PictureW * PictureH / 400);
}

INSTANTIATE_TEST_SUITE_P(Modes, ShadedPictures, ::testing::Range<size_t>(0, 5),
                         [](const ::testing::TestParamInfo<size_t>& Info) { return Pictures()[Info.param].Name; });

// The pictures really differ, so matching them means something.
TEST(ShadedPicturesSanity, ModesDifferAndShowTheScene) {
  const std::vector<TPicture> All = Pictures();
  TPicture Glass = All[3];
  Glass.Angle = 20;
  const Bitmap Flat = Render(All[0]), Gouraud = Render(All[1]), SameViewGlass = Render(Glass);
  EXPECT_GT(DifferentPixels(Flat, Bitmap(PictureW, PictureH, clWhite)), PictureW * PictureH / 5);
  EXPECT_GT(DifferentPixels(Flat, Gouraud), PictureW * PictureH / 10);
  EXPECT_GT(DifferentPixels(Flat, SameViewGlass), PictureW * PictureH / 20);
}
