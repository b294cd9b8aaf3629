#include "reports/html_viewer.h"

#include <algorithm>

#include "foundation/day_clock.h"
#include "foundation/geometry_utils.h"
#include "foundation/message_dialog.h"
#include "platform/busy_cursor.h"
#include "platform/canvas_factory.h"
#include "reports/html_elements.h"
#include "reports/report_view_math.h"

namespace {

// What LineHeight measures: the tallest and deepest letters and digits.
constexpr const char* LineHeightSample = "1927abcdefghijklmnopqrtuvwxyTYJXG";

// All table grids of one layout together may hold this many cells.
constexpr int64_t GridCellBudget = int64_t(1) << 24;

TReportWindowService* GWindowService = nullptr;

// The resolution text is measured at while pages are built.
int ScreenDpi() {
  Bitmap Probe(1, 1);
  return std::max(CreateBitmapCanvas(Probe)->DpiX(), 1);
}

}  // namespace

void SetReportWindowService(TReportWindowService* Service) { GWindowService = Service; }
TReportWindowService* GetReportWindowService() { return GWindowService; }

TVeskHTMLViewer::TVeskHTMLViewer() : TVeskHTMLObject(this) {
  Clear();
  Header.Visible = true;
  Footer.Visible = true;
}

TVeskHTMLViewer::~TVeskHTMLViewer() {
  // The elements point at the pictures' list of their viewer; they go first.
  FChildren.clear();
}

void TVeskHTMLViewer::Clear() {
  FLines.clear();
  FReader.reset();
  FBody = nullptr;
  FFontStack.clear();
  FPages = nullptr;
  FPage = nullptr;
  FCanvas.reset();
  PageCount = 0;
  LastBlock = nullptr;
  FPictureIndex = -1;
  FPictures.clear();
  FPictureElements.clear();
  TVeskHTMLObject::Clear();
  AcceptsText = false;
}

bool TVeskHTMLViewer::LoadFromStrings(const std::string& Title, const std::vector<std::string>& Lines,
                                      std::vector<std::unique_ptr<Bitmap>> Pictures) {
  Clear();
  FTitle = Title;
  Header.Text = Title;
  FLines = Lines;
  std::string Text;
  for (const std::string& Line : FLines) Text += Line + "\r\n";
  FPictures = std::move(Pictures);
  const TBusyCursor Busy;
  FReader = std::make_unique<html_lexer::THTMLTagReader>(std::move(Text));
  try {
    std::string EndTag;
    ParseContent(EndTag);
  } catch (const EConvertError& E) {
    Clear();
    ShowMessageDialog(E.what(), mtError, {mbOK});
    return false;
  }
  FReader.reset();
  return true;
}

std::unique_ptr<Bitmap> TVeskHTMLViewer::TakePicture(TVeskHTML_IMG& Element) {
  if (FPictureIndex + 1 >= static_cast<int>(FPictures.size())) return nullptr;
  ++FPictureIndex;
  FPictureElements.push_back(&Element);
  return std::move(FPictures[static_cast<size_t>(FPictureIndex)]);
}

std::string TVeskHTMLViewer::dumpTree() const {
  std::string Out;
  for (const std::unique_ptr<TVeskHTMLObject>& Child : FChildren) Child->DumpTo(Out, 0);
  return Out;
}

void TVeskHTMLViewer::ApplyPageMetrics(const TPrinterMetrics& Metrics) {
  PageWidth = std::max(Metrics.PageWidth, 1);
  PageHeight = std::max(Metrics.PageHeight, 1);
  Content.Left = Round(PageWidth * double(MarginFraction));
  Content.Right = PageWidth - Content.Left;
  Content.Top = Round(double(MarginFraction) * 0.5 * PageHeight);
  Content.Bottom = PageHeight - Content.Top;
  PageFrame = Content;
  const int Screen = ScreenDpi();
  ScaleFactor = float(std::max(Metrics.DpiX, 1)) / float(Screen);
  ScreenFactor = float(Screen) / float(std::max(Metrics.DpiX, 1));
}

void TVeskHTMLViewer::BuildPages(TPageList& Pages) {
  if (!FBody) {
    ShowMessageDialog("HTMLbody not found!", mtError, {mbOK});
    return;
  }
  FFontStack.clear();
  FPages = &Pages;
  LastBlock = nullptr;
  PageCount = 0;
  FReportedErrors.clear();
  FGridCellsLeft = GridCellBudget;
  const TPrinterService* Printer = InstalledPrinter();
  ApplyPageMetrics(Printer ? Printer->Metrics() : DefaultReportPage);
  {
    const TBusyCursor Busy;
    NewPage();
    Draw();
  }
  ScaleFactor = 1.0f;
  FPages = nullptr;
  FCanvas.reset();
  FPage = nullptr;
}

void TVeskHTMLViewer::Preview(int& ZoomIndex) {
  TPageList Pages;
  {
    const TBusyCursor Busy;
    BuildPages(Pages);
  }
  ZoomIndex = TReportViewMath::ClampZoomIndex(ZoomIndex);
  if (GWindowService) ZoomIndex = GWindowService->Execute(Pages, *this, ZoomIndex);
}

void TVeskHTMLViewer::NewPage() {
  auto Page = std::make_unique<TMetafile>(PageWidth, PageHeight);
  auto PageCanvas = std::make_unique<TMetafileCanvas>(*Page);
  Canvas& C = *PageCanvas;
  C.SetPenColor(clWhite);
  C.SetPenWidth(1);
  C.SetBrushColor(clWhite);
  C.SetBrushStyle(bsSolid);
  C.Rectangle(0, 0, PageWidth, PageHeight);
  if (FCanvas) {
    C.SetFontName(FCanvas->GetFontName());
    C.SetFontHeight(FCanvas->GetFontHeight());
    C.SetFontColor(FCanvas->GetFontColor());
    C.SetFontStyle(FCanvas->GetFontStyle());
    C.SetPenColor(FCanvas->GetPenColor());
    C.SetPenWidth(FCanvas->GetPenWidth());
    C.SetPenStyle(FCanvas->GetPenStyle());
    C.SetBrushColor(FCanvas->GetBrushColor());
    C.SetBrushStyle(FCanvas->GetBrushStyle());
  }
  FCanvas = std::move(PageCanvas);
  FPage = Page.get();
  ++PageCount;
  Content.Top = PageFrame.Top;
  Content.Bottom = PageFrame.Bottom;
  if (Header.Visible) DrawHeader();
  if (Footer.Visible) DrawFooter();
  const TColor Background = FBody ? FBody->BgColor : clWhite;
  C.SetPenColor(Background);
  C.SetPenWidth(1);
  C.SetBrushColor(Background);
  C.SetBrushStyle(bsSolid);
  // The whole width of the page's content: a page started from inside a table
  // cell or a block quote has its content narrowed for the moment only.
  C.Rectangle(PageFrame.Left, Content.Top, PageFrame.Right, Content.Bottom);
  C.SetBrushStyle(bsClear);
  if (FPages) FPages->push_back(std::move(Page));
  X = Content.Left;
  Y = Content.Top;
  LastBlock = nullptr;
}

void TVeskHTMLViewer::DrawHeader() {
  Canvas& C = *FCanvas;
  PushFont();
  C.SetFontName("arial");
  SetFontSize(8);
  C.SetFontStyle(fsBold);
  C.SetFontColor(clBlack);
  Header.Height = 2 * LineHeight();
  C.SetPenColor(clGray);
  C.SetPenWidth(Round(ScaleFactor));
  C.SetPenStyle(psSolid);
  const int32_t LineY = PageFrame.Top + Round(Header.Height * 0.7);
  C.MoveTo(PageFrame.Left, LineY);
  C.LineTo(PageFrame.Right, LineY);
  C.TextOut((PageFrame.Left + PageFrame.Right - C.TextWidth(Header.Text)) / 2, PageFrame.Top, Header.Text);
  Content.Top = PageFrame.Top + Header.Height;
  PopFont();
}

void TVeskHTMLViewer::DrawFooter() {
  Canvas& C = *FCanvas;
  PushFont();
  C.SetFontName("arial");
  SetFontSize(7);
  C.SetFontStyle(0);
  C.SetFontColor(clBlack);
  Footer.Height = 2 * LineHeight();
  C.SetPenColor(clGray);
  C.SetPenWidth(Round(ScaleFactor));
  C.SetPenStyle(psSolid);
  const int32_t LineY = PageFrame.Bottom - Round(Footer.Height * 0.7);
  C.MoveTo(PageFrame.Left, LineY);
  C.LineTo(PageFrame.Right, LineY);
  const int32_t TextY = PageFrame.Bottom - Footer.Height / 2;
  C.TextOut(PageFrame.Left, TextY, DayCountToText(ReportNow()));
  const std::string PageText = "Page " + std::to_string(PageCount);
  C.TextOut(PageFrame.Right - C.TextWidth(" ") - C.TextWidth(PageText), TextY, PageText);
  Content.Bottom = PageFrame.Bottom - Footer.Height;
  PopFont();
}

void TVeskHTMLViewer::NewLine() {
  X = Content.Left;
  Y = ClampCoordinate(int64_t(Y) + Round(LineHeight() * 1.2));
  if (int64_t(Y) + LineHeight() > Content.Bottom) NewPage();
}

void TVeskHTMLViewer::BlockBreak() {
  if (dynamic_cast<const TVeskHTML_HEADER*>(LastBlock)) return;
  const bool WasBlock = LastBlock != nullptr;
  if (X > Content.Left) NewLine();
  if (WasBlock) NewLine();
}

void TVeskHTMLViewer::PushFont() {
  const Canvas& C = *FCanvas;
  FFontStack.push_back(
      TFontSettings{C.GetFontName(), C.GetFontHeight(), NominalSize, C.GetFontColor(), C.GetFontStyle()});
}

void TVeskHTMLViewer::PopFont() {
  if (FFontStack.empty()) return;
  const TFontSettings Top = std::move(FFontStack.back());
  FFontStack.pop_back();
  Canvas& C = *FCanvas;
  if (C.GetFontName() != Top.Name) C.SetFontName(Top.Name);
  if (C.GetFontHeight() != Top.Height) C.SetFontHeight(Top.Height);
  if (C.GetFontColor() != Top.Color) C.SetFontColor(Top.Color);
  if (C.GetFontStyle() != Top.Style) C.SetFontStyle(Top.Style);
  NominalSize = Top.Size;
}

void TVeskHTMLViewer::SetFontSize(int32_t Points) {
  const int32_t Size = std::clamp(Points, 1, 127);
  Canvas& C = *FCanvas;
  C.SetFontSize(Size);
  C.SetFontHeight(std::max(Round(C.GetFontHeight() * double(ScaleFactor)), 1));
  NominalSize = Size;
}

int32_t TVeskHTMLViewer::LineHeight() { return FCanvas->TextHeight(LineHeightSample); }

void TVeskHTMLViewer::ReportLayoutError(const std::string& Text) {
  if (std::find(FReportedErrors.begin(), FReportedErrors.end(), Text) != FReportedErrors.end()) return;
  FReportedErrors.push_back(Text);
  ShowMessageDialog(Text, mtError, {mbOK});
}

bool TVeskHTMLViewer::ChargeGridCells(int64_t Cells) {
  if (Cells > FGridCellsLeft) return false;
  FGridCellsLeft -= Cells;
  return true;
}
