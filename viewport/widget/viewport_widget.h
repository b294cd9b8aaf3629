#pragma once
// TVeskViewportWidget: the window of a TVeskViewport on Qt. It owns the viewport,
// reports its client size and cursor to it and shows the last frame the viewport
// rendered, with the coordinate read-out painted over it, so that moving the
// mouse never renders the scene again. A new frame is rendered only when the
// viewport asks for a repaint or the window changes size.

#include <QPointer>
#include <QScrollBar>
#include <QWidget>
#include <memory>

#include "viewport/viewport.h"

// A QScrollBar bound to the angle or elevation of a viewport.
class TVeskQtScrollBar : public TVeskScrollBar {
public:
  explicit TVeskQtScrollBar(QScrollBar& Bar);
  ~TVeskQtScrollBar() override;
  void SetRange(int Min, int Max) override;
  int GetPosition() const override;
  void SetPosition(int Position) override;
  void SetVisible(bool Visible) override;

private:
  QPointer<QScrollBar> FBar;
  QMetaObject::Connection FConnection;
};

class TVeskViewportWidget : public QWidget, public TVeskViewportHost {
  Q_OBJECT
public:
  explicit TVeskViewportWidget(QWidget* Parent = nullptr);
  ~TVeskViewportWidget() override;

  TVeskViewport& Viewport() { return *FViewport; }
  const TVeskViewport& Viewport() const { return *FViewport; }
  // Binds scroll bars of the surrounding window to the angle and the elevation
  // (either may be nullptr).
  void BindScrollBars(QScrollBar* Horizontal, QScrollBar* Vertical);
  // Frames rendered so far; a mouse move over a shown frame adds none.
  int FrameCount() const { return FFrameCount; }

  // TVeskViewportHost
  int ClientWidth() const override { return width(); }
  int ClientHeight() const override { return height(); }
  void Invalidate() override;
  void Refresh() override;
  void UpdateOverlay(const TRect& R) override;
  TPoint CursorPosition() const override;
  void SetViewportCursor(TVeskViewportCursor Cursor) override;
  TVeskViewportCursor GetViewportCursor() const override { return FCursor; }
  bool Focused() const override { return hasFocus(); }
  void SetFocus() override { setFocus(Qt::MouseFocusReason); }

protected:
  // Ctrl+A, Ctrl+I and Ctrl+O belong to the view while it has the focus (fit, zoom
  // in, zoom out), also where the surrounding windows bind the same keys.
  bool event(QEvent* Event) override;
  void paintEvent(QPaintEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;
  void enterEvent(QEnterEvent* Event) override;
  void leaveEvent(QEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
  void wheelEvent(QWheelEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;
  void keyReleaseEvent(QKeyEvent* Event) override;

private:
  void RenderFrameIfNeeded();
  void ShowFrame();

  // Declared before the viewport so that they outlive it: the viewport unbinds
  // them when it is destroyed.
  std::unique_ptr<TVeskQtScrollBar> FHorScrollbar, FVertScrollbar;
  std::unique_ptr<TVeskViewport> FViewport;
  bool FFrameDirty = true;
  int FFrameCount = 0;
  TVeskViewportCursor FCursor = crViewportCrosshair;
};

// The virtual key code of a Qt key (0 for keys without one): arrows 37 to 40,
// letters 65 to 90, digits 48 to 57, plus and minus 187 and 189, on the keypad
// 107 and 109.
uint16_t VirtualKeyOf(int QtKey, Qt::KeyboardModifiers Modifiers);

// The shift state of a Qt input event: keyboard modifiers and mouse buttons.
TShiftState ShiftStateOf(Qt::KeyboardModifiers Modifiers, Qt::MouseButtons Buttons);
