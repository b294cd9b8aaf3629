#pragma once
// Canvas: the drawing surface every drawing routine of the program paints on
// (viewports, graphs, previews, printed pages). It keeps the classic pen / brush /
// font state model: the setters change the current drawing object, the shape
// calls use it. Coordinates are integer pixels with y downward; rectangles follow
// the convention that Right and Bottom are exclusive.

#include <cstdint>
#include <string>

class Bitmap;

// 0x00BBGGRR: red in the low byte, as stored in the program's files.
using TColor = uint32_t;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clYellow = 0x00FFFF;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clMaroon = 0x000080;
inline constexpr TColor clNavy = 0x800000;
inline constexpr TColor clFuchsia = 0xFF00FF;
inline constexpr TColor clAqua = 0xFFFF00;

inline constexpr TColor RGBColor(uint8_t R, uint8_t G, uint8_t B) {
  return static_cast<TColor>(R) | (static_cast<TColor>(G) << 8) | (static_cast<TColor>(B) << 16);
}
inline constexpr uint8_t GetRValue(TColor C) { return C & 0xFF; }
inline constexpr uint8_t GetGValue(TColor C) { return (C >> 8) & 0xFF; }
inline constexpr uint8_t GetBValue(TColor C) { return (C >> 16) & 0xFF; }

struct TPoint {
  int32_t X = 0, Y = 0;
  bool operator==(const TPoint&) const = default;
};

struct TRect {
  int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
  int32_t Width() const { return Right - Left; }
  int32_t Height() const { return Bottom - Top; }
  bool Contains(const TPoint& P) const { return P.X >= Left && P.X < Right && P.Y >= Top && P.Y < Bottom; }
  bool operator==(const TRect&) const = default;
};

enum TPenStyle { psSolid = 0, psDash = 1, psDot = 2, psDashDot = 3, psDashDotDot = 4, psClear = 5, psInsideFrame = 6 };

enum TBrushStyle {
  bsSolid = 0,
  bsClear = 1,
  bsHorizontal = 2,
  bsVertical = 3,
  bsFDiagonal = 4,
  bsBDiagonal = 5,
  bsCross = 6,
  bsDiagCross = 7
};

// A set of font styles as bit flags.
enum TFontStyle : uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = uint8_t;

// The pen, brush and font state and the pen position every canvas keeps, with the
// values a new canvas starts with.
struct TCanvasState {
  TColor PenColor = clBlack;
  int PenWidth = 1;
  TPenStyle PenStyle = psSolid;
  TColor BrushColor = clWhite;
  TBrushStyle BrushStyle = bsSolid;
  std::string FontName = "Arial";
  int FontSize = 8;
  // Em height in pixels; 0 while the font is set by its point size.
  int FontHeight = 0;
  TColor FontColor = clBlack;
  TFontStyles FontStyle = 0;
  TPoint PenPos;
};

class Canvas {
public:
  virtual ~Canvas() = default;

  // Size of the surface in pixels (the page's printable area for a printer).
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  // True only for a printer page; drawing code picks printer sizes from it.
  virtual bool IsPrinter() const { return false; }
  // Horizontal resolution of the surface in dots per inch.
  virtual int DpiX() const { return 96; }

  virtual void SetPenColor(TColor Color) = 0;
  virtual void SetPenWidth(int Width) = 0;
  virtual void SetPenStyle(TPenStyle Style) = 0;
  virtual void SetBrushColor(TColor Color) = 0;
  virtual void SetBrushStyle(TBrushStyle Style) = 0;
  virtual void SetFontName(const std::string& Name) = 0;
  virtual void SetFontSize(int Points) = 0;
  // Sets the font by the pixel height of its em square, for text that must keep
  // the same proportions on every device (report pages): such a font is measured
  // and drawn unhinted, so its widths scale with its height. Setting the point
  // size again gives up the pixel height.
  virtual void SetFontHeight(int Pixels) = 0;
  virtual void SetFontColor(TColor Color) = 0;
  virtual void SetFontStyle(TFontStyles Style) = 0;

  virtual TColor GetPenColor() const = 0;
  virtual int GetPenWidth() const = 0;
  virtual TPenStyle GetPenStyle() const = 0;
  virtual TColor GetBrushColor() const = 0;
  virtual TBrushStyle GetBrushStyle() const = 0;
  virtual std::string GetFontName() const = 0;
  virtual int GetFontSize() const = 0;
  // The em height in pixels, also for a font set by points (at the surface's dpi).
  virtual int GetFontHeight() const = 0;
  virtual TColor GetFontColor() const = 0;
  virtual TFontStyles GetFontStyle() const = 0;

  // The pen position: LineTo draws from it to (X, Y), leaving out the end pixel,
  // and moves it there.
  virtual void MoveTo(int X, int Y) = 0;
  virtual void LineTo(int X, int Y) = 0;
  virtual TPoint GetPenPos() const = 0;
  virtual void Polyline(const TPoint* Points, int Count) = 0;
  // Outlined with the pen and filled with the brush.
  virtual void Polygon(const TPoint* Points, int Count) = 0;
  virtual void Rectangle(int X1, int Y1, int X2, int Y2) = 0;
  virtual void Ellipse(int X1, int Y1, int X2, int Y2) = 0;
  // Brush only, no outline.
  virtual void FillRect(const TRect& R) = 0;
  virtual void SetPixel(int X, int Y, TColor Color) = 0;

  // Text with its top-left corner at (X, Y), in the font colour; the background
  // is filled with the brush unless the brush is clear.
  virtual void TextOut(int X, int Y, const std::string& Text) = 0;
  // Text turned counter-clockwise by Degrees about (X, Y), which is the top-left
  // corner of the text before it is turned: at 90 it reads upwards, its top
  // towards the left, and (X, Y) is its bottom-left corner on the surface.
  virtual void TextOutRotated(int X, int Y, const std::string& Text, int Degrees) = 0;
  virtual int TextWidth(const std::string& Text) const = 0;
  virtual int TextHeight(const std::string& Text) const = 0;

  // Drawing outside R is discarded until RemoveClip.
  virtual void SetClipRect(const TRect& R) = 0;
  virtual void RemoveClip() = 0;

  virtual void DrawBitmap(int X, int Y, const Bitmap& Source) = 0;
  // The whole Source scaled into Dest.
  virtual void StretchBitmap(const TRect& Dest, const Bitmap& Source) = 0;
  // The part SourceRect of Source scaled into Dest.
  virtual void DrawBitmapRect(const TRect& Dest, const Bitmap& Source, const TRect& SourceRect) = 0;
};

// A canvas that keeps its state in a TCanvasState, which its setters change.
class StatefulCanvas : public Canvas {
public:
  TColor GetPenColor() const override { return FState.PenColor; }
  int GetPenWidth() const override { return FState.PenWidth; }
  TPenStyle GetPenStyle() const override { return FState.PenStyle; }
  TColor GetBrushColor() const override { return FState.BrushColor; }
  TBrushStyle GetBrushStyle() const override { return FState.BrushStyle; }
  std::string GetFontName() const override { return FState.FontName; }
  int GetFontSize() const override { return FState.FontSize; }
  int GetFontHeight() const override;
  TColor GetFontColor() const override { return FState.FontColor; }
  TFontStyles GetFontStyle() const override { return FState.FontStyle; }
  TPoint GetPenPos() const override { return FState.PenPos; }

protected:
  TCanvasState FState;
};

// Case-insensitive comparison of font names, the way the font setters compare.
bool SameFontName(const std::string& A, const std::string& B);
