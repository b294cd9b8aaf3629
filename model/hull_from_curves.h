#pragma once
// Lofting a hull from station or chine curves (TVeskCraft::LoftStations): the
// checks that come before the model is touched.

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/faster_list.h"

class TVeskSpline;
class TVeskMatrix;

// Empty when N points per curve can be lofted through Curves, else the reason to
// tell the user: fewer than 3 points, fewer than 2 curves, or a curve without two
// distinct finite points.
std::string LoftProblem(int32_t N, const TFasterList<TVeskSpline>& Curves);

// The inverse of the N x N limit mask of points along a crease or a regular row
// (1/6, 2/3, 1/6, the ends held): it maps the points a row of control points is to
// pass through onto those control points. nullptr when it cannot be inverted.
std::unique_ptr<TVeskMatrix> CreaseInterpolationInverse(int N);
