#pragma once
// The DXF exports of the hull: sections as flat drawings in chosen units, lines in
// space, and the surface as polygon meshes and 3D faces. Each writer appends
// entities (geometry/dxf_output.h; DxfFile makes the file of them) and changes
// nothing of the model beyond building what is not built.

#include <string>
#include <vector>

#include "editing/edit_dialogs.h"
#include "foundation/unit_conversion.h"
#include "geometry/dxf_output.h"

class TVeskCraft;
class TVeskIntersection;

// From the project's unit system to Units. Throws std::invalid_argument, user
// text 410 "Unknown unit type!", for another unit system.
double DXFExportScale(TVeskUnitSystem Project, TVeskDXFExportUnits Units);

// A station (body plan), buttock (profile) or waterline (plan) as flat polylines
// scaled by K, sampled along each curve at segments of about SegmentLength (in
// export units); Mirror (both sides shown) adds the other side of a station and a
// waterline. False, with nothing written, for a diagonal or an unknown kind.
bool WriteDXF2DIntersection(TVeskIntersection& Intersection, double K, double SegmentLength, bool Mirror,
                            TVeskDxfLines& Strings);
// The shown stations, buttocks, waterlines and diagonals, the shown control
// curves, and the crease lines of the refined surface on layer "Edges".
void WriteDXF3DPolylines(TVeskCraft& Model, TVeskDxfLines& Strings);
// Every visible layer as meshes and faces.
void WriteDXFFaces(TVeskCraft& Model, TVeskDxfLines& Strings);
// The name of an intersection's own file in the 2D export: its description with
// every character but letters, digits, blank, ".", "-" and "_" made "_", and ".dxf".
std::string DXFFileNameOf(const TVeskIntersection& Intersection);
