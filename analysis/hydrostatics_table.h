#pragma once
// The hydrostatics over a range of drafts as an HTML report: one row per draft,
// the columns the preferences' hydrostatics-report list enables, in its order,
// then the notes and a legend of the columns. Building it only reads the model;
// showing it is the caller's.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "analysis/hydrostatic_calc.h"
#include "analysis/hydrostatics_range.h"
#include "model/preferences.h"

class TVeskCraft;

// Never more drafts than this, however small the step.
inline constexpr int32_t HydrostaticsTableMaxDrafts = 1000;

std::vector<float> HydrostaticsTableDrafts(const TVeskHydrostaticsRange& Range);

// What one column of the table shows.
enum TVeskTableUnit : uint8_t { tuNone, tuLength, tuArea, tuVolume, tuWeight };
enum TVeskTableFormat : uint8_t { tfThreeDecimals, tfDisplacement, tfArea, tfCoefficient };
struct TVeskHydrostaticsColumn {
  uint8_t Kind = 0;
  int32_t Header = 0;  // user text of the column header
  int32_t Legend = 0;  // user text of the legend, 0 for the draft column, which has none
  bool LegendFromAftPerpendicular = false;  // the legend adds where x is measured from
  TVeskTableUnit Unit = tuNone;
  TVeskTableFormat Format = tfThreeDecimals;
  float (*Value)(const TVeskHydrostaticCalc& Calc) = nullptr;
};

// The column of a report item kind; none for a kind the table has no column for.
std::optional<TVeskHydrostaticsColumn> HydrostaticsColumn(uint8_t Kind);
// The enabled items that have a column, in list order.
std::vector<TVeskHydrostaticsColumn> HydrostaticsColumns(const TVeskHydrostaticsReport& Items);

// "-" for a value at or below -0.001 or at or above 1.001, else 3 decimals.
std::string CoefficientText(float Value);

// The decimals the model gives displacements and areas, taken once per report.
struct TVeskTableDecimals {
  int32_t Displacement = 3;
  int32_t Area = 3;
};
// The cells of one calculated draft.
std::vector<std::string> HydrostaticsTableCells(const std::vector<TVeskHydrostaticsColumn>& Columns,
                                                const TVeskHydrostaticCalc& Calc, const TVeskTableDecimals& Decimals);

// The whole report of Model over Range: every draft calculated in turn with the
// standard set, one step of the model's progress bar per draft.
std::vector<std::string> BuildHydrostaticsTable(TVeskCraft& Model, const TVeskHydrostaticsRange& Range);
