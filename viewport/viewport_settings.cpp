// The view record of a viewport inside the model file and the undo snapshots.

#include <cmath>

#include "foundation/file_buffer.h"
#include "viewport/viewport.h"

namespace {

// Limits of a sound record. Anything outside them (a damaged or foreign file)
// would give a view that is unusable or whose arithmetic overflows.
constexpr float MaxCoordinate = 1e9f;
constexpr float MaxAngle = 1e5f;
constexpr float MinZoom = 1e-6f;
constexpr float MaxZoom = 1e7f;
constexpr int32_t MaxPan = 100000000;

struct TViewRecord {
  T3DCoordinate Min, Max;
  int32_t ViewType = 0;
  float Angle = 0, Elevation = 0;
  int32_t Mode = 0;
  int32_t PanX = 0, PanY = 0;
  float Zoom = 0;
};

bool SoundCoordinate(const T3DCoordinate& P) {
  for (float V : {P.X, P.Y, P.Z})
    if (!std::isfinite(V) || std::fabs(V) > MaxCoordinate) return false;
  return true;
}

bool SoundRecord(const TViewRecord& R) {
  return SoundCoordinate(R.Min) && SoundCoordinate(R.Max) && R.Min.X <= R.Max.X && R.Min.Y <= R.Max.Y &&
         R.Min.Z <= R.Max.Z && R.ViewType >= fvBodyplan && R.ViewType <= fvPerspective && R.Mode >= vmWireFrame &&
         R.Mode <= vmSmooth && std::isfinite(R.Angle) && std::fabs(R.Angle) <= MaxAngle &&
         std::isfinite(R.Elevation) && std::fabs(R.Elevation) <= MaxAngle && std::isfinite(R.Zoom) &&
         R.Zoom >= MinZoom && R.Zoom <= MaxZoom && std::abs(static_cast<int64_t>(R.PanX)) <= MaxPan &&
         std::abs(static_cast<int64_t>(R.PanY)) <= MaxPan;
}

}  // namespace

void TVeskViewport::SaveSettings(TVeskFileBuffer& Buffer) const {
  Buffer.WriteCoordinate(FMin);
  Buffer.WriteCoordinate(FMax);
  Buffer.WriteInt32(FViewType);
  Buffer.WriteSingle(FAngle);
  Buffer.WriteSingle(FElevation);
  Buffer.WriteInt32(FViewportMode);
  Buffer.WriteInt32(FPan.X);
  Buffer.WriteInt32(FPan.Y);
  Buffer.WriteSingle(FZoom);
}

void TVeskViewport::ResetView() {
  FViewType = fvPerspective;
  FAngle = FElevation = 20;
  FViewportMode = vmWireFrame;
  FZoom = 1;
  FPan = TPoint{0, 0};
  RefreshRotation();
}

void TVeskViewport::LoadSettings(TVeskFileBuffer& Buffer) {
  TViewRecord R;
  Buffer.ReadCoordinate(R.Min);
  // A short record is told once: the buffer's coordinate read would tell it again,
  // the other reads are silent past the end.
  if (Buffer.Position() <= Buffer.Count()) Buffer.ReadCoordinate(R.Max);
  Buffer.ReadInt32(R.ViewType);
  Buffer.ReadSingle(R.Angle);
  Buffer.ReadSingle(R.Elevation);
  Buffer.ReadInt32(R.Mode);
  Buffer.ReadInt32(R.PanX);
  Buffer.ReadInt32(R.PanY);
  Buffer.ReadSingle(R.Zoom);
  const bool Sound = !Buffer.ReadError() && SoundRecord(R);

  if (Sound) {
    FMin = R.Min;
    FMax = R.Max;
    FViewType = static_cast<TVeskViewType>(R.ViewType);
    FAngle = R.Angle;
    FElevation = R.Elevation;
    FViewportMode = static_cast<TVeskViewportmode>(R.Mode);
    RefreshRotation();
  } else {
    ResetView();
  }
  for (TVeskScrollBar* ScrollBar : {FHorScrollbar, FVertScrollbar}) {
    if (!ScrollBar) continue;
    SyncScrollBar(ScrollBar, ScrollBar == FHorScrollbar ? FAngle : FElevation);
    ScrollBar->SetVisible(FViewType == fvPerspective);
  }
  if (OnRequestBackgroundImage) OnRequestBackgroundImage(this);
  if (!Sound) {
    // The stored box is not trusted either: show the owner's extents when it has any.
    InitializeViewport(FMin, FMax);
    ZoomExtents();
    return;
  }
  InitializeViewport(FMin, FMax);
  FPan = TPoint{R.PanX, R.PanY};
  FZoom = R.Zoom;
}
