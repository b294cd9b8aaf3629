/*
 * Places a camera around the model's box, turns model points into pixels and depths, and keeps
 * that view in step with the window, the scroll bars and the event handlers. A point is first
 * turned about the view centre into a camera frame whose X runs toward the eye, then divided by
 * its distance from the eye and scaled. InitializeViewport settles the camera distance, base scale
 * and screen centre; zoom and pan are stored apart from these and applied on top. A new angle,
 * view type, camera type or window size therefore ends in a new fit, while zooming and panning
 * just repaint.
 */
#include "viewport/viewport.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "viewport/alpha_buffer.h"
#include "viewport/background_image.h"
#include "viewport/shading.h"
#include "viewport/shading_queue.h"

namespace {

constexpr long double Pi = 3.141592653589793238462643383279502884L;
// So far away that the perspective division hardly changes a point: at Q.X = 50 the factor D / (D
// - Q.X) is about 1.0000005, so one projection formula serves the parallel views too.
constexpr float ParallelCameraDistance = 1e8f;
constexpr float MaxPerspectiveDistance = 1e5f;

long double DegToRad(long double Degrees) { return Degrees * Pi / 180.0L; }

// Ties-to-even rounding into the 32-bit pixel range. Values beyond it (a point
// projected far outside the window) are clamped instead of overflowing.
int32_t RoundToPixel(long double Value) {
  // A NaN passes through std::clamp unchanged, and converting it to an integer is undefined
  // behaviour.
  if (std::isnan(Value)) return 0;
  constexpr long double Lo = std::numeric_limits<int32_t>::min();
  constexpr long double Hi = std::numeric_limits<int32_t>::max();
  // rint rounds like nearbyint in the default ties-to-even mode, without the cost
  // of saving and restoring the floating-point environment on every pixel.
  return static_cast<int32_t>(std::rint(std::clamp(Value, Lo, Hi)));
}

// For sums of pixel values: a coordinate that RoundToPixel has already held at the 32-bit limit
// would overflow once pan and screen centre are added, so callers add in 64 bits and clamp here.
int32_t ClampToPixel(int64_t Value) {
  return static_cast<int32_t>(std::clamp<int64_t>(Value, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

// Integer division truncating toward zero, as the fitting rule wants.
int32_t Div(int32_t A, int32_t B) { return A / B; }

struct TViewPreset {
  float Angle, Elevation;
};

// The angles decide which model axes lie on the screen: 0/0 shows Y to the right and Z up, 90/0
// shows X and Z, 90/90 shows X and Y. The switch in ScreenToModel relies on these pairs, so change
// the two together.
TViewPreset ViewPreset(TVeskViewType ViewType) {
  switch (ViewType) {
    case fvBodyplan: return {0, 0};
    case fvProfile: return {90, 0};
    case fvPlan: return {90, 90};
    default: return {20, 20};
  }
}

}  // namespace

std::array<T3DCoordinate, 8> BoxCorners(const T3DCoordinate& Min, const T3DCoordinate& Max) {
  return {{{Min.X, Min.Y, Min.Z},
           {Max.X, Min.Y, Min.Z},
           {Max.X, Max.Y, Min.Z},
           {Min.X, Max.Y, Min.Z},
           {Min.X, Min.Y, Max.Z},
           {Max.X, Min.Y, Max.Z},
           {Max.X, Max.Y, Max.Z},
           {Min.X, Max.Y, Max.Z}}};
}

float CameraFocalLength(TVeskCameraType Camera) {
  switch (Camera) {
    case ftWide: return 20;
    case ftShortTele: return 90;
    case ftMediumTele: return 130;
    case ftFarTele: return 200;
    default: return 50;
  }
}

// In degrees. A longer focal length gives a narrower field: 20 gives about 60.3, 50 about 35.0 and
// 200 about 9.9.
float CameraFieldOfView(TVeskCameraType Camera) {
  return static_cast<float>(std::atan(35.0L / CameraFocalLength(Camera)) * 180.0L / Pi);
}

// The helpers are handed *this while the viewport is still being built. FBackgroundLayer takes its
// pointer from FBackgroundImage, so it must stay declared after it: members are initialised in the
// order of their declaration, not of this list.
TVeskViewport::TVeskViewport()
    : FFieldOfView(CameraFieldOfView(ftStandard)),
      FShadingPasses(CreateSoftwareShadingPasses()),
      FZBuffer(std::make_unique<TVeskZBuffer>(*this)),
      FAlphaBuffer(std::make_unique<TVeskAlphaBuffer>(*this)),
      FShadingQueue(std::make_unique<TVeskShadingQueue>(*this)),
      FBackgroundImage(std::make_unique<TVeskBackgroundImage>(*this)),
      FBackgroundLayer(FBackgroundImage.get()) {
  FFrameBitmap.SetSize(10, 10);
  TVeskLight Light;
  Light.Position = T3DCoordinate{50, 20, 2};
  Lights.push_back(Light);
  Light.Position = T3DCoordinate{50, 0, -20};
  Lights.push_back(Light);
}

// The handlers installed by BindScrollBar capture this, so they must go before the viewport does.
// The viewport does not own the bars: a bar destroyed earlier has to be unbound first by setting
// its slot to null.
TVeskViewport::~TVeskViewport() {
  if (FHorScrollbar) FHorScrollbar->OnChange = nullptr;
  if (FVertScrollbar) FVertScrollbar->OnChange = nullptr;
}

void TVeskViewport::SetShadingThreads(int Count) { FShadingQueue->SetThreads(Count); }

// Gives the number of threads in effect, not the number that was set: 0 comes back as the default
// count, and 300 as 256.
int TVeskViewport::GetShadingThreads() const { return FShadingQueue->ThreadsToUse(); }

void TVeskViewport::SetHost(TVeskViewportHost* Host) { FHost = Host; }

// Without a host the frame size stands in for the window, so a viewport with no window can still
// be fitted.
int TVeskViewport::ClientWidth() const { return FHost ? FHost->ClientWidth() : FFrameWidth; }

int TVeskViewport::ClientHeight() const { return FHost ? FHost->ClientHeight() : FFrameHeight; }

void TVeskViewport::SetFrameSize(int Width, int Height) {
  FFrameWidth = std::max(Width, 0);
  FFrameHeight = std::max(Height, 0);
}

// ---------------------------------------------------------------------------
// Camera and projection

void TVeskViewport::RefreshRotation() {
  // RotateToCamera reads these four cached values instead of the angles, so this must run after
  // each change of FAngle or FElevation and before the next projection.
  FCosAngle = static_cast<float>(std::cos(DegToRad(FAngle)));
  FSinAngle = static_cast<float>(std::sin(DegToRad(FAngle)));
  FCosElevation = static_cast<float>(std::cos(DegToRad(FElevation)));
  FSinElevation = static_cast<float>(std::sin(DegToRad(FElevation)));
}

// Turns P about the view centre, first by the angle in the XY plane, then by the elevation. In the
// result a larger X is nearer to the eye, Y runs to the right and Z up. At angle 90 and elevation
// 0 the offset (1, 0, 0) becomes (0, 1, 0): the model's X axis points right. Q is written last, so
// it may be the same object as P.
void TVeskViewport::RotateToCamera(const T3DCoordinate& P, T3DCoordinate& Q) const {
  const float DX = P.X - FViewCenter.X, DY = P.Y - FViewCenter.Y, DZ = P.Z - FViewCenter.Z;
  const float U = static_cast<float>(static_cast<long double>(DX) * FCosAngle - static_cast<long double>(DY) * FSinAngle);
  const float QX = static_cast<float>(static_cast<long double>(U) * FCosElevation + static_cast<long double>(DZ) * FSinElevation);
  const float QY = static_cast<float>(static_cast<long double>(DX) * FSinAngle + static_cast<long double>(DY) * FCosAngle);
  const float QZ = static_cast<float>(-static_cast<long double>(U) * FSinElevation + static_cast<long double>(DZ) * FCosElevation);
  Q = T3DCoordinate{QX + FViewCenter.X, QY + FViewCenter.Y, QZ + FViewCenter.Z};
}

// The exact inverse, with the sines and cosines computed afresh rather than the
// cached Single ones, so a round trip loses as little as possible.
void TVeskViewport::RotateFromCamera(const T3DCoordinate& Q, T3DCoordinate& P) const {
  const long double CA = std::cos(DegToRad(FAngle)), SA = std::sin(DegToRad(FAngle));
  const long double CE = std::cos(DegToRad(FElevation)), SE = std::sin(DegToRad(FElevation));
  const long double EX = Q.X - FViewCenter.X, EY = Q.Y - FViewCenter.Y, EZ = Q.Z - FViewCenter.Z;
  // Undoing the elevation first gives back the value RotateToCamera calls U; the angle is then
  // undone from H and EY.
  const long double H = EX * CE - EZ * SE;
  P.X = static_cast<float>(H * CA + EY * SA + FViewCenter.X);
  P.Y = static_cast<float>(-H * SA + EY * CA + FViewCenter.Y);
  P.Z = static_cast<float>(EX * SE + EZ * CE + FViewCenter.Z);
}

// The eye sits at X = D and looks toward smaller X. A point in the plane Q.X = 0 keeps its size
// and nearer ones grow: with D = 100 and Q.Y = 10, U is 10 at Q.X = 0 and 100 * 10 / 50 = 20 at
// Q.X = 50. There is no check for Q.X equal to D here; ProjectToScreen makes its own beforehand.
void TVeskViewport::ProjectCamera(const T3DCoordinate& Q, float Factor, TVeskProjectedVertex& V) const {
  const long double D = FCameraLocation.X;
  const float Den = static_cast<float>(D - Q.X);
  const float U = static_cast<float>(D * Q.Y / Den);
  const float W = static_cast<float>(D * Q.Z / Den);
  const long double ZS = static_cast<long double>(FZoom) * FScale;
  V.X = ClampToPixel(static_cast<int64_t>(RoundToPixel(ZS * U)) + FPan.X + FScreenCenter.X);
  // Subtracted because screen rows count downward while the camera frame's Z points up.
  V.Y = ClampToPixel(static_cast<int64_t>(FPan.Y) + FScreenCenter.Y - RoundToPixel(ZS * W));
  // Divided by Den like U and W, and still rising with Q.X in front of the eye, so larger means
  // nearer. The next step maps DepthFar to 0 and DepthNear to 1.
  const float Depth = static_cast<float>(D * Factor * Q.X / Den);
  V.Depth = static_cast<float>((static_cast<long double>(Depth) - DepthFar) / (static_cast<long double>(DepthNear) - DepthFar));
  V.Point = Q;
}

void TVeskViewport::ProjectToScreen(const T3DCoordinate& P, TPoint& Point) const {
  T3DCoordinate Q;
  RotateToCamera(P, Q);
  // A point level with the eye has no projection. Callers get pixel (0, 0), which they cannot tell
  // from a point that really lands there.
  if (FCameraLocation.X - Q.X == 0) {
    Point = TPoint{0, 0};
    return;
  }
  TVeskProjectedVertex V;
  ProjectCamera(Q, 1, V);
  Point = TPoint{V.X, V.Y};
}

TPoint TVeskViewport::ProjectToScreen(const T3DCoordinate& P) const {
  TPoint Result;
  ProjectToScreen(P, Result);
  return Result;
}

void TVeskViewport::ProjectWithDepth(const T3DCoordinate& P, TVeskProjectedVertex& V) const {
  ProjectWithDepthOffset(P, V, 1);
}

// Factor scales the depth value before it is normalised and leaves the pixel alone. Above 1 it
// brings a positive depth value nearer but pushes a negative one farther away.
void TVeskViewport::ProjectWithDepthOffset(const T3DCoordinate& P, TVeskProjectedVertex& V, float Factor) const {
  T3DCoordinate Q;
  RotateToCamera(P, Q);
  ProjectCamera(Q, Factor, V);
}

// A pixel stands for a whole line of sight, so the point is taken where that line meets the
// camera-frame plane X = FMax.X. In the three flat views the result is the pair of model
// coordinates seen on the screen; in other views it is the unscaled position on the screen plane,
// not a model point.
void TVeskViewport::ScreenToModel(const TPoint& Point, float& U, float& V) const {
  const float S = FZoom * FScale;
  if (S < 1e-6f) {
    U = V = 0;
    return;
  }
  const float A = static_cast<float>(static_cast<long double>(Point.X - FPan.X - FScreenCenter.X) / S);
  const float B = static_cast<float>(static_cast<long double>(Point.Y - FPan.Y - FScreenCenter.Y) / -S);
  const long double D = FCameraLocation.X;
  // Reverses the perspective division: from U = D * Y / (D - X) follows Y = U * (D - X) / D. With
  // D = 100 and X = 50, an A of 20 gives back Y = 10.
  const long double Shrink = (D - FMax.X) / D;
  const T3DCoordinate Q{FMax.X, static_cast<float>(A * Shrink), static_cast<float>(B * Shrink)};
  T3DCoordinate P;
  RotateFromCamera(Q, P);
  switch (FViewType) {
    case fvBodyplan: U = P.Y, V = P.Z; break;
    case fvProfile: U = P.X, V = P.Z; break;
    case fvPlan: U = P.X, V = P.Y; break;
    default: U = A, V = B; break;
  }
}

// ---------------------------------------------------------------------------
// Fitting and zoom

void TVeskViewport::InitializeViewport(const T3DCoordinate& Min, const T3DCoordinate& Max) {
  const T3DCoordinate InMin = Min, InMax = Max;  // Min and Max may alias our own fields
  // The margin is a percentage of the box's size, added on each side: 5 turns a range of 0 to 100
  // into -5 to 105.
  const long double F = FMargin * 0.01L;
  const T3DCoordinate M{static_cast<float>((InMax.X - InMin.X) * F), static_cast<float>((InMax.Y - InMin.Y) * F),
                        static_cast<float>((InMax.Z - InMin.Z) * F)};
  const T3DCoordinate WMin{InMin.X - M.X, InMin.Y - M.Y, InMin.Z - M.Z};
  const T3DCoordinate WMax{InMax.X + M.X, InMax.Y + M.Y, InMax.Z + M.Z};
  FViewCenter = T3DCoordinate{static_cast<float>((static_cast<long double>(WMin.X) + WMax.X) / 2),
                              static_cast<float>((static_cast<long double>(WMin.Y) + WMax.Y) / 2),
                              static_cast<float>((static_cast<long double>(WMin.Z) + WMax.Z) / 2)};
  const long double DY = static_cast<long double>(WMax.Y) - WMin.Y, DZ = static_cast<long double>(WMax.Z) - WMin.Z;
  float R = static_cast<float>(std::sqrt(DY * DY + DZ * DZ));
  // A box without extent in Y and Z would otherwise put a perspective camera at distance 0, right
  // on the box.
  if (R == 0) R = 0.01f;

  if (FViewType != fvPerspective) {
    FCameraDistance = ParallelCameraDistance;
  } else {
    const float T = static_cast<float>(std::atan(DegToRad(FFieldOfView)));
    // The distance grows with the box's YZ diagonal and shrinks as the field widens: at focal
    // length 50 it is about 2.7 times R. The cap also covers a field of 0.
    FCameraDistance = T == 0 ? MaxPerspectiveDistance : std::min(static_cast<float>(1.5L * R / T), MaxPerspectiveDistance);
  }
  FCameraLocation = T3DCoordinate{WMax.X + FCameraDistance, FViewCenter.Y, FViewCenter.Z};
  RefreshRotation();

  const long double D = FCameraLocation.X;
  float UMin = std::numeric_limits<float>::max(), UMax = -UMin, VMin = UMin, VMax = -UMin;
  // Projects as ProjectCamera does, but without zoom, scale or pan. With the whole box in front of
  // the eye, the extremes of its corners bound the picture of everything inside it.
  for (const T3DCoordinate& Corner : BoxCorners(WMin, WMax)) {
    T3DCoordinate Q;
    RotateToCamera(Corner, Q);
    float Den = static_cast<float>(D - Q.X);
    if (Den == 0) Den = 1e-6f;
    const float U = static_cast<float>(D * Q.Y / Den), V = static_cast<float>(D * Q.Z / Den);
    UMin = std::min(UMin, U), UMax = std::max(UMax, U);
    VMin = std::min(VMin, V), VMax = std::max(VMax, V);
  }
  // The smaller of the two ratios lets both directions fit: a 10 by 2 picture in a 200 by 100
  // window gives min(20, 50) = 20, then 19.8 after the reduction below.
  const float W = UMax - UMin, H = VMax - VMin;
  const int CW = FPrinting ? FFrameWidth : ClientWidth();
  const int CH = FPrinting ? FFrameHeight : ClientHeight();
  // A box flat in one screen direction (a single station seen from the side)
  // takes its scale from the other direction.
  if (std::fabs(W) > 1e-7f && std::fabs(H) > 1e-7f)
    FScale = std::min(CW / W, CH / H);
  else if (std::fabs(W) <= 1e-6f && std::fabs(H) <= 1e-6f)
    FScale = 1;
  else
    FScale = std::fabs(W) > 1e-7f ? CW / W : CH / H;
  FScale *= 0.99f;

  // Centring takes two steps: the box is placed as if the origin of the projection lay mid-window,
  // then the centre is moved by however far the picture's middle missed. In a window 800 wide, a
  // picture from 300 to 700 has its middle at 500, so the centre moves from 400 to 300 and the
  // picture runs from 200 to 600.
  FScreenCenter = TPoint{Div(CW, 2), Div(CH, 2)};
  const int X1 = RoundToPixel(static_cast<long double>(FScale) * UMin) + FScreenCenter.X;
  const int Y1 = FScreenCenter.Y - RoundToPixel(static_cast<long double>(FScale) * VMin);
  const int X2 = RoundToPixel(static_cast<long double>(FScale) * UMax) + FScreenCenter.X;
  const int Y2 = FScreenCenter.Y - RoundToPixel(static_cast<long double>(FScale) * VMax);
  FScreenCenter.X -= Div(X1 + X2, 2) - Div(CW, 2);
  FScreenCenter.Y -= Div(Y1 + Y2, 2) - Div(CH, 2);

  // Stored without the margin, because the setters pass these fields back in; storing the widened
  // box would make it grow at each fit.
  FMin = InMin;
  FMax = InMax;
  Invalidate();
}

void TVeskViewport::ZoomExtents() {
  // With no handler there is no box to fit, and the present zoom and pan stay as they are.
  if (!OnRequestExtents) return;
  T3DCoordinate Min, Max;
  OnRequestExtents(this, Min, Max);
  FZoom = 1.0f;
  FPan = TPoint{0, 0};
  InitializeViewport(Min, Max);
}

// Each corner gives the factor by which the present zoom may still grow before
// its screen coordinate leaves the safe integer range. That factor is relative
// to the present zoom; the limit returned is the absolute zoom it allows, so it
// compares directly with Zoom.
float TVeskViewport::GetMaxZoom() const {
  const long double D = FCameraLocation.X;
  const long double ZS = static_cast<long double>(FZoom) * FScale;
  long double Smallest = std::numeric_limits<long double>::infinity();
  // Drops limits that say nothing: a corner level with the eye projects to infinity and yields 0
  // or NaN.
  auto Take = [&Smallest](long double Limit) {
    if (std::isfinite(Limit) && Limit > 0) Smallest = std::min(Smallest, Limit);
  };
  for (const T3DCoordinate& Corner : BoxCorners(FMin, FMax)) {
    T3DCoordinate Q;
    RotateToCamera(Corner, Q);
    const float Den = static_cast<float>(D - Q.X);
    const float U = static_cast<float>(D * Q.Y / Den), V = static_cast<float>(D * Q.Z / Den);
    const long double FX = ZS * U + (FPan.X + FScreenCenter.X);
    const long double FY = (FPan.Y + FScreenCenter.Y) - ZS * V;
    if (FX != 0) Take(2147483647.0L / std::fabs(FX) / 1024);
    Take(FY == 0 ? 1024.0L : 2147483647.0L / std::fabs(FY));
  }
  // 0 means that no corner gave a usable limit; ZoomInBy then refuses to zoom.
  if (!std::isfinite(Smallest)) return 0;
  return static_cast<float>(0.98L * Smallest * FZoom);
}

void TVeskViewport::ZoomInBy(float Step) {
  const float MaxZoom = GetMaxZoom();
  if (!(MaxZoom > 0)) return;  // no safe limit known: stay where we are
  // Shortens the step so that the zoom lands on the limit: at zoom 8 with a limit of 10, a step of
  // 2 becomes 1.25. If the zoom is already past the limit, the factor falls below 1 and brings it
  // back.
  const float Factor = FZoom * Step > MaxZoom ? MaxZoom / FZoom : Step;
  FZoom *= Factor;
  // Pan is in pixels, so it must scale with the zoom actually applied, not with Step; the model
  // point at the screen centre then stays there, up to rounding.
  FPan = TPoint{RoundToPixel(static_cast<long double>(Factor) * FPan.X),
                RoundToPixel(static_cast<long double>(Factor) * FPan.Y)};
  Refresh();
}

// Step is a divisor and must be above 1 to zoom out. There is no lower limit on the zoom here.
void TVeskViewport::ZoomOutBy(float Step) {
  FZoom /= Step;
  FPan = TPoint{RoundToPixel(FPan.X / static_cast<long double>(Step)),
                RoundToPixel(FPan.Y / static_cast<long double>(Step))};
  Refresh();
}

void TVeskViewport::ZoomIn() { ZoomInBy(1.02f); }

void TVeskViewport::ZoomOut() { ZoomOutBy(1.02f); }

// ---------------------------------------------------------------------------
// Property setters

void TVeskViewport::SyncScrollBar(TVeskScrollBar* ScrollBar, float Value) {
  if (!ScrollBar) return;
  const int Position = RoundToPixel(Value);
  if (ScrollBar->GetPosition() != Position) ScrollBar->SetPosition(Position);
}

void TVeskViewport::SetViewType(TVeskViewType ViewType) {
  if (ViewType == FViewType) return;
  FViewType = ViewType;
  FZoom = 1;
  FPan = TPoint{0, 0};
  const TViewPreset Preset = ViewPreset(ViewType);
  // Both angles are set before either bar is moved, so a bar that reports its move finds the
  // viewport already at that value and starts no further change.
  FAngle = Preset.Angle;
  FElevation = Preset.Elevation;
  RefreshRotation();
  for (TVeskScrollBar* ScrollBar : {FHorScrollbar, FVertScrollbar}) {
    if (!ScrollBar) continue;
    SyncScrollBar(ScrollBar, ScrollBar == FHorScrollbar ? FAngle : FElevation);
    ScrollBar->SetVisible(FViewType == fvPerspective);
  }
  if (OnRequestBackgroundImage) OnRequestBackgroundImage(this);
  // The handler writes straight into the stored box; without one, the old box is fitted again for
  // the new direction.
  if (OnRequestExtents) OnRequestExtents(this, FMin, FMax);
  InitializeViewport(FMin, FMax);
  if (OnChangeViewType) OnChangeViewType(this);
}

void TVeskViewport::SetAngle(float Angle) {
  // Infinity and NaN are turned away because they would spread through the sines and cosines into
  // each projected point. NaN also differs from itself, so the equality test alone would let it
  // in.
  if (Angle == FAngle || !std::isfinite(Angle)) return;
  FAngle = Angle;
  RefreshRotation();
  SyncScrollBar(FHorScrollbar, FAngle);
  InitializeViewport(FMin, FMax);
}

void TVeskViewport::SetElevation(float Elevation) {
  if (Elevation == FElevation || !std::isfinite(Elevation)) return;
  FElevation = Elevation;
  RefreshRotation();
  SyncScrollBar(FVertScrollbar, FElevation);
  InitializeViewport(FMin, FMax);
}

void TVeskViewport::SetCameraType(TVeskCameraType CameraType) {
  if (CameraType == FCameraType) return;
  FCameraType = CameraType;
  FFieldOfView = CameraFieldOfView(CameraType);
  InitializeViewport(FMin, FMax);
}

void TVeskViewport::SetMargin(float Margin) {
  // Written as a negation so that NaN becomes 0 along with negative values.
  if (!(Margin > 0)) Margin = 0;
  if (Margin == FMargin) return;
  FMargin = Margin;
  // A zoomed view is left as the user has it; the new margin takes effect at its next fit.
  if (FZoom == 1)
    ZoomExtents();
  else
    Refresh();
}

void TVeskViewport::SetViewportMode(TVeskViewportmode Mode) {
  if (Mode == FViewportMode) return;
  FViewportMode = Mode;
  Refresh();
}

void TVeskViewport::SetShowCoordinates(bool Value) {
  if (Value == FShowCoordinates) return;
  if (!Value) RemoveCoordinateReadout();
  FShowCoordinates = Value;
}

void TVeskViewport::SetColor(TColor Color) {
  if (Color == FColor) return;
  FColor = Color;
  Invalidate();
}

void TVeskViewport::SetPan(int X, int Y) {
  if (X == FPan.X && Y == FPan.Y) return;
  FPan = TPoint{X, Y};
  Refresh();
}

void TVeskViewport::BindScrollBar(TVeskScrollBar*& Slot, TVeskScrollBar* ScrollBar, float Value, bool Horizontal) {
  // The bar bound before is released first, so it can no longer turn this viewport; a null
  // ScrollBar then simply leaves the slot empty.
  if (Slot) Slot->OnChange = nullptr;
  Slot = ScrollBar;
  if (!ScrollBar) return;
  ScrollBar->OnChange = [this, ScrollBar, Horizontal] {
    const int Position = ScrollBar->GetPosition();
    if (Horizontal) {
      // Compared with the rounded angle so that a fractional one survives its own echo: 20.4 sets
      // the bar to 20, and the bar's report of 20 must not snap the view to 20.
      if (Position != RoundToPixel(FAngle)) SetAngle(static_cast<float>(Position));
    } else if (Position != RoundToPixel(FElevation)) {
      SetElevation(static_cast<float>(Position));
    }
  };
  ScrollBar->SetRange(-180, 180);
  ScrollBar->SetPosition(RoundToPixel(Value));
  ScrollBar->SetVisible(FViewType == fvPerspective);
}

void TVeskViewport::SetHorScrollbar(TVeskScrollBar* ScrollBar) { BindScrollBar(FHorScrollbar, ScrollBar, FAngle, true); }

void TVeskViewport::SetVertScrollbar(TVeskScrollBar* ScrollBar) {
  BindScrollBar(FVertScrollbar, ScrollBar, FElevation, false);
}

void TVeskViewport::SetShadingPasses(std::unique_ptr<TVeskShadingPasses> Passes) {
  // The previous passes are destroyed by this assignment, so they must not be running when it
  // happens.
  FShadingPasses = std::move(Passes);
}

// ---------------------------------------------------------------------------
// Window events

void TVeskViewport::Resize() { InitializeViewport(FMin, FMax); }

void TVeskViewport::MouseEnter() {
  if (OnMouseEnter) OnMouseEnter(this);
}

// The cursor and the readout are put right before the handler runs, so whatever the handler sets
// is what remains.
void TVeskViewport::MouseLeave() {
  if (FHost && FHost->GetViewportCursor() != crViewportCrosshair) FHost->SetViewportCursor(crViewportCrosshair);
  RemoveCoordinateReadout();
  if (OnMouseLeave) OnMouseLeave(this);
}
