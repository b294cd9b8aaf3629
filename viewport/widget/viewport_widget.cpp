#include "viewport/widget/viewport_widget.h"

#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QPainter>

#include "platform/qt/bitmap_image.h"
#include "platform/qt/cursors.h"
#include "platform/qt/guard_ui.h"

TVeskQtScrollBar::TVeskQtScrollBar(QScrollBar& Bar) : FBar(&Bar) {
  FConnection = QObject::connect(&Bar, &QScrollBar::valueChanged, [this](int) {
    GuardUi([this] {
      if (OnChange) OnChange();
    });
  });
}

TVeskQtScrollBar::~TVeskQtScrollBar() { QObject::disconnect(FConnection); }

void TVeskQtScrollBar::SetRange(int Min, int Max) {
  if (FBar) FBar->setRange(Min, Max);
}

int TVeskQtScrollBar::GetPosition() const { return FBar ? FBar->value() : 0; }

void TVeskQtScrollBar::SetPosition(int Position) {
  if (FBar) FBar->setValue(Position);
}

void TVeskQtScrollBar::SetVisible(bool Visible) {
  if (FBar) FBar->setVisible(Visible);
}

TShiftState ShiftStateOf(Qt::KeyboardModifiers Modifiers, Qt::MouseButtons Buttons) {
  TShiftState Shift = 0;
  if (Modifiers & Qt::ShiftModifier) Shift |= ssShift;
  if (Modifiers & Qt::AltModifier) Shift |= ssAlt;
  if (Modifiers & Qt::ControlModifier) Shift |= ssCtrl;
  if (Buttons & Qt::LeftButton) Shift |= ssLeft;
  if (Buttons & Qt::RightButton) Shift |= ssRight;
  if (Buttons & Qt::MiddleButton) Shift |= ssMiddle;
  return Shift;
}

namespace {

bool ToMouseButton(Qt::MouseButton Qt, TMouseButton& Button) {
  switch (Qt) {
    case Qt::LeftButton: Button = mbLeft; return true;
    case Qt::RightButton: Button = mbRight; return true;
    case Qt::MiddleButton: Button = mbMiddle; return true;
    default: return false;
  }
}

}  // namespace

TVeskViewportWidget::TVeskViewportWidget(QWidget* Parent)
    : QWidget(Parent), FViewport(std::make_unique<TVeskViewport>()) {
  FViewport->SetHost(this);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  setCursor(ScreenCursor(crViewportCrosshair));
}

TVeskViewportWidget::~TVeskViewportWidget() {
  FViewport->SetHost(nullptr);
  FViewport.reset();
}

void TVeskViewportWidget::BindScrollBars(QScrollBar* Horizontal, QScrollBar* Vertical) {
  FViewport->SetHorScrollbar(nullptr);
  FViewport->SetVertScrollbar(nullptr);
  FHorScrollbar = Horizontal ? std::make_unique<TVeskQtScrollBar>(*Horizontal) : nullptr;
  FVertScrollbar = Vertical ? std::make_unique<TVeskQtScrollBar>(*Vertical) : nullptr;
  FViewport->SetHorScrollbar(FHorScrollbar.get());
  FViewport->SetVertScrollbar(FVertScrollbar.get());
}

void TVeskViewportWidget::Invalidate() {
  FFrameDirty = true;
  update();
}

// Coalesced like Invalidate: a drag or a nudge asks for a frame on every mouse or
// key event, and rendering each of them synchronously would let the frames fall
// behind the input. One frame per pass of the event loop keeps up.
void TVeskViewportWidget::Refresh() {
  FFrameDirty = true;
  update();
}

void TVeskViewportWidget::UpdateOverlay(const TRect& R) { update(QRect(R.Left, R.Top, R.Width(), R.Height())); }

TPoint TVeskViewportWidget::CursorPosition() const {
  const QPoint P = mapFromGlobal(QCursor::pos());
  return TPoint{P.x(), P.y()};
}

void TVeskViewportWidget::SetViewportCursor(TVeskViewportCursor Cursor) {
  FCursor = Cursor;
  setCursor(ScreenCursor(Cursor));
}

bool TVeskViewportWidget::event(QEvent* Event) {
  if (Event->type() == QEvent::ShortcutOverride) {
    const auto* Key = static_cast<QKeyEvent*>(Event);
    const Qt::KeyboardModifiers Modifiers = Key->modifiers() & ~Qt::KeypadModifier;
    if (Modifiers == Qt::ControlModifier &&
        (Key->key() == Qt::Key_A || Key->key() == Qt::Key_I || Key->key() == Qt::Key_O)) {
      Event->accept();
      return true;
    }
  }
  return QWidget::event(Event);
}

// A frame whose drawing threw is not rendered again until the view changes: the
// window shows what was drawn, and the user is told once, not on every repaint.
void TVeskViewportWidget::paintEvent(QPaintEvent*) {
  GuardUi([this] { RenderFrameIfNeeded(); });
  GuardUi([this] { ShowFrame(); });
}

void TVeskViewportWidget::RenderFrameIfNeeded() {
  const Bitmap& Panel = FViewport->GetPanelBitmap();
  if (!FFrameDirty && Panel.Width() == width() && Panel.Height() == height()) return;
  FFrameDirty = false;
  FViewport->Paint();
  ++FFrameCount;
}

void TVeskViewportWidget::ShowFrame() {
  const Bitmap& Panel = FViewport->GetPanelBitmap();
  QPainter Painter(this);
  if (Panel.Empty()) {
    Painter.fillRect(rect(), QColor::fromRgb(ColorToPixel(FViewport->GetColor())));
    return;
  }
  Painter.drawImage(QPoint(0, 0), ImageView(Panel));
  if (const Bitmap* Readout = FViewport->GetCoordinateReadout()) {
    const TRect R = FViewport->GetCoordinateReadoutRect();
    Painter.drawImage(QPoint(R.Left, R.Top), ImageView(*Readout));
  }
}

void TVeskViewportWidget::resizeEvent(QResizeEvent* Event) {
  QWidget::resizeEvent(Event);
  FFrameDirty = true;
  GuardUi([this] { FViewport->Resize(); });
}

void TVeskViewportWidget::enterEvent(QEnterEvent* Event) {
  QWidget::enterEvent(Event);
  GuardUi([this] { FViewport->MouseEnter(); });
}

void TVeskViewportWidget::leaveEvent(QEvent* Event) {
  QWidget::leaveEvent(Event);
  GuardUi([this] { FViewport->MouseLeave(); });
}

void TVeskViewportWidget::mousePressEvent(QMouseEvent* Event) {
  TMouseButton Button;
  if (!ToMouseButton(Event->button(), Button)) return;
  const QPoint P = Event->position().toPoint();
  const TShiftState Shift = ShiftStateOf(Event->modifiers(), Event->buttons());
  GuardUi([&] { FViewport->MouseDown(Button, Shift, P.x(), P.y()); });
}

void TVeskViewportWidget::mouseMoveEvent(QMouseEvent* Event) {
  const QPoint P = Event->position().toPoint();
  const TShiftState Shift = ShiftStateOf(Event->modifiers(), Event->buttons());
  GuardUi([&] { FViewport->MouseMove(Shift, P.x(), P.y()); });
}

void TVeskViewportWidget::mouseReleaseEvent(QMouseEvent* Event) {
  TMouseButton Button;
  if (!ToMouseButton(Event->button(), Button)) return;
  const QPoint P = Event->position().toPoint();
  const TShiftState Shift = ShiftStateOf(Event->modifiers(), Event->buttons());
  GuardUi([&] { FViewport->MouseUp(Button, Shift, P.x(), P.y()); });
}

void TVeskViewportWidget::wheelEvent(QWheelEvent* Event) {
  const QPoint P = Event->position().toPoint();
  const int Delta = Event->angleDelta().y() != 0 ? Event->angleDelta().y() : Event->angleDelta().x();
  const TShiftState Shift = ShiftStateOf(Event->modifiers(), Event->buttons());
  bool Handled = false;
  GuardUi([&] { Handled = FViewport->DoMouseWheel(Shift, Delta, TPoint{P.x(), P.y()}); });
  Event->setAccepted(Handled);
}

uint16_t VirtualKeyOf(int QtKey, Qt::KeyboardModifiers Modifiers) {
  const bool Keypad = Modifiers & Qt::KeypadModifier;
  switch (QtKey) {
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Plus: return Keypad ? 107 : 187;
    case Qt::Key_Minus: return Keypad ? 109 : 189;
    default: break;
  }
  if ((QtKey >= Qt::Key_A && QtKey <= Qt::Key_Z) || (QtKey >= Qt::Key_0 && QtKey <= Qt::Key_9))
    return static_cast<uint16_t>(QtKey);  // Qt's codes of these are their ASCII capitals and digits
  return 0;
}

// Control letters arrive as their control characters (Ctrl+A is 1), whether the
// platform puts them in the event's text or only reports the key.
void TVeskViewportWidget::keyPressEvent(QKeyEvent* Event) {
  uint16_t Code = VirtualKeyOf(Event->key(), Event->modifiers());
  if (Code != 0) GuardUi([&] { FViewport->KeyDown(Code, ShiftStateOf(Event->modifiers(), Qt::NoButton)); });
  char Key = 0;
  const QString Text = Event->text();
  if (!Text.isEmpty() && Text.at(0).unicode() < 128) Key = static_cast<char>(Text.at(0).unicode());
  if ((Event->modifiers() & Qt::ControlModifier) && Event->key() >= Qt::Key_A && Event->key() <= Qt::Key_Z)
    Key = static_cast<char>(Event->key() - Qt::Key_A + 1);
  if (Key == 0) {
    QWidget::keyPressEvent(Event);
    return;
  }
  GuardUi([&] { FViewport->KeyPress(Key); });
}

// A held key repeats its presses but is released once, as the owner's nudge of a
// point by the arrow keys expects.
void TVeskViewportWidget::keyReleaseEvent(QKeyEvent* Event) {
  uint16_t Code = VirtualKeyOf(Event->key(), Event->modifiers());
  if (Code == 0 || Event->isAutoRepeat()) {
    QWidget::keyReleaseEvent(Event);
    return;
  }
  GuardUi([&] { FViewport->KeyUp(Code, ShiftStateOf(Event->modifiers(), Qt::NoButton)); });
}
