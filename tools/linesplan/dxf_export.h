#pragma once
// The lines plan as a 2D DXF file, without Qt: the sheet of the last layout with
// its grids, curves, developed diagonals and knuckle lines as LINE and POLYLINE
// entities on named layers (no labels, no fill), one value a line.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tools/linesplan/layout.h"

class TVeskCraft;
class TVeskSpline;

struct TLinesplanDxf {
  std::vector<std::string> Lines;
  // The entities written, per layer.
  std::map<std::string, int> EntityCounts;
};

// A layer name DXF accepts: besides the control characters (DxfLayerName) the
// characters it forbids in names (<>/\":;?*|= and the backquote) become "_";
// the layers of the lines plan take user texts, which may hold any of them.
std::string LinesplanLayerName(const std::string& Name);

// Writes the entities of the four views. Curves are built where needed and sampled
// at 100 fragments plus their knuckles; their own fragment counts stay as they were.
TLinesplanDxf LinesplanDxf(TVeskCraft& Model, const TLinesplanLayout& Layout, bool MirrorPlanView);

// The file names the window proposes: for the DXF the export folder, the model's
// name and "_Linesplan" with its last extension taken off (so a model name with a
// dot ends there), for the bitmap the whole model name and "_Linesplan.bmp".
std::string LinesplanDxfFileName(const std::string& ModelFileName);
std::filesystem::path LinesplanBitmapPath(const std::string& ExportDirectory, const std::string& ModelFileName);

