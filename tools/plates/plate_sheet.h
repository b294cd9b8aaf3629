#pragma once
// The sheet of the developed-plates viewer, without Qt: where the plates stand,
// the box they fill, the dimensioned grid under them and their outlines as text.

#include <string>
#include <vector>

#include "foundation/faster_list.h"
#include "foundation/unit_conversion.h"
#include "foundation/vector_math.h"

class TVeskDevelopedPatch;
class TVeskViewport;

using TVeskPlateList = TFasterList<TVeskDevelopedPatch>;

// Stands the plates with their left edges at x = 0: the first with its top just
// under y = 0, the second above it, the third below, the fourth above the second
// and so on, each pushed past all plates placed before it by 2.5 % of its own
// diagonal.
void StackPlates(const TVeskPlateList& Plates);

// The box of the plates (of the visible ones only when asked); false, with Min
// and Max unchanged, when there is none.
bool PlatesBox(const TVeskPlateList& Plates, bool VisibleOnly, T3DCoordinate& Min, T3DCoordinate& Max);

// The grid of the viewport's fitted box in light grey with its lengths at both
// ends of every line. A direction that would need 500 lines or more (or has no
// positive spacing) is left out; the result is then false: the grid is too dense
// for dimensions on the plates.
bool DrawSheetGrid(TVeskViewport& Viewport, float XSpacing, float YSpacing, TVeskUnitSystem Units);

// The outlines of the visible plates, in list order.
std::vector<std::string> SheetBoundaries(const TVeskPlateList& Plates);
