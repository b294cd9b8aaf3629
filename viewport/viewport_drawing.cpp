// The drawing cycle of the viewport: frames on screen, off screen and on the
// printer, the deduplicating canvas setters and the coordinate read-out.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <memory>

#include "platform/canvas_factory.h"
#include "viewport/viewport.h"
#include "viewport/shading_queue.h"

namespace {

// Fixed-point text independent of the locale; a value that rounds to zero is
// shown without a minus sign.
std::string FormatFixed(double Value, int Decimals) {
  char Buffer[400];
  auto [End, Error] = std::to_chars(Buffer, Buffer + sizeof Buffer, Value, std::chars_format::fixed, Decimals);
  if (Error != std::errc()) return "?";
  std::string Text(Buffer, End);
  if (Text[0] == '-' && Text.find_first_not_of("-0.") == std::string::npos) Text.erase(0, 1);
  return Text;
}

uint8_t Lighten(uint8_t Channel) { return static_cast<uint8_t>((255 * 145 + Channel * 110) >> 8); }

TRect Union(const TRect& A, const TRect& B) {
  if (A.Width() <= 0 || A.Height() <= 0) return B;
  if (B.Width() <= 0 || B.Height() <= 0) return A;
  return TRect{std::min(A.Left, B.Left), std::min(A.Top, B.Top), std::max(A.Right, B.Right),
               std::max(A.Bottom, B.Bottom)};
}

// The two-pixel sunken frame of a read-out box.
void DrawSunkenEdge(Canvas& C, int W, int H) {
  auto Edge = [&C](int X1, int Y1, int X2, int Y2, TColor TopLeft, TColor BottomRight) {
    C.SetPenColor(TopLeft);
    C.MoveTo(X1, Y2);
    C.LineTo(X1, Y1);
    C.LineTo(X2 + 1, Y1);
    C.SetPenColor(BottomRight);
    C.MoveTo(X2, Y1 + 1);
    C.LineTo(X2, Y2);
    C.LineTo(X1 - 1, Y2);
  };
  Edge(0, 0, W - 1, H - 1, clGray, clWhite);
  Edge(1, 1, W - 2, H - 2, 0x404040, 0xE0E0E0);
}

// Points the viewport's drawing canvas elsewhere for one scope and back afterwards,
// also when the owner's drawing throws, so that the viewport never keeps a canvas
// that no longer exists.
class TCanvasSwap {
public:
  TCanvasSwap(Canvas*& Slot, Canvas* Replacement) : FSlot(Slot), FSaved(Slot) { FSlot = Replacement; }
  ~TCanvasSwap() { FSlot = FSaved; }
  TCanvasSwap(const TCanvasSwap&) = delete;
  TCanvasSwap& operator=(const TCanvasSwap&) = delete;

private:
  Canvas*& FSlot;
  Canvas* FSaved;
};

}  // namespace

void TVeskViewport::Refresh() {
  if (FHost) FHost->Refresh();
}

void TVeskViewport::Invalidate() {
  if (FHost) FHost->Invalidate();
}

void TVeskViewport::Paint() {
  if (!FHost) return;
  const int W = FHost->ClientWidth(), H = FHost->ClientHeight();
  if (W <= 0 || H <= 0) return;
  if (FPanelBitmap.Width() != W || FPanelBitmap.Height() != H) FPanelBitmap.SetSize(W, H, FColor);
  const std::unique_ptr<Canvas> Panel = CreateBitmapCanvas(FPanelBitmap);
  const TCanvasSwap OnPanel(FDrawingCanvas, Panel.get());
  Redraw();
}

void TVeskViewport::UpdateLightPositions() {
  const long double DX = FMax.X - FMin.X, DY = FMax.Y - FMin.Y, DZ = FMax.Z - FMin.Z;
  const long double L = std::sqrt(DX * DX + DY * DY + DZ * DZ);
  for (TVeskLight& Light : Lights) {
    const T3DCoordinate& P = Light.Position;
    const long double Length = std::sqrt(static_cast<long double>(P.X) * P.X + static_cast<long double>(P.Y) * P.Y +
                                         static_cast<long double>(P.Z) * P.Z);
    if (Light.Normalize && Length > 0) {
      const long double F = 15 * L / Length;
      Light.WorldPosition = T3DCoordinate{static_cast<float>(P.X * F), static_cast<float>(P.Y * F),
                                          static_cast<float>(P.Z * F)};
    } else {
      Light.WorldPosition = P;
    }
  }
}

void TVeskViewport::ClearFrame() {
  SetPenWidth(1);
  SetPenColor(FColor);
  SetBrushColor(FColor);
  SetBrushStyle(bsSolid);
  FDrawingCanvas->Rectangle(-1, -1, FFrameWidth + 2, FFrameHeight + 2);
}

void TVeskViewport::Redraw() {
  if (!FDrawingCanvas) return;
  const bool Shaded = FViewportMode != vmWireFrame;
  if (Shaded) UpdateLightPositions();
  const bool PrinterFrame = IsPrinting();
  FCoordinateReadout.reset();

  if (PrinterFrame) {
    if (FBackgroundLayer && FBackgroundLayer->HasPicture()) FBackgroundLayer->Draw(*this);
    if (OnRedraw) OnRedraw(this);
    return;
  }

  Canvas* Target = FDrawingCanvas;
  if (!FPrinting) {
    FFrameWidth = ClientWidth();
    FFrameHeight = ClientHeight();
  }
  const bool UseFrame = FDoubleBuffer || Shaded;
  std::unique_ptr<Canvas> FrameCanvas;
  if (UseFrame) {
    if (FFrameBitmap.Width() != FFrameWidth || FFrameBitmap.Height() != FFrameHeight)
      FFrameBitmap.SetSize(FFrameWidth, FFrameHeight, FColor);
    FrameCanvas = CreateBitmapCanvas(FFrameBitmap);
  }
  {
    const TCanvasSwap OnFrame(FDrawingCanvas, UseFrame ? FrameCanvas.get() : Target);
    FDrawingCanvas->SetClipRect(TRect{0, 0, FFrameWidth, FFrameHeight});
    ClearFrame();
    if (FBackgroundLayer && FBackgroundLayer->HasPicture()) FBackgroundLayer->Draw(*this);
    if (Shaded && FShadingPasses) FShadingPasses->PrepareFrame(*this);
    try {
      if (OnRedraw) OnRedraw(this);
    } catch (...) {
      // What was drawn before the fault stays drawn, as it would without threads.
      FShadingQueue->Stop();
      throw;
    }
    if (Shaded && FShadingPasses) FShadingPasses->BlendFragments(*this);
    FDrawingCanvas->RemoveClip();
  }
  if (UseFrame) {
    FrameCanvas.reset();  // the frame's pixels are complete once its canvas is gone
    Target->DrawBitmap(0, 0, FFrameBitmap);
  }

  if (FPrinting || !FHost) return;
  const TPoint Cursor = FHost->CursorPosition();
  if (Cursor.X >= 0 && Cursor.X < ClientWidth() && Cursor.Y >= 0 && Cursor.Y < ClientHeight())
    DrawCoordinateReadout(Cursor.X, Cursor.Y);
}

// ---------------------------------------------------------------------------
// Canvas setters

void TVeskViewport::SetPenColor(TColor Color) {
  if (FDrawingCanvas && FDrawingCanvas->GetPenColor() != Color) FDrawingCanvas->SetPenColor(Color);
}

void TVeskViewport::SetPenWidth(int Width) {
  if (FDrawingCanvas && FDrawingCanvas->GetPenWidth() != Width) FDrawingCanvas->SetPenWidth(Width);
}

void TVeskViewport::SetPenStyle(TPenStyle Style) {
  if (FDrawingCanvas && FDrawingCanvas->GetPenStyle() != Style) FDrawingCanvas->SetPenStyle(Style);
}

void TVeskViewport::SetBrushColor(TColor Color) {
  if (FDrawingCanvas && FDrawingCanvas->GetBrushColor() != Color) FDrawingCanvas->SetBrushColor(Color);
}

void TVeskViewport::SetBrushStyle(TBrushStyle Style) {
  if (FDrawingCanvas && FDrawingCanvas->GetBrushStyle() != Style) FDrawingCanvas->SetBrushStyle(Style);
}

void TVeskViewport::SetFontColor(TColor Color) {
  if (FDrawingCanvas && FDrawingCanvas->GetFontColor() != Color) FDrawingCanvas->SetFontColor(Color);
}

void TVeskViewport::SetFontName(const std::string& Name) {
  if (FDrawingCanvas && !SameFontName(FDrawingCanvas->GetFontName(), Name)) FDrawingCanvas->SetFontName(Name);
}

void TVeskViewport::SetFontSize(int Points) {
  if (FDrawingCanvas && FDrawingCanvas->GetFontSize() != Points) FDrawingCanvas->SetFontSize(Points);
}

TColor TVeskViewport::GetPenColor() const { return FDrawingCanvas ? FDrawingCanvas->GetPenColor() : clBlack; }

TColor TVeskViewport::GetBrushColor() const { return FDrawingCanvas ? FDrawingCanvas->GetBrushColor() : clWhite; }

bool TVeskViewport::IsPrinting() const { return FPrinting && FDrawingCanvas && FDrawingCanvas->IsPrinter(); }

// ---------------------------------------------------------------------------
// Coordinate read-out

bool TVeskViewport::ReadoutAllowed() const { return FViewType != fvPerspective && FShowCoordinates; }

int TVeskViewport::CoordinateReadoutDecimals() const {
  float AX, AY, BX, BY;
  ScreenToModel(TPoint{0, 0}, AX, AY);
  ScreenToModel(TPoint{ClientWidth(), ClientHeight()}, BX, BY);
  const float RX = std::fabs(BX - AX), RY = std::fabs(BY - AY);
  const float R = RX >= RY ? RY : RX;
  const double Digits = std::nearbyint(std::log(std::max<double>(std::fabs(R), 1e-6)) / 2.30258);
  return std::max(0, 4 - static_cast<int>(Digits));
}

std::string TVeskViewport::CoordinateReadoutText(int X, int Y) const {
  const int Decimals = CoordinateReadoutDecimals();
  float U, V;
  ScreenToModel(TPoint{X, Y}, U, V);
  const std::string First = FormatFixed(U, Decimals), Second = FormatFixed(V, Decimals);
  switch (FViewType) {
    case fvBodyplan: return "Y=" + First + ",   Z=" + Second;
    case fvProfile: return "X=" + First + ",   Z=" + Second;
    case fvPlan: return "X=" + First + ",   Y=" + Second;
    default: return "";
  }
}

// The box is made from the last frame's pixels under it, lightened, with a sunken
// edge and the text; the host paints it over the frame. The frame itself is never
// touched, so taking the read-out away restores the view exactly.
void TVeskViewport::DrawCoordinateReadout(int X, int Y) {
  if (!ReadoutAllowed()) return;
  const std::string Text = CoordinateReadoutText(X, Y);
  int W = 0, H = 0;
  {
    // Measured in the font the box is drawn with, by the same kind of canvas.
    Bitmap Probe(1, 1);
    const std::unique_ptr<Canvas> C = CreateBitmapCanvas(Probe);
    C->SetFontName(ReadoutFontName);
    C->SetFontSize(ReadoutFontSize);
    W = C->TextWidth(Text) + 6;
    H = C->TextHeight(Text) + 4;
  }
  const int CW = ClientWidth();
  const TRect Old = FCoordinateReadout ? FCoordinateReadoutRect : TRect{};
  FCoordinateReadoutRect = TRect{CW - W - 5, 5, CW - 5, 5 + H};

  auto Box = std::make_unique<Bitmap>(FPanelBitmap.Copy(FCoordinateReadoutRect));
  for (int Row = 0; Row < Box->Height(); ++Row) {
    uint32_t* Line = Box->ScanLine(Row);
    for (int Col = 0; Col < Box->Width(); ++Col) {
      const TColor C = PixelToColor(Line[Col]);
      Line[Col] = ColorToPixel(RGBColor(Lighten(GetRValue(C)), Lighten(GetGValue(C)), Lighten(GetBValue(C))));
    }
  }
  {
    const std::unique_ptr<Canvas> C = CreateBitmapCanvas(*Box);
    DrawSunkenEdge(*C, W, H);
    C->SetFontName(ReadoutFontName);
    C->SetFontSize(ReadoutFontSize);
    C->SetBrushStyle(bsClear);
    C->TextOut(3, 2, Text);
  }
  FCoordinateReadout = std::move(Box);
  if (FHost) FHost->UpdateOverlay(Union(Old, FCoordinateReadoutRect));
}

void TVeskViewport::RemoveCoordinateReadout() {
  if (!FCoordinateReadout) return;
  FCoordinateReadout.reset();
  if (FHost) FHost->UpdateOverlay(FCoordinateReadoutRect);
}
