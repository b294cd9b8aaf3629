// Mouse, wheel and keyboard of the viewport: left drag zooms, right drag pans,
// middle drag rotates the perspective view, the wheel zooms, three control keys
// fit and zoom; in a background edit mode the left button places the picture.
// Every view change asks the host for a repaint; the window coalesces them, so a
// fast drag renders one frame per pass of its event loop.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

#include "foundation/geometry_utils.h"
#include "foundation/message_dialog.h"
#include "foundation/user_strings.h"
#include "platform/input_query.h"
#include "viewport/viewport.h"

namespace {

constexpr float WheelStep = 1.1f;

int32_t RoundHalfEven(long double Value) {
  if (!std::isfinite(Value)) return 0;
  return static_cast<int32_t>(std::nearbyint(std::clamp<long double>(Value, -2147483647.0L, 2147483647.0L)));
}

// Into -180 .. 180. A remainder instead of repeated subtraction, so an absurd
// angle cannot keep the loop going.
float WrapDegrees(float Degrees) {
  if (!std::isfinite(Degrees)) return 0;
  long double A = std::fmod(static_cast<long double>(Degrees), 360.0L);
  if (A > 180) A -= 360;
  if (A < -180) A += 360;
  return static_cast<float>(A);
}

std::string_view Trimmed(std::string_view Text) {
  const size_t First = Text.find_first_not_of(" \t");
  if (First == std::string_view::npos) return {};
  return Text.substr(First, Text.find_last_not_of(" \t") - First + 1);
}

// A number with the full stop as decimal separator; an empty text counts as 0.
bool ReadNumber(std::string_view Text, double& Value) {
  Text = Trimmed(Text);
  if (Text.empty()) {
    Value = 0;
    return true;
  }
  if (Text.front() == '+') Text.remove_prefix(1);
  const auto [End, Error] = std::from_chars(Text.data(), Text.data() + Text.size(), Value);
  return Error == std::errc() && End == Text.data() + Text.size() && std::isfinite(Value);
}

TVeskViewportCursor ModeCursor(uint8_t Mode) {
  switch (Mode) {
    case 1: return crSetOrigin;
    case 2: return crSetScale;
    case 3: return crTransparentColor;
    default: return crViewportCrosshair;
  }
}

}  // namespace

void TVeskViewport::TakeFocus() {
  if (FHost && !FHost->Focused()) FHost->SetFocus();
}

void TVeskViewport::SetBackgroundEditMode(uint8_t Mode) {
  FBackgroundEditMode = Mode;
  if (FHost) FHost->SetViewportCursor(ModeCursor(Mode));
}

// The distance in picture pixels from a click to the model origin.
TPoint TVeskViewport::PicturePixelDistance(int X, int Y) const {
  const TPoint O = ProjectToScreen(T3DCoordinate{0, 0, 0});
  const long double K = static_cast<long double>(FScale) * FZoom * FBackgroundLayer->GetScale();
  if (K == 0) return TPoint{O.X - X, O.Y - Y};
  return TPoint{RoundHalfEven((O.X - X) / K), RoundHalfEven((O.Y - Y) / K)};
}

// The user tells the model coordinates of the clicked point; the picture's scale
// follows from the axis along which the click lies farther from the origin. A
// click on the origin itself, or an answer that would give the picture no
// positive scale, changes nothing (a picture of scale 0 vanishes and could not be
// stored): the mode stays so that the user can click again.
void TVeskViewport::AskBackgroundScale(int X, int Y) {
  if (!FBackgroundLayer) return;
  const TPoint D = PicturePixelDistance(X, Y);
  if (D.X == 0 && D.Y == 0) return;
  const double S = FBackgroundLayer->GetScale();
  std::string Text = FormatFloatTrimmed(4, -S * D.X) + ", " + FormatFloatTrimmed(4, D.Y * S);
  if (!PromptInputQuery(Userstring(91), Userstring(196) + ":", Text)) return;
  const size_t Comma = Text.find(',');
  double First = 0, Second = 0;
  bool Valid = Comma != std::string::npos && ReadNumber(std::string_view(Text).substr(0, Comma), First) &&
               ReadNumber(std::string_view(Text).substr(Comma + 1), Second);
  const long double Scale = std::abs(D.Y) < std::abs(D.X) ? First / -static_cast<long double>(D.X)
                                                          : Second / static_cast<long double>(D.Y);
  Valid = Valid && std::isfinite(Scale) && Scale > 0 && Scale <= std::numeric_limits<float>::max();
  if (!Valid) {
    ShowMessageDialog(Userstring(197) + "!", mtError, {mbOK});
    return;
  }
  FBackgroundLayer->SetScale(static_cast<float>(Scale));
  Refresh();
  SetBackgroundEditMode(0);
  if (OnChangeBackground) OnChangeBackground(this);
}

void TVeskViewport::PickTransparentColor(int X, int Y) {
  if (!FBackgroundLayer) return;
  const TPoint D = PicturePixelDistance(X, Y);
  const TPoint Origin = FBackgroundLayer->GetOrigin();
  const int64_t PX = static_cast<int64_t>(Origin.X) - D.X, PY = static_cast<int64_t>(Origin.Y) - D.Y;
  if (PX >= 0 && PY >= 0 && PX < FBackgroundLayer->PictureWidth() && PY < FBackgroundLayer->PictureHeight()) {
    FBackgroundLayer->SetTransparent(true);
    FBackgroundLayer->SetTransparentColor(FBackgroundLayer->PicturePixel(static_cast<int>(PX), static_cast<int>(PY)));
  } else {
    FBackgroundLayer->SetTransparent(false);
  }
  Refresh();
  SetBackgroundEditMode(0);
  if (OnChangeBackground) OnChangeBackground(this);
}

void TVeskViewport::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TakeFocus();
  FLastMousePosition = TPoint{X, Y};
  FPanOrZoomActive = false;
  const uint8_t Mode = FBackgroundEditMode;
  if (Mode != 0 && (Shift & ssRight)) {
    SetBackgroundEditMode(0);
  } else if (Mode == 1 && (Shift & ssLeft)) {
    if (FBackgroundLayer) FSavedBackgroundOrigin = FBackgroundLayer->GetOrigin();
  } else if (Mode == 2 && (Shift & ssLeft)) {
    AskBackgroundScale(X, Y);
  } else if (Mode == 3 && (Shift & ssLeft)) {
    PickTransparentColor(X, Y);
  } else {
    if (OnMouseDown) OnMouseDown(this, Button, Shift, X, Y);
    TakeFocus();
    if ((Shift & ssMiddle) && FViewType == fvPerspective && FHost) FHost->SetViewportCursor(crRotateViewport);
  }
}

// Moves the picture with the mouse; moves of less than a picture pixel add up
// because the last position stays until the picture really moved.
void TVeskViewport::DragBackgroundOrigin(int X, int Y) {
  if (!FBackgroundLayer) return;
  const TPoint A = FBackgroundLayer->ScreenToPicture(*this, FLastMousePosition);
  const TPoint B = FBackgroundLayer->ScreenToPicture(*this, TPoint{X, Y});
  const int DX = -(B.X - A.X), DY = -(B.Y - A.Y);
  if (DX == 0 && DY == 0) return;
  const TPoint Origin = FBackgroundLayer->GetOrigin();
  FBackgroundLayer->SetOrigin(TPoint{Origin.X + DX, Origin.Y + DY});
  if (DX != 0) FLastMousePosition.X = X;
  if (DY != 0) FLastMousePosition.Y = Y;
  Refresh();
}

// One step per mouse event, whatever the distance: the left button zooms by
// the vertical move, the right button pans with the mouse.
void TVeskViewport::PanOrZoomStep(TShiftState Shift, int X, int Y) {
  bool Allow = true;
  if (OnAllowPanOrZoomRequest) OnAllowPanOrZoomRequest(Allow);
  if (!Allow) return;
  if (Shift & ssLeft) {
    if (Y != FLastMousePosition.Y) {
      if (Y < FLastMousePosition.Y)
        ZoomIn();
      else
        ZoomOut();
      FLastMousePosition = TPoint{X, Y};
    }
  } else if (X != FLastMousePosition.X || Y != FLastMousePosition.Y) {
    const int64_t PX = static_cast<int64_t>(X) + FPan.X - FLastMousePosition.X;
    const int64_t PY = static_cast<int64_t>(Y) + FPan.Y - FLastMousePosition.Y;
    SetPan(static_cast<int>(std::clamp<int64_t>(PX, INT32_MIN, INT32_MAX)),
           static_cast<int>(std::clamp<int64_t>(PY, INT32_MIN, INT32_MAX)));
    FLastMousePosition = TPoint{X, Y};
    DrawCoordinateReadout(X, Y);
  }
  FPanOrZoomActive = true;
}

// A quarter degree per pixel about the vertical axis and upward.
void TVeskViewport::RotateStep(int X, int Y) {
  FAngle = WrapDegrees(FAngle + (X - FLastMousePosition.X) / 4.0f);
  FElevation = WrapDegrees(FElevation + (Y - FLastMousePosition.Y) / 4.0f);
  RefreshRotation();
  SyncScrollBar(FHorScrollbar, FAngle);
  SyncScrollBar(FVertScrollbar, FElevation);
  InitializeViewport(FMin, FMax);
}

void TVeskViewport::MouseMove(TShiftState Shift, int X, int Y) {
  DrawCoordinateReadout(X, Y);
  TakeFocus();
  if (Shift == ssLeft && FBackgroundEditMode == 1) {
    DragBackgroundOrigin(X, Y);
    return;
  }
  if (Shift == 0 && FBackgroundEditMode != 0) {
    const TVeskViewportCursor Cursor = ModeCursor(FBackgroundEditMode);
    if (FHost && FHost->GetViewportCursor() != Cursor) FHost->SetViewportCursor(Cursor);
  } else if (Shift & (ssLeft | ssRight)) {
    PanOrZoomStep(Shift, X, Y);
  } else if ((Shift & ssMiddle) && FViewType == fvPerspective) {
    RotateStep(X, Y);
  }
  FLastMousePosition = TPoint{X, Y};
  if (OnMouseMove) {
    OnMouseMove(this, Shift, X, Y);
    DrawCoordinateReadout(X, Y);  // the owner may have repainted
  }
}

void TVeskViewport::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TakeFocus();
  if (FBackgroundEditMode != 1) {
    if (OnMouseUp) OnMouseUp(this, Button, Shift, X, Y);
    if (FHost && FHost->GetViewportCursor() != crViewportCrosshair) FHost->SetViewportCursor(crViewportCrosshair);
  } else if (FBackgroundLayer && !(FBackgroundLayer->GetOrigin() == FSavedBackgroundOrigin)) {
    SetBackgroundEditMode(0);
    if (OnChangeBackground) OnChangeBackground(this);
  }
  FPanOrZoomActive = false;
  TakeFocus();
}

bool TVeskViewport::DoMouseWheel(TShiftState, int WheelDelta, const TPoint& MousePos) {
  if (!FHost || !FHost->Focused()) return false;
  if (MousePos.X < 0 || MousePos.Y < 0 || MousePos.X >= ClientWidth() || MousePos.Y >= ClientHeight()) return false;
  if (WheelDelta < 1)
    ZoomOutBy(WheelStep);
  else
    ZoomInBy(WheelStep);
  return true;
}

void TVeskViewport::KeyDown(uint16_t& Key, TShiftState Shift) {
  if (OnKeyDown) OnKeyDown(this, Key, Shift);
}

void TVeskViewport::KeyUp(uint16_t& Key, TShiftState Shift) {
  if (OnKeyUp) OnKeyUp(this, Key, Shift);
}

void TVeskViewport::KeyPress(char& Key) {
  if (OnKeyPress) OnKeyPress(this, Key);
  switch (Key) {
    case 1: ZoomExtents(); break;
    case 9: ZoomIn(); break;
    case 15: ZoomOut(); break;
    default: break;
  }
}
