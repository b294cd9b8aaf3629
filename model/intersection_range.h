#pragma once
// A range of stations, buttocks, waterlines or diagonals: the distances from a
// start to an end by an interval, as the intersections dialog adds them.

#include <functional>
#include <vector>

class TVeskCraft;

// More distances than this are refused: the user mistyped the interval.
inline constexpr int IntersectionRangeLimit = 10001;

// Start + k * step for k = 0, 1, ..., computed in double (adding a Single step
// stalls once the distance is large: 3000 + 0.0001 is 3000 again), step = the
// interval's magnitude but at least 0.0001, up to the first distance beyond End
// by 1e-5 or more. Each distinct Single distance comes once. False, with no
// distances, when the range holds more than IntersectionRangeLimit values or a
// bound is no finite number.
bool IntersectionRangeDistances(float Start, float End, float Interval, std::vector<float>& Distances);

// Hands every distance of the range to AddOne while the model's progress bar
// steps along (and is empty again afterwards, however the loop ends). False, and
// nothing added, when the range is refused; the caller tells the user
// (user text 222 + "!").
bool AddIntersectionRange(const TVeskCraft& Model, float Start, float End, float Interval,
                          const std::function<void(float Distance)>& AddOne);
