#include "ui/action_icons.h"

#include <QPainter>
#include <QPixmap>

namespace {

QColor BarColor(TMainToolBar Bar) {
  switch (Bar) {
    case tbFile: return QColor(40, 90, 160);
    case tbLayer: return QColor(40, 130, 70);
    case tbEdit: return QColor(190, 100, 30);
    case tbDisplay: return QColor(30, 120, 130);
    case tbTankDisplay: return QColor(120, 60, 140);
    case tbView: return QColor(120, 80, 40);
    case tbNone: break;
  }
  return QColor(100, 100, 100);
}

}  // namespace

QString ActionInitials(const char* Name) {
  QString Text = QString::fromUtf8(Name);
  if (Text.startsWith("Show") && Text.size() > 4) Text = Text.mid(4);
  QString Initials;
  for (QChar C : Text)
    if (C.isUpper()) Initials += C;
  if (Initials.isEmpty()) Initials = Text.left(1).toUpper();
  return Initials.left(2);
}

QIcon ActionIcon(const char* Name, TMainToolBar Bar) {
  if (Bar == tbNone) return QIcon();
  constexpr int Size = 20;
  QPixmap Picture(Size, Size);
  Picture.fill(Qt::transparent);
  QPainter Painter(&Picture);
  Painter.setRenderHint(QPainter::Antialiasing);
  Painter.setPen(Qt::NoPen);
  Painter.setBrush(BarColor(Bar));
  Painter.drawRoundedRect(QRectF(1, 1, Size - 2, Size - 2), 4, 4);
  QFont Font("DejaVu Sans");
  Font.setPixelSize(9);
  Font.setBold(true);
  Painter.setFont(Font);
  Painter.setPen(Qt::white);
  Painter.drawText(QRect(0, 0, Size, Size), Qt::AlignCenter, ActionInitials(Name));
  return QIcon(Picture);
}
