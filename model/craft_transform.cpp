// The whole model moved or scaled, everything that belongs to the hull carried
// along, and the question whether the markers go too.

#include <cmath>
#include <memory>
#include <stdexcept>

#include "foundation/message_dialog.h"
#include "foundation/user_strings.h"
#include "geometry/subdivision/surface.h"
#include "model/craft.h"
#include "model/craft_attachment.h"
#include "model/craft_base.h"
#include "model/hydrostatic_calc_link.h"
#include "model/intersection.h"
#include "model/project_settings.h"

namespace {

// A locked point moves only while the whole model moves; it is locked again even
// when the move fails.
class TUnlockedPoint {
public:
  explicit TUnlockedPoint(TVeskSubdivisionControlPoint* Point) : FPoint(Point), FWasLocked(Point->FGetLocked()) {
    FPoint->FSetLocked(false);
  }
  ~TUnlockedPoint() { FPoint->FSetLocked(FWasLocked); }
  TUnlockedPoint(const TUnlockedPoint&) = delete;
  TUnlockedPoint& operator=(const TUnlockedPoint&) = delete;

private:
  TVeskSubdivisionControlPoint* FPoint;
  bool FWasLocked;
};

template <class TChange>
void ChangeEveryPoint(const TVeskSubdivisionSurface& Surface, bool IncludeLocked, TChange&& Change) {
  for (TVeskSubdivisionControlPoint* Point : Surface.ControlPoints()) {
    if (Point->FGetLocked() && !IncludeLocked) continue;
    TUnlockedPoint Unlocked(Point);
    Point->FSetCoordinate(Change(Point->FGetCoordinate()));
  }
}

// A plane a·x + b·y + c·z + d = 0 through the moved points: d less the normal's
// share of the move, rounded once (for a station exactly d - dx, for a diagonal
// d - 0.70710677·(dy + dz)).
void MovePlane(TVeskPlane& Plane, const T3DCoordinate& V) {
  const long double Share = static_cast<long double>(Plane.a) * V.X + static_cast<long double>(Plane.b) * V.Y +
                            static_cast<long double>(Plane.c) * V.Z;
  Plane.d = static_cast<float>(Plane.d - Share);
}

// What the plane constant of an intersection kind is multiplied by. A diagonal
// stays a diagonal only while y and z scale alike; otherwise it keeps its plane
// (and then cuts the scaled hull elsewhere).
float PlaneFactor(uint8_t Kind, const T3DCoordinate& F) {
  switch (Kind) {
    case fiStation: return F.X;
    case fiButtock: return F.Y;
    case fiWaterline: return F.Z;
    default: return F.Y == F.Z ? F.Y : 1.0f;
  }
}

}  // namespace

bool ScaleFactorsValid(const T3DCoordinate& Factors) {
  for (const float F : {Factors.X, Factors.Y, Factors.Z})
    if (!std::isfinite(F) || F == 0.0f) return false;
  return true;
}

bool TVeskCraft::AskAdjustMarkers() {
  if (Markers.Count() == 0) return false;
  return ShowMessageDialog(Userstring(180) + "?", mtInformation, {mbYes, mbNo}) == mrYes;
}

void TVeskCraft::MoveWholeModel(const T3DCoordinate& Vector, bool IncludeLocked, bool AdjustMarkers) {
  ChangeEveryPoint(*FSurface, IncludeLocked, [&](const T3DCoordinate& P) { return AddVector(P, Vector); });
  if (!FProjectSettings->GetDefaultSplitSection())
    FProjectSettings->SetSplitSectionLocation(FProjectSettings->GetStoredSplitSectionLocation() + Vector.X);
  FProjectSettings->SetDraft(FProjectSettings->GetDraft() + Vector.Z);
  for (TVeskCraftBase* Item : CriticalPoints) Item->Move(Vector);
  for (const std::unique_ptr<TVeskCraftAttachment>& Attachment : FAttachments) Attachment->Move(Vector);
  for (TVeskCraftBase* Item : WindSilhouettes) Item->Move(Vector);
  if (AdjustMarkers)
    for (TVeskCraftBase* Item : Markers) Item->Move(Vector);
  for (TFasterList<TVeskIntersection>* List : {&Stations, &Buttocks, &Waterlines, &Diagonals})
    for (TVeskIntersection* Intersection : *List) MovePlane(Intersection->Plane, Vector);
  SetActiveControlPoint(FActiveControlPoint);
  InvalidateHydrostatics();
  SetBuild(false);
  SetFileChanged(true);
  ZoomExtents();
}

void TVeskCraft::ScaleWholeModel(const T3DCoordinate& Factors, bool IncludeLocked, bool AdjustMarkers) {
  if (!ScaleFactorsValid(Factors)) throw std::invalid_argument(ScaleFactorsZeroText);
  ChangeEveryPoint(*FSurface, IncludeLocked, [&](const T3DCoordinate& P) {
    return SetCoordinate(P.X * Factors.X, P.Y * Factors.Y, P.Z * Factors.Z);
  });
  if (static_cast<long double>(Factors.X) * Factors.Y * Factors.Z < 0)
    for (TVeskSubdivisionControlFace* Face : FSurface->ControlFaces()) Face->FlipNormal();
  FProjectSettings->Scale(Factors);
  for (TVeskCraftBase* Item : CriticalPoints) Item->Scale(Factors);
  for (const std::unique_ptr<TVeskCraftAttachment>& Attachment : FAttachments) Attachment->Scale(Factors);
  for (TVeskCraftBase* Item : WindSilhouettes) Item->Scale(Factors);
  if (AdjustMarkers)
    for (TVeskCraftBase* Item : Markers) Item->Scale(Factors);
  for (TFasterList<TVeskIntersection>* List : {&Stations, &Buttocks, &Waterlines, &Diagonals})
    for (TVeskIntersection* Intersection : *List)
      Intersection->Plane.d *= PlaneFactor(Intersection->IntersectionType, Factors);
  SetActiveControlPoint(FActiveControlPoint);
  for (TVeskHydrostaticCalcBase* Calc : FHydrostaticCalcs) {
    Calc->SetDraft(std::fabs(Calc->GetDraft() * Factors.Z));
    Calc->SetTrim(Calc->GetTrim() * Factors.Z);
    Calc->SetCalculated(false);
  }
  SetBuild(false);
  SetFileChanged(true);
  ZoomExtents();
}
