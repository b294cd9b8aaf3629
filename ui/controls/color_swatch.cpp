#include "ui/controls/color_swatch.h"

#include <QMouseEvent>
#include <QPainter>

#include "platform/color_chooser.h"
#include "platform/qt/canvas.h"
#include "platform/qt/guard_ui.h"
#include "ui/controls/control_paint.h"

namespace {
constexpr int ButtonWidth = 14;
constexpr int Border = 2;
}  // namespace

TVeskColorDialog::TVeskColorDialog(QWidget* Parent) : QFrame(Parent) {}

void TVeskColorDialog::SetColor(TColor Value) {
  FColor = Value & 0xFFFFFF;
  update();
}

QRect TVeskColorDialog::ButtonRect() const {
  return QRect(width() - Border - ButtonWidth, Border, ButtonWidth, std::max(height() - 2 * Border, 0));
}

void TVeskColorDialog::paintEvent(QPaintEvent* Event) {
  QFrame::paintEvent(Event);
  GuardUi([this] {
    QPainter Painter(this);
    Painter.fillRect(rect(), ToQColor(FColor));
    PaintCaptionButton(Painter, ButtonRect(), "...", isEnabled(), palette());
  });
}

void TVeskColorDialog::mousePressEvent(QMouseEvent* Event) {
  GuardUi([&] {
    if (Event->button() == Qt::LeftButton && isEnabled() && ButtonRect().contains(Event->position().toPoint()))
      ChooseColor();
  });
  QFrame::mousePressEvent(Event);
}

void TVeskColorDialog::ChooseColor() {
  TColor Choice = FColor;
  if (!PromptColor(Choice)) return;
  SetColor(Choice);
  repaint();
  if (OnSelectColor) OnSelectColor(this);
}
