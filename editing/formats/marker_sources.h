#pragma once
// The curves a marker import takes from each kind of file: a text file of points,
// a marker file of this program, a DXF drawing or an IGES file. Each reads bytes
// in memory and hands back new splines; the model is not touched here.

#include <string>
#include <string_view>

#include "editing/formats/dxf_entities.h"
#include "foundation/unit_conversion.h"

class TVeskIGESList;

enum class TVeskMarkerSource { None, Text, DXF, IGES, Marker };

// By the file's extension, in any case: ".txt", ".dxf", ".igs" or ".iges", ".mrk".
TVeskMarkerSource MarkerSourceOf(const std::string& FileName);

// A header line, then one point per line, "x y z" with an optional "1" or
// "KNUCKLE" after it; an empty line ends a curve, a line "EOF" the file. Curves of
// fewer than two points are left out. A line that cannot be read is told ("Error
// in line n", the header being line 1) and ends the reading: the curve it belongs
// to is lost, those before it stay.
void ReadTextMarkers(std::string_view Bytes, TVeskSplineList& Curves);

// The marker file: the version byte, a count and that many spline records at that
// version. Throws EImportError for a later version or a damaged file; nothing is
// then added to Curves.
void ReadMarkerFile(std::string_view Bytes, TVeskSplineList& Curves);

// One spline per curve of the list: a curve of degree 1 through its control points
// (each a knuckle), others sampled at 4 x the control point count + 1 even
// parameters. Throws EImportError "Invalid degree." for a curve that has none.
void SampleIGESCurves(TVeskIGESList& List, TVeskSplineList& Curves);

// The curves of a file of that kind (none for TVeskMarkerSource::None); IGES
// coordinates come in ModelUnits. Throws EImportError when the file cannot be
// used; Curves is then left as it was.
void ReadMarkerCurves(TVeskMarkerSource Source, std::string_view Bytes, TVeskUnitSystem ModelUnits,
                      TVeskSplineList& Curves);
