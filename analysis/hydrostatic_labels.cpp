#include "analysis/hydrostatic_labels.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>
#include <vector>

#include "analysis/hydrostatic_calc.h"
#include "foundation/geometry_utils.h"
#include "foundation/user_strings.h"
#include "analysis/cog_symbol.h"
#include "geometry/curves/spline.h"
#include "model/craft.h"
#include "model/display.h"
#include "model/preferences.h"
#include "model/project_settings.h"
#include "viewport/viewport.h"

namespace {

// Seven significant digits at most, two decimals.
std::string ValueText(double Value) { return FormatFloatPrecision(Value, 7, 2); }

void SetPart(uint8_t& Set, uint8_t Part, bool Wanted) { Set = Wanted ? Set | Part : Set & ~Part; }

// False when no valid result can be drawn.
bool BringUpToDate(TVeskHydrostaticCalc& Calc) {
  TVeskCraft& Craft = *Calc.Ship;
  TVeskDisplay& Display = Craft.GetDisplay();
  uint8_t Set = Calc.CalculationSet;
  SetPart(Set, hcLateralPlane, Display.ShowHydroLateralArea());
  SetPart(Set, hcSectionalAreas, Display.ShowHydroSectionalAreas());
  if (Set != Calc.CalculationSet) {
    // Results of the old set lack the newly asked parts.
    Calc.CalculationSet = Set;
    Calc.SetCalculated(false);
  }
  const float Draft = Craft.GetProjectSettings().GetDraft();
  if (Calc.GetDraft() != Draft) Calc.SetDraft(Draft);
  if (!Calc.GetCalculated()) {
    try {
      Calc.Calculate();
    } catch (const std::exception&) {
      // A frame cannot report anything; the labels simply stay away.
      return false;
    }
  }
  return Calc.GetCalculated() && Calc.GetErrors() == 0;
}

struct TLabelStyle {
  int Size;
  TColor Color;
};

void DrawLabel(TVeskViewport& Viewport, const TLabelStyle& Style, const T3DCoordinate& At, int TextIndex, float Value) {
  DrawCenterOfGravitySymbol(Viewport, At, Userstring(TextIndex) + "=" + ValueText(Value), Style.Size, Style.Color);
}

// The areas scaled so that the largest section of a full box would reach twice
// the height of the hull.
float AreaHeight(const TVeskHydrostaticCalc& Calc, float Area) {
  const TVeskHydrostaticsData& Data = Calc.Data;
  const double Reference = static_cast<double>(Data.BeamWaterline) * Calc.GetDraft();
  if (Reference == 0) return Area;
  return static_cast<float>((Data.ModelMax.Z - Data.ModelMin.Z) * 2.0 * Area / Reference);
}

void DrawSectionalAreas(const TVeskHydrostaticCalc& Calc, TVeskViewport& Viewport, TColor Color) {
  const std::vector<TVeskSectionalArea>& Areas = Calc.Data.SectionalAreas;
  if (Areas.empty()) return;
  TVeskSpline Curve;
  for (const TVeskSectionalArea& Each : Areas) Curve.Add(T3DCoordinate{Each.Location, 0, AreaHeight(Calc, Each.Area)});
  Curve.Color = Color;
  if (Areas.size() > 1) Curve.Draw(Viewport);

  Canvas& Target = *Viewport.GetDrawingCanvas();
  const int Half = std::max(1, static_cast<int>(std::nearbyint(std::sqrt(Viewport.GetZoom()) * 3)));
  const float Split = Calc.Ship->GetProjectSettings().GetSplitSectionLocation();
  Viewport.SetPenColor(Color);
  Viewport.SetFontColor(Color);
  Viewport.SetBrushStyle(bsClear);
  for (size_t I = 0; I < Areas.size(); ++I) {
    const TPoint At = Viewport.ProjectToScreen(Curve.FGetPoint(static_cast<int32_t>(I)));
    Target.MoveTo(At.X, At.Y - Half);
    Target.LineTo(At.X, At.Y + Half);
    Target.MoveTo(At.X - Half, At.Y);
    Target.LineTo(At.X + Half, At.Y);
    const std::string Text = ValueText(Areas[I].Area);
    const int Left = Split > Areas[I].Location ? At.X - Target.TextWidth(Text) : At.X;
    Target.TextOut(Left, At.Y - Target.TextHeight(Text), Text);
  }
}

}  // namespace

void DrawHydrostaticLabels(TVeskHydrostaticCalc& Calc, TVeskViewport& Viewport) {
  if (!Viewport.GetDrawingCanvas() || !BringUpToDate(Calc)) return;
  TVeskCraft& Craft = *Calc.Ship;
  TVeskDisplay& Display = Craft.GetDisplay();
  const TVeskPreferences& Preferences = Craft.GetPreferences();
  const TLabelStyle Style{Preferences.PointSize, Preferences.HydrostaticsFontColor};
  const TVeskHydrostaticsData& Data = Calc.Data;

  if (Display.ShowHydroDisplacement()) DrawLabel(Viewport, Style, Data.CenterOfBuoyancy, 458, Data.Displacement);
  if (Display.ShowHydroMetacentricHeight())
    DrawLabel(Viewport, Style, T3DCoordinate{Data.CenterOfBuoyancy.X, 0, Data.KMt}, 437, Data.KMt);
  if (Display.ShowHydroLCF()) DrawLabel(Viewport, Style, Data.CenterOfFloatation, 467, Data.CenterOfFloatation.X);
  if (Display.ShowHydroLateralArea()) DrawLabel(Viewport, Style, Data.LateralCenter, 29, Data.LateralArea);
  if (Viewport.GetViewType() == fvProfile && Display.ShowHydroSectionalAreas())
    DrawSectionalAreas(Calc, Viewport, Style.Color);
}
