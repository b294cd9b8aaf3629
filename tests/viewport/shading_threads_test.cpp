// A shaded frame drawn by several threads is the frame one thread draws, to the
// bit: opaque, per-corner, transparent and two-sided faces, thin and wide depth
// lines across the bands of rows, and drawing code that looks at the frame, the
// depth buffer and the canvas in the middle of the frame.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "viewport/alpha_buffer.h"
#include "viewport/shading.h"
#include "viewport_fixture.h"

namespace {

constexpr int FrameW = 320, FrameH = 230;

struct TFace {
  T3DCoordinate P[3];
};

// A sphere of radius R around C, fine enough that most faces cover a few pixels.
std::vector<TFace> Sphere(const T3DCoordinate& C, float R, int Around, int Up) {
  constexpr double Pi = 3.14159265358979;
  auto Point = [&](int I, int J) {
    const double A = 2 * Pi * I / Around, E = Pi * J / Up - Pi / 2;
    return T3DCoordinate{static_cast<float>(C.X + R * std::cos(E) * std::cos(A)),
                         static_cast<float>(C.Y + R * std::cos(E) * std::sin(A)),
                         static_cast<float>(C.Z + R * std::sin(E))};
  };
  std::vector<TFace> Faces;
  for (int I = 0; I < Around; ++I)
    for (int J = 0; J < Up; ++J) {
      const T3DCoordinate A = Point(I, J), B = Point(I + 1, J), D = Point(I + 1, J + 1), E = Point(I, J + 1);
      Faces.push_back({{A, B, D}});
      Faces.push_back({{A, D, E}});
    }
  return Faces;
}

uint8_t Part(float V) { return static_cast<uint8_t>(std::fmod(std::fabs(V) * 37, 256.0f)); }

void Scene(TVeskViewport& V) {
  const std::vector<TFace> Ball = Sphere({4, 0, 4}, 3, 48, 30), Glass = Sphere({9, 1, 4}, 2.5f, 32, 20);
  for (const TFace& F : Ball) V.DrawShadedTriangle(F.P[0], F.P[1], F.P[2], 230, 200, 120, 255);
  // Points claim their pixel in the depth buffer between the faces.
  for (size_t I = 0; I < Ball.size(); I += 97) {
    if (!V.GetZBuffer().IsPointVisible(Ball[I].P[0])) continue;
    TVeskProjectedVertex P;
    V.ProjectWithDepth(Ball[I].P[0], P);
    TVeskZBuffer& Depths = V.GetZBuffer();
    if (P.X >= 0 && P.Y >= 0 && P.X < Depths.Width && P.Y < Depths.Height) Depths.Row(P.Y)[P.X] = P.Depth + 0.01f;
    V.GetFrameBitmap().ScanLine(P.Y)[P.X] = 0xFF102030u;
  }
  for (const TFace& F : Glass) {
    uint8_t C[9];
    for (int I = 0; I < 3; ++I) C[3 * I] = Part(F.P[I].X), C[3 * I + 1] = Part(F.P[I].Y), C[3 * I + 2] = Part(F.P[I].Z);
    V.DrawGouraudTriangle(F.P[0], F.P[1], F.P[2], C[0], C[1], C[2], C[3], C[4], C[5], C[6], C[7], C[8]);
  }
  // Lines of every width, across many bands and along them.
  for (int I = 0; I < 40; ++I) {
    const float T = static_cast<float>(I) / 40;
    V.DrawDepthLine(1 + I % 5, T3DCoordinate{1 + 11 * T, -3, 1}, T3DCoordinate{12 - 10 * T, 3, 7.5f - 6 * T}, 20,
                    static_cast<uint8_t>(6 * I), 90);
  }
  // The canvas paints over what the faces drew so far.
  if (Canvas* C = V.GetDrawingCanvas()) {
    V.SetBrushColor(clRed);
    V.SetBrushStyle(bsSolid);
    C->Rectangle(30, 40, 90, 110);
  }
  for (const TFace& F : Sphere({7, -1, 3}, 3.2f, 40, 24)) V.DrawShadedTriangle(F.P[0], F.P[1], F.P[2], 60, 90, 240, 120);
  for (const TFace& F : Sphere({6, 2, 5}, 2, 24, 16))
    V.DrawTwoSidedTriangle(F.P[0], F.P[1], F.P[2], 230, 200, 120, 90, 200, 90, F.P[0].Z > 5 ? 255 : 180);
  auto Corner = [](int X, int Y, float Depth) {
    TVeskProjectedVertex P;
    P.X = X, P.Y = Y, P.Depth = Depth;
    return P;
  };
  V.FillTriangle(Corner(10, -5, 0.9f), Corner(300, 120, 0.2f), Corner(40, 250, 0.95f), 10, 200, 10, 90);
}

struct TFrame {
  std::vector<uint32_t> Pixels;
  std::vector<float> Depths;
};

TFrame Render(int Threads, TVeskViewportmode Mode, float Angle, float Elevation) {
  TVeskViewport V;
  V.SetShadingThreads(Threads);
  FitBox(V, fvPerspective, T3DCoordinate{1, -3, 1}, T3DCoordinate{12, 3, 7.5f}, FrameW, FrameH);
  V.SetAngle(Angle);
  V.SetElevation(Elevation);
  V.SetViewportMode(Mode);
  V.OnRedraw = [](TVeskViewport* S) { Scene(*S); };
  TFrame Frame;
  for (int Pass = 0; Pass < 2; ++Pass) {  // the second frame reuses the buffers
    const Bitmap Picture = V.RenderToBitmap(FrameW, FrameH);
    Frame.Pixels.clear();
    for (int Y = 0; Y < Picture.Height(); ++Y)
      Frame.Pixels.insert(Frame.Pixels.end(), Picture.ScanLine(Y), Picture.ScanLine(Y) + Picture.Width());
  }
  Frame.Depths = V.GetZBuffer().Depths;
  EXPECT_EQ(V.GetAlphaBuffer().PixelCount(), 0u);
  return Frame;
}

class ShadingThreads : public testing::TestWithParam<int> {};

TEST_P(ShadingThreads, DrawTheFrameOneThreadDraws) {
  for (const auto& [Angle, Elevation] : {std::pair{20.0f, 20.0f}, std::pair{200.0f, -30.0f}}) {
    const TFrame One = Render(1, vmShade, Angle, Elevation);
    const TFrame Many = Render(GetParam(), vmShade, Angle, Elevation);
    ASSERT_EQ(One.Pixels.size(), Many.Pixels.size());
    size_t Different = 0;
    for (size_t I = 0; I < One.Pixels.size(); ++I) Different += One.Pixels[I] != Many.Pixels[I];
    EXPECT_EQ(Different, 0u) << "angle " << Angle;
    ASSERT_EQ(One.Depths.size(), Many.Depths.size());
    EXPECT_EQ(std::memcmp(One.Depths.data(), Many.Depths.data(), One.Depths.size() * sizeof(float)), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Counts, ShadingThreads, testing::Values(2, 3, 8));

TEST(ShadingThreadsCount, OneThreadDrawsAtOnce) {
  TVeskViewport V;
  V.SetShadingThreads(1);
  EXPECT_EQ(V.GetShadingThreads(), 1);
  V.SetShadingThreads(6);
  EXPECT_EQ(V.GetShadingThreads(), 6);
  V.SetShadingThreads(0);
  EXPECT_GE(V.GetShadingThreads(), 1);
}

}  // namespace
