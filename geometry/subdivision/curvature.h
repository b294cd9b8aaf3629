#pragma once
// The Gaussian curvature of the refined points as the curvature and developability
// views read it: the surface keeps one value per refined point (the angle defect
// in degrees) in the order of its reference-sorted point list.

class TVeskSubdivisionSurface;
class TVesksubdivisionPoint;

// The stored value of a refined point; 0 for a point the values do not cover
// (values not computed, or a point that is not in the surface's refined list).
float GaussCurvatureOf(const TVeskSubdivisionSurface& Surface, const TVesksubdivisionPoint* P);

// Where a value lies on the curvature spectrum: 0.5 for a flat point, toward 0
// (red) for the largest positive value MaxValue, toward 1 (violet) for the most
// negative value MinValue. The tenth root spreads the small values that make up
// most of a hull over the scale. Always within 0 .. 1.
float CurvatureSpectrumFraction(float Value, float MaxValue, float MinValue);
