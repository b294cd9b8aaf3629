// Adding stations, buttocks, waterlines and diagonals: the way the importers, the
// new-model command and the intersections dialog add them.

#include <cmath>
#include <memory>

#include "editing/edit.h"
#include "model/craft.h"
#include "model/intersection.h"

namespace {

// The plane of a kind at a distance; a diagonal at distance d is y + z = d.
TVeskPlane IntersectionPlane(TVeskIntersectionType Kind, float Distance) {
  const float Diagonal = static_cast<float>(1.0L / std::sqrt(2.0L));
  switch (Kind) {
    case fiStation: return TVeskPlane{1, 0, 0, -Distance};
    case fiButtock: return TVeskPlane{0, 1, 0, -Distance};
    case fiWaterline: return TVeskPlane{0, 0, 1, -Distance};
    default: return TVeskPlane{0, Diagonal, Diagonal, static_cast<float>(-Distance / std::sqrt(2.0L))};
  }
}

}  // namespace

TVeskIntersection* TVeskEdit::AddIntersection(TVeskIntersectionType Kind, float Distance) {
  const TFasterList<TVeskIntersection>* List = Model.IntersectionList(Kind);
  if (!List) return nullptr;
  const TVeskPlane Plane = IntersectionPlane(Kind, Distance);
  for (const TVeskIntersection* Existing : *List)
    if (std::fabs(Existing->Plane.d - Plane.d) < 1e-5f) return nullptr;
  auto Intersection = std::make_unique<TVeskIntersection>(&Model);
  Intersection->IntersectionType = Kind;
  Intersection->Plane = Plane;
  Intersection->Rebuild();
  if (Intersection->GetCount() == 0) return nullptr;
  TVeskIntersection* Added = Intersection.release();
  InsertIntersection(Added);
  Added->DrawInAllViewports();
  return Added;
}

void TVeskEdit::InsertIntersection(TVeskIntersection* Intersection) {
  TFasterList<TVeskIntersection>* List = Model.IntersectionList(Intersection->IntersectionType);
  if (!List) return;
  auto Key = [&](int Index) { return -List->GetItem(Index)->Plane.d; };
  // On a list in strictly ascending order the exchange pass below only moves the
  // new item in before the first farther one; that is done at once, so that adding
  // many planes stays quadratic at worst.
  bool Ascending = true;
  for (int i = 1; i < List->Count() && Ascending; ++i) Ascending = Key(i - 1) < Key(i);
  if (Ascending) {
    int Position = List->Count();
    while (Position > 0 && Key(Position - 1) > -Intersection->Plane.d) --Position;
    List->Insert(Position, Intersection);
    return;
  }
  // Every later item nearer than the one at a position changes places with it.
  List->Add(Intersection);
  for (int i = 0; i + 1 < List->Count(); ++i)
    for (int j = i + 1; j < List->Count(); ++j)
      if (Key(j) < Key(i)) List->Exchange(i, j);
}
