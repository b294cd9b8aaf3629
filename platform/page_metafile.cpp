#include "platform/page_metafile.h"

#include <algorithm>
#include <cmath>

#include "platform/canvas_factory.h"

namespace {

// Page coordinates to target coordinates.
class TPlayScale {
public:
  TPlayScale(const TMetafile& Page, const TRect& Dest)
      : FDest(Dest),
        FX(Page.Width() > 0 ? double(Dest.Width()) / Page.Width() : 1.0),
        FY(Page.Height() > 0 ? double(Dest.Height()) / Page.Height() : 1.0) {}

  int X(int V) const { return FDest.Left + static_cast<int>(std::lround(V * FX)); }
  int Y(int V) const { return FDest.Top + static_cast<int>(std::lround(V * FY)); }
  TPoint Point(const TPoint& P) const { return TPoint{X(P.X), Y(P.Y)}; }
  TRect Rect(int Left, int Top, int Right, int Bottom) const { return TRect{X(Left), Y(Top), X(Right), Y(Bottom)}; }
  // Hairlines stay hairlines; wider pens and fonts shrink to no less than a pixel.
  int PenWidth(int W) const { return W <= 1 ? W : std::max(1, static_cast<int>(std::lround(W * FX))); }
  int FontHeight(int H) const { return std::max(1, static_cast<int>(std::lround(H * FY))); }

private:
  TRect FDest;
  double FX, FY;
};

std::vector<TPoint> MappedPoints(const TPlayScale& Scale, const std::vector<TPoint>& Points) {
  std::vector<TPoint> Result;
  Result.reserve(Points.size());
  for (const TPoint& P : Points) Result.push_back(Scale.Point(P));
  return Result;
}

void PlayRecord(Canvas& T, const TPlayScale& S, const TMetafileRecord& R) {
  switch (R.Op) {
    case TMetafileOp::PenColor: T.SetPenColor(static_cast<TColor>(R.A)); break;
    case TMetafileOp::PenWidth: T.SetPenWidth(S.PenWidth(R.A)); break;
    case TMetafileOp::PenStyle: T.SetPenStyle(static_cast<TPenStyle>(R.A)); break;
    case TMetafileOp::BrushColor: T.SetBrushColor(static_cast<TColor>(R.A)); break;
    case TMetafileOp::BrushStyle: T.SetBrushStyle(static_cast<TBrushStyle>(R.A)); break;
    case TMetafileOp::FontName: T.SetFontName(R.Text); break;
    case TMetafileOp::FontHeight: T.SetFontHeight(S.FontHeight(R.A)); break;
    case TMetafileOp::FontColor: T.SetFontColor(static_cast<TColor>(R.A)); break;
    case TMetafileOp::FontStyle: T.SetFontStyle(static_cast<TFontStyles>(R.A)); break;
    case TMetafileOp::MoveTo: T.MoveTo(S.X(R.A), S.Y(R.B)); break;
    case TMetafileOp::LineTo: T.LineTo(S.X(R.A), S.Y(R.B)); break;
    case TMetafileOp::Polyline: {
      const std::vector<TPoint> P = MappedPoints(S, R.Points);
      T.Polyline(P.data(), static_cast<int>(P.size()));
      break;
    }
    case TMetafileOp::Polygon: {
      const std::vector<TPoint> P = MappedPoints(S, R.Points);
      T.Polygon(P.data(), static_cast<int>(P.size()));
      break;
    }
    case TMetafileOp::Rectangle: {
      const TRect M = S.Rect(R.A, R.B, R.C, R.D);
      T.Rectangle(M.Left, M.Top, M.Right, M.Bottom);
      break;
    }
    case TMetafileOp::Ellipse: {
      const TRect M = S.Rect(R.A, R.B, R.C, R.D);
      T.Ellipse(M.Left, M.Top, M.Right, M.Bottom);
      break;
    }
    case TMetafileOp::FillRect: T.FillRect(S.Rect(R.A, R.B, R.C, R.D)); break;
    case TMetafileOp::Pixel: T.SetPixel(S.X(R.A), S.Y(R.B), static_cast<TColor>(R.C)); break;
    case TMetafileOp::Text:
      if (R.C == 0)
        T.TextOut(S.X(R.A), S.Y(R.B), R.Text);
      else
        T.TextOutRotated(S.X(R.A), S.Y(R.B), R.Text, R.C);
      break;
    case TMetafileOp::Clip: T.SetClipRect(S.Rect(R.A, R.B, R.C, R.D)); break;
    case TMetafileOp::NoClip: T.RemoveClip(); break;
    case TMetafileOp::Picture: T.DrawBitmapRect(S.Rect(R.A, R.B, R.C, R.D), *R.Picture, R.Source); break;
  }
}

}  // namespace

void TMetafile::Play(Canvas& Target, const TRect& Dest) const {
  const TPlayScale Scale(*this, Dest);
  for (const TMetafileRecord& R : FRecords) PlayRecord(Target, Scale, R);
  Target.RemoveClip();
}

TMetafileCanvas::TMetafileCanvas(TMetafile& Page) : FPage(Page), FMeasureTarget(1, 1) {
  FMeasure = CreateBitmapCanvas(FMeasureTarget);
  // Every page starts from the same state, written down so that Play needs to know
  // nothing about canvases.
  const TCanvasState Start = FState;
  SetPenColor(Start.PenColor);
  SetPenWidth(Start.PenWidth);
  SetPenStyle(Start.PenStyle);
  SetBrushColor(Start.BrushColor);
  SetBrushStyle(Start.BrushStyle);
  SetFontName(Start.FontName);
  SetFontSize(Start.FontSize);
  SetFontColor(Start.FontColor);
  SetFontStyle(Start.FontStyle);
}

TMetafileCanvas::~TMetafileCanvas() = default;

int TMetafileCanvas::DpiX() const { return FMeasure->DpiX(); }

TMetafileRecord& TMetafileCanvas::Add(TMetafileOp Op, int32_t A, int32_t B, int32_t C, int32_t D) {
  TMetafileRecord& R = FPage.FRecords.emplace_back();
  R.Op = Op;
  R.A = A;
  R.B = B;
  R.C = C;
  R.D = D;
  return R;
}

void TMetafileCanvas::SyncMeasureFont() {
  FMeasure->SetFontName(FState.FontName);
  FMeasure->SetFontHeight(FState.FontHeight);
  FMeasure->SetFontStyle(FState.FontStyle);
}

void TMetafileCanvas::SetPenColor(TColor Color) {
  FState.PenColor = Color;
  Add(TMetafileOp::PenColor, static_cast<int32_t>(Color));
}

void TMetafileCanvas::SetPenWidth(int Width) {
  FState.PenWidth = std::max(Width, 0);
  Add(TMetafileOp::PenWidth, FState.PenWidth);
}

void TMetafileCanvas::SetPenStyle(TPenStyle Style) {
  FState.PenStyle = Style;
  Add(TMetafileOp::PenStyle, Style);
}

void TMetafileCanvas::SetBrushColor(TColor Color) {
  FState.BrushColor = Color;
  Add(TMetafileOp::BrushColor, static_cast<int32_t>(Color));
}

void TMetafileCanvas::SetBrushStyle(TBrushStyle Style) {
  FState.BrushStyle = Style;
  Add(TMetafileOp::BrushStyle, Style);
}

void TMetafileCanvas::SetFontName(const std::string& Name) {
  FState.FontName = Name;
  Add(TMetafileOp::FontName).Text = Name;
  SyncMeasureFont();
}

void TMetafileCanvas::SetFontSize(int Points) {
  FState.FontSize = Points;
  SetFontHeight(std::max((Points * DpiX() + 36) / 72, 1));
}

void TMetafileCanvas::SetFontHeight(int Pixels) {
  FState.FontHeight = std::max(Pixels, 1);
  Add(TMetafileOp::FontHeight, FState.FontHeight);
  SyncMeasureFont();
}

void TMetafileCanvas::SetFontColor(TColor Color) {
  FState.FontColor = Color;
  Add(TMetafileOp::FontColor, static_cast<int32_t>(Color));
}

void TMetafileCanvas::SetFontStyle(TFontStyles Style) {
  FState.FontStyle = Style;
  Add(TMetafileOp::FontStyle, Style);
  SyncMeasureFont();
}

void TMetafileCanvas::MoveTo(int X, int Y) {
  FState.PenPos = TPoint{X, Y};
  Add(TMetafileOp::MoveTo, X, Y);
}

void TMetafileCanvas::LineTo(int X, int Y) {
  FState.PenPos = TPoint{X, Y};
  Add(TMetafileOp::LineTo, X, Y);
}

void TMetafileCanvas::Polyline(const TPoint* Points, int Count) {
  if (Count > 0) Add(TMetafileOp::Polyline).Points.assign(Points, Points + Count);
}

void TMetafileCanvas::Polygon(const TPoint* Points, int Count) {
  if (Count > 0) Add(TMetafileOp::Polygon).Points.assign(Points, Points + Count);
}

void TMetafileCanvas::Rectangle(int X1, int Y1, int X2, int Y2) { Add(TMetafileOp::Rectangle, X1, Y1, X2, Y2); }

void TMetafileCanvas::Ellipse(int X1, int Y1, int X2, int Y2) { Add(TMetafileOp::Ellipse, X1, Y1, X2, Y2); }

void TMetafileCanvas::FillRect(const TRect& R) { Add(TMetafileOp::FillRect, R.Left, R.Top, R.Right, R.Bottom); }

void TMetafileCanvas::SetPixel(int X, int Y, TColor Color) {
  Add(TMetafileOp::Pixel, X, Y, static_cast<int32_t>(Color));
}

void TMetafileCanvas::TextOut(int X, int Y, const std::string& Text) {
  if (!Text.empty()) Add(TMetafileOp::Text, X, Y).Text = Text;
}

void TMetafileCanvas::TextOutRotated(int X, int Y, const std::string& Text, int Degrees) {
  if (!Text.empty()) Add(TMetafileOp::Text, X, Y, Degrees).Text = Text;
}

int TMetafileCanvas::TextWidth(const std::string& Text) const { return FMeasure->TextWidth(Text); }

int TMetafileCanvas::TextHeight(const std::string& Text) const { return FMeasure->TextHeight(Text); }

void TMetafileCanvas::SetClipRect(const TRect& R) { Add(TMetafileOp::Clip, R.Left, R.Top, R.Right, R.Bottom); }

void TMetafileCanvas::RemoveClip() { Add(TMetafileOp::NoClip); }

void TMetafileCanvas::AddPicture(const TRect& Dest, std::shared_ptr<const Bitmap> Picture, const TRect& SourceRect) {
  TMetafileRecord& R = Add(TMetafileOp::Picture, Dest.Left, Dest.Top, Dest.Right, Dest.Bottom);
  R.Picture = std::move(Picture);
  R.Source = SourceRect;
}

void TMetafileCanvas::DrawBitmap(int X, int Y, const Bitmap& Source) {
  StretchBitmap(TRect{X, Y, X + Source.Width(), Y + Source.Height()}, Source);
}

void TMetafileCanvas::StretchBitmap(const TRect& Dest, const Bitmap& Source) {
  if (!Source.Empty())
    AddPicture(Dest, std::make_shared<const Bitmap>(Source), TRect{0, 0, Source.Width(), Source.Height()});
}

void TMetafileCanvas::DrawBitmapRect(const TRect& Dest, const Bitmap& Source, const TRect& SourceRect) {
  if (!Source.Empty()) AddPicture(Dest, std::make_shared<const Bitmap>(Source), SourceRect);
}

void TMetafileCanvas::StretchOwnBitmap(const TRect& Dest, Bitmap&& Source) {
  if (Source.Empty()) return;
  const TRect Whole{0, 0, Source.Width(), Source.Height()};
  AddPicture(Dest, std::make_shared<const Bitmap>(std::move(Source)), Whole);
}
