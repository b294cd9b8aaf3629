#include "examples/hull_net.h"

#include <cmath>
#include <deque>
#include <stdexcept>
#include <unordered_set>

#include "geometry/subdivision/edge.h"
#include "geometry/subdivision/face.h"
#include "geometry/subdivision/layer.h"
#include "geometry/subdivision/point.h"
#include "geometry/subdivision/surface.h"

TVeskSubdivisionLayer* NamedLayer(TVeskSubdivisionSurface& Surface, int Index, const std::string& Name,
                                  uint32_t Color) {
  TVeskSubdivisionLayer* Layer =
      Index < Surface.FGetNumberOfLayers() ? Surface.FGetLayer(Index) : Surface.AddNewLayer();
  Layer->FSetName(Name);
  Layer->FSetColor(Color);
  return Layer;
}

TControlGrid AddPatch(TVeskSubdivisionSurface& Surface, TVeskSubdivisionLayer* Layer, const TPointGrid& Grid) {
  TControlGrid Points;
  for (const TPointRow& Row : Grid) {
    Points.emplace_back();
    for (const T3DCoordinate& P : Row) {
      if (!IsFiniteCoordinate(P))
        throw std::domain_error("A hull shape gave a control point that is not a number");
      Points.back().push_back(Surface.AddControlPoint(P));
    }
  }
  for (size_t I = 1; I < Points.size(); ++I)
    for (size_t J = 1; J < Points[I].size(); ++J) {
      TFasterList<TVeskSubdivisionControlPoint> Corners;
      for (TVeskSubdivisionControlPoint* P : {Points[I - 1][J - 1], Points[I - 1][J], Points[I][J], Points[I][J - 1]})
        if (Corners.IndexOf(P) < 0) Corners.Add(P);
      if (Corners.Count() >= 3) Surface.AddControlFaceFromPointsOnLayer(Corners, true, Layer);
    }
  return Points;
}

TControlRow Column(const TControlGrid& Grid, int Index) {
  TControlRow Result;
  for (const TControlRow& Row : Grid) Result.push_back(Row.at(Index));
  return Result;
}

TPointRow Column(const TPointGrid& Grid, int Index) {
  TPointRow Result;
  for (const TPointRow& Row : Grid) Result.push_back(Row.at(Index));
  return Result;
}

void CreaseLine(TVeskSubdivisionSurface& Surface, const TControlRow& Points) {
  for (size_t I = 1; I < Points.size(); ++I) {
    TVeskSubdivisionControlEdge* Edge = Surface.ControlEdgeExists(Points[I - 1], Points[I]);
    if (!Edge) throw std::logic_error("A crease line runs along points that no edge joins");
    Edge->FSetCrease(true);
  }
}

T3DCoordinate Lerp(const T3DCoordinate& A, const T3DCoordinate& B, float T) {
  return SetCoordinate(Lerp(A.X, B.X, T), Lerp(A.Y, B.Y, T), Lerp(A.Z, B.Z, T));
}

TPointGrid TransomGrid(const TPointRow& Edge, int Split) {
  const int Last = static_cast<int>(Edge.size()) - 1;
  if (Split < 1 || Split >= Last) throw std::invalid_argument("The transom needs a bottom and a side");
  const int Across = Split, Up = Last - Split;
  const T3DCoordinate Keel = Edge[0], Bilge = Edge[Split], Deck = Edge[Last];
  const T3DCoordinate TopCentre = SetCoordinate(Deck.X, 0, Deck.Z);
  TPointGrid Grid(Up + 1, TPointRow(Across + 1));
  for (int K = 0; K <= Up; ++K)
    for (int M = 0; M <= Across; ++M) {
      const float U = static_cast<float>(M) / Across, V = static_cast<float>(K) / Up;
      const T3DCoordinate Bottom = Edge[M], Side = Edge[Split + K];
      const T3DCoordinate Top = Lerp(TopCentre, Deck, U), Centre = Lerp(Keel, TopCentre, V);
      const T3DCoordinate Corners = Lerp(Lerp(Keel, Bilge, U), Lerp(TopCentre, Deck, U), V);
      Grid[K][M] = SetCoordinate(Lerp(Bottom.X, Top.X, V) + Lerp(Centre.X, Side.X, U) - Corners.X,
                                 Lerp(Bottom.Y, Top.Y, V) + Lerp(Centre.Y, Side.Y, U) - Corners.Y,
                                 Lerp(Bottom.Z, Top.Z, V) + Lerp(Centre.Z, Side.Z, U) - Corners.Z);
    }
  // The boundary rows are the edges themselves, not their sums.
  for (int M = 0; M <= Across; ++M) Grid[0][M] = Edge[M];
  for (int K = 0; K <= Up; ++K) Grid[K][Across] = Edge[Split + K];
  return Grid;
}

namespace {

// The position of the side from P to Q in Face, run forward (+1), backward (-1) or
// not at all (0).
int SideDirection(const TVeskSubdivisionFace& Face, const TVesksubdivisionPoint* P, const TVesksubdivisionPoint* Q) {
  const int N = Face.FGetNumberOfPoints();
  const int I = Face.IndexOfPoint(P);
  if (I < 0) return 0;
  if (Face.FGetPoint((I + 1) % N) == Q) return 1;
  if (Face.FGetPoint((I + N - 1) % N) == Q) return -1;
  return 0;
}

}  // namespace

void OrientFaces(TVeskSubdivisionSurface& Surface) {
  std::unordered_set<const TVeskSubdivisionFace*> Done;
  for (TVeskSubdivisionControlFace* Seed : Surface.ControlFaces()) {
    if (!Done.insert(Seed).second) continue;
    std::deque<TVeskSubdivisionFace*> Queue{Seed};
    while (!Queue.empty()) {
      TVeskSubdivisionFace* Face = Queue.front();
      Queue.pop_front();
      const int N = Face->FGetNumberOfPoints();
      for (int I = 0; I < N; ++I) {
        TVesksubdivisionPoint* P = Face->FGetPoint(I);
        TVesksubdivisionPoint* Q = Face->FGetPoint((I + 1) % N);
        TVeskSubdivisionEdge* Edge = TVeskSubdivisionSurface::EdgeExists(P, Q);
        if (!Edge || Edge->FGetNumberOfFaces() != 2) continue;
        TVeskSubdivisionFace* Other = Edge->FGetFace(0) == Face ? Edge->FGetFace(1) : Edge->FGetFace(0);
        if (!Done.insert(Other).second) continue;
        if (SideDirection(*Other, P, Q) == 1) Other->FlipNormal();
        Queue.push_back(Other);
      }
    }
  }
  Surface.FSetBuild(false);
}

void FlipAllFaces(TVeskSubdivisionSurface& Surface) {
  for (TVeskSubdivisionControlFace* Face : Surface.ControlFaces()) Face->FlipNormal();
  Surface.FSetBuild(false);
}
