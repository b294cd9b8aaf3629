#pragma once
// The arithmetic of the hull-form transformation, free of the model and of any
// window: integrating a curve of sectional areas, Lackenby's coefficients of a
// half body, the change of prismatic coefficient each half body needs for a
// change of the whole body's prismatic coefficient and centre of buoyancy, and
// where a station moves for it. Lengths along a half body are fractions of its
// length measured from the split section, so one set of formulas serves the aft
// and the fore body.

#include <vector>

#include "foundation/vector_math.h"

// Weights of Simpson's rule for unequally spaced ordinates, so that the integral
// of f over X is the sum of W_i f(X_i). The rule takes the intervals in pairs; a
// last single interval is left out, and a pair no wider than 1e-6 counts nothing.
// The middle ordinate of a pair is held away from the ends (1 % of the pair's
// width), where the weights of the rule would grow without bound.
std::vector<double> SimpsonWeights(const std::vector<double>& X);

// A body from its sectional areas A at the positions X: its volume, the x of its
// centroid and its radius of gyration about x = Origin (both 0 without volume).
struct TVeskAreaCurveIntegrals {
  double Volume = 0;
  double Centroid = 0;
  double Gyradius = 0;
};
TVeskAreaCurveIntegrals IntegrateAreaCurve(const std::vector<double>& X, const std::vector<double>& A, double Origin);

// One half body, aft or fore of the split section, as the transformation sees it
// (single precision, as the values are shown and stored).
struct TVeskHalfBody {
  float Volume = 0;
  float Centroid = 0;  // x
  float PrismaticCoefficient = 0;
  float Length = 0;
  float Beam = 0;
  // About the split section.
  float RadiusOfGyration = 0;
  // Lackenby's quantities: the fraction of parallel middle body and its change
  // (the transformation keeps both 0), the coefficients A, B and C and the change
  // of prismatic coefficient.
  float P = 0;
  float A = 0;
  float B = 0;
  float C = 0;
  float DCp = 0;
  float DP = 0;
};

// Lackenby's A, B and C of a half body whose centroid and radius of gyration lie
// CentroidFraction and GyradiusFraction of its length from the split section.
void LackenbyCoefficients(TVeskHalfBody& Body, double CentroidFraction, double GyradiusFraction);

// The changes of prismatic coefficient of the two half bodies that change the
// whole body's prismatic coefficient Cp by DCp and move its centre of buoyancy
// by DC, with C the present centre; both centres are fractions of half the
// length, positive forward of the split section. False (and nothing set) when
// the two bodies' B add up to 0.
bool LackenbyChanges(TVeskHalfBody& Aft, TVeskHalfBody& Fore, double Cp, double DCp, double C, double DC);

// Where a station at the fraction T of the body's length from the split section
// goes for the body's change of prismatic coefficient.
double LackenbyShift(const TVeskHalfBody& Body, double T);

// The factor by which the transformation over-relaxes the shift of the centre of
// buoyancy: 2.5 at the start of each transformation, then g := g^0.9 before every
// step, so that it falls toward 1 as the steps become small.
class TVeskRelaxation {
public:
  double Next();
  double Factor() const { return FFactor; }

private:
  double FFactor = 2.5;
};

// The point mapping that makes sections fuller (Factor above 1) or finer toward
// the bilge. The line through P with the given slope in its section (z = g + s y)
// runs from the centre plane to the bottom z = Min.Z, or to the side y = Max.Y
// where it reaches that first; P moves along it to Factor times its distance from
// the centre plane, at most to that end. A point on the starboard side is mapped
// as its mirror image, so both sides of a hull move alike; x never changes.
T3DCoordinate MidshipMapping(const T3DCoordinate& P, double Factor, const T3DCoordinate& Min,
                             const T3DCoordinate& Max, double Slope);
