// Pixel-exact rules of the software shader: which pixels a triangle covers, the
// depth test and its tie tolerance, transparent fragments and their cap, the
// lighting formula, two-sided colours, depth lines and point visibility, and the
// clipping that keeps every write inside the buffers.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <string>

#include "platform/recording_canvas.h"
#include "viewport/alpha_buffer.h"
#include "viewport/shading.h"
#include "viewport_fixture.h"

namespace {

constexpr int W = 40, H = 30;

TVeskProjectedVertex Corner(int X, int Y, float Depth = 0.5f) {
  TVeskProjectedVertex V;
  V.X = X;
  V.Y = Y;
  V.Depth = Depth;
  return V;
}

// A shaded viewport of W × H without a window; Frame runs one frame with the
// given drawing and returns it.
class ShadedFrame : public ::testing::Test {
protected:
  void SetUp() override {
    FitBox(V, fvProfile, T3DCoordinate{0, -1, 0}, T3DCoordinate{40, 1, 30}, W, H);
    V.SetColor(clWhite);
    V.SetViewportMode(vmShade);
  }
  Bitmap Frame(const std::function<void(TVeskViewport&)>& Draw) {
    V.OnRedraw = [&Draw](TVeskViewport* S) { Draw(*S); };
    return V.RenderToBitmap(W, H);
  }
  // The pixels of one colour, as a picture of '#' and '.' rows.
  static std::string Mask(const Bitmap& B, TColor C, int Rows = 8, int Columns = 10) {
    std::string Text;
    for (int Y = 0; Y < Rows; ++Y) {
      for (int X = 0; X < Columns; ++X) Text += B.GetPixel(X, Y) == C ? '#' : '.';
      Text += '\n';
    }
    return Text;
  }
  static int Count(const Bitmap& B, TColor C) {
    int N = 0;
    for (int Y = 0; Y < B.Height(); ++Y)
      for (int X = 0; X < B.Width(); ++X) N += B.GetPixel(X, Y) == C;
    return N;
  }

  TVeskViewport V;
};

}  // namespace

// Left edges are filled, right ends and the bottom row are not, so triangles
// sharing an edge never fill a pixel twice.
TEST_F(ShadedFrame, SmallTriangleCoversItsRowsUpToTheRightEdge) {
  const Bitmap B = Frame([](TVeskViewport& S) { S.FillTriangle(Corner(2, 1), Corner(6, 1), Corner(2, 5), 255, 0, 0, 255); });
  EXPECT_EQ(Mask(B, clRed, 6, 8),
            "........\n"
            "..####..\n"
            "..###...\n"
            "..##....\n"
            "..#.....\n"
            "........\n");
}

TEST_F(ShadedFrame, TwoTrianglesOfAQuadFillEachPixelOnce) {
  const Bitmap B = Frame([](TVeskViewport& S) {
    S.FillTriangle(Corner(1, 1), Corner(9, 1), Corner(9, 7), 0, 0, 255, 100);
    S.FillTriangle(Corner(1, 1), Corner(9, 7), Corner(1, 7), 0, 0, 255, 100);
  });
  // One fragment of alpha 100 over white everywhere: no pixel blended twice.
  const int Blended = 255 + ((-255 * 100) >> 8);
  const TColor Once = RGBColor(Blended, Blended, 255);
  EXPECT_EQ(Count(B, Once), 8 * 6);
  EXPECT_EQ(Count(B, clWhite), W * H - 8 * 6);
}

TEST_F(ShadedFrame, TriangleOnOneRowFillsThatRow) {
  const Bitmap B = Frame([](TVeskViewport& S) { S.FillTriangle(Corner(1, 3), Corner(5, 3), Corner(8, 3), 255, 0, 0, 255); });
  EXPECT_EQ(Mask(B, clRed, 5, 10),
            "..........\n"
            "..........\n"
            "..........\n"
            ".#######..\n"
            "..........\n");
}

TEST_F(ShadedFrame, TrianglesOutsideTheFrameDrawNothing) {
  const Bitmap B = Frame([](TVeskViewport& S) {
    S.FillTriangle(Corner(-9, 2), Corner(-1, 2), Corner(-5, 9), 255, 0, 0, 255);  // left of it
    S.FillTriangle(Corner(2, H), Corner(9, H), Corner(5, H + 9), 255, 0, 0, 255);  // below it
    S.FillTriangle(Corner(W + 1, 2), Corner(W + 9, 2), Corner(W + 5, 9), 255, 0, 0, 255);
  });
  EXPECT_EQ(Count(B, clRed), 0);
}

// Corners at the ends of the integer range stay inside both buffers: rows above
// the frame are skipped at once and spans are cut at the frame's edges.
TEST_F(ShadedFrame, HugeTrianglesAreClippedToTheFrame) {
  const int Big = 2147483647, Small = -2147483647 - 1;
  const Bitmap B = Frame([&](TVeskViewport& S) {
    S.FillTriangle(Corner(Small, Small), Corner(Big, Small), Corner(0, Big), 0, 255, 0, 255);
    S.FillTriangle(Corner(Small, 0, 0.9f), Corner(Big, 10, 0.9f), Corner(5, Big, 0.9f), 0, 0, 255, 100);
    S.DrawDepthLine(3, T3DCoordinate{-1e30f, 0, -1e30f}, T3DCoordinate{1e30f, 0, 1e30f}, 255, 0, 0);
  });
  EXPECT_GT(Count(B, clLime), 0);
  EXPECT_EQ(B.GetPixel(W - 1, 0), clLime) << "the last column is covered too";
}

TEST_F(ShadedFrame, OpaqueDepthTiesKeepTheFirstFace) {
  struct TCase {
    float Second;
    TColor Expected;
  };
  for (const TCase& C : {TCase{0.5f, clRed}, TCase{0.50005f, clRed}, TCase{0.5002f, clBlue}, TCase{0.4f, clRed}}) {
    const Bitmap B = Frame([&C](TVeskViewport& S) {
      S.FillTriangle(Corner(0, 0), Corner(20, 0), Corner(0, 20), 255, 0, 0, 255);
      S.FillTriangle(Corner(0, 0, C.Second), Corner(20, 0, C.Second), Corner(0, 20, C.Second), 0, 0, 255, 255);
    });
    EXPECT_EQ(B.GetPixel(3, 3), C.Expected) << C.Second;
  }
}

TEST_F(ShadedFrame, TransparentFragmentsBlendOnlyInFrontOfTheOpaqueSurface) {
  const uint8_t Alpha = 100;
  const Bitmap B = Frame([Alpha](TVeskViewport& S) {
    S.FillTriangle(Corner(0, 0, 0.5f), Corner(30, 0, 0.5f), Corner(0, 30, 0.5f), 200, 40, 0, 255);
    S.FillTriangle(Corner(0, 0, 0.3f), Corner(10, 0, 0.3f), Corner(0, 10, 0.3f), 0, 0, 255, Alpha);  // behind
    S.FillTriangle(Corner(20, 0, 0.7f), Corner(30, 0, 0.7f), Corner(20, 10, 0.7f), 0, 0, 255, Alpha);
  });
  EXPECT_EQ(B.GetPixel(2, 2), RGBColor(200, 40, 0));
  const auto Blend = [Alpha](int C, int F) { return C + (((F - C) * Alpha) >> 8); };
  EXPECT_EQ(B.GetPixel(21, 2), RGBColor(Blend(200, 0), Blend(40, 0), Blend(0, 255)));
  // Arithmetic shift: a darker fragment pulls the channel down, never below it.
  EXPECT_EQ(Blend(200, 0), 200 + ((-200 * 100) >> 8));
}

TEST_F(ShadedFrame, FragmentsBlendFarthestFirst) {
  const Bitmap B = Frame([](TVeskViewport& S) {
    TVeskAlphaBuffer& A = S.GetAlphaBuffer();
    A.AddFragment(5, 5, 0.9f, 0, 0, 255, 128);  // nearest, drawn first
    A.AddFragment(5, 5, 0.1f, 255, 0, 0, 128);
  });
  // White, then red at 128 gives (255, 127, 127), then blue at 128.
  EXPECT_EQ(B.GetPixel(5, 5), RGBColor(127, 63, 191));
}

TEST_F(ShadedFrame, ThePixelCapReplacesTheLastFragment) {
  int CountBefore = 0;
  std::vector<TAlphaFragment> Held;
  Frame([&](TVeskViewport& S) {
    TVeskAlphaBuffer& A = S.GetAlphaBuffer();
    for (int I = 0; I < 201; ++I) A.AddFragment(3, 4, 0.001f * I, static_cast<uint8_t>(I), 0, 0, 10);
    CountBefore = A.FragmentCount(3, 4);
    Held = A.Fragments(3, 4);
  });
  EXPECT_EQ(CountBefore, TVeskAlphaBuffer::MaxFragments);
  ASSERT_EQ(Held.size(), 200u);
  EXPECT_EQ(Held[198].Color & 0xFF, 198u);
  EXPECT_EQ(Held[199].Color & 0xFF, 200u) << "the 201st replaced the 200th";
  EXPECT_EQ(V.GetAlphaBuffer().FragmentCount(3, 4), 0) << "blending empties the buffer";
  EXPECT_EQ(V.GetAlphaBuffer().PixelCount(), 0u);
}

TEST_F(ShadedFrame, FragmentsOutsideTheBufferAreIgnored) {
  Frame([](TVeskViewport& S) {
    TVeskAlphaBuffer& A = S.GetAlphaBuffer();
    for (const TPoint P : {TPoint{-1, 0}, TPoint{0, -1}, TPoint{W, 0}, TPoint{0, H}}) A.AddFragment(P.X, P.Y, 1, 0, 0, 0, 9);
    EXPECT_EQ(A.PixelCount(), 0u);
  });
}

// A frame whose drawing broke off before blending leaves nothing behind.
TEST_F(ShadedFrame, UnblendedFragmentsDoNotReachTheNextFrame) {
  V.GetAlphaBuffer().PrepareFrame();
  V.GetAlphaBuffer().AddFragment(2, 2, 1, 0, 0, 0, 200);
  const Bitmap B = Frame([](TVeskViewport&) {});
  EXPECT_EQ(B.GetPixel(2, 2), clWhite);
}

// --- lighting -----------------------------------------------------------------

class Lighting : public ::testing::Test {
protected:
  // One light placed so that the direction from it to the origin makes |N·L| = T
  // with N = +Z.
  void OneLight(double T) {
    V.Lights.resize(1);
    V.Lights[0].Enabled = true;
    V.Lights[0].WorldPosition = T3DCoordinate{static_cast<float>(-10 * std::sqrt(1 - T * T)), 0,
                                              static_cast<float>(-10 * T)};
  }
  TColor Shade(uint8_t R, uint8_t G, uint8_t B) const {
    uint8_t OR, OG, OB;
    V.ShadeColor(T3DCoordinate{0, 0, 0}, T3DCoordinate{0, 0, 1}, R, G, B, OR, OG, OB);
    return RGBColor(OR, OG, OB);
  }
  TVeskViewport V;
};

TEST_F(Lighting, ALightAlongTheNormalMakesAnyColourWhite) {
  OneLight(1);
  EXPECT_EQ(Shade(10, 200, 90), clWhite);
}

TEST_F(Lighting, GrazingLightKeepsAFifth) {
  for (double T : {0.0, 0.1, 0.2}) {
    OneLight(T);
    EXPECT_EQ(Shade(200, 100, 7), RGBColor((200 * 51) >> 8, (100 * 51) >> 8, (7 * 51) >> 8)) << T;
  }
}

TEST_F(Lighting, HalfwayLightFollowsTheCurve) {
  OneLight(0.5);
  EXPECT_EQ(GetRValue(Shade(128, 0, 0)), 44);
}

TEST_F(Lighting, HighlightRisesTowardWhite) {
  OneLight(0.9);
  // a = 0.5: B = round(√0.5 × 255) = 180, C = round(255 × 0.9 × 180) = 41310.
  EXPECT_EQ(GetRValue(Shade(100, 0, 0)), (255 - 180) + ((100 * 41310) >> 16));
}

TEST_F(Lighting, EqualResultsAverageToThemselvesAndNoLightIsBlack) {
  OneLight(0.5);
  const TColor One = Shade(128, 64, 250);
  V.Lights.push_back(V.Lights[0]);
  V.Lights[0].Intensity = 3;
  V.Lights[1].Intensity = 250;
  EXPECT_EQ(Shade(128, 64, 250), One);
  for (TVeskLight& L : V.Lights) L.Enabled = false;
  EXPECT_EQ(Shade(128, 64, 250), clBlack);
}

// --- model triangles, lines and points ----------------------------------------

// A square face in the plane y = Y0 of a box, seen in the profile view, placed at
// any distance from the origin.
class FaceAndLine : public ::testing::TestWithParam<float> {
protected:
  void SetUp() override {
    const float O = GetParam();
    FitBox(V, fvProfile, T3DCoordinate{O, O - 1, O}, T3DCoordinate{O + 10, O + 1, O + 10}, 100, 100);
    V.SetViewportMode(vmShade);
    V.SetColor(clWhite);
  }
  T3DCoordinate At(float X, float Y, float Z) const {
    const float O = GetParam();
    return T3DCoordinate{O + X, O + Y, O + Z};
  }
  void Face(TVeskViewport& S, uint8_t Alpha = 255) const {
    S.DrawShadedTriangle(At(0, 0, 0), At(10, 0, 0), At(10, 0, 10), 200, 200, 200, Alpha);
    S.DrawShadedTriangle(At(0, 0, 0), At(10, 0, 10), At(0, 0, 10), 200, 200, 200, Alpha);
  }
  TVeskViewport V;
};

TEST_P(FaceAndLine, LinesAndPointsOnAFaceAreInFrontOfIt) {
  bool OnFace = false, Behind = true;
  V.OnRedraw = [&](TVeskViewport* S) {
    Face(*S);
    S->DrawDepthLine(1, At(1, 0, 5), At(9, 0, 5), 255, 0, 0);
    S->DrawDepthLine(1, At(5, 0, 1), At(5, 0, 9), 255, 0, 0);
    S->DrawDepthLine(3, At(1, 0, 7), At(4, 0, 9), 0, 0, 255);  // crosses neither
    OnFace = S->GetZBuffer().IsPointVisible(At(3, 0, 7));
    Behind = S->GetZBuffer().IsPointVisible(At(3, 0.9f, 7));  // seen from -Y: farther
  };
  const Bitmap B = V.RenderToBitmap(100, 100);
  int Red = 0, Blue = 0;
  for (int Y = 0; Y < 100; ++Y)
    for (int X = 0; X < 100; ++X) Red += B.GetPixel(X, Y) == clRed, Blue += B.GetPixel(X, Y) == clBlue;
  const int Length = V.ProjectToScreen(At(9, 0, 5)).X - V.ProjectToScreen(At(1, 0, 5)).X;
  const int Thick = V.ProjectToScreen(At(4, 0, 9)).X - V.ProjectToScreen(At(1, 0, 7)).X;
  const int Height = V.ProjectToScreen(At(5, 0, 1)).Y - V.ProjectToScreen(At(5, 0, 9)).Y;
  EXPECT_EQ(Red, Length + Height - 1) << "every pixel but the last of each, one shared";
  EXPECT_GE(Blue, 3 * Thick);
  EXPECT_TRUE(OnFace);
  EXPECT_FALSE(Behind);
}

TEST_P(FaceAndLine, LinesBehindAFaceAreHidden) {
  V.OnRedraw = [&](TVeskViewport* S) {
    Face(*S);
    S->DrawDepthLine(1, At(1, 0.5f, 5), At(9, 0.5f, 5), 255, 0, 0);
  };
  const Bitmap B = V.RenderToBitmap(100, 100);
  int Red = 0;
  for (int Y = 0; Y < 100; ++Y)
    for (int X = 0; X < 100; ++X) Red += B.GetPixel(X, Y) == clRed;
  EXPECT_EQ(Red, 0);
}

TEST_P(FaceAndLine, TwoSidedOpaqueFacesShowTheirBackAndTransparentOnesTheFront) {
  struct TCase {
    bool Flip;
    uint8_t Alpha;
    bool ExpectFront;
  };
  for (const TCase& C : {TCase{false, 255, true}, TCase{true, 255, false}, TCase{true, 200, true}}) {
    V.OnRedraw = [&](TVeskViewport* S) {
      // Seen from -Y, the counter-clockwise order (x, z) faces the eye; the
      // flipped order turns the normal away.
      const T3DCoordinate A = At(0, 0, 0), B = At(10, 0, 0), D = At(10, 0, 10);
      if (C.Flip)
        S->DrawTwoSidedTriangle(A, D, B, 255, 0, 0, 0, 0, 255, C.Alpha);
      else
        S->DrawTwoSidedTriangle(A, B, D, 255, 0, 0, 0, 0, 255, C.Alpha);
    };
    const Bitmap Frame = V.RenderToBitmap(100, 100);
    const TPoint P = V.ProjectToScreen(At(8, 0, 2));
    const TColor Seen = Frame.GetPixel(P.X, P.Y);
    EXPECT_EQ(GetRValue(Seen) > GetBValue(Seen), C.ExpectFront) << C.Flip << " " << int(C.Alpha);
  }
}

INSTANTIATE_TEST_SUITE_P(Placements, FaceAndLine, ::testing::Values(0.0f, 5000.0f, -5000.0f, -20.0f));

TEST_F(ShadedFrame, PerCornerColoursAreInterpolatedAndDevelopabilityIsGreenOrRed) {
  for (TVeskLight& L : V.Lights) L.Enabled = false;
  V.Lights[0].Enabled = true;
  V.Lights[0].Normalize = false;
  const T3DCoordinate A{2, 0, 2}, B{38, 0, 2}, C{2, 0, 28};
  // The light sits on the face's normal through its centroid: every colour white.
  // Put it far off to the side instead so the colours survive lit but distinct.
  V.Lights[0].Position = T3DCoordinate{20, 0, 1e6f};
  Bitmap Frame = this->Frame([&](TVeskViewport& S) { S.DrawGouraudTriangle(A, B, C, 255, 0, 0, 0, 255, 0, 0, 0, 255); });
  const TPoint PA = V.ProjectToScreen(A), PB = V.ProjectToScreen(B);
  const TColor NearA = Frame.GetPixel(PA.X + 1, PA.Y - 1), Middle = Frame.GetPixel((PA.X + PB.X) / 2, PA.Y - 1);
  EXPECT_GT(GetRValue(NearA), GetGValue(NearA));
  EXPECT_GT(GetRValue(Middle), 0);
  EXPECT_GT(GetGValue(Middle), 0);

  Frame = this->Frame([&](TVeskViewport& S) { S.DrawDevelopabilityTriangle(A, B, C, 0, 5e-5L, 0.00002L); });
  const TColor Inside = Frame.GetPixel((PA.X + PB.X) / 2, PA.Y - 3);
  EXPECT_EQ(GetRValue(Inside), 0);
  EXPECT_GT(GetGValue(Inside), 0);
  Frame = this->Frame([&](TVeskViewport& S) { S.DrawDevelopabilityTriangle(A, B, C, 1, -0.5L, 2e-4L); });
  const TColor Curved = Frame.GetPixel((PA.X + PB.X) / 2, PA.Y - 3);
  EXPECT_GT(GetRValue(Curved), 0);
  EXPECT_EQ(GetGValue(Curved), 0);
}

TEST_F(ShadedFrame, WithAllLightsOffEveryFaceIsBlack) {
  for (TVeskLight& L : V.Lights) L.Enabled = false;
  const Bitmap B = Frame([](TVeskViewport& S) {
    S.DrawShadedTriangle(T3DCoordinate{2, 0, 2}, T3DCoordinate{38, 0, 2}, T3DCoordinate{2, 0, 28}, 200, 100, 50, 255);
  });
  EXPECT_EQ(B.GetPixel(5, 25), clBlack);
}

// A frame with no shading renderer prepared (a size change between frames) must
// neither read nor write outside the buffers.
TEST_F(ShadedFrame, DrawingOutsideAPreparedFrameStaysInsideTheBuffers) {
  Frame([](TVeskViewport&) {});
  V.SetFrameSize(400, 300);
  V.FillTriangle(Corner(0, 0), Corner(399, 0), Corner(0, 299), 255, 0, 0, 255);
  V.FillTriangle(Corner(0, 0), Corner(399, 0), Corner(0, 299), 255, 0, 0, 90);
  V.DrawDepthLine(5, T3DCoordinate{0, 0, 0}, T3DCoordinate{40, 0, 30}, 0, 0, 0);
  EXPECT_FALSE(V.GetZBuffer().IsPointVisible(T3DCoordinate{1e9f, 0, 1e9f}));
}

// A page has no frame bitmap or depth buffer of its size: faces and lines go to
// the printer's canvas, the screen frame's buffers stay untouched.
TEST_F(ShadedFrame, OnAPrinterPageFacesAndLinesAreDrawnOnTheCanvas) {
  const Bitmap Screen = Frame([](TVeskViewport&) {});
  RecordingCanvas Page(4000, 3000, true);
  V.SetPrinting(true);
  V.SetFrameSize(4000, 3000);
  V.SetDrawingCanvas(&Page);
  V.InitializeViewport(V.GetMin(), V.GetMax());
  bool Visible = false;
  V.OnRedraw = [&Visible](TVeskViewport* S) {
    S->DrawShadedTriangle(T3DCoordinate{2, 0, 2}, T3DCoordinate{38, 0, 2}, T3DCoordinate{2, 0, 28}, 200, 100, 50, 255);
    S->DrawGouraudTriangle(T3DCoordinate{2, 0, 2}, T3DCoordinate{38, 0, 2}, T3DCoordinate{2, 0, 28}, 9, 9, 9, 9, 9, 9,
                           9, 9, 9);
    S->DrawDepthLine(2, T3DCoordinate{0, 0, 0}, T3DCoordinate{40, 0, 30}, 255, 0, 0);
    Visible = S->GetZBuffer().IsPointVisible(T3DCoordinate{39, 0, 29});
  };
  V.Redraw();
  int Polygons = 0, Lines = 0;
  for (const std::string& Call : Page.Calls) Polygons += Call.rfind("Polygon", 0) == 0, Lines += Call.rfind("LineTo", 0) == 0;
  EXPECT_EQ(Polygons, 2);
  EXPECT_EQ(Lines, 1);
  EXPECT_TRUE(Visible);
  EXPECT_EQ(V.GetFrameBitmap(), Screen) << "the screen frame is not drawn on";
  EXPECT_EQ(V.GetZBuffer().Width, W);
}

// Random corners from the frame out to the ends of the integer range, in every
// kind of primitive: nothing may touch memory outside the buffers (the sanitizer
// build checks each access) and the frame stays the frame's size.
TEST_F(ShadedFrame, RandomWildPrimitivesStayInsideTheBuffers) {
  std::mt19937 Random(11);
  std::uniform_int_distribution<int> Near(-60, 100), Far(-2147483647, 2147483647), Pick(0, 3);
  std::uniform_real_distribution<float> Depth(-2, 3), Model(-1e7f, 1e7f);
  auto Coordinate = [&] { return Pick(Random) == 0 ? Far(Random) : Near(Random); };
  const Bitmap B = Frame([&](TVeskViewport& S) {
    for (int I = 0; I < 3000; ++I) {
      TVeskProjectedVertex C[3];
      for (TVeskProjectedVertex& V : C) V = Corner(Coordinate(), Coordinate(), Depth(Random));
      S.FillTriangle(C[0], C[1], C[2], 10, 20, 30, I % 3 == 0 ? 120 : 255);
      const T3DCoordinate P{Model(Random), Model(Random), Model(Random)}, Q{Model(Random), 0, Model(Random)};
      S.DrawDepthLine(I % 5, P, Q, 1, 2, 3);
      S.DrawGouraudTriangle(P, Q, T3DCoordinate{Near(Random) * 1.0f, 0, Near(Random) * 1.0f}, 1, 2, 3, 4, 5, 6, 7, 8, 9);
      S.GetZBuffer().IsPointVisible(P);
    }
  });
  EXPECT_EQ(B.Width(), W);
  EXPECT_EQ(B.Height(), H);
}
