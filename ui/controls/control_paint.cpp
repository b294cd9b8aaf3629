#include "ui/controls/control_paint.h"

#include <QPainter>
#include <QPalette>
#include <QPolygon>
#include <QRect>
#include <QString>

#include <algorithm>

namespace {

// A light line along the top and left, a dark one along the bottom and right.
void PaintEdge(QPainter& Painter, const QRect& R, const QColor& TopLeft, const QColor& BottomRight) {
  Painter.setPen(TopLeft);
  Painter.drawLine(R.topLeft(), R.topRight());
  Painter.drawLine(R.topLeft(), R.bottomLeft());
  Painter.setPen(BottomRight);
  Painter.drawLine(R.bottomLeft(), R.bottomRight());
  Painter.drawLine(R.topRight(), R.bottomRight());
}

}  // namespace

void PaintCaptionButton(QPainter& Painter, const QRect& Rect, const QString& Caption, bool Enabled,
                        const QPalette& Colors) {
  if (Rect.width() <= 0 || Rect.height() <= 0) return;
  Painter.save();
  Painter.fillRect(Rect, Colors.color(QPalette::Button));
  if (Enabled) {
    PaintEdge(Painter, Rect, Colors.color(QPalette::Light), Colors.color(QPalette::Shadow));
    PaintEdge(Painter, Rect.adjusted(1, 1, -1, -1), Colors.color(QPalette::Button), Colors.color(QPalette::Mid));
  } else {
    PaintEdge(Painter, Rect, Colors.color(QPalette::Mid), Colors.color(QPalette::Light));
    PaintEdge(Painter, Rect.adjusted(1, 1, -1, -1), Colors.color(QPalette::Light), Colors.color(QPalette::Mid));
  }
  Painter.setPen(Enabled ? Colors.color(QPalette::WindowText) : Colors.color(QPalette::Disabled, QPalette::WindowText));
  Painter.drawText(Rect, Qt::AlignCenter, Caption);
  Painter.restore();
}

void PaintFlatCheckBox(QPainter& Painter, const QRect& Rect, bool Checked, const QPalette& Colors) {
  if (Rect.width() <= 2 || Rect.height() <= 2) return;
  Painter.save();
  Painter.fillRect(Rect, Colors.color(QPalette::Base));
  Painter.setPen(Colors.color(QPalette::Shadow));
  Painter.drawRect(Rect.adjusted(0, 0, -1, -1));
  if (Checked) {
    // A tick of two strokes, two pixels thick, scaled to the square.
    const QRect In = Rect.adjusted(3, 3, -3, -3);
    const QPoint A(In.left(), In.top() + In.height() / 2), B(In.left() + In.width() / 3, In.bottom() - 1),
        C(In.right(), In.top());
    Painter.setPen(QPen(Colors.color(QPalette::Text), 2));
    Painter.drawPolyline(QPolygon({A, B, C}));
  }
  Painter.restore();
}

void PaintDropDownButton(QPainter& Painter, const QRect& Rect, const QPalette& Colors) {
  if (Rect.width() <= 0 || Rect.height() <= 0) return;
  Painter.save();
  Painter.fillRect(Rect, Colors.color(QPalette::Button));
  Painter.setPen(Colors.color(QPalette::Mid));
  Painter.drawRect(Rect.adjusted(0, 0, -1, -1));
  const int Half = std::max(std::min(Rect.width(), Rect.height()) / 4, 1);
  const QPoint Centre = Rect.center();
  const QPolygon Arrow({QPoint(Centre.x() - Half, Centre.y() - Half / 2), QPoint(Centre.x() + Half, Centre.y() - Half / 2),
                        QPoint(Centre.x(), Centre.y() + Half / 2 + 1)});
  Painter.setPen(Qt::NoPen);
  Painter.setBrush(Colors.color(QPalette::ButtonText));
  Painter.drawPolygon(Arrow);
  Painter.restore();
}
