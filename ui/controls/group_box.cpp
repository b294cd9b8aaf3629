#include "ui/controls/group_box.h"

#include <QPainter>

#include "platform/qt/canvas.h"
#include "platform/qt/guard_ui.h"
#include "ui/controls/gradient.h"

TVeskGroupbox::TVeskGroupbox(QWidget* Parent) : TVeskGroupbox(QString(), Parent) {}

TVeskGroupbox::TVeskGroupbox(const QString& Caption, QWidget* Parent)
    : QFrame(Parent), FCaption(Caption), FCaptionFont("Arial", 8) {
  FCaptionFont.setBold(true);
  setAutoFillBackground(true);
  UpdateMargins();
}

void TVeskGroupbox::SetCaption(const QString& Value) {
  FCaption = Value;
  UpdateMargins();
  update();
}

void TVeskGroupbox::SetBackgroundColor(TColor Value) {
  FBackgroundColor = Value;
  update();
}

void TVeskGroupbox::SetCaptionFont(const QFont& Value) {
  FCaptionFont = Value;
  UpdateMargins();
  update();
}

void TVeskGroupbox::SetCaptionColor(const QColor& Value) {
  FCaptionColor = Value;
  update();
}

QFont TVeskGroupbox::DrawnCaptionFont() const {
  QFont Font = FCaptionFont;
  if (Font.family() == "Small Fonts" && Font.pointSize() > 7) Font.setPointSize(7);
  return Font;
}

void TVeskGroupbox::UpdateMargins() {
  const QFontMetrics Metrics(DrawnCaptionFont());
  setContentsMargins(4, Metrics.height() + 4 + 6, 4, 4);
}

void TVeskGroupbox::paintEvent(QPaintEvent* Event) {
  QFrame::paintEvent(Event);
  GuardUi([this] {
    QPainter Painter(this);
    // An etched frame: a dark line with a light one inside and below it.
    const QRect Outer = rect();
    Painter.setPen(palette().color(QPalette::Dark));
    Painter.drawRect(Outer.adjusted(0, 0, -2, -2));
    Painter.setPen(palette().color(QPalette::Light));
    Painter.drawRect(Outer.adjusted(1, 1, -1, -1));

    const QFont Font = DrawnCaptionFont();
    const QFontMetrics Metrics(Font);
    const int W = Metrics.horizontalAdvance(FCaption) + 4, H = Metrics.height() + 4;
    for (int I = 0; I <= H; ++I) {
      Painter.setPen(ToQColor(GradientColor(FBackgroundColor, I, H)));
      Painter.drawLine(2, I + 2, W + H - I + 4, I + 2);
    }
    Painter.setFont(Font);
    Painter.setPen(FCaptionColor);
    Painter.drawText(QRect(5, 4, W + H, H), Qt::AlignLeft | Qt::AlignTop, FCaption);
  });
}
