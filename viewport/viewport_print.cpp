// Printing to scale and rendering off screen. Both point the drawing canvas and
// the projection elsewhere for one frame and let the normal drawing cycle run;
// TSavedView brings the screen view back however that frame ends.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <memory>

#include "foundation/file_names.h"
#include "foundation/geometry_utils.h"
#include "foundation/message_dialog.h"
#include "foundation/user_strings.h"
#include "platform/bitmap.h"
#include "platform/canvas_factory.h"
#include "platform/input_query.h"
#include "platform/printer.h"
#include "viewport/viewport.h"
#include "viewport/viewport_dialogs.h"

class TVeskViewport::TSavedView {
public:
  explicit TSavedView(TVeskViewport& View)
      : FView(View),
        FScale(View.FScale),
        FZoom(View.FZoom),
        FPan(View.FPan),
        FScreenCenter(View.FScreenCenter),
        FCanvas(View.FDrawingCanvas),
        FPrinting(View.FPrinting),
        FPrinterDpi(View.FPrinterDpi),
        FPrintLineFactor(View.FPrintLineFactor),
        FFrameWidth(View.FFrameWidth),
        FFrameHeight(View.FFrameHeight) {}
  ~TSavedView() {
    FView.FScale = FScale;
    FView.FZoom = FZoom;
    FView.FPan = FPan;
    FView.FScreenCenter = FScreenCenter;
    FView.FDrawingCanvas = FCanvas;
    FView.FPrinting = FPrinting;
    FView.FPrinterDpi = FPrinterDpi;
    FView.FPrintLineFactor = FPrintLineFactor;
    FView.FFrameWidth = FFrameWidth;
    FView.FFrameHeight = FFrameHeight;
    FView.Invalidate();
  }
  TSavedView(const TSavedView&) = delete;
  TSavedView& operator=(const TSavedView&) = delete;

private:
  TVeskViewport& FView;
  float FScale, FZoom;
  TPoint FPan, FScreenCenter;
  Canvas* FCanvas;
  bool FPrinting;
  int FPrinterDpi;
  float FPrintLineFactor;
  int FFrameWidth, FFrameHeight;
};

namespace {

struct TExtent {
  long double XMin = std::numeric_limits<long double>::max(), XMax = -XMin;
  long double YMin = XMin, YMax = -XMin;
  void Take(long double X, long double Y) {
    XMin = std::min(XMin, X), XMax = std::max(XMax, X);
    YMin = std::min(YMin, Y), YMax = std::max(YMax, Y);
  }
  long double Width() const { return XMax - XMin; }
  long double Height() const { return YMax - YMin; }
};

// The stored box as the present projection places it, without rounding: what
// the drawing spans before a scale is chosen.
TExtent UnroundedExtent(const TVeskViewport& View) {
  const long double D = View.GetCameraLocation().X;
  const long double S = static_cast<long double>(View.GetScale()) * View.GetZoom();
  const TPoint C = View.GetScreenCenter();
  TExtent E;
  for (const T3DCoordinate& Corner : BoxCorners(View.GetMin(), View.GetMax())) {
    T3DCoordinate Q;
    View.RotateToCamera(Corner, Q);
    long double Den = D - Q.X;
    if (Den == 0) Den = 1e-6L;
    E.Take(S * (D * Q.Y / Den) + C.X, C.Y - S * (D * Q.Z / Den));
  }
  return E;
}

// The same in the screen pixels of ProjectToScreen.
TExtent PixelExtent(const TVeskViewport& View) {
  TExtent E;
  for (const T3DCoordinate& Corner : BoxCorners(View.GetMin(), View.GetMax())) {
    const TPoint P = View.ProjectToScreen(Corner);
    E.Take(P.X, P.Y);
  }
  return E;
}

// A length on paper in the project's unit of length.
long double PaperLength(long double Inches, TVeskUnitSystem Units) {
  switch (Units) {
    case usMetric: return Inches * 0.01L * 2.54L;
    case usImperial: return Inches / 12;
  }
  throw EUnitConversionError(Userstring(410));
}

std::string ProposedScale(long double N) {
  const long double Proposal = std::trunc(std::min(N, 1e15L)) + 1;
  char Text[32];
  const auto Result = std::to_chars(Text, Text + sizeof Text, static_cast<int64_t>(Proposal));
  return std::string(Text, Result.ptr);
}

// The scale denominator the user wants; false when the print is cancelled.
bool AskPrintScale(long double Fitting, long double& Chosen) {
  std::string Value = ProposedScale(Fitting);
  if (!PromptInputQuery(Userstring(193), Userstring(194) + " 1:", Value)) return false;
  const float Entered = TextToFloat(Value);
  // A scale of 0 cannot be drawn; it cancels as a negative one does.
  if (!(Entered > 0)) return false;
  Chosen = Entered;
  return true;
}

int32_t CentreOffset(int Page, long double Low, long double High) {
  const int64_t Offset = Page / 2 - static_cast<int64_t>(std::nearbyint(Low + High)) / 2;
  return static_cast<int32_t>(std::clamp<int64_t>(Offset, std::numeric_limits<int32_t>::min() / 2,
                                                  std::numeric_limits<int32_t>::max() / 2));
}

}  // namespace

float TVeskViewport::PrintLineFactorFor(int Dpi, long double Extent) {
  return static_cast<float>((Dpi / 200.0L) * (Extent / 4000));
}

// ---------------------------------------------------------------------------
// Off screen

void TVeskViewport::RenderToCanvas(Canvas& Target, int Width, int Height) {
  const TSavedView Saved(*this);
  FDrawingCanvas = &Target;
  FPrinting = true;
  FFrameWidth = std::max(Width, 0);
  FFrameHeight = std::max(Height, 0);
  const int CW = FHost ? FHost->ClientWidth() : 0, CH = FHost ? FHost->ClientHeight() : 0;
  if (CW > 0 && CH > 0) {
    const long double FX = static_cast<long double>(FFrameWidth) / CW;
    const long double FY = static_cast<long double>(FFrameHeight) / CH;
    const auto Scaled = [](long double F, int32_t V) { return static_cast<int32_t>(std::nearbyint(F * V)); };
    FScale = static_cast<float>(FScale * std::min(FX, FY));
    FScreenCenter = TPoint{Scaled(FX, FScreenCenter.X), Scaled(FY, FScreenCenter.Y)};
    // The pan is a distance on screen; the picture shows the part the window shows.
    FPan = TPoint{Scaled(FX, FPan.X), Scaled(FY, FPan.Y)};
  } else {
    InitializeViewport(FMin, FMax);
  }
  Redraw();
}

Bitmap TVeskViewport::RenderToBitmap(int Width, int Height) {
  Bitmap Result(Width, Height, FColor);
  RenderToCanvas(*CreateBitmapCanvas(Result), Width, Height);
  return Result;
}

void TVeskViewport::SaveAsBitmap(const std::string& FileName, bool ShowDialog) {
  int Width = ClientWidth(), Height = ClientHeight();
  std::string Name = FileName;
  if (ShowDialog && !ViewportDialogs().SaveImage(*this, Width, Height, Name)) return;
  if (Width <= 0 || Height <= 0 || Name.empty()) return;
  const std::string Target = WithExtension(Name, ".bmp");
  // The dialog asked about the name chosen; the name it becomes is asked here.
  if (Target != Name && !ConfirmReplaceFile(Target)) return;
  RenderToBitmap(Width, Height).SaveToBmp(Target);
}

// ---------------------------------------------------------------------------
// Printer

void TVeskViewport::Print(TVeskUnitSystem Units, bool AskScale, const std::string& Title) {
  TPrinterService* Printer = InstalledPrinter();
  if (!Printer) {
    ShowMessageDialog(Userstring(195) + "!", mtError, {mbOK});
    return;
  }
  const TSavedView Saved(*this);
  try {
    PrintPage(*Printer, Units, AskScale, Title);
  } catch (const EConvertError& Error) {
    ShowMessageDialog(Error.what(), mtError, {mbOK});
  } catch (const EPrinterError& Error) {
    ShowMessageDialog(Error.what(), mtError, {mbOK});
  }
}

void TVeskViewport::PrintPage(TPrinterService& Printer, TVeskUnitSystem Units, bool AskScale,
                              const std::string& Title) {
  const TPrinterMetrics Page = Printer.Metrics();
  const int PW = Page.PageWidth, PH = Page.PageHeight;
  if (PW <= 0 || PH <= 0 || Page.DpiX <= 0) return;
  FPrinterDpi = Page.DpiX;
  FZoom = 1;
  FScale = 1;
  FPan = TPoint{0, 0};
  FScreenCenter = TPoint{PW / 2, PH / 2};

  // The scale at which the drawing fills the page; a drawing flat in one
  // direction fills it in the other, one without either has nothing to print.
  const TExtent Model = UnroundedExtent(*this);
  const long double W = Model.Width(), H = Model.Height();
  long double Fill;
  if (W > 0 && H > 0) Fill = std::min(PW / W, PH / H);
  else if (W > 0) Fill = PW / W;
  else if (H > 0) Fill = PH / H;
  else return;
  FScale = static_cast<float>(Fill);
  // The drawing's size on paper along the extent that has one.
  const long double Along = std::nearbyint(W * FScale) > 0 ? W : H;
  const long double Paper = PaperLength(std::nearbyint(Along * FScale) / FPrinterDpi, Units);
  if (!(Paper > 0)) return;
  const long double Fitting = Along / Paper;

  long double Chosen = Fitting;
  if (AskScale && !AskPrintScale(Fitting, Chosen)) return;
  FScale = static_cast<float>(FScale * Fitting / Chosen);

  const TExtent Pixels = PixelExtent(*this);
  FPan = TPoint{CentreOffset(PW, Pixels.XMin, Pixels.XMax), CentreOffset(PH, Pixels.YMin, Pixels.YMax)};
  FPrinting = true;
  FFrameWidth = PW;
  FFrameHeight = PH;
  FPrintLineFactor = PrintLineFactorFor(FPrinterDpi, std::max(Pixels.Width(), Pixels.Height()));

  const std::unique_ptr<TPrintJob> Job = Printer.BeginJob(Title);
  FDrawingCanvas = &Job->PageCanvas();
  try {
    Redraw();
  } catch (...) {
    Job->Abort();
    throw;
  }
}
