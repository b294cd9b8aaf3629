/*
 * Builds the hydrostatics report as a list of HTML lines. A fixed catalogue gives each report item
 * kind its header, legend, unit, format and a function that reads one figure from a calculated
 * TVeskHydrostaticCalc. The preferences' item list is passed through that catalogue once, and the
 * resulting vector of columns drives the head rows, the body cells and the legend, which keeps
 * head and body aligned. One calculator serves the whole range of drafts, so its inputs must be
 * set and Calculate run before the cells of a row are read.
 */
#include "analysis/hydrostatics_table.h"

#include <algorithm>
#include <iterator>

#include "foundation/geometry_utils.h"
#include "foundation/html_writer.h"
#include "foundation/unit_conversion.h"
#include "foundation/user_strings.h"
#include "model/craft.h"
#include "model/progress.h"
#include "model/project_settings.h"

namespace {

using TCalc = TVeskHydrostaticCalc;

// Every kind the table can show. The preferences never list the others (the
// vertical centre and the stability values), and a kind not found here has no
// column, so a later item never takes its place.
const TVeskHydrostaticsColumn Columns[] = {
    {0, 326, 0, false, tuLength, tfThreeDecimals, [](const TCalc& C) { return C.GetDraft(); }},
    {1, 456, 17, false, tuLength, tfThreeDecimals, [](const TCalc& C) { return C.Data.LengthWaterline; }},
    {2, 457, 18, false, tuLength, tfThreeDecimals, [](const TCalc& C) { return C.Data.BeamWaterline; }},
    {3, 350, 3, false, tuVolume, tfDisplacement, [](const TCalc& C) { return C.Data.Volume; }},
    {4, 458, 4, false, tuWeight, tfDisplacement, [](const TCalc& C) { return C.Data.Displacement; }},
    {5, 459, 11, true, tuLength, tfThreeDecimals, [](const TCalc& C) { return C.Data.CenterOfBuoyancy.X; }},
    {7, 462, 7, false, tuNone, tfCoefficient, [](const TCalc& C) { return C.Data.BlockCoefficient; }},
    {8, 463, 14, false, tuArea, tfArea, [](const TCalc& C) { return C.Data.MidshipArea; }},
    {9, 464, 15, false, tuNone, tfCoefficient, [](const TCalc& C) { return C.Data.MidshipCoefficient; }},
    {10, 465, 19, false, tuArea, tfArea, [](const TCalc& C) { return C.Data.WaterplaneArea; }},
    {11, 466, 20, false, tuNone, tfThreeDecimals, [](const TCalc& C) { return C.Data.WaterplaneCoefficient; }},
    {12, 467, 21, true, tuLength, tfThreeDecimals, [](const TCalc& C) { return C.Data.CenterOfFloatation.X; }},
    {13, 468, 8, false, tuNone, tfCoefficient, [](const TCalc& C) { return C.Data.PrismaticCoefficient; }},
    {14, 469, 10, false, tuArea, tfArea, [](const TCalc& C) { return C.Data.WettedSurface; }},
};

// A column without a unit gives an empty string rather than being skipped, so the units row keeps
// one entry per column.
std::string UnitHTML(TVeskTableUnit Unit, TVeskUnitSystem Units) {
  switch (Unit) {
    case tuLength: return LengthUnitHTML(Units);
    case tuArea: return AreaUnitHTML(Units);
    case tuVolume: return VolumeUnitHTML(Units);
    case tuWeight: return WeightUnitHTML(Units);
    case tuNone: break;
  }
  return {};
}

// Displacements and areas use the decimals handed in from the model. Coefficients go through
// CoefficientText and may therefore come out as "-" instead of a number.
std::string CellText(const TVeskHydrostaticsColumn& Column, float Value, const TVeskTableDecimals& Decimals) {
  switch (Column.Format) {
    case tfDisplacement: return FormatFloatFixed(Decimals.Displacement, Value);
    case tfArea: return FormatFloatFixed(Decimals.Area, Value);
    case tfCoefficient: return CoefficientText(Value);
    case tfThreeDecimals: break;
  }
  return FormatFloatFixed(3, Value);
}

void AddHeadRows(const std::vector<TVeskHydrostaticsColumn>& Shown, float Trim, TVeskUnitSystem Units,
                 THTMLStringArray& Head) {
  // Trim is the difference of two drafts and so a length, which is why it carries the length unit.
  const std::string Title = Userstring(327) + ": " + FormatFloatFixed(3, Trim) + " " + LengthUnitText(Units);
  AddHTMLRow(HTMLTableRow(-1, {HTMLFontTag("+1", -1, HTMLBold(Title))}, {static_cast<int32_t>(Shown.size())}, {}),
             Head);
  // Both vectors grow in the same loop, so entry n of the units belongs under entry n of the
  // headers.
  std::vector<std::string> Headers, UnitTexts;
  for (const TVeskHydrostaticsColumn& Column : Shown) {
    Headers.push_back(HTMLBold(Userstring(Column.Header)));
    UnitTexts.push_back(UnitHTML(Column.Unit, Units));
  }
  AddHTMLRow(HTMLTableRow(-1, Headers, {}, {"center"}), Head);
  AddHTMLRow(HTMLTableRow(-1, UnitTexts, {}, {"center"}), Head);
}

// One row per draft, a row of empty cells after every fifth.
THTMLStringArray BodyRows(TVeskCraft& Model, const std::vector<TVeskHydrostaticsColumn>& Shown,
                          const TVeskHydrostaticsRange& Range) {
  // The drafts are worked out before anything else because their number is also the total of the
  // progress bar.
  const std::vector<float> Drafts = HydrostaticsTableDrafts(Range);
  const TVeskTableDecimals Decimals{Model.GetDecimalsDisplacement(), Model.GetDecimalsArea()};
  // As many empty strings as there are shown columns, so a separator row is as wide as a row of
  // figures.
  const std::vector<std::string> Separator(Shown.size());
  TVeskProgress Progress(Model, static_cast<int>(Drafts.size()));
  TVeskHydrostaticCalc Calc(&Model);
  Calc.SetHeelingAngle(0);
  THTMLStringArray Body;
  for (size_t i = 0; i < Drafts.size(); ++i) {
    // The calculator still holds the previous draft here. It is cleared first, then given draft
    // and trim, and the cells are read only after Calculate, as the column functions just pick up
    // what it left behind.
    Calc.Clear();
    Calc.SetDraft(Drafts[i]);
    Calc.SetTrim(Range.Trim);
    Calc.Calculate();
    AddHTMLRow(HTMLTableRow(-1, HydrostaticsTableCells(Shown, Calc, Decimals), {}, {"right"}), Body);
    // i counts from zero, so i + 1 is the number of the row just added: separators follow rows 5,
    // 10, 15 and so on. A table of exactly five drafts thus ends with an empty row.
    if ((i + 1) % 5 == 0) AddHTMLRow(HTMLTableRow(-1, Separator, {}, {"right"}), Body);
    Progress.Step();
  }
  return Body;
}

// For the columns flagged in the catalogue, the two centres measured along x, a second text is
// joined on with a comma.
std::string LegendText(const TVeskHydrostaticsColumn& Column) {
  std::string Text = Userstring(Column.Legend);
  if (Column.LegendFromAftPerpendicular) Text += ", " + Userstring(55);
  return Text;
}

void AddNotes(const TVeskProjectSettings& Project, std::vector<std::string>& Lines) {
  Lines.push_back("</center>");
  Lines.push_back("<br>");
  Lines.push_back(Userstring(52) + "<br>");
  // Basis 1 selects text 53; every other value selects text 54.
  Lines.push_back(Userstring(Project.GetCoefficientBasis() == 1 ? 53 : 54) + "<br>");
  Lines.push_back("<br>");
}

void AddLegend(const std::vector<TVeskHydrostaticsColumn>& Shown, const TVeskPreferences& Preferences,
               std::vector<std::string>& Lines) {
  // Follows the order of the shown columns. With the draft column alone no row is added, and the
  // table is still written, with empty Rows.
  THTMLStringArray Rows;
  for (const TVeskHydrostaticsColumn& Column : Shown)
    if (Column.Legend != 0)
      AddHTMLRow(HTMLTableRow(-1, {HTMLBold(Userstring(Column.Header)), HTMLItalic(LegendText(Column))}, {}, {}),
                 Rows);
  HTMLTable(Lines, "100%", 0, 7, "groups", Preferences.HTMLReportFontSize, {}, Rows, {});
}

}  // namespace

// BuildFloatRange reports through both Count and Values, and Count decides how many values are
// used. A negative Count is taken as zero, since its cast to size_t would otherwise ask for an
// enormous array.
std::vector<float> HydrostaticsTableDrafts(const TVeskHydrostaticsRange& Range) {
  int32_t Count = 0;
  TFloatArray Values;
  BuildFloatRange(Range.StartDraft, Range.EndDraft, Range.DraftStep, HydrostaticsTableMaxDrafts, Count, Values);
  Values.resize(static_cast<size_t>(std::max(Count, 0)));
  return {Values.begin(), Values.end()};
}

// Searches by Kind instead of indexing, because the kinds have gaps: 6 is not in the catalogue, so
// it gives nullopt, while 7 finds the block coefficient although that entry stands at index 6.
std::optional<TVeskHydrostaticsColumn> HydrostaticsColumn(uint8_t Kind) {
  const auto Found =
      std::find_if(std::begin(Columns), std::end(Columns), [Kind](const TVeskHydrostaticsColumn& C) { return C.Kind == Kind; });
  if (Found == std::end(Columns)) return std::nullopt;
  return *Found;
}

// Disabled items and kinds without a column are dropped silently. An item listed twice gives two
// columns.
std::vector<TVeskHydrostaticsColumn> HydrostaticsColumns(const TVeskHydrostaticsReport& Items) {
  std::vector<TVeskHydrostaticsColumn> Shown;
  for (const TVeskReportItem& Item : Items)
    if (Item.Enabled)
      if (const std::optional<TVeskHydrostaticsColumn> Column = HydrostaticsColumn(Item.Kind)) Shown.push_back(*Column);
  return Shown;
}

// The limits leave a small tolerance around 0 to 1 for rounding: 1.0004 is still printed as a
// number, 1.2 becomes "-".
std::string CoefficientText(float Value) {
  if (Value <= -0.001 || Value >= 1.001) return "-";
  return FormatFloatFixed(3, Value);
}

// Calc must have been calculated already. The parameter Columns hides the catalogue of the same
// name, so just the columns passed in are evaluated, one cell for each.
std::vector<std::string> HydrostaticsTableCells(const std::vector<TVeskHydrostaticsColumn>& Columns,
                                                const TVeskHydrostaticCalc& Calc, const TVeskTableDecimals& Decimals) {
  std::vector<std::string> Cells;
  Cells.reserve(Columns.size());
  for (const TVeskHydrostaticsColumn& Column : Columns) Cells.push_back(CellText(Column, Column.Value(Calc), Decimals));
  return Cells;
}

std::vector<std::string> BuildHydrostaticsTable(TVeskCraft& Model, const TVeskHydrostaticsRange& Range) {
  const TVeskPreferences& Preferences = Model.GetPreferences();
  const TVeskProjectSettings& Project = Model.GetProjectSettings();
  const TVeskUnitSystem Units = Project.GetUnits();
  const std::vector<TVeskHydrostaticsColumn> Shown = HydrostaticsColumns(Preferences.HydrostaticsReport);

  std::vector<std::string> Lines{"<html>", "<body>", "<H2>" + Userstring(353) + ".</h2>"};
  Project.WriteReportHeader(Lines);
  Lines.push_back(HTMLFontFaceTag(Preferences.HTMLReportFontName));
  THTMLStringArray Head;
  AddHeadRows(Shown, Range.Trim, Units, Head);
  // All drafts are calculated here, before the table is written, because HTMLTable takes the
  // finished head and body together.
  const THTMLStringArray Body = BodyRows(Model, Shown, Range);
  Lines.push_back("</center>");
  // The figures are set one font size below the legend, which uses HTMLReportFontSize itself.
  HTMLTable(Lines, "100%", Preferences.HTMLShowTableBorders ? 1 : 0, 7, "groups", Preferences.HTMLReportFontSize - 1,
            Head, Body, {});
  AddNotes(Project, Lines);
  AddLegend(Shown, Preferences, Lines);
  // Closes the tags in the reverse order of their opening: font, body, html.
  Lines.insert(Lines.end(), {"</font>", "</body>", "</html>"});
  return Lines;
}
