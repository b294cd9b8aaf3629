// Unrolling: the plate's mesh, the seed faces, one layout per seed, the best
// layout turned into its smallest box, the join with the mirror image and the
// points that get coordinate texts.

#include <algorithm>
#include <cmath>
#include <numbers>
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
void FillInReferenceOrder(std::vector<T*>& Items, TFasterList<T>& List) {
  std::sort(Items.begin(), Items.end(), [](const T* A, const T* B) { return ListKey(A) < ListKey(B); });
  Items.erase(std::unique(Items.begin(), Items.end()), Items.end());
  List.Clear();
  List.SetCapacity(static_cast<int>(Items.size()));
  for (T* Item : Items) List.Add(Item);
}

long double FlatDistance(const T2DCoordinate& A, const T2DCoordinate& B) {
  return std::hypot(static_cast<long double>(B.X) - A.X, static_cast<long double>(B.Y) - A.Y);
}

// One layout in progress: which points have their place, and the turn the first
// placed triangle set, which every later one should repeat.
class TLayoutRun {
public:
  TLayoutRun(const TFasterList<TVesksubdivisionPoint>& Points, std::vector<T2DCoordinate>& Points2D)
      : FPoints(Points), FPoints2D(Points2D), FPlaced(Points2D.size(), 0) {}

  // Lays out the face as a fan from its first side with both ends placed (else
  // from its first point); true when a triangle turned the other way.
  bool LayOutFace(const TVeskSubdivisionFace& Face) {
    const int N = Face.FGetNumberOfPoints();
    if (N < 3) return false;
    FIndex.resize(static_cast<size_t>(N));
    for (int j = 0; j < N; ++j) {
      FIndex[j] = FPoints.SortedIndexOf(Face.FGetPoint(j));
      if (FIndex[j] < 0) return false;  // not the plate's: cannot be laid out
    }
    int Start = 0;
    for (int k = 0; k < N; ++k)
      if (FPlaced[FIndex[k]] && FPlaced[FIndex[(k + 1) % N]]) {
        Start = k;
        break;
      }
    bool Turned = false;
    for (int j = 3; j <= N; ++j)
      Turned |= LayOutTriangle(FIndex[Start], FIndex[(Start + j - 2) % N], FIndex[(Start + j - 1) % N]);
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
    long double Phi;
    if (PB.X - PA.X == 0)
      Phi = (PB.Y > PA.Y ? 0.5L : -0.5L) * std::numbers::pi_v<long double>;
    else
      Phi = std::atan2(static_cast<long double>(PB.Y) - PA.Y, static_cast<long double>(PB.X) - PA.X);
    const long double Angle = Phi + std::acos(CosAlpha);
    FPoints2D[C] = {static_cast<float>(PA.X + BSide * std::cos(Angle)),
                    static_cast<float>(PA.Y + BSide * std::sin(Angle))};
  }

  bool TurnDiffers(int A, int B, int C) {
    const T2DCoordinate& PA = FPoints2D[A];
    const T2DCoordinate& PB = FPoints2D[B];
    const T2DCoordinate& PC = FPoints2D[C];
    const long double Cross = (static_cast<long double>(PB.X) - PA.X) * (static_cast<long double>(PC.Y) - PB.Y) -
                              (static_cast<long double>(PB.Y) - PA.Y) * (static_cast<long double>(PC.X) - PB.X);
    const bool Left = !(Cross < 0);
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
  std::vector<int> FIndex;
  bool FFirstTriangle = true;
  bool FReferenceLeft = true;
};

// Signed flat area of a face as the fan from its first point.
long double FlatArea(const TVeskSubdivisionFace& Face, const TFasterList<TVesksubdivisionPoint>& Points,
                     const std::vector<T2DCoordinate>& Points2D) {
  const int N = Face.FGetNumberOfPoints();
  std::vector<const T2DCoordinate*> P(static_cast<size_t>(N));
  for (int j = 0; j < N; ++j) {
    const int Index = Points.SortedIndexOf(Face.FGetPoint(j));
    if (Index < 0 || static_cast<size_t>(Index) >= Points2D.size()) return 0;
    P[j] = &Points2D[Index];
  }
  long double Area = 0;
  for (int k = 2; k < N; ++k) {
    const long double UX = static_cast<long double>(P[k - 1]->X) - P[0]->X, UY = static_cast<long double>(P[k - 1]->Y) - P[0]->Y;
    const long double VX = static_cast<long double>(P[k]->X) - P[0]->X, VY = static_cast<long double>(P[k]->Y) - P[0]->Y;
    Area += 0.5L * (UX * VY - UY * VX);
  }
  return Area;
}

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
}

int TVeskDevelopedPatch::PlateFaceCount(const TVesksubdivisionPoint* P) const {
  return static_cast<int>(std::count_if(P->Faces.begin(), P->Faces.end(), [this](const TVeskSubdivisionFace* Face) {
    return FPlateFaces.SortedIndexOf(Face) >= 0;
  }));
}

TFasterList<TVeskSubdivisionFace> TVeskDevelopedPatch::SeedCandidates() const {
  // A plate corner (a point with one face of the plate) makes its face a seed.
  std::vector<TVeskSubdivisionFace*> Seeds;
  for (const TVesksubdivisionPoint* P : FPoints) {
    if (PlateFaceCount(P) != 1) continue;
    for (TVeskSubdivisionFace* Face : P->Faces)
      if (FPlateFaces.SortedIndexOf(Face) >= 0) Seeds.push_back(Face);
  }
  std::vector<std::pair<float, TVeskSubdivisionFace*>> ByArea;
  if (Seeds.empty()) {
    // A closed band has no corner: its largest face (the first of equal ones) is the seed.
    for (TVeskSubdivisionFace* Face : FPlateFaces) {
      const float Area = Face->FGetArea();
      if (ByArea.empty() || Area > ByArea.front().first) ByArea.assign(1, {Area, Face});
    }
  } else {
    for (TVeskSubdivisionFace* Face : Seeds) ByArea.emplace_back(Face->FGetArea(), Face);
    std::stable_sort(ByArea.begin(), ByArea.end(), [](const auto& A, const auto& B) { return A.first < B.first; });
  }
  TFasterList<TVeskSubdivisionFace> Result;
  for (const auto& Entry : ByArea) Result.Add(Entry.second);
  return Result;
}

void TVeskDevelopedPatch::Unroll(const TFasterList<TVeskSubdivisionControlFace>& ControlFaces) {
  CollectMesh(ControlFaces);
  TFasterList<TVeskSubdivisionFace> Seeds = SeedCandidates();
  if (Seeds.Count() == 0) {
    ShowMessageDialog("Seed could not be found!", mtError, {mbOK});
    return;
  }
  double BestQuality = 1e10;
  int Best = -1;
  NumberOfIterations = 0;
  for (int k = 0; k < Seeds.Count(); ++k) {
    const TSeedLayout Layout = LayOut(Seeds[k]);
    ++NumberOfIterations;
    // A face that folded over is tried as a seed of its own.
    if (Layout.TurnedFace && Seeds.Count() < SeedLimit && Seeds.IndexOf(Layout.TurnedFace) < 0)
      Seeds.Add(Layout.TurnedFace);
    if (Layout.Quality < BestQuality) {
      BestQuality = Layout.Quality;
      Best = k;
    }
  }
  if (Best >= 0 && Best != Seeds.Count() - 1) LayOut(Seeds[Best]);
  FindBoundaryEdges();
  SetBoxOfPoints2D();
  TurnIntoSmallestBox();
  if (FLayer->FGetSymmetric()) JoinWithMirror();
  FindCornerPoints();
}

TVeskDevelopedPatch::TSeedLayout TVeskDevelopedPatch::LayOut(TVeskSubdivisionFace* Seed) {
  TSeedLayout Result;
  MaxAreaError = 0;
  TotalAreaError = 0;
  FPoints2D.assign(static_cast<size_t>(FPoints.Count()), T2DCoordinate{});
  FEdgeErrors.assign(static_cast<size_t>(FEdges.Count()), 0.0);
  TLayoutRun Run(FPoints, FPoints2D);

  // Breadth first across edges from the seed; a group that does not hang together
  // with it starts again from its own first face.
  std::vector<char> Remaining(static_cast<size_t>(FPlateFaces.Count()), 1);
  int RemainingCount = FPlateFaces.Count();
  int FirstRemaining = 0;
  auto Take = [&](TVeskSubdivisionFace* Face) {
    const int Index = FPlateFaces.SortedIndexOf(Face);
    if (Index < 0 || !Remaining[Index]) return;
    Remaining[Index] = 0;
    --RemainingCount;
    FFaces.Add(Face);
  };
  FFaces.Clear();
  FFaces.SetCapacity(FPlateFaces.Count());
  TVeskSubdivisionFace* Next = Seed;
  int i = 0;
  while (RemainingCount > 0) {
    if (!Next) {
      while (!Remaining[FirstRemaining]) ++FirstRemaining;
      Next = FPlateFaces[FirstRemaining];
    }
    Take(Next);
    Next = nullptr;
    for (; i < FFaces.Count(); ++i) {
      TVeskSubdivisionFace* Face = FFaces[i];
      if (Run.LayOutFace(*Face) && !Result.TurnedFace) Result.TurnedFace = Face;
      const int N = Face->FGetNumberOfPoints();
      for (int j = 0; j < N; ++j)
        if (const TVeskSubdivisionEdge* Side =
                TVeskSubdivisionSurface::EdgeExists(Face->FGetPoint((j + N - 1) % N), Face->FGetPoint(j)))
          for (TVeskSubdivisionFace* Neighbour : Side->Faces) Take(Neighbour);
    }
  }
  double LargestEdgeError = 0;
  MeasureErrors(LargestEdgeError);
  Result.Quality = std::fabs(TotalAreaError) + LargestEdgeError;
  return Result;
}

void TVeskDevelopedPatch::MeasureErrors(double& LargestEdgeError) {
  for (const TVeskSubdivisionFace* Face : FFaces) {
    const double Difference = static_cast<double>(FlatArea(*Face, FPoints, FPoints2D) - Face->FGetArea());
    TotalAreaError += Difference;
    MaxAreaError = std::max(MaxAreaError, std::fabs(Difference));
  }
  LargestEdgeError = 0;
  for (int e = 0; e < FEdges.Count(); ++e) {
    const TVeskSubdivisionEdge* Edge = FEdges[e];
    const int S = PositionIndex(Edge->StartPoint), T = PositionIndex(Edge->EndPoint);
    if (S < 0 || T < 0) continue;
    const long double Error = FlatDistance(FPoints2D[S], FPoints2D[T]) -
                              ExactDistance(Edge->StartPoint->FGetCoordinate(), Edge->EndPoint->FGetCoordinate());
    FEdgeErrors[e] = static_cast<double>(Error);
    LargestEdgeError = std::max(LargestEdgeError, std::fabs(FEdgeErrors[e]));
  }
}

void TVeskDevelopedPatch::FindBoundaryEdges() {
  FBoundaryEdges.Clear();
  for (TVeskSubdivisionEdge* Edge : FEdges) {
    const auto Count = std::count_if(Edge->Faces.begin(), Edge->Faces.end(), [this](const TVeskSubdivisionFace* Face) {
      return FPlateFaces.SortedIndexOf(Face) >= 0;
    });
    if (Count == 1) FBoundaryEdges.Add(Edge);
  }
  FBoundaryEdges.SetCapacity(FBoundaryEdges.Count());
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
