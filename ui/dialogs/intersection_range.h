#pragma once
// The distances of a range of intersections: Start + k · step for k = 0, 1, ...
// in double, while the value is not beyond End by 1e-5 or more. The step is
// |Interval|, at least 0.0001. Each distinct Single distance comes once, so a
// range whose step is finer than the Singles near it still ends.

#include <vector>

inline constexpr int MaxIntersectionRangeValues = 10001;

// False, with Distances empty, when the range would hold more than
// MaxIntersectionRangeValues values.
bool IntersectionRange(float Start, float End, float Interval, std::vector<float>& Distances);
