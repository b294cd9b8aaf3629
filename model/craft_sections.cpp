// The station curves as the section-based exports describe the hull.

#include "geometry/curves/curve_join.h"
#include "geometry/curves/spline.h"
#include "model/craft.h"
#include "model/intersection.h"

namespace {

// Points below the centre plane go onto it; the ends stay smooth ends.
void ClampToCentrePlane(TVeskSpline& Curve, bool CloseAtCentreline) {
  const int32_t Last = Curve.FGetNumberOfPoints() - 1;
  if (Last < 0) return;
  if (CloseAtCentreline && Curve.FGetPoint(Last).Y != 0) {
    T3DCoordinate Closing = Curve.FGetPoint(Last);
    Closing.Y = 0;
    Curve.Add(Closing);
    Curve.FSetKnuckle(Last, true);
  }
  const int32_t Count = Curve.FGetNumberOfPoints();
  for (int32_t I = 0; I < Count; ++I) {
    T3DCoordinate P = Curve.FGetPoint(I);
    if (P.Y >= 0) continue;
    P.Y = 0;
    Curve.FSetPoint(I, P);
    if (I > 0 && I < Count - 1) Curve.FSetKnuckle(I, true);
  }
}

}  // namespace

void TVeskCraft::CollectStationCurves(std::vector<std::unique_ptr<TVeskSpline>>& List, bool CloseAtCentreline) {
  for (TVeskIntersection* Station : Stations) {
    if (!Station->GetBuild()) Station->Rebuild();
    std::vector<std::unique_ptr<TVeskSpline>> Pieces;
    for (const TVeskSpline* Curve : Station->Items) {
      auto Copy = std::make_unique<TVeskSpline>();
      Copy->Assign(*Curve);
      if (Copy->FGetNumberOfPoints() > 1 && Copy->Value(1).Z < Copy->Value(0).Z) Copy->Invert();
      Pieces.push_back(std::move(Copy));
    }
    if (Pieces.size() > 1) JoinCurves(true, Pieces, 0.01f);
    for (std::unique_ptr<TVeskSpline>& Piece : Pieces) {
      ClampToCentrePlane(*Piece, CloseAtCentreline);
      List.push_back(std::move(Piece));
    }
  }
}
