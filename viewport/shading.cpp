// The software shading renderer: lighting, triangle filling with a depth buffer,
// transparent fragments, per-corner colours and depth-tested lines.
//
// Everything that writes pixels goes through a TShadingTarget: the part of the
// frame bitmap that the depth buffer covers too, and the rows of it one thread owns. Spans, line pixels and the rows a
// triangle walks are clipped to it first, so no operation can touch memory
// outside either buffer whatever the projected coordinates are (a point near the
// eye can project to the ends of the integer range).

#include "viewport/shading.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "viewport/alpha_buffer.h"
#include "viewport/shading_queue.h"

namespace {

uint32_t* PixelRow(const TShadingTarget& T, int Y) { return T.Pixels + static_cast<ptrdiff_t>(Y) * T.PixelStride; }
float* DepthRow(const TShadingTarget& T, int Y) { return T.Depths + static_cast<ptrdiff_t>(Y) * T.DepthStride; }

inline uint32_t PixelWord(int R, int G, int B) {
  return 0xFF000000u | (static_cast<uint32_t>(R) << 16) | (static_cast<uint32_t>(G) << 8) | static_cast<uint32_t>(B);
}

inline int Channel(int32_t Fixed) { return std::clamp(Fixed >> 8, 0, 255); }
inline int32_t Fixed(uint8_t Channel) { return static_cast<int32_t>(Channel) * 256; }

// The sum of three floats is exact enough in double for a lighting position.
T3DCoordinate Centroid(const TVeskProjectedVertex* V) {
  constexpr double Third = 1.0 / 3;
  return T3DCoordinate{static_cast<float>((static_cast<double>(V[0].Point.X) + V[1].Point.X + V[2].Point.X) * Third),
                       static_cast<float>((static_cast<double>(V[0].Point.Y) + V[1].Point.Y + V[2].Point.Y) * Third),
                       static_cast<float>((static_cast<double>(V[0].Point.Z) + V[1].Point.Z + V[2].Point.Z) * Third)};
}

// Ties-to-even rounding of a double of moderate size, without a library call:
// adding and taking away 1.5 × 2^52 leaves the nearest integer in the default
// rounding mode.
inline int RoundEven(double Value) {
  constexpr double Magic = 6755399441055744.0;
  return static_cast<int>((Value + Magic) - Magic);
}

// The lit result of one light for Count channels: t is |N·L| capped at 1.
void LightChannels(double T, const uint8_t* In, int Count, int* Out) {
  if (T < 0.8) {
    const double K = std::max(T - 0.2, 0.0) / 0.6;
    const int D = RoundEven((0.6 * K * K + 0.2) * 255);
    for (int I = 0; I < Count; ++I) Out[I] = (In[I] * D) >> 8;
    return;
  }
  const float A = static_cast<float>(5 - 5 * T);
  if (A <= 0) {
    std::fill(Out, Out + Count, 255);
    return;
  }
  const int B = RoundEven(std::sqrt(static_cast<double>(A)) * 255);
  const int C = RoundEven(255.0 * T * B);
  for (int I = 0; I < Count; ++I) Out[I] = std::min((255 - B) + ((In[I] * C) >> 16), 255);
}

// |N·L| for the unit vector L from a light to P, capped at 1. A light on the
// point itself keeps the zero vector, as the normalisation with its length floor
// does.
double LightTerm(const T3DCoordinate& P, const T3DCoordinate& Light, const T3DCoordinate& N) {
  const float X = P.X - Light.X, Y = P.Y - Light.Y, Z = P.Z - Light.Z;
  float Length = std::sqrt(static_cast<float>(static_cast<double>(X) * X + static_cast<double>(Y) * Y +
                                              static_cast<double>(Z) * Z));
  if (std::isnan(Length)) return 0;
  if (Length < 1e-6f) Length = 1e-6f;
  const float Dot = static_cast<float>(static_cast<double>(N.X) * X + static_cast<double>(N.Y) * Y +
                                       static_cast<double>(N.Z) * Z);
  return std::min(std::fabs(Dot) / Length, 1.0f);
}

// The intensity-weighted average of the enabled lights' results, black without
// any. The light terms depend only on the point and the normal, so the corner
// colours of one face are lit together (Count up to 9 channels).
void ShadeChannels(const TVeskLightsArray& Lights, const T3DCoordinate& P, const T3DCoordinate& N, const uint8_t* In,
                   int Count, uint8_t* Out) {
  int64_t Sum = 0;
  int64_t Acc[9] = {};
  for (const TVeskLight& Light : Lights) {
    if (!Light.Enabled) continue;
    int Lit[9];
    LightChannels(LightTerm(P, Light.WorldPosition, N), In, Count, Lit);
    Sum += Light.Intensity;
    for (int I = 0; I < Count; ++I) Acc[I] += static_cast<int64_t>(Lit[I]) * Light.Intensity;
  }
  for (int I = 0; I < Count; ++I) Out[I] = Sum < 1 ? 0 : static_cast<uint8_t>(((Acc[I] * 256) / Sum) >> 8);
}

// One edge of a triangle walked row by row: x in 1/256 pixel, depth, and for
// per-corner colours the channels in 8.8 fixed point.
template <bool Colours>
struct TEdge {
  int64_t X = 0, DX = 0;
  float D = 0, DD = 0;
  int32_t C[3] = {0, 0, 0}, DC[3] = {0, 0, 0};

  void Start(const TShadedCorner& A, const TShadedCorner& B) {
    const int64_t Rows = static_cast<int64_t>(B.Y) - A.Y;
    X = static_cast<int64_t>(A.X) * 256;
    D = A.Depth;
    C[0] = Fixed(A.R), C[1] = Fixed(A.G), C[2] = Fixed(A.B);
    if (Rows == 0) {
      DX = 0, DD = 0, DC[0] = DC[1] = DC[2] = 0;
      return;
    }
    DX = (static_cast<int64_t>(B.X) - A.X) * 256 / Rows;
    DD = (B.Depth - A.Depth) / static_cast<float>(Rows);
    if (!Colours) return;
    // Channel differences stay within ±65280, so a step over more rows than an
    // int holds is 0.
    const int32_t R32 = Rows > INT32_MAX ? INT32_MAX : static_cast<int32_t>(Rows);
    DC[0] = (Fixed(B.R) - Fixed(A.R)) / R32;
    DC[1] = (Fixed(B.G) - Fixed(A.G)) / R32;
    DC[2] = (Fixed(B.B) - Fixed(A.B)) / R32;
  }
  void Advance(int64_t Rows) {
    X += DX * Rows;
    D += DD * static_cast<float>(Rows);
    if (Colours)
      for (int I = 0; I < 3; ++I) C[I] += static_cast<int32_t>(DC[I] * Rows);
  }
  void Step() {
    X += DX;
    D += DD;
    if (Colours)
      for (int I = 0; I < 3; ++I) C[I] += DC[I];
  }
};

// The columns a span covers after clipping, with the values at its first pixel.
struct TSpan {
  int XL = 0, XR = 0;  // XR excluded
  float D = 0, DD = 0;
  int32_t C[3] = {0, 0, 0}, DC[3] = {0, 0, 0};
};

// Clips the span between two edges on a row to the raster; false when empty.
template <bool Colours>
bool ClipSpan(const TEdge<Colours>& A, const TEdge<Colours>& B, int Width, TSpan& S) {
  const TEdge<Colours>* L = &A;
  const TEdge<Colours>* R = &B;
  int64_t XL = A.X / 256, XR = B.X / 256;
  if (XR < XL) std::swap(XL, XR), std::swap(L, R);
  if (XL > Width - 1 || XR < 0) return false;
  const int64_t Columns = XR - XL;
  S.DD = Columns == 0 ? 0 : (R->D - L->D) / static_cast<float>(Columns);
  S.D = L->D;
  if (Colours) {
    const int32_t C32 = Columns > INT32_MAX ? INT32_MAX : static_cast<int32_t>(Columns);
    for (int I = 0; I < 3; ++I) {
      S.DC[I] = C32 == 0 ? 0 : (R->C[I] - L->C[I]) / C32;
      S.C[I] = L->C[I];
    }
  }
  if (XL < 0) {
    S.D += S.DD * static_cast<float>(-XL);
    if (Colours)
      for (int I = 0; I < 3; ++I) S.C[I] += static_cast<int32_t>(S.DC[I] * -XL);
    XL = 0;
  }
  // The span's right end stays excluded; cutting it at the frame's edge includes
  // the last column, which an edge beyond the frame does cover.
  XR = std::min<int64_t>(XR, Width);
  S.XL = static_cast<int>(XL);
  S.XR = static_cast<int>(XR);
  return S.XL < S.XR;
}

// Writes the spans of a triangle; Fill (Y, Span) does the pixels.
// Rows the lane does not own are walked all the same (without a span), so every
// lane steps the edges exactly as one thread drawing the whole triangle does.
template <bool Colours, typename TFill>
void WalkTriangle(const TShadedCorner& A, const TShadedCorner& B, const TShadedCorner& C,
                  int Width, int Height, const TVeskShadingBands& Bands, TFill&& Fill) {
  const TShadedCorner* V[3] = {&A, &B, &C};
  if (V[1]->Y < V[0]->Y) std::swap(V[0], V[1]);
  if (V[2]->Y < V[1]->Y) {
    std::swap(V[1], V[2]);
    if (V[1]->Y < V[0]->Y) std::swap(V[0], V[1]);
  }
  if (V[0]->Y >= Height || V[2]->Y <= 0) return;
  if (V[0]->X < 0 && V[1]->X < 0 && V[2]->X < 0) return;
  if (V[0]->X > Width && V[1]->X > Width && V[2]->X > Width) return;
  const int Bottom = V[0]->Y == V[2]->Y ? V[0]->Y + 1 : V[2]->Y;
  if (!Bands.OwnsAny(std::max(V[0]->Y, 0), std::min(Bottom, Height))) return;

  TSpan S;
  if (V[0]->Y == V[2]->Y) {
    TEdge<Colours> E1, E2, E3;
    E1.Start(*V[0], *V[0]);
    E2.Start(*V[1], *V[1]);
    E3.Start(*V[2], *V[2]);
    if (ClipSpan(E1, E2, Width, S)) Fill(V[0]->Y, S);
    if (ClipSpan(E2, E3, Width, S)) Fill(V[0]->Y, S);
    return;
  }
  TEdge<Colours> Long, Short;
  Long.Start(*V[0], *V[2]);
  // Rows [Top, Bottom) between Long and Short; rows above the frame are skipped
  // in one jump and rows below it are never walked.
  auto Part = [&](int Top, int Bottom) {
    const int64_t Skip = std::clamp<int64_t>(-static_cast<int64_t>(Top), 0, static_cast<int64_t>(Bottom) - Top);
    Long.Advance(Skip);
    Short.Advance(Skip);
    const int Last = std::min(Bottom, Height);
    for (int Y = static_cast<int>(Top + Skip); Y < Last; ++Y) {
      if (Bands.Owns(Y) && ClipSpan(Long, Short, Width, S)) Fill(Y, S);
      Long.Step();
      Short.Step();
    }
    return Bottom <= Height;
  };
  Short.Start(*V[0], *V[1]);
  if (!Part(V[0]->Y, V[1]->Y) || V[2]->Y == V[1]->Y) return;
  Short.Start(*V[1], *V[2]);
  Part(V[1]->Y, V[2]->Y);
}

// The unit normal of a triangle with the length floor of 1e-6, as the vector
// routines compute it, in double: the shading only needs it to colour a face.
T3DCoordinate FaceNormal(const T3DCoordinate& A, const T3DCoordinate& B, const T3DCoordinate& C) {
  const float UX = B.X - A.X, UY = B.Y - A.Y, UZ = B.Z - A.Z;
  const float VX = C.X - A.X, VY = C.Y - A.Y, VZ = C.Z - A.Z;
  const float NX = static_cast<float>(static_cast<double>(UY) * VZ - static_cast<double>(UZ) * VY);
  const float NY = static_cast<float>(static_cast<double>(UZ) * VX - static_cast<double>(UX) * VZ);
  const float NZ = static_cast<float>(static_cast<double>(UX) * VY - static_cast<double>(UY) * VX);
  float Length = static_cast<float>(std::sqrt(static_cast<double>(NX) * NX + static_cast<double>(NY) * NY +
                                              static_cast<double>(NZ) * NZ));
  if (Length < 1e-6f) Length = 1e-6f;
  const float Inverse = 1 / Length;
  return T3DCoordinate{NX * Inverse, NY * Inverse, NZ * Inverse};
}

double Dot(const T3DCoordinate& A, double X, double Y, double Z) { return A.X * X + A.Y * Y + A.Z * Z; }

uint32_t Bits(float Value) {
  uint32_t Result;
  std::memcpy(&Result, &Value, sizeof Result);
  return Result;
}

// One colour over a projected triangle, opaque into the frame and the depths,
// transparent into the fragments.
void FillFlat(const TShadingTarget& T, const TShadedCorner* V, uint8_t R, uint8_t G, uint8_t B,
              uint8_t Alpha) {
  if (Alpha == 255) {
    const uint32_t Word = PixelWord(R, G, B);
    WalkTriangle<false>(V[0], V[1], V[2], T.Width, T.Height, T.Bands, [&T, Word](int Y, const TSpan& S) {
      uint32_t* Pixels = PixelRow(T, Y);
      float* Z = DepthRow(T, Y);
      float D = S.D;
      for (int X = S.XL; X < S.XR; ++X, D += S.DD) {
        if (D > Z[X] + DepthTieTolerance) {
          Pixels[X] = Word;
          Z[X] = D;
        }
      }
    });
    return;
  }
  TVeskAlphaBuffer& Fragments = *T.Fragments;
  WalkTriangle<false>(V[0], V[1], V[2], T.Width, T.Height, T.Bands, [&](int Y, const TSpan& S) {
    const float* Z = DepthRow(T, Y);
    float D = S.D;
    for (int X = S.XL; X < S.XR; ++X, D += S.DD)
      if (D > Z[X] + DepthTieTolerance) Fragments.AddFragment(X, Y, D, R, G, B, Alpha);
  });
}

// Corner colours (8.8 fixed point in the vertices) interpolated; always opaque.
void FillGouraud(const TShadingTarget& T, const TShadedCorner* V) {
  WalkTriangle<true>(V[0], V[1], V[2], T.Width, T.Height, T.Bands, [&T](int Y, const TSpan& S) {
    uint32_t* Pixels = PixelRow(T, Y);
    float* Z = DepthRow(T, Y);
    float D = S.D;
    int32_t C0 = S.C[0], C1 = S.C[1], C2 = S.C[2];
    for (int X = S.XL; X < S.XR; ++X) {
      if (D > Z[X] + DepthTieTolerance) {
        Pixels[X] = PixelWord(Channel(C0), Channel(C1), Channel(C2));
        Z[X] = D;
      }
      D += S.DD;
      C0 += S.DC[0], C1 += S.DC[1], C2 += S.DC[2];
    }
  });
}

int LinePen(const TShadingTarget& T, int32_t Width) { return std::clamp(Width, 1, std::max(T.Width, T.Height)); }

// The rows a line's pixels can reach, clipped to the target: [Top, Bottom].
void LineRows(const TShadingTarget& T, const TShadedPrimitive& Line, int64_t& Top, int64_t& Bottom) {
  const int64_t Pen = LinePen(T, Line.Pen);
  Top = std::max<int64_t>(std::min(Line.V[0].Y, Line.V[1].Y) - Pen, 0);
  Bottom = std::min<int64_t>(static_cast<int64_t>(std::max(Line.V[0].Y, Line.V[1].Y)) + Pen, T.Height - 1);
}

// A depth-tested line from A toward E (the last pixel excluded).
void DrawLine(const TShadingTarget& T, const TShadedPrimitive& Line) {
  const TShadedCorner& A = Line.V[0];
  const TShadedCorner& E = Line.V[1];
  const int Pen = LinePen(T, Line.Pen);
  // A wide line is drawn whole by the lane of its band (it fits one band, see
  // NeedsOneThread); a thin one pixel by pixel by the lane of each row.
  if (Pen >= 2 && !T.Bands.All) {
    int64_t Top, Bottom;
    LineRows(T, Line, Top, Bottom);
    if (Top > Bottom || !T.Bands.Owns(static_cast<int>(Top))) return;
  }
  const bool EveryRow = T.Bands.All || Pen >= 2;
  const int64_t DX = static_cast<int64_t>(E.X) - A.X, DY = static_cast<int64_t>(E.Y) - A.Y;
  const bool XMajor = std::llabs(DX) >= std::llabs(DY);
  const int64_t Major = XMajor ? std::llabs(DX) : std::llabs(DY);
  const int64_t Minor = XMajor ? std::llabs(DY) : std::llabs(DX);
  if (Major == 0) return;  // the last pixel is never drawn, so nothing is
  const int64_t MajorStart = XMajor ? A.X : A.Y, MinorStart = XMajor ? A.Y : A.X;
  const int MajorSign = (XMajor ? DX : DY) < 0 ? -1 : 1;
  const int MinorSign = (XMajor ? DY : DX) < 0 ? -1 : 1;
  // Only the steps whose major coordinate can touch the raster are walked.
  const int64_t Size = XMajor ? T.Width : T.Height;
  const int64_t Low = -Pen, High = Size + Pen;  // major coordinates worth a look
  int64_t First = MajorSign > 0 ? Low - MajorStart : MajorStart - High;
  int64_t Last = MajorSign > 0 ? High - MajorStart : MajorStart - Low;
  First = std::max<int64_t>(First, 0);
  Last = std::min<int64_t>(Last, Major - 1);

  const long double Start = static_cast<long double>(A.Depth) + DepthLineBias;
  const long double DepthStep = (static_cast<long double>(E.Depth) - A.Depth) / Major;
  const uint32_t Word = PixelWord(Line.Lit[0], Line.Lit[1], Line.Lit[2]);
  for (int64_t K = First; K <= Last; ++K) {
    // Minor steps after K major ones, rounding halves down: the pixels of
    // Bresenham's walk, computed directly so a clipped start needs no walk.
    const int64_t MinorOffset =
        static_cast<int64_t>((static_cast<__int128>(2 * K) * Minor + Major - 1) / (2 * static_cast<__int128>(Major)));
    const int64_t P = MajorStart + MajorSign * K, Q = MinorStart + MinorSign * MinorOffset;
    const int64_t X = XMajor ? P : Q, Y = XMajor ? Q : P;
    if (X < 0 || Y < 0 || X >= T.Width || Y >= T.Height) continue;
    if (!EveryRow && !T.Bands.Owns(static_cast<int>(Y))) continue;
    const float Depth = static_cast<float>(Start + DepthStep * K);
    float& Z = DepthRow(T, static_cast<int>(Y))[X];
    if (!(Depth >= Z)) continue;
    if (Pen < 2) {
      PixelRow(T, static_cast<int>(Y))[X] = Word;
    } else {
      const int64_t Left = std::max<int64_t>(X - Pen / 2, 0), Top = std::max<int64_t>(Y - Pen / 2, 0);
      const int64_t Right = std::min<int64_t>(X - Pen / 2 + Pen, T.Width);
      const int64_t Bottom = std::min<int64_t>(Y - Pen / 2 + Pen, T.Height);
      for (int64_t Row = Top; Row < Bottom; ++Row)
        std::fill(PixelRow(T, static_cast<int>(Row)) + Left, PixelRow(T, static_cast<int>(Row)) + Right, Word);
    }
    Z = Depth;
  }
}

class TSoftwareShadingPasses : public TVeskShadingPasses {
public:
  void PrepareFrame(TVeskViewport& Viewport) override {
    TVeskZBuffer& Depths = Viewport.GetZBuffer();
    TVeskAlphaBuffer& Fragments = Viewport.GetAlphaBuffer();
    TVeskShadingQueue& Queue = Viewport.GetShadingQueue();
    Depths.PrepareFrame(false);
    Fragments.PrepareFrame();
    Fragments.SetLanes(Queue.Begin());
    if (!Queue.Active()) Depths.ClearRows(0, Depths.Height);
  }
  void BlendFragments(TVeskViewport& Viewport) override {
    TVeskShadingQueue& Queue = Viewport.GetShadingQueue();
    if (Queue.Active())
      Queue.End();
    else
      Viewport.GetAlphaBuffer().BlendFragments();
  }
};

}  // namespace

std::unique_ptr<TVeskShadingPasses> CreateSoftwareShadingPasses() { return std::make_unique<TSoftwareShadingPasses>(); }

// ---------------------------------------------------------------------------
// Drawing written-down primitives

bool MakeShadingTarget(TVeskViewport& Viewport, TShadingTarget& T) {
  Bitmap& Frame = Viewport.GetFrameBitmap();
  TVeskZBuffer& Z = Viewport.GetZBuffer();
  T.Width = std::min({Viewport.GetFrameWidth(), Frame.Width(), Z.Width});
  T.Height = std::min({Viewport.GetFrameHeight(), Frame.Height(), Z.Height});
  if (T.Width <= 0 || T.Height <= 0) return false;
  T.Pixels = Frame.ScanLine(0);
  T.PixelStride = Frame.Width();
  T.Depths = Z.Depths.data();
  T.DepthStride = Z.Width;
  T.Fragments = &Viewport.GetAlphaBuffer();
  T.Bands = TVeskShadingBands{};
  return true;
}

void PrepareShadingCommand(const TVeskViewport& Viewport, TVeskProjectionCache& Cache, const TShadingCommand& C,
                           TShadedPrimitive& Out, TVeskProjectedVertex* Whole) {
  Out.Kind = C.Kind;
  Out.Alpha = C.Alpha;
  Out.Pen = C.Pen;
  if (C.Kind == TShadingCommand::Fill) return;
  const int Corners = C.Kind == TShadingCommand::Line ? 2 : 3;
  TVeskProjectedVertex Local[3];
  TVeskProjectedVertex* Projected = Whole ? Whole : Local;
  for (int I = 0; I < Corners; ++I) {
    Cache.Project(Viewport, C.P[I], Projected[I]);
    Out.V[I] = TShadedCorner::Of(Projected[I]);
  }
  if (C.Kind == TShadingCommand::Line) {
    std::copy(C.In, C.In + 3, Out.Lit);
    return;
  }
  const T3DCoordinate N = FaceNormal(Projected[0].Point, Projected[1].Point, Projected[2].Point);
  const T3DCoordinate Center = Centroid(Projected);
  if (C.Kind == TShadingCommand::Gouraud) {
    uint8_t Lit[9];
    ShadeChannels(Viewport.Lights, Center, N, C.In, 9, Lit);
    for (int I = 0; I < 3; ++I) {
      Out.V[I].R = Lit[3 * I], Out.V[I].G = Lit[3 * I + 1], Out.V[I].B = Lit[3 * I + 2];
      Projected[I].R = Fixed(Out.V[I].R), Projected[I].G = Fixed(Out.V[I].G), Projected[I].B = Fixed(Out.V[I].B);
    }
    return;
  }
  const T3DCoordinate Eye = Viewport.GetCameraLocation();
  const double Toward = Dot(N, static_cast<double>(Center.X) - Eye.X, static_cast<double>(Center.Y) - Eye.Y,
                            static_cast<double>(Center.Z) - Eye.Z);
  const uint8_t* Base = C.Alpha > 253 && Toward >= 0 ? C.In + 3 : C.In;
  ShadeChannels(Viewport.Lights, Center, N, Base, 3, Out.Lit);
}

void DrawShadingCommand(const TShadingTarget& T, const TShadedPrimitive& P) {
  switch (P.Kind) {
    case TShadingCommand::Face:
    case TShadingCommand::Fill: FillFlat(T, P.V, P.Lit[0], P.Lit[1], P.Lit[2], P.Alpha); break;
    case TShadingCommand::Gouraud: FillGouraud(T, P.V); break;
    case TShadingCommand::Line: DrawLine(T, P); break;
  }
}

bool NeedsOneThread(const TShadingTarget& T, const TShadedPrimitive& P) {
  if (P.Kind != TShadingCommand::Line || LinePen(T, P.Pen) < 2) return false;
  int64_t Top, Bottom;
  LineRows(T, P, Top, Bottom);
  return Top <= Bottom && (Top >> TVeskShadingBands::BandShift) != (Bottom >> TVeskShadingBands::BandShift);
}

bool CommandRows(const TShadingTarget& T, const TShadedPrimitive& P, int& Top, int& Bottom) {
  int64_t Low, High;
  if (P.Kind == TShadingCommand::Line) {
    LineRows(T, P, Low, High);
  } else {
    Low = std::max<int64_t>(std::min({P.V[0].Y, P.V[1].Y, P.V[2].Y}), 0);
    High = std::min<int64_t>(std::max({P.V[0].Y, P.V[1].Y, P.V[2].Y}), T.Height - 1);
  }
  Top = static_cast<int>(Low);
  Bottom = static_cast<int>(High);
  return Low <= High;
}

// ---------------------------------------------------------------------------
// Depth buffer

void TVeskZBuffer::PrepareFrame(bool Clear) {
  const T3DCoordinate Min = Viewport.GetMin(), Max = Viewport.GetMax();
  const long double D = Viewport.GetCameraLocation().X;
  float Largest = -std::numeric_limits<float>::max(), Smallest = std::numeric_limits<float>::max();
  for (int I = 0; I < 8; ++I) {
    const T3DCoordinate Corner{(I & 1) ? Max.X : Min.X, (I & 2) ? Max.Y : Min.Y, (I & 4) ? Max.Z : Min.Z};
    T3DCoordinate Q;
    Viewport.RotateToCamera(Corner, Q);
    const float Value = static_cast<float>(D * Q.X / (D - Q.X));
    Largest = std::max(Largest, Value);
    Smallest = std::min(Smallest, Value);
  }
  Near = Largest;
  Far = Smallest;
  if (!(std::fabs(Near - Far) >= 1e-5f)) {
    Near += 1e-5f;
    Far -= 1e-5f;
  }
  Viewport.DepthNear = Near;
  Viewport.DepthFar = Far;
  const int W = Viewport.GetFrameWidth(), H = Viewport.GetFrameHeight();
  if (W != Width || H != Height) {
    Width = W;
    Height = H;
    Depths.resize(static_cast<size_t>(W) * H);
  }
  if (Clear) ClearRows(0, Height);
}

void TVeskZBuffer::ClearRows(int Top, int Bottom) {
  const auto Row = [this](int Y) { return Depths.begin() + static_cast<ptrdiff_t>(Y) * Width; };
  std::fill(Row(Top), Row(Bottom), -1.0f);
}

TVeskProjectionCache::TState TVeskProjectionCache::CurrentState(const TVeskViewport& Viewport) {
  const T3DCoordinate Eye = Viewport.GetCameraLocation(), Center = Viewport.GetViewCenter();
  const TPoint Pan = Viewport.GetPan(), Screen = Viewport.GetScreenCenter();
  return TState{{Viewport.GetZoom(), Viewport.GetScale(), static_cast<float>(Pan.X + Screen.X),
                 static_cast<float>(Pan.Y + Screen.Y), Eye.X, Eye.Y, Eye.Z, Center.X, Center.Y, Center.Z,
                 Viewport.GetAngle(), Viewport.GetElevation(), Viewport.DepthNear, Viewport.DepthFar}};
}

void TVeskProjectionCache::Begin(const TVeskViewport& Viewport) {
  if (FCache.empty()) FCache.resize(CacheSize);
  const TState State = CurrentState(Viewport);
  if (State == FState && FGeneration != 0) return;
  FState = State;
  if (++FGeneration == 0) {  // wrapped: forget every entry
    std::fill(FCache.begin(), FCache.end(), TCachedCorner{});
    FGeneration = 1;
  }
}

void TVeskProjectionCache::Project(const TVeskViewport& Viewport, const T3DCoordinate& P, TVeskProjectedVertex& V) {
  const uint32_t Key[3] = {Bits(P.X), Bits(P.Y), Bits(P.Z)};
  const uint32_t Hash = (Key[0] * 0x9E3779B1u) ^ (Key[1] * 0x85EBCA77u) ^ (Key[2] * 0xC2B2AE3Du);
  TCachedCorner& Entry = FCache[(Hash ^ (Hash >> 15)) & (CacheSize - 1)];
  if (Entry.Generation == FGeneration && Entry.Key[0] == Key[0] && Entry.Key[1] == Key[1] && Entry.Key[2] == Key[2]) {
    V = Entry.Vertex;
    return;
  }
  Viewport.ProjectWithDepth(P, V);
  Entry.Key[0] = Key[0], Entry.Key[1] = Key[1], Entry.Key[2] = Key[2];
  Entry.Generation = FGeneration;
  Entry.Vertex = V;
}

float TVeskZBuffer::DepthAt(int X, int Y) const {
  if (X < 0 || Y < 0 || X >= Width || Y >= Height) return -1;
  return Row(Y)[X];
}

bool TVeskZBuffer::IsPointVisible(const T3DCoordinate& P) const {
  TVeskProjectedVertex V;
  Viewport.ProjectWithDepth(P, V);
  if (V.X < 0 || V.Y < 0 || V.X >= Viewport.GetFrameWidth() || V.Y >= Viewport.GetFrameHeight()) return false;
  // A page has no depth of its own: every point on it is drawn.
  if (Viewport.IsPrinting()) return true;
  if (V.X >= Width || V.Y >= Height) return false;
  return V.Depth + VisiblePointBias >= Row(V.Y)[V.X];
}

// ---------------------------------------------------------------------------
// Lighting

void TVeskViewport::ShadeColor(const T3DCoordinate& P, const T3DCoordinate& N, uint8_t R, uint8_t G, uint8_t B,
                               uint8_t& ROut, uint8_t& GOut, uint8_t& BOut) const {
  const uint8_t In[3] = {R, G, B};
  uint8_t Out[3];
  ShadeChannels(Lights, P, N, In, 3, Out);
  ROut = Out[0], GOut = Out[1], BOut = Out[2];
}

// ---------------------------------------------------------------------------
// Triangles and lines: written down while several threads shade the frame, else
// drawn at once.

void TVeskViewport::FlushShading() const { FShadingQueue->Flush(); }

bool TVeskViewport::Deferred(const TShadingCommand& Command, const TShadedPrimitive* Projected) {
  if (!FShadingQueue->Active()) return false;
  FShadingQueue->Add(Command, Projected);
  return true;
}

void TVeskViewport::DrawAtOnce(const TShadedPrimitive& Primitive) {
  TShadingTarget Target;
  if (MakeShadingTarget(*this, Target)) DrawShadingCommand(Target, Primitive);
}

void TVeskViewport::FillTriangle(const TVeskProjectedVertex& V1, const TVeskProjectedVertex& V2,
                                 const TVeskProjectedVertex& V3, uint8_t R, uint8_t G, uint8_t B, uint8_t Alpha) {
  TShadingCommand Command;
  Command.Kind = TShadingCommand::Fill;
  Command.Alpha = Alpha;
  TShadedPrimitive Primitive;
  Primitive.Kind = TShadingCommand::Fill;
  Primitive.Alpha = Alpha;
  Primitive.Lit[0] = R, Primitive.Lit[1] = G, Primitive.Lit[2] = B;
  const TVeskProjectedVertex* Corners[3] = {&V1, &V2, &V3};
  for (int I = 0; I < 3; ++I) Primitive.V[I] = TShadedCorner::Of(*Corners[I]);
  if (!Deferred(Command, &Primitive)) DrawAtOnce(Primitive);
}

// On a page there is no depth buffer: a face is painted in its lit colour in the
// order it comes, a transparent one mixed with the white paper.
void TVeskViewport::PrintTriangle(const TShadedCorner* V, uint8_t R, uint8_t G, uint8_t B) {
  if (!FDrawingCanvas) return;
  const TPoint Corners[3] = {{V[0].X, V[0].Y}, {V[1].X, V[1].Y}, {V[2].X, V[2].Y}};
  const TColor Color = RGBColor(R, G, B);
  SetPenStyle(psSolid);
  SetPenWidth(1);
  SetPenColor(Color);
  SetBrushStyle(bsSolid);
  SetBrushColor(Color);
  FDrawingCanvas->Polygon(Corners, 3);
}

void TVeskViewport::DrawShadedTriangle(const T3DCoordinate& P1, const T3DCoordinate& P2, const T3DCoordinate& P3,
                                       uint8_t R, uint8_t G, uint8_t B, uint8_t Alpha) {
  DrawTwoSidedTriangle(P1, P2, P3, R, G, B, R, G, B, Alpha);
}

void TVeskViewport::DrawTwoSidedTriangle(const T3DCoordinate& P1, const T3DCoordinate& P2, const T3DCoordinate& P3,
                                         uint8_t R, uint8_t G, uint8_t B, uint8_t BackR, uint8_t BackG,
                                         uint8_t BackB, uint8_t Alpha) {
  TShadingCommand Command;
  Command.Kind = TShadingCommand::Face;
  Command.P[0] = P1, Command.P[1] = P2, Command.P[2] = P3;
  const uint8_t Colours[6] = {R, G, B, BackR, BackG, BackB};
  std::copy(Colours, Colours + 6, Command.In);
  Command.Alpha = Alpha;
  if (Deferred(Command)) return;
  TShadedPrimitive Primitive;
  TVeskProjectedVertex Projected[3];
  FZBuffer->BeginProjection();
  PrepareShadingCommand(*this, FZBuffer->Projection(), Command, Primitive, Projected);
  const uint8_t LR = Primitive.Lit[0], LG = Primitive.Lit[1], LB = Primitive.Lit[2];
  if (IsPrinting()) {
    const auto OnPaper = [Alpha](uint8_t C) { return static_cast<uint8_t>(255 + (((C - 255) * Alpha) >> 8)); };
    PrintTriangle(Primitive.V, Alpha == 255 ? LR : OnPaper(LR), Alpha == 255 ? LG : OnPaper(LG),
                  Alpha == 255 ? LB : OnPaper(LB));
    return;
  }
  FillTriangle(Projected[0], Projected[1], Projected[2], LR, LG, LB, Alpha);
}

void TVeskViewport::DrawGouraudTriangle(const T3DCoordinate& P1, const T3DCoordinate& P2, const T3DCoordinate& P3,
                                        uint8_t R1, uint8_t G1, uint8_t B1, uint8_t R2, uint8_t G2, uint8_t B2,
                                        uint8_t R3, uint8_t G3, uint8_t B3) {
  TShadingCommand Command;
  Command.Kind = TShadingCommand::Gouraud;
  Command.P[0] = P1, Command.P[1] = P2, Command.P[2] = P3;
  const uint8_t Colours[9] = {R1, G1, B1, R2, G2, B2, R3, G3, B3};
  std::copy(Colours, Colours + 9, Command.In);
  if (Deferred(Command)) return;
  TShadedPrimitive Primitive;
  FZBuffer->BeginProjection();
  PrepareShadingCommand(*this, FZBuffer->Projection(), Command, Primitive);
  const TShadedCorner* V = Primitive.V;
  if (IsPrinting()) {
    PrintTriangle(V, static_cast<uint8_t>((V[0].R + V[1].R + V[2].R) / 3),
                  static_cast<uint8_t>((V[0].G + V[1].G + V[2].G) / 3),
                  static_cast<uint8_t>((V[0].B + V[1].B + V[2].B) / 3));
    return;
  }
  DrawAtOnce(Primitive);
}

void TVeskViewport::DrawDevelopabilityTriangle(const T3DCoordinate& P1, const T3DCoordinate& P2,
                                               const T3DCoordinate& P3, long double V1, long double V2,
                                               long double V3) {
  auto Red = [](long double V) -> uint8_t { return std::fabs(V) < 1e-4L ? 0 : 255; };
  auto Green = [](long double V) -> uint8_t { return std::fabs(V) < 1e-4L ? 255 : 0; };
  DrawGouraudTriangle(P1, P2, P3, Red(V1), Green(V1), 0, Red(V2), Green(V2), 0, Red(V3), Green(V3), 0);
}

void TVeskViewport::DrawDepthLine(int32_t Width, const T3DCoordinate& P1, const T3DCoordinate& P2, uint8_t R,
                                  uint8_t G, uint8_t B) {
  TShadingCommand Command;
  Command.Kind = TShadingCommand::Line;
  Command.Pen = Width;
  Command.P[0] = P1, Command.P[1] = P2;
  Command.In[0] = R, Command.In[1] = G, Command.In[2] = B;
  if (Deferred(Command)) return;
  TShadedPrimitive Line;
  FZBuffer->BeginProjection();
  PrepareShadingCommand(*this, FZBuffer->Projection(), Command, Line);
  if (IsPrinting()) {
    if (!FDrawingCanvas) return;
    SetPenStyle(psSolid);
    SetPenWidth(std::max(Width, 1));
    SetPenColor(RGBColor(R, G, B));
    FDrawingCanvas->MoveTo(Line.V[0].X, Line.V[0].Y);
    FDrawingCanvas->LineTo(Line.V[1].X, Line.V[1].Y);
    return;
  }
  DrawAtOnce(Line);
}
