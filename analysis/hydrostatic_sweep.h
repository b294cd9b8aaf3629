#pragma once
// The submerged body over a range of drafts at one trim and heel. Every refined
// face of the hydrostatic layers is integrated once, against a fixed origin, into
// a table sorted by the height of its highest corner above the waterplane's
// direction; for a draft the faces wholly below the water come from prefix sums,
// moved to the draft's reference point in closed form, and only the faces the
// waterplane crosses are cut, exactly as TVeskSubmergedIntegrator cuts them.
// The result is that integrator's for the same waterplane, up to rounding.

#include <cstddef>
#include <vector>

#include "analysis/hydrostatic_volume.h"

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

  size_t FaceCount() const { return FFaces.size(); }

private:
  struct TFace {
    const TVeskSubdivisionFace* Face;
    bool Mirror;
    long double Low, High;  // heights of the lowest and highest corner
  };
  // What the faces up to an entry add, against the origin.
  struct TSums {
    long double Volume = 0, WettedSurface = 0;
    long double VolumeCentre[3] = {0, 0, 0};  // of volume × corner sum
    long double Area[3] = {0, 0, 0};          // vector area
    long double AreaCentre[3][3] = {};        // of area[j] × corner sum[i]
    bool Boxed = false;
    T3DCoordinate EarthMin{}, EarthMax{}, ShipMin{}, ShipMax{};
  };
  struct TSide {
    const TVeskSubdivisionLayer* Layer;
    bool Mirror;
  };
  void AddSide(const TVeskSubdivisionLayer& Layer, bool Mirror);
  void AddToSums(const TFace& Face, TSums& Sums) const;
  long double Height(const T3DCoordinate& P) const;

  TVeskPlane FPlane;
  const TVeskShipToEarth& FFrame;
  // How far the table's heights can be off for a plane of a slightly other normal.
  long double Margin(const TVeskPlane& Plane) const;

  T3DCoordinate FOrigin{};
  long double FReach = 0;  // largest coordinate of any corner
  std::vector<TSide> FSides;
  std::vector<const TVeskSubdivisionControlFace*> FTurnedFaces;  // against a neighbour
  std::vector<TFace> FFaces;  // by their highest corner
  std::vector<TSums> FPrefix;  // FPrefix[k]: the first k faces
};
