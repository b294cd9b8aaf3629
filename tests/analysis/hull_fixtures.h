#pragma once
// Test hulls made as control nets through the surface's own editing operations: a
// box barge whose every edge is a crease (so its refined surface is exactly the
// box) and a Wigley hull y = (B/2)(1 - (2x/L - 1)^2)(1 - ((z - T)/T)^2) on a fine
// net. Either is built on one side in a symmetric layer or on both sides, and may
// be placed by any rigid motion. Plus a model per test with its own configuration
// folder and analysis data.

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "analysis/craft_analysis.h"
#include "foundation/faster_list.h"
#include "foundation/vector_math.h"
#include "geometry/subdivision/edge.h"
#include "geometry/subdivision/layer.h"
#include "geometry/subdivision/point.h"
#include "geometry/subdivision/surface.h"
#include "model/craft.h"
#include "model/project_settings.h"
#include "support/test_paths.h"

using TPlacement = std::function<T3DCoordinate(const T3DCoordinate&)>;
using TPatchPoint = std::function<T3DCoordinate(int I, int J)>;
using TEdgeTest = std::function<bool(const T3DCoordinate&, const T3DCoordinate&)>;

inline T3DCoordinate Unmoved(const T3DCoordinate& P) { return P; }

// A model with analysis data and its configuration kept away from the machine's.
inline std::unique_ptr<TVeskCraft> MakeHullCraft() {
  const std::filesystem::path Config = TestOutputDir() / "hydrostatics-config";
  std::filesystem::create_directories(Config);
  setenv("XDG_CONFIG_HOME", Config.c_str(), 1);
  auto Craft = std::make_unique<TVeskCraft>();
  AttachAnalysis(*Craft);
  return Craft;
}

// Faces (i, j), (i+1, j), (i+1, j+1), (i, j+1) for i < Rows - 1 and j < Columns - 1;
// Reverse turns every face the other way.
inline void AddGridPatch(TVeskSubdivisionSurface& Surface, TVeskSubdivisionLayer* Layer, int Rows, int Columns,
                         const TPatchPoint& P, bool Reverse = false) {
  std::vector<std::vector<TVeskSubdivisionControlPoint*>> Grid(Rows);
  for (int i = 0; i < Rows; ++i)
    for (int j = 0; j < Columns; ++j) Grid[i].push_back(Surface.AddControlPoint(P(i, j)));
  for (int i = 0; i + 1 < Rows; ++i)
    for (int j = 0; j + 1 < Columns; ++j) {
      TFasterList<TVeskSubdivisionControlPoint> Corners;
      Corners.Add(Grid[i][j]);
      if (Reverse) {
        Corners.Add(Grid[i][j + 1]);
        Corners.Add(Grid[i + 1][j + 1]);
        Corners.Add(Grid[i + 1][j]);
      } else {
        Corners.Add(Grid[i + 1][j]);
        Corners.Add(Grid[i + 1][j + 1]);
        Corners.Add(Grid[i][j + 1]);
      }
      Surface.AddControlFaceFromPointsOnLayer(Corners, true, Layer);
    }
}

inline void CreaseEdges(TVeskSubdivisionSurface& Surface, const TEdgeTest& Test) {
  for (TVeskSubdivisionControlEdge* Edge : Surface.ControlEdges())
    if (Test(Edge->StartPoint->FGetCoordinate(), Edge->EndPoint->FGetCoordinate())) Edge->FSetCrease(true);
}

// The project's main dimensions, the midship section at half the length.
inline void SetMainDimensions(TVeskCraft& Craft, float L, float B, float T) {
  TVeskProjectSettings& Settings = Craft.GetProjectSettings();
  Settings.SetLength(L);
  Settings.SetBeam(B);
  Settings.SetDraft(T);
  Settings.SetDefaultSplitSection(true);
}

inline TVeskSubdivisionLayer* HullLayer(TVeskCraft& Craft, bool Symmetric) {
  TVeskSubdivisionLayer* Layer = Craft.GetSurface().FGetLayer(0);
  Layer->FSetUseForHydrostatics(true);
  Layer->FSetSymmetric(Symmetric);
  return Layer;
}

// 0 <= x <= L, |y| <= B/2 (0 <= y when OneSide), 0 <= z <= D, closed by a deck
// unless Open; OneSide builds the port half in a symmetric layer.
inline void BuildBox(TVeskCraft& Craft, float L, float B, float D, bool OneSide, const TPlacement& Place = Unmoved,
                     bool Open = false) {
  TVeskSubdivisionSurface& S = Craft.GetSurface();
  TVeskSubdivisionLayer* Layer = HullLayer(Craft, OneSide);
  const float Y0 = OneSide ? 0 : -B / 2, Y1 = B / 2;
  const int NX = 9, NY = OneSide ? 3 : 5, NZ = 4;
  const auto X = [&](int i) { return L * i / (NX - 1); };
  const auto Y = [&](int i) { return Y0 + (Y1 - Y0) * i / (NY - 1); };
  const auto Z = [&](int i) { return D * i / (NZ - 1); };
  const auto At = [&](float x, float y, float z) { return Place(SetCoordinate(x, y, z)); };
  AddGridPatch(S, Layer, NY, NX, [&](int i, int j) { return At(X(j), Y(i), 0); });   // bottom, down
  if (!Open) AddGridPatch(S, Layer, NX, NY, [&](int i, int j) { return At(X(i), Y(j), D); });  // deck, up
  AddGridPatch(S, Layer, NZ, NX, [&](int i, int j) { return At(X(j), Y1, Z(i)); });  // port side
  if (!OneSide) AddGridPatch(S, Layer, NX, NZ, [&](int i, int j) { return At(X(i), Y0, Z(j)); });
  AddGridPatch(S, Layer, NZ, NY, [&](int i, int j) { return At(0, Y(j), Z(i)); });   // transom
  AddGridPatch(S, Layer, NY, NZ, [&](int i, int j) { return At(L, Y(i), Z(j)); });   // bow
  // Every fold of the box, found on the points before they were placed.
  std::vector<T3DCoordinate> Placed, Original;
  for (int i = 0; i < NX; ++i)
    for (int j = 0; j < NY; ++j)
      for (int k = 0; k < NZ; ++k) {
        Original.push_back(SetCoordinate(X(i), Y(j), Z(k)));
        Placed.push_back(At(X(i), Y(j), Z(k)));
      }
  const auto Unplace = [&](const T3DCoordinate& P) {
    size_t Best = 0;
    for (size_t i = 1; i < Placed.size(); ++i)
      if (SquaredDistance(P, Placed[i]) < SquaredDistance(P, Placed[Best])) Best = i;
    return Original[Best];
  };
  const auto Extremes = [&](const T3DCoordinate& P) {
    const auto Near = [](float A, float B) { return std::fabs(A - B) < 1e-4f; };
    int Count = 0;
    Count += Near(P.X, 0) || Near(P.X, L);
    Count += (Near(P.Y, Y0) && !OneSide) || Near(P.Y, Y1);
    Count += Near(P.Z, 0) || Near(P.Z, D);
    return Count;
  };
  CreaseEdges(S, [&](const T3DCoordinate& P, const T3DCoordinate& Q) {
    const T3DCoordinate A = Unplace(P), C = Unplace(Q);
    // Both ends on the same fold: two extreme coordinates shared.
    if (Extremes(A) < 2 || Extremes(C) < 2) return false;
    int Shared = 0;
    Shared += std::fabs(A.X - C.X) < 1e-4f && (std::fabs(A.X) < 1e-4f || std::fabs(A.X - L) < 1e-4f);
    Shared += std::fabs(A.Y - C.Y) < 1e-4f && ((std::fabs(A.Y - Y0) < 1e-4f && !OneSide) || std::fabs(A.Y - Y1) < 1e-4f);
    Shared += std::fabs(A.Z - C.Z) < 1e-4f && (std::fabs(A.Z) < 1e-4f || std::fabs(A.Z - D) < 1e-4f);
    return Shared >= 2;
  });
  Craft.SetBuild(false);
}

// The half-breadth of the Wigley hull, 0 outside its ends and above 2T.
inline double WigleyY(double L, double B, double T, double X, double Z) {
  const double Xi = 2 * X / L - 1, S = (Z - T) / T;
  return B / 2 * (1 - Xi * Xi) * (1 - S * S);
}

// The net's points are placed so that the limit surface passes through the hull
// (the form is quadratic in x and z, for which a uniform cubic spline's points
// follow exactly); those on the keel and the ends stay in the centre plane.
inline double WigleyControlY(double L, double B, double T, double X, double Z, double HX, double HZ) {
  const double Xi = 2 * X / L - 1, S = (Z - T) / T;
  const double F = WigleyY(L, B, T, X, Z);
  const double Fxx = -4 * B / (L * L) * (1 - S * S), Fzz = -B / (T * T) * (1 - Xi * Xi);
  const double Fxxzz = 8 * B / (L * L * T * T);
  return F - HX * HX / 6 * Fxx - HZ * HZ / 6 * Fzz + HX * HX * HZ * HZ / 36 * Fxxzz;
}

// 0 <= x <= L, 0 <= z <= 1.5 T on NX x NZ points a side; OneSide builds the port
// half in a symmetric layer, else both halves, their keel and ends creased.
inline void BuildWigley(TVeskCraft& Craft, float L, float B, float T, bool OneSide, int NX = 33, int NZ = 17,
                        const TPlacement& Place = Unmoved) {
  TVeskSubdivisionSurface& S = Craft.GetSurface();
  TVeskSubdivisionLayer* Layer = HullLayer(Craft, OneSide);
  const double Top = 1.5 * T, HX = double(L) / (NX - 1), HZ = Top / (NZ - 1);
  const auto Point = [&](int i, int j, double Side) {
    const double X = HX * j, Z = HZ * i;
    const bool Edge = i == 0 || j == 0 || j == NX - 1;
    const double Y = Edge ? 0 : WigleyControlY(L, B, T, X, Z, HX, HZ);
    return Place(SetCoordinate(float(X), float(Side * Y), float(Z)));
  };
  AddGridPatch(S, Layer, NZ, NX, [&](int i, int j) { return Point(i, j, 1); });
  if (!OneSide) AddGridPatch(S, Layer, NZ, NX, [&](int i, int j) { return Point(i, j, -1); }, true);
  // The keel and the ends are folds of the two-sided net, as they are edges of the one-sided one.
  std::vector<T3DCoordinate> Centreline;
  for (int i = 0; i < NZ; ++i)
    for (int j = 0; j < NX; ++j)
      if (i == 0 || j == 0 || j == NX - 1) Centreline.push_back(Point(i, j, 1));
  const auto OnCentreline = [&](const T3DCoordinate& P) {
    for (const T3DCoordinate& C : Centreline)
      if (SquaredDistance(P, C) < 1e-10f) return true;
    return false;
  };
  CreaseEdges(S, [&](const T3DCoordinate& P, const T3DCoordinate& Q) { return OnCentreline(P) && OnCentreline(Q); });
  // The ends of the sheer are corners either way (of three creases on both sides).
  for (TVeskSubdivisionControlPoint* C : S.ControlPoints())
    for (int j : {0, NX - 1})
      if (SquaredDistance(C->FGetCoordinate(), Point(NZ - 1, j, 1)) < 1e-10f) C->VertexType = vtCorner;
  Craft.SetBuild(false);
}

// A rotation about the x axis by Heel then about the y axis by Pitch (degrees),
// as a point of the ship is seen from the floating frame.
inline TPlacement Rotation(double HeelDegrees, double PitchDegrees) {
  const double A = HeelDegrees * M_PI / 180, Bt = PitchDegrees * M_PI / 180;
  return [=](const T3DCoordinate& P) {
    const double Y = P.Y * std::cos(A) - P.Z * std::sin(A), Z1 = P.Y * std::sin(A) + P.Z * std::cos(A);
    const double X = P.X * std::cos(Bt) + Z1 * std::sin(Bt), Z = -P.X * std::sin(Bt) + Z1 * std::cos(Bt);
    return SetCoordinate(float(X), float(Y), float(Z));
  };
}
