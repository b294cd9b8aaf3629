#pragma once
// The submerged body over a range of drafts at one trim and heel. Every refined
// face of the hydrostatic layers is integrated once, against a fixed origin, into
// bins by the height of its highest corner above the waterplane's direction, and
// the bins are summed from the keel up; for a draft the bins wholly below the
// water come from those sums, moved to the draft's reference point in closed
// form, the faces of the bin at the waterline that lie below it are added one by
// one, and only the faces the waterplane crosses are cut, exactly as
// TVeskSubmergedIntegrator cuts them. The result is that integrator's for the
// same waterplane, up to rounding.
//
// The faces near a waterplane also give its waterline curves, without a visit of
// every control face.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "analysis/hydrostatic_volume.h"

class TVeskFaceCorners;
class TVeskSpline;
class TVeskSubdivisionSurface;

class TVeskSubmergedSweep {
public:
  // For waterplanes parallel to Plane; Frame takes points into the floating frame.
  TVeskSubmergedSweep(const TVeskSubdivisionSurface& Surface, const TVeskPlane& Plane,
                      const TVeskShipToEarth& Frame);

  // Plane is parallel to the table's waterplanes, up to the rounding of a
  // waterplane made from its draft: faces near the waterline are then cut
  // against Plane itself.
  bool Serves(const TVeskPlane& Plane) const;
  // The body below Plane, moments about R (a point of Plane), as
  // TVeskSubmergedIntegrator gives it.
  TVeskSubmergedBody Body(const TVeskPlane& Plane, const T3DCoordinate& R) const;
  // The curves Surface.IntersectLayers(Plane, true, true, ...) appends, of a
  // Plane this sweep serves. True when Curves received a curve.
  bool Waterline(const TVeskPlane& Plane, std::vector<std::unique_ptr<TVeskSpline>>& Curves) const;

  size_t FaceCount() const { return FBinStart.back(); }

private:
  struct TFace {
    const TVeskSubdivisionFace* Face;
    // Its parent, or nullptr for a control face that stands for itself.
    const TVeskSubdivisionControlFace* Control;
    // Its corners as indices into FPositions, or nullptr when they are read from Face.
    const int* Corners;
    // Heights of the lowest and highest corner; double is exact to far below the
    // margins they are used with.
    double Low, High;
    int CornerCount;
    // Its place in the order the plane intersection visits the faces.
    uint32_t Listed;
    bool Mirror;
  };
  // What faces add, against the origin: those of one bin in double, as the
  // integrator sums the faces of one control face, and the bins below a height
  // in the wider type, as it sums the control faces.
  template <class T>
  struct TSumsOf {
    T Volume = 0, WettedSurface = 0;
    T VolumeCentre[3] = {0, 0, 0};  // of volume × corner sum
    T Area[3] = {0, 0, 0};          // vector area
    T AreaCentre[3][3] = {};        // of area[j] × corner sum[i]
    bool Boxed = false;
    T3DCoordinate EarthMin{}, EarthMax{}, ShipMin{}, ShipMax{};
  };
  using TBinSums = TSumsOf<double>;
  using TSums = TSumsOf<long double>;
  struct TSide {
    const TVeskSubdivisionLayer* Layer;
    bool Mirror;
  };
  template <class TVisit>
  static void ForHydrostaticFaces(const TVeskSubdivisionSurface& Surface, TVisit&& Visit);
  void SetUpBins(const TVeskSubdivisionSurface& Surface);
  void CountIntoBins(const TVeskSubdivisionSurface& Surface);
  // Face Index of Refined into the next free place of its bin (Next) and into its
  // bin's sums; Listed counts the faces met.
  void AddFace(const TVeskFaceCorners& Refined, int Index, bool Mirror, uint32_t& Listed, std::vector<size_t>& Next,
               std::vector<TBinSums>& Bins);
  void SumBins(const std::vector<TBinSums>& Bins);
  void HeightRange(const T3DCoordinate* P, int N, double& Low, double& High) const;
  // The face of corners P, mirrored or not, in Sums.
  void AddToSums(const T3DCoordinate* P, int N, bool Mirror, TBinSums& Sums) const;
  void AddToSums(const TFace& Face, TBinSums& Sums) const;
  // The corners of Face into P.
  void LoadCorners(const TFace& Face, T3DCoordinate* P) const;
  template <class T, class U>
  static void Merge(TSumsOf<T>& Into, const TSumsOf<U>& From);
  size_t FirstBin(const TVeskPlane& Plane, double Slack) const;
  // The faces that may meet Plane, within Extra more than the table's rounding.
  template <class TVisit>
  void ForFacesNear(const TVeskPlane& Plane, double Extra, TVisit&& Visit) const;
  double Height(const T3DCoordinate& P) const;
  // How far the table's heights can be off for a plane of a slightly other normal.
  double Margin(const TVeskPlane& Plane) const;
  size_t BinOf(double High) const;
  void AddWholeFaces(const TSums& Sums, const T3DCoordinate& R, TVeskSubmergedBody& Body) const;

  const TVeskSubdivisionSurface& FSurface;
  TVeskPlane FPlane;
  const TVeskShipToEarth& FFrame;
  T3DCoordinate FOrigin{};
  // The refinement's positions, which the faces' Corners index.
  const float* FPositions = nullptr;
  double FReach = 0;  // largest coordinate of any corner
  double FSpan = 0;   // largest height range of one face
  double FBottom = 0, FBinHeight = 1;
  std::vector<TSide> FSides;
  std::vector<const TVeskSubdivisionControlFace*> FTurnedFaces;  // against a neighbour
  std::unique_ptr<TFace[]> FFaces;       // by bin, in each bin as listed
  std::vector<size_t> FBinStart;         // FFaces of bin k from FBinStart[k]
  std::vector<double> FBinLow, FBinTop;  // lowest and highest top corner in each bin
  std::vector<TSums> FBelow;             // FBelow[k]: the faces of the bins below k
};
