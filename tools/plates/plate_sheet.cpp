#include "tools/plates/plate_sheet.h"

#include <cmath>

#include "foundation/geometry_utils.h"
#include "geometry/plates/developed_patch.h"
#include "viewport/viewport.h"

namespace {

constexpr TColor GridColor = RGBColor(225, 225, 225);
// A grid of this many lines or more in one direction is not drawn.
constexpr long double DenseGrid = 500;
// How far the grid reaches beyond the box, as a share of the box's diagonal.
constexpr long double GridOverhang = 0.025L;

std::string Dimension(TVeskUnitSystem Units, long double Value) {
  std::string Text;
  FormatFeetInches(Units, Text, static_cast<float>(Value));
  return Text;
}

// One direction of the grid: Draw(u) draws the line at u, for the multiples of
// Spacing over From .. To. False, drawing nothing, when the lines (Overhang
// beyond both ends included) would be 500 or more, or Spacing is no positive number.
template <class DrawLine>
bool GridLines(long double From, long double To, long double Overhang, float Spacing, DrawLine&& Draw) {
  if (!(Spacing > 0) || !std::isfinite(Spacing)) return false;
  if (!(std::nearbyint((2 * Overhang + To - From) / Spacing) < DenseGrid)) return false;
  const long double Start = (std::nearbyint(From / Spacing) - 2) * Spacing;
  for (long k = 0;; ++k) {
    const long double U = Start + k * static_cast<long double>(Spacing);
    if (U > To) break;
    if (From - 0.01L <= U && U <= To + 0.01L) Draw(U);
  }
  return true;
}

}  // namespace

void StackPlates(const TVeskPlateList& Plates) {
  T3DCoordinate BlockMin, BlockMax;
  for (int i = 0; i < Plates.Count(); ++i) {
    TVeskDevelopedPatch& Plate = *Plates[i];
    T3DCoordinate Min, Max;
    Plate.Extents(Min, Max);
    const long double Gap = 0.025L * ExactDistance(Min, Max);
    long double Y;
    if (i == 0)
      Y = -Max.Y - 0.5L * Gap;
    else if (i % 2 == 0)
      Y = BlockMin.Y - Max.Y - Gap;  // the third, fifth, ... plate goes below
    else
      Y = BlockMax.Y - Min.Y + Gap;
    Plate.FSetTranslation({-Min.X, static_cast<float>(Y)});
    Plate.Extents(Min, Max);
    if (i == 0) {
      BlockMin = Min;
      BlockMax = Max;
    } else {
      UpdateMinMax(Min, BlockMin, BlockMax);
      UpdateMinMax(Max, BlockMin, BlockMax);
    }
  }
}

bool PlatesBox(const TVeskPlateList& Plates, bool VisibleOnly, T3DCoordinate& Min, T3DCoordinate& Max) {
  bool Found = false;
  for (const TVeskDevelopedPatch* Plate : Plates) {
    if (VisibleOnly && !Plate->Visible) continue;
    T3DCoordinate PlateMin, PlateMax;
    Plate->Extents(PlateMin, PlateMax);
    if (!Found) {
      Min = PlateMin;
      Max = PlateMax;
      Found = true;
    } else {
      UpdateMinMax(PlateMin, Min, Max);
      UpdateMinMax(PlateMax, Min, Max);
    }
  }
  return Found;
}

bool DrawSheetGrid(TVeskViewport& Viewport, float XSpacing, float YSpacing, TVeskUnitSystem Units) {
  Canvas* Target = Viewport.GetDrawingCanvas();
  if (!Target) return true;
  const T3DCoordinate Min = Viewport.GetMin(), Max = Viewport.GetMax();
  const long double A = GridOverhang * ExactDistance(Min, Max);
  Viewport.SetPenColor(GridColor);
  Viewport.SetPenWidth(1);
  Viewport.SetPenStyle(psSolid);
  Viewport.SetBrushStyle(bsClear);
  Viewport.SetFontName("Arial");
  Viewport.SetFontSize(6);
  auto Screen = [&](long double X, long double Y) {
    return Viewport.ProjectToScreen(SetCoordinate(static_cast<float>(X), static_cast<float>(Y), 0));
  };
  auto Line = [&](const TPoint& P, const TPoint& Q) {
    Target->MoveTo(P.X, P.Y);
    Target->LineTo(Q.X, Q.Y);
  };
  const bool Vertical = GridLines(Min.X, Max.X, A, XSpacing, [&](long double U) {
    const TPoint Low = Screen(U, Min.Y - A), High = Screen(U, Max.Y + A);
    Line(Low, High);
    const std::string Label = Dimension(Units, U);
    const int Width = Target->TextWidth(Label);
    Target->TextOut(Low.X - Width / 2, Low.Y, Label);
    Target->TextOut(High.X - Width / 2, High.Y - Target->TextHeight(Label), Label);
  });
  const bool Horizontal = GridLines(Min.Y, Max.Y, A, YSpacing, [&](long double V) {
    const TPoint Left = Screen(Min.X - A, V), Right = Screen(Max.X + A, V);
    Line(Left, Right);
    const std::string Label = Dimension(Units, V);
    const int Half = Target->TextHeight(Label) / 2;
    Target->TextOut(Left.X - Target->TextWidth(Label), Left.Y - Half, Label);
    Target->TextOut(Right.X, Right.Y - Half, Label);
  });
  return Vertical && Horizontal;
}

std::vector<std::string> SheetBoundaries(const TVeskPlateList& Plates) {
  std::vector<std::string> Lines;
  for (const TVeskDevelopedPatch* Plate : Plates)
    if (Plate->Visible) Plate->ExportBoundary(Lines);
  return Lines;
}
