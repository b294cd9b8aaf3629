#include "model/critical_point.h"

#include "foundation/file_buffer.h"
#include "foundation/text_encoding.h"
#include "foundation/user_strings.h"
#include "model/craft.h"
#include "model/display.h"
#include "model/preferences.h"
#include "model/read_error.h"
#include "viewport/shading.h"
#include "viewport/viewport.h"

namespace {
constexpr float SideTolerance = 1e-4f;
}

TColor TVeskCriticalPoint::GetColor() const {
  if (GetSelected()) return GetOwner()->GetPreferences().SelectColor;
  switch (FPointType) {
    case cpMarker: return 0x00FF00;
    case cpDownflooding: return 0xFF00FF;
    case cpDeckLine: return 0x4080FF;
    case cpMarginLine: return 0x808000;
    default: return clRed;
  }
}

TFasterList<TVeskCraftBase>* TVeskCriticalPoint::GetOwnerList() const {
  return &GetOwner()->CriticalPoints;
}

void TVeskCriticalPoint::Clear() {
  FName = "<>";
  FPosition = ZERO;
  FSymmetric = false;
  FPointType = cpMarker;
}

std::string TVeskCriticalPoint::Label(float Y) const {
  if (FSymmetric && Y < -SideTolerance) return FName + " (S)";
  if (FSymmetric && Y > SideTolerance) return FName + " (P)";
  return FName;
}

void TVeskCriticalPoint::Draw(TVeskViewport& Viewport) {
  Viewport.SetPenColor(GetColor());
  DrawPoint(Viewport, FPosition, Label(FPosition.Y));
  if (!FSymmetric) return;
  // A point on the port side also shows its starboard twin when both sides are shown.
  T3DCoordinate Mirror = FPosition;
  Mirror.Y = -Mirror.Y;
  if (Mirror.Y < 0 && GetOwner()->GetDisplay().GetModelView() == mvBoth)
    DrawPoint(Viewport, Mirror, Label(Mirror.Y));
}

void TVeskCriticalPoint::DrawPoint(TVeskViewport& Viewport, const T3DCoordinate& P, const std::string& Text) const {
  Canvas* Target = Viewport.GetDrawingCanvas();
  if (!Target) return;
  // In a shaded view a point behind the hull stays hidden.
  if (Viewport.GetViewportMode() != vmWireFrame && !Viewport.GetZBuffer().IsPointVisible(P)) return;
  Viewport.SetFontName("Arial");
  Viewport.SetFontSize(7);
  Viewport.SetFontColor(Viewport.GetPenColor());
  Viewport.SetPenWidth(1);
  Viewport.SetBrushStyle(bsClear);
  const int R = GetOwner()->GetPreferences().PointSize;
  const TPoint S = Viewport.ProjectToScreen(P);
  Target->Rectangle(S.X - R, S.Y - R, S.X + R, S.Y + R);
  const auto Tick = [Target](int X1, int Y1, int X2, int Y2) {
    Target->MoveTo(X1, Y1);
    Target->LineTo(X2, Y2);
  };
  Tick(S.X, S.Y - R - 2, S.X, S.Y - R);
  Tick(S.X, S.Y + R + 2, S.X, S.Y + R);
  Tick(S.X - R - 2, S.Y, S.X - R, S.Y);
  Tick(S.X + R + 2, S.Y, S.X + R, S.Y);
  Target->TextOut(S.X + 2 * R, S.Y - R, Text);
}

void TVeskCriticalPoint::LoadBinary(TVeskFileBuffer& Buffer) {
  std::string Name;
  int32_t Type = 0;
  bool Symmetric = false;
  T3DCoordinate Position;
  Buffer.ReadString(Name);
  Buffer.ReadInt32(Type);
  Buffer.ReadBoolean(Symmetric);
  Buffer.ReadCoordinate(Position);
  CheckRecord(Buffer, IsFiniteValue(Position.X) && IsFiniteValue(Position.Y) && IsFiniteValue(Position.Z),
              "critical point");
  FName = FileTextToUtf8(Name);
  FPointType = static_cast<uint8_t>(Type & 0xFF);
  FSymmetric = Symmetric;
  FPosition = Position;
}

void TVeskCriticalPoint::SaveBinary(TVeskFileBuffer& Buffer) const {
  Buffer.WriteString(FName);
  Buffer.WriteInt32(FPointType);
  Buffer.WriteBoolean(FSymmetric);
  Buffer.WriteCoordinate(FPosition);
}

void TVeskCriticalPoint::Rotate(float SinX, float CosX, float SinY, float CosY, float SinZ, float CosZ) {
  FPosition = RotatePoint(FPosition, SinX, CosX, SinY, CosY, SinZ, CosZ);
}

void TVeskCriticalPoint::Scale(const T3DCoordinate& Factors) {
  FPosition = SetCoordinate(FPosition.X * Factors.X, FPosition.Y * Factors.Y, FPosition.Z * Factors.Z);
}

void TVeskCriticalPoint::Move(const T3DCoordinate& Offset) { FPosition = AddVector(FPosition, Offset); }

void TVeskCriticalPoint::Changed() {
  GetOwner()->SetFileChanged(true);
  if (GetOwner()->GetDisplay().GetShowCriticalPoints()) GetOwner()->Redraw();
}

void TVeskCriticalPoint::SetName(const std::string& Value) {
  if (Value == FName) return;
  FName = Value;
  Changed();
}

void TVeskCriticalPoint::SetPosition(const T3DCoordinate& Value) {
  if (!(PointDistance(Value, FPosition) > 1e-5f)) return;
  FPosition = Value;
  Changed();
}

void TVeskCriticalPoint::SetSymmetric(bool Value) {
  if (Value == FSymmetric) return;
  FSymmetric = Value;
  Changed();
}

void TVeskCriticalPoint::SetPointType(uint8_t Value) {
  if (Value == FPointType) return;
  FPointType = Value;
  Changed();
}

std::string CriticalPointTypeName(uint8_t PointType) {
  switch (PointType) {
    case cpMarker: return Userstring(332);
    case cpDownflooding: return Userstring(333);
    case cpDeckLine: return Userstring(583);
    case cpMarginLine: return Userstring(334);
    default: return "";
  }
}
