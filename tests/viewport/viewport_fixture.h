#pragma once
// Helpers shared by the viewport tests: a host that only counts what the viewport
// asks of it, a scroll bar that clamps like a real one, and a viewport fitted to
// a box on a frame of a given size.

#include <algorithm>
#include <ostream>

#include "viewport/viewport.h"

class TCountingHost : public TVeskViewportHost {
public:
  int Width = 200, Height = 100;
  int Invalidates = 0, Refreshes = 0, OverlayUpdates = 0;
  TPoint Cursor{-1, -1};
  TVeskViewportCursor Shape = crViewportCrosshair;
  bool HasFocus = false;

  int ClientWidth() const override { return Width; }
  int ClientHeight() const override { return Height; }
  void Invalidate() override { ++Invalidates; }
  void Refresh() override { ++Refreshes; }
  void UpdateOverlay(const TRect&) override { ++OverlayUpdates; }
  TPoint CursorPosition() const override { return Cursor; }
  void SetViewportCursor(TVeskViewportCursor C) override { Shape = C; }
  TVeskViewportCursor GetViewportCursor() const override { return Shape; }
  bool Focused() const override { return HasFocus; }
  void SetFocus() override { HasFocus = true; }
};

class TFakeScrollBar : public TVeskScrollBar {
public:
  int Min = 0, Max = 100, Position = 0;
  bool Visible = true;
  void SetRange(int A, int B) override { Min = A, Max = B; }
  int GetPosition() const override { return Position; }
  void SetPosition(int P) override { Position = std::clamp(P, Min, Max); }
  void SetVisible(bool V) override { Visible = V; }
  // The user drags the bar.
  void Drag(int P) {
    SetPosition(P);
    if (OnChange) OnChange();
  }
};

// A viewport without a window, showing Min..Max on a Width × Height frame.
inline void FitBox(TVeskViewport& V, TVeskViewType Type, const T3DCoordinate& Min, const T3DCoordinate& Max,
                   int Width = 200, int Height = 100) {
  V.SetFrameSize(Width, Height);
  V.OnRequestExtents = [Min, Max](TVeskViewport*, T3DCoordinate& A, T3DCoordinate& B) {
    A = Min;
    B = Max;
  };
  V.SetViewType(Type);
  V.ZoomExtents();
}

inline void PrintTo(const TPoint& P, std::ostream* Out) { *Out << "(" << P.X << ", " << P.Y << ")"; }
