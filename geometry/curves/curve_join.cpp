#include "geometry/curves/curve_join.h"

#include <array>

namespace {

// Which ends meet: the first or last point of the curve being extended, with
// the first or last point of the candidate.
enum TJoinCase { jcFirstFirst = 0, jcFirstLast = 1, jcLastFirst = 2, jcLastLast = 3 };

bool Open(TVeskCurve& C) {
  const int32_t n = C.FGetNumberOfPoints();
  return n >= 2 && PointDistance(C.FGetPoint(0), C.FGetPoint(n - 1)) >= 1e-5f;
}

struct TCandidate {
  int Index = -1;
  float Distance = 0;
  TJoinCase Case = jcFirstFirst;
  long double Length = 0;
};

// The nearest meeting of two ends, the first of equal ones in case order.
std::pair<float, TJoinCase> NearestEnds(TVeskCurve& S, TVeskCurve& C) {
  const T3DCoordinate s0 = S.FGetPoint(0), s1 = S.FGetPoint(S.FGetNumberOfPoints() - 1);
  const T3DCoordinate c0 = C.FGetPoint(0), c1 = C.FGetPoint(C.FGetNumberOfPoints() - 1);
  const std::array<float, 4> d{SquaredDistance(s0, c0), SquaredDistance(s0, c1), SquaredDistance(s1, c0),
                               SquaredDistance(s1, c1)};
  int best = 0;
  for (int k = 1; k < 4; ++k) {
    if (d[k] < d[best]) best = k;
  }
  return {d[best], static_cast<TJoinCase>(best)};
}

// Repeats the first or the last point; the copy is the one a join leaves out
// (it is no knuckle, so the joint does not become one).
void DoubleEnd(TVeskCurve& C, bool First) {
  if (First) C.InsertPoint(0, C.FGetPoint(0));
  else C.Add(C.FGetPoint(C.FGetNumberOfPoints() - 1));
}

// Joining keeps the curve's own joint point; a start join reverses the
// candidate when their first points meet, an end join when their last points do.
template <class TCurveType, class TJoin>
void JoinChains(bool Force, std::vector<std::unique_ptr<TCurveType>>& List, float Tolerance, bool StopWhenTouching,
                bool PreferShorter, TJoin Join) {
  bool joined = true;
  while (joined) {
    joined = false;
    for (size_t i = 0; i < List.size() && !joined; ++i) {
      TCurveType& S = *List[i];
      if (!Open(S)) continue;
      TCandidate best;
      for (size_t j = 0; j < List.size(); ++j) {
        if (j == i || !Open(*List[j])) continue;
        const auto [distance, joinCase] = NearestEnds(S, *List[j]);
        const bool closer = best.Index < 0 || distance < best.Distance;
        const long double length = PreferShorter ? List[j]->ChordLength(0, 1) : 0;
        const bool shorterTie = PreferShorter && best.Index >= 0 && distance == best.Distance && length < best.Length;
        if (closer || shorterTie) best = {static_cast<int>(j), distance, joinCase, length};
        if (StopWhenTouching && best.Distance < 1e-5f) break;
      }
      const bool meeting = best.Distance < Tolerance;
      if (best.Index < 0 || !(meeting || Force)) continue;
      // Ends that meet are one point; a forced join across a gap keeps both,
      // so the joined curve still passes through every point it had.
      TCurveType widened;
      if (!meeting) {
        widened.Assign(*List[static_cast<size_t>(best.Index)]);
        const bool firstMeets = best.Case == jcFirstFirst || best.Case == jcLastFirst;
        DoubleEnd(widened, firstMeets);
      }
      const TCurveType& other = meeting ? *List[static_cast<size_t>(best.Index)] : widened;
      const int32_t end = S.FGetNumberOfPoints();
      switch (best.Case) {
        case jcFirstFirst: Join(S, 0, true, other); break;
        case jcFirstLast: Join(S, 0, false, other); break;
        case jcLastFirst: Join(S, end, false, other); break;
        case jcLastLast: Join(S, end, true, other); break;
      }
      List.erase(List.begin() + best.Index);
      joined = true;
    }
  }
}

}  // namespace

void JoinCurves(bool Force, std::vector<std::unique_ptr<TVeskSpline>>& List, float Tolerance) {
  JoinChains(Force, List, Tolerance, true, false,
             [](TVeskSpline& S, int32_t Index, bool Invert, const TVeskSpline& Other) {
               S.InsertSpline(Index, Invert, Other);
             });
}

void JoinPolyLines(bool Force, std::vector<std::unique_ptr<TVeskPolyLine>>& List, float Tolerance) {
  JoinChains(Force, List, Tolerance, false, true,
             [](TVeskPolyLine& S, int32_t Index, bool Invert, const TVeskPolyLine& Other) {
               S.InsertPolyLine(Index, Invert, Other);
             });
}
