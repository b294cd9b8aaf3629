#include "viewport/background_image.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "foundation/file_names.h"
#include "platform/file_dialogs.h"
#include "viewport/viewport_dialogs.h"

namespace {

// Screen coordinates of a picture zoomed far in lie far outside the window; they
// are worked out in extended precision and only then brought into the 64-bit and
// the pixel range.
constexpr long double Far = static_cast<long double>(int64_t(1) << 60);

int64_t ToFar(long double Value) {
  if (std::isnan(Value)) return 0;
  return static_cast<int64_t>(std::clamp(Value, -Far, Far));
}

int32_t ToPixel(int64_t Value) {
  constexpr int64_t Limit = int64_t(1) << 30;
  return static_cast<int32_t>(std::clamp(Value, -Limit, Limit));
}

// The picture's rectangle on screen in 64 bits.
struct TSpan {
  int64_t Left = 0, Top = 0, Right = 0, Bottom = 0;
};

TSpan PictureSpan(const TPoint& O, long double K, int Width, int Height, const TPoint& Origin) {
  const long double Left = O.X - std::nearbyint(K * Origin.X), Top = O.Y - std::nearbyint(K * Origin.Y);
  return TSpan{ToFar(Left), ToFar(Top), ToFar(std::nearbyint(Width * K) + Left),
               ToFar(std::nearbyint(Height * K) + Top)};
}

// The picture pixels [First, Last) that cover the screen range [Low, High) of a
// picture of Size pixels spread over [Start, End), and where they land.
struct TStrip {
  int First = 0, Last = 0;
  int64_t From = 0, To = 0;
};

bool VisibleStrip(int64_t Start, int64_t End, int Size, int64_t Low, int64_t High, TStrip& Strip) {
  const int64_t A = std::max(Start, Low), B = std::min(End, High);
  if (A >= B || End <= Start || Size <= 0) return false;
  const long double PerPixel = static_cast<long double>(End - Start) / Size;
  Strip.First = static_cast<int>(std::clamp<long double>(std::floor((A - Start) / PerPixel), 0, Size));
  Strip.Last = static_cast<int>(std::clamp<long double>(std::ceil((B - Start) / PerPixel), 0, Size));
  if (Strip.First >= Strip.Last) return false;
  Strip.From = Start + ToFar(std::nearbyint(Strip.First * PerPixel));
  Strip.To = Start + ToFar(std::nearbyint(Strip.Last * PerPixel));
  return true;
}

using TChannelTable = std::array<uint8_t, 256>;

TChannelTable BlendTable(uint8_t Background, uint8_t Alpha) {
  TChannelTable Table;
  for (int C = 0; C < 256; ++C) Table[C] = BlendChannel(Background, static_cast<uint8_t>(C), Alpha);
  return Table;
}

bool Near(uint32_t Pixel, uint32_t Key, int Tolerance) {
  for (int Shift = 0; Shift <= 16; Shift += 8)
    if (std::abs(static_cast<int>((Pixel >> Shift) & 0xFF) - static_cast<int>((Key >> Shift) & 0xFF)) > Tolerance)
      return false;
  return true;
}

}  // namespace

TRect BackgroundPictureRect(const TPoint& O, long double K, int Width, int Height, const TPoint& Origin) {
  const TSpan S = PictureSpan(O, K, Width, Height, Origin);
  return TRect{ToPixel(S.Left), ToPixel(S.Top), ToPixel(S.Right), ToPixel(S.Bottom)};
}

TVeskBackgroundImage::TVeskBackgroundImage(TVeskViewport& Owner) : FOwner(Owner) {}

// The owner is going away: nobody is told.
TVeskBackgroundImage::~TVeskBackgroundImage() = default;

void TVeskBackgroundImage::Changed() {
  if (FOwner.OnChangeBackground) FOwner.OnChangeBackground(&FOwner);
}

void TVeskBackgroundImage::Repaint() { FOwner.Invalidate(); }

void TVeskBackgroundImage::Clear() {
  FBitmap.reset();
  FSource.Clear();
  ++FGeneration;
  Origin = TPoint{};
  Scale = 1;
  FTransparent = false;
  FTransparentColor = 0;
  FVisible = true;
  Changed();
  ShowInView = fvBodyplan;
  Quality = 100;
  FAlpha = 255;
  FTolerance = 5;
}

void TVeskBackgroundImage::AssignData(const TJpegImage* Picture, const TVeskBackgroundSettings& Settings,
                                      bool NoRepaint) {
  bool PictureChanged = false;
  if (Picture) {
    if (!FBitmap || FSource.Stream() != Picture->Stream()) {
      auto Decoded = std::make_unique<Bitmap>(Bitmap::FromJpeg(*Picture));
      FSource = *Picture;
      FBitmap = std::move(Decoded);
      ++FGeneration;
    }
    PictureChanged = true;
  } else if (FBitmap) {
    FBitmap.reset();
    FSource.Clear();
    ++FGeneration;
    PictureChanged = true;
  }
  ShowInView = Settings.ShowInView;
  Origin = Settings.Origin;
  Scale = Settings.Scale;
  FTransparent = Settings.Transparent;
  FTransparentColor = Settings.TransparentColor;
  FAlpha = Settings.Alpha;
  Quality = Settings.Quality;
  FTolerance = Settings.Tolerance;
  if (PictureChanged && !NoRepaint) Repaint();
}

TVeskBackgroundSettings TVeskBackgroundImage::Settings() const {
  TVeskBackgroundSettings S;
  S.ShowInView = ShowInView;
  S.Origin = Origin;
  S.Scale = Scale;
  S.Transparent = FTransparent;
  S.TransparentColor = FTransparentColor;
  S.Alpha = FAlpha;
  S.Quality = Quality;
  S.Tolerance = FTolerance;
  return S;
}

// ---- setters -----------------------------------------------------------------------

void TVeskBackgroundImage::SetAlpha(uint8_t Value) {
  if (Value == FAlpha) return;
  FAlpha = Value;
  if (Repaintable()) Repaint();
}

void TVeskBackgroundImage::SetTolerance(uint8_t Value) {
  if (Value == FTolerance) return;
  FTolerance = Value;
  if (Repaintable() && FTransparent) Repaint();
  Changed();
}

void TVeskBackgroundImage::SetTransparent(bool Value) {
  if (Value == FTransparent) return;
  FTransparent = Value;
  if (Repaintable()) Repaint();
  Changed();
}

void TVeskBackgroundImage::SetTransparentColor(TColor Value) {
  if (Value == FTransparentColor) return;
  const bool WasTransparent = FTransparent;
  FTransparentColor = Value;
  // Leaving out the background's own colour would show nothing different.
  if (Value == FOwner.GetColor()) FTransparent = false;
  if (Repaintable() && WasTransparent) Repaint();
  Changed();
}

void TVeskBackgroundImage::SetVisible(bool Value) {
  if (Value == FVisible) return;
  FVisible = Value;
  if (FBitmap) Repaint();
  Changed();
}

// ---- placement ---------------------------------------------------------------------

TRect TVeskBackgroundImage::PictureRect() const {
  const long double K = static_cast<long double>(FOwner.GetScale()) * FOwner.GetZoom() * Scale;
  return BackgroundPictureRect(FOwner.ProjectToScreen(T3DCoordinate{0, 0, 0}), K, PictureWidth(), PictureHeight(),
                               Origin);
}

TPoint TVeskBackgroundImage::ScreenToPicture(int X, int Y) const {
  const TRect R = PictureRect();
  const auto Along = [](int Size, int Offset, int Span) {
    if (Span == 0) return 0;
    return static_cast<int32_t>(std::clamp<long double>(std::nearbyint(static_cast<long double>(Size) * Offset / Span),
                                                        std::numeric_limits<int32_t>::min(),
                                                        std::numeric_limits<int32_t>::max()));
  };
  return TPoint{Along(PictureWidth(), X - R.Left, R.Width()), Along(PictureHeight(), Y - R.Top, R.Height())};
}

// ---- drawing -----------------------------------------------------------------------

const Bitmap& TVeskBackgroundImage::Processed(TColor Background) {
  if (!FTransparent && FAlpha == 255) return *FBitmap;
  const TProcessKey Key{FGeneration, FTransparent, FTransparentColor, FTolerance, FAlpha, Background};
  if (FProcessedValid && Key == FProcessedKey) return FProcessed;
  const TChannelTable R = BlendTable(GetRValue(Background), FAlpha), G = BlendTable(GetGValue(Background), FAlpha),
                      B = BlendTable(GetBValue(Background), FAlpha);
  const uint32_t Back = ColorToPixel(Background), Cut = ColorToPixel(FTransparentColor);
  FProcessed.SetSize(FBitmap->Width(), FBitmap->Height());
  for (int Row = 0; Row < FBitmap->Height(); ++Row) {
    const uint32_t* In = FBitmap->ScanLine(Row);
    uint32_t* Out = FProcessed.ScanLine(Row);
    for (int Col = 0; Col < FBitmap->Width(); ++Col) {
      const uint32_t P = In[Col];
      if (FTransparent && Near(P, Cut, FTolerance))
        Out[Col] = Back;
      else
        Out[Col] = 0xFF000000u | (uint32_t(R[(P >> 16) & 0xFF]) << 16) | (uint32_t(G[(P >> 8) & 0xFF]) << 8) |
                   B[P & 0xFF];
    }
  }
  FProcessedKey = Key;
  FProcessedValid = true;
  ++FProcessedCount;
  return FProcessed;
}

void TVeskBackgroundImage::Draw(TVeskViewport& Viewport) {
  Canvas* Target = Viewport.GetDrawingCanvas();
  if (!FVisible || !FBitmap || !Target || Viewport.GetViewType() != ShowInView) return;
  const long double K = static_cast<long double>(Viewport.GetScale()) * Viewport.GetZoom() * Scale;
  const TSpan S = PictureSpan(Viewport.ProjectToScreen(T3DCoordinate{0, 0, 0}), K, FBitmap->Width(),
                              FBitmap->Height(), Origin);
  // Only the part inside the frame is stretched: zoomed in, the rest of the
  // picture would cost far more than the frame.
  TStrip Columns, Rows;
  if (!VisibleStrip(S.Left, S.Right, FBitmap->Width(), 0, Viewport.GetFrameWidth(), Columns) ||
      !VisibleStrip(S.Top, S.Bottom, FBitmap->Height(), 0, Viewport.GetFrameHeight(), Rows))
    return;
  const TColor Background = Viewport.IsPrinting() ? clWhite : Viewport.GetColor();
  Target->DrawBitmapRect(TRect{ToPixel(Columns.From), ToPixel(Rows.From), ToPixel(Columns.To), ToPixel(Rows.To)},
                         Processed(Background),
                         TRect{Columns.First, Rows.First, Columns.Last, Rows.Last});
}

// ---- commands ----------------------------------------------------------------------

void TVeskBackgroundImage::SaveImage() {
  if (!FBitmap) return;
  TFileDialogRequest Request;
  Request.FileName = "image.jpg";
  Request.Filter = "Jpeg files (*.jpg)|*.jpg";
  Request.OverwritePrompt = true;
  std::string Chosen;
  if (!PromptSaveFileName(Request, Chosen)) return;
  const std::string Target = WithExtension(Chosen, ".jpg");
  if (Target != Chosen && !ConfirmReplaceFile(Target)) return;
  FBitmap->SaveToJpeg(Target, std::clamp<int>(Quality, 1, 100));
}

void TVeskBackgroundImage::ShowBlendingDialog() {
  const uint8_t Saved = FAlpha;
  if (ViewportDialogs().BackgroundBlending(FOwner))
    Changed();
  else
    SetAlpha(Saved);
}
