// Speed of a shaded frame: about 200 000 triangles of a hull-shaped mesh at
// 1920 × 1080, opaque and transparent, through our software shader, and the same
// triangles through Mesa's software rasteriser (OSMesa, one thread) with depth
// test and lighting, so both figures come from one run. The "covered" counter
// tells how many pixels each renderer filled, to show the scenes are alike.
// Our frames run on one thread per core (KORVA_THREADS to choose) and on one
// thread; Mesa's on one thread and on its default number of threads.
// BM_FrameRatios prints parallel / one-thread and parallel / Mesa's default.

#include <GL/gl.h>
#include <GL/osmesa.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/qt/canvas.h"
#include "viewport/shading.h"

namespace {

constexpr int FrameW = 1920, FrameH = 1080;
constexpr float Pi = 3.14159265f;

struct TTriangle {
  T3DCoordinate P[3];
};

// Both sides of a hull 100 long, 20 wide and 10 deep: 500 stations of 100
// panels, two triangles each, like a refined hull surface.
std::vector<TTriangle> HullTriangles() {
  constexpr int Nu = 500, Nv = 100;
  auto Point = [](int I, int J, float Side) {
    const float U = static_cast<float>(I) / Nu, V = static_cast<float>(J) / Nv;
    const float Breadth = 10 * std::sqrt(std::max(0.0f, 1 - std::pow(2 * U - 1, 4.0f)));
    const float Theta = V * Pi / 2;
    return T3DCoordinate{100 * U, Side * Breadth * std::sin(Theta), 10 * (1 - std::cos(Theta)) + 2 * U * U};
  };
  std::vector<TTriangle> Triangles;
  Triangles.reserve(2 * 2 * Nu * Nv);
  for (float Side : {1.0f, -1.0f})
    for (int I = 0; I < Nu; ++I)
      for (int J = 0; J < Nv; ++J) {
        const T3DCoordinate A = Point(I, J, Side), B = Point(I + 1, J, Side), C = Point(I + 1, J + 1, Side),
                            D = Point(I, J + 1, Side);
        Triangles.push_back({{A, B, C}});
        Triangles.push_back({{A, C, D}});
      }
  return Triangles;
}

const std::vector<TTriangle>& Mesh() {
  static const std::vector<TTriangle> Triangles = HullTriangles();
  return Triangles;
}

int CoveredPixels(const Bitmap& Frame, TColor Background) {
  int N = 0;
  for (int Y = 0; Y < Frame.Height(); ++Y)
    for (int X = 0; X < Frame.Width(); ++X) N += Frame.GetPixel(X, Y) != Background;
  return N;
}

// The viewport of our frames, fitted to the hull.
void FitHullView(TVeskViewport& V) {
  V.SetFrameSize(FrameW, FrameH);
  V.OnRequestExtents = [](TVeskViewport*, T3DCoordinate& Min, T3DCoordinate& Max) {
    Min = T3DCoordinate{0, -10, 0};
    Max = T3DCoordinate{100, 10, 12};
  };
  V.ZoomExtents();
}

// Our viewport with the whole mesh as its drawing.
class TOurScene {
public:
  TOurScene(uint8_t Alpha, bool Gouraud, int Threads) : FTarget(FrameW, FrameH) {
    const std::vector<TTriangle>& Triangles = Mesh();
    FitHullView(FViewport);
    FViewport.SetViewportMode(vmShade);
    FViewport.SetShadingThreads(Threads);
    FViewport.OnRedraw = [&Triangles, Alpha, Gouraud](TVeskViewport* S) {
      for (const TTriangle& T : Triangles) {
        if (Gouraud)
          S->DrawGouraudTriangle(T.P[0], T.P[1], T.P[2], 200, 60, 40, 40, 200, 60, 60, 40, 200);
        else
          S->DrawShadedTriangle(T.P[0], T.P[1], T.P[2], 200, 180, 120, Alpha);
      }
    };
  }
  void Frame() {
    QtCanvas Canvas(FTarget);
    FViewport.RenderToCanvas(Canvas, FrameW, FrameH);
  }
  void Report(benchmark::State& State) {
    State.counters["covered"] = CoveredPixels(FTarget, FViewport.GetColor());
    State.counters["triangles"] = static_cast<double>(Mesh().size());
    State.counters["threads"] = FViewport.GetShadingThreads();
  }

private:
  TVeskViewport FViewport;
  Bitmap FTarget;
};

void OurFrame(benchmark::State& State, uint8_t Alpha, bool Gouraud, int Threads) {
  TOurScene Scene(Alpha, Gouraud, Threads);
  for (auto _ : State) Scene.Frame();
  Scene.Report(State);
}

void BM_ShadedFrame(benchmark::State& State) { OurFrame(State, 255, false, 0); }
void BM_GouraudFrame(benchmark::State& State) { OurFrame(State, 255, true, 0); }
void BM_TransparentFrame(benchmark::State& State) { OurFrame(State, 160, false, 0); }
void BM_ShadedFrameOneThread(benchmark::State& State) { OurFrame(State, 255, false, 1); }
void BM_GouraudFrameOneThread(benchmark::State& State) { OurFrame(State, 255, true, 1); }
void BM_TransparentFrameOneThread(benchmark::State& State) { OurFrame(State, 160, false, 1); }
BENCHMARK(BM_ShadedFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GouraudFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TransparentFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShadedFrameOneThread)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GouraudFrameOneThread)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TransparentFrameOneThread)->Unit(benchmark::kMillisecond);

// --- the same scene through OSMesa ---------------------------------------------

class TMesaContext {
public:
  explicit TMesaContext(bool OneThread) : FPixels(static_cast<size_t>(FrameW) * FrameH) {
    // One rasteriser thread, like our shader on one thread, or llvmpipe's default.
    if (OneThread)
      setenv("LP_NUM_THREADS", "1", 1);
    else
      unsetenv("LP_NUM_THREADS");
    FContext = OSMesaCreateContextExt(OSMESA_RGBA, 24, 0, 0, nullptr);
    if (FContext && !OSMesaMakeCurrent(FContext, FPixels.data(), GL_UNSIGNED_BYTE, FrameW, FrameH)) {
      OSMesaDestroyContext(FContext);
      FContext = nullptr;
    }
  }
  ~TMesaContext() {
    if (FContext) OSMesaDestroyContext(FContext);
  }
  bool Valid() const { return FContext != nullptr; }
  int Covered() const {
    int N = 0;
    for (uint32_t P : FPixels) N += (P & 0x00FFFFFFu) != 0x00FFFFFFu;
    return N;
  }

private:
  OSMesaContext FContext = nullptr;
  std::vector<uint32_t> FPixels;
};

// Vertex, normal and colour arrays of the mesh, one normal per face.
struct TMesaArrays {
  std::vector<float> Vertices, Normals;
  std::vector<uint8_t> Colors;
};

TMesaArrays MesaArrays(uint8_t Alpha) {
  TMesaArrays A;
  for (const TTriangle& T : Mesh()) {
    const T3DCoordinate N = TriangleNormal(T.P[0], T.P[1], T.P[2]);
    for (const T3DCoordinate& P : T.P) {
      A.Vertices.insert(A.Vertices.end(), {P.X, P.Y, P.Z});
      A.Normals.insert(A.Normals.end(), {N.X, N.Y, N.Z});
      A.Colors.insert(A.Colors.end(), {200, 180, 120, Alpha});
    }
  }
  return A;
}

void SetMesaLights() {
  glEnable(GL_LIGHTING);
  glEnable(GL_COLOR_MATERIAL);
  glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
  glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_TRUE);
  const GLfloat First[4] = {50, 20, 2, 0}, Second[4] = {50, 0, -20, 0};
  glEnable(GL_LIGHT0);
  glLightfv(GL_LIGHT0, GL_POSITION, First);
  glEnable(GL_LIGHT1);
  glLightfv(GL_LIGHT1, GL_POSITION, Second);
}

// GL matrices that put every model point on the pixel our viewport projects it
// to: the camera frame becomes eye space and the perspective division toward the
// eye is the viewport's own.
void SetMesaCamera() {
  TVeskViewport V;
  FitHullView(V);
  T3DCoordinate Q0, QX, QY, QZ;
  V.RotateToCamera(T3DCoordinate{0, 0, 0}, Q0);
  V.RotateToCamera(T3DCoordinate{1, 0, 0}, QX);
  V.RotateToCamera(T3DCoordinate{0, 1, 0}, QY);
  V.RotateToCamera(T3DCoordinate{0, 0, 1}, QZ);
  const double D = V.GetCameraLocation().X;
  const GLdouble ModelView[16] = {QX.Y - Q0.Y, QX.Z - Q0.Z, QX.X - Q0.X, 0, QY.Y - Q0.Y, QY.Z - Q0.Z, QY.X - Q0.X, 0,
                                  QZ.Y - Q0.Y, QZ.Z - Q0.Z, QZ.X - Q0.X, 0, Q0.Y,        Q0.Z,        Q0.X - D,    1};
  double Nearest = 1e30, Farthest = 0;
  for (int I = 0; I < 8; ++I) {
    T3DCoordinate Q;
    V.RotateToCamera(T3DCoordinate{(I & 1) ? 100.0f : 0.0f, (I & 2) ? 10.0f : -10.0f, (I & 4) ? 12.0f : 0.0f}, Q);
    Nearest = std::min(Nearest, D - Q.X);
    Farthest = std::max(Farthest, D - Q.X);
  }
  const double N = Nearest / 2, F = Farthest * 2;
  const double S = static_cast<double>(V.GetZoom()) * V.GetScale() * D;
  const double CX = V.GetPan().X + V.GetScreenCenter().X, CY = V.GetPan().Y + V.GetScreenCenter().Y;
  const GLdouble Projection[16] = {2 * S / FrameW, 0, 0, 0, 0, -2 * S / FrameH, 0, 0,
                                   -(2 * CX / FrameW - 1), -(2 * CY / FrameH - 1), -(F + N) / (F - N), -1,
                                   0, 0, -2 * F * N / (F - N), 0};
  glViewport(0, 0, FrameW, FrameH);
  glMatrixMode(GL_PROJECTION);
  glLoadMatrixd(Projection);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  SetMesaLights();
  glLoadMatrixd(ModelView);
}

// The mesh as GL arrays in a context of its own; OneThread limits llvmpipe to a
// single rasteriser thread, else it takes its default number.
class TMesaScene {
public:
  TMesaScene(uint8_t Alpha, GLenum ShadeModel, bool OneThread)
      : FContext(OneThread),
        FArrays(MesaArrays(Alpha)), FAlpha(Alpha) {
    if (!FContext.Valid()) return;
    glEnable(GL_DEPTH_TEST);
    glShadeModel(ShadeModel);
    if (Alpha != 255) {
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    SetMesaCamera();
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, FArrays.Vertices.data());
    glNormalPointer(GL_FLOAT, 0, FArrays.Normals.data());
    glColorPointer(4, GL_UNSIGNED_BYTE, 0, FArrays.Colors.data());
    glClearColor(1, 1, 1, 1);
  }
  bool Valid() const { return FContext.Valid(); }
  void Frame() {
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Transparent faces test depth but do not write it, as ours.
    glDepthMask(FAlpha == 255 ? GL_TRUE : GL_FALSE);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(FArrays.Vertices.size() / 3));
    glFinish();
  }
  int Covered() const { return FContext.Covered(); }

private:
  TMesaContext FContext;
  TMesaArrays FArrays;
  uint8_t FAlpha;
};

void MesaFrame(benchmark::State& State, uint8_t Alpha, GLenum ShadeModel, bool OneThread = true) {
  TMesaScene Scene(Alpha, ShadeModel, OneThread);
  if (!Scene.Valid()) {
    State.SkipWithError("no OSMesa context");
    return;
  }
  for (auto _ : State) Scene.Frame();
  State.counters["covered"] = Scene.Covered();
  State.SetLabel(reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
}

void BM_MesaFlatFrame(benchmark::State& State) { MesaFrame(State, 255, GL_FLAT); }
void BM_MesaGouraudFrame(benchmark::State& State) { MesaFrame(State, 255, GL_SMOOTH); }
void BM_MesaTransparentFrame(benchmark::State& State) { MesaFrame(State, 160, GL_FLAT); }
BENCHMARK(BM_MesaFlatFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MesaGouraudFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MesaTransparentFrame)->Unit(benchmark::kMillisecond);
void BM_MesaFlatFrameThreads(benchmark::State& State) { MesaFrame(State, 255, GL_FLAT, false); }
BENCHMARK(BM_MesaFlatFrameThreads)->Unit(benchmark::kMillisecond);

// Milliseconds of the fastest of a few frames.
template <typename TScene>
double FrameMilliseconds(TScene& Scene) {
  double Best = 1e30;
  for (int I = 0; I < 8; ++I) {
    const auto Start = std::chrono::steady_clock::now();
    Scene.Frame();
    Best = std::min(Best, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - Start).count());
  }
  return Best;
}

void BM_FrameRatios(benchmark::State& State) {
  double Parallel = 0, Single = 0, Mesa = 0;
  for (auto _ : State) {
    TOurScene Ours(255, false, 0), OursOne(255, false, 1);
    Parallel = FrameMilliseconds(Ours);
    Single = FrameMilliseconds(OursOne);
    TMesaScene Llvmpipe(255, GL_FLAT, false);
    Mesa = Llvmpipe.Valid() ? FrameMilliseconds(Llvmpipe) : 0;
  }
  State.counters["parallel_ms"] = Parallel;
  State.counters["single_ms"] = Single;
  State.counters["llvmpipe_ms"] = Mesa;
  State.counters["parallel_over_single"] = Single > 0 ? Parallel / Single : 0;
  State.counters["parallel_over_llvmpipe"] = Mesa > 0 ? Parallel / Mesa : 0;
}
BENCHMARK(BM_FrameRatios)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
