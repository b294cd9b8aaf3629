#pragma once
// Lofting a hull from station or chine curves (TVeskCraft::LoftStations): the
// checks that come before the model is touched.

#include <cstdint>
#include <string>

#include "foundation/faster_list.h"

class TVeskSpline;

// Empty when N points per curve can be lofted through Curves, else the reason to
// tell the user: fewer than 3 points, fewer than 2 curves, or a curve without two
// distinct finite points.
std::string LoftProblem(int32_t N, const TFasterList<TVeskSpline>& Curves);
