#pragma once
// The element classes of the report dialect, one per recognised tag, and the
// text run. Each reads its attributes into fields when parsed; measuring and
// drawing are in html_layout.cpp and html_table.cpp.

#include <memory>
#include <string>
#include <vector>

#include "platform/bitmap.h"
#include "reports/html_object.h"

// A WIDTH or HEIGHT as the tags give it.
struct THTMLLength {
  enum TKind : uint8_t { None, Pixels, Percent, Star };
  TKind Kind = None;
  int32_t Value = 0;
};

// Alignments of cells and pictures, and of the text a cell holds.
enum THTMLAlign : uint8_t { haLeft = 0, haRight = 1, haCenter = 2 };

// The new element for a tag name, or nullptr for a name the viewer does not know.
std::unique_ptr<TVeskHTMLObject> CreateHTMLElement(const std::string& TagName, TVeskHTMLViewer* Viewer);

// Elements that end at one closing tag of their own and have no fields.
class TVeskHTMLPlainElement : public TVeskHTMLObject {
public:
  TVeskHTMLPlainElement(TVeskHTMLViewer* AViewer, const char* ATag) : TVeskHTMLObject(AViewer), FTag(ATag) {}
  const char* TagName() const override { return FTag; }
  void GetEndTags(THTMLStringArray& Tags) const override;

private:
  const char* FTag;
};

class TVeskHTML_BODY final : public TVeskHTMLPlainElement {
public:
  explicit TVeskHTML_BODY(TVeskHTMLViewer* AViewer) : TVeskHTMLPlainElement(AViewer, "BODY") {}
  uint32_t TextColor = clBlack;
  uint32_t BgColor = clWhite;
  uint32_t LinkColor = clBlue;

protected:
  void ReadAttributes() override;
  void DrawContent() override;
  std::string DumpFields() const override;
};

class TVeskHTML_A final : public TVeskHTMLPlainElement {
public:
  explicit TVeskHTML_A(TVeskHTMLViewer* AViewer) : TVeskHTMLPlainElement(AViewer, "A") {}
};

// B and I: the style bit they add to the font.
class TVeskHTML_FontStyle : public TVeskHTMLPlainElement {
public:
  TVeskHTML_FontStyle(TVeskHTMLViewer* AViewer, const char* ATag, TFontStyles AStyle)
      : TVeskHTMLPlainElement(AViewer, ATag), FAdded(AStyle) {}

protected:
  THTMLSize MeasureContent() override;
  void DrawContent() override;

private:
  TFontStyles FAdded;
};

class TVeskHTML_B final : public TVeskHTML_FontStyle {
public:
  explicit TVeskHTML_B(TVeskHTMLViewer* AViewer) : TVeskHTML_FontStyle(AViewer, "B", fsBold) {}
};

class TVeskHTML_I final : public TVeskHTML_FontStyle {
public:
  explicit TVeskHTML_I(TVeskHTMLViewer* AViewer) : TVeskHTML_FontStyle(AViewer, "I", fsItalic) {}
};

class TVeskHTML_U final : public TVeskHTMLPlainElement {
public:
  explicit TVeskHTML_U(TVeskHTMLViewer* AViewer) : TVeskHTMLPlainElement(AViewer, "U") {}

protected:
  void DrawContent() override;
};

// TT and PRE draw in the fixed-pitch font.
class TVeskHTML_TT : public TVeskHTMLPlainElement {
public:
  explicit TVeskHTML_TT(TVeskHTMLViewer* AViewer, const char* ATag = "TT") : TVeskHTMLPlainElement(AViewer, ATag) {}

protected:
  void DrawContent() override;
};

class TVeskHTML_PRE final : public TVeskHTML_TT {
public:
  explicit TVeskHTML_PRE(TVeskHTMLViewer* AViewer) : TVeskHTML_TT(AViewer, "PRE") {}
};

class TVeskHTML_BLOCKQUOTE final : public TVeskHTMLPlainElement {
public:
  explicit TVeskHTML_BLOCKQUOTE(TVeskHTMLViewer* AViewer) : TVeskHTMLPlainElement(AViewer, "BLOCKQUOTE") {}

protected:
  void DrawContent() override;
};

class TVeskHTML_CENTER final : public TVeskHTMLPlainElement {
public:
  explicit TVeskHTML_CENTER(TVeskHTMLViewer* AViewer) : TVeskHTMLPlainElement(AViewer, "CENTER") {}

protected:
  THTMLSize MeasureContent() override;
  void DrawContent() override;
};

class TVeskHTML_DIV final : public TVeskHTMLPlainElement {
public:
  explicit TVeskHTML_DIV(TVeskHTMLViewer* AViewer) : TVeskHTMLPlainElement(AViewer, "DIV") {}

protected:
  THTMLSize MeasureContent() override;
  void DrawContent() override;
};

class TVeskHTML_SCRIPT final : public TVeskHTMLPlainElement {
public:
  explicit TVeskHTML_SCRIPT(TVeskHTMLViewer* AViewer) : TVeskHTMLPlainElement(AViewer, "SCRIPT") {
    AcceptsText = false;
  }
  void Clear() override;

protected:
  void DrawContent() override {}
};

class TVeskHTML_BR final : public TVeskHTMLObject {
public:
  explicit TVeskHTML_BR(TVeskHTMLViewer* AViewer) : TVeskHTMLObject(AViewer) {}
  const char* TagName() const override { return "BR"; }
  void GetEndTags(THTMLStringArray& Tags) const override { Tags = {"BR"}; }

protected:
  bool IsLeaf() const override { return true; }
  THTMLSize MeasureContent() override;
  void DrawContent() override;
};

class TVeskHTML_FONT final : public TVeskHTMLPlainElement {
public:
  explicit TVeskHTML_FONT(TVeskHTMLViewer* AViewer) : TVeskHTMLPlainElement(AViewer, "FONT") {}
  enum TSizeKind : uint8_t { skNone, skPoints, skAbsolute, skRelative };
  std::string Face;
  TSizeKind SizeKind = skNone;
  int8_t Size = 0;
  THTMLColor Color = -1;

protected:
  void ReadAttributes() override;
  THTMLSize MeasureContent() override;
  void DrawContent() override;
  std::string DumpFields() const override;

private:
  // The font of the tag on the viewer's canvas: face, size and, for drawing, colour.
  void ApplyFont(bool WithColor);
};

// H1 to H6, Level 0 to 5.
class TVeskHTML_HEADER final : public TVeskHTMLObject {
public:
  TVeskHTML_HEADER(TVeskHTMLViewer* AViewer, int ALevel);
  const char* TagName() const override { return FTag.c_str(); }
  void GetEndTags(THTMLStringArray& Tags) const override { Tags = {"/" + FTag}; }
  int Level;

protected:
  THTMLSize MeasureContent() override;
  void DrawContent() override;

private:
  void ApplyFont();
  std::string FTag;
};

class TVeskHTML_HR final : public TVeskHTMLObject {
public:
  explicit TVeskHTML_HR(TVeskHTMLViewer* AViewer) : TVeskHTMLObject(AViewer) {}
  const char* TagName() const override { return "HR"; }
  THTMLLength Width{THTMLLength::Percent, 98};
  int32_t Size = 1;
  uint32_t Color = clSilver;

protected:
  void ReadAttributes() override;
  bool IsLeaf() const override { return true; }
  THTMLSize MeasureContent() override;
  void DrawContent() override;
};

class TVeskHTML_IMG final : public TVeskHTMLObject {
public:
  explicit TVeskHTML_IMG(TVeskHTMLViewer* AViewer) : TVeskHTMLObject(AViewer) {}
  const char* TagName() const override { return "IMG"; }
  std::string Src;
  int32_t Border = 1;
  int32_t Width = 0;
  int32_t Height = 0;
  THTMLAlign Align = haLeft;
  std::string Alt;
  // The report's picture this tag took, owned.
  std::unique_ptr<Bitmap> Picture;

protected:
  void ReadAttributes() override;
  bool IsLeaf() const override { return true; }
  THTMLSize MeasureContent() override;
  void DrawContent() override;
  std::string DumpFields() const override;

private:
  // The drawn size in printer pixels and the frame width.
  THTMLSize DrawnSize(int32_t& FrameWidth) const;
  void DrawAltText(const TRect& R);
  void DrawPicture(const TRect& R);
};

class TVeskHTML_P final : public TVeskHTMLObject {
public:
  explicit TVeskHTML_P(TVeskHTMLViewer* AViewer) : TVeskHTMLObject(AViewer) {}
  const char* TagName() const override { return "P"; }
  void GetEndTags(THTMLStringArray& Tags) const override { Tags = {"P", "/P", "TABLE", "HR", "PRE", "/BODY"}; }

protected:
  THTMLSize MeasureContent() override;
  void DrawContent() override;
};

class TVeskHTML_TableSection : public TVeskHTMLPlainElement {
public:
  using TVeskHTMLPlainElement::TVeskHTMLPlainElement;
};

class TVeskHTML_THEAD final : public TVeskHTML_TableSection {
public:
  explicit TVeskHTML_THEAD(TVeskHTMLViewer* AViewer) : TVeskHTML_TableSection(AViewer, "THEAD") {}
};

class TVeskHTML_TBODY final : public TVeskHTML_TableSection {
public:
  explicit TVeskHTML_TBODY(TVeskHTMLViewer* AViewer) : TVeskHTML_TableSection(AViewer, "TBODY") {}
};

class TVeskHTML_TFOOT final : public TVeskHTML_TableSection {
public:
  explicit TVeskHTML_TFOOT(TVeskHTMLViewer* AViewer) : TVeskHTML_TableSection(AViewer, "TFOOT") {}
};

class TVeskHTML_TR final : public TVeskHTMLPlainElement {
public:
  explicit TVeskHTML_TR(TVeskHTMLViewer* AViewer) : TVeskHTMLPlainElement(AViewer, "TR") {}
};

class TVeskHTML_TD;

class TVeskHTML_TABLE final : public TVeskHTMLPlainElement {
public:
  explicit TVeskHTML_TABLE(TVeskHTMLViewer* AViewer) : TVeskHTMLPlainElement(AViewer, "TABLE") {}
  void AddChild(std::unique_ptr<TVeskHTMLObject> Child) override;
  void Clear() override;

  THTMLColor BgColor = -1;
  THTMLLength Width;
  int32_t Border = 1;
  int32_t CellSpacing = 1;
  int32_t CellPadding = 1;
  std::string Rules;
  uint8_t Frame = 8;
  TVeskHTML_THEAD* Head = nullptr;
  std::vector<TVeskHTML_TBODY*> Bodies;
  TVeskHTML_TFOOT* Foot = nullptr;

  // Layout, valid while the table is measured and drawn.
  int32_t AvailableWidth = 0;
  int32_t TableX = 0, TableY = 0;
  int32_t TotalWidth = 0, TotalHeight = 0;
  int32_t ColCount = 0, RowCount = 0;
  std::vector<TVeskHTML_TD*> Grid;  // RowCount × ColCount, row by row
  std::vector<int32_t> ColWidths, RowHeights;

  // g(v): a table value in printer pixels.
  int32_t Scaled(int32_t Value) const;
  // The gap between two columns or two rows.
  int32_t Gap() const;
  // The rows of the table (its own TR children and those of its sections).
  std::vector<TVeskHTMLObject*> Rows() const;
  // The rectangle of a placed cell.
  TRect CellRect(const TVeskHTML_TD& Cell) const;
  void DrawFrame();
  bool Laid() const { return !Grid.empty(); }

protected:
  void ReadAttributes() override;
  THTMLSize MeasureContent() override;
  void DrawContent() override;
  std::string DumpFields() const override;

private:
  // Counts, grid placement and the column widths and row heights (steps before
  // the table is drawn); false when the table draws nothing.
  bool Layout();
  void PlaceCells();
  void ComputeTotalWidth();
  int32_t FinishSizes();
  void ComputeOffsets();
  void ReleaseGrid();
  // Where each column and row starts, widths and heights added up.
  std::vector<int64_t> FColStart, FRowStart;
};

class TVeskHTML_TD final : public TVeskHTMLPlainElement {
public:
  explicit TVeskHTML_TD(TVeskHTMLViewer* AViewer) : TVeskHTMLPlainElement(AViewer, "TD") {}

  THTMLColor Background = -1;
  int32_t Colspan = 1;
  int32_t Rowspan = 1;
  THTMLLength Height, Width;
  THTMLAlign Align = haLeft;
  THTMLColor StyleBackground = -1;
  bool HasStyleBackground = false;

  // The place in the table's grid: columns Col0..Col1-1, rows Row0..Row1-1.
  bool Placed = false;
  int32_t Col0 = 0, Row0 = 0, Col1 = 0, Row1 = 0;
  // The size of the last measure.
  THTMLSize Measured;

protected:
  void ReadAttributes() override;
  THTMLSize MeasureContent() override;
  void DrawContent() override;
  std::string DumpFields() const override;

private:
  uint32_t FillColor(const TVeskHTML_TABLE& Table, bool& Filled) const;
  void DrawGroupRules(const TVeskHTML_TABLE& Table, const TRect& R);
  void DrawGradient(TColor Color, const TRect& R);
};

class TVeskHTML_TEXT final : public TVeskHTMLObject {
public:
  TVeskHTML_TEXT(TVeskHTMLViewer* AViewer, THTMLStringArray AWords)
      : TVeskHTMLObject(AViewer), Words(std::move(AWords)) {}
  const char* TagName() const override { return "TEXT"; }
  THTMLStringArray Words;

protected:
  bool IsLeaf() const override { return true; }
  THTMLSize MeasureContent() override;
  void DrawContent() override;
  std::string DumpFields() const override;

private:
  void ApplyFont();
  bool InPre() const;
};
