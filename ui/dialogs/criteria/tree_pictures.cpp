// The 13 x 13 pictures of the criteria tree, drawn once when first asked for.

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <array>
#include <functional>

#include "ui/dialogs/criteria/tree_view.h"

namespace {

constexpr int Size = 13;

QPixmap Picture(const std::function<void(QPainter&)>& Draw) {
  QPixmap Pixmap(Size, Size);
  Pixmap.fill(Qt::transparent);
  QPainter Painter(&Pixmap);
  Painter.setRenderHint(QPainter::Antialiasing);
  Draw(Painter);
  return Pixmap;
}

// A padlock; Open lifts the shackle out of the body on the right.
void DrawPadlock(QPainter& P, bool Open) {
  QPainterPath Shackle;
  const qreal Lift = Open ? 2.5 : 0;
  Shackle.moveTo(3.5, 6.5);
  Shackle.lineTo(3.5, 4.0 - Lift);
  Shackle.arcTo(QRectF(3.5, 1.0 - Lift, 6.0, 6.0), 180, -180);
  Shackle.lineTo(9.5, Open ? 2.0 : 6.5);
  P.setPen(QPen(QColor(90, 90, 90), 1.6));
  P.setBrush(Qt::NoBrush);
  P.drawPath(Shackle);
  P.setPen(QPen(QColor(120, 80, 0), 1));
  P.setBrush(Open ? QColor(120, 200, 90) : QColor(235, 180, 40));
  P.drawRoundedRect(QRectF(1.5, 6.5, 10, 6), 1, 1);
  P.setPen(Qt::NoPen);
  P.setBrush(QColor(60, 40, 0));
  P.drawEllipse(QPointF(6.5, 9.2), 1.0, 1.0);
}

// A seal: the node comes with the program.
void DrawBuiltIn(QPainter& P) {
  P.setPen(QPen(QColor(20, 40, 110), 1));
  P.setBrush(QColor(60, 100, 200));
  QPainterPath Shield;
  Shield.moveTo(6.5, 0.5);
  Shield.lineTo(12, 2.5);
  Shield.cubicTo(12, 8, 9.5, 11, 6.5, 12.5);
  Shield.cubicTo(3.5, 11, 1, 8, 1, 2.5);
  Shield.closeSubpath();
  P.drawPath(Shield);
  P.setPen(QPen(Qt::white, 1.4));
  P.drawLine(QPointF(6.5, 3.5), QPointF(6.5, 9.5));
}

void DrawBox(QPainter& P, bool Checked) {
  P.setRenderHint(QPainter::Antialiasing, false);
  P.setPen(QColor(60, 60, 60));
  P.setBrush(Qt::white);
  P.drawRect(1, 1, 10, 10);
  if (!Checked) return;
  P.setRenderHint(QPainter::Antialiasing);
  P.setPen(QPen(QColor(0, 130, 0), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  P.drawPolyline(QPolygonF({QPointF(3.3, 6.3), QPointF(5.5, 8.6), QPointF(9.3, 3.6)}));
}

// A sheet of lines: a section that holds criteria only.
void DrawCriteriaSet(QPainter& P) {
  P.setRenderHint(QPainter::Antialiasing, false);
  P.setPen(QColor(100, 100, 100));
  P.setBrush(QColor(255, 250, 220));
  P.drawRect(2, 0, 9, 12);
  P.setPen(QColor(70, 110, 170));
  for (int y = 3; y <= 9; y += 3) P.drawLine(4, y, 9, y);
}

}  // namespace

const QPixmap& CriteriaImagePixmap(TCriteriaImage Image) {
  static const std::array<QPixmap, 4> Pictures{
      QPixmap(),
      Picture([](QPainter& P) { DrawPadlock(P, false); }),
      Picture([](QPainter& P) { DrawPadlock(P, true); }),
      Picture(DrawBuiltIn),
  };
  return Pictures[Image >= ciNone && Image <= ciBuiltIn ? Image : ciNone];
}

const QPixmap& CriteriaStatePixmap(TCriteriaStateImage Image) {
  static const std::array<QPixmap, 4> Pictures{
      QPixmap(),
      Picture([](QPainter& P) { DrawBox(P, false); }),
      Picture([](QPainter& P) { DrawBox(P, true); }),
      Picture(DrawCriteriaSet),
  };
  return Pictures[Image >= csNone && Image <= csCriteriaSet ? Image : csNone];
}
