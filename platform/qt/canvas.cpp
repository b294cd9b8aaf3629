#include "platform/qt/canvas.h"

#include <QFontMetrics>
#include <QPolygon>
#include <QPrinter>
#include <QWidget>
#include <algorithm>

#include "platform/qt/bitmap_image.h"

namespace {

Qt::PenStyle ToQtPenStyle(TPenStyle Style) {
  switch (Style) {
    case psDash: return Qt::DashLine;
    case psDot: return Qt::DotLine;
    case psDashDot: return Qt::DashDotLine;
    case psDashDotDot: return Qt::DashDotDotLine;
    case psClear: return Qt::NoPen;
    default: return Qt::SolidLine;
  }
}

Qt::BrushStyle ToQtBrushStyle(TBrushStyle Style) {
  switch (Style) {
    case bsClear: return Qt::NoBrush;
    case bsHorizontal: return Qt::HorPattern;
    case bsVertical: return Qt::VerPattern;
    case bsFDiagonal: return Qt::FDiagPattern;
    case bsBDiagonal: return Qt::BDiagPattern;
    case bsCross: return Qt::CrossPattern;
    case bsDiagCross: return Qt::DiagCrossPattern;
    default: return Qt::SolidPattern;
  }
}

QRect ToQRect(const TRect& R) { return QRect(R.Left, R.Top, R.Width(), R.Height()); }

// Corners in either order as a rectangle whose right and bottom are exclusive.
TRect Normalized(int X1, int Y1, int X2, int Y2) {
  return TRect{std::min(X1, X2), std::min(Y1, Y2), std::max(X1, X2), std::max(Y1, Y2)};
}

QPolygon ToQPolygon(const TPoint* Points, int Count) {
  QPolygon Result(std::max(Count, 0));
  for (int I = 0; I < Count; ++I) Result.setPoint(I, Points[I].X, Points[I].Y);
  return Result;
}

}  // namespace

QtCanvas::QtCanvas(Bitmap& Target) : FImage(ImageView(Target)) {
  if (!FImage.isNull()) Begin(FImage);
}

QtCanvas::QtCanvas(QWidget& Widget) { Begin(Widget); }

QtCanvas::QtCanvas(QPrinter& Printer) : FIsPrinter(true) { Begin(Printer); }

QtCanvas::~QtCanvas() { End(); }

void QtCanvas::Begin(QPaintDevice& Device) {
  FDevice = &Device;
  FWidth = Device.width();
  FHeight = Device.height();
  FDpiX = Device.logicalDpiX();
  FPainter.begin(&Device);
  FPainter.setRenderHint(QPainter::Antialiasing, false);
  FPainter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  ApplyPen();
  ApplyBrush();
  ApplyFont();
}

void QtCanvas::End() {
  if (FPainter.isActive()) FPainter.end();
}

// Pens of one pixel are cosmetic and leave out the end pixel of a line; wider
// pens have round ends and joins.
void QtCanvas::ApplyPen() {
  if (!FPainter.isActive()) return;
  QPen Pen(ToQColor(FState.PenColor));
  Pen.setStyle(ToQtPenStyle(FState.PenStyle));
  if (FState.PenWidth <= 1) {
    Pen.setWidth(0);
    Pen.setCapStyle(Qt::FlatCap);
  } else {
    Pen.setWidth(FState.PenWidth);
    Pen.setCapStyle(Qt::RoundCap);
    Pen.setJoinStyle(Qt::RoundJoin);
  }
  FPainter.setPen(Pen);
}

void QtCanvas::ApplyBrush() {
  if (!FPainter.isActive()) return;
  FPainter.setBrush(QBrush(ToQColor(FState.BrushColor), ToQtBrushStyle(FState.BrushStyle)));
}

void QtCanvas::ApplyFont() {
  FFont = QFont(QString::fromStdString(FState.FontName));
  if (FState.FontHeight > 0) {
    FFont.setPixelSize(FState.FontHeight);
    FFont.setHintingPreference(QFont::PreferNoHinting);
  } else {
    FFont.setPointSize(std::max(FState.FontSize, 1));
  }
  FFont.setBold(FState.FontStyle & fsBold);
  FFont.setItalic(FState.FontStyle & fsItalic);
  FFont.setUnderline(FState.FontStyle & fsUnderline);
  FFont.setStrikeOut(FState.FontStyle & fsStrikeOut);
  FFont.setStyleStrategy(QFont::NoAntialias);
  if (FPainter.isActive()) FPainter.setFont(FFont);
}

void QtCanvas::SetPenColor(TColor Color) {
  FState.PenColor = Color;
  ApplyPen();
}

void QtCanvas::SetPenWidth(int Width) {
  FState.PenWidth = std::max(Width, 0);
  ApplyPen();
}

void QtCanvas::SetPenStyle(TPenStyle Style) {
  FState.PenStyle = Style;
  ApplyPen();
}

void QtCanvas::SetBrushColor(TColor Color) {
  FState.BrushColor = Color;
  ApplyBrush();
}

void QtCanvas::SetBrushStyle(TBrushStyle Style) {
  FState.BrushStyle = Style;
  ApplyBrush();
}

void QtCanvas::SetFontName(const std::string& Name) {
  FState.FontName = Name;
  ApplyFont();
}

void QtCanvas::SetFontSize(int Points) {
  FState.FontSize = Points;
  FState.FontHeight = 0;
  ApplyFont();
}

void QtCanvas::SetFontHeight(int Pixels) {
  FState.FontHeight = std::max(Pixels, 1);
  ApplyFont();
}

void QtCanvas::SetFontColor(TColor Color) { FState.FontColor = Color; }

void QtCanvas::SetFontStyle(TFontStyles Style) {
  FState.FontStyle = Style;
  ApplyFont();
}

void QtCanvas::MoveTo(int X, int Y) { FState.PenPos = TPoint{X, Y}; }

void QtCanvas::LineTo(int X, int Y) {
  if (FPainter.isActive() && HasPen()) FPainter.drawLine(FState.PenPos.X, FState.PenPos.Y, X, Y);
  FState.PenPos = TPoint{X, Y};
}

void QtCanvas::Polyline(const TPoint* Points, int Count) {
  if (Count < 2 || !FPainter.isActive() || !HasPen()) return;
  FPainter.drawPolyline(ToQPolygon(Points, Count));
}

void QtCanvas::Polygon(const TPoint* Points, int Count) {
  if (Count < 2 || !FPainter.isActive()) return;
  FPainter.drawPolygon(ToQPolygon(Points, Count));
}

// The brush fills the whole rectangle; a one-pixel pen runs along its inside edge.
void QtCanvas::Rectangle(int X1, int Y1, int X2, int Y2) {
  if (!FPainter.isActive()) return;
  const TRect R = Normalized(X1, Y1, X2, Y2);
  if (R.Width() <= 0 || R.Height() <= 0) return;
  if (HasBrush()) FPainter.fillRect(ToQRect(R), FPainter.brush());
  if (HasPen()) {
    FPainter.save();
    FPainter.setBrush(Qt::NoBrush);
    FPainter.drawRect(R.Left, R.Top, R.Width() - 1, R.Height() - 1);
    FPainter.restore();
  }
}

void QtCanvas::Ellipse(int X1, int Y1, int X2, int Y2) {
  if (!FPainter.isActive()) return;
  const TRect R = Normalized(X1, Y1, X2, Y2);
  if (R.Width() <= 0 || R.Height() <= 0) return;
  FPainter.drawEllipse(R.Left, R.Top, R.Width() - 1, R.Height() - 1);
}

void QtCanvas::FillRect(const TRect& R) {
  if (!FPainter.isActive() || !HasBrush()) return;
  FPainter.fillRect(ToQRect(R), FPainter.brush());
}

void QtCanvas::SetPixel(int X, int Y, TColor Color) {
  if (FPainter.isActive()) FPainter.fillRect(X, Y, 1, 1, ToQColor(Color));
}

void QtCanvas::DrawTextAt(int X, int Y, const QString& Text) {
  const QFontMetrics Metrics(FFont, FDevice);
  if (HasBrush())
    FPainter.fillRect(QRect(X, Y, Metrics.horizontalAdvance(Text), Metrics.height()), ToQColor(FState.BrushColor));
  FPainter.save();
  FPainter.setPen(ToQColor(FState.FontColor));
  FPainter.drawText(X, Y + Metrics.ascent(), Text);
  FPainter.restore();
}

void QtCanvas::TextOut(int X, int Y, const std::string& Text) {
  if (!FPainter.isActive() || Text.empty()) return;
  DrawTextAt(X, Y, QString::fromStdString(Text));
}

void QtCanvas::TextOutRotated(int X, int Y, const std::string& Text, int Degrees) {
  if (!FPainter.isActive() || Text.empty()) return;
  FPainter.save();
  FPainter.translate(X, Y);
  // Qt turns clockwise for positive angles, since its y axis points down.
  FPainter.rotate(-Degrees);
  DrawTextAt(0, 0, QString::fromStdString(Text));
  FPainter.restore();
}

int QtCanvas::TextWidth(const std::string& Text) const {
  return QFontMetrics(FFont, FDevice).horizontalAdvance(QString::fromStdString(Text));
}

int QtCanvas::TextHeight(const std::string&) const { return QFontMetrics(FFont, FDevice).height(); }

void QtCanvas::SetClipRect(const TRect& R) {
  if (FPainter.isActive()) FPainter.setClipRect(ToQRect(R));
}

void QtCanvas::RemoveClip() {
  if (FPainter.isActive()) FPainter.setClipping(false);
}

void QtCanvas::DrawBitmap(int X, int Y, const Bitmap& Source) {
  if (FPainter.isActive() && !Source.Empty()) FPainter.drawImage(QPoint(X, Y), ImageView(Source));
}

void QtCanvas::StretchBitmap(const TRect& Dest, const Bitmap& Source) {
  if (FPainter.isActive() && !Source.Empty()) FPainter.drawImage(ToQRect(Dest), ImageView(Source));
}

void QtCanvas::DrawBitmapRect(const TRect& Dest, const Bitmap& Source, const TRect& SourceRect) {
  if (FPainter.isActive() && !Source.Empty())
    FPainter.drawImage(ToQRect(Dest), ImageView(Source), ToQRect(SourceRect));
}
