#pragma once
// The hull as other programs read it: Archimedes hull data, a GHS geometry file,
// a table of offsets, point coordinates and ASCII STL. Each writer appends the
// lines of its file (without line ends) and changes nothing of the model; the
// commands of TVeskEdit ask for the file and write the lines.

#include <memory>
#include <string>
#include <vector>

class TVeskCraft;
class TVeskSpline;
class TVeskSubdivisionSurface;

using TVeskTextLines = std::vector<std::string>;
using TVeskSections = std::vector<std::unique_ptr<TVeskSpline>>;

// The project name, or the model's file name without folder and extension when
// it has none; on one line.
std::string HullName(const TVeskCraft& Model);

// Sections: the station curves of TVeskCraft::CollectStationCurves, closed.
// Multi body (".hll"): each section as a whole frame, both sides sampled.
void WriteArchimedesMultiBody(const TVeskCraft& Model, const TVeskSections& Sections, TVeskTextLines& Lines);
// Single body (".app", lines end in LF): each section's own points, both sides.
void WriteArchimedesSingleBody(const TVeskCraft& Model, const TVeskSections& Sections, TVeskTextLines& Lines);
// Lengths in feet; the sections from the last to the first. A section whose top
// lies off the centre plane gets a knuckle there and a copy of that point.
void WriteGHS(const TVeskCraft& Model, TVeskSections& Sections, TVeskTextLines& Lines);
// The offsets at the crossings of the stations and waterlines, with the deck,
// keel and end contours; intersections that are not built are built.
void WriteOffsets(TVeskCraft& Model, TVeskTextLines& Lines);
// One line per point of the refined mesh (the control net when nothing is refined).
void WriteCoordinates(const TVeskSubdivisionSurface& Surface, TVeskTextLines& Lines);
// One facet per fan triangle of every refined face of the visible layers, without
// mirror images. The surface must be built.
void WriteSTL(const TVeskSubdivisionSurface& Surface, TVeskTextLines& Lines);
