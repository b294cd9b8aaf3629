// Measuring and drawing of the elements other than tables: fonts, blocks, rules,
// pictures and text runs. Sizes are printer pixels; values the report gives in
// screen pixels or points are scaled by the viewer's scale factor.

#include <algorithm>

#include "reports/html_elements.h"
#include "reports/html_viewer.h"
#include "reports/resample.h"

namespace {

// Font sizes in points of the HTML size numbers 1 to 7.
constexpr int32_t SizeNumberPoints[7] = {8, 10, 12, 14, 18, 24, 36};
// Font sizes in points of the headings H1 to H6.
constexpr int32_t HeadingPoints[6] = {24, 18, 14, 12, 10, 8};

// The HTML size number of a nominal size in points.
int32_t SizeClass(int32_t Points) {
  for (int32_t Class = 1; Class < 7; ++Class)
    if (Points <= SizeNumberPoints[Class - 1]) return Class;
  return 7;
}

constexpr char LineBreakMarker = '\r';

bool EndsLine(const std::string& Word) { return !Word.empty() && Word.back() == LineBreakMarker; }

std::string WithoutMarker(const std::string& Word) { return EndsLine(Word) ? Word.substr(0, Word.size() - 1) : Word; }

// Saves the font on construction and puts it back at the end of the scope.
class TFontScope {
public:
  explicit TFontScope(TVeskHTMLViewer& Viewer) : FViewer(Viewer) { FViewer.PushFont(); }
  ~TFontScope() { FViewer.PopFont(); }
  TFontScope(const TFontScope&) = delete;
  TFontScope& operator=(const TFontScope&) = delete;

private:
  TVeskHTMLViewer& FViewer;
};

void NewLineIfIndented(TVeskHTMLViewer& V) {
  if (V.X > V.Content.Left) V.NewLine();
}

}  // namespace

// ---- BODY, font changes ----------------------------------------------------------

void TVeskHTML_BODY::DrawContent() {
  Canvas& C = FViewer->CurrentCanvas();
  C.SetFontName("Times New Roman");
  FViewer->SetFontSize(8);
  C.SetFontStyle(0);
  C.SetFontColor(TextColor);
  C.SetPenColor(clRed);
  DrawChildren();
}

THTMLSize TVeskHTML_FontStyle::MeasureContent() {
  const TFontScope Scope(*FViewer);
  Canvas& C = FViewer->CurrentCanvas();
  C.SetFontStyle(C.GetFontStyle() | FAdded);
  return MeasureChildren();
}

void TVeskHTML_FontStyle::DrawContent() {
  const TFontScope Scope(*FViewer);
  Canvas& C = FViewer->CurrentCanvas();
  C.SetFontStyle(C.GetFontStyle() | FAdded);
  DrawChildren();
}

void TVeskHTML_U::DrawContent() {
  const TFontScope Scope(*FViewer);
  Canvas& C = FViewer->CurrentCanvas();
  C.SetFontStyle(C.GetFontStyle() | fsUnderline);
  DrawChildren();
}

void TVeskHTML_TT::DrawContent() {
  const TFontScope Scope(*FViewer);
  FViewer->CurrentCanvas().SetFontName("Courier new");
  DrawChildren();
}

void TVeskHTML_FONT::ApplyFont(bool WithColor) {
  Canvas& C = FViewer->CurrentCanvas();
  if (!Face.empty() && C.GetFontName() != Face) C.SetFontName(Face);
  switch (SizeKind) {
    case skNone: break;
    case skPoints: FViewer->SetFontSize(Size); break;
    case skAbsolute:
      if (Size == 0) FViewer->SetFontSize(FViewer->NominalSize);
      else FViewer->SetFontSize(Size >= 1 && Size <= 7 ? SizeNumberPoints[Size - 1] : Size);
      break;
    case skRelative:
      FViewer->SetFontSize(SizeNumberPoints[std::clamp(SizeClass(FViewer->NominalSize) + Size, 1, 7) - 1]);
      break;
  }
  if (WithColor && Color >= 0) C.SetFontColor(static_cast<TColor>(Color));
}

THTMLSize TVeskHTML_FONT::MeasureContent() {
  const TFontScope Scope(*FViewer);
  ApplyFont(false);
  return MeasureChildren();
}

void TVeskHTML_FONT::DrawContent() {
  const TFontScope Scope(*FViewer);
  ApplyFont(true);
  DrawChildren();
}

void TVeskHTML_HEADER::ApplyFont() {
  Canvas& C = FViewer->CurrentCanvas();
  C.SetFontStyle(C.GetFontStyle() | fsBold);
  FViewer->SetFontSize(HeadingPoints[std::clamp(Level, 0, 5)]);
}

THTMLSize TVeskHTML_HEADER::MeasureContent() {
  const TFontScope Scope(*FViewer);
  ApplyFont();
  return MeasureChildren();
}

void TVeskHTML_HEADER::DrawContent() {
  {
    const TFontScope Scope(*FViewer);
    ApplyFont();
    FViewer->BlockBreak();
    DrawChildren();
    NewLineIfIndented(*FViewer);
  }
  FViewer->NewLine();
  FViewer->LastBlock = this;
}

// ---- blocks ------------------------------------------------------------------------

THTMLSize TVeskHTML_P::MeasureContent() {
  THTMLSize Size = MeasureChildren();
  Size.Height = ClampCoordinate(int64_t(Size.Height) + FViewer->LineHeight());
  return Size;
}

void TVeskHTML_P::DrawContent() {
  FViewer->BlockBreak();
  DrawChildren();
  FViewer->BlockBreak();
}

THTMLSize TVeskHTML_DIV::MeasureContent() {
  THTMLSize Size = MeasureChildren();
  Size.Height = ClampCoordinate(int64_t(Size.Height) + FViewer->LineHeight());
  return Size;
}

void TVeskHTML_DIV::DrawContent() {
  NewLineIfIndented(*FViewer);
  DrawChildren();
  NewLineIfIndented(*FViewer);
}

void TVeskHTML_BLOCKQUOTE::DrawContent() {
  TVeskHTMLViewer& V = *FViewer;
  NewLineIfIndented(V);
  V.BlockBreak();
  const int32_t Left = V.Content.Left;
  // The indent is in printer pixels as it stands, not scaled.
  V.Content.Left = Left + 35;
  V.X = V.Content.Left;
  DrawChildren();
  NewLineIfIndented(V);
  V.Content.Left = Left;
  V.BlockBreak();
}

THTMLSize TVeskHTML_CENTER::MeasureContent() {
  const uint8_t Saved = FViewer->BlockAlignment;
  FViewer->BlockAlignment = 2;
  const THTMLSize Size = MeasureChildren();
  FViewer->BlockAlignment = Saved;
  return Size;
}

void TVeskHTML_CENTER::DrawContent() {
  const uint8_t Saved = FViewer->BlockAlignment;
  FViewer->BlockAlignment = 2;
  NewLineIfIndented(*FViewer);
  DrawChildren();
  FViewer->BlockAlignment = Saved;
}

THTMLSize TVeskHTML_BR::MeasureContent() { return THTMLSize{0, Round(FViewer->LineHeight() * 1.2)}; }

void TVeskHTML_BR::DrawContent() { FViewer->NewLine(); }

// ---- rules ---------------------------------------------------------------------------

THTMLSize TVeskHTML_HR::MeasureContent() { return THTMLSize{0, FViewer->LineHeight()}; }

void TVeskHTML_HR::DrawContent() {
  TVeskHTMLViewer& V = *FViewer;
  NewLineIfIndented(V);
  Canvas& C = V.CurrentCanvas();
  C.SetPenColor(Color);
  C.SetPenStyle(psSolid);
  C.SetPenWidth(Round(Size * double(V.ScaleFactor)));
  const int32_t ContentWidth = V.Content.Right - V.Content.Left;
  int32_t Length = Width.Kind == THTMLLength::Percent ? Round(Width.Value * double(ContentWidth) * 0.01)
                                                      : Round(Width.Value * double(V.ScaleFactor));
  Length = std::min(Length, ContentWidth);
  const int32_t Centre = (V.Content.Left + V.Content.Right) / 2;
  C.MoveTo(Centre - Length / 2, V.Y);
  C.LineTo(Centre + Length / 2, V.Y);
  V.NewLine();
  V.LastBlock = this;
}

// ---- pictures ------------------------------------------------------------------------

THTMLSize TVeskHTML_IMG::DrawnSize(int32_t& FrameWidth) const {
  int32_t W = 20, H = 20;
  if (Picture) {
    W = Width ? Width : Picture->Width();
    H = Height ? Height : Picture->Height();
    FrameWidth = Border;
  } else {
    W = Width ? Width : 20;
    H = Height ? Height : 20;
    FrameWidth = Border ? Border : 1;
  }
  const double Scale = FViewer->ScaleFactor;
  W = Round(W * Scale);
  H = Round(H * Scale);
  FrameWidth = Round(FrameWidth * Scale);
  // Kept to the content width once scaled, so that no picture runs off the page.
  const int32_t ContentWidth = std::max(FViewer->Content.Right - FViewer->Content.Left, 0);
  if (W > ContentWidth && W > 0) {
    H = Round(double(ContentWidth) * H / W);
    W = ContentWidth;
  }
  return THTMLSize{std::max(W, 0), std::max(H, 0)};
}

THTMLSize TVeskHTML_IMG::MeasureContent() {
  int32_t FrameWidth = 0;
  return DrawnSize(FrameWidth);
}

void TVeskHTML_IMG::DrawAltText(const TRect& R) {
  TVeskHTMLViewer& V = *FViewer;
  const TFontScope Scope(V);
  Canvas& C = V.CurrentCanvas();
  C.SetFontName("Arial");
  C.SetFontColor(clBlack);
  V.SetFontSize(7);
  const int32_t Inset = Round(2 * double(V.ScaleFactor));
  C.SetClipRect(R);
  C.TextOut(R.Left + Inset, R.Top + Inset, Alt);
  C.RemoveClip();
}

void TVeskHTML_IMG::DrawPicture(const TRect& R) {
  TMetafileCanvas& C = FViewer->CurrentCanvas();
  const int W = R.Width(), H = R.Height();
  if (W <= 0 || H <= 0) return;
  const bool Smaller = W < Picture->Width() || H < Picture->Height();
  // A copy larger than the original would not keep the page small.
  const bool Resample = Smaller && int64_t(W) * H <= int64_t(Picture->Width()) * Picture->Height() &&
                        W <= Bitmap::MaxSide && H <= Bitmap::MaxSide;
  if (Resample) C.StretchOwnBitmap(R, ResampleBilinear(*Picture, W, H));
  else C.StretchBitmap(R, *Picture);
}

void TVeskHTML_IMG::DrawContent() {
  TVeskHTMLViewer& V = *FViewer;
  const THTMLAlign Placement = V.BlockAlignment == 2 ? haCenter : Align;
  NewLineIfIndented(V);
  int32_t FrameWidth = 0;
  const THTMLSize Size = DrawnSize(FrameWidth);
  if (int64_t(V.Y) + Size.Height > V.Content.Bottom && V.Content.Bottom - V.Content.Top >= Size.Height) V.NewPage();
  TRect R{0, V.Y, 0, ClampCoordinate(int64_t(V.Y) + Size.Height)};
  switch (Placement) {
    case haLeft:
      R.Left = V.Content.Left + 1;
      R.Right = R.Left + Size.Width;
      break;
    case haRight:
      R.Right = V.Content.Right;
      R.Left = R.Right - Size.Width;
      break;
    case haCenter:
      R.Left = (V.Content.Left + V.Content.Right - Size.Width) / 2;
      R.Right = (V.Content.Left + V.Content.Right + Size.Width) / 2;
      break;
  }
  if (!Picture && !Alt.empty()) DrawAltText(R);
  if (Picture) DrawPicture(R);
  if (FrameWidth > 0) {
    Canvas& C = V.CurrentCanvas();
    C.SetPenColor(clBlack);
    C.SetPenStyle(psSolid);
    C.SetPenWidth(FrameWidth);
    C.SetBrushStyle(bsClear);
    C.Rectangle(R.Left, R.Top, R.Right, R.Bottom);
  }
  V.Y = ClampCoordinate(int64_t(V.Y) + Size.Height + Round(double(V.ScaleFactor) * 4));
  V.LastBlock = this;
}

// ---- text runs ------------------------------------------------------------------------

bool TVeskHTML_TEXT::InPre() const { return FindAncestor<TVeskHTML_PRE>() != nullptr; }

void TVeskHTML_TEXT::ApplyFont() {
  if (!dynamic_cast<const TVeskHTML_A*>(FParent)) return;
  Canvas& C = FViewer->CurrentCanvas();
  C.SetFontStyle(C.GetFontStyle() | fsUnderline);
  if (const TVeskHTML_BODY* Body = FViewer->Body()) C.SetFontColor(Body->LinkColor);
}

THTMLSize TVeskHTML_TEXT::MeasureContent() {
  const TFontScope Scope(*FViewer);
  ApplyFont();
  const Canvas& C = FViewer->CurrentCanvas();
  const bool Pre = InPre();
  int64_t Lines = 1, Running = 0, Widest = 0;
  for (const std::string& Word : Words) {
    if (Pre && EndsLine(Word)) {
      Widest = std::max(Widest, Running + C.TextWidth(WithoutMarker(Word)));
      Running = 0;
      ++Lines;
      continue;
    }
    const int64_t Width = C.TextWidth(Word + " ");
    if (!Pre && Running + Width + 1 > FViewer->Content.Right) {
      Widest = std::max(Widest, Running);
      Running = 0;
      ++Lines;
    }
    Running += Width + 1;
  }
  Widest = std::max(Widest, Running);
  if (Pre && !Words.empty() && EndsLine(Words.back())) --Lines;
  return THTMLSize{ClampCoordinate(Widest), ClampCoordinate(Lines * Round(1.2 * C.TextHeight("")))};
}

// A new line may start a new page, and with it a new canvas: the canvas is asked
// for anew after each.
void TVeskHTML_TEXT::DrawContent() {
  TVeskHTMLViewer& V = *FViewer;
  const TFontScope Scope(V);
  ApplyFont();
  V.CurrentCanvas().SetBrushStyle(bsClear);
  V.LastBlock = this;
  const bool Pre = InPre();
  int32_t LineWidth = 0;
  for (size_t I = 0; I < Words.size();) {
    std::string Line = WithoutMarker(Words[I]);
    bool LineEnds = Pre && EndsLine(Words[I]);
    LineWidth = V.CurrentCanvas().TextWidth(Line);
    if (I == 0 && V.X > V.Content.Left && int64_t(V.X) + LineWidth >= V.Content.Right) V.NewLine();
    Canvas& C = V.CurrentCanvas();
    size_t Next = I + 1;
    for (; !LineEnds && Next < Words.size(); ++Next) {
      const std::string Joined = Line + " " + WithoutMarker(Words[Next]);
      const int32_t JoinedWidth = C.TextWidth(Joined);
      if (!Pre && int64_t(V.X) + JoinedWidth >= V.Content.Right) break;
      Line = Joined;
      LineWidth = JoinedWidth;
      LineEnds = Pre && EndsLine(Words[Next]);
    }
    int32_t At = V.X;
    if (V.TextAlignment == haRight) At = V.Content.Right - LineWidth - 1;
    else if (V.TextAlignment == haCenter) At = (V.Content.Left + V.Content.Right - LineWidth) / 2;
    C.SetClipRect(V.Content);
    C.TextOut(At, V.Y, Line);
    C.RemoveClip();
    I = Next;
    if (I < Words.size()) V.NewLine();
  }
  V.X = ClampCoordinate(int64_t(V.X) + LineWidth);
  if (V.X > V.Content.Right) {
    V.NewLine();
  } else {
    V.X += V.CurrentCanvas().TextWidth(" ");
    if (V.X > V.Content.Right) V.NewLine();
  }
}
