// The model's lines on a plate (stations, buttocks, waterlines, diagonals mapped
// into the flat shape) and the outline written as text for the plate shop.

#include <algorithm>
#include <cmath>
#include <limits>

#include "foundation/geometry_utils.h"
#include "geometry/curves/curve.h"
#include "geometry/curves/curve_join.h"
#include "geometry/curves/spline.h"
#include "geometry/plates/developed_patch.h"
#include "geometry/subdivision/surface.h"

namespace {

constexpr long double OnPlane = 1e-5L;
// Pieces of a line closer than this (squared) are joined; shorter pieces go.
constexpr float JoinTolerance = 0.01f;
constexpr float TinyLine = 0.001f;

struct TCrossing {
  T2DCoordinate Point;
  bool Knuckle = false;
};

// A piece of the line through unrolled crossings; none for fewer than two.
std::unique_ptr<TVeskSpline> LinePiece(const std::vector<TCrossing>& Crossings, TColor Color) {
  if (Crossings.size() < 2) return nullptr;
  auto Line = std::make_unique<TVeskSpline>();
  Line->Color = Color;
  for (const TCrossing& Crossing : Crossings) {
    Line->Add(SetCoordinate(Crossing.Point.X, Crossing.Point.Y, 0));
    Line->FSetKnuckle(Line->FGetNumberOfPoints() - 1, Crossing.Knuckle);
  }
  return Line;
}

// An edge lying in the plane is a piece of the line when the surface leaves the
// plane there (on the rim, or where one of its faces has a point off the plane).
bool EdgeCarriesLine(const TVeskSubdivisionEdge& Edge, const TVeskPlane& Plane) {
  if (Edge.FGetNumberOfFaces() == 1) return true;
  for (const TVeskSubdivisionFace* Face : Edge.Faces)
    for (const TVesksubdivisionPoint* P : Face->Points)
      if (std::fabs(PlaneValue(P->FGetCoordinate(), Plane)) >= OnPlane) return true;
  return false;
}

}  // namespace

TVeskSplineList* TVeskDevelopedPatch::LinesFor(const TVeskPlane& Plane) {
  if (std::fabs(Plane.a) > 0.9999f) return &FStations;
  if (std::fabs(Plane.b) > 0.9999f) return &FButtocks;
  if (std::fabs(Plane.c) > 0.9999f) return &FWaterlines;
  if (std::fabs(Plane.b) > 0.5f && std::fabs(Plane.c) > 0.5f) return &FDiagonals;
  return nullptr;
}

void TVeskDevelopedPatch::AddIntersection(const TVeskPlane& Plane, TColor Color) {
  TVeskSplineList* Target = LinesFor(Plane);
  if (!Target || !FGetHasLayout()) return;
  TVeskSplineList Lines;
  std::vector<TCrossing> Crossings;
  for (const TVeskSubdivisionFace* Face : FFaces) {
    Crossings.clear();
    const int N = Face->FGetNumberOfPoints();
    if (N == 0) continue;
    const TVesksubdivisionPoint* Previous = Face->FGetPoint(N - 1);
    long double S0 = PlaneValue(Previous->FGetCoordinate(), Plane);
    for (int j = 0; j < N; ++j) {
      const TVesksubdivisionPoint* Q = Face->FGetPoint(j);
      const long double S1 = PlaneValue(Q->FGetCoordinate(), Plane);
      const int IP = PositionIndex(Previous), IQ = PositionIndex(Q);
      if (IP >= 0 && IQ >= 0) {
        if ((S0 < -OnPlane && S1 > OnPlane) || (S0 > OnPlane && S1 < -OnPlane)) {
          // The crossing of the side in 3D, at the same fraction of the flat side.
          const auto T = static_cast<float>(-S0 / (S1 - S0));
          const T2DCoordinate& A = FPoints2D[IP];
          const T2DCoordinate& B = FPoints2D[IQ];
          const TVeskSubdivisionEdge* Side = TVeskSubdivisionSurface::EdgeExists(Previous, Q);
          Crossings.push_back({{static_cast<float>(A.X + static_cast<long double>(T) * (B.X - A.X)),
                                static_cast<float>(A.Y + static_cast<long double>(T) * (B.Y - A.Y))},
                               Side && Side->Crease});
        } else if (std::fabs(S1) < OnPlane && std::fabs(S0) > OnPlane) {
          Crossings.push_back({FPoints2D[IQ], Q->VertexType != vtRegular});
        }
      }
      Previous = Q;
      S0 = S1;
    }
    if (Crossings.size() > 1) {
      const T2DCoordinate& First = Crossings.front().Point;
      const T2DCoordinate& Last = Crossings.back().Point;
      if (std::hypot(First.X - Last.X, First.Y - Last.Y) < 1e-4f) Crossings.pop_back();
    }
    if (auto Line = LinePiece(Crossings, Color)) Lines.push_back(std::move(Line));
  }
  // The crossings above see only where a face enters the plane, so a line that
  // runs along the mesh's edges (a station on a row of points) comes from them.
  for (const TVeskSubdivisionEdge* Edge : FEdges) {
    const TVesksubdivisionPoint* Ends[2] = {Edge->StartPoint, Edge->EndPoint};
    if (std::fabs(PlaneValue(Ends[0]->FGetCoordinate(), Plane)) >= OnPlane ||
        std::fabs(PlaneValue(Ends[1]->FGetCoordinate(), Plane)) >= OnPlane || !EdgeCarriesLine(*Edge, Plane))
      continue;
    const int I0 = PositionIndex(Ends[0]), I1 = PositionIndex(Ends[1]);
    if (I0 < 0 || I1 < 0) continue;
    Lines.push_back(LinePiece({{FPoints2D[I0], Ends[0]->VertexType != vtRegular},
                                  {FPoints2D[I1], Ends[1]->VertexType != vtRegular}},
                                 Color));
  }
  if (Lines.size() > 1) {
    JoinCurves(false, Lines, JoinTolerance);
    for (size_t k = Lines.size(); k-- > 0;)
      if (Lines[k]->FGetNumberOfPoints() > 1 && SquaredDistance(Lines[k]->FGetMin(), Lines[k]->FGetMax()) < TinyLine)
        Lines.erase(Lines.begin() + static_cast<std::ptrdiff_t>(k));
  }
  for (auto& Line : Lines) {
    std::unique_ptr<TVeskSpline> Mirrored;
    if (FJoinedWithMirror) {
      Mirrored = std::make_unique<TVeskSpline>();
      Mirrored->Assign(*Line);
      for (int j = 0; j < Mirrored->FGetNumberOfPoints(); ++j)
        Mirrored->FSetPoint(j, MirrorInPlane(Mirrored->FGetPoint(j), FMirrorPlane));
    }
    Target->push_back(std::move(Line));
    if (Mirrored) Target->push_back(std::move(Mirrored));
  }
}

void TVeskDevelopedPatch::ExportBoundary(std::vector<std::string>& Strings) const {
  Strings.emplace_back();
  Strings.push_back("Boundary coordinates for: " + Name);
  if (!FGetHasLayout()) return;
  TFasterList<TVeskSubdivisionEdge> Edges = FBoundaryEdges;
  TVeskPointChains Chains;
  FLayer->Surface->ExtractPointChains(Edges, Chains);

  // Each chain as its laid-out points (and their mirror images when joined).
  std::vector<std::vector<T3DCoordinate>> Loops, Mirrors;
  long double LeftX = std::numeric_limits<long double>::infinity(), LowY = LeftX;
  auto Widen = [&](const T3DCoordinate& P) {
    LeftX = std::min<long double>(LeftX, P.X);
    LowY = std::min<long double>(LowY, P.Y);
  };
  for (const TFasterList<TVesksubdivisionPoint>& Chain : Chains) {
    std::vector<T3DCoordinate>& Loop = Loops.emplace_back();
    std::vector<T3DCoordinate>& Mirror = Mirrors.emplace_back();
    for (const TVesksubdivisionPoint* P : Chain) {
      const int Index = PositionIndex(P);
      if (Index < 0) continue;
      Widen(Loop.emplace_back(FGetPlacedPoint(Index)));
      if (FJoinedWithMirror) Widen(Mirror.emplace_back(FGetPlacedMirrorPoint(Index)));
    }
  }
  auto Write = [&](const std::vector<T3DCoordinate>& Points) {
    for (const T3DCoordinate& P : Points)
      Strings.push_back(FormatFloatPrecision(static_cast<double>(P.X - LeftX), 7, 3) + " " +
                        FormatFloatPrecision(static_cast<double>(P.Y - LowY), 7, 3));
  };
  for (size_t k = 0; k < Loops.size(); ++k) {
    if (k > 0) Strings.emplace_back();
    Write(Loops[k]);
    if (FJoinedWithMirror) {
      Strings.emplace_back();
      Write(Mirrors[k]);
    }
  }
}
