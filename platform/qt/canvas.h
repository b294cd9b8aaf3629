#pragma once
// QtCanvas: the Canvas on a QPainter. It paints into one of our Bitmaps (through
// the zero-copy image view), onto a widget (inside its paint event only) or onto
// a printer page. Painting is aliased, so that lines land on the same pixels on
// every machine.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>

#include "platform/bitmap.h"
#include "platform/canvas.h"

class QPrinter;
class QWidget;

// The program colour 0x00BBGGRR as a QColor, and back.
inline QColor ToQColor(TColor Color) { return QColor::fromRgb(ColorToPixel(Color)); }
inline TColor FromQColor(const QColor& Color) { return PixelToColor(Color.rgb()); }

class QtCanvas : public StatefulCanvas {
public:
  explicit QtCanvas(Bitmap& Target);
  explicit QtCanvas(QWidget& Widget);
  explicit QtCanvas(QPrinter& Printer);
  ~QtCanvas() override;
  QtCanvas(const QtCanvas&) = delete;
  QtCanvas& operator=(const QtCanvas&) = delete;

  // Finishes painting; afterwards the target may be read, resized or copied.
  void End();
  QPainter& Painter() { return FPainter; }

  int Width() const override { return FWidth; }
  int Height() const override { return FHeight; }
  bool IsPrinter() const override { return FIsPrinter; }
  int DpiX() const override { return FDpiX; }

  void SetPenColor(TColor Color) override;
  void SetPenWidth(int Width) override;
  void SetPenStyle(TPenStyle Style) override;
  void SetBrushColor(TColor Color) override;
  void SetBrushStyle(TBrushStyle Style) override;
  void SetFontName(const std::string& Name) override;
  void SetFontSize(int Points) override;
  void SetFontHeight(int Pixels) override;
  void SetFontColor(TColor Color) override;
  void SetFontStyle(TFontStyles Style) override;

  void MoveTo(int X, int Y) override;
  void LineTo(int X, int Y) override;
  void Polyline(const TPoint* Points, int Count) override;
  void Polygon(const TPoint* Points, int Count) override;
  void Rectangle(int X1, int Y1, int X2, int Y2) override;
  void Ellipse(int X1, int Y1, int X2, int Y2) override;
  void FillRect(const TRect& R) override;
  void SetPixel(int X, int Y, TColor Color) override;

  void TextOut(int X, int Y, const std::string& Text) override;
  void TextOutRotated(int X, int Y, const std::string& Text, int Degrees) override;
  int TextWidth(const std::string& Text) const override;
  int TextHeight(const std::string& Text) const override;

  void SetClipRect(const TRect& R) override;
  void RemoveClip() override;

  void DrawBitmap(int X, int Y, const Bitmap& Source) override;
  void StretchBitmap(const TRect& Dest, const Bitmap& Source) override;
  void DrawBitmapRect(const TRect& Dest, const Bitmap& Source, const TRect& SourceRect) override;

private:
  void Begin(QPaintDevice& Device);
  void ApplyPen();
  void ApplyBrush();
  void ApplyFont();
  // The text with its unturned top-left corner at (X, Y) of the painter's frame.
  void DrawTextAt(int X, int Y, const QString& Text);
  bool HasPen() const { return FState.PenStyle != psClear; }
  bool HasBrush() const { return FState.BrushStyle != bsClear; }

  QImage FImage;  // the view of a Bitmap target
  QPaintDevice* FDevice = nullptr;
  QPainter FPainter;
  int FWidth = 0;
  int FHeight = 0;
  int FDpiX = 96;
  bool FIsPrinter = false;
  QFont FFont;
};
