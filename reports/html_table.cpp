// Tables: grid placement of the cells, column widths and row heights, the frame,
// the cells with their colours and rules, and rows that break across pages. In
// the names below g(v) is Scaled(v): a table attribute in printer pixels.

#include <algorithm>

#include "reports/html_elements.h"
#include "reports/html_viewer.h"

namespace {

// A grid of more cells than this draws nothing.
constexpr int64_t MaxGridCells = 1000000;
// Placement tries at most this many grid positions per table.
constexpr int64_t MaxPlacementSteps = int64_t(1) << 25;

// The two cell colours drawn as a gradient, darkening downwards.
constexpr TColor GradientGreen = RGBColor(0, 149, 0);
constexpr TColor GradientGray = RGBColor(221, 221, 221);

std::vector<TVeskHTML_TD*> CellsOf(const TVeskHTMLObject& Row) {
  std::vector<TVeskHTML_TD*> Cells;
  for (const auto& Child : Row.Children())
    if (auto* Cell = dynamic_cast<TVeskHTML_TD*>(Child.get())) Cells.push_back(Cell);
  return Cells;
}

const TVeskHTML_TR* FirstOrLastRow(const TVeskHTMLObject& Section, bool Last) {
  const TVeskHTML_TR* Found = nullptr;
  for (const auto& Child : Section.Children())
    if (const auto* Row = dynamic_cast<const TVeskHTML_TR*>(Child.get())) {
      Found = Row;
      if (!Last) break;
    }
  return Found;
}

TColor GradientColor(TColor Color, int64_t Step, int64_t Height) {
  TColor Result = 0;
  for (const int Shift : {0, 8, 16}) {
    const int C = (Color >> Shift) & 0xFF;
    const int Darker = static_cast<int>(std::nearbyint(C * 0.6));
    const int Value = C + Round(double(Step) * (Darker - C) / double(Height));
    Result |= static_cast<TColor>(std::clamp(Value, 0, 255)) << Shift;
  }
  return Result;
}

}  // namespace

int32_t TVeskHTML_TABLE::Scaled(int32_t Value) const { return Round(Value * double(FViewer->ScaleFactor)); }

int32_t TVeskHTML_TABLE::Gap() const {
  return Round(double(FViewer->ScaleFactor) * 2 * CellPadding + CellSpacing);
}

std::vector<TVeskHTMLObject*> TVeskHTML_TABLE::Rows() const {
  std::vector<TVeskHTMLObject*> Result;
  for (const auto& Child : FChildren) {
    if (dynamic_cast<TVeskHTML_TR*>(Child.get())) Result.push_back(Child.get());
    else if (dynamic_cast<TVeskHTML_TableSection*>(Child.get()))
      for (const auto& Row : Child->Children())
        if (dynamic_cast<TVeskHTML_TR*>(Row.get())) Result.push_back(Row.get());
  }
  return Result;
}

void TVeskHTML_TABLE::ReleaseGrid() {
  Grid = {};
  ColWidths = {};
  RowHeights = {};
  FColStart = {};
  FRowStart = {};
}

bool TVeskHTML_TABLE::Layout() {
  ReleaseGrid();
  int64_t Cols = 0, RowTotal = 0;
  for (const TVeskHTMLObject* Row : Rows()) {
    int64_t Spans = 0, Tallest = 0;
    for (const TVeskHTML_TD* Cell : CellsOf(*Row)) {
      Spans += Cell->Colspan;
      Tallest = std::max<int64_t>(Tallest, Cell->Rowspan);
    }
    Cols = std::max(Cols, Spans);
    RowTotal += Tallest;
  }
  if (Cols == 0 || RowTotal == 0 || Cols * RowTotal > MaxGridCells) return false;
  if (!FViewer->ChargeGridCells(Cols * RowTotal)) return false;
  ColCount = static_cast<int32_t>(Cols);
  RowCount = static_cast<int32_t>(RowTotal);
  Grid.assign(static_cast<size_t>(Cols * RowTotal), nullptr);
  ColWidths.assign(static_cast<size_t>(Cols), -1);
  RowHeights.assign(static_cast<size_t>(RowTotal), -1);
  PlaceCells();
  return true;
}

// Each cell takes the first position, row by row and left to right, where its
// whole block is free. Positions before the first free one never become free
// again, so the search starts there.
void TVeskHTML_TABLE::PlaceCells() {
  size_t FirstFree = 0;
  int64_t Steps = 0;
  for (const TVeskHTMLObject* Row : Rows())
    for (TVeskHTML_TD* Cell : CellsOf(*Row)) {
      Cell->Placed = false;
      for (size_t At = FirstFree; At < Grid.size() && Steps < MaxPlacementSteps && !Cell->Placed; ++At) {
        ++Steps;
        if (Grid[At]) continue;
        const int32_t R0 = static_cast<int32_t>(At / ColCount), C0 = static_cast<int32_t>(At % ColCount);
        if (R0 + Cell->Rowspan > RowCount || C0 + Cell->Colspan > ColCount) continue;
        bool Free = true;
        for (int32_t R = R0; R < R0 + Cell->Rowspan && Free; ++R)
          for (int32_t C = C0; C < C0 + Cell->Colspan && Free; ++C, ++Steps)
            Free = !Grid[static_cast<size_t>(R) * ColCount + C];
        if (!Free) continue;
        for (int32_t R = R0; R < R0 + Cell->Rowspan; ++R)
          std::fill_n(Grid.begin() + static_cast<ptrdiff_t>(R) * ColCount + C0, Cell->Colspan, Cell);
        Cell->Placed = true;
        Cell->Col0 = C0;
        Cell->Row0 = R0;
        Cell->Col1 = C0 + Cell->Colspan;
        Cell->Row1 = R0 + Cell->Rowspan;
      }
      while (FirstFree < Grid.size() && Grid[FirstFree]) ++FirstFree;
      if (!Cell->Placed) FViewer->ReportLayoutError("No space found for table cell!");
    }
}

void TVeskHTML_TABLE::ComputeTotalWidth() {
  int64_t Sum = 0;
  for (const int32_t W : ColWidths)
    if (W > 0) Sum += W;
  const int64_t Edge = Round((CellSpacing + CellPadding) * double(FViewer->ScaleFactor));
  Sum += ColCount == 1 ? Edge : Edge * (2 * int64_t(ColCount) - 2);
  TotalWidth = ClampCoordinate(Sum);
}

// The widths after the cells were measured: the table's own WIDTH, the cells that
// span columns and the first "*" cell; then the height. Returns the total width
// before the "*" column grew.
int32_t TVeskHTML_TABLE::FinishSizes() {
  TVeskHTMLViewer& V = *FViewer;
  ComputeTotalWidth();
  const int32_t ContentWidth = V.Content.Right - V.Content.Left;
  int32_t Wanted = 0;
  if (Width.Kind == THTMLLength::Percent) Wanted = Round(Width.Value * double(ContentWidth) * 0.01);
  else if (Width.Kind == THTMLLength::Pixels) Wanted = Round(Width.Value * double(V.ScaleFactor));
  Wanted = std::min(Wanted, ContentWidth);
  if (Wanted != 0) {
    const int32_t Grow = static_cast<int32_t>((int64_t(Wanted) - TotalWidth) / ColCount);
    for (int32_t& W : ColWidths) W = ClampCoordinate(int64_t(W) + Grow);
  }
  for (int32_t R = 0; R < RowCount; ++R)
    for (int32_t C = 0; C < ColCount;) {
      const TVeskHTML_TD* Cell = Grid[static_cast<size_t>(R) * ColCount + C];
      if (!Cell || Cell->Colspan <= 1 || Cell->Col0 != C) {
        ++C;
        continue;
      }
      const int32_t CellWidth = Cell->Measured.Width;
      int64_t Spanned = 0;
      for (int32_t K = Cell->Col0; K < Cell->Col1; ++K) Spanned += std::max(ColWidths[K], 0);
      if (Spanned > 0 && Spanned < CellWidth) {
        for (int32_t K = Cell->Col0; K < Cell->Col1; ++K)
          ColWidths[K] = Round(double(std::max(ColWidths[K], 0)) * CellWidth / double(Spanned));
      } else if (Spanned == 0) {
        for (int32_t K = Cell->Col0; K < Cell->Col1; ++K) ColWidths[K] = CellWidth / Cell->Colspan;
      }
      C = Cell->Col1;
    }
  ComputeTotalWidth();
  const int32_t BeforeStar = TotalWidth;
  const auto Star = std::find_if(Grid.begin(), Grid.end(), [](const TVeskHTML_TD* Cell) {
    return Cell && Cell->Width.Kind == THTMLLength::Star;
  });
  if (Star != Grid.end()) {
    const TVeskHTML_TD& Cell = **Star;
    const int32_t Grow = static_cast<int32_t>((int64_t(AvailableWidth) - TotalWidth) / Cell.Colspan);
    for (int32_t K = Cell.Col0; K < Cell.Col1; ++K) ColWidths[K] = ClampCoordinate(int64_t(ColWidths[K]) + Grow);
  }
  int64_t Height = Scaled(Border + CellSpacing) + int64_t(Gap()) * (RowCount - 1) + Scaled(Border);
  for (const int32_t H : RowHeights) Height += std::max(H, 0);
  TotalHeight = ClampCoordinate(Height);
  return BeforeStar;
}

THTMLSize TVeskHTML_TABLE::MeasureContent() {
  AvailableWidth = FViewer->Content.Right - FViewer->Content.Left;
  if (!Layout()) return {};
  MeasureChildren();
  FinishSizes();
  ComputeTotalWidth();
  const THTMLSize Size{TotalWidth, TotalHeight};
  ReleaseGrid();
  return Size;
}

void TVeskHTML_TABLE::ComputeOffsets() {
  FColStart.assign(ColWidths.size() + 1, 0);
  for (size_t K = 0; K < ColWidths.size(); ++K) FColStart[K + 1] = FColStart[K] + std::max(ColWidths[K], 0);
  FRowStart.assign(RowHeights.size() + 1, 0);
  for (size_t K = 0; K < RowHeights.size(); ++K) FRowStart[K + 1] = FRowStart[K] + std::max(RowHeights[K], 0);
}

TRect TVeskHTML_TABLE::CellRect(const TVeskHTML_TD& Cell) const {
  const int64_t Edge = Scaled(Border + CellSpacing), G = Gap();
  const auto Gaps = [G](int32_t Count) { return G * std::max(Count - 1, 0); };
  const int64_t Top = int64_t(TableY) + Edge + FRowStart[Cell.Row0] + Gaps(Cell.Row0);
  return TRect{ClampCoordinate(int64_t(TableX) + Edge + FColStart[Cell.Col0] + Gaps(Cell.Col0) + Scaled(CellSpacing)),
               ClampCoordinate(Top),
               ClampCoordinate(int64_t(TableX) + Edge + FColStart[Cell.Col1] + Gaps(Cell.Col1)),
               ClampCoordinate(Top + FRowStart[Cell.Row1] - FRowStart[Cell.Row0] + Gaps(Cell.Row1 - Cell.Row0))};
}

void TVeskHTML_TABLE::DrawFrame() {
  if (Border == 0 || Frame == 0) return;
  TVeskHTMLViewer& V = *FViewer;
  Canvas& C = V.CurrentCanvas();
  C.SetPenColor(clSilver);
  C.SetPenWidth(Scaled(Border));
  C.SetPenStyle(psSolid);
  C.SetBrushStyle(bsClear);
  const int32_t L = TableX, R = ClampCoordinate(int64_t(TableX) + TotalWidth);
  const int32_t T = std::max(TableY, V.Content.Top);
  const int32_t B = static_cast<int32_t>(std::min<int64_t>(int64_t(TableY) + TotalHeight, V.Content.Bottom));
  const auto Line = [&C](int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) {
    C.MoveTo(X1, Y1);
    C.LineTo(X2, Y2);
  };
  switch (Frame) {
    case 1: Line(L, T, R, T); break;
    case 2: Line(L, B, R, B); break;
    case 3: Line(L, T, R, T); Line(L, B, R, B); break;
    case 4: Line(L, T, L, B); break;
    case 5: Line(R, T, R, B); break;
    case 6: Line(L, T, L, B); Line(R, T, R, B); break;
    default: C.Rectangle(L, T, R, B); break;
  }
}

void TVeskHTML_TABLE::DrawContent() {
  TVeskHTMLViewer& V = *FViewer;
  AvailableWidth = V.Content.Right - V.Content.Left;
  if (!Layout()) return;
  if (V.X > V.Content.Left) V.NewLine();
  TableX = V.X;
  TableY = V.Y;
  const int32_t SavedLeft = V.Content.Left, SavedRight = V.Content.Right;
  MeasureChildren();
  const int32_t BeforeStar = FinishSizes();
  if (V.BlockAlignment == 2) TableX = (V.Content.Left + V.Content.Right - BeforeStar) / 2;
  const int32_t ContentHeight = V.Content.Bottom - V.Content.Top;
  if (int64_t(TableY) + TotalHeight > V.Content.Bottom &&
      (ContentHeight <= 0 || double(V.Content.Bottom - TableY) / ContentHeight < 0.125)) {
    V.NewPage();
    TableY = V.Y;
  }
  ComputeTotalWidth();
  ComputeOffsets();
  DrawFrame();
  DrawChildren();
  V.X = TableX;
  V.Y = ClampCoordinate(int64_t(TableY) + TotalHeight);
  V.Content.Left = SavedLeft;
  V.Content.Right = SavedRight;
  ReleaseGrid();
}

// ---- cells ---------------------------------------------------------------------------

THTMLSize TVeskHTML_TD::MeasureContent() {
  TVeskHTML_TABLE* Table = FindAncestor<TVeskHTML_TABLE>();
  if (!Table) {
    FViewer->ReportLayoutError("Cell has no parent!");
    return {};
  }
  TVeskHTMLViewer& V = *FViewer;
  const double Scale = V.ScaleFactor;
  int64_t W = 0;
  if (Width.Kind == THTMLLength::Percent) W = Round(Table->AvailableWidth * double(Width.Value) * 0.01);
  else if (Width.Kind == THTMLLength::Pixels) W = Round(Width.Value * Scale);
  W += Round((Table->CellPadding + 2) * Scale * 2);
  int64_t H = Height.Kind == THTMLLength::Pixels ? Round(Height.Value * Scale) : V.LineHeight();
  H += Round(Table->CellPadding * Scale * 2);
  const THTMLSize Children = MeasureChildren();
  Measured = THTMLSize{ClampCoordinate(std::max<int64_t>(W, Children.Width)),
                       ClampCoordinate(std::max<int64_t>(H, Children.Height))};
  if (Placed && Table->Laid() && Col1 <= Table->ColCount && Row1 <= Table->RowCount) {
    if (Col1 - Col0 == 1) Table->ColWidths[Col0] = std::max(Table->ColWidths[Col0], Measured.Width);
    if (Row1 - Row0 == 1) Table->RowHeights[Row0] = std::max(Table->RowHeights[Row0], Measured.Height);
  }
  return Measured;
}

uint32_t TVeskHTML_TD::FillColor(const TVeskHTML_TABLE& Table, bool& Filled) const {
  THTMLColor Color = -1;
  if (HasStyleBackground) Color = StyleBackground;
  else if (Background > 0) Color = Background;
  else if (Table.BgColor != -1) Color = Table.BgColor;
  Filled = Color > 0;
  return Filled ? static_cast<uint32_t>(Color) : 0;
}

void TVeskHTML_TD::DrawGroupRules(const TVeskHTML_TABLE& Table, const TRect& R) {
  const auto* Row = dynamic_cast<const TVeskHTML_TR*>(FParent);
  const TVeskHTMLObject* Section = Row ? Row->Parent() : nullptr;
  if (!Row || !Section) return;
  const bool InHead = Section == Table.Head;
  const bool InFoot = Section == Table.Foot;
  const bool InLastBody = !Table.Bodies.empty() && Section == Table.Bodies.back();
  const bool InBody = std::find(Table.Bodies.begin(), Table.Bodies.end(), Section) != Table.Bodies.end();
  const bool InFirstBodyOfHeaded = Table.Head && !Table.Bodies.empty() && Section == Table.Bodies.front();
  const bool LastRow = FirstOrLastRow(*Section, true) == Row;
  const bool FirstRow = FirstOrLastRow(*Section, false) == Row;
  Canvas& C = FViewer->CurrentCanvas();
  C.SetPenColor(clBlack);
  C.SetPenStyle(psSolid);
  const int32_t Reach = Round((Table.CellPadding + Table.CellSpacing) * double(FViewer->ScaleFactor));
  const auto Rule = [&](int32_t Y) {
    C.MoveTo(R.Left - Reach, Y);
    C.LineTo(R.Right + Reach, Y);
  };
  if ((InHead && LastRow) || (InLastBody && LastRow && !Table.Foot)) Rule(R.Bottom);
  if ((InFoot && FirstRow) || (InBody && FirstRow && !InFirstBodyOfHeaded)) Rule(R.Top);
}

void TVeskHTML_TD::DrawContent() {
  TVeskHTML_TABLE* Table = FindAncestor<TVeskHTML_TABLE>();
  if (!Table) {
    FViewer->ReportLayoutError("Table cell has no parent!");
    return;
  }
  if (!Placed || !Table->Laid() || Col1 > Table->ColCount || Row1 > Table->RowCount) return;
  TVeskHTMLViewer& V = *FViewer;
  const uint8_t SavedAlignment = V.TextAlignment;
  V.TextAlignment = Align;
  TRect R = Table->CellRect(*this);
  const int32_t Line = V.LineHeight();
  if (Col0 == 0 && (int64_t(R.Bottom) + Line > V.Content.Bottom || int64_t(R.Top) + 2 * Line > V.Content.Bottom)) {
    V.NewPage();
    Table->TableY = ClampCoordinate(int64_t(Table->TableY) + V.Content.Top - R.Top);
    Table->DrawFrame();
    R = Table->CellRect(*this);
  }
  if (Col1 == Table->ColCount)
    R.Right = std::max<int32_t>(R.Right, ClampCoordinate(int64_t(Table->TableX) + Table->TotalWidth -
                                                         Table->Scaled(Table->CellSpacing)));
  V.Content.Left = R.Left + Table->Scaled(Table->CellPadding + 1);
  V.Content.Right = R.Right - Table->Scaled(Table->CellPadding - 1);
  V.X = V.Content.Left;
  V.Y = R.Top + Table->Scaled(Table->CellPadding + 1);
  Canvas& C = V.CurrentCanvas();
  C.SetPenColor(clBlack);
  bool Filled = false;
  const TColor Fill = FillColor(*Table, Filled);
  if (Filled) C.SetBrushColor(Fill);
  C.SetBrushStyle(Filled ? bsSolid : bsClear);
  const bool NoLines = Table->Border == 0 || Table->Rules == "NONE" || Table->Rules == "GROUPS" || Table->Rules == "VOID";
  C.SetPenStyle(NoLines ? psClear : psSolid);
  C.Rectangle(R.Left, R.Top, R.Right, R.Bottom);
  if (Table->Rules == "GROUPS") DrawGroupRules(*Table, R);
  if (Filled && (Fill == GradientGreen || Fill == GradientGray)) DrawGradient(Fill, R);
  C.SetPenStyle(psSolid);
  DrawChildren();
  V.TextAlignment = SavedAlignment;
}

// Rows of one colour go out as one band; rows off the page are left out.
void TVeskHTML_TD::DrawGradient(TColor Color, const TRect& R) {
  TVeskHTMLViewer& V = *FViewer;
  Canvas& C = V.CurrentCanvas();
  const int64_t Height = R.Bottom - R.Top == 0 ? 1 : int64_t(R.Bottom) - R.Top;
  const int32_t First = std::max(R.Top, 0), Last = std::min(R.Bottom, V.PageHeight);
  C.SetBrushStyle(bsSolid);
  int32_t BandTop = First;
  TColor BandColor = GradientColor(Color, First - R.Top, Height);
  for (int32_t Y = First + 1; Y <= Last; ++Y) {
    const TColor Next = Y < Last ? GradientColor(Color, Y - int64_t(R.Top), Height) : ~BandColor;
    if (Next == BandColor) continue;
    C.SetBrushColor(BandColor);
    C.FillRect(TRect{R.Left, BandTop, R.Right, Y});
    BandTop = Y;
    BandColor = Next;
  }
  C.SetBrushColor(Color);
}
