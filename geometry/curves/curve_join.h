#pragma once
// Chaining curves end to end: the pieces of an intersection or of an imported
// outline come as many open curves whose ends meet; these routines join them
// into as few curves as the ends allow.

#include <memory>
#include <vector>

#include "geometry/curves/polyline.h"
#include "geometry/curves/spline.h"

// For each open spline (two points or more, ends apart) in list order, the other
// open spline with the nearest end is joined to it when the squared end distance
// is below Tolerance, or whenever Force is set; the joined spline leaves the list.
// Ends within the tolerance become one point; a forced join across a larger gap
// keeps both end points. Scanning starts again after every join and ends when a
// pass joins nothing.
void JoinCurves(bool Force, std::vector<std::unique_ptr<TVeskSpline>>& List, float Tolerance);
// The same for polylines; of two candidates equally near the shorter one wins.
void JoinPolyLines(bool Force, std::vector<std::unique_ptr<TVeskPolyLine>>& List, float Tolerance);
