#pragma once
// TVeskHTMLViewer: a report in the program's HTML dialect, parsed into a tree of
// elements of which the viewer is the root, and laid out onto pages of the
// printer's printable area. A producer loads its lines, title and pictures and
// calls Preview, which shows the pages in the report window (reports/viewer),
// from where they are printed and saved.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/page_metafile.h"
#include "platform/printer.h"
#include "reports/html_lexer.h"
#include "reports/html_object.h"

class TVeskHTML_BODY;
class TVeskHTML_IMG;

// The pages of a report, in order; whoever holds the list owns the pages.
using TPageList = std::vector<std::unique_ptr<TMetafile>>;

struct TFontSettings {
  std::string Name;
  int32_t Height = 0;  // em height in pixels
  int32_t Size = 0;    // nominal size in points
  TColor Color = clBlack;
  TFontStyles Style = 0;
};

struct THeaderData {
  bool Visible = true;
  int32_t Height = 0;
  std::string Text;
};

// The page when no printer is installed: the printable area of A4 at 300 dpi.
inline constexpr TPrinterMetrics DefaultReportPage{300, 300, 2399, 3349};

class TVeskHTMLViewer final : public TVeskHTMLObject {
public:
  TVeskHTMLViewer();
  ~TVeskHTMLViewer() override;

  const char* TagName() const override { return "VIEWER"; }
  void Clear() override;

  // Parses a report: its title, its lines and its pictures, which the viewer
  // takes over (the n-th IMG with a SRC gets the n-th picture). A value that is no
  // number fails the load with a message naming it: false, and the viewer is
  // empty.
  bool LoadFromStrings(const std::string& Title, const std::vector<std::string>& Lines,
                       std::vector<std::unique_ptr<Bitmap>> Pictures = {});
  // Lays the report out onto new pages appended to Pages; without a BODY the user
  // is told "HTMLbody not found!" and no page is made.
  void BuildPages(TPageList& Pages);
  // Builds the pages and shows them in the report window (when one is installed);
  // ZoomIndex is the zoom entry to open with and receives the one chosen there.
  void Preview(int& ZoomIndex);

  const std::string& Title() const { return FTitle; }
  const std::vector<std::string>& Lines() const { return FLines; }
  TVeskHTML_BODY* Body() const { return FBody; }
  // The IMG elements that took a picture, in document order.
  const std::vector<TVeskHTML_IMG*>& PictureElements() const { return FPictureElements; }
  // The element tree as text, one element a line.
  std::string dumpTree() const;

  // ---- used by the elements while they are parsed --------------------------------
  html_lexer::THTMLTagReader& Reader() { return *FReader; }
  void SetBody(TVeskHTML_BODY* Body) { FBody = Body; }
  // The next picture of the report, for the IMG element that asks; nullptr when
  // they are used up.
  std::unique_ptr<Bitmap> TakePicture(TVeskHTML_IMG& Element);

  // ---- used by the elements while the pages are built -----------------------------
  TMetafileCanvas& CurrentCanvas() { return *FCanvas; }
  void NewPage();
  void NewLine();
  void BlockBreak();
  void PushFont();
  void PopFont();
  // The font of Points nominal size, scaled to the page.
  void SetFontSize(int32_t Points);
  int32_t LineHeight();
  // An error box; each text is told once per layout.
  void ReportLayoutError(const std::string& Text);
  // Table grids of one layout share a budget of cells, so that a hostile report
  // cannot make a table inside a table inside a table eat the memory.
  bool ChargeGridCells(int64_t Cells);

  TRect Content;    // where the elements draw
  TRect PageFrame;  // the content as first computed, where header and footer go
  int32_t X = 0, Y = 0;
  int32_t PageWidth = 0, PageHeight = 0;
  float ScaleFactor = 1.0f;   // printer pixels per screen pixel while pages are built
  float ScreenFactor = 1.0f;  // screen pixels per printer pixel
  TVeskHTMLObject* LastBlock = nullptr;
  THeaderData Header, Footer;
  int32_t PageCount = 0;
  uint8_t BlockAlignment = 0;  // 0 none, 2 centred
  uint8_t TextAlignment = 0;   // 0 left, 1 right, 2 centre
  int32_t NominalSize = 0;
  float MarginFraction = 0.09f;

private:
  void DrawHeader();
  void DrawFooter();
  void ApplyPageMetrics(const TPrinterMetrics& Metrics);

  std::string FTitle;
  std::vector<std::string> FLines;
  std::unique_ptr<html_lexer::THTMLTagReader> FReader;
  TVeskHTML_BODY* FBody = nullptr;
  std::vector<std::unique_ptr<Bitmap>> FPictures;
  int FPictureIndex = -1;
  std::vector<TVeskHTML_IMG*> FPictureElements;

  TPageList* FPages = nullptr;
  TMetafile* FPage = nullptr;
  std::unique_ptr<TMetafileCanvas> FCanvas;
  std::vector<TFontSettings> FFontStack;
  std::vector<std::string> FReportedErrors;
  int64_t FGridCellsLeft = 0;
};

// The report window as the reports see it; the Qt one is installed by the
// program (InstallReportViewer), tests install their own or none.
class TReportWindowService {
public:
  virtual ~TReportWindowService() = default;
  // Shows the pages modally from the zoom entry ZoomIndex; returns the zoom entry
  // selected when the window closed. Pages may be rebuilt meanwhile.
  virtual int Execute(TPageList& Pages, TVeskHTMLViewer& Viewer, int ZoomIndex) = 0;
};

void SetReportWindowService(TReportWindowService* Service);
TReportWindowService* GetReportWindowService();
