#pragma once
// TMetafile: one page as a display list. Drawing code paints on a TMetafileCanvas,
// which writes down each call with its arguments; Play draws the page again onto
// any canvas (a window, a bitmap, a printer page), scaled into a rectangle, as
// often as it is asked. Text is measured while the page is recorded, on a canvas
// of the screen kind (the installed factory's bitmap canvas, the blank one
// headless), so a page keeps its layout wherever it is shown.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/bitmap.h"
#include "platform/canvas.h"

enum class TMetafileOp : uint8_t {
  PenColor, PenWidth, PenStyle, BrushColor, BrushStyle, FontName, FontHeight, FontColor, FontStyle,
  MoveTo, LineTo, Polyline, Polygon, Rectangle, Ellipse, FillRect, Pixel, Text, Clip, NoClip, Picture
};

// One recorded call: A..D hold its numbers (a value, a point or a rectangle; the
// angle of a text in C).
struct TMetafileRecord {
  TMetafileOp Op;
  int32_t A = 0, B = 0, C = 0, D = 0;
  std::string Text;
  std::vector<TPoint> Points;
  std::shared_ptr<const Bitmap> Picture;
  TRect Source;  // the part of Picture drawn
};

class TMetafile {
public:
  TMetafile(int Width, int Height) : FWidth(Width), FHeight(Height) {}

  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  const std::vector<TMetafileRecord>& Records() const { return FRecords; }

  // Draws the page with its top-left corner at Dest's and its size stretched to
  // Dest's. The target starts from the state every new canvas has, so a page
  // looks the same whatever was drawn on the target before.
  void Play(Canvas& Target, const TRect& Dest) const;

private:
  friend class TMetafileCanvas;
  int FWidth, FHeight;
  std::vector<TMetafileRecord> FRecords;
};

class TMetafileCanvas final : public StatefulCanvas {
public:
  // Records onto Page, which must outlive the canvas.
  explicit TMetafileCanvas(TMetafile& Page);
  ~TMetafileCanvas() override;
  TMetafileCanvas(const TMetafileCanvas&) = delete;
  TMetafileCanvas& operator=(const TMetafileCanvas&) = delete;

  int Width() const override { return FPage.Width(); }
  int Height() const override { return FPage.Height(); }
  // The measuring device's resolution: sizes in points turn into pixels at it.
  int DpiX() const override;

  void SetPenColor(TColor Color) override;
  void SetPenWidth(int Width) override;
  void SetPenStyle(TPenStyle Style) override;
  void SetBrushColor(TColor Color) override;
  void SetBrushStyle(TBrushStyle Style) override;
  void SetFontName(const std::string& Name) override;
  // Recorded as the pixel height the size has on the measuring device.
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

  // The page keeps a copy of each picture.
  void DrawBitmap(int X, int Y, const Bitmap& Source) override;
  void StretchBitmap(const TRect& Dest, const Bitmap& Source) override;
  void DrawBitmapRect(const TRect& Dest, const Bitmap& Source, const TRect& SourceRect) override;
  // As StretchBitmap, taking the picture over instead of copying it.
  void StretchOwnBitmap(const TRect& Dest, Bitmap&& Source);

private:
  TMetafileRecord& Add(TMetafileOp Op, int32_t A = 0, int32_t B = 0, int32_t C = 0, int32_t D = 0);
  void AddPicture(const TRect& Dest, std::shared_ptr<const Bitmap> Picture, const TRect& SourceRect);
  void SyncMeasureFont();

  TMetafile& FPage;
  Bitmap FMeasureTarget;
  std::unique_ptr<Canvas> FMeasure;
};
