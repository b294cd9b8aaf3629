// Unrolling: the plate's mesh, the seed faces, one layout per seed, the best
// layout turned into its smallest box, the join with the mirror image and the
// points that get coordinate texts.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "foundation/message_dialog.h"
#include "geometry/curves/curve.h"
#include "geometry/plates/developed_patch.h"
#include "geometry/subdivision/surface.h"

namespace {

// At most this many seeds once turned faces are added as seeds of their own.
constexpr int SeedLimit = 25;
// The centre plane, and how far a centre-line point may lie off the straight line.
constexpr float CentrePlaneTolerance = 1e-4f;
constexpr float CentreLineStraightness = 0.0015f;
constexpr float UprightNormalY = 0.01f;

// Items without repeats in reference order, as a sorted list for binary search.
template <class T>
void FillInReferenceOrder(const std::vector<T*>& Items, TFasterList<T>& List) {
  // Sorting the keys beside the items reads each item once.
  std::vector<std::pair<uint64_t, T*>> Keyed;
  Keyed.reserve(Items.size());
  for (T* Item : Items) Keyed.emplace_back(ListKey(Item), Item);
  std::sort(Keyed.begin(), Keyed.end());
  Keyed.erase(std::unique(Keyed.begin(), Keyed.end()), Keyed.end());
  List.Clear();
  List.SetCapacity(static_cast<int>(Keyed.size()));
  for (const auto& Entry : Keyed) List.Add(Entry.second);
}

long double FlatDistance(const T2DCoordinate& A, const T2DCoordinate& B) {
  const long double DX = static_cast<long double>(B.X) - A.X, DY = static_cast<long double>(B.Y) - A.Y;
  return std::sqrt(DX * DX + DY * DY);
}

// The 2D cross product of B - A and C - B: positive when A, B, C turn left.
long double Cross(const T2DCoordinate& A, const T2DCoordinate& B, const T2DCoordinate& C) {
  return (static_cast<long double>(B.X) - A.X) * (static_cast<long double>(C.Y) - B.Y) -
         (static_cast<long double>(B.Y) - A.Y) * (static_cast<long double>(C.X) - B.X);
}

// One layout in progress: which points have their place, and the turn the first
// placed triangle set, which every later one should repeat.
class TLayoutRun {
public:
  TLayoutRun(const TFasterList<TVesksubdivisionPoint>& Points, std::vector<T2DCoordinate>& Points2D)
      : FPoints(Points), FPoints2D(Points2D), FPlaced(Points2D.size(), 0) {}

  // Lays out the face of corners Index[0 .. N - 1] as a fan from its first side
  // with both ends placed (else from its first corner); true when a triangle
  // turned the other way.
  bool LayOutFace(const int* Index, int N) {
    if (N < 3) return false;
    for (int j = 0; j < N; ++j)
      if (Index[j] < 0) return false;  // not the plate's: cannot be laid out
    int Start = 0;
    for (int k = 0; k < N; ++k)
      if (FPlaced[Index[k]] && FPlaced[Index[(k + 1) % N]]) {
        Start = k;
        break;
      }
    bool Turned = false;
    for (int j = 3; j <= N; ++j)
      Turned |= LayOutTriangle(Index[Start], Index[(Start + j - 2) % N], Index[(Start + j - 1) % N]);
    return Turned;
  }

private:
  const T3DCoordinate& Coordinate(int I) const { return FPoints[I]->FGetCoordinate(); }

  bool LayOutTriangle(int A, int B, int C) {
    if (!FPlaced[A] && !FPlaced[B] && !FPlaced[C]) {
      // A new group starts where its first point lies, its first side upwards.
      const T3DCoordinate& P = Coordinate(A);
      FPoints2D[A] = {P.X, P.Y};
      FPoints2D[B] = {P.X, static_cast<float>(P.Y + ExactDistance(P, Coordinate(B)))};
      FPlaced[A] = FPlaced[B] = 1;
    }
    if (!FPlaced[A] || !FPlaced[B] || FPlaced[C]) return false;
    PlaceThird(A, B, C);
    FPlaced[C] = 1;
    return TurnDiffers(A, B, C);
  }

  // C on the left of A -> B at its true distances from A and B.
  void PlaceThird(int A, int B, int C) {
    const T2DCoordinate& PA = FPoints2D[A];
    const T2DCoordinate& PB = FPoints2D[B];
    long double CSide = FlatDistance(PA, PB);
    long double BSide = ExactDistance(Coordinate(A), Coordinate(C));
    const long double ASide = ExactDistance(Coordinate(B), Coordinate(C));
    if (CSide * BSide == 0) {
      if (CSide == 0) CSide = 1e-7L;
      if (BSide == 0) BSide = 1e-7L;
    }
    const long double CosAlpha =
        std::clamp((CSide * CSide + BSide * BSide - ASide * ASide) / (2 * CSide * BSide), -1.0L, 1.0L);
    const long double SinAlpha = std::sqrt(1 - CosAlpha * CosAlpha);
    // The direction of A -> B turned left by alpha, without the angles themselves;
    // a side along the y axis (or of no flat length) points straight up or down.
    long double UX = 0, UY = PB.Y > PA.Y ? 1 : -1;
    if (PB.X - PA.X != 0) {
      const long double Length = FlatDistance(PA, PB);
      UX = (static_cast<long double>(PB.X) - PA.X) / Length;
      UY = (static_cast<long double>(PB.Y) - PA.Y) / Length;
    }
    FPoints2D[C] = {static_cast<float>(PA.X + BSide * (CosAlpha * UX - SinAlpha * UY)),
                    static_cast<float>(PA.Y + BSide * (CosAlpha * UY + SinAlpha * UX))};
  }

  bool TurnDiffers(int A, int B, int C) {
    const bool Left = !(Cross(FPoints2D[A], FPoints2D[B], FPoints2D[C]) < 0);
    if (FFirstTriangle) {
      FFirstTriangle = false;
      FReferenceLeft = Left;
      return false;
    }
    return Left != FReferenceLeft;
  }

  const TFasterList<TVesksubdivisionPoint>& FPoints;
  std::vector<T2DCoordinate>& FPoints2D;
  std::vector<char> FPlaced;
  bool FFirstTriangle = true;
  bool FReferenceLeft = true;
};

}  // namespace

void TVeskDevelopedPatch::CollectMesh(const TFasterList<TVeskSubdivisionControlFace>& ControlFaces) {
  std::vector<TVeskSubdivisionFace*> Faces;
  std::vector<TVesksubdivisionPoint*> Points;
  std::vector<TVeskSubdivisionEdge*> Edges;
  for (const TVeskSubdivisionControlFace* Control : ControlFaces) {
    for (TVeskSubdivisionFace* Child : Control->Children) {
      Faces.push_back(Child);
      const int N = Child->FGetNumberOfPoints();
      for (int j = 0; j < N; ++j) {
        TVesksubdivisionPoint* P = Child->FGetPoint(j);
        Points.push_back(P);
        if (TVeskSubdivisionEdge* Side = TVeskSubdivisionSurface::EdgeExists(Child->FGetPoint((j + N - 1) % N), P))
          Edges.push_back(Side);
      }
    }
  }
  FillInReferenceOrder(Faces, FPlateFaces);
  FillInReferenceOrder(Points, FPoints);
  FillInReferenceOrder(Edges, FEdges);
  IndexMesh();
}

void TVeskDevelopedPatch::IndexMesh() {
  TMeshIndex& I = FIndex;
  I = {};
  for (int k = 0; k < FPoints.Count(); ++k) I.PointAt.emplace(FPoints[k], k);
  for (int k = 0; k < FPlateFaces.Count(); ++k) I.FaceAt.emplace(FPlateFaces[k], k);
  auto PointIndex = [&I](const TVesksubdivisionPoint* P) {
    const auto Found = I.PointAt.find(P);
    return Found == I.PointAt.end() ? -1 : Found->second;
  };
  for (const TVeskSubdivisionFace* Face : FPlateFaces) {
    I.CornerStart.push_back(static_cast<int>(I.Corners.size()));
    I.NeighbourStart.push_back(static_cast<int>(I.Neighbours.size()));
    I.Areas.push_back(Face->FGetArea());
    const int N = Face->FGetNumberOfPoints();
    for (int j = 0; j < N; ++j) {
      I.Corners.push_back(PointIndex(Face->FGetPoint(j)));
      // Across each side, from the previous corner to this one.
      const TVeskSubdivisionEdge* Side =
          TVeskSubdivisionSurface::EdgeExists(Face->FGetPoint((j + N - 1) % N), Face->FGetPoint(j));
      if (!Side) continue;
      for (const TVeskSubdivisionFace* Other : Side->Faces)
        if (const int K = Other == Face ? -1 : PlateFaceIndex(Other); K >= 0) I.Neighbours.push_back(K);
    }
  }
  I.CornerStart.push_back(static_cast<int>(I.Corners.size()));
  I.NeighbourStart.push_back(static_cast<int>(I.Neighbours.size()));
  for (const TVeskSubdivisionEdge* Edge : FEdges) {
    I.EdgeEnds.push_back(PointIndex(Edge->StartPoint));
    I.EdgeEnds.push_back(PointIndex(Edge->EndPoint));
    I.EdgeLengths.push_back(ExactDistance(Edge->StartPoint->FGetCoordinate(), Edge->EndPoint->FGetCoordinate()));
  }
}

int TVeskDevelopedPatch::PlateFaceIndex(const TVeskSubdivisionFace* Face) const {
  const auto Found = FIndex.FaceAt.find(Face);
  return Found == FIndex.FaceAt.end() ? -1 : Found->second;
}

int TVeskDevelopedPatch::PlateFaceCount(const TVesksubdivisionPoint* P) const {
  return static_cast<int>(std::count_if(P->Faces.begin(), P->Faces.end(), [this](const TVeskSubdivisionFace* Face) {
    return PlateFaceIndex(Face) >= 0;
  }));
}

std::vector<int> TVeskDevelopedPatch::SeedCandidates() const {
  // A plate corner (a point with one face of the plate) makes its face a seed.
  std::vector<int> Seeds;
  for (const TVesksubdivisionPoint* P : FPoints) {
    if (PlateFaceCount(P) != 1) continue;
    for (const TVeskSubdivisionFace* Face : P->Faces)
      if (const int K = PlateFaceIndex(Face); K >= 0) Seeds.push_back(K);
  }
  const std::vector<double>& Areas = FIndex.Areas;
  if (Seeds.empty() && !Areas.empty()) {
    // A closed band has no corner: its largest face (the first of equal ones) is the seed.
    Seeds.push_back(static_cast<int>(std::max_element(Areas.begin(), Areas.end()) - Areas.begin()));
  }
  std::stable_sort(Seeds.begin(), Seeds.end(), [&](int A, int B) { return Areas[A] < Areas[B]; });
  return Seeds;
}

void TVeskDevelopedPatch::Unroll(const TFasterList<TVeskSubdivisionControlFace>& ControlFaces) {
  CollectMesh(ControlFaces);
  std::vector<int> Seeds = SeedCandidates();
  if (Seeds.empty()) {
    ShowMessageDialog("Seed could not be found!", mtError, {mbOK});
    return;
  }
  double BestQuality = 1e10;
  int Best = -1;
  NumberOfIterations = 0;
  for (size_t k = 0; k < Seeds.size(); ++k) {
    const TSeedLayout Layout = LayOut(Seeds[k]);
    ++NumberOfIterations;
    // A face that folded over is tried as a seed of its own.
    if (Layout.TurnedFace >= 0 && Seeds.size() < SeedLimit &&
        std::find(Seeds.begin(), Seeds.end(), Layout.TurnedFace) == Seeds.end())
      Seeds.push_back(Layout.TurnedFace);
    if (Layout.Quality < BestQuality) {
      BestQuality = Layout.Quality;
      Best = static_cast<int>(k);
    }
  }
  if (Best >= 0 && Best != static_cast<int>(Seeds.size()) - 1) LayOut(Seeds[Best]);
  FindBoundaryEdges();
  SetBoxOfPoints2D();
  FindHull();
  TurnIntoSmallestBox();
  if (FLayer->FGetSymmetric()) JoinWithMirror();
  FindCornerPoints();
  FIndex.PointAt.clear();
  FIndex.FaceAt.clear();
}

TVeskDevelopedPatch::TSeedLayout TVeskDevelopedPatch::LayOut(int Seed) {
  TSeedLayout Result;
  MaxAreaError = 0;
  TotalAreaError = 0;
  FPoints2D.assign(static_cast<size_t>(FPoints.Count()), T2DCoordinate{});
  FEdgeErrors.assign(static_cast<size_t>(FEdges.Count()), 0.0);
  TLayoutRun Run(FPoints, FPoints2D);

  // Breadth first across edges from the seed; a group that does not hang together
  // with it starts again from its own first face.
  const int FaceCount = FPlateFaces.Count();
  std::vector<char> Remaining(static_cast<size_t>(FaceCount), 1);
  int RemainingCount = FaceCount;
  int FirstRemaining = 0;
  std::vector<int>& Order = FLayoutOrder;
  Order.clear();
  Order.reserve(static_cast<size_t>(FaceCount));
  auto Take = [&](int Face) {
    if (!Remaining[Face]) return;
    Remaining[Face] = 0;
    --RemainingCount;
    Order.push_back(Face);
  };
  int Next = Seed;
  size_t i = 0;
  while (RemainingCount > 0) {
    if (Next < 0) {
      while (!Remaining[FirstRemaining]) ++FirstRemaining;
      Next = FirstRemaining;
    }
    Take(Next);
    Next = -1;
    for (; i < Order.size(); ++i) {
      const int Face = Order[i];
      const int First = FIndex.CornerStart[Face];
      if (Run.LayOutFace(&FIndex.Corners[First], FIndex.CornerStart[Face + 1] - First) && Result.TurnedFace < 0)
        Result.TurnedFace = Face;
      for (int n = FIndex.NeighbourStart[Face]; n < FIndex.NeighbourStart[Face + 1]; ++n) Take(FIndex.Neighbours[n]);
    }
  }
  FFaces.Clear();
  FFaces.SetCapacity(FaceCount);
  for (const int Face : Order) FFaces.Add(FPlateFaces[Face]);
  double LargestEdgeError = 0;
  MeasureErrors(LargestEdgeError);
  Result.Quality = std::fabs(TotalAreaError) + LargestEdgeError;
  return Result;
}

void TVeskDevelopedPatch::MeasureErrors(double& LargestEdgeError) {
  for (const int Face : FLayoutOrder) {
    const int First = FIndex.CornerStart[Face], N = FIndex.CornerStart[Face + 1] - First;
    const int* Corner = &FIndex.Corners[First];
    long double Area = 0;
    if (std::all_of(Corner, Corner + N, [this](int C) { return Positioned(C) >= 0; }))
      for (int k = 2; k < N; ++k)
        Area += 0.5L * Cross(FPoints2D[Corner[0]], FPoints2D[Corner[k - 1]], FPoints2D[Corner[k]]);
    const double Difference = static_cast<double>(Area - FIndex.Areas[Face]);
    TotalAreaError += Difference;
    MaxAreaError = std::max(MaxAreaError, std::fabs(Difference));
  }
  LargestEdgeError = 0;
  for (size_t e = 0; e < FEdgeErrors.size(); ++e) {
    const int S = Positioned(FIndex.EdgeEnds[2 * e]), T = Positioned(FIndex.EdgeEnds[2 * e + 1]);
    if (S < 0 || T < 0) continue;
    FEdgeErrors[e] = static_cast<double>(FlatDistance(FPoints2D[S], FPoints2D[T]) - FIndex.EdgeLengths[e]);
    LargestEdgeError = std::max(LargestEdgeError, std::fabs(FEdgeErrors[e]));
  }
}

void TVeskDevelopedPatch::FindBoundaryEdges() {
  FBoundaryEdges.Clear();
  for (TVeskSubdivisionEdge* Edge : FEdges) {
    const auto Count = std::count_if(Edge->Faces.begin(), Edge->Faces.end(), [this](const TVeskSubdivisionFace* Face) {
      return PlateFaceIndex(Face) >= 0;
    });
    if (Count == 1) FBoundaryEdges.Add(Edge);
  }
  FBoundaryEdges.SetCapacity(FBoundaryEdges.Count());
}

void TVeskDevelopedPatch::FindHull() {
  FHull.clear();
  if (FPoints2D.empty()) return;
  // Andrew's monotone chain over the unrolled points, collinear points left out.
  std::vector<int> Order(FPoints2D.size());
  for (size_t i = 0; i < Order.size(); ++i) Order[i] = static_cast<int>(i);
  std::sort(Order.begin(), Order.end(), [this](int A, int B) {
    return FPoints2D[A].X < FPoints2D[B].X || (FPoints2D[A].X == FPoints2D[B].X && FPoints2D[A].Y < FPoints2D[B].Y);
  });
  FHull.assign(2 * Order.size() + 1, 0);
  size_t Count = 0;
  auto Add = [&](int P, size_t Floor) {
    while (Count >= Floor && !(Cross(FPoints2D[FHull[Count - 2]], FPoints2D[FHull[Count - 1]], FPoints2D[P]) > 0))
      --Count;
    FHull[Count++] = P;
  };
  for (const int P : Order) Add(P, 2);
  const size_t Lower = Count + 1;
  for (size_t i = Order.size() - 1; i-- > 0;) Add(Order[i], Lower);
  FHull.resize(Count > 1 ? Count - 1 : Count);
}

void TVeskDevelopedPatch::TurnIntoSmallestBox() {
  // Half-degree steps over a quarter turn find the box of least area; the plate
  // then lies with its longer side horizontal.
  int BestStep = 0;
  float BestArea = 0;
  T3DCoordinate Min, Max;
  for (int Step = 0; Step <= 180; ++Step) {
    FSetRotation(Step / 2.0f);
    Extents(Min, Max);
    const float Area = (Max.X - Min.X) * (Max.Y - Min.Y);
    if (Step == 0 || Area < BestArea) {
      BestArea = Area;
      BestStep = Step;
    }
  }
  FSetRotation(BestStep / 2.0f);
  Extents(Min, Max);
  if (Max.Y - Min.Y > Max.X - Min.X) FSetRotation(FRotation - 90);
}

void TVeskDevelopedPatch::JoinWithMirror() {
  FJoinedWithMirror = false;
  // The plate's free edges on the centre plane.
  std::vector<TVeskSubdivisionEdge*> CentreLine;
  for (TVeskSubdivisionEdge* Edge : FEdges)
    if (Edge->FGetNumberOfFaces() == 1 && std::fabs(Edge->StartPoint->FGetCoordinate().Y) <= CentrePlaneTolerance &&
        std::fabs(Edge->EndPoint->FGetCoordinate().Y) <= CentrePlaneTolerance)
      CentreLine.push_back(Edge);
  if (CentreLine.empty()) return;
  // Only a plate standing square to the centre plane continues across it.
  for (const TVeskSubdivisionFace* Face : FFaces)
    if (std::fabs(Face->FGetFaceNormal().Y) > UprightNormalY) return;
  FJoinedWithMirror = StraightCentreLine(CentreLine);
}

bool TVeskDevelopedPatch::StraightCentreLine(const std::vector<TVeskSubdivisionEdge*>& CentreLine) {
  TFasterList<TVeskSubdivisionEdge> Edges;
  for (TVeskSubdivisionEdge* Edge : CentreLine) Edges.Add(Edge);
  TVeskPointChains Chains;
  FLayer->Surface->ExtractPointChains(Edges, Chains);
  if (Chains.empty() || Chains.front().Count() < 2) return false;
  const TFasterList<TVesksubdivisionPoint>& Chain = Chains.front();
  const TVesksubdivisionPoint* A = Chain[0];
  int Last = Chain.Count() - 1;
  while (Last > 0 && Chain[Last] == A) --Last;  // a closed chain ends where it began
  const int IA = PositionIndex(A), IB = PositionIndex(Chain[Last]);
  if (Last == 0 || IA < 0 || IB < 0) return false;
  const T3DCoordinate A2 = SetCoordinate(FPoints2D[IA].X, FPoints2D[IA].Y, 0);
  const T3DCoordinate B2 = SetCoordinate(FPoints2D[IB].X, FPoints2D[IB].Y, 0);
  for (int j = 1; j < Chain.Count() - 1; ++j) {
    const int I = PositionIndex(Chain[j]);
    if (I < 0 || DistanceToLine(SetCoordinate(FPoints2D[I].X, FPoints2D[I].Y, 0), A2, B2) > CentreLineStraightness)
      return false;
  }
  FMirrorPlane = PlaneFromPoints(A2, B2, SetCoordinate(B2.X, B2.Y, 1));
  for (const T2DCoordinate& P : FPoints2D) {
    const T2DCoordinate M = MirrorOf(P);
    FMin2D = {std::min(FMin2D.X, M.X), std::min(FMin2D.Y, M.Y)};
    FMax2D = {std::max(FMax2D.X, M.X), std::max(FMax2D.Y, M.Y)};
  }
  return true;
}

void TVeskDevelopedPatch::FindCornerPoints() {
  FCornerPoints.Clear();
  for (TVesksubdivisionPoint* P : FPoints)
    if (P->VertexType == vtCorner || PlateFaceCount(P) == 1) FCornerPoints.Add(P);
}
