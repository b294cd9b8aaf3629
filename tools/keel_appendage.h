#pragma once
// TVeskKeelAppendage: the computing part of the keel and rudder wizard. From a
// planform shape, its main dimensions and a wing section it builds the closed
// planform outline, a grid of section points (row 0 at the tip, the last row at
// the root, column 0 at the nose), the appendage's volume, wetted area, planform
// properties and an estimate of lift and induced drag; and it turns the grid
// into control points and faces of a new layer.
//
// The planform lies in y = 0 with the root in z = 0 and the tip at z = -span;
// the grid holds the side y >= 0, the other side is its mirror image.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/vector_math.h"
#include "geometry/curves/spline.h"
#include "tools/wing_sections.h"

class TVeskSubdivisionSurface;

enum TVeskPlanformShape { psTrapezoidal = 0, psSemiEllipse, psQuarterEllipse, psStraightQuarterChord };

// Typed counts beyond these would only exhaust memory.
inline constexpr int KeelMaxVerticalPoints = 100;
inline constexpr int KeelMaxHorizontalPoints = 250;

// Typed point counts within what the appendage can be built with.
inline int KeelVerticalPoints(int Typed) { return std::clamp(Typed, 2, KeelMaxVerticalPoints); }
inline int KeelHorizontalPoints(int Typed) { return std::clamp(Typed, 3, KeelMaxHorizontalPoints); }

struct TVeskKeelInputs {
  TVeskPlanformShape Shape = psTrapezoidal;
  float RootChord = 2.0f;
  float TipChord = 1.0f;
  float DeltaTip = 0.1f;
  float Span = 1.0f;
  int VerticalPoints = 6;     // nV, 2 .. KeelMaxVerticalPoints
  int HorizontalPoints = 15;  // nH, 3 .. KeelMaxHorizontalPoints
  int Compression = 0;        // 0 .. CompressionMaximum
  static constexpr int CompressionMaximum = 20;
};

struct TVeskKeelProperties {
  float CentroidX = 0, CentroidZ = 0;  // of the planform
  float Span = 0;
  float PlanformArea = 0;
  float MeanChord = 0;
  float GeometricAspectRatio = 0;
  float EffectiveAspectRatio = 0;
  float Volume = 0;
  float MomentX = 0, MomentY = 0, MomentZ = 0;  // volume moments
  float WettedArea = 0;
  float MaxHalfThickness = 0;
};

// One point of the lift and drag estimate.
struct TVeskKeelCoefficients {
  float Angle = 0;  // degrees
  float Lift = 0;
  float Drag = 0;
};

using TVeskKeelGrid = std::vector<TVeskCoordinateArray>;

class TVeskKeelAppendage {
public:
  // Recomputes outline, grid, properties and coefficients; Section is the
  // wing section the rows are shaped with.
  void Rebuild(const TVeskKeelInputs& Inputs, const TNacaRecord& Section);

  // A new layer named LayerName in Color holding the appendage's control points
  // and faces, both halves, closed at tip and root.
  void BuildSurface(TVeskSubdivisionSurface& Surface, const std::string& LayerName, TColor Color) const;

  TVeskSpline& Outline() { return FOutline; }
  const TVeskKeelGrid& Grid() const { return FGrid; }
  const TVeskKeelProperties& Properties() const { return FProperties; }
  // 46 points from 0 to 15 degrees; empty while the effective aspect ratio is not above 0.
  const std::vector<TVeskKeelCoefficients>& Coefficients() const { return FCoefficients; }

private:
  void BuildOutline(const TVeskKeelInputs& Inputs);
  void BuildGrid(const TVeskKeelInputs& Inputs, const TNacaRecord& Section);
  void RowChord(int Row, float Depth, const TVeskKeelInputs& Inputs, float& Chord, float& Start);
  void IntegrateVolume();
  void IntegratePlanform();
  void EstimateCoefficients();

  TVeskSpline FOutline;
  TVeskKeelGrid FGrid;
  TVeskKeelProperties FProperties;
  std::vector<TVeskKeelCoefficients> FCoefficients;
  TVeskPlanformShape FShape = psTrapezoidal;
};
