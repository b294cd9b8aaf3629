#include "platform/qt/cursors.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <array>
#include <functional>

namespace {

constexpr int CursorSize = 32;

// Every shape is drawn twice, first wide in white and then thin in black, so the
// cursor stays visible on dark and light views alike.
QCursor MakeCursor(const std::function<void(QPainter&)>& Shape, int HotX, int HotY) {
  QPixmap Picture(CursorSize, CursorSize);
  Picture.fill(Qt::transparent);
  QPainter Painter(&Picture);
  Painter.setRenderHint(QPainter::Antialiasing, false);
  Painter.setBrush(Qt::NoBrush);
  Painter.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  Shape(Painter);
  Painter.setPen(QPen(Qt::black, 1));
  Shape(Painter);
  Painter.end();
  return QCursor(Picture, HotX, HotY);
}

void Crosshair(QPainter& P) {
  P.drawLine(16, 4, 16, 28);
  P.drawLine(4, 16, 28, 16);
}

void Arrowhead(QPainter& P, QPoint Tip, QPoint Left, QPoint Right) {
  P.drawLine(Tip, Left);
  P.drawLine(Tip, Right);
}

void RotateShape(QPainter& P) {
  P.drawArc(QRect(6, 6, 20, 20), 30 * 16, 300 * 16);
  Arrowhead(P, QPoint(25, 11), QPoint(20, 10), QPoint(26, 5));
}

void PanShape(QPainter& P) {
  Crosshair(P);
  Arrowhead(P, QPoint(16, 4), QPoint(12, 8), QPoint(20, 8));
  Arrowhead(P, QPoint(16, 28), QPoint(12, 24), QPoint(20, 24));
  Arrowhead(P, QPoint(4, 16), QPoint(8, 12), QPoint(8, 20));
  Arrowhead(P, QPoint(28, 16), QPoint(24, 12), QPoint(24, 20));
}

void OriginShape(QPainter& P) {
  Crosshair(P);
  P.drawEllipse(QRect(11, 11, 10, 10));
}

void ScaleShape(QPainter& P) {
  Crosshair(P);
  for (int X = 20; X <= 28; X += 4) P.drawLine(X, 22, X, 26);
  P.drawLine(20, 26, 28, 26);
}

void PipetteShape(QPainter& P) {
  P.drawLine(2, 29, 12, 19);
  P.drawLine(12, 19, 17, 24);
  P.drawLine(2, 29, 7, 24);
  P.drawLine(17, 24, 7, 24);
  P.drawRect(QRect(16, 8, 8, 8));
  P.drawLine(20, 12, 28, 4);
}

struct TNamedCursor {
  const char* Name;
  void (*Shape)(QPainter&);
  int HotX, HotY;
};

const std::array<TNamedCursor, 5>& CursorTable() {
  static const std::array<TNamedCursor, 5> Table{{{"ROTATEVIEWPORT", RotateShape, 16, 16},
                                                  {"PANVIEWPORT", PanShape, 16, 16},
                                                  {"SETORIGIN", OriginShape, 16, 16},
                                                  {"SETSCALE", ScaleShape, 16, 16},
                                                  {"TRANSPARENTCOLOR", PipetteShape, 2, 29}}};
  return Table;
}

}  // namespace

int CursorNumber(const std::string& Name) {
  const auto& Table = CursorTable();
  for (size_t I = 0; I < Table.size(); ++I)
    if (Name == Table[I].Name) return static_cast<int>(I) + 1;
  return 0;
}

QCursor ScreenCursor(int Number) {
  const auto& Table = CursorTable();
  if (Number < 1 || Number > static_cast<int>(Table.size())) return QCursor(Qt::CrossCursor);
  const TNamedCursor& Entry = Table[Number - 1];
  return MakeCursor(Entry.Shape, Entry.HotX, Entry.HotY);
}

QCursor NamedCursor(const std::string& Name) { return ScreenCursor(CursorNumber(Name)); }
