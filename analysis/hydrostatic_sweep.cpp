#include "analysis/hydrostatic_sweep.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "analysis/face_corners.h"
#include "analysis/triangle_fan.h"
#include "geometry/curves/spline.h"
#include "geometry/subdivision/face.h"
#include "geometry/subdivision/layer.h"
#include "geometry/subdivision/point.h"
#include "geometry/subdivision/surface.h"
#include "model/intersection.h"

namespace {

// The integrator's limit for a corner on the waterplane.
constexpr float OnPlane = 1e-5f;
// The plane intersection moves a cut in the centre plane by 1e-4; faces this much
// farther from the waterplane are offered to it as well.
constexpr double WaterlineExtra = 1e-3;
// Bins hold this many faces on average, at most this many bins.
constexpr size_t FacesPerBin = 16, MaxBins = 4096;

// Room for the corners of one face: on the stack for the few of a refined face,
// on the heap for a control face of more.
class TCornerRoom {
public:
  explicit TCornerRoom(int N) : FMany(N > Few ? static_cast<size_t>(N) : 0) {}
  T3DCoordinate* Data() { return FMany.empty() ? FFew : FMany.data(); }

private:
  static constexpr int Few = 8;
  T3DCoordinate FFew[Few];
  std::vector<T3DCoordinate> FMany;
};

// Joins the box Min..Max into Into (none yet while Found is false).
void JoinBox(const T3DCoordinate& Min, const T3DCoordinate& Max, bool& Found, T3DCoordinate& IntoMin,
             T3DCoordinate& IntoMax) {
  WidenBox(Min, Found, IntoMin, IntoMax);
  WidenBox(Max, Found, IntoMin, IntoMax);
}

double LargestCoordinate(const T3DCoordinate& P) {
  return std::max({std::fabs(double(P.X)), std::fabs(double(P.Y)), std::fabs(double(P.Z))});
}

}  // namespace

// Visit(Layer, Control) for every control face of the hydrostatic layers.
template <class TVisit>
void TVeskSubmergedSweep::ForHydrostaticFaces(const TVeskSubdivisionSurface& Surface, TVisit&& Visit) {
  for (const TVeskSubdivisionLayer* Layer : Surface.Layers()) {
    if (!Layer->FGetUseForHydrostatics() || Layer->FGetNumberOfFaces() == 0) continue;
    for (const TVeskSubdivisionControlFace* Control : Layer->Faces()) Visit(*Layer, *Control);
  }
}

TVeskSubmergedSweep::TVeskSubmergedSweep(const TVeskSubdivisionSurface& Surface, const TVeskPlane& Plane,
                                         const TVeskShipToEarth& Frame)
    : FSurface(Surface), FPlane(Plane), FFrame(Frame) {
  SetUpBins(Surface);
  CountIntoBins(Surface);
  std::vector<TBinSums> Bins(FBinStart.size() - 1);
  std::vector<size_t> Next(FBinStart.begin(), FBinStart.end() - 1);
  // Each control face with its mirror image after it, as the plane intersection
  // visits them; every face is integrated as it is met, while its points are
  // near in memory, and written straight into its bin's place.
  uint32_t Listed = 0;
  ForHydrostaticFaces(Surface, [&](const TVeskSubdivisionLayer& Layer, const TVeskSubdivisionControlFace& Control) {
    if (TVeskSubmergedIntegrator::TurnedAgainstNeighbour(Control)) FTurnedFaces.push_back(&Control);
    const TVeskFaceCorners Refined(Control);
    // The reach of the distinct points, read in the order they lie in memory,
    // which the processor fetches ahead: the faces, which visit them all over
    // the place, then find them in the cache.
    for (int I = 0; I < Refined.PointCount(); ++I) FReach = std::max(FReach, LargestCoordinate(Refined.Point(I)));
    for (int Side = 0; Side < (Layer.FGetSymmetric() ? 2 : 1); ++Side)
      for (int I = 0; I < Refined.FaceCount(); ++I) AddFace(Refined, I, Side == 1, Listed, Next, Bins);
  });
  SumBins(Bins);
}

// How many faces each bin gets, so that every face can be written into its place
// as it is integrated: one table, not a second one sorted from the first.
void TVeskSubmergedSweep::CountIntoBins(const TVeskSubdivisionSurface& Surface) {
  ForHydrostaticFaces(Surface, [&](const TVeskSubdivisionLayer& Layer, const TVeskSubdivisionControlFace& Control) {
    const TVeskFaceCorners Refined(Control);
    for (int Side = 0; Side < (Layer.FGetSymmetric() ? 2 : 1); ++Side)
      for (int I = 0; I < Refined.FaceCount(); ++I) {
        const int N = Refined.CornerCount(I);
        if (N == 0) continue;
        TCornerRoom Room(N);
        Refined.Load(I, Side == 1, Room.Data());
        double Low, High;
        HeightRange(Room.Data(), N, Low, High);
        ++FBinStart[BinOf(High) + 1];
      }
  });
  for (size_t K = 0; K + 1 < FBinStart.size(); ++K) FBinStart[K + 1] += FBinStart[K];
  // Every entry is written once by AddFace: not cleared before.
  FFaces = std::make_unique_for_overwrite<TFace[]>(FBinStart.back());
}

namespace {

// The heights of a box's corners, mirrored in the centre plane or not.
void WidenHeights(const T3DCoordinate& Min, const T3DCoordinate& Max, const TVeskPlane& Plane, bool& Found,
                  double& Low, double& High) {
  for (int K = 0; K < 16; ++K) {
    const double Y = (K & 2) ? Max.Y : Min.Y;
    const double H = double(Plane.a) * ((K & 1) ? Max.X : Min.X) + double(Plane.b) * ((K & 8) ? -Y : Y) +
                     double(Plane.c) * ((K & 4) ? Max.Z : Min.Z);
    Low = Found ? std::min(Low, H) : H;
    High = Found ? std::max(High, H) : H;
    Found = true;
  }
}

}  // namespace

// Sums against a point inside the hull keep the closed-form move to each draft's
// reference point well conditioned. The layers' boxes hold every refined point,
// mirrored ones too, so they give the heights the bins divide.
void TVeskSubmergedSweep::SetUpBins(const TVeskSubdivisionSurface& Surface) {
  bool Found = false, Heights = false;
  T3DCoordinate Min{}, Max{};
  double Low = 0, High = 0;
  size_t Faces = 0;
  for (const TVeskSubdivisionLayer* Layer : Surface.Layers()) {
    if (!Layer->FGetUseForHydrostatics() || Layer->FGetNumberOfFaces() == 0) continue;
    WidenBox(Layer->Min, Found, Min, Max);
    WidenBox(Layer->Max, Found, Min, Max);
    WidenHeights(Layer->Min, Layer->Max, FPlane, Heights, Low, High);
    FSides.push_back({Layer, false});
    if (Layer->FGetSymmetric()) FSides.push_back({Layer, true});
    for (const TVeskSubdivisionControlFace* Control : Layer->Faces())
      Faces += std::max(Control->FGetNumberOfChildren(), 1) * (Layer->FGetSymmetric() ? 2 : 1);
  }
  FOrigin = SetCoordinate((Min.X + Max.X) / 2, 0, (Min.Z + Max.Z) / 2);
  const size_t Bins = std::clamp<size_t>(Faces / FacesPerBin, 1, MaxBins);
  FBottom = Low;
  FBinHeight = High > Low ? (High - Low) / double(Bins) : 1;
  FBinStart.assign(Bins + 1, 0);
  FBinLow.assign(Bins, 0);
  FBinTop.assign(Bins, 0);
}

double TVeskSubmergedSweep::Height(const T3DCoordinate& P) const {
  return double(FPlane.a) * P.X + double(FPlane.b) * P.Y + double(FPlane.c) * P.Z;
}

size_t TVeskSubmergedSweep::BinOf(double High) const {
  const double Bin = std::floor((High - FBottom) / FBinHeight);
  return static_cast<size_t>(std::clamp(Bin, 0.0, double(FBinStart.size() - 2)));
}

void TVeskSubmergedSweep::HeightRange(const T3DCoordinate* P, int N, double& Low, double& High) const {
  Low = High = Height(P[0]);
  for (int I = 1; I < N; ++I) {
    const double H = Height(P[I]);
    Low = std::min(Low, H);
    High = std::max(High, H);
  }
}

void TVeskSubmergedSweep::AddFace(const TVeskFaceCorners& Refined, int Index, bool Mirror, uint32_t& Listed,
                                  std::vector<size_t>& Next, std::vector<TBinSums>& Bins) {
  const int N = Refined.CornerCount(Index);
  if (N == 0) return;
  TCornerRoom Room(N);
  T3DCoordinate* P = Room.Data();
  Refined.Load(Index, Mirror, P);
  const TVeskSubdivisionControlFace* Control = Refined.Parent();
  const int* Corners = Refined.CornerIndices(Index);
  if (Corners) FPositions = Refined.Positions();
  TFace Entry{&Refined.Face(Index), Control, Corners, 0, 0, N, Listed++, Mirror};
  HeightRange(P, N, Entry.Low, Entry.High);
  FSpan = std::max(FSpan, Entry.High - Entry.Low);
  // A control face that stands for itself has no refined points to give its reach.
  if (!Control || Control->RefinedPoints.Count() == 0)
    for (int I = 0; I < N; ++I) FReach = std::max(FReach, LargestCoordinate(P[I]));
  const size_t Bin = BinOf(Entry.High);
  const bool First = Next[Bin] == FBinStart[Bin];
  FBinLow[Bin] = First ? Entry.High : std::min(FBinLow[Bin], Entry.High);
  FBinTop[Bin] = First ? Entry.High : std::max(FBinTop[Bin], Entry.High);
  AddToSums(P, N, Mirror, Bins[Bin]);
  FFaces[Next[Bin]++] = Entry;
}

template <class T, class U>
void TVeskSubmergedSweep::Merge(TSumsOf<T>& Into, const TSumsOf<U>& From) {
  Into.Volume += From.Volume;
  Into.WettedSurface += From.WettedSurface;
  for (int I = 0; I < 3; ++I) {
    Into.VolumeCentre[I] += From.VolumeCentre[I];
    Into.Area[I] += From.Area[I];
    for (int J = 0; J < 3; ++J) Into.AreaCentre[J][I] += From.AreaCentre[J][I];
  }
  if (!From.Boxed) return;
  bool Ship = Into.Boxed;
  JoinBox(From.EarthMin, From.EarthMax, Into.Boxed, Into.EarthMin, Into.EarthMax);
  JoinBox(From.ShipMin, From.ShipMax, Ship, Into.ShipMin, Into.ShipMax);
}

// The bins summed from the lowest.
void TVeskSubmergedSweep::SumBins(const std::vector<TBinSums>& Bins) {
  const size_t Count = Bins.size();
  FBelow.assign(Count + 1, TSums{});
  for (size_t K = 0; K < Count; ++K) {
    // An empty bin takes its lower neighbour's top, so both stay in order.
    if (FBinStart[K] == FBinStart[K + 1]) FBinLow[K] = FBinTop[K] = K > 0 ? FBinTop[K - 1] : -HUGE_VAL;
    FBelow[K + 1] = FBelow[K];
    Merge(FBelow[K + 1], Bins[K]);
  }
}

void TVeskSubmergedSweep::LoadCorners(const TFace& Entry, T3DCoordinate* P) const {
  if (Entry.Corners)
    TVeskFaceCorners::LoadIndexedCorners(FPositions, Entry.Corners, Entry.CornerCount, Entry.Mirror, P);
  else
    TVeskFaceCorners::LoadObjectCorners(*Entry.Face, Entry.Mirror, P);
}

void TVeskSubmergedSweep::AddToSums(const TFace& Entry, TBinSums& Sums) const {
  TCornerRoom Room(Entry.CornerCount);
  LoadCorners(Entry, Room.Data());
  AddToSums(Room.Data(), Entry.CornerCount, Entry.Mirror, Sums);
}

// The fan of the face as the integrator makes it, per triangle in double against
// the origin.
void TVeskSubmergedSweep::AddToSums(const T3DCoordinate* P, int N, bool Mirror, TBinSums& Sums) const {
  TCornerRoom Earth(N);
  T3DCoordinate* Q = Earth.Data();
  FFrame.ShipToEarthMany(P, Q, static_cast<size_t>(N));
  bool EarthFound = Sums.Boxed, ShipFound = Sums.Boxed;
  for (int I = 0; I < N; ++I) {
    WidenBox(Q[I], EarthFound, Sums.EarthMin, Sums.EarthMax);
    WidenBox(P[I], ShipFound, Sums.ShipMin, Sums.ShipMax);
  }
  Sums.Boxed = EarthFound;
  // The face's own sums stay in registers.
  TBinSums Face;
  ForFanTriangles(P, static_cast<size_t>(N), Mirror, FOrigin, [&](const auto* a, const auto* b, const auto* c) {
    const auto S = TriangleTerms(a, b, c);
    for (int I = 0; I < LaneCount(S.Volume); ++I) {
      const double V = Lane(S.Volume, I);
      Face.Volume += V;
      Face.WettedSurface += Lane(S.Area, I);
      for (int i = 0; i < 3; ++i) {
        const double Sum = Lane(S.Sum[i], I);
        Face.VolumeCentre[i] += V * Sum;
        Face.Area[i] += Lane(S.Normal[i], I);
        for (int j = 0; j < 3; ++j) Face.AreaCentre[j][i] += Lane(S.Normal[j], I) * Sum;
      }
    }
  });
  Merge(Sums, Face);
}

double TVeskSubmergedSweep::Margin(const TVeskPlane& Plane) const {
  const double Tilt = std::fabs(double(Plane.a) - FPlane.a) + std::fabs(double(Plane.b) - FPlane.b) +
                      std::fabs(double(Plane.c) - FPlane.c);
  // The heights are double, the integrator's distances wider: far less than this.
  const double Rounding = 1e-9 * (FReach + 1);
  return Tilt == 0 ? Rounding : 2 * Tilt * FReach + 1e-6 + Rounding;
}

bool TVeskSubmergedSweep::Serves(const TVeskPlane& Plane) const {
  return std::fabs(Plane.a - FPlane.a) + std::fabs(Plane.b - FPlane.b) + std::fabs(Plane.c - FPlane.c) <= 1e-5f;
}

// The first bin with a face not wholly below the waterplane, Slack included.
size_t TVeskSubmergedSweep::FirstBin(const TVeskPlane& Plane, double Slack) const {
  const auto Below = [&](double Top) { return static_cast<float>(Top + Slack + Plane.d) < -OnPlane; };
  return static_cast<size_t>(std::partition_point(FBinTop.begin(), FBinTop.end(), Below) - FBinTop.begin());
}

// Visit(Face, Below, Above) for the faces of the bins from FirstBin on: Below when
// every corner lies below the waterplane by more than the integrator's limit,
// Above when every corner lies above it by more, whatever the rounding. The faces
// not visited lie above.
template <class TVisit>
void TVeskSubmergedSweep::ForFacesNear(const TVeskPlane& Plane, double Extra, TVisit&& Visit) const {
  const double D = Plane.d, Slack = Margin(Plane) + Extra;
  for (size_t K = FirstBin(Plane, Slack); K < FBinTop.size(); ++K) {
    // No face of this bin or above reaches down to the waterplane.
    if (FBinLow[K] - FSpan - Slack + D > 2 * OnPlane) break;
    for (size_t I = FBinStart[K]; I < FBinStart[K + 1]; ++I) {
      const TFace& F = FFaces[I];
      Visit(F, static_cast<float>(F.High + Slack + D) < -OnPlane, static_cast<float>(F.Low - Slack + D) > OnPlane);
    }
  }
}

TVeskSubmergedBody TVeskSubmergedSweep::Body(const TVeskPlane& Plane, const T3DCoordinate& R) const {
  TVeskSubmergedIntegrator Cut(Plane, R, FFrame);
  TBinSums Extra;
  ForFacesNear(Plane, 0, [&](const TFace& F, bool Below, bool Above) {
    if (Below) {
      AddToSums(F, Extra);
    } else if (!Above) {
      TCornerRoom Room(F.CornerCount);
      LoadCorners(F, Room.Data());
      Cut.AddFacePart(Room.Data(), static_cast<size_t>(F.CornerCount), F.Mirror);
    }
  });
  TVeskSubmergedBody Body = Cut.Result();

  for (const TSide& Side : FSides) {
    T3DCoordinate Min = Side.Layer->Min, Max = Side.Layer->Max;
    if (Side.Mirror) {
      const float Low = -Max.Y;
      Max.Y = -Min.Y;
      Min.Y = Low;
    }
    TVeskSurfaceClassification Class;
    BoxPlaneSide(Min, Max, Plane, Class);
    if (Class != scBack) Body.ReachesWaterplane = true;
  }
  for (const TVeskSubdivisionControlFace* Face : FTurnedFaces) {
    TVeskSurfaceClassification Class;
    BoxPlaneSide(Face->Min, Face->Max, Plane, Class);
    if (Class != scFront) Body.OppositeNeighbours = true;
  }
  TSums Sums = FBelow[FirstBin(Plane, Margin(Plane))];
  Merge(Sums, Extra);
  // Only faces box the sums.
  if (Sums.Boxed) AddWholeFaces(Sums, R, Body);
  return Body;
}

// The whole faces against R: with r = R - origin, each tetrahedron's volume is
// V - r·N/3 and its moment about R that volume times (S - 3r)/4, S being the sum
// of its corners against the origin.
void TVeskSubmergedSweep::AddWholeFaces(const TSums& Sums, const T3DCoordinate& R, TVeskSubmergedBody& Body) const {
  const long double r[3] = {static_cast<long double>(R.X) - FOrigin.X, static_cast<long double>(R.Y) - FOrigin.Y,
                            static_cast<long double>(R.Z) - FOrigin.Z};
  const long double rN = r[0] * Sums.Area[0] + r[1] * Sums.Area[1] + r[2] * Sums.Area[2];
  Body.Volume += Sums.Volume - rN / 3;
  Body.WettedSurface += Sums.WettedSurface;
  for (int I = 0; I < 3; ++I) {
    const long double rNS = r[0] * Sums.AreaCentre[0][I] + r[1] * Sums.AreaCentre[1][I] + r[2] * Sums.AreaCentre[2][I];
    Body.Moment[I] += (Sums.VolumeCentre[I] - 3 * r[I] * Sums.Volume - rNS / 3 + r[I] * rN) / 4;
    Body.Closure[I] += Sums.Area[I];
    Body.FieldVolume[I] += Sums.AreaCentre[I][I] / 3 - r[I] * Sums.Area[I];
  }
  Body.InWater = true;
  JoinBox(Sums.EarthMin, Sums.EarthMax, Body.SubmergedFound, Body.SubmergedMin, Body.SubmergedMax);
  // The farthest corner of the whole faces' box bounds their reach from R.
  for (int K = 0; K < 8; ++K) {
    const double X = double((K & 1) ? Sums.ShipMax.X : Sums.ShipMin.X) - R.X;
    const double Y = double((K & 2) ? Sums.ShipMax.Y : Sums.ShipMin.Y) - R.Y;
    const double Z = double((K & 4) ? Sums.ShipMax.Z : Sums.ShipMin.Z) - R.Z;
    Body.SquaredReach = std::max(Body.SquaredReach, X * X + Y * Y + Z * Z);
  }
}

// The faces near the waterplane in the order the plane intersection visits them.
bool TVeskSubmergedSweep::Waterline(const TVeskPlane& Plane, std::vector<std::unique_ptr<TVeskSpline>>& Curves) const {
  std::vector<const TFace*> Near;
  ForFacesNear(Plane, WaterlineExtra, [&](const TFace& F, bool Below, bool Above) {
    if (F.Control && !Below && !Above) Near.push_back(&F);
  });
  std::sort(Near.begin(), Near.end(), [](const TFace* A, const TFace* B) { return A->Listed < B->Listed; });
  std::vector<TVeskSubdivisionSurface::TPlaneCutFace> Faces;
  Faces.reserve(Near.size());
  for (const TFace* F : Near)
    Faces.push_back({F->Control, F->Face, F->Mirror, F->Corners ? FPositions : nullptr, F->Corners});
  return FSurface.IntersectFaces(Plane, Faces, Curves);
}
