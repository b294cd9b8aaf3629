#pragma once
// The design hydrostatics report: the hull floating level at the project's draft
// (volume, waterplane, midship section, initial stability, lateral plane), the
// plating of its layers and its curve of sectional areas, as the lines and
// pictures of a report. Every text of the model in it is escaped, so a name shows
// as it was typed.

#include <cstdint>
#include <string>
#include <vector>

#include "analysis/hydrostatic_calc.h"
#include "foundation/unit_conversion.h"
#include "reports/report.h"

class TVeskCraft;

// How the report's tables are drawn (from the preferences) and which units its
// values are in (the project's).
struct TVeskReportTableStyle {
  int32_t Border = 1;
  int32_t FontSize = 8;
  TVeskUnitSystem Units = usMetric;
};
TVeskReportTableStyle ReportTableStyle(const TVeskCraft& Model);

// The whole report, from a calculation of its own with the sectional areas at the
// model's stations and the lateral plane. The caller has checked that the main
// particulars are set.
TVeskReport DesignHydrostaticsReport(TVeskCraft& Model);

// Parts of the report.
// The note on both sides and the table of the layers that own faces: area,
// thickness, weight and centre of each, and their total when there are several.
// Nothing without such a layer.
void WriteLayerTable(const TVeskCraft& Model, std::vector<std::string>& Lines);
// Five (location, area) pairs a row, filled column by column; nothing without
// areas.
void WriteSectionalAreaTable(const std::vector<TVeskSectionalArea>& Areas, const TVeskReportTableStyle& Style,
                             std::vector<std::string>& Lines);
